/*
 * Exercises how the estimate-family print settings are kept in print.ini. LoadPrintConfig reads
 * the section chosen by the chart type, from a path or an IniFile, into a TPrintMitsuOptions, and
 * SavePrintConfig writes that one section back. The tests cover the first-use defaults, sections
 * of other kinds left untouched, and a key table that ties each key to exactly one field and
 * reproduces the fixture bytes. They also check how PrintBankOn settles the bank line while
 * nothing is stored, and how DeriveTaxChoice reads a document's lines.
 */
#include "print/print_options.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "base/atomic_file.h"
#include "base/error.h"
#include "support/key_table.h"

using qm::TChartType;
using qm::TTaxChoice;

TEST(PrintOptions, FirstUseGivesTheDefaults) {
  // An IniFile built with no content stands for a print.ini never written, so every field shows
  // its first-use value.
  const qm::TPrintMitsuOptions o = qm::LoadPrintConfig(qm::IniFile(), TChartType::tcMitumori);
  EXPECT_EQ(o.Printer, "");
  EXPECT_EQ(o.CheckStampMsg, "検　印");
  EXPECT_FALSE(o.PrintName);
  EXPECT_TRUE(o.PrintStampArea);
  EXPECT_FALSE(o.PrintDirection);
  EXPECT_TRUE(o.PrintNote);
  // The bank account waits for the profile; the cost stays off the first print.
  EXPECT_FALSE(o.StoredPrintBank.has_value());
  EXPECT_FALSE(o.PrintBank);
  EXPECT_FALSE(o.PrintCost);
  EXPECT_TRUE(o.GrandTotalIncludeTax);
  EXPECT_FALSE(o.ChangeSR);
  EXPECT_FALSE(o.PrintCopy);
  EXPECT_TRUE(o.PrintGrandTotalFrame && o.PrintGrandTotal && o.PrintSubtotalTotal);
  EXPECT_TRUE(o.PrintFreeEdit && o.PrintBunrui);
  EXPECT_FALSE(o.PrintPic);
  EXPECT_FALSE(o.B5());
}

TEST(PrintOptions, EachKindHasItsOwnSectionAndOtherSectionsStay) {
  QTemporaryDir dir;
  const std::string path = dir.filePath("print.ini").toStdString();
  // The FAX section keeps its #CRLF# marker as text and PRINT_BANK holds 2, so the load below
  // shows that any non-zero flag reads as true and the save further down shows that an unrelated
  // section survives.
  qm::WriteFileAtomically(path, "[FAX]\r\nCONTENT=a#CRLF#b\r\n[SEIKYU]\r\nPRINT_BANK=2\r\nPAPER_SIZE=B5\r\n");
  const qm::TPrintMitsuOptions seikyu = qm::LoadPrintConfig(path, TChartType::tcSeikyu);
  EXPECT_EQ(seikyu.StoredPrintBank, std::optional<bool>(true));  // any non-zero value
  EXPECT_TRUE(seikyu.PrintBank);  // a stored choice holds before the profile is known
  EXPECT_TRUE(seikyu.B5());
  // NOUHIN has no PRINT_BANK key here, so the value stored under SEIKYU does not carry over to
  // another kind.
  EXPECT_FALSE(qm::LoadPrintConfig(path, TChartType::tcNouhin).StoredPrintBank.has_value());

  qm::TPrintMitsuOptions o;
  o.Printer = "事務所のプリンタ";
  o.PrintCopy = true;
  o.PrintCost = true;
  // Saving one kind rewrites only its own section (KOUJI_UTIWAKE) in the existing file; the FAX
  // line is read back below to prove it.
  qm::SavePrintConfig(path, TChartType::tcKoujiUtiwake, o);
  const qm::IniFile ini = qm::IniFile::Load(path);
  EXPECT_EQ(ini.ReadString("FAX", "CONTENT", ""), "a#CRLF#b");
  EXPECT_EQ(ini.ReadString("KOUJI_UTIWAKE", "PRINT_COPY", ""), "1");
  EXPECT_EQ(ini.ReadString("KOUJI_UTIWAKE", "PRINT_COST", ""), "1");
  // Every key but the two that wait until they are stored (PRINT_BANK, PRINT_REGIST_NO).
  EXPECT_EQ(ini.Keys("KOUJI_UTIWAKE").size(), 21u);
  EXPECT_FALSE(ini.HasKey("KOUJI_UTIWAKE", "PRINT_BANK"));
  const qm::TPrintMitsuOptions back = qm::LoadPrintConfig(path, TChartType::tcKoujiUtiwake);
  EXPECT_EQ(back.Printer, "事務所のプリンタ");
  EXPECT_TRUE(back.PrintCopy);
  EXPECT_TRUE(back.PrintCost);
  // tcRyosyu has no section of this family, and PrintSection answers the literal "none" for it.
  EXPECT_STREQ(qm::PrintSection(TChartType::tcJyuryou), "JYURYO");
  EXPECT_STREQ(qm::PrintSection(TChartType::tcRyosyu), "none");

  // The landscape flag is stored on its own and reads false until saved; saving it must leave the
  // KOUJI_UTIWAKE printer as it was.
  EXPECT_FALSE(qm::LoadYoko(path));
  qm::SaveYoko(path, true);
  EXPECT_TRUE(qm::LoadYoko(path));
  EXPECT_EQ(qm::LoadPrintConfig(path, TChartType::tcKoujiUtiwake).Printer, "事務所のプリンタ");
}

