#pragma once
// How a number typed into a cell is read, wherever the program takes numbers in a grid:
// full-width forms made ASCII (base/number_input.h), thousands separators dropped, exact
// decimals. What does not read is refused with the message the user sees.
#include <QString>

#include <optional>

#include "base/currency.h"

namespace qm::ui {

namespace msg {
inline constexpr const char* kInputLimit = "入力の制限を超えています。";
inline constexpr const char* kNumberRequired = "数値を入力してください。";
}  // namespace msg

struct TypedNumber {
  std::optional<Currency> value;
  const char* refusal = nullptr;  // set when there is no value
};

// A number in form that does not fit is over the limit; anything else is no number.
TypedNumber ReadTypedNumber(const QString& text);

}  // namespace qm::ui
