#pragma once
// Numbers as they come from a Japanese keyboard or input method: the full-width forms
// become the ASCII ones every parser of the program reads.
#include <string>
#include <string_view>

namespace qm {

// Full-width digits, comma, point and plus, the full-width minus and the minus sign
// become ASCII; the long vowel mark becomes "-" only right before a digit (an input
// method gives it for a typed minus). Spaces, ASCII and full-width, are trimmed at both
// ends, and one leading yen mark is dropped. Everything else is kept as it is: whether
// the result reads as a number is the caller's decision. UTF-8 in, UTF-8 out.
std::string NormalizeNumberText(std::string_view typed);

}  // namespace qm
