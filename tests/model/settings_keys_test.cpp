// The key tables of conf.ini: [SETTING] and the three company profiles, against the
// committed fixtures in tests/data/settings, key by key.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "base/atomic_file.h"
#include "base/ini_file.h"
#include "base/ini_values.h"
#include "model/company_info.h"
#include "model/config_info.h"
#include "support/key_table.h"

using qm::Currency;
using qm::TMxCampanyInfo;
using qm::TMxCampanyInfoManager;
using qm::TMxConfigInfo;
using qmtest::KeyCase;

namespace {

using C = TMxConfigInfo;

// A KeyCase for an int property. The setter parses the fixture text with stoi and the getter
// prints it back with to_string, so get() compares directly with the fixture's text.
#define NUMBER(key, Prop, value)                                                     \
  KeyCase<C> {                                                                        \
    key, value, [](C& c, const std::string& v) { c.Set##Prop(std::stoi(v)); },       \
        [](const C& c) { return std::to_string(c.Prop()); }                           \
  }
// Same as NUMBER for a colour. stoul keeps values such as 65280 unsigned before the cast to
// TColor.
#define COLOUR(key, Prop, value)                                                                \
  KeyCase<C> {                                                                                   \
    key, value, [](C& c, const std::string& v) { c.Set##Prop(static_cast<qm::TColor>(std::stoul(v))); }, \
        [](const C& c) { return std::to_string(c.Prop()); }                                      \
  }

// Every key of [SETTING] as the fixture conf_setting.ini has it.
const std::vector<KeyCase<C>>& SettingCases() {
  // Built once on first call and shared by every test below. Each entry holds the [SETTING] key,
  // the text the fixture has for it, a setter and a getter. TAX goes through decimal text so that
  // 8.5 survives both ways.
  static const std::vector<KeyCase<C>> cases = {
      KeyCase<C>{"TAX", "8.5", [](C& c, const std::string& v) { c.SetTaxRate(Currency::ParseDecimal(v)); },
                 [](const C& c) { return c.TaxRate().ToDecimalText(); }},
      qmtest::TextKey<C>("MONETARY", "＄", &C::SetCurrencyMark, &C::CurrencyMark),
      qmtest::FlagKey<C>("PRINTCUSCODE", "0", &C::SetPrintCheckCusCode, &C::PrintCheckCusCode),
      qmtest::FlagKey<C>("NOTAXNOSUB", "0", &C::SetTaxLessNotPrintSubTotal, &C::TaxLessNotPrintSubTotal),
      qmtest::FlagKey<C>("EXITALERT", "0", &C::SetConfirmExit, &C::ConfirmExit),
      qmtest::FlagKey<C>("OPENALERT", "0", &C::SetConfirmOpenOrMake, &C::ConfirmOpenOrMake),
      NUMBER("FONTSIZE", SenderFontSize, "14"),
      qmtest::FlagKey<C>("PRINTDECIMAL", "1", &C::SetPrintDecimalPoint, &C::PrintDecimalPoint),
      qmtest::FlagKey<C>("PRINTBUNRUI", "1", &C::SetPrintBunrui, &C::PrintBunrui),
      qmtest::TextKey<C>("EST_TITLE", "見積T", &C::SetPrintMsgEstimateTitle, &C::PrintMsgEstimateTitle),
      qmtest::TextKey<C>("EST_MSG", "見積M", &C::SetPrintMsgEstimateMessage, &C::PrintMsgEstimateMessage),
      qmtest::TextKey<C>("UNIT_PRICE_EST_TITLE", "単価T", &C::SetPrintMsgUnitPriceEstimateTitle, &C::PrintMsgUnitPriceEstimateTitle),
      qmtest::TextKey<C>("UNIT_PRICE_EST_MSG", "単価M", &C::SetPrintMsgUnitPriceEstimateMessage, &C::PrintMsgUnitPriceEstimateMessage),
      qmtest::TextKey<C>("DELIVER_TITLE", "納品T", &C::SetPrintMsgDeliverTitle, &C::PrintMsgDeliverTitle),
      qmtest::TextKey<C>("DELIVER_MSG", "納品M", &C::SetPrintMsgDeliverMessage, &C::PrintMsgDeliverMessage),
      qmtest::TextKey<C>("CLAIM_TITLE", "請求T", &C::SetPrintMsgClaimTitle, &C::PrintMsgClaimTitle),
      qmtest::TextKey<C>("CLAIM_MSG", "請求M", &C::SetPrintMsgClaimMessage, &C::PrintMsgClaimMessage),
      qmtest::TextKey<C>("CLAIM_DETAIL_TITLE", "明細T", &C::SetPrintMsgClaimDetailsTitle, &C::PrintMsgClaimDetailsTitle),
      qmtest::TextKey<C>("CLAIM_DETAIL_MSG", "明細M", &C::SetPrintMsgClaimDetailsMessage, &C::PrintMsgClaimDetailsMessage),
      qmtest::TextKey<C>("TOTAL_CLAIM_TITLE", "合計T", &C::SetPrintMsgTotalClaimTitle, &C::PrintMsgTotalClaimTitle),
      qmtest::TextKey<C>("TOTAL_CLAIM_MSG", "合計M", &C::SetPrintMsgTotalClaimMessage, &C::PrintMsgTotalClaimMessage),
      qmtest::TextKey<C>("RECEIVE_TITLE", "受領T", &C::SetPrintMsgReceiveTitle, &C::PrintMsgReceiveTitle),
      qmtest::TextKey<C>("RECEIVE_MSG", "受領M", &C::SetPrintMsgReceiveMessage, &C::PrintMsgReceiveMessage),
      qmtest::TextKey<C>("RECEIPT_TITLE", "領収T", &C::SetPrintMsgReceiptTitle, &C::PrintMsgReceiptTitle),
      qmtest::TextKey<C>("RECEIPT_MSG", "領収M", &C::SetPrintMsgReceiptMessage, &C::PrintMsgReceiptMessage),
      qmtest::TextKey<C>("FAX_TITLE", "送信T", &C::SetPrintMsgFaxSenderTitle, &C::PrintMsgFaxSenderTitle),
      qmtest::TextKey<C>("KOUJI_UTIWAKE_TITLE", "内訳T", &C::SetPrintMsgKoujiUtiwakeTitle, &C::PrintMsgKoujiUtiwakeTitle),
      qmtest::TextKey<C>("KOUJI_UTIWAKE_MSG", "内訳M", &C::SetPrintMsgKoujiUtiwakeMessage, &C::PrintMsgKoujiUtiwakeMessage),
      qmtest::TextKey<C>("KOUJI_NAME", "工事H", &C::SetPrintHeadKoujiName, &C::PrintHeadKoujiName),
      qmtest::TextKey<C>("PLACE", "場所H", &C::SetPrintHeadPlace, &C::PrintHeadPlace),
      qmtest::TextKey<C>("CONDITION", "条件H", &C::SetPrintHeadCondition, &C::PrintHeadCondition),
      qmtest::TextKey<C>("LIMIT", "期間H", &C::SetPrintHeadLimit, &C::PrintHeadLimit),
      qmtest::TextKey<C>("ITEM_NAME", "品名H", &C::SetPrintHeadItemName, &C::PrintHeadItemName),
      qmtest::TextKey<C>("ART", "数量H", &C::SetPrintHeadNum, &C::PrintHeadNum),
      qmtest::TextKey<C>("UNIT_NAME", "単位H", &C::SetPrintHeadItemUnit, &C::PrintHeadItemUnit),
      qmtest::TextKey<C>("UNIT_PRICE", "単価H", &C::SetPrintHeadUnitPrice, &C::PrintHeadUnitPrice),
      qmtest::TextKey<C>("PRICE", "金額H", &C::SetPrintHeadPrice, &C::PrintHeadPrice),
      qmtest::TextKey<C>("NOTE", "備考H", &C::SetPrintHeadNote, &C::PrintHeadNote),
      qmtest::TextKey<C>("FREEEDIT", "自由H", &C::SetPrintHeadFreeEdit, &C::PrintHeadFreeEdit),
      qmtest::TextKey<C>("COST", "原価H", &C::SetPrintHeadCost, &C::PrintHeadCost),
      qmtest::TextKey<C>("CLASSNO", "分類H", &C::SetPrintHeadClassNo, &C::PrintHeadClassNo),
      qmtest::TextKey<C>("NATSUIN_1", "印A", &C::SetNatsuinName1, &C::NatsuinName1),
      qmtest::TextKey<C>("NATSUIN_2", "印B", &C::SetNatsuinName2, &C::NatsuinName2),
      qmtest::TextKey<C>("NATSUIN_3", "印C", &C::SetNatsuinName3, &C::NatsuinName3),
      qmtest::TextKey<C>("NATSUIN_4", "印D", &C::SetNatsuinName4, &C::NatsuinName4),
      qmtest::TextKey<C>("NATSUIN_5", "印E", &C::SetNatsuinName5, &C::NatsuinName5),
      qmtest::TextKey<C>("NATSUIN_6", "印F", &C::SetNatsuinName6, &C::NatsuinName6),
      COLOUR("LINE_COLOR_ODD", LineColorOdd, "255"),
      COLOUR("LINE_COLOR_EVEN", LineColorEven, "65280"),
      qmtest::FlagKey<C>("PDF_EMBED_FONTS", "0", &C::SetPdfEmbedFonts, &C::PdfEmbedFonts),
      qmtest::FlagKey<C>("ISSUE_ARCHIVE", "0", &C::SetIssueArchive, &C::IssueArchive),
  };
  return cases;
}

#undef NUMBER
#undef COLOUR

// Every key of [COST_RATES] as the fixture has it: none is its default.
const std::vector<KeyCase<C>>& CostRateCases() {
  // Each key goes through CostRates' own text functions. The setter reads the whole current rate
  // set, changes one rate and stores it back, so earlier keys set on the same config keep their
  // values. The key is copied into a std::string that each lambda captures by value, so the
  // closures outlive the loop.
  static const std::vector<KeyCase<C>> cases = [] {
    const std::pair<const char*, const char*> values[] = {
        {"HealthInsurance", "5.01"}, {"NursingCare", "0.91"},   {"NursingCareShare", "60"},
        {"Pension", "9.2"},          {"ChildContribution", "0.37"}, {"ChildSupport", "0.115"},
        {"Employment", "1.1"},       {"Accident", "0.45"},      {"KentaikyoDaily", "330"},
        {"Kentaikyo", "0"},          {"SafetyRate", "1.25"},    {"SafetyBase", "amount"}};
    std::vector<KeyCase<C>> c;
    for (const auto& [key, value] : values) {
      const std::string k = key;
      c.push_back(KeyCase<C>{key, value,
                             [k](C& conf, const std::string& v) {
                               qm::CostRates r = conf.DefaultCostRates();
                               // A refused value fails the test here. The ASSERT only returns from
                               // this lambda, so the config keeps its previous rates.
                               ASSERT_TRUE(qm::SetCostRateText(r, k, v)) << k;
                               conf.SetDefaultCostRates(r);
                             },
                             [k](const C& conf) { return qm::CostRateText(conf.DefaultCostRates(), k); }});
    }
    return c;
  }();
  return cases;
}

// Every key of [JOURNAL] as the fixture has it: none is its default.
const std::vector<KeyCase<C>>& JournalCases() {
  // Same pattern as CostRateCases, for JournalSettings read and written as a whole around one
  // changed key.
  static const std::vector<KeyCase<C>> cases = [] {
    const std::pair<const char*, const char*> values[] = {
        {"SalesDebit", "工事未収金"},       {"SalesCredit", "工事売上"},     {"DepositAccount", "当座預金"},
        {"CashAccount", "小口現金"},        {"OffsetAccount", "未払金"},     {"FeeAccount", "雑費"},
        {"CustomerSubAccount", "0"},        {"TaxStandard", "課税売上10%A"}, {"TaxReduced", "課税売上8%B"},
        {"TaxTaxless", "非課税売上C"},      {"TaxOutside", "不課税"},        {"TaxFee", "課対仕入10%D"},
        {"TaxIncludedBooks", "0"},          {"FreeeSettlement", "みずほ銀行"}, {"FreeeCashSettlement", "手許現金"}};
    std::vector<KeyCase<C>> c;
    for (const auto& [key, value] : values) {
      const std::string k = key;
      c.push_back(KeyCase<C>{key, value,
                             [k](C& conf, const std::string& v) {
                               qm::JournalSettings j = conf.Journal();
                               ASSERT_TRUE(qm::SetJournalSettingText(j, k, v)) << k;
                               conf.SetJournal(j);
                             },
                             [k](const C& conf) { return qm::JournalSettingText(conf.Journal(), k); }});
    }
    return c;
  }();
  return cases;
}

using P = TMxCampanyInfo;

// The value starts empty and ProfileCases fills it per profile. The getter formats through
// IniDoubleText, so it matches the text the file holds.
#define SIZE(key, Prop)                                                          \
  KeyCase<P> {                                                                    \
    key, "", [](P& c, const std::string& v) { c.Set##Prop(std::stod(v)); },       \
        [](const P& c) { return qm::IniDoubleText(c.Prop()); }            \
  }
// The number in the key is one more than the account index: BankName1 is account 0 and BankName2
// is account 1.
#define BANK(key, account, Prop)                                                                    \
  KeyCase<P> {                                                                                       \
    key, "", [](P& c, const std::string& v) { c.PayBankAccount(account).Set##Prop(v); },            \
        [](const P& c) { return c.PayBankAccount(account).Prop(); }                                  \
  }

// Every key of profile `i` as the fixture conf_companies.ini has it.
std::vector<KeyCase<P>> ProfileCases(int i) {
  // The fills below go by position, so this order is a contract. Entries 0–13 are the eight texts
  // and six bank fields, 14–15 two flags, 16–35 the twenty sizes, and the last entry the stamp
  // colour.
  std::vector<KeyCase<P>> cases = {
      qmtest::TextKey<P>("ZipNo", "", &P::SetZipNo, &P::ZipNo),
      qmtest::TextKey<P>("Address1", "", &P::SetAddress1, &P::Address1),
      qmtest::TextKey<P>("Address2", "", &P::SetAddress2, &P::Address2),
      qmtest::TextKey<P>("CampanyName1", "", &P::SetCampanyName1, &P::CampanyName1),
      qmtest::TextKey<P>("CampanyName2", "", &P::SetCampanyName2, &P::CampanyName2),
      qmtest::TextKey<P>("CampanyName3", "", &P::SetCampanyName3, &P::CampanyName3),
      qmtest::TextKey<P>("ChargeName", "", &P::SetChargeName, &P::ChargeName),
      qmtest::TextKey<P>("TelFax", "", &P::SetTelFax, &P::TelFax),
      BANK("BankName1", 0, BankName),
      BANK("BankNo1", 0, BankNo),
      BANK("OwnerName1", 0, BankOwnerName),
      BANK("BankName2", 1, BankName),
      BANK("BankNo2", 1, BankNo),
      BANK("OwnerName2", 1, BankOwnerName),
      qmtest::FlagKey<P>("UseLogoImage", "1", &P::SetChkUseLogoImage, &P::ChkUseLogoImage),
      qmtest::FlagKey<P>("UseCampanyStamp", "1", &P::SetChkUseCampanyStamp, &P::ChkUseCampanyStamp),
      SIZE("CampanyStampWidth_A4", CampanyStampSizeWidth_A4),
      SIZE("CampanyStampHeight_A4", CampanyStampSizeHeight_A4),
      SIZE("CampanyStampDetailPosX_A4", CampanyStampPosDetail_X_A4),
      SIZE("CampanyStampDetailPosY_A4", CampanyStampPosDetail_Y_A4),
      SIZE("CampanyStampTotalClaimPosX_A4", CampanyStampPosTotalClaim_X_A4),
      SIZE("CampanyStampTotalClaimPosY_A4", CampanyStampPosTotalClaim_Y_A4),
      SIZE("CampanyStampPosReceiptPosX_A4", CampanyStampPosReceipt_X_A4),
      SIZE("CampanyStampPosReceiptPosY_A4", CampanyStampPosReceipt_Y_A4),
      SIZE("CampanyStampPosFaxSenderPosX_A4", CampanyStampPosFaxSender_X_A4),
      SIZE("CampanyStampPosFaxSenderPosY_A4", CampanyStampPosFaxSender_Y_A4),
      SIZE("CampanyStampWidth_B5", CampanyStampSizeWidth_B5),
      SIZE("CampanyStampHeight_B5", CampanyStampSizeHeight_B5),
      SIZE("CampanyStampDetailPosX_B5", CampanyStampPosDetail_X_B5),
      SIZE("CampanyStampDetailPosY_B5", CampanyStampPosDetail_Y_B5),
      SIZE("CampanyStampTotalClaimPosX_B5", CampanyStampPosTotalClaim_X_B5),
      SIZE("CampanyStampTotalClaimPosY_B5", CampanyStampPosTotalClaim_Y_B5),
      SIZE("CampanyStampPosReceiptPosX_B5", CampanyStampPosReceipt_X_B5),
      SIZE("CampanyStampPosReceiptPosY_B5", CampanyStampPosReceipt_Y_B5),
      SIZE("CampanyStampPosFaxSenderPosX_B5", CampanyStampPosFaxSender_X_B5),
      SIZE("CampanyStampPosFaxSenderPosY_B5", CampanyStampPosFaxSender_Y_B5),
      qmtest::FlagKey<P>("UseCampanyStampTrans", "1", &P::SetChkUseCampanyStampTrans, &P::ChkUseCampanyStampTrans),
      qmtest::TextKey<P>("CampanyStampTrans", "", &P::SetCampanyStampTransColor, &P::CampanyStampTransColor),
  };
  // The fixture's values: each names its profile, so profiles cannot be mixed up.
  const std::string n = std::to_string(i);
  // Profile 1, for instance, gets 101-0001, 住所1A and so on. A value read into the wrong profile
  // then differs from what this table expects.
  const std::string texts[] = {"10" + n + "-0001", "住所" + n + "A", "住所" + n + "B", "社名" + n + "A",
                               "社名" + n + "B",  "社名" + n + "C", "担当" + n,       "TEL" + n,
                               "銀行" + n + "A",  "番号" + n + "A", "名義" + n + "A", "銀行" + n + "B",
                               "番号" + n + "B",  "名義" + n + "B"};
  for (std::size_t k = 0; k < std::size(texts); ++k) cases[k].value = texts[k];
  const char* sizes[] = {"1.5",  "2.5",  "3.5",   "4.5",   "5.5",   "6.5",   "7.5",   "8.5",   "9.5",  "10.25",
                         "11.25", "12.25", "13.25", "14.25", "15.25", "16.25", "17.25", "18.25", "19.25", "20.75"};
  // The profile number comes first: profile 0's first size is "1" + "1.5" = "11.5", and profile
  // 2's tenth is "3" + "10.25" = "310.25". No two profiles share a size value.
  for (std::size_t k = 0; k < std::size(sizes); ++k) cases[16 + k].value = std::to_string(i + 1) + sizes[k];
  // The colour is stored as text, for instance clRed0 for profile 0.
  cases.back().value = "clRed" + n;
  return cases;
}

#undef SIZE
#undef BANK

// A temporary folder holding an img subfolder, which both config classes take in their
// constructors. Every ini file of a test lives here and is removed with the QTemporaryDir.
struct Folder {
  QTemporaryDir dir;
  Folder() { QDir(dir.path()).mkdir("img"); }
  std::string img() const { return dir.filePath("img").toStdString(); }
  std::string file(const char* name) const { return dir.filePath(name).toStdString(); }
};

// Loads a name never written in the folder, so the result holds what LoadConfig leaves when there
// is no file. The tests compare against this as the defaults.
TMxConfigInfo Defaults(const Folder& f) {
  TMxConfigInfo c(f.img());
  c.LoadConfig(f.file("missing.ini"));
  return c;
}

// Removes the first occurrence of `line` only, and returns the bytes unchanged if it is absent.
std::string WithoutLine(std::string bytes, const std::string& line) {
  const std::size_t at = bytes.find(line);
  if (at != std::string::npos) bytes.erase(at, line.size());
  return bytes;
}

}  // namespace

// Copies the committed fixture into the temporary folder and loads it there. Every field of the
// three tables must then show the fixture's text.
TEST(SettingKeys, TheFixtureReadsIntoTheRightFields) {
  Folder f;
  qm::WriteFileAtomically(f.file("conf.ini"), qmtest::Fixture("settings/conf_setting.ini"));
  TMxConfigInfo c(f.img());
  c.LoadConfig(f.file("conf.ini"));
  for (const auto& k : SettingCases()) EXPECT_EQ(k.get(c), k.value) << k.key;
  for (const auto& k : CostRateCases()) EXPECT_EQ(k.get(c), k.value) << k.key;
  for (const auto& k : JournalCases()) EXPECT_EQ(k.get(c), k.value) << k.key;
}

// The reverse of the test above: every field is set from the defaults to the fixture's values, and
// the saved file must equal the fixture.
TEST(SettingKeys, SavingWritesTheFixtureByteForByte) {
  Folder f;
  TMxConfigInfo c = Defaults(f);
  for (const auto& k : SettingCases()) k.set(c, k.value);
  for (const auto& k : CostRateCases()) k.set(c, k.value);
  for (const auto& k : JournalCases()) k.set(c, k.value);
  c.SaveConfig(f.file("conf.ini"));
  // FAX_TITLE belongs to whoever edits the file by hand.
  const std::string expected =
      WithoutLine(qmtest::Fixture("settings/conf_setting.ini"), "FAX_TITLE=\x91\x97\x90\x4d\x54\r\n");
  // The removed line ends in \r\n, which is how the saved file must end its lines to match.
  EXPECT_EQ(qm::ReadWholeFile(f.file("conf.ini")), expected);
}

// Saving does not write FAX_TITLE, so its write check is skipped, but reading it is still checked.
TEST(SettingKeys, EachFieldWritesOnlyItsOwnKeyAndEachKeyReadsOnlyIntoItsField) {
  Folder f;
  const TMxConfigInfo defaults = Defaults(f);
  defaults.SaveConfig(f.file("base.ini"));
  // Key-to-value pairs of [SETTING] as the defaults save them. ChangedKeys lists the keys whose
  // values differ between two such sets.
  const auto base = qmtest::SectionValues(qm::IniFile::Load(f.file("base.ini")), "SETTING");
  for (const auto& k : SettingCases()) {
    // Writing: one field changed, one key changed.
    if (std::string(k.key) != "FAX_TITLE") {
      TMxConfigInfo one = Defaults(f);
      k.set(one, k.value);
      one.SaveConfig(f.file("one.ini"));
      EXPECT_EQ(qmtest::ChangedKeys(base, qmtest::SectionValues(qm::IniFile::Load(f.file("one.ini")), "SETTING")),
                std::vector<std::string>{k.key});
    }
    // Reading: a file with only this key changes only this field.
    qm::IniFile ini;
    ini.WriteString("SETTING", k.key, k.value);
    ini.Save(f.file("read.ini"));
    // A fresh config reads a file holding this one key. Every other key must give the same text as
    // the defaults, or a key has been read into the wrong field.
    TMxConfigInfo read(f.img());
    read.LoadConfig(f.file("read.ini"));
    for (const auto& other : SettingCases()) {
      if (other.key == k.key) EXPECT_EQ(other.get(read), k.value) << k.key;
      else EXPECT_EQ(other.get(read), other.get(defaults)) << other.key << " changed by " << k.key;
    }
  }
}

// One key of a section changed through its field changes only that key, and a file with
// only that key reads only into that field.
void ExpectEachKeyOnItsOwn(const Folder& f, const char* section, const std::vector<KeyCase<C>>& cases) {
  const TMxConfigInfo defaults = Defaults(f);
  defaults.SaveConfig(f.file("base.ini"));
  const auto base = qmtest::SectionValues(qm::IniFile::Load(f.file("base.ini")), section);
  // The saved section must have exactly one key per table entry. A key saved but missing from the
  // table, or listed but never saved, fails here.
  EXPECT_EQ(base.size(), cases.size());
  for (const auto& k : cases) {
    // Starts again from the defaults for each key, so one key's change never carries into the next
    // check.
    TMxConfigInfo one = Defaults(f);
    k.set(one, k.value);
    one.SaveConfig(f.file("one.ini"));
    EXPECT_EQ(qmtest::ChangedKeys(base, qmtest::SectionValues(qm::IniFile::Load(f.file("one.ini")), section)),
              std::vector<std::string>{k.key});
    // Holds only this key, so any field besides the key's own that differs from the defaults was
    // changed by reading it.
    qm::IniFile ini;
    ini.WriteString(section, k.key, k.value);
    ini.Save(f.file("read.ini"));
    TMxConfigInfo read(f.img());
    read.LoadConfig(f.file("read.ini"));
    for (const auto& other : cases) {
      if (other.key == k.key) EXPECT_EQ(other.get(read), k.value) << k.key;
      else EXPECT_EQ(other.get(read), other.get(defaults)) << other.key << " changed by " << k.key;
    }
  }
}

TEST(SettingKeys, EachCostRateWritesOnlyItsOwnKeyAndEachKeyReadsOnlyIntoItsRate) {
  Folder f;
  ExpectEachKeyOnItsOwn(f, "COST_RATES", CostRateCases());
  // A value that is no rate keeps the default.
  qm::IniFile ini;
  // Neither value can be read: 九 is not a decimal, and labour is not one of labor or amount.
  ini.WriteString("COST_RATES", "Pension", "九");
  ini.WriteString("COST_RATES", "SafetyBase", "labour");
  ini.Save(f.file("bad.ini"));
  TMxConfigInfo bad(f.img());
  bad.LoadConfig(f.file("bad.ini"));
  // Both refused values leave their rates at the defaults, so the whole set equals
  // CostRates::Defaults().
  EXPECT_EQ(bad.DefaultCostRates(), qm::CostRates::Defaults());
}

TEST(SettingKeys, EachJournalKeyWritesOnlyItsOwnKeyAndReadsOnlyIntoItsField) {
  Folder f;
  ExpectEachKeyOnItsOwn(f, "JOURNAL", JournalCases());
  // A flag that is neither 0 nor 1 keeps its default; the construction pair is one choice.
  qm::IniFile ini;
  // A flag that is neither 0 nor 1 is refused, so the settings stay equal to a default-constructed
  // JournalSettings.
  ini.WriteString("JOURNAL", "TaxIncludedBooks", "yes");
  ini.Save(f.file("bad.ini"));
  TMxConfigInfo bad(f.img());
  bad.LoadConfig(f.file("bad.ini"));
  EXPECT_EQ(bad.Journal(), qm::JournalSettings());
  // A default JournalSettings does not use the construction pair. UseConstructionAccounts sets
  // both sales accounts together, and UsesConstructionAccounts recognises the pair once it is set.
  qm::JournalSettings j;
  EXPECT_FALSE(qm::UsesConstructionAccounts(j));
  qm::UseConstructionAccounts(j);
  EXPECT_EQ(qm::JournalSettingText(j, "SalesDebit") + "/" + qm::JournalSettingText(j, "SalesCredit"),
            "完成工事未収入金/完成工事高");
  EXPECT_TRUE(qm::UsesConstructionAccounts(j));
}

// Three profiles come from one file, one section each. ProfileCases(i) embeds i in every value, so
// a mix-up between profiles shows as a mismatch.
TEST(CompanyKeys, TheFixtureReadsIntoTheRightProfilesAndFields) {
  Folder f;
  qm::WriteFileAtomically(f.file("conf.ini"), qmtest::Fixture("settings/conf_companies.ini"));
  TMxCampanyInfoManager m(f.img());
  m.LoadConfig(f.file("conf.ini"));
  for (int i = 0; i < 3; ++i)
    for (const auto& k : ProfileCases(i)) EXPECT_EQ(k.get(m.CampanyInfoArray(i)), k.value) << i << " " << k.key;
}

// Starts from a missing file, so only the values set here reach the saved file. That file must
// then equal the fixture byte for byte.
TEST(CompanyKeys, SavingWritesTheFixtureByteForByte) {
  Folder f;
  TMxCampanyInfoManager m(f.img());
  m.LoadConfig(f.file("missing.ini"));
  for (int i = 0; i < 3; ++i)
    for (const auto& k : ProfileCases(i)) k.set(m.CampanyInfoArray(i), k.value);
  m.SaveConfig(f.file("conf.ini"));
  EXPECT_EQ(qm::ReadWholeFile(f.file("conf.ini")), qmtest::Fixture("settings/conf_companies.ini"));
}

// Only profile 1 is changed. The checks cover all three CAMPANY_INFO sections, so a key written
// into another profile's section fails too.
TEST(CompanyKeys, EachFieldWritesOnlyItsOwnKeyAndEachKeyReadsOnlyIntoItsField) {
  Folder f;
  TMxCampanyInfoManager defaults(f.img());
  defaults.LoadConfig(f.file("missing.ini"));
  defaults.SaveConfig(f.file("base.ini"));
  const qm::IniFile baseIni = qm::IniFile::Load(f.file("base.ini"));
  for (const auto& k : ProfileCases(1)) {
    TMxCampanyInfoManager one(f.img());
    one.LoadConfig(f.file("missing.ini"));
    k.set(one.CampanyInfoArray(1), k.value);
    one.SaveConfig(f.file("one.ini"));
    const qm::IniFile oneIni = qm::IniFile::Load(f.file("one.ini"));
    for (int s = 0; s < 3; ++s) {
      const std::string section = "CAMPANY_INFO" + std::to_string(s);
      // Section 1 must differ in exactly this key, and sections 0 and 2 in nothing.
      const std::vector<std::string> expected = s == 1 ? std::vector<std::string>{k.key} : std::vector<std::string>{};
      EXPECT_EQ(qmtest::ChangedKeys(qmtest::SectionValues(baseIni, section), qmtest::SectionValues(oneIni, section)),
                expected)
          << k.key << " in " << section;
    }

    qm::IniFile ini;
    ini.WriteString("CAMPANY_INFO1", k.key, k.value);
    ini.Save(f.file("read.ini"));
    TMxCampanyInfoManager read(f.img());
    read.LoadConfig(f.file("read.ini"));
    // After reading a file with one key in CAMPANY_INFO1, only that field of profile 1 may differ
    // from the defaults. Every field of profiles 0 and 2 must stay as it was.
    for (const auto& other : ProfileCases(1))
      for (int s = 0; s < 3; ++s) {
        const bool changed = s == 1 && other.key == k.key;
        EXPECT_EQ(other.get(read.CampanyInfoArray(s)),
                  changed ? k.value : other.get(defaults.CampanyInfoArray(s)))
            << other.key << " of profile " << s << " after reading " << k.key;
      }
  }
}
