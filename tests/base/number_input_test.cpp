#include "base/number_input.h"

#include <gtest/gtest.h>

#include "base/currency.h"

using qm::NormalizeNumberText;

TEST(NumberInput, TypedFormsBecomeTheAsciiNumber) {
  struct Case {
    const char* typed;
    const char* normal;
  } cases[] = {
      // Digits and marks.
      {"０１２３４５６７８９", "0123456789"},
      {"１，２３４．５", "1,234.5"},
      {"－５", "-5"},
      {"−５", "-5"},
      {"ー５", "-5"},
      {"ー5", "-5"},
      {"＋３", "+3"},
      {"１２ー３", "12-3"},
      // The long vowel mark is a minus only before a digit.
      {"ーabc", "ーabc"},
      {"５ー", "5ー"},
      {"ーー５", "ー-5"},
      {"ラーメン", "ラーメン"},
      // A leading yen mark, with or without spaces around it.
      {"￥１，０００", "1,000"},
      {"¥500", "500"},
      {"  ￥　１２", "12"},
      {"１２￥", "12￥"},
      {"￥￥１", "￥1"},
      {"￥", ""},
      // Spaces at the ends, not inside.
      {"　１２　", "12"},
      {" \t１２ 　 ", "12"},
      {"１　２", "1　2"},
      {"　", ""},
      // Mixed and already ASCII.
      {"1２,3４5.６", "12,345.6"},
      {"-1,234.5", "-1,234.5"},
      {"(1,234)", "(1,234)"},
      {"", ""},
      // Whatever is no number stays for the caller to refuse.
      {"abc", "abc"},
      {"百円", "百円"},
      {"１e３", "1e3"},
      {"\xEF\xBC", "\xEF\xBC"},          // a full-width form cut short
      {"\xEF\xBC\x9A", "\xEF\xBC\x9A"},  // the full-width colon, next to the digits
      {"\xEF\xBC\x8F", "\xEF\xBC\x8F"},  // the full-width slash, just past the point
  };
  for (const auto& c : cases) EXPECT_EQ(NormalizeNumberText(c.typed), c.normal) << c.typed;
}

TEST(NumberInput, WhatAUserTypesReadsAsTheAmountMeant) {
  struct Case {
    const char* typed;
    qm::Currency amount;
  } cases[] = {
      {"１２３４．５", qm::Currency::FromRaw(12345000)},
      {"－０．２５", qm::Currency::FromRaw(-2500)},
      {"ー７", qm::Currency::FromYen(-7)},
      {"　＋８　", qm::Currency::FromYen(8)},
  };
  for (const auto& c : cases) {
    const auto parsed = qm::Currency::TryParseDecimal(NormalizeNumberText(c.typed));
    ASSERT_TRUE(parsed.has_value()) << c.typed;
    EXPECT_EQ(*parsed, c.amount) << c.typed;
  }
}