TEST(PrintOptions, TaxChoiceFollowsTheDocument) {
  qm::TMxEstimateObjectList doc;
  // Four empty lines carry no amount, so nothing in the document is taxed.
  for (int i = 0; i < 4; ++i) doc.Add(std::make_unique<qm::TMxEstimateObject>());
  EXPECT_EQ(qm::DeriveTaxChoice(doc), TTaxChoice::NoTax);
  doc.Items(0).SetTotalPrice(qm::Currency::FromYen(500));
  doc.Items(0).SetTaxless(true);
  doc.ToSubTotalLine(1);
  doc.DoCalc();  // the subtotal line now shows 500 but is not a taxed line of its own
  EXPECT_EQ(qm::DeriveTaxChoice(doc), TTaxChoice::NoTax);
  // Any non-zero amount on an ordinary line counts, a negative one included: -1 yen is enough to
  // switch to Exclusive.
  doc.Items(2).SetTotalPrice(qm::Currency::FromYen(-1));
  EXPECT_EQ(qm::DeriveTaxChoice(doc), TTaxChoice::Exclusive);
  doc.SetTaxInputModeIncludeTax(true);
  // The same lines under tax-included input give Included instead of Exclusive.
  EXPECT_EQ(qm::DeriveTaxChoice(doc), TTaxChoice::Included);
}

namespace {

using O = qm::TPrintMitsuOptions;
using qmtest::KeyCase;

// Every key of an estimate-family section as the fixture print_mitsu.ini has it.
const std::vector<KeyCase<O>>& MitsuCases() {
  // Each KeyCase pairs an ini key, the fixture's value as text, and get and set on one field.
  // OptionalFlagKey marks fields that stay unset until stored. Each value differs from the field's
  // default, which the one-field test below needs for its key to show as changed. The vector is
  // static, so it is built once and shared by every test.
  static const std::vector<KeyCase<O>> cases = {
      qmtest::TextKey<O>("PRINTER", "PDF-Printer", &O::Printer),
      qmtest::TextKey<O>("CHECK_STAMP", "印A", &O::CheckStamp),
      qmtest::TextKey<O>("CHECK_STAMP_MSG", "検印X", &O::CheckStampMsg),
      qmtest::TextKey<O>("PERSONAL_STAMP", "印B", &O::PersonalStamp),
      qmtest::TextKey<O>("CUSTOMER_INFO", "会社情報2", &O::CustomerInfo),
      qmtest::TextKey<O>("PAY_BANK", "振込先情報2", &O::PayBank),
      qmtest::TextKey<O>("PAPER_SIZE", "B5", &O::PaperSize),
      qmtest::FlagKey<O>("PRINT_NAME", "1", &O::PrintName),
      qmtest::FlagKey<O>("PRINT_STAMP_AREA", "0", &O::PrintStampArea),
      qmtest::FlagKey<O>("PRINT_DIRECTION", "1", &O::PrintDirection),
      qmtest::FlagKey<O>("PRINT_NOTE", "0", &O::PrintNote),
      qmtest::OptionalFlagKey<O>("PRINT_BANK", "1", &O::StoredPrintBank),
      qmtest::FlagKey<O>("CHANGE_SR", "1", &O::ChangeSR),
      qmtest::FlagKey<O>("PRINT_COPY", "1", &O::PrintCopy),
      qmtest::FlagKey<O>("PRINT_GRAND_TOTAL_FRAME", "0", &O::PrintGrandTotalFrame),
      qmtest::FlagKey<O>("PRINT_GRAND_TOTAL", "0", &O::PrintGrandTotal),
      qmtest::FlagKey<O>("PRINT_SUBTOTAL_TOTAL", "0", &O::PrintSubtotalTotal),
      qmtest::FlagKey<O>("PRINT_FREEEDIT", "0", &O::PrintFreeEdit),
      qmtest::FlagKey<O>("PRINT_COST", "1", &O::PrintCost),
      qmtest::FlagKey<O>("PRINT_PIC", "1", &O::PrintPic),
      qmtest::FlagKey<O>("PRINT_BUNRUI", "0", &O::PrintBunrui),
      qmtest::OptionalFlagKey<O>("PRINT_REGIST_NO", "1", &O::PrintRegistNo),
      qmtest::FlagKey<O>("GRAND_TOTAL_INCLUDE_TAX", "0", &O::GrandTotalIncludeTax),
  };
  return cases;
}

}  // namespace

