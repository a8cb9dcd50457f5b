/*
 * Strict UTF-8 reading built on SequenceLength, which answers either the length of a well-formed
 * sequence or 0. IsValid, Decode and Repaired all walk the text with it. The last two step one
 * byte past each failure, so every bad byte becomes exactly one U+FFFD.
 */
#include "base/utf8.h"

namespace qm::utf8 {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// The value of the well-formed sequence of `len` bytes at s[i].
char32_t ValueAt(std::string_view s, std::size_t i, std::size_t len) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  // Keeps the lead byte's payload bits: 5 for two bytes, 4 for three, 3 for four.
  char32_t cp = len == 1 ? b0 : len == 2 ? (b0 & 0x1F) : len == 3 ? (b0 & 0x0F) : (b0 & 0x07);
  for (std::size_t k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
  return cp;
}

}  // namespace

std::size_t SequenceLength(std::string_view s, std::size_t i) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  if (b0 < 0x80) return 1;
  std::size_t len = 0;
  char32_t cp = 0, min = 0;
  if ((b0 & 0xE0) == 0xC0) {
    len = 2, cp = b0 & 0x1F, min = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    len = 3, cp = b0 & 0x0F, min = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    len = 4, cp = b0 & 0x07, min = 0x10000;
  } else {
    return 0;
  }
  // A sequence cut off by the end of the text counts as ill-formed.
  if (i + len > s.size()) return 0;
  for (std::size_t k = 1; k < len; ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    if ((b & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b & 0x3F);
  }
  // Rejects overlong forms: C0 80 builds 0, which is below min 0x80. Also rejects surrogates: ED
  // A0 80 builds 0xD800.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return len;
}

bool IsValid(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    const std::size_t len = SequenceLength(s, i);
    if (len == 0) return false;
    i += len;
  }
  return true;
}

std::u32string Decode(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    const std::size_t len = SequenceLength(s, i);
    out.push_back(len == 0 ? kReplacement : ValueAt(s, i, len));
    i += len == 0 ? 1 : len;
  }
  return out;
}

std::string Repaired(std::string_view s) {
  // Valid text is copied as it is, without rebuilding.
  if (IsValid(s)) return std::string(s);
  std::string out;
  for (std::size_t i = 0; i < s.size();) {
    const std::size_t len = SequenceLength(s, i);
    out.append(len == 0 ? std::string_view("\xEF\xBF\xBD") : s.substr(i, len));
    i += len == 0 ? 1 : len;
  }
  return out;
}

}  // namespace qm::utf8
