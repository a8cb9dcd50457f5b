// The address lookup against a plain reading of its rule: every line decoded from
// Shift-JIS, case-folded, and searched for the case-folded key. On the national format
// with the characters that trip byte searches (second bytes that read as ASCII, the
// characters CP932 holds twice, letters of several scripts, stray bytes), and on random
// Shift-JIS text.
#include <QString>
#include <gtest/gtest.h>

#include <random>

#include "base/case_fold.h"
#include "base/cp932.h"
#include "postal/address_key.h"
#include "postal/byte_scan.h"
#include "postal/zip_table.h"

using qm::postal::ZipTable;

namespace {

std::string Sjis(const std::string& utf8) { return qm::cp932::EncodeOrThrow(utf8); }

// The lines of a table as the file rule reads them: CR LF, LF and CR end a line, blank
// lines are none.
std::vector<std::string> SplitLines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::string line;
  for (const char c : bytes + "\n") {
    if (c != '\r' && c != '\n') {
      line += c;
    } else if (!line.empty()) {
      lines.push_back(line);
      line.clear();
    }
  }
  return lines;
}

std::vector<std::size_t> ReferenceContaining(const std::string& bytes, const std::string& key) {
  const QString folded = QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size())).toCaseFolded();
  std::vector<std::size_t> hits;
  if (folded.isEmpty() || folded.contains('\n') || folded.contains('\r')) return hits;
  const std::vector<std::string> lines = SplitLines(bytes);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::u16string text;
    qm::cp932::AppendUtf16(lines[i], text);
    if (QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size())).toCaseFolded().contains(folded))
      hits.push_back(i);
  }
  return hits;
}

std::vector<std::size_t> ReferenceStartingWith(const std::string& bytes, const std::string& key) {
  std::vector<std::size_t> hits;
  const std::vector<std::string> lines = SplitLines(bytes);
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (lines[i].compare(0, key.size(), key) == 0 && lines[i].size() >= key.size()) hits.push_back(i);
  return hits;
}

// Lines of the national format, written as bytes: the forms Encode would not choose (the
// NEC and IBM twins) are spelled out.
std::string NationalFixture() {
  const std::string pieces[] = {
      Sjis("東京都"), Sjis("渋谷区"), Sjis("表参道"), Sjis("ソニー"), Sjis("能見台"), Sjis("十日町"), Sjis("予讃"),
      Sjis("ＡＢＣｄｅ"), "ABCde", Sjis("Ⅰ丁目"), "\xFA\x4A", "\xEE\xEF", "\xFA\x40", Sjis("髙島"), "\xEE\xE0",
      Sjis("∵"), "\x87\x9A", "\xFA\x5B", Sjis("￢"), "\xEE\xF9", "\xFA\x54", "\x81\xF0", Sjis("Σσ"), Sjis("Ωω"),
      Sjis("ДЖдж"), Sjis("ｶﾅﾀﾞ"), Sjis("（地階）"), Sjis("〜"), "\x85\x41", "\\@[]", Sjis("℃"), "k",
  };
  std::mt19937 random(2024);
  const char* const ends[] = {"\r\n", "\n", "\r", "\r\n\r\n"};
  std::string bytes;
  for (int i = 0; i < 400; ++i) {
    char code[16];
    std::snprintf(code, sizeof code, "%07d,", 1000000 + static_cast<int>(random() % 20000));
    bytes += code;
    const int count = 1 + static_cast<int>(random() % 5);
    for (int k = 0; k < count; ++k) bytes += pieces[random() % std::size(pieces)];
    if (i % 37 == 0) bytes += "\x82";  // a lead byte with nothing after it
    bytes += ends[random() % std::size(ends)];
  }
  return bytes;
}

// Shift-JIS as random as the code page allows: double-byte characters whose second byte
// is 0x40–0x7E (ASCII letters, "\\", "@"), letters of both cases, half-width katakana,
// stray bytes.
std::string RandomSjis(std::mt19937& random, int lines) {
  const auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
  std::string bytes;
  for (int i = 0; i < lines; ++i) {
    const int count = pick(0, 30);
    for (int k = 0; k < count; ++k) {
      switch (pick(0, 5)) {
        case 0: bytes += static_cast<char>(pick(0, 1) ? pick('a', 'f') : pick('A', 'F')); break;
        case 1: bytes += "\\@[]|~_0123"[pick(0, 10)]; break;
        case 2:
          bytes += static_cast<char>(pick(0, 1) ? pick(0x81, 0x84) : pick(0xE0, 0xE3));
          bytes += static_cast<char>(pick(0x40, 0x7E));
          break;
        case 3:
          bytes += static_cast<char>(pick(0x88, 0x9F));
          bytes += static_cast<char>(pick(0x40, 0xFC));
          break;
        case 4: bytes += static_cast<char>(pick(0xA1, 0xDF)); break;
        default: bytes += static_cast<char>(pick(0x80, 0xFF)); break;
      }
    }
    bytes += pick(0, 3) ? "\r\n" : "\n";
  }
  return bytes;
}

