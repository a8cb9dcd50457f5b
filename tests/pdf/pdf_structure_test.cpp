// The structure checker of tests/support on a real estimate in both forms, and on copies
// of the embedded one with one rule broken each: the checker names that rule and no other.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <set>
#include <string>

#include "base/cp932.h"
#include "pdf/pdf_objects.h"
#include "support/pdf_documents.h"
#include "support/pdf_structure.h"
#include "support/pdf_syntax.h"
#include "support/pdf_tools.h"

namespace qmtest {
namespace {

// Written with a pinned clock, so the dates in it do not vary from run to run.
std::string EstimatePdf(qm::pdf::PdfFonts form) {
  PdfDocuments docs(30);
  const qm::PrintJob job = docs.Estimate(qm::TChartType::tcMitumori, false, true);
  return ReadFileBytes(docs.Write(job, "estimate.pdf", form, PinnedClock()));
}

// Written once and kept in a function-local static. Each case copies it before editing, so every
// edit starts from the unbroken file.
const std::string& Embedded() {
  static const std::string bytes = EstimatePdf(qm::pdf::PdfFonts::Embed);
  return bytes;
}

// The rule is the text before a line's first colon. A set is used, so a rule reported on several
// lines counts once.
std::set<std::string> RulesOf(const QStringList& lines) {
  std::set<std::string> rules;
  for (const QString& line : lines) rules.insert(line.section(':', 0, 0).toStdString());
  return rules;
}

// The edits below know the writer's layout: "n 0 obj" lines, a direct /Length, one
// xref section of 20-byte entries.

std::size_t ObjectAt(const std::string& pdf, int number) {
  // Returns the offset of the "n 0 obj" line itself. The leading CRLF in the search keeps object 3
  // from matching inside "13 0 obj".
  return pdf.find("\r\n" + std::to_string(number) + " 0 obj\r\n") + 2;
}

// Every object that `key` refers to ("/CIDToGIDMap 12 0 R").
std::set<int> RefsOf(const std::string& pdf, const std::string& key) {
  std::set<int> refs;
  // stoi reads the number that follows the key and a space, and stops at the next blank:
  // "/CIDToGIDMap 12 0 R" gives 12.
  for (std::size_t at = pdf.find(key + " "); at != std::string::npos; at = pdf.find(key + " ", at + 1))
    refs.insert(std::stoi(pdf.substr(at + key.size() + 1, 12)));
  return refs;
}

// table + 6 skips "xref\r\n". The entries begin on the line after the "0 count" header, and at 20
// bytes each, entry n starts 20n bytes past that line.
std::size_t XrefEntry(const std::string& pdf, int number) {
  const std::size_t table = pdf.rfind("xref\r\n0 ");
  return pdf.find("\r\n", table + 6) + 2 + 20 * static_cast<std::size_t>(number);
}

// Entry 0 is the free-list head and is skipped. Every offset past the edit point moves by delta
// and is rewritten as ten zero-padded digits, so each entry stays 20 bytes: 1234 moved by 3
// becomes 0000001237. startxref moves as well, because the table lies after every object.
void ShiftOffsetsAfter(std::string& pdf, std::size_t edit, long delta) {
  const std::size_t table = pdf.rfind("xref\r\n0 ");
  // table + 8 is just past "xref\r\n0 ", where the object count begins.
  const int count = std::stoi(pdf.substr(table + 8, 12));
  for (int n = 1; n < count; ++n) {
    const std::size_t at = XrefEntry(pdf, n);
    const long offset = std::stol(pdf.substr(at, 10));
    char digits[16];
    std::snprintf(digits, sizeof digits, "%010ld", offset > static_cast<long>(edit) ? offset + delta : offset);
    pdf.replace(at, 10, digits);
  }
  const std::size_t start = pdf.rfind("startxref\r\n") + 11;
  const std::size_t end = pdf.find("\r\n", start);
  pdf.replace(start, end - start, std::to_string(std::stol(pdf.substr(start, end - start)) + delta));
}

// The stream's data replaced, its /Length and every offset after it made right again.
void ReplaceStream(std::string& pdf, int number, const std::string& data) {
  // The edit point is the object's own start, so the object does not move; only objects after it
  // shift.
  const std::size_t object = ObjectAt(pdf, number);
  const std::size_t length = pdf.find("/Length ", object) + 8;
  const std::size_t lengthEnd = pdf.find_first_not_of("0123456789", length);
  const std::size_t begin = pdf.find("stream\r\n", object) + 8;
  const std::size_t end = pdf.find("\nendstream", begin);
  // Measured before both replacements, so delta covers the new data and also a /Length whose digit
  // count changed.
  const std::size_t before = pdf.size();
  pdf.replace(begin, end - begin, data);
  pdf.replace(length, lengthEnd - length, std::to_string(data.size()));
  ShiftOffsetsAfter(pdf, object, static_cast<long>(pdf.size()) - static_cast<long>(before));
}

// The data between "stream\r\n" and "\nendstream", in the form it is stored.
std::string StreamData(const std::string& pdf, int number) {
  const std::size_t begin = pdf.find("stream\r\n", ObjectAt(pdf, number)) + 8;
  return pdf.substr(begin, pdf.find("\nendstream", begin) - begin);
}

// The code of 山, which the customer's name shows.
int ShownCode() {
  // The two CP932 bytes read big-endian. This is the code by which the CIDToGIDMap is indexed and
  // the ToUnicode lines are keyed.
  const std::string sjis = qm::cp932::Encode("山").bytes;
  return static_cast<unsigned char>(sjis[0]) << 8 | static_cast<unsigned char>(sjis[1]);
}

std::string CodeHex() {
  char hex[8];
  // Four uppercase hex digits in angle brackets, the way a ToUnicode line writes the code; each
  // checker line about it must contain this text.
  std::snprintf(hex, sizeof hex, "<%04X>", ShownCode());
  return hex;
}

// The decimal number that ends at `lastDigit` one more, carried over as far as it goes.
void BumpDigit(std::string& pdf, std::size_t lastDigit) {
  // Trailing nines become zeros and the first lower digit goes up by one: "199" becomes "200".
  // When every digit was 9, a 1 is inserted before them: "x99" becomes "x100", and the file grows
  // by one byte.
  std::size_t at = lastDigit;
  for (; pdf[at] == '9'; --at) pdf[at] = '0';
  if (pdf[at] >= '0' && pdf[at] <= '8') ++pdf[at];
  else pdf.insert(at + 1, "1");
}

}  // namespace

TEST(PdfStructure, TheLexerReadsTokensAsWritten) {
  // Exponents are not part of PDF numbers, so 1e5 lexes as a keyword. "#30" in a name is a hex
  // escape, an octal escape takes at most three digits, and an unclosed string runs to the end of
  // the input.
  const struct {
    const char* source;
    PdfToken::Kind kind;
    std::string text;
    std::size_t end;  // where the next token starts looking
  } cases[] = {
      {"  % a comment\r\n42 ", PdfToken::Number, "42", 17},
      {"-.5]", PdfToken::Number, "-.5", 3},
      {"1e5", PdfToken::Keyword, "1e5", 3},
      {"/F#30-1 Tf", PdfToken::Name, "F0-1", 7},
      {"(a\\(b\\)\\101\\\r\nc(d))x", PdfToken::String, "a(b)Ac(d)", 19},
      {"(\\0612)", PdfToken::String, "12", 7},
      {"<8E 52\n4>", PdfToken::String, "\x8E\x52\x40", 9},
      {"<<", PdfToken::Delimiter, "<<", 2},
      {"]>>", PdfToken::Delimiter, "]", 1},
      {"endstream\n", PdfToken::Keyword, "endstream", 9},
      {"(cut", PdfToken::String, "cut", 4},
      {"", PdfToken::End, "", 0},
  };
  for (const auto& c : cases) {
    // Each source is lexed from its start, for one token only.
    PdfLexer lexer(c.source);
    const PdfToken t = lexer.Next();
    EXPECT_EQ(t.kind, c.kind) << c.source;
    EXPECT_EQ(t.text, c.text) << c.source;
    EXPECT_EQ(lexer.Position(), c.end) << c.source;
  }
}

TEST(PdfStructure, BothFormsOfARealEstimateAreSound) {
  // An empty join means the checker found nothing broken in either form.
  EXPECT_EQ(BrokenPdfStructure(Embedded()).join("\n").toStdString(), "");
  EXPECT_EQ(BrokenPdfStructure(EstimatePdf(qm::pdf::PdfFonts::System)).join("\n").toStdString(), "");
}

TEST(PdfStructure, EachBrokenRuleIsNamed) {
  const struct {
    const char* what;
    std::function<void(std::string&)> edit;
    std::set<std::string> rules;
    std::string mentioned;  // in every line
  } cases[] = {
      {"startxref one byte on",
       [](std::string& pdf) { BumpDigit(pdf, pdf.find("\r\n%%EOF") - 1); }, {"startxref"}, ""},
      {"an xref offset one byte on",
       [](std::string& pdf) { BumpDigit(pdf, XrefEntry(pdf, 3) + 9); }, {"xref offset"}, "object 3 "},
      {"a stream's /Length one too many",
       [](std::string& pdf) {
         // Skips any /Length whose last digit is 9, so the bump never carries into a wider number.
         // An inserted digit would shift every later offset and break other rules, and the case
         // expects "length" alone.
         std::size_t at = pdf.find("/Length ");
         while (pdf[pdf.find_first_not_of("0123456789", at + 8) - 1] == '9') at = pdf.find("/Length ", at + 1);
         BumpDigit(pdf, pdf.find_first_not_of("0123456789", at + 8) - 1);
       },
       {"length"}, ""},
      {"/Size one too few",
       [](std::string& pdf) {
         // Lowering /Size is expected to be reported both as a wrong xref size and as objects
         // beyond it.
         const std::size_t at = pdf.rfind("/Size ") + 6;
         const std::size_t end = pdf.find_first_not_of("0123456789", at);
         pdf.replace(at, end - at, std::to_string(std::stoi(pdf.substr(at, end - at)) - 1));
       },
       {"xref size", "objects"}, ""},
      {"a stream that does not inflate",
       [](std::string& pdf) {
         // Flips bits in byte 21 of the first map's compressed data so the stream no longer
         // inflates. The glyph check depends on that map, so it is reported as well.
         const int map = *RefsOf(pdf, "/CIDToGIDMap").begin();
         pdf[pdf.find("stream\r\n", ObjectAt(pdf, map)) + 8 + 20] ^= 0x55;
       },
       {"flate", "glyph"}, ""},
      {"a shown code's glyph zeroed in the CIDToGIDMap",
       [](std::string& pdf) {
         // Every map is edited and recompressed, and ReplaceStream repairs /Length and the
         // offsets, so the only rule left broken is the glyph rule.
         for (const int map : RefsOf(pdf, "/CIDToGIDMap")) {
           std::string gids = *Inflated(StreamData(pdf, map));
           const auto at = static_cast<std::size_t>(2 * ShownCode());
           ASSERT_GT(gids.size(), at + 1);
           gids[at] = gids[at + 1] = '\0';
           ReplaceStream(pdf, map, qm::pdf::Deflate(gids));
         }
       },
       {"glyph"}, CodeHex()},
      {"a shown code dropped from the ToUnicode map",
       [](std::string& pdf) {
         for (const int map : RefsOf(pdf, "/ToUnicode")) {
           std::string cmap = *Inflated(StreamData(pdf, map));
           // The leading newline and trailing space make the search match only a line that starts
           // with the code.
           const std::size_t line = cmap.find("\n" + CodeHex() + " ");
           ASSERT_NE(line, std::string::npos);
           cmap.erase(line, cmap.find('\n', line + 1) - line);
           // One mapping fewer in its block.
           const std::size_t block = cmap.rfind(" beginbfchar", line);
           const std::size_t count = cmap.rfind('\n', block) + 1;
           cmap.replace(count, block - count, std::to_string(std::stoi(cmap.substr(count, block - count)) - 1));
           ReplaceStream(pdf, map, qm::pdf::Deflate(cmap));
         }
       },
       {"tounicode"}, CodeHex()},
  };
  // Each case edits a fresh copy. The check that follows proves the edit actually changed
  // something.
  for (const auto& c : cases) {
    std::string pdf = Embedded();
    c.edit(pdf);
    ASSERT_NE(pdf, Embedded()) << c.what;
    const QStringList broken = BrokenPdfStructure(pdf);
    EXPECT_EQ(RulesOf(broken), c.rules) << c.what << ":\n" << broken.join("\n").toStdString();
    // Every reported line must name the thing the case broke. An empty mention matches any line.
    for (const QString& line : broken)
      EXPECT_TRUE(line.contains(QString::fromStdString(c.mentioned))) << c.what << ": " << line.toStdString();
  }
}

}  // namespace qmtest
