/*
 * Decides whether a printed document carries the registration-number line, and builds the text of
 * the per-rate tax summary. PrintsQualified needs three things at once: a document kind that takes
 * the number, a non-empty company number, and the stored option. When the option was never stored,
 * it defaults to on exactly when the number exists. TaxSummaryLines turns the rate parts of
 * FiguresOf into pairs of amount text and tax text. TaxSummaryRows flattens those pairs into rows,
 * each tax row indented under its amount.
 */
#include "print/qualified_invoice.h"

#include "base/amount_text.h"
#include "model/calculation.h"
#include "model/invoice_figures.h"

namespace qm {

bool TakesRegistNo(TChartType kind) {
  switch (kind) {
    case TChartType::tcNouhin:
    case TChartType::tcSeikyu:
    case TChartType::tcSeikyuMeisai:
    case TChartType::tcRyosyu:
    case TChartType::tcGoukeiSeikyu: return true;
    default: return false;
  }
}

// An unset option follows the company: an empty number means off, and any number means on.
bool RegistNoOptionOn(const std::optional<bool>& stored, const TMxCampanyInfo& company) {
  return stored.value_or(!company.RegistNo().empty());
}

bool PrintsQualified(TChartType kind, const std::optional<bool>& stored, const TMxCampanyInfo& company) {
  // A stored true still prints nothing while the company number is empty.
  return TakesRegistNo(kind) && !company.RegistNo().empty() && RegistNoOptionOn(stored, company);
}

std::string RegistNoLine(const TMxCampanyInfo& company) { return "登録番号 " + company.RegistNo(); }

std::vector<TaxSummaryLine> TaxSummaryLines(const TMxEstimateObjectList& doc, const TMxConfigInfo& config) {
  const InvoiceFigures figures = FiguresOf(doc);
  const bool dp = config.PrintDecimalPoint();
  const auto money = [&](Currency v) { return config.CurrencyMark() + CommaAdd(true, v, dp); };
  const auto rateLine = [&](Currency rate, Currency amount, Currency tax, bool included) {
    // The caption is the rate with commas, so a rate of 10 gives "10%対象".
    const std::string caption = CommaAdd(true, rate, dp) + "%対象";
    return included ? TaxSummaryLine{caption + "(税込) " + money(amount), "内消費税 " + money(tax)}
                    : TaxSummaryLine{caption + " " + money(amount), "消費税 " + money(tax)};
  };
  std::vector<TaxSummaryLine> lines;
  // A taxless part has an empty tax text, so TaxSummaryRows adds no second row for it.
  for (const RateFigures& part : figures.rates)
    lines.push_back(part.taxless ? TaxSummaryLine{"非課税 " + money(part.amount), {}}
                                 : rateLine(part.rate, part.amount, part.tax, part.included));
  // A document without any amount still states its rate.
  if (lines.empty()) lines.push_back(rateLine(figures.documentRate, Currency(), figures.tax, figures.included));
  return lines;
}

std::vector<std::string> TaxSummaryRows(const TMxEstimateObjectList& doc, const TMxConfigInfo& config) {
  std::vector<std::string> rows;
  for (const TaxSummaryLine& line : TaxSummaryLines(doc, config)) {
    rows.push_back(line.amount);
    // The leading full-width space indents the tax row under its amount.
    if (!line.tax.empty()) rows.push_back("　" + line.tax);
  }
  return rows;
}

// True only when tax is computed per line and the document is not in total claim mode.
bool RoundsTaxPerLine(const TMxEstimateObjectList& doc) { return doc.TaxCalcLine() && !doc.TotalClaimMode(); }

void RoundTaxOnTotal(TMxEstimateObjectList& doc) {
  doc.SetTaxCalcLine(false);
  // The document is recalculated after switching, so its totals follow the new rounding.
  doc.DoCalc();
}

}  // namespace qm
