#pragma once
// How the money windows show amounts, dates and states.
#include <QDate>
#include <QString>

#include "base/amount_text.h"
#include "money/ledger.h"

namespace qm::ui {

inline QString YenText(Currency v) { return QString::fromStdString(CommaAdd(false, v, false)); }
inline QString DayText(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("yyyy-MM-dd")) : QString(); }
// 「未入金」, or 「未入金・期日超過」 when it is overdue.
inline QString StatusText(const money::Receivable& r) {
  QString text = QString::fromUtf8(money::StatusCaption(r.status));
  if (r.overdue) text += QStringLiteral("・期日超過");
  return text;
}
// What a form is about: 「請求書 W-5 山田建設株式会社 残高 35,000」.
QString SubjectText(const money::Receivable& r);

}  // namespace qm::ui
