/*
 * Derives the strings and totals an estimate-family page prints from the ChartPageSources bundle.
 * The dialog's settings pick the company profile and bank account, the document supplies amounts,
 * header fields and lines, and the config supplies captions, the currency mark and the decimal
 * choice. Each function reads its sources and returns new values without keeping state, so page
 * builders may call them in any order and more than once.
 */
#include "print/chart_texts.h"

#include <algorithm>

#include "base/amount_text.h"
#include "print/head_blocks.h"
#include "print/qualified_invoice.h"

namespace qm {

const TMxCampanyInfo& SelectedCompany(const ChartPageSources& src) {
  return ProfileAt(*src.companies, src.settings.companyIndex);
}

const TMxPayBankAccount& SelectedBank(const ChartPageSources& src) {
  return AccountAt(SelectedCompany(src), src.settings.bankIndex);
}

bool PrintsQualified(const ChartPageSources& src, TChartType kind) {
  return PrintsQualified(kind, src.settings.options.PrintRegistNo, SelectedCompany(src));
}

bool BankInBox(const ChartPageSources& src) {
  // True only when the bank is printed and at least one header field is marked; it builds the
  // header field lines anew just to test whether any exist.
  return src.settings.options.PrintBank && !HeaderFieldLines(*src.doc, *src.config).empty();
}

std::vector<std::string> BankLines(const ChartPageSources& src) {
  const TMxPayBankAccount& bank = SelectedBank(src);
  return {bank.BankName(), bank.BankNo(), bank.BankOwnerName()};
}

std::string GrandTotalWording(const ChartPageSources& src, TChartType kind) {
  const TMxEstimateObjectList& doc = *src.doc;
  const bool dp = src.config->PrintDecimalPoint();
  const bool amount = src.settings.options.PrintGrandTotal;
  std::string text = kind == TChartType::tcMitumori ? " 御見積金額  " : " 合計金額  ";
  // The currency mark goes in only when the amount itself is printed.
  if (amount) text += src.config->CurrencyMark();
  // A bill's headline is the amount due: with tax, whatever the tax wording of the rows.
  const bool due = TakesGrandTotalIncludeTax(kind) && src.settings.options.GrandTotalIncludeTax;
  // The rows' tax choice is overridden to Included only for kinds TakesGrandTotalIncludeTax
  // accepts, and only with the option set. An invoice whose rows are Exclusive then shows
  // TotalPrice with 消費税込 instead of SubTotalPrice with 消費税別.
  switch (due ? TTaxChoice::Included : src.settings.tax) {
    case TTaxChoice::NoTax:
      // Without the amount, a blank run stands where the figure would be, keeping the tax wording
      // in its place.
      text += amount ? CommaAdd(true, doc.TotalPrice(), dp) + "- " : "　　　　　　　 　　　　　 ";
      break;
    case TTaxChoice::Exclusive:
      text += amount ? CommaAdd(true, doc.SubTotalPrice(), dp) + "- (消費税別) " : "　　　　　　　 (消費税別) ";
      break;
    case TTaxChoice::Included:
      text += amount ? CommaAdd(true, doc.TotalPrice(), dp) + "- (消費税込) " : "　　　　　　　 (消費税込) ";
      break;
  }
  return text;
}

std::vector<std::string> HeaderFieldLines(const TMxEstimateObjectList& doc, const TMxConfigInfo& config) {
  std::vector<std::string> fields;
  if (doc.KoujiNamePrintCheck()) fields.push_back(config.PrintHeadKoujiName() + "  " + doc.KoujiNameStr());
  if (doc.SlipLimitPrintCheck()) fields.push_back(config.PrintHeadLimit() + "  " + doc.SlipLimitStr());
  if (doc.DeliveryPlacePrintCheck()) fields.push_back(config.PrintHeadPlace() + "  " + doc.DeliveryPlaceStr());
  if (doc.PayConditionPrintCheck())
    fields.push_back(config.PrintHeadCondition() + "  " + doc.PayConditionStr());
  return fields;
}

std::string IndentedName(const TMxEstimateObject& line, bool indentByClass) {
  // Only class numbers 1 and 2 are indented; any other class, and every line when indenting is
  // off, keeps its bare name.
  if (indentByClass && line.ClassNo() == 1) return "　" + line.Name();
  if (indentByClass && line.ClassNo() == 2) return "　　" + line.Name();
  return line.Name();
}

std::vector<std::string> RemarkLines(const std::string& remarks) {
  std::vector<std::string> lines = SplitLines(remarks);
  if (lines.size() > 4) lines.resize(4);
  for (std::size_t i = 0; i < lines.size(); ++i) lines[i] = (i == 0 ? "備　考：" : "　　　　") + lines[i];
  return lines;
}

std::optional<Currency> PageTotal(const TMxEstimateObjectList& doc, int first, int end) {
  // Raw scaled amounts are summed in long double, so a sum beyond the Currency range reaches
  // TryFromScaled as it is. Subtotal lines are skipped: raw 100, a subtotal of 100, then 50 sum to
  // 150. An empty range sums to 0.
  long double sum = 0;
  for (int i = first; i < end; ++i) {
    const TMxEstimateObject& line = doc.Items(i);
    if (!line.SubTotalLineFlg()) sum += static_cast<long double>(line.TotalPrice().Raw());
  }
  return Currency::TryFromScaled(sum);
}

}  // namespace qm
