#pragma once
// A date typed into an edit, in any form the program reads (2026-12-10, 令和8年12月10日 …).
#include <QDate>
#include <QLineEdit>
#include <QString>

#include <optional>

#include "base/era_date.h"
#include "ui/common/message_box.h"

namespace qm::ui {

// Puts the typed date into `into`, or leaves it as it is when the edit is blank and the date
// is not `required`. Text that is no date (or a blank required one) is said with `message`,
// gives the edit the focus and answers false.
inline bool ReadTypedDate(QWidget* parent, QLineEdit* edit, const QString& message, std::optional<QDate>& into,
                          bool required = false) {
  const std::string text = edit->text().trimmed().toStdString();
  if (text.empty() && !required) return true;
  const QDate d = ParseDateText(text);
  if (!d.isValid()) {
    ShowMessage(parent, message);
    edit->setFocus();
    return false;
  }
  into = d;
  return true;
}

}  // namespace qm::ui
