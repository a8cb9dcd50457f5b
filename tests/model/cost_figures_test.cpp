// The cost breakdown's figures from lines and rates, and 「法定福利費等を計算して反映」.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "base/currency.h"
#include "model/cost_figures.h"

namespace qm {
namespace {

// Parses decimal text into a Currency, so every expected figure below reads as it would be typed.
Currency D(const char* text) { return Currency::ParseDecimal(text); }

// One estimate line for Fill to build. Trade, kind and the three breakdown figures have defaults,
// so a plain lump sum needs only a name, an empty qty and an amount. A null material, labor or
// days leaves that breakdown field as LineCost has it.
struct L {
  const char* name;
  const char* qty;    // "" for a lump sum typed as an amount
  const char* price;  // the unit price, or the amount of a lump sum
  const char* trade = "";
  CostKind kind = CostKind::MaterialLabor;
  const char* material = nullptr;
  const char* labor = nullptr;
  const char* days = nullptr;
};

// Empties the document and rebuilds it from `lines` in order. Each line gets its total either from
// quantity × price through its own DoCalc, or as a typed amount. Then it gets a LineCost
// breakdown. The document's DoCalc runs last, once every line is in place, so its totals cover all
// of them.
void Fill(TMxEstimateObjectList& doc, const std::vector<L>& lines) {
  doc.Clear();
  for (const L& l : lines) {
    auto line = std::make_unique<TMxEstimateObject>();
    line->SetName(l.name);
    // An empty qty string selects the lump-sum branch, which never calls the line's DoCalc.
    if (*l.qty) {
      line->SetNum(D(l.qty));
      line->SetPrice(D(l.price));
      line->DoCalc();
    } else {
      line->SetTotalPrice(D(l.price));
    }
    LineCost c;
    c.trade = l.trade;
    c.kind = l.kind;
    if (l.material) c.materialPrice = D(l.material);
    if (l.labor) c.laborPrice = D(l.labor);
    if (l.days) c.laborDays = D(l.days);
    line->SetBreakdown(c);
    doc.Add(std::move(line));
  }
  // Five blank lines at the end. ApplyComputedCosts inserts its new lines into this room, which is
  // why the apply test finds Count() unchanged.
  for (int i = 0; i < 5; ++i) doc.Add(std::make_unique<TMxEstimateObject>());
  doc.DoCalc();
}

// 10 ㎡ at 5,000 yen: 2,000 material and 2,500 labour a unit, 0.15 worker-days a unit.
const L kPaint = {"塗装", "10", "5000", "塗装工事", CostKind::MaterialLabor, "2000", "2500", "0.15"};

// One table row. `rates` edits the rates a fresh document starts with, or is null to keep them.
// `check` receives what ComputeCosts returns for the filled document.
struct Case {
  const char* what;
  std::vector<L> lines;
  std::function<void(CostRates&)> rates;  // from the defaults
  std::function<void(const CostFigures&)> check;
};

// kPaint gives 10 × 5,000 = 50,000 of amount, 10 × 2,000 = 20,000 of material, 10 × 2,500 = 25,000
// of labour and 10 × 0.15 = 1.5 worker-days. Stamps are 1.5 × 320 = 480. Other is 50,000 − 20,000
// − 25,000 = 5,000, because no welfare, safety or stamp lines exist to subtract.
TEST(CostFigures, AmountsPerTradeFromLinesAndRates) {
  const Case cases[] = {
      {"one material-and-labour line, the default rates", {kPaint}, nullptr,
       [](const CostFigures& f) {
         ASSERT_EQ(f.trades.size(), 1u);
         const TradeFigures& t = f.trades[0];
         EXPECT_EQ(t.trade, "塗装工事");
         EXPECT_EQ(t.amount, D("50000"));
         EXPECT_EQ(t.material, D("20000"));
         EXPECT_EQ(t.labor, D("25000"));
         EXPECT_EQ(t.laborDays, D("1.5"));
         // Each insurance cut to the yen: 1231.25, 202.5, 2287.5, 90, 262.5 → 4,072, not
         // the 4,073.75 of 16.295 % at once.
         const Currency each[] = {D("1231"), D("202"), D("2287"), D("90"), D("0"), D("262"), D("0")};
         for (std::size_t i = 0; i < std::size(each); ++i) EXPECT_EQ(t.welfareByInsurance[i], each[i]) << i;
         EXPECT_EQ(t.welfareComputed, D("4072"));
         EXPECT_EQ(t.kentaikyoComputed, D("480"));
         EXPECT_EQ(t.safetyComputed, D("0"));
         EXPECT_EQ(t.other, D("5000"));
         // Short means the trade's lines of that kind (zero here) fall below the computed amount.
         // Safety is 0 against 0, so it is not short.
         EXPECT_TRUE(t.WelfareShort());
         EXPECT_TRUE(t.KentaikyoShort());
         EXPECT_FALSE(t.SafetyShort());
       }},
      {"each insurance alone", {kPaint},
       [](CostRates& r) {
         // Replaces the rates with a default-constructed CostRates rather than the defaults, then
         // sets two of them. On 25,000 of labour, 0.115 % gives 28.75 and 0.3 % gives 75.
         r = CostRates();
         r.childSupport = D("0.115");
         r.accident = D("0.3");
       },
       [](const CostFigures& f) {
         // 28.75 → 28 and 75 → 75; nothing of the others, no stamps when the daily amount is zero.
         EXPECT_EQ(f.total.welfareByInsurance[4], D("28"));
         EXPECT_EQ(f.total.welfareByInsurance[6], D("75"));
         // 28 + 75 once each insurance has been cut to the yen.
         EXPECT_EQ(f.total.welfareComputed, D("103"));
         EXPECT_EQ(f.total.kentaikyoComputed, D("0"));
       }},
      {"the nursing-care share of the labour cost", {kPaint},
       [](CostRates& r) { r.nursingCareShare = D("33.3"); },
       [](const CostFigures& f) {
         // 25,000 × 33.3 % = 8,325 yen of labour, × 0.81 % = 67.43 → 67.
         EXPECT_EQ(f.total.welfareByInsurance[1], D("67"));
       }},
      {"no retirement stamps", {kPaint}, [](CostRates& r) { r.kentaikyo = false; },
       [](const CostFigures& f) { EXPECT_EQ(f.total.kentaikyoComputed, D("0")); }},
      {"safety on the labour cost", {kPaint}, [](CostRates& r) { r.safetyRate = D("1.5"); },
       [](const CostFigures& f) { EXPECT_EQ(f.total.safetyComputed, D("375")); }},
      {"safety on the work amount", {kPaint},
       [](CostRates& r) {
         // With the amount as base, 50,000 × 1.5 % = 750, where the labour base gives 25,000 × 1.5
         // % = 375.
         r.safetyRate = D("1.5");
         r.safetyBase = SafetyBase::Amount;
       },
       [](const CostFigures& f) { EXPECT_EQ(f.total.safetyComputed, D("750")); }},
      {"products cut to the hundredth, the stamps to the yen",
       {{"端数", "0.333", "100.5", "雑工事", CostKind::MaterialLabor, "100.5", "0.07", "0.333"}}, nullptr,
       [](const CostFigures& f) {
         // Each product is truncated, not rounded: 0.333 × 100.5 = 33.4665 becomes 33.46, and the
         // stamps use the already cut 0.11 days.
         EXPECT_EQ(f.total.amount, D("33.46"));     // 33.4665
         EXPECT_EQ(f.total.material, D("33.46"));
         EXPECT_EQ(f.total.labor, D("0.02"));       // 0.02331
         EXPECT_EQ(f.total.laborDays, D("0.11"));   // 0.110889
         EXPECT_EQ(f.total.kentaikyoComputed, D("35"));  // 0.11 × 320 = 35.2
       }},
      {"the cost items' lines and other costs below zero",
       {{"足場", "1", "10000", "仮設工事", CostKind::MaterialLabor, "6000", "5000"},
        {"法定福利費", "1", "700", "", CostKind::Welfare},
        {"安全衛生", "", "300", "", CostKind::Safety},
        {"建退共", "", "100", "", CostKind::Kentaikyo}},
       nullptr,
       [](const CostFigures& f) {
         ASSERT_EQ(f.trades.size(), 1u);
         const TradeFigures& t = f.trades[0];
         // 10,000 + 700 + 300 + 100. The cost-kind lines carry an empty trade but still count
         // toward the trade of the line above them.
         EXPECT_EQ(t.amount, D("11100"));
         EXPECT_EQ(t.welfare, D("700"));
         EXPECT_EQ(t.safety, D("300"));
         EXPECT_EQ(t.kentaikyo, D("100"));
         EXPECT_EQ(t.other, D("-1000"));  // 11,100 − 6,000 − 5,000 − 700 − 300 − 100
         EXPECT_TRUE(t.OtherNegative());
         // 5,000 of labour at the default rates: 246.25 + 40.5 + 457.5 + 18 + 52.5, each cut to
         // the yen, gives 246 + 40 + 457 + 18 + 52 = 813. No note appears for safety or stamps:
         // 300 ≥ 0 and 100 ≥ 0.
         EXPECT_TRUE(t.WelfareShort());  // 813 computed
         const std::vector<std::string> notes = CostNotes(f);
         ASSERT_EQ(notes.size(), 2u);
         EXPECT_EQ(notes[0], "仮設工事：法定福利費の明細 700円 が計算額 813円 を下回っています。");
         EXPECT_EQ(notes[1], "仮設工事：その他経費が -1,000円 とマイナスです。内訳の合計が工事金額を超えています。");
       }},
      {"lines before any trade, and a trade that comes back",
       {{"運搬", "", "5000"}, {"下地", "1", "1000", "塗装工事", CostKind::MaterialLabor, "400"},
        {"防水", "1", "2000", "防水工事", CostKind::MaterialLabor, "800"},
        {"上塗り", "2", "1500", "塗装工事", CostKind::MaterialLabor, "600"}},
       nullptr,
       [](const CostFigures& f) {
         // The first line has no trade and nothing above it, so it forms the kNoTrade group. 塗装工事
         // appears twice but stays one group at its first position: 1,000 + 2 × 1,500 = 4,000 of
         // amount and 400 + 2 × 600 = 1,600 of material.
         ASSERT_EQ(f.trades.size(), 3u);
         EXPECT_EQ(f.trades[0].trade, kNoTrade);
         EXPECT_EQ(f.trades[0].amount, D("5000"));
         EXPECT_EQ(f.trades[1].trade, "塗装工事");
         EXPECT_EQ(f.trades[1].amount, D("4000"));
         EXPECT_EQ(f.trades[1].material, D("1600"));
         EXPECT_EQ(f.trades[2].trade, "防水工事");
         EXPECT_EQ(f.total.amount, D("11000"));
         EXPECT_EQ(f.total.material, D("2400"));
       }},
  };
  // Rates are edited before Fill, and Fill's Clear keeps them, as the checks that depend on edited
  // rates show.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TMxEstimateObjectList doc;
    if (c.rates) c.rates(doc.Costs().rates);
    Fill(doc, c.lines);
    c.check(ComputeCosts(doc));
  }
}

TEST(CostFigures, TradesFollowTheNearestLineAboveAndSkipSubtotals) {
  TMxEstimateObjectList doc;
  Fill(doc, {{"a", "", "1"}, {"b", "", "1", "仮設"}, {"c", "", "1"}, {"d", "", "1", "塗装"}});
  // Line c would inherit 仮設 from b. Made a subtotal, it gets an empty trade instead, and d starts
  // 塗装 again.
  doc.ToSubTotalLine(2);
  const std::vector<std::string> trades = TradesOfLines(doc);
  EXPECT_EQ(trades[0], kNoTrade);
  EXPECT_EQ(trades[1], "仮設");
  EXPECT_EQ(trades[2], "");
  EXPECT_EQ(trades[3], "塗装");
  EXPECT_EQ(trades[4], "塗装");  // a blank line below
}

// Before applying, kPaint is at 0, 足場 at 1, and the two welfare lines at 2 and 3.
TEST(CostFigures, ApplyWritesTheComputedAmountsIntoEachTradesLines) {
  TMxEstimateObjectList doc;
  Fill(doc, {kPaint,
             {"足場", "1", "10000", "仮設工事", CostKind::MaterialLabor, "6000", "4000"},
             {"福利費", "3", "10", "", CostKind::Welfare},
             {"福利費2", "", "55", "", CostKind::Welfare}});
  // Apply inserts one welfare line and one stamp line after the paint line. 足場 therefore moves to
  // 3, and its welfare lines to 4 and 5. 仮設工事 gets no stamp line because it has no labour days, so
  // its computed stamps are zero.
  const int before = doc.Count();
  ASSERT_TRUE(ApplyComputedCosts(doc));
  // 塗装工事 gains a welfare and a stamp line at its end (no safety: its rate is zero);
  // 仮設工事's first welfare line takes the amount, its second goes to zero.
  EXPECT_EQ(doc.Count(), before);  // blank lines at the end made room
  EXPECT_EQ(doc.Items(1).Name(), "法定福利費（事業主負担分）");
  EXPECT_EQ(doc.Items(1).ItemUnit(), "式");
  EXPECT_EQ(doc.Items(1).TotalPrice(), D("4072"));
  EXPECT_EQ(doc.Items(1).Breakdown().trade, "塗装工事");
  EXPECT_EQ(doc.Items(2).Name(), "建退共掛金");
  EXPECT_EQ(doc.Items(2).TotalPrice(), D("480"));
  EXPECT_EQ(doc.Items(3).Name(), "足場");
  // 4,000 × 4.925 % = 197, × 0.81 % = 32.4, × 9.15 % = 366, × 0.36 % = 14.4, × 1.05 % = 42, each
  // cut to the yen. The line keeps its place but becomes quantity 1 with this total, in place of
  // the typed 3 × 10.
  EXPECT_EQ(doc.Items(4).TotalPrice(), D("651"));  // 4,000 of labour: 197+32+366+14+42
  EXPECT_EQ(doc.Items(4).Num(), D("1"));
  EXPECT_EQ(doc.Items(5).TotalPrice(), D("0"));
  const CostFigures f = ComputeCosts(doc);
  for (const TradeFigures& t : f.trades) {
    EXPECT_EQ(t.welfare, t.welfareComputed) << t.trade;
    EXPECT_EQ(t.kentaikyo, t.kentaikyoComputed) << t.trade;
  }
  EXPECT_TRUE(CostNotes(f).empty());
  EXPECT_EQ(doc.SubTotalPrice(), D("65203"));  // 50,000 + 4,072 + 480 + 10,000 + 651
  // Once every trade's lines equal its computed amounts, nothing is left to write, so the call
  // reports no change.
  EXPECT_FALSE(ApplyComputedCosts(doc)) << "a second time changes nothing";
}

// For each key, the text written from the defaults must read back into an equal CostRates. Each
// bad value must be refused and leave the copy untouched: a negative rate, a rate above 100, a
// non-number, a flag other than 0 or 1, a base other than labor or amount, an unknown key, and a
// negative daily amount.
TEST(CostRatesText, EveryKeyReadsBackAndBadValuesAreRefused) {
  CostRates r = CostRates::Defaults();
  for (const std::string& key : CostRateKeys()) {
    CostRates copy = r;
    const std::string text = CostRateText(r, key);
    EXPECT_FALSE(text.empty()) << key;
    EXPECT_TRUE(SetCostRateText(copy, key, text)) << key;
    EXPECT_EQ(copy, r) << key;
  }
  EXPECT_EQ(CostRateText(r, "HealthInsurance"), "4.925");
  EXPECT_EQ(CostRateText(r, "KentaikyoDaily"), "320");
  EXPECT_EQ(CostRateText(r, "Kentaikyo"), "1");
  EXPECT_EQ(CostRateText(r, "SafetyBase"), "labor");
  for (const auto& [key, bad] : std::vector<std::pair<const char*, const char*>>{
           {"Pension", "-1"}, {"Pension", "100.5"}, {"Pension", "abc"}, {"Kentaikyo", "yes"},
           {"SafetyBase", "labour"}, {"Unknown", "1"}, {"KentaikyoDaily", "-320"}}) {
    CostRates copy = r;
    EXPECT_FALSE(SetCostRateText(copy, key, bad)) << key << "=" << bad;
    EXPECT_EQ(copy, r);
  }
}

}  // namespace
}  // namespace qm
