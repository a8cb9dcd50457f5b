// The figures per tax category of one invoice: which parts it has, and the two taxes of a
// document rounding per line (the printed sum of line taxes, the e-invoice's once-rounded).
#include <gtest/gtest.h>

#include "model/calculation.h"
#include "model/estimate_list.h"
#include "model/invoice_figures.h"

namespace qm {
namespace {

Currency Yen(long long v) { return Currency::FromYen(v); }

struct Case {
  const char* what;
  int rate;
  bool perLine;
  std::vector<std::pair<long long, bool>> lines;  // amount in yen, taxless
  // Expected parts: category, whether taxless, amount, tax.
  std::vector<std::tuple<TaxCategory, bool, long long, long long>> parts;
  long long onceTax;  // the taxed subtotal's tax in the e-invoice; -1: no taxed subtotal
};

TEST(InvoiceFigures, PartsPerCategoryAndTheTaxRoundedOnce) {
  const Case cases[] = {
      {"no amount", 10, false, {{0, false}}, {}, -1},
      {"taxless only", 10, false, {{500, true}, {250, true}}, {{TaxCategory::Outside, true, 750, 0}}, -1},
      {"standard and taxless", 10, false, {{1000, false}, {300, true}},
       {{TaxCategory::Standard, false, 1000, 100}, {TaxCategory::Outside, true, 300, 0}}, 100},
      {"reduced", 8, false, {{1250, false}}, {{TaxCategory::Reduced, false, 1250, 100}}, 100},
      {"rate zero", 0, false, {{400, false}, {300, true}},
       {{TaxCategory::Outside, false, 400, 0}, {TaxCategory::Outside, true, 300, 0}}, -1},
      // 3 × 10.5 yen cut per line is 30; once on 315 it is 31.
      {"per line", 10, true, {{105, false}, {105, false}, {105, false}}, {{TaxCategory::Standard, false, 315, 30}}, 31},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TMxEstimateObjectList doc;
    doc.SetTaxRate(Yen(c.rate));
    doc.SetTaxCalcLine(c.perLine);
    for (const auto& [amount, taxless] : c.lines) {
      auto line = std::make_unique<TMxEstimateObject>();
      line->SetTotalPrice(Yen(amount));
      line->SetTaxless(taxless);
      doc.Add(std::move(line));
    }
    doc.DoCalc();
    const InvoiceFigures f = FiguresOf(doc);
    ASSERT_EQ(f.rates.size(), c.parts.size());
    Currency gross;
    for (std::size_t i = 0; i < c.parts.size(); ++i) {
      const auto& [category, taxless, amount, tax] = c.parts[i];
      EXPECT_EQ(f.rates[i].category, category) << i;
      EXPECT_EQ(f.rates[i].taxless, taxless) << i;
      EXPECT_EQ(f.rates[i].amount, Yen(amount)) << i;
      EXPECT_EQ(f.rates[i].tax, Yen(tax)) << i;
      EXPECT_EQ(f.rates[i].rate, category == TaxCategory::Outside ? Currency() : Yen(c.rate)) << i;
      gross += f.rates[i].Gross();
    }
    EXPECT_EQ(gross, doc.TotalPrice());
    EXPECT_EQ(f.tax, doc.TotalTax());
    EXPECT_TRUE(f.refusal.empty());
    const auto taxed = std::find_if(f.subtotals.begin(), f.subtotals.end(),
                                    [](const SubtotalFigures& s) { return s.category != TaxCategory::Outside; });
    if (c.onceTax < 0) EXPECT_EQ(taxed, f.subtotals.end());
    else if (taxed != f.subtotals.end()) EXPECT_EQ(taxed->tax, Yen(c.onceTax));
    else ADD_FAILURE() << "no taxed subtotal";
  }
}

}  // namespace
}  // namespace qm
