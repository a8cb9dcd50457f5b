/*
 * Exercises the receipt (RYOSYU), total-claim (GOUKEI_SEIKYU) and FAX sections, each with its own
 * Load, Save and Set…Option functions. One key table per section feeds a shared check: fixture
 * reads land in the right fields, a default save writes no unknown key, and each key maps to
 * exactly one field both ways. All three saved into one IniFile must match print_slips.ini byte
 * for byte, while fields kept only in memory stay out. SetComma and CalcResult are checked for how
 * typed amounts are shown and how the balance follows them.
 */
#include "print/slip_options.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "support/key_table.h"

namespace {

using qmtest::FlagKey;
using qmtest::KeyCase;
using qmtest::TextKey;
using R = qm::TPrintReceiptOptions;
using T = qm::TPrintTotalClaimOptions;
using F = qm::TPrintFaxOptions;

// Every stored key of the three sections as the fixture print_slips.ini has it.
const std::vector<KeyCase<R>>& ReceiptCases() {
  // Each value differs from its field's default, which CheckSection needs to see the key change.
  static const std::vector<KeyCase<R>> cases = {
      TextKey<R>("PRINTER", "PDF-Printer", &R::Printer),
      TextKey<R>("PERSONAL_STAMP", "印B", &R::PersonalStamp),
      TextKey<R>("CUSTOMER_INFO", "会社情報2", &R::CustomerInfo),
      TextKey<R>("PAPER_SIZE", "B5", &R::PaperSize),
      FlagKey<R>("PRINT_NAME", "1", &R::PrintName),
      FlagKey<R>("PRINT_STAMP_AREA", "0", &R::PrintStampArea),
      FlagKey<R>("PRINT_REVENUE_STAMP_AREA", "0", &R::PrintRevenueStampArea),
      TextKey<R>("PROVISO_TEXT", "工事代金として", &R::ProvisoText),
      FlagKey<R>("PRINT_GRAND_TOTAL", "0", &R::PrintGrandTotal),
  };
  return cases;
}

// PRINT_BANK is optional here as in the estimate family, so it is written only once it has been
// stored.
const std::vector<KeyCase<T>>& TotalClaimCases() {
  static const std::vector<KeyCase<T>> cases = {
      TextKey<T>("PRINTER", "事務所", &T::Printer),         TextKey<T>("CUSTOMER_INFO", "会社情報3", &T::CustomerInfo),
      TextKey<T>("PAY_BANK", "振込先情報2", &T::PayBank), TextKey<T>("PAPER_SIZE", "B5", &T::PaperSize),
      FlagKey<T>("PRINT_NAME", "1", &T::PrintName),        qmtest::OptionalFlagKey<T>("PRINT_BANK", "1", &T::StoredPrintBank),
  };
  return cases;
}

const std::vector<KeyCase<F>>& FaxCases() {
  static const std::vector<KeyCase<F>> cases = {
      TextKey<F>("PRINTER", "FAX-Printer", &F::Printer),
      TextKey<F>("CUSTOMER_INFO", "会社情報2", &F::CustomerInfo),
      TextKey<F>("PAPER_SIZE", "B5", &F::PaperSize),
      TextKey<F>("TITLE", "お見積書送付の件", &F::Title),
      {"PAPER_NUM", "7", [](F& o, const std::string& v) { o.PaperNum = std::stoi(v); },
       [](const F& o) { return std::to_string(o.PaperNum); }},
      FlagKey<F>("PRINT_NAME", "1", &F::PrintName),
      FlagKey<F>("OPTION1", "1", &F::Option1),
      FlagKey<F>("OPTION2", "1", &F::Option2),
      FlagKey<F>("OPTION3", "1", &F::Option3),
      FlagKey<F>("OPTION4", "1", &F::Option4),
      // The notes keep their line breaks as CR LF; the file as "#CRLF#".
      {"CONTENT", "一行目#CRLF#二行目",
       [](F& o, const std::string& v) { o.Content = v == "一行目#CRLF#二行目" ? "一行目\r\n二行目" : v; },
       [](const F& o) { return o.Content == "一行目\r\n二行目" ? "一行目#CRLF#二行目" : o.Content; }},
  };
  return cases;
}

// One section's table: the fixture section reads into the right fields, and each field
// alone writes exactly its key and each key alone reads exactly into its field.
template <class O>
void CheckSection(const char* section, const std::vector<KeyCase<O>>& cases, O (*load)(const qm::IniFile&),
                  void (*save)(qm::IniFile&, const O&)) {
  // The fixture holds all three sections, so each check reads the same file and picks out its own
  // section.
  const qm::IniFile fixture = qm::IniFile::FromBytes(qmtest::Fixture("settings/print_slips.ini"));
  const O read = load(fixture);
  for (const auto& k : cases) EXPECT_EQ(k.get(read), k.value) << section << " " << k.key;

  qm::IniFile baseIni;
  save(baseIni, O{});
  const auto base = qmtest::SectionValues(baseIni, section);
  // Any key a default save writes must appear in the table, so a newly stored field cannot go
  // untested.
  for (const auto& [key, value] : base)
    EXPECT_TRUE(std::any_of(cases.begin(), cases.end(), [&](const KeyCase<O>& k) { return key == k.key; }))
        << section << ": " << key << " is written but the table does not know it";
  const O defaults;
  for (const auto& k : cases) {
    O one;
    k.set(one, k.value);
    qm::IniFile ini;
    save(ini, one);
    // Setting one field must change only that field's key against the default save.
    EXPECT_EQ(qmtest::ChangedKeys(base, qmtest::SectionValues(ini, section)), std::vector<std::string>{k.key})
        << section;

    qm::IniFile single;
    single.WriteString(section, k.key, k.value);
    // Reading a section with this one key must leave every other field as a default-constructed
    // object has it.
    const O back = load(single);
    for (const auto& other : cases)
      EXPECT_EQ(other.get(back), other.key == k.key ? k.value : other.get(defaults))
          << section << " " << other.key << " after reading " << k.key;
  }
}

}  // namespace