// The estimate family's keys, and the same keys in the cost breakdown's own section.
TEST(PrintOptionKeys, TheFixtureReadsIntoTheRightFieldsAndIsWrittenByteForByte) {
  // The cost breakdown uses the same 23 keys under its own section, so one table checks both
  // fixtures.
  for (const auto& [kind, name] : {std::pair{TChartType::tcMitumori, "settings/print_mitsu.ini"},
                                   std::pair{TChartType::tcZairyouhiUtiwake, "settings/print_zairyouhi.ini"}}) {
    const qm::IniFile fixture = qm::IniFile::FromBytes(qmtest::Fixture(name));
    const O read = qm::LoadPrintConfig(fixture, kind);
    for (const auto& k : MitsuCases()) EXPECT_EQ(k.get(read), k.value) << name << " " << k.key;

    O all;
    // Setting every case gives an options object whose save must equal the fixture byte for byte,
    // which pins key order, spelling and line ends.
    for (const auto& k : MitsuCases()) k.set(all, k.value);
    qm::IniFile written;
    qm::SavePrintConfig(written, kind, all);
    EXPECT_EQ(written.ToBytes(), qmtest::Fixture(name));
  }
}

TEST(PrintOptionKeys, EachFieldWritesOnlyItsKeyAndEachKeyReadsOnlyIntoItsField) {
  qm::IniFile baseIni;
  // The base is the MITSU section as a default-constructed object saves it; each case is compared
  // with it.
  qm::SavePrintConfig(baseIni, TChartType::tcMitumori, O{});
  const auto base = qmtest::SectionValues(baseIni, "MITSU");
  const O defaults;
  for (const auto& k : MitsuCases()) {
    O one;
    k.set(one, k.value);
    qm::IniFile ini;
    qm::SavePrintConfig(ini, TChartType::tcMitumori, one);
    // Only the key of the field that was set may differ from the base.
    EXPECT_EQ(qmtest::ChangedKeys(base, qmtest::SectionValues(ini, "MITSU")), std::vector<std::string>{k.key});

    qm::IniFile single;
    // A section holding this one key must fill only its field, while every other field keeps the
    // value a default-constructed object has.
    single.WriteString("MITSU", k.key, k.value);
    const O read = qm::LoadPrintConfig(single, TChartType::tcMitumori);
    for (const auto& other : MitsuCases())
      EXPECT_EQ(other.get(read), other.key == k.key ? k.value : other.get(defaults))
          << other.key << " after reading " << k.key;
  }
}

TEST(PrintOptionKeys, EveryKindOfTheEstimateDialogWritesItsOwnSection) {
  const std::pair<TChartType, const char*> sections[] = {
      {TChartType::tcMitumori, "MITSU"},        {TChartType::tcTankaMitumori, "TANKA"},
      {TChartType::tcNouhin, "NOUHIN"},          {TChartType::tcSeikyu, "SEIKYU"},
      {TChartType::tcJyuryou, "JYURYO"},         {TChartType::tcSeikyuMeisai, "SEIKYU_MEISAI"},
      {TChartType::tcKoujiUtiwake, "KOUJI_UTIWAKE"},  {TChartType::tcZairyouhiUtiwake, "ZAIRYOUHI"},
  };
  for (const auto& [kind, section] : sections) {
    qm::IniFile ini;
    qm::SavePrintConfig(ini, kind, O{});
    EXPECT_TRUE(ini.HasSection(section)) << section;
    // Unset, PRINT_BANK and PRINT_REGIST_NO are not written.
    EXPECT_EQ(ini.Keys(section).size(), MitsuCases().size() - 2) << section;
    // Searching for '[' from the second byte finds any further section header, and there must be
    // none.
    EXPECT_EQ(ini.ToBytes().find('[', 1), std::string::npos) << section;  // one section only
  }
}

