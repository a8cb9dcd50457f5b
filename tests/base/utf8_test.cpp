// Strict UTF-8 reading, against Qt's reading of the same bytes.
#include "base/utf8.h"

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <gtest/gtest.h>

#include <random>

namespace {

// Bytes that are mostly UTF-8 with faults mixed in: cut sequences, stray followers,
// overlong forms, surrogates and values beyond U+10FFFF.
std::string Sample(std::mt19937& random) {
  static const char* const pieces[] = {"a", "漢", "ｱ", "é", "😀", "\x80", "\xBF", "\xC0\x80", "\xC1\xBF", "\xE3\x81",
                                       "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xF0\x9F", "\xFF", "\xFE", "\xEF\xBB\xBF"};
  std::string bytes = "x";  // not a BOM first: Qt drops one there
  const int count = std::uniform_int_distribution<int>(0, 12)(random);
  for (int i = 0; i < count; ++i) bytes += pieces[random() % std::size(pieces)];
  return bytes;
}

TEST(Utf8, ReadsEveryByteSequenceAsQtDoes) {
  std::mt19937 random(7);
  for (int round = 0; round < 3000; ++round) {
    const std::string bytes = Sample(random);
    const QString qt = QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
    std::u32string expected;
    for (const char32_t c : qt.toUcs4()) expected.push_back(c);
    ASSERT_EQ(qm::utf8::Decode(bytes), expected) << bytes;
    const QByteArrayView view(bytes.data(), static_cast<qsizetype>(bytes.size()));
    ASSERT_EQ(qm::utf8::IsValid(bytes), view.isValidUtf8()) << bytes;
    ASSERT_EQ(qm::utf8::Repaired(bytes), qt.toStdString()) << bytes;
  }
}

TEST(Utf8, SequenceLengths) {
  const struct {
    const char* bytes;
    std::size_t length;
  } cases[] = {
      {"a", 1}, {"é", 2}, {"漢", 3}, {"😀", 4}, {"\xC0\x80", 0}, {"\xE0\x80\x80", 0}, {"\xED\xA0\x80", 0},
      {"\xF4\x90\x80\x80", 0}, {"\xE3\x81", 0}, {"\x80", 0}, {"\xEF\xBF\xBF", 3},
  };
  for (const auto& c : cases) EXPECT_EQ(qm::utf8::SequenceLength(c.bytes, 0), c.length) << c.bytes;
}

}  // namespace