TEST(SlipOptionKeys, EachSectionKeyReachesExactlyItsField) {
  CheckSection<R>("RYOSYU", ReceiptCases(), &qm::LoadReceiptConfig, &qm::SaveReceiptConfig);
  CheckSection<T>("GOUKEI_SEIKYU", TotalClaimCases(), &qm::LoadTotalClaimConfig, &qm::SaveTotalClaimConfig);
  CheckSection<F>("FAX", FaxCases(), &qm::LoadFaxConfig, &qm::SaveFaxConfig);
}

TEST(SlipOptionKeys, TheThreeSectionsAreWrittenByteForByte) {
  R receipt;
  for (const auto& k : ReceiptCases()) k.set(receipt, k.value);
  T total;
  for (const auto& k : TotalClaimCases()) k.set(total, k.value);
  F fax;
  for (const auto& k : FaxCases()) k.set(fax, k.value);
  // What the dialogs do not keep stays out of the file.
  receipt.UchiLabel[0] = "消費税";
  receipt.UchiPrice[0] = "1,000";
  total.PreClaim = "100,000";
  total.PrePaid = "60,000";
  qm::IniFile ini;
  qm::SaveReceiptConfig(ini, receipt);
  qm::SaveTotalClaimConfig(ini, total);
  qm::SaveFaxConfig(ini, fax);
  // Receipt, total claim and fax are saved in this order, and the result must match the fixture's
  // section order.
  EXPECT_EQ(ini.ToBytes(), qmtest::Fixture("settings/print_slips.ini"));
}

TEST(SlipOptions, FirstUseGivesTheDefaultsOfEachSection) {
  const qm::IniFile none;
  const R r = qm::LoadReceiptConfig(none);
  EXPECT_FALSE(r.PrintName);
  EXPECT_TRUE(r.PrintStampArea && r.PrintRevenueStampArea && r.PrintGrandTotal);
  EXPECT_EQ(r.ProvisoText, "");
  const T t = qm::LoadTotalClaimConfig(none);
  EXPECT_FALSE(t.PrintName || t.PrintBank);
  EXPECT_FALSE(t.StoredPrintBank.has_value());  // the profile decides until it is stored
  // The previous claim starts as the text "0", not as empty.
  EXPECT_EQ(t.PreClaim, "0");
  const F f = qm::LoadFaxConfig(none);
  // Two pages is the FAX default.
  EXPECT_EQ(f.PaperNum, 2);
  EXPECT_FALSE(f.Option1 || f.Option2 || f.Option3 || f.Option4);
  EXPECT_FALSE(f.B5());
}

