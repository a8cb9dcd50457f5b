#pragma once
// The tokens of PDF syntax, read one at a time from any position: numbers, names,
// strings (decoded), keywords and delimiters. Both the file's objects and the content
// streams are read through it. Needs nothing but the standard library, so it also goes
// into the fuzz targets.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace qmtest {

struct PdfToken {
  // Keyword: any other run of regular characters (operators, obj, R, true, null …).
  // Delimiter: [ ] { } << >> and a stray ) or >. End: nothing left.
  enum Kind { Number, Name, String, Keyword, Delimiter, End } kind = End;
  double number = 0;
  bool integer = false;  // a number written without a decimal point
  std::string text;      // the name without its slash (#xx decoded), the string's bytes, the keyword
  std::size_t begin = 0, end = 0;  // where it lies in the bytes read

  bool Is(Kind k, std::string_view t) const { return kind == k && text == t; }
};

class PdfLexer {
 public:
  explicit PdfLexer(std::string_view bytes, std::size_t at = 0) : s_(bytes), at_(at) {}
  // The next token; white space and comments are skipped.
  PdfToken Next();
  std::size_t Position() const { return at_; }
  void Seek(std::size_t at) { at_ = at; }

 private:
  std::string LiteralString();
  std::string HexString();
  std::string_view s_;
  std::size_t at_;
};

// Every token of a content stream, in order.
std::vector<PdfToken> PdfTokens(std::string_view content);

bool IsPdfWhite(char c);
bool IsPdfDelimiter(char c);

}  // namespace qmtest