// 振込先を印刷する before anything is stored: on for the bills whose chosen account has a
// bank name or number, off for the rest; a stored choice holds whatever the account.
TEST(PrintBankDefault, FollowsTheKindAndTheChosenAccountUntilStored) {
  // The owner name is fixed, so only the bank name and number decide each case.
  const auto account = [](const char* name, const char* number) {
    qm::TMxPayBankAccount a;
    a.SetBankName(name);
    a.SetBankNo(number);
    a.SetBankOwnerName("ベロラ（カ");
    return a;
  };
  // blank holds only a full-width space and half-width spaces, and it is expected to count as no
  // account.
  const qm::TMxPayBankAccount filled = account("みずほ銀行 本店", "普通 1234567"), named = account("ゆうちょ銀行", ""),
                              numbered = account("", "当座 7654321"), blank = account("　 ", " "),
                              empty = account("", "");
  struct Case {
    TChartType kind;
    const qm::TMxPayBankAccount* account;
    bool on;
  };
  // Only the bill kinds (SEIKYU, SEIKYU_MEISAI, GOUKEI_SEIKYU) with a bank name or number default
  // to on; the other kinds stay off even with a filled account.
  const Case cases[] = {
      {TChartType::tcSeikyu, &filled, true},         {TChartType::tcSeikyuMeisai, &filled, true},
      {TChartType::tcGoukeiSeikyu, &filled, true},   {TChartType::tcSeikyu, &named, true},
      {TChartType::tcSeikyuMeisai, &numbered, true}, {TChartType::tcSeikyu, &blank, false},
      {TChartType::tcGoukeiSeikyu, &empty, false},   {TChartType::tcMitumori, &filled, false},
      {TChartType::tcNouhin, &filled, false},        {TChartType::tcJyuryou, &filled, false},
      {TChartType::tcRyosyu, &filled, false},        {TChartType::tcKoujiUtiwake, &filled, false},
  };
  for (const Case& c : cases) {
    const std::string what = std::string(qm::KindOf(c.kind).cliName) + " " + c.account->BankName();
    EXPECT_EQ(qm::PrintBankOn(std::nullopt, c.kind, *c.account), c.on) << what;
    // A stored true or false wins over both the kind and the account.
    EXPECT_TRUE(qm::PrintBankOn(true, c.kind, *c.account)) << what;
    EXPECT_FALSE(qm::PrintBankOn(false, c.kind, *c.account)) << what;
  }
}

// A print.ini written before these defaults states the old ones; they stay, on every bill.
TEST(PrintOptions, StoredOldValuesHoldOverTheNewDefaults) {
  for (const auto& [kind, section] : {std::pair{TChartType::tcSeikyu, "SEIKYU"},
                                      std::pair{TChartType::tcSeikyuMeisai, "SEIKYU_MEISAI"}}) {
    qm::IniFile ini;
    // The three keys state the values from before the new defaults: cost printed, bank off, grand
    // total without tax.
    ini.WriteString(section, "PRINT_COST", "1");
    ini.WriteString(section, "PRINT_BANK", "0");
    ini.WriteString(section, "GRAND_TOTAL_INCLUDE_TAX", "0");
    const qm::TPrintMitsuOptions o = qm::LoadPrintConfig(ini, kind);
    EXPECT_TRUE(o.PrintCost) << section;
    EXPECT_FALSE(o.GrandTotalIncludeTax) << section;
    qm::TMxPayBankAccount account;
    account.SetBankName("みずほ銀行");
    // The stored 0 keeps the bank line off, though this is a bill and the account has a bank name.
    EXPECT_FALSE(qm::PrintBankOn(o.StoredPrintBank, kind, account)) << section;
    // Written back as they were read.
    qm::IniFile back;
    // The stored PRINT_BANK is still present after loading, so the save writes it back instead of
    // leaving it out as an unset default would be.
    qm::SavePrintConfig(back, kind, o);
    for (const char* key : {"PRINT_COST", "PRINT_BANK", "GRAND_TOTAL_INCLUDE_TAX"})
      EXPECT_EQ(back.ReadString(section, key, ""), ini.ReadString(section, key, "")) << section << " " << key;
  }
  // --set takes the new key as every other.
  qm::TPrintMitsuOptions o;
  // SetPrintOption takes a key and a text value, as the --set option passes them.
  qm::SetPrintOption(o, "GRAND_TOTAL_INCLUDE_TAX", "0");
  EXPECT_FALSE(o.GrandTotalIncludeTax);
  // Setting PRINT_BANK through this path turns on PrintBank itself.
  qm::SetPrintOption(o, "PRINT_BANK", "1");
  EXPECT_TRUE(o.PrintBank);
  // Only flag text is accepted; "yes" raises qm::Error.
  EXPECT_THROW(qm::SetPrintOption(o, "GRAND_TOTAL_INCLUDE_TAX", "yes"), qm::Error);
}
