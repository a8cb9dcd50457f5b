/*
 * Maps the estimate-family options to print.ini keys through one table used by load, save and
 * single-key set, so each key name appears in one place. Loading also sets PrintBank from the
 * stored choice, and PrintBankOn supplies a default when none is stored. File wrappers load the
 * whole file and save it back. The YOKO landscape flag lives in the SETTING section. The tax
 * choice is derived from the document's lines.
 */
#include "print/print_options.h"

#include <QString>

#include "base/ini_values.h"
#include "print/print_keys.h"

namespace qm {
namespace {

using O = TPrintMitsuOptions;

// In the order the dialog writes them.
constexpr PrintKey<O> kMitsuKeys[] = {
    {"PRINTER", &O::Printer},
    {"CHECK_STAMP", &O::CheckStamp},
    {"CHECK_STAMP_MSG", &O::CheckStampMsg},
    {"PERSONAL_STAMP", &O::PersonalStamp},
    {"CUSTOMER_INFO", &O::CustomerInfo},
    {"PAY_BANK", &O::PayBank},
    {"PAPER_SIZE", &O::PaperSize},
    {"PRINT_NAME", &O::PrintName},
    {"PRINT_STAMP_AREA", &O::PrintStampArea},
    {"PRINT_DIRECTION", &O::PrintDirection},
    {"PRINT_NOTE", &O::PrintNote},
    {"PRINT_BANK", &O::StoredPrintBank},
    {"CHANGE_SR", &O::ChangeSR},
    {"PRINT_COPY", &O::PrintCopy},
    {"PRINT_GRAND_TOTAL_FRAME", &O::PrintGrandTotalFrame},
    {"PRINT_GRAND_TOTAL", &O::PrintGrandTotal},
    {"PRINT_SUBTOTAL_TOTAL", &O::PrintSubtotalTotal},
    {"PRINT_FREEEDIT", &O::PrintFreeEdit},
    {"PRINT_COST", &O::PrintCost},
    {"PRINT_PIC", &O::PrintPic},
    {"PRINT_BUNRUI", &O::PrintBunrui},
    {"PRINT_REGIST_NO", &O::PrintRegistNo},
    {"GRAND_TOTAL_INCLUDE_TAX", &O::GrandTotalIncludeTax},
};

constexpr const char* kSettingSection = "SETTING";

}  // namespace

// Kinds that do not use the estimate dialog share the section name "none".
const char* PrintSection(TChartType kind) { return UsesEstimateDialog(kind) ? KindOf(kind).section : "none"; }

TPrintMitsuOptions LoadPrintConfig(const IniFile& ini, TChartType kind) {
  O o = LoadPrintSection<O>(ini, PrintSection(kind), kMitsuKeys);
  // A stored choice holds before the profile is known; PrintBankOn adds the default.
  o.PrintBank = o.StoredPrintBank.value_or(false);
  return o;
}

void SavePrintConfig(IniFile& ini, TChartType kind, const TPrintMitsuOptions& options) {
  SavePrintSection<O>(ini, PrintSection(kind), options, kMitsuKeys);
}

void SetPrintOption(TPrintMitsuOptions& options, const std::string& key, const std::string& value) {
  SetPrintKey<O>(options, key, value, kMitsuKeys);
  // After any key is set, PrintBank follows the stored choice when one exists; otherwise it keeps
  // its current value.
  options.PrintBank = options.StoredPrintBank.value_or(options.PrintBank);
}

TPrintMitsuOptions LoadPrintConfig(const std::string& fileName, TChartType kind) {
  return LoadPrintConfig(IniFile::Load(fileName), kind);
}

void SavePrintConfig(const std::string& fileName, TChartType kind, const TPrintMitsuOptions& options) {
  // The existing file is loaded first so that other sections and keys survive the save.
  IniFile ini = IniFile::Load(fileName);
  SavePrintConfig(ini, kind, options);
  ini.Save(fileName);
}

bool PrintBankOn(const std::optional<bool>& stored, TChartType kind, const TMxPayBankAccount& account) {
  // A stored choice wins even when it is false.
  if (stored) return *stored;
  const bool bill =
      kind == TChartType::tcSeikyu || kind == TChartType::tcSeikyuMeisai || kind == TChartType::tcGoukeiSeikyu;
  // Text is trimmed with Qt, so a field holding only whitespace counts as empty.
  const auto filled = [](const std::string& text) { return !QString::fromStdString(text).trimmed().isEmpty(); };
  // Only the three bill kinds can default to on, and a bank name or an account number alone is
  // enough.
  return bill && (filled(account.BankName()) || filled(account.BankNo()));
}

bool TakesGrandTotalIncludeTax(TChartType kind) {
  return kind == TChartType::tcSeikyu || kind == TChartType::tcSeikyuMeisai;
}

bool LoadYoko(const std::string& fileName) { return ReadIniBool(IniFile::Load(fileName), kSettingSection, "YOKO", false); }

void SaveYoko(const std::string& fileName, bool landscape) {
  IniFile ini = IniFile::Load(fileName);
  ini.WriteString(kSettingSection, "YOKO", IniBoolText(landscape));
  ini.Save(fileName);
}

TTaxChoice DeriveTaxChoice(const TMxEstimateObjectList& doc) {
  // Tax-included input decides the choice before any line is looked at.
  if (doc.TaxInputModeIncludeTax()) return TTaxChoice::Included;
  for (int i = 0; i < doc.Count(); ++i) {
    const TMxEstimateObject& line = doc.Items(i);
    // The scan stops at the first non-subtotal, taxed line with a non-zero total; a document of
    // only taxless or zero lines gives NoTax.
    if (!line.SubTotalLineFlg() && !line.Taxless() && !line.TotalPrice().IsZero()) return TTaxChoice::Exclusive;
  }
  return TTaxChoice::NoTax;
}

}  // namespace qm
