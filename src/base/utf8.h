#pragma once
// Reading UTF-8 strictly: overlong forms, surrogates and values beyond U+10FFFF are no
// characters.
#include <cstddef>
#include <string>
#include <string_view>

namespace qm::utf8 {

// Length of the well-formed sequence at s[i], or 0 when it is none.
std::size_t SequenceLength(std::string_view s, std::size_t i);

bool IsValid(std::string_view s);

// The characters of `s`, every byte that starts no well-formed sequence read as U+FFFD
// (as Qt reads UTF-8).
std::u32string Decode(std::string_view s);

// The text with every such byte replaced by U+FFFD in UTF-8.
std::string Repaired(std::string_view s);

}  // namespace qm::utf8
