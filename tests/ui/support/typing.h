#pragma once
// Typing what QTest::keyClicks cannot (it types Latin-1 only): one key press per
// character, as a keyboard or an input method in direct mode sends it (an emoji is one
// press, two units).
#include <QString>
#include <QTest>
#include <QWidget>

namespace qmtest {

inline void TypeText(QWidget* w, const QString& text) {
  for (qsizetype i = 0; i < text.size(); ++i) {
    const qsizetype len = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
    QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, text.mid(i, len), Qt::NoModifier);
    i += len - 1;
  }
}

}  // namespace qmtest