// Pieces of the decoded lines, some with their letters' case turned.
std::vector<std::string> KeysFrom(const std::string& bytes, std::mt19937& random, int count) {
  const std::vector<std::string> lines = SplitLines(bytes);
  std::vector<std::string> keys;
  for (int i = 0; i < count; ++i) {
    const QString line = QString::fromStdString(qm::cp932::Decode(lines[random() % lines.size()]));
    const qsizetype from = static_cast<qsizetype>(random() % static_cast<unsigned>(line.size()));
    QString key = line.mid(from, 1 + static_cast<qsizetype>(random() % 4));
    if (random() % 3 == 0) key = random() % 2 ? key.toUpper() : key.toLower();
    keys.push_back(key.toStdString());
  }
  return keys;
}

// Keys that catch a search on bytes: second bytes that read as ASCII, letters that fold
// across scripts and code points (the Kelvin, Ångström and Ohm signs, long s), the twins
// of the NEC and IBM rows, a BOM Qt dropped, a stand-in for a stray byte.
const std::vector<std::string> kTrickyKeys = {
    "\\", "@", "[", "a", "A", "Ab", "aB", "de", "ABC", "bldg", "ｂ", "Ｂ", "ＢＣ", "ⅰ", "Ⅰ", "髙", "髙島", "∵", "¬",
    "￢", "ソ", "表", "表参", "能", "十", "予", "\u00E5", "\u00C5", "\u212B", "σ", "Σ", "ς", "ω", "\u03A9", "\u2126",
    "ж", "Ж", "k", "K", "\u212A", "\u017F", "ß", "\uFEFF表", "表\n", "", "渋谷", "東京都渋谷区", "1000", "00", ",",
    "1", "\xFF", "\U00010400", "\uF785A", "〜", "～", "℃", "ｶﾅ", "ｶ", "（地", "@[", "Ａ", "ａ",
};

TEST(AddressLookup, MatchesThePlainReadingOnTheNationalFormat) {
  const std::string bytes = NationalFixture();
  const ZipTable table = ZipTable::FromBytes(bytes);
  std::mt19937 random(5);
  std::vector<std::string> keys = kTrickyKeys;
  for (const std::string& key : KeysFrom(bytes, random, 300)) keys.push_back(key);
  std::size_t found = 0;
  for (const std::string& key : keys) {
    const std::vector<std::size_t> expected = ReferenceContaining(bytes, key);
    ASSERT_EQ(table.LinesContaining(key), expected) << key;
    found += expected.size();
  }
  EXPECT_GT(found, 1000u);  // the keys find something, so agreement means something
}

TEST(AddressLookup, MatchesThePlainReadingOnRandomShiftJis) {
  std::mt19937 random(17);
  for (int round = 0; round < 20; ++round) {
    const std::string bytes = RandomSjis(random, 60);
    const ZipTable table = ZipTable::FromBytes(bytes);
    std::vector<std::string> keys = {"\\", "@", "a", "A", "ab", "Ab", "\\a", "_0", "~", "|"};
    for (const std::string& key : KeysFrom(bytes, random, 40)) keys.push_back(key);
    for (const std::string& key : keys) ASSERT_EQ(table.LinesContaining(key), ReferenceContaining(bytes, key)) << key;
  }
}

TEST(CodeLookup, MatchesThePlainReading) {
  std::mt19937 random(3);
  const std::string national = NationalFixture();
  const std::string randomText = RandomSjis(random, 200);
  for (const std::string* bytes : {&national, &randomText}) {
    const ZipTable table = ZipTable::FromBytes(*bytes);
    std::vector<std::string> keys = {"", "1", "10", "100", "1000001", "1001", "10010", "1\r", "a", "\\", "\x82"};
    for (const std::string& line : SplitLines(*bytes)) {
      if (keys.size() > 120) break;
      if (random() % 4 == 0) keys.push_back(line.substr(0, 1 + random() % 9));
    }
    for (const std::string& key : keys) {
      ASSERT_EQ(table.LinesStartingWith(key), ReferenceStartingWith(*bytes, key)) << key;
      // The numbers are those of the line index.
      for (const std::size_t line : table.LinesStartingWith(key))
        ASSERT_EQ(table.Line(line).substr(0, key.size()), key);
    }
  }
}