TEST(SlipOptions, FaxNotesKeepTheirLineBreaksWhateverTheCaseOfTheMarker) {
  qm::IniFile ini;
  // The marker is matched in any letter case, and a marker at the end still gives a trailing CR
  // LF.
  ini.WriteString("FAX", "CONTENT", "a#crlf#b#CrLf#c#CRLF#");
  EXPECT_EQ(qm::LoadFaxConfig(ini).Content, "a\r\nb\r\nc\r\n");

  F notes;
  notes.Content = "一行目\r\n\r\n三行目";
  qm::IniFile written;
  qm::SaveFaxConfig(written, notes);
  // An empty line between two others gives two markers side by side, and loading turns them back
  // into the same text.
  EXPECT_EQ(written.ReadString("FAX", "CONTENT", ""), "一行目#CRLF##CRLF#三行目");
  EXPECT_EQ(qm::LoadFaxConfig(written).Content, notes.Content);
}

TEST(SlipOptions, SetOptionsTakeTheInputsPrintIniDoesNotKeep) {
  R r;
  // The keys count from 1 while the arrays count from 0: UCHI2 fills index 1 and UCHI_PRICE4 fills
  // index 3.
  qm::SetReceiptOption(r, "UCHI2", "現　金");
  qm::SetReceiptOption(r, "UCHI_PRICE4", "500");
  qm::SetReceiptOption(r, "PRINT_NAME", "1");
  EXPECT_EQ(r.UchiLabel[1], "現　金");
  EXPECT_EQ(r.UchiPrice[3], "500");
  EXPECT_EQ(r.UchiPrice[1], "");
  EXPECT_TRUE(r.PrintName);

  T t;
  qm::SetTotalClaimOption(t, "PRE_CLAIM", "100000");
  qm::SetTotalClaimOption(t, "PRE_PAID", "60,000");
  // 100,000 less 60,000 is 40,000; the stored amounts are shown with grouping commas.
  EXPECT_EQ(t.Result, "40,000");  // the balance follows every change
  EXPECT_EQ(t.PreClaim, "100,000");

  // A fifth breakdown slot is refused, and so is a page count that is not a number.
  EXPECT_ANY_THROW(qm::SetReceiptOption(r, "UCHI5", "x"));
  EXPECT_ANY_THROW(qm::SetFaxOption(*std::make_unique<F>(), "PAPER_NUM", "many"));
}

TEST(SlipOptions, TypedAmountsAreNormalised) {
  // Brackets are dropped, thousands are grouped, decimals are cut to two places (1234567.891 to
  // 1,234,567.89), text that is no number becomes empty, and stray commas are regrouped (1,2,3,4
  // to 1,234).
  const std::pair<const char*, const char*> receipt[] = {
      {"(1,234)", "1,234"}, {"1234", "1,234"},     {"12.5", "12.5"},   {"1234567.891", "1,234,567.89"},
      {"abc", ""},          {"", ""},              {"-300", "-300"},   {"1,2,3,4", "1,234"},
  };
  for (const auto& [typed, shown] : receipt) EXPECT_EQ(qm::SetComma(typed), shown) << typed;

  struct Balance {
    const char* pre;
    const char* paid;
    const char* shownPre;
    const char* shownPaid;
    const char* result;
  };
  // An unreadable or empty amount is shown as 0 and counts as 0: abc less 500 gives -500, and
  // 1000.5 less 0.25 gives 1,000.25.
  const Balance balances[] = {
      {"100,000", "60000", "100,000", "60,000", "40,000"},
      {"abc", "500", "0", "500", "-500"},
      {"", "", "0", "0", "0"},
      {"1000.5", "0.25", "1,000.5", "0.25", "1,000.25"},
  };
  for (const Balance& b : balances) {
    T t;
    t.PreClaim = b.pre;
    t.PrePaid = b.paid;
    qm::CalcResult(t);
    EXPECT_EQ(t.PreClaim, b.shownPre);
    EXPECT_EQ(t.PrePaid, b.shownPaid);
    EXPECT_EQ(t.Result, b.result) << b.pre << " - " << b.paid;
  }
}
