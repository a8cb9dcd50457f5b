/*
 * Splits PDF bytes into tokens: decoded literal and hex strings, names with their #xx escapes
 * decoded, single-character delimiters plus "<<" and ">>", numbers, and any other run of regular
 * characters as a keyword. PdfLexer::Next skips white space and % comments, records each token's
 * begin and end offsets, and picks the token kind from its first character. PdfTokens calls Next
 * until it returns End. A string left unclosed ends at the end of the input without an error.
 */
#include "support/pdf_syntax.h"

#include <cstdlib>

namespace qmtest {
namespace {

// Gives -1 for a non-hex character, so callers can skip it or refuse the escape.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool IsRegular(char c) { return !IsPdfWhite(c) && !IsPdfDelimiter(c); }

// A number is signs, digits and one point, with at least one digit.
bool LooksNumeric(std::string_view word, bool& integer) {
  bool digit = false;
  int points = 0;
  for (std::size_t i = 0; i < word.size(); ++i) {
    const char c = word[i];
    if (c >= '0' && c <= '9') digit = true;
    else if (c == '.') ++points;
    else if (!((c == '+' || c == '-') && i == 0)) return false;
  }
  integer = points == 0;
  return digit && points <= 1;
}

}  // namespace

bool IsPdfWhite(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0'; }

bool IsPdfDelimiter(char c) { return std::string_view("()<>[]{}/%").find(c) != std::string_view::npos; }

// Called with at_ on the opening '('. The depth count lets unescaped nested parentheses stay in
// the text, so "(a(b)c)" gives "a(b)c". The closing ')' is consumed.
std::string PdfLexer::LiteralString() {
  std::string out;
  int depth = 1;
  for (++at_; at_ < s_.size(); ++at_) {
    const char c = s_[at_];
    if (c == '\\' && at_ + 1 < s_.size()) {
      const char e = s_[++at_];
      switch (e) {
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case '\r':  // a line continued: the line end is no part of the string
          if (at_ + 1 < s_.size() && s_[at_ + 1] == '\n') ++at_;
          break;
        case '\n': break;
        default:
          // Reads up to three octal digits, so "\101" gives 'A'. The mask keeps a value such as
          // "\777" within one byte.
          if (e >= '0' && e <= '7') {
            int value = e - '0';
            for (int k = 0; k < 2 && at_ + 1 < s_.size() && s_[at_ + 1] >= '0' && s_[at_ + 1] <= '7'; ++k)
              value = value * 8 + (s_[++at_] - '0');
            out += static_cast<char>(value & 0xFF);
          } else {
            // An unknown escape keeps just the character, so "\(" adds '(' without changing the
            // depth.
            out += e;
          }
      }
      continue;
    }
    if (c == '(') ++depth;
    if (c == ')' && --depth == 0) {
      ++at_;
      return out;
    }
    out += c;
  }
  return out;
}

std::string PdfLexer::HexString() {
  std::string out;
  int high = -1;
  // Characters that are not hex digits, such as white space, are skipped: "<90 1F A>" gives the
  // bytes 0x90, 0x1F, 0xA0.
  for (++at_; at_ < s_.size() && s_[at_] != '>'; ++at_) {
    const int d = HexDigit(s_[at_]);
    if (d < 0) continue;
    if (high < 0) {
      high = d;
    } else {
      out += static_cast<char>(high * 16 + d);
      high = -1;
    }
  }
  if (high >= 0) out += static_cast<char>(high * 16);  // an odd last digit is followed by 0
  if (at_ < s_.size()) ++at_;
  return out;
}

PdfToken PdfLexer::Next() {
  while (at_ < s_.size()) {
    if (IsPdfWhite(s_[at_])) {
      ++at_;
    } else if (s_[at_] == '%') {
      while (at_ < s_.size() && s_[at_] != '\n' && s_[at_] != '\r') ++at_;
    } else {
      break;
    }
  }
  PdfToken t;
  t.begin = at_;
  if (at_ >= s_.size()) {
    t.end = at_;
    return t;
  }
  const char c = s_[at_];
  const auto two = [&](char next) { return at_ + 1 < s_.size() && s_[at_ + 1] == next; };
  if (c == '(') {
    t.kind = PdfToken::String;
    t.text = LiteralString();
  } else if (c == '<' && !two('<')) {
    t.kind = PdfToken::String;
    t.text = HexString();
  } else if ((c == '<' && two('<')) || (c == '>' && two('>'))) {
    t.kind = PdfToken::Delimiter;
    t.text = std::string(2, c);
    at_ += 2;
  } else if (c == '/') {
    t.kind = PdfToken::Name;
    for (++at_; at_ < s_.size() && IsRegular(s_[at_]); ++at_) {
      // '#' followed by two hex digits becomes one byte, so "/A#20B" gives "A B"; any other '#' is
      // kept as it stands.
      if (s_[at_] == '#' && at_ + 2 < s_.size() && HexDigit(s_[at_ + 1]) >= 0 && HexDigit(s_[at_ + 2]) >= 0) {
        t.text += static_cast<char>(HexDigit(s_[at_ + 1]) * 16 + HexDigit(s_[at_ + 2]));
        at_ += 2;
      } else {
        t.text += s_[at_];
      }
    }
  } else if (IsPdfDelimiter(c)) {
    t.kind = PdfToken::Delimiter;
    t.text = std::string(1, c);
    ++at_;
  } else {
    const std::size_t start = at_;
    while (at_ < s_.size() && IsRegular(s_[at_])) ++at_;
    t.text = std::string(s_.substr(start, at_ - start));
    // Words such as "obj", "R" or "true" become keywords. A number keeps both its text and its
    // strtod value.
    if (LooksNumeric(t.text, t.integer)) {
      t.kind = PdfToken::Number;
      t.number = std::strtod(t.text.c_str(), nullptr);
    } else {
      t.kind = PdfToken::Keyword;
    }
  }
  t.end = at_;
  return t;
}

std::vector<PdfToken> PdfTokens(std::string_view content) {
  std::vector<PdfToken> tokens;
  PdfLexer lexer(content);
  for (PdfToken t = lexer.Next(); t.kind != PdfToken::End; t = lexer.Next()) tokens.push_back(std::move(t));
  return tokens;
}

}  // namespace qmtest
