/*
 * Loads and saves the program's settings in an INI file through one table of keys. Each key links
 * an INI key name and a property name to a member pointer of one of five types, with a default
 * written as text. LoadConfig, Entries and SaveConfig all walk that same table with std::visit,
 * and the pointer's type chooses how a value is parsed, reported and written. Adding a setting
 * therefore means adding one row and raising the array count. Outside the table, cost rates and
 * journal settings go through their own readers and writers, and each stamp image is a separate
 * bitmap file in the image folder.
 */
#include "model/config_info.h"

#include <QFile>
#include <QFileInfo>
#include <variant>

#include "base/atomic_file.h"
#include "base/checked_index.h"
#include "base/ini_file.h"
#include "base/ini_values.h"
#include "model/settings_images.h"
#include "model/tax_rate_setting.h"

namespace qm {
namespace {
// Every key in the table is read from and written to this section.
constexpr const char* kSection = "SETTING";
}

// How one key of [SETTING] maps onto a field.
struct TMxConfigInfo::Key {
  const char* name;
  const char* property;
  // The alternative held here decides the conversion used in each visit: decimal rate, plain
  // string, Boolean, 32-bit integer, or colour.
  std::variant<Currency TMxConfigInfo::*, std::string TMxConfigInfo::*, bool TMxConfigInfo::*,
               std::int32_t TMxConfigInfo::*, TColor TMxConfigInfo::*>
      field;
  // The default is parsed again on every load. A Boolean is true for any text except "0", so "1"
  // gives true. Integers go through std::stoi and colours through std::stoul.
  const char* def;       // the default in the key's own text form
  bool written = true;   // FAX_TITLE is left to whoever edits the file by hand
};

// Built once, on the first call. The count 51 appears twice and must equal the number of rows.
const std::array<TMxConfigInfo::Key, 51>& TMxConfigInfo::Keys() {
  using C = TMxConfigInfo;
  static const std::array<Key, 51> keys = {{
      {"TAX", "TaxRate", &C::FTaxRate, "10"},
      {"MONETARY", "CurrencyMark", &C::FCurrencyMark, "￥"},
      {"PRINTCUSCODE", "PrintCheckCusCode", &C::FPrintCheckCusCode, "1"},
      {"NOTAXNOSUB", "TaxLessNotPrintSubTotal", &C::FTaxLessNotPrintSubTotal, "1"},
      {"EXITALERT", "ConfirmExit", &C::FConfirmExit, "1"},
      {"OPENALERT", "ConfirmOpenOrMake", &C::FConfirmOpenOrMake, "1"},
      {"FONTSIZE", "SenderFontSize", &C::FSenderFontSize, "12"},
      {"PRINTDECIMAL", "PrintDecimalPoint", &C::FPrintDecimalPoint, "0"},
      {"PRINTBUNRUI", "PrintBunrui", &C::FPrintBunrui, "0"},
      {"EST_TITLE", "PrintMsgEstimateTitle", &C::FPrintMsgEstimateTitle, "御 見 積 書"},
      {"EST_MSG", "PrintMsgEstimateMessage", &C::FPrintMsgEstimateMessage, "下記の通り御見積り申し上げます。"},
      {"UNIT_PRICE_EST_TITLE", "PrintMsgUnitPriceEstimateTitle", &C::FPrintMsgUnitPriceEstimateTitle, "単価見積書"},
      {"UNIT_PRICE_EST_MSG", "PrintMsgUnitPriceEstimateMessage", &C::FPrintMsgUnitPriceEstimateMessage, "下記の通り御見積り申し上げます。"},
      {"DELIVER_TITLE", "PrintMsgDeliverTitle", &C::FPrintMsgDeliverTitle, "納 品 書"},
      {"DELIVER_MSG", "PrintMsgDeliverMessage", &C::FPrintMsgDeliverMessage, "下記の通り納品致しました。"},
      {"CLAIM_TITLE", "PrintMsgClaimTitle", &C::FPrintMsgClaimTitle, "請 求 書"},
      {"CLAIM_MSG", "PrintMsgClaimMessage", &C::FPrintMsgClaimMessage, "下記の通り御請求致します。"},
      {"CLAIM_DETAIL_TITLE", "PrintMsgClaimDetailsTitle", &C::FPrintMsgClaimDetailsTitle, "請 求 明 細 書"},
      {"CLAIM_DETAIL_MSG", "PrintMsgClaimDetailsMessage", &C::FPrintMsgClaimDetailsMessage, "下記の通り御請求致します。"},
      {"TOTAL_CLAIM_TITLE", "PrintMsgTotalClaimTitle", &C::FPrintMsgTotalClaimTitle, "合 計 請 求 書"},
      {"TOTAL_CLAIM_MSG", "PrintMsgTotalClaimMessage", &C::FPrintMsgTotalClaimMessage, "毎度ありがとうございます。下記の通り御請求致します。"},
      {"RECEIVE_TITLE", "PrintMsgReceiveTitle", &C::FPrintMsgReceiveTitle, "物 品 受 領 書"},
      {"RECEIVE_MSG", "PrintMsgReceiveMessage", &C::FPrintMsgReceiveMessage, "下記の通り受領致しました。"},
      {"RECEIPT_TITLE", "PrintMsgReceiptTitle", &C::FPrintMsgReceiptTitle, "領 収 書"},
      {"RECEIPT_MSG", "PrintMsgReceiptMessage", &C::FPrintMsgReceiptMessage, "上記の金額正に領収致しました。"},
      {"FAX_TITLE", "PrintMsgFaxSenderTitle", &C::FPrintMsgFaxSenderTitle, "FAX送信のご案内", false},
      {"KOUJI_UTIWAKE_TITLE", "PrintMsgKoujiUtiwakeTitle", &C::FPrintMsgKoujiUtiwakeTitle, "内 訳 書"},
      {"KOUJI_UTIWAKE_MSG", "PrintMsgKoujiUtiwakeMessage", &C::FPrintMsgKoujiUtiwakeMessage, "下記の通り御見積り申し上げます。"},
      {"KOUJI_NAME", "PrintHeadKoujiName", &C::FPrintHeadKoujiName, "工事名称"},
      {"PLACE", "PrintHeadPlace", &C::FPrintHeadPlace, "納入場所"},
      {"CONDITION", "PrintHeadCondition", &C::FPrintHeadCondition, "支払条件"},
      {"LIMIT", "PrintHeadLimit", &C::FPrintHeadLimit, "工事期間"},
      {"ITEM_NAME", "PrintHeadItemName", &C::FPrintHeadItemName, "品名"},
      {"ART", "PrintHeadNum", &C::FPrintHeadNum, "数量"},
      {"UNIT_NAME", "PrintHeadItemUnit", &C::FPrintHeadItemUnit, "単位"},
      {"UNIT_PRICE", "PrintHeadUnitPrice", &C::FPrintHeadUnitPrice, "単価"},
      {"PRICE", "PrintHeadPrice", &C::FPrintHeadPrice, "金額"},
      {"NOTE", "PrintHeadNote", &C::FPrintHeadNote, "備考"},
      {"FREEEDIT", "PrintHeadFreeEdit", &C::FPrintHeadFreeEdit, "自由項目"},
      {"COST", "PrintHeadCost", &C::FPrintHeadCost, "原価"},
      {"CLASSNO", "PrintHeadClassNo", &C::FPrintHeadClassNo, "分類"},
      {"NATSUIN_1", "NatsuinName1", &C::FNatsuinName1, "捺印１"},
      {"NATSUIN_2", "NatsuinName2", &C::FNatsuinName2, "捺印２"},
      {"NATSUIN_3", "NatsuinName3", &C::FNatsuinName3, "捺印３"},
      {"NATSUIN_4", "NatsuinName4", &C::FNatsuinName4, "捺印４"},
      {"NATSUIN_5", "NatsuinName5", &C::FNatsuinName5, "捺印５"},
      {"NATSUIN_6", "NatsuinName6", &C::FNatsuinName6, "捺印６"},
      {"LINE_COLOR_ODD", "LineColorOdd", &C::FLineColorOdd, "15780518"},
      {"LINE_COLOR_EVEN", "LineColorEven", &C::FLineColorEven, "16777215"},
      {"PDF_EMBED_FONTS", "PdfEmbedFonts", &C::FPdfEmbedFonts, "1"},
      {"ISSUE_ARCHIVE", "IssueArchive", &C::FIssueArchive, "1"},
  }};
  return keys;
}

// The trailing separator lets StampFileName append a file name directly.
TMxConfigInfo::TMxConfigInfo(const std::string& imgDir) : FImgPath(WithTrailingSeparator(imgDir)) {}

TMxPicture& TMxConfigInfo::ImgStamp(int index) { return CheckedAt(FImgStamp, index, "捺印"); }

const TMxPicture& TMxConfigInfo::ImgStamp(int index) const { return CheckedAt(FImgStamp, index, "捺印"); }

// For example, index 2 gives FImgPath followed by "pstamp2.bmp".
std::string TMxConfigInfo::StampFileName(int index) const {
  return FImgPath + "pstamp" + std::to_string(index) + ".bmp";
}

// Every table member is assigned, either the file's value or the key's default, so a missing file
// section leaves all settings at their defaults.
void TMxConfigInfo::LoadConfig(const std::string& fileName) {
  const IniFile ini = IniFile::Load(fileName);
  for (const Key& k : Keys()) {
    std::visit(
        [&](auto member) {
          using T = std::remove_reference_t<decltype(this->*member)>;
          if constexpr (std::is_same_v<T, Currency>)
            this->*member = ReadIniRate(ini, kSection, k.name, Currency::ParseDecimal(k.def));
          else if constexpr (std::is_same_v<T, std::string>)
            this->*member = ini.ReadString(kSection, k.name, k.def);
          else if constexpr (std::is_same_v<T, bool>)
            this->*member = ReadIniBool(ini, kSection, k.name, std::string_view(k.def) != "0");
          else if constexpr (std::is_same_v<T, std::int32_t>)
            this->*member = ReadIniInteger(ini, kSection, k.name, std::stoi(k.def));
          else
            this->*member = ReadIniColor(ini, kSection, k.name, static_cast<TColor>(std::stoul(k.def)));
        },
        k.field);
  }
  FDefaultCostRates = ReadCostRates(ini);
  FJournal = ReadJournalSettings(ini);
  // Reads one bitmap for each index from 0 to kImgMaxRegistCount minus 1 into the matching
  // FImgStamp slot.
  for (int i = 0; i < kImgMaxRegistCount; ++i) LoadBitmapFile(StampFileName(i), FImgStamp[static_cast<std::size_t>(i)]);
}

// Returns each key's name, property and current value in table order. FAX_TITLE is included here
// even though SaveConfig skips it.
std::vector<TMxConfigInfo::Entry> TMxConfigInfo::Entries() const {
  std::vector<Entry> entries;
  for (const Key& k : Keys())
    std::visit([&](auto member) { entries.push_back({k.name, k.property, Value(this->*member)}); }, k.field);
  return entries;
}

void TMxConfigInfo::SaveConfig(const std::string& fileName) const {
  // Loads the existing file first, so that other sections and keys this method does not write keep
  // their text when the file is saved.
  IniFile ini = IniFile::Load(fileName);
  for (const Key& k : Keys()) {
    if (!k.written) continue;
    std::visit(
        [&](auto member) {
          using T = std::remove_cvref_t<decltype(this->*member)>;
          if constexpr (std::is_same_v<T, Currency>)
            ini.WriteString(kSection, k.name, IniRateText(this->*member));
          else if constexpr (std::is_same_v<T, std::string>)
            ini.WriteString(kSection, k.name, this->*member);
          else if constexpr (std::is_same_v<T, bool>)
            ini.WriteString(kSection, k.name, IniBoolText(this->*member));
          else  // integers and colours: decimal
            ini.WriteString(kSection, k.name, std::to_string(this->*member));
        },
        k.field);
  }
  WriteCostRates(ini, FDefaultCostRates);
  WriteJournalSettings(ini, FJournal);
  ini.Save(fileName);
  // The bitmaps are written only after the INI file has been saved, so a failing stamp write
  // leaves the new settings text in place.
  for (int i = 0; i < kImgMaxRegistCount; ++i) SaveBitmapFile(StampFileName(i), FImgStamp[static_cast<std::size_t>(i)]);
}

}  // namespace qm
