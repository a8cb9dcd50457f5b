#pragma once
// The settings of the estimate-family print dialog, one field per key of its print.ini
// section, and the tax choice the dialog derives from the document.
#include <optional>
#include <string>

#include "base/ini_file.h"
#include "model/company_info.h"
#include "model/estimate_list.h"
#include "print/document_kinds.h"

namespace qm {

struct TPrintMitsuOptions {
  // Combo boxes, stored as the visible text of the chosen entry.
  std::string Printer;        // PRINTER
  std::string CheckStamp;     // CHECK_STAMP
  std::string PersonalStamp;  // PERSONAL_STAMP
  std::string CustomerInfo;   // CUSTOMER_INFO
  std::string PayBank;        // PAY_BANK
  std::string PaperSize;      // PAPER_SIZE: "A4" or "B5"; empty means the first entry, A4
  std::string CheckStampMsg = "検　印";  // CHECK_STAMP_MSG
  bool PrintName = false;              // PRINT_NAME
  bool PrintStampArea = true;          // PRINT_STAMP_AREA
  bool PrintDirection = false;         // PRINT_DIRECTION: landscape
  bool PrintNote = true;               // PRINT_NOTE
  // PRINT_BANK: 振込先を印刷する as stored; unset until the dialog has stored it.
  std::optional<bool> StoredPrintBank;
  // 振込先を印刷する as the page prints it: the stored choice, or the default PrintBankOn
  // gives for the chosen account. Not a key of its own.
  bool PrintBank = false;
  bool ChangeSR = false;               // CHANGE_SR
  bool PrintCopy = false;              // PRINT_COPY
  bool PrintGrandTotalFrame = true;    // PRINT_GRAND_TOTAL_FRAME
  bool PrintGrandTotal = true;         // PRINT_GRAND_TOTAL
  bool PrintSubtotalTotal = true;      // PRINT_SUBTOTAL_TOTAL
  bool PrintFreeEdit = true;           // PRINT_FREEEDIT
  bool PrintCost = false;              // PRINT_COST: off, so that a first print shows no cost
  bool PrintPic = false;               // PRINT_PIC
  bool PrintBunrui = true;             // PRINT_BUNRUI
  // PRINT_REGIST_NO: 登録番号を印刷する on the kinds that take it; unset until the
  // dialog has stored it, and then on when the chosen profile has a number.
  std::optional<bool> PrintRegistNo;
  // GRAND_TOTAL_INCLUDE_TAX: 請求金額を税込で表示する, read by the invoice and the invoice
  // detail only: their grand total is the amount due, with tax.
  bool GrandTotalIncludeTax = true;

  bool B5() const { return PaperSize == "B5"; }
};

// The own section (MITSU, TANKA, …, ZAIRYOUHI) of a kind printed with the estimate
// family's dialog; "none" for any other kind.
const char* PrintSection(TChartType kind);

// Every key of the kind's section with its default.
TPrintMitsuOptions LoadPrintConfig(const IniFile& ini, TChartType kind);
// Writes every key of the kind's section; the rest of the file stays as it was.
void SavePrintConfig(IniFile& ini, TChartType kind, const TPrintMitsuOptions& options);

// Sets the option stored under `key` from its print.ini text (booleans 1 or 0). Throws
// qm::Error for a key the section does not have or a boolean that is not a number.
void SetPrintOption(TPrintMitsuOptions& options, const std::string& key, const std::string& value);

// The same on the file (print.ini in the data folder), replaced atomically.
TPrintMitsuOptions LoadPrintConfig(const std::string& fileName, TChartType kind);
void SavePrintConfig(const std::string& fileName, TChartType kind, const TPrintMitsuOptions& options);

// 振込先を印刷する as printed. A stored choice always holds. Without one it is on for the
// bills that say where to pay (請求書, 請求明細書, 合計請求書) when the account chosen in the
// 振込先 list has a bank name or an account number, and off otherwise: the chosen
// account is what would print, so another filled-in account of the profile does not
// turn it on to print empty lines.
bool PrintBankOn(const std::optional<bool>& stored, TChartType kind, const TMxPayBankAccount& account);
// Whether the kind's dialog offers 請求金額を税込で表示する (the invoice and the invoice detail).
bool TakesGrandTotalIncludeTax(TChartType kind);

// [SETTING] YOKO: the landscape box at its last change.
bool LoadYoko(const std::string& fileName);
void SaveYoko(const std::string& fileName, bool landscape);

// 課税対象なし, 税別, 税込み.
enum class TTaxChoice { NoTax = 0, Exclusive = 1, Included = 2 };

// Tax-included input gives Included; otherwise Exclusive as soon as one taxed line has
// an amount, else NoTax. Subtotal lines repeat the amounts above them and do not count.
TTaxChoice DeriveTaxChoice(const TMxEstimateObjectList& doc);

}  // namespace qm
