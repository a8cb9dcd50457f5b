#include "model/invoice_figures.h"

#include <cmath>
#include <cstdlib>
#include <map>

#include "base/error.h"
#include "model/calculation.h"
#include "model/estimate_list.h"

namespace qm {
namespace {

constexpr std::int64_t kScale = Currency::kScale;

// Amount × 10000 and sums near the top of the range do not fit 64 bits.
__extension__ typedef __int128 Wide;

// The printed parts: TaxByRate's figures as values per category.
void PrintedParts(const TMxEstimateObjectList& doc, InvoiceFigures& f) {
  const TaxRateSummary s = TaxByRate(doc);
  if (s.hasTaxed) {
    const TaxCategory c = CategoryOfRate(s.rate);
    f.rates.push_back({c, c == TaxCategory::Outside ? Currency() : s.rate, s.taxable, s.tax, s.included, false});
  }
  if (s.hasTaxless) f.rates.push_back({TaxCategory::Outside, Currency(), s.taxless, Currency(), false, true});
}

// Whether `tax` lies within floor(net × rate) … ceiling(net × rate), as the e-invoice rules ask.
bool Fits(Currency net, Currency tax, Currency rate) {
  const long double exact =
      static_cast<long double>(net.Raw()) * static_cast<long double>(rate.Raw()) / (100.0L * kScale * kScale);
  const long double yen = static_cast<long double>(tax.Raw()) / kScale;
  return std::floor(exact) <= yen && yen <= std::ceil(exact);
}

// A tax that fits and keeps net + tax = gross: the once-rounded figure when it fits, else
// the nearest whole yen that does (rounding up a tax-included amount can leave the tax a
// yen above its net amount's).
Currency FittingTax(Currency gross, Currency tax, Currency rate) {
  if (Fits(gross - tax, tax, rate)) return tax;
  for (std::int64_t step = 1; step <= 3; ++step)
    for (const std::int64_t sign : {-1, 1}) {
      const Currency t = tax + Currency::FromYen(sign * step);
      if (Fits(gross - t, t, rate)) return t;
    }
  return tax;
}

// The e-invoice's subtotals; throws qm::Error with the refusal when they cannot be stated.
void EInvoiceParts(const TMxEstimateObjectList& doc, InvoiceFigures& f) {
  const Currency rate = doc.TaxRate();
  const TaxCategory taxed = CategoryOfRate(rate);
  std::map<TaxCategory, SubtotalFigures> parts;
  for (int i = 0; i < doc.Count(); ++i) {
    const TMxEstimateObject& l = doc.Items(i);
    if (l.SubTotalLineFlg() || l.TotalPrice().IsZero()) continue;
    SubtotalFigures& part = parts[l.Taxless() ? TaxCategory::Outside : taxed];
    part.lineSum += l.TotalPrice();
    ++part.lines;
    f.lineSum += l.TotalPrice();
  }
  if (parts.empty()) return;
  f.linesIncludeTax = doc.TaxInputModeIncludeTax();
  if (doc.TotalClaimMode()) {
    // A total invoice bills its lines with their tax (one line per document, or the lines
    // of documents entered with tax) or without it (the lines of documents entered
    // without); lines of both kinds together cannot be told apart. Compared beyond the
    // amount range: lines and tax near its top do not add up either.
    f.linesIncludeTax = f.lineSum == doc.TotalPrice() && !doc.TotalTax().IsZero();
    if (!f.linesIncludeTax &&
        static_cast<Wide>(f.lineSum.Raw()) + doc.TotalTax().Raw() != static_cast<Wide>(doc.TotalPrice().Raw()))
      throw Error(figures_msg::kMixedTotalClaim);
  }
  Currency taxTotal;
  for (auto& [category, part] : parts) {
    part.category = category;
    part.taxable = part.lineSum;
    if (category != TaxCategory::Outside) {
      const Currency gross = part.lineSum;
      part.tax = TaxOnce(gross, rate, f.linesIncludeTax, doc.TaxDecimalMode());
      if (doc.TotalClaimMode()) {
        // The documents' taxes as billed, when they fit the rate's sum. Each document's
        // tax lies within a yen of its exact tax, so the sum lies within as many yen as
        // there are lines of the sum; a larger gap means amounts that bear no tax inside
        // the lines (a document's taxless lines summed into its one line).
        const Currency own = doc.TotalTax();
        const Currency net = f.linesIncludeTax ? gross - own : gross;
        if (Fits(net, own, rate)) part.tax = own;
        else if (std::llabs((part.tax - own).Raw()) >= static_cast<std::int64_t>(part.lines + 1) * kScale)
          throw Error(figures_msg::kTotalClaimTaxless);
      }
      if (f.linesIncludeTax) {
        part.tax = FittingTax(gross, part.tax, rate);
        part.taxable = gross - part.tax;
      }
    }
    taxTotal += part.tax;
    f.subtotals.push_back(part);
  }
  Currency net;
  for (const SubtotalFigures& part : f.subtotals) net += part.taxable;
  const Currency inclusive = net + taxTotal;
  // A document rounds its subtotal to the yen (小計の端数処理); the lines keep their
  // hundredths, and the difference is the payable rounding. A total invoice bills the
  // sum of its documents' taxes, each rounded on its own; the invoice's tax is rounded
  // once, and the yen between them is the payable rounding, so the amount due stays the
  // one printed.
  f.rounding = doc.TotalClaimMode() ? doc.TotalPrice() - inclusive
                                    : RoundToYen(f.lineSum, doc.SubTotalDecimalMode()) - f.lineSum;
}

}  // namespace

TaxCategory CategoryOfRate(Currency rate) {
  if (rate.IsZero()) return TaxCategory::Outside;
  return rate == Currency::FromYen(8) ? TaxCategory::Reduced : TaxCategory::Standard;
}

InvoiceFigures FiguresOf(const TMxEstimateObjectList& doc) {
  InvoiceFigures f;
  f.total = doc.TotalPrice();
  f.tax = doc.TotalTax();
  f.documentRate = doc.TaxRate();
  f.included = doc.TaxInputModeIncludeTax();
  PrintedParts(doc, f);
  try {
    EInvoiceParts(doc, f);
  } catch (const Error& e) {
    f.subtotals.clear();
    f.refusal = e.what();
  }
  return f;
}

}  // namespace qm
