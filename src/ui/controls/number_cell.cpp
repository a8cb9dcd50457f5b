/*
 * Reads typed text as an exact Currency, or names the refusal.
 */
#include "ui/controls/number_cell.h"

#include <QRegularExpression>

#include "base/number_input.h"

namespace qm::ui {

TypedNumber ReadTypedNumber(const QString& text) {
  const std::string plain = QString::fromStdString(NormalizeNumberText(text.toStdString())).remove(',').toStdString();
  if (const std::optional<Currency> value = Currency::TryParseDecimal(plain)) return {value, nullptr};
  static const QRegularExpression number(QStringLiteral("^\\s*[+-]?(\\d+\\.?\\d*|\\.\\d+)\\s*$"));
  const bool inForm = number.match(QString::fromStdString(plain)).hasMatch();
  // Commas are gone before both tests: "1,234.5" parses; a well-formed number the parser refuses
  // is over the limit; "12a" is no number.
  return {std::nullopt, inForm ? msg::kInputLimit : msg::kNumberRequired};
}

}  // namespace qm::ui
