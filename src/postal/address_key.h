#pragma once
// A piece of address typed for a lookup, as it is compared with the lines of the postal
// table: a line matches when its text, decoded from Shift-JIS and case-folded, contains
// the case-folded key. Decoding every line of a national table costs far more than
// reading it, so the key also names bytes that every matching line must hold; a lookup
// finds those with a plain byte scan and decodes only the lines they lead to.
#include <optional>
#include <string>
#include <string_view>

namespace qm::postal {

class AddressKey {
 public:
  explicit AddressKey(std::string_view utf8);

  // True when no line can match: an empty key, or one holding a line end.
  bool FindsNothing() const { return folded_.empty(); }

  // Bytes that every matching line contains; empty when no byte is certain.
  const std::string& Needle() const { return needle_; }
  // True when the needle's ASCII letters may stand in either case in the line.
  bool NeedleIgnoresAsciiCase() const { return caseless_; }

  // Whether a line (CP932, without its line end) matches the key. Decoded only when the
  // needle does not spell the whole key.
  bool Matches(std::string_view line) const;

 private:
  std::u16string folded_;
  std::string needle_;
  bool caseless_ = false;
  bool wholeKey_ = false;  // the needle is the key, each character in its only form
};

// The CP932 bytes of the one character that case-folds to `folded`, when CP932 holds
// exactly one such character in exactly one form; nothing when there may be more (a
// letter with another case, a character of the rows the NEC and IBM extensions repeat,
// an ASCII letter) or none.
std::optional<std::string> SoleForm(char16_t folded);

}  // namespace qm::postal