// Where a key's character has one form only, the lookup looks for those bytes alone: no
// other CP932 character may fold to it.
TEST(AddressKey, ASoleFormIsTheOnlyCharacterFoldingToIt) {
  const auto check = [](const std::string& bytes) {
    std::u16string decoded;
    qm::cp932::AppendUtf16(bytes, decoded);
    if (decoded.size() != 1 || (bytes.size() == 2 && qm::cp932::CharacterLength(bytes, 0) != 2)) return;
    const auto folded = static_cast<char16_t>(qm::CaseFold(decoded[0]));
    if (const std::optional<std::string> form = qm::postal::SoleForm(folded)) {
      EXPECT_EQ(*form, bytes) << std::hex << static_cast<unsigned>(folded);
    }
  };
  for (int b = 0; b < 0x100; ++b) check(std::string(1, static_cast<char>(b)));
  for (int lead = 0x81; lead <= 0xFC; ++lead)
    for (int trail = 0; trail < 0x100; ++trail)
      if (qm::cp932::IsLeadByte(static_cast<unsigned char>(lead)))
        check({static_cast<char>(lead), static_cast<char>(trail)});
  // The common characters of an address do have one.
  EXPECT_EQ(qm::postal::SoleForm(u'渋'), Sjis("渋"));
  EXPECT_EQ(qm::postal::SoleForm(u'ソ'), Sjis("ソ"));
  EXPECT_EQ(qm::postal::SoleForm(u'1'), "1");
}

TEST(AddressKey, KeysThatFindNothing) {
  for (const char* key : {"", "a\r", "\n"}) EXPECT_TRUE(qm::postal::AddressKey(key).FindsNothing()) << key;
  EXPECT_TRUE(qm::postal::FindByAddress(ZipTable::FromBytes("1,a\r\n2,b\r\n"), "a\nb").empty());
}

namespace scan = qm::postal::scan;

// The byte scans, whose wide steps end and begin at 64-byte blocks, against plain loops,
// with the processor's widest vectors and with the baseline's.
class ByteScan : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override { scan::UseBaselineVectorsOnly(GetParam()); }
  void TearDown() override { scan::UseBaselineVectorsOnly(false); }
};
INSTANTIATE_TEST_SUITE_P(Vectors, ByteScan, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Baseline" : "Widest"; });

TEST_P(ByteScan, FindAgreesWithAPlainSearchAcrossBlocks) {
  std::mt19937 random(9);
  const auto lower = [](std::string s) {
    for (char& c : s) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    return s;
  };
  for (int round = 0; round < 4000; ++round) {
    std::string text(random() % 300, 'x');
    for (char& c : text) c = "abAB\x81\x5C\r\n"[random() % 8];
    const std::size_t n = 1 + random() % 70;
    const std::size_t at = text.empty() ? 0 : random() % text.size();
    std::string needle = text.substr(at, n);
    if (needle.empty()) needle = "a";
    const std::size_t from = random() % (text.size() + 1);
    const std::size_t expected = std::string_view(text).find(needle, from);
    ASSERT_EQ(scan::Find(text, needle, false, from), expected == std::string::npos ? text.size() : expected);
    const std::size_t caseless = lower(text).find(lower(needle), from);
    ASSERT_EQ(scan::Find(text, lower(needle), true, from), caseless == std::string::npos ? text.size() : caseless);
  }
}

TEST_P(ByteScan, CountsLineStartsAcrossBlocks) {
  std::mt19937 random(13);
  for (int round = 0; round < 3000; ++round) {
    std::string text(random() % 400, 'x');
    for (char& c : text) c = "ab\r\n"[random() % 4];
    const std::size_t from = random() % (text.size() + 1), to = from + random() % (text.size() - from + 1);
    std::size_t expected = 0;
    for (std::size_t i = from; i < to; ++i)
      if (!scan::IsLineEnd(text[i]) && (i == 0 || scan::IsLineEnd(text[i - 1]))) ++expected;
    ASSERT_EQ(scan::CountLineStarts(text, from, to), expected) << from << " " << to;
  }
}

}  // namespace
