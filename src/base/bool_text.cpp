/*
 * Reads a Boolean field's text, trying it as a number first, so "0" is false and "-1" true, then
 * True or False in any ASCII case.
 */
#include "base/bool_text.h"

#include <string>

#include "base/currency.h"

namespace qm {

std::optional<bool> ParseBoolText(std::string_view text) {
  if (const auto n = Currency::TryParseFloat(text)) return !n->IsZero();
  std::string lower(text);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  if (lower == "true") return true;
  if (lower == "false") return false;
  return std::nullopt;
}

}  // namespace qm
