#pragma once
// An invoice's figures per tax category, computed once: what the qualified-invoice summary
// prints, what the e-invoice states and what the journal books are formatted from this
// value, never computed again by the output.
#include <string>
#include <vector>

#include "base/currency.h"

namespace qm {

class TMxEstimateObjectList;

// The document's rate (10 % as a rule), the reduced rate 8 %, taxless or outside the scope.
enum class TaxCategory { Standard, Reduced, Outside };

// The category of the taxed lines of a document entered at `rate` percent.
TaxCategory CategoryOfRate(Currency rate);

struct RateFigures {
  TaxCategory category = TaxCategory::Standard;
  Currency rate;          // percent (zero for Outside)
  Currency amount;        // whole yen as printed: tax-included when the document is entered with tax
  Currency tax;           // its consumption tax as printed (zero for Outside)
  bool included = false;  // `amount` includes `tax`
  bool taxless = false;   // the document's taxless lines (not kept by the archive)
  // What the customer pays for this part.
  Currency Gross() const { return included ? amount : amount + tax; }
  // The part without its tax.
  Currency Net() const { return included ? amount - tax : amount; }
};

// One tax subtotal of the e-invoice: the exact sum of the category's lines (hundredths
// kept), the tax rounded once on that sum (a total invoice's own tax when it fits the
// rate's sum), and the taxable amount without tax.
struct SubtotalFigures {
  TaxCategory category = TaxCategory::Standard;
  Currency lineSum;
  Currency tax;
  Currency taxable;
  int lines = 0;
};

struct InvoiceFigures {
  // Taxed first, taxless last; a part none of whose lines holds an amount is left out.
  std::vector<RateFigures> rates;
  Currency total, tax;       // the document's grand total and its tax as printed
  Currency documentRate;     // percent, as the document is entered
  bool included = false;     // the document is entered with tax

  // What the e-invoice states. For a document that rounds tax per line `tax` above is
  // the sum of the line taxes and each subtotal's tax is rounded once: they may differ.
  bool linesIncludeTax = false;           // a total invoice decides it from its lines
  Currency lineSum;                       // every line with an amount
  std::vector<SubtotalFigures> subtotals; // by category, in the order of TaxCategory
  Currency rounding;                      // the payable rounding: amount due − lines − taxes
  // Empty, or why no e-invoice can state these figures (the refusal for the user).
  std::string refusal;
};

// Why a total invoice's figures cannot be stated per rate (the e-invoice's refusals).
namespace figures_msg {
inline constexpr const char* kTotalClaimTaxless =
    "この合計請求書の消費税は明細の金額と税率から求まる額と合いません（非課税の金額を含む書類をファイル単位で"
    "まとめた場合など）。各行単位でまとめてください。";
inline constexpr const char* kMixedTotalClaim =
    "税込で入力した書類と税抜で入力した書類を各行単位でまとめた合計請求書からは出力できません。"
    "ファイル単位でまとめてください。";
}  // namespace figures_msg

// Σ rates' Gross() == doc.TotalPrice(), Σ rates' tax == doc.TotalTax().
InvoiceFigures FiguresOf(const TMxEstimateObjectList& doc);

}  // namespace qm
