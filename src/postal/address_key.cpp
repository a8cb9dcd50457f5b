#include "postal/address_key.h"

#include <algorithm>
#include <iterator>

#include "base/case_fold.h"
#include "base/cp932.h"
#include "base/utf8.h"
#include "postal/byte_scan.h"

namespace qm::postal {
namespace {

bool IsAsciiLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

// Characters of JIS row 2 that the NEC row 13 and the IBM extensions repeat under other
// codes; every other character those rows hold has its Windows form in them.
constexpr char16_t kTwinnedSymbols[] = {u'≒', u'≡', u'∫', u'√', u'⊥', u'∠', u'∵', u'∩', u'∪', u'￢'};

// Lead bytes of the NEC row 13, the NEC-selected IBM extensions and the IBM extensions.
bool IsExtensionLead(unsigned char lead) { return lead == 0x87 || lead == 0xED || lead == 0xEE || lead >= 0xFA; }

// The longer of the run just ended and the best so far.
void KeepLonger(std::string& best, std::string& run) {
  if (run.size() > best.size()) best = run;
  run.clear();
}

}  // namespace

std::optional<std::string> SoleForm(char16_t folded) {
  if (folded < 0x80) {
    if (IsAsciiLetter(folded)) return std::nullopt;
    return std::string(1, static_cast<char>(folded));
  }
  // Stray bytes stand for themselves from U+F700 on; surrogates never come from CP932.
  if ((folded >= 0xF700 && folded <= 0xF7FF) || (folded >= 0xD800 && folded <= 0xDFFF)) return std::nullopt;
  // A letter whose other case folds to it.
  if (IsFoldedFromOthers(folded)) return std::nullopt;
  if (std::find(std::begin(kTwinnedSymbols), std::end(kTwinnedSymbols), folded) != std::end(kTwinnedSymbols))
    return std::nullopt;
  cp932::EncodeResult encoded = cp932::Encode(cp932::CodePointToUtf8(folded));
  if (!encoded.ok() || encoded.bytes.empty() || encoded.bytes.size() > 2) return std::nullopt;
  if (encoded.bytes.size() == 2 && IsExtensionLead(static_cast<unsigned char>(encoded.bytes[0]))) return std::nullopt;
  // The form must read back as one character that folds to the same: the Windows forms
  // of the marks Linux input methods type are other characters.
  std::u16string back;
  cp932::AppendUtf16(encoded.bytes, back);
  if (back.size() != 1 || CaseFold(back[0]) != folded) return std::nullopt;
  return std::move(encoded.bytes);
}

AddressKey::AddressKey(std::string_view utf8) {
  // The key folded character by character, in UTF-16 as the lines decode. Bytes that are
  // no UTF-8 read as U+FFFD, which no line holds; a byte order mark before the key is no
  // part of it.
  std::u32string key = utf8::Decode(utf8);
  if (!key.empty() && key.front() == 0xFEFF) key.erase(0, 1);
  for (const char32_t c : key) {
    const char32_t f = CaseFold(c);
    if (f < 0x10000) {
      folded_.push_back(static_cast<char16_t>(f));
    } else {
      folded_.push_back(static_cast<char16_t>(0xD800 + ((f - 0x10000) >> 10)));
      folded_.push_back(static_cast<char16_t>(0xDC00 + ((f - 0x10000) & 0x3FF)));
    }
  }
  // The lines hold no line end, so a key with one finds nothing.
  if (folded_.find_first_of(u"\r\n") != std::u16string::npos) folded_.clear();
  if (folded_.empty()) return;

  // The longest run of characters with one form each, or of ASCII characters whose
  // letters may come in either case.
  std::string exact, exactRun, ascii, asciiRun;
  bool allExact = true, allAscii = true;
  for (const char16_t c : folded_) {
    if (const std::optional<std::string> form = SoleForm(c)) {
      exactRun += *form;
    } else {
      allExact = false;
      KeepLonger(exact, exactRun);
    }
    if (c < 0x80) {
      asciiRun += static_cast<char>(c);
    } else {
      allAscii = false;
      KeepLonger(ascii, asciiRun);
    }
  }
  KeepLonger(exact, exactRun);
  KeepLonger(ascii, asciiRun);
  caseless_ = ascii.size() > exact.size();
  needle_ = caseless_ ? ascii : exact;
  wholeKey_ = caseless_ ? allAscii : allExact;
}

bool AddressKey::Matches(std::string_view line) const {
  if (folded_.empty()) return false;
  if (wholeKey_) {
    // The needle spells every character of the key in its only form: the line matches
    // where the needle starts a character, not where it starts on a second byte.
    std::size_t boundary = 0;
    for (std::size_t at = scan::Find(line, needle_, caseless_, 0); at < line.size();
         at = scan::Find(line, needle_, caseless_, at + 1)) {
      while (boundary < at) boundary += cp932::CharacterLength(line, boundary);
      if (boundary == at) return true;
    }
    return false;
  }
  std::u16string text;
  text.reserve(line.size());
  cp932::AppendUtf16(line, text);
  // Every character CP932 decodes to folds to one character, as a whole text folds.
  for (char16_t& c : text) c = static_cast<char16_t>(CaseFold(c));
  return std::u16string_view(text).find(folded_) != std::u16string_view::npos;
}

}  // namespace qm::postal
