/*
 * Turns typed amount text into ASCII number text by trimming spaces and dropping one leading yen
 * mark. It then scans left to right, rewriting full-width digits, the long vowel mark before a
 * digit and the kMarks, and copies every other byte unchanged. Each helper looks only at the front
 * of the remaining view.
 */
#include "base/number_input.h"

#include <array>

namespace qm {
namespace {

// The UTF-8 forms. Each starts with a lead byte, so a match never begins inside
// another character.
constexpr std::string_view kIdeographicSpace = "\u3000";
constexpr std::string_view kFullYen = "\uFFE5";
constexpr std::string_view kYen = "\u00A5";
constexpr std::string_view kLongVowel = "\u30FC";
constexpr std::string_view kFullZero = "\uFF10";

struct Replacement {
  std::string_view from;
  char to;
};
constexpr std::array<Replacement, 5> kMarks = {{
    {"\uFF0C", ','},
    {"\uFF0E", '.'},
    {"\uFF0D", '-'},
    {"\u2212", '-'},
    {"\uFF0B", '+'},
}};

// The value 0-9 of a full-width digit at the start of `s`, or -1.
int FullDigitAt(std::string_view s) {
  // The size test keeps s[2] in range, and every full-width digit shares its first two UTF-8 bytes
  // with the full-width zero.
  if (s.size() < kFullZero.size() || s.substr(0, 2) != kFullZero.substr(0, 2)) return -1;
  // The third byte's distance from the zero's third byte gives the digit: the full-width 7 sits 7
  // above, so 7. A byte below it, or more than 9 above it, gives -1.
  const int d = static_cast<unsigned char>(s[2]) - static_cast<unsigned char>(kFullZero[2]);
  return d >= 0 && d <= 9 ? d : -1;
}

bool DigitAt(std::string_view s) { return (!s.empty() && s[0] >= '0' && s[0] <= '9') || FullDigitAt(s) >= 0; }

std::string_view TrimFront(std::string_view s) {
  for (;;) {
    if (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
      s.remove_prefix(1);
    else if (s.starts_with(kIdeographicSpace))
      s.remove_prefix(kIdeographicSpace.size());
    else
      return s;
  }
}

std::string_view TrimBack(std::string_view s) {
  for (;;) {
    if (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
      s.remove_suffix(1);
    else if (s.ends_with(kIdeographicSpace))
      s.remove_suffix(kIdeographicSpace.size());
    else
      return s;
  }
}

}  // namespace

std::string NormalizeNumberText(std::string_view typed) {
  std::string_view s = TrimBack(TrimFront(typed));
  // The break drops only one mark, so "￥¥5" keeps "¥5". The trim after it turns "￥ 100" into
  // "100".
  for (std::string_view yen : {kFullYen, kYen})
    if (s.starts_with(yen)) {
      s = TrimFront(s.substr(yen.size()));
      break;
    }

  std::string out;
  out.reserve(s.size());
  while (!s.empty()) {
    if (const int d = FullDigitAt(s); d >= 0) {
      out += static_cast<char>('0' + d);
      s.remove_prefix(kFullZero.size());
      continue;
    }
    // "ー５" gives "-5", but "ーa" keeps the mark. The digit after it may be ASCII or full-width.
    if (s.starts_with(kLongVowel) && DigitAt(s.substr(kLongVowel.size()))) {
      out += '-';
      s.remove_prefix(kLongVowel.size());
      continue;
    }
    bool replaced = false;
    for (const Replacement& r : kMarks)
      if (s.starts_with(r.from)) {
        out += r.to;
        s.remove_prefix(r.from.size());
        replaced = true;
        break;
      }
    if (!replaced) {
      out += s.front();
      s.remove_prefix(1);
    }
  }
  return out;
}

}  // namespace qm
