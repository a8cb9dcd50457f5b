#pragma once
// The figures of the cost breakdown (材料費等内訳), computed once from a document and
// drawn by the tab, the page, the PDF and `qm costs` alike. Exact decimal arithmetic on
// the stored values: products are cut toward zero to hundredths of a yen as line amounts
// are, the computed welfare, safety and retirement stamp amounts to the whole yen.
#include <array>
#include <string>
#include <vector>

#include "model/cost_breakdown.h"
#include "model/estimate_list.h"

namespace qm {

struct TradeFigures {
  std::string trade;
  Currency amount;     // 工事金額: the sum of the trade's line amounts
  Currency material;   // Σ quantity × 材料費単価 over its 材工 lines
  Currency labor;      // Σ quantity × 労務費単価
  Currency welfare;    // the amounts of its lines of each cost item
  Currency safety;
  Currency kentaikyo;
  Currency other;      // 工事金額 less the five; negative when the five exceed it
  Currency laborDays;  // 人工: Σ quantity × 歩掛
  // What the rates give: per insurance (in kInsurances order) and their sum, the safety
  // cost on its base and the stamps for the worker-days.
  std::array<Currency, std::size(kInsurances)> welfareByInsurance{};
  Currency welfareComputed, safetyComputed, kentaikyoComputed;

  // The line amounts of a cost item below what the rates give (a note, not a refusal).
  bool WelfareShort() const { return welfare < welfareComputed; }
  bool SafetyShort() const { return safety < safetyComputed; }
  bool KentaikyoShort() const { return kentaikyo < kentaikyoComputed; }
  bool OtherNegative() const { return other.Raw() < 0; }
};

struct CostFigures {
  std::vector<TradeFigures> trades;  // in order of first appearance
  TradeFigures total;                // the sums of the trades; trade "合計"
  Currency schedulePrep, scheduleWork;
  bool Empty() const { return trades.empty(); }
};

// Whether the document holds anything of a breakdown: a line with one, or a schedule
// row. Its rates alone are not one (a new document has the settings' rates).
bool HasCostBreakdown(const TMxEstimateObjectList& doc);

// Whether a line takes part in the breakdown: not a subtotal line, and holding something
// (a name, an amount, a breakdown).
bool CountsInCosts(const TMxEstimateObject& line);

// The trade each line belongs to: its own, else that of the nearest line above that has
// one, else kNoTrade. Subtotal lines have none ("").
std::vector<std::string> TradesOfLines(const TMxEstimateObjectList& doc);

// The figures of `doc`. A line counts when it is not a subtotal line and holds something
// (a name, an amount, a breakdown). A lump sum typed as an amount counts as quantity 1.
// Throws qm::Error when a sum leaves the amount range.
CostFigures ComputeCosts(const TMxEstimateObjectList& doc);

// The notes the tab and the page show under the figures: one per trade and cost item
// whose line amounts are below the computed amount, and one per trade whose other costs
// are negative. Empty when there is nothing to say.
std::vector<std::string> CostNotes(const CostFigures& figures);

// 「法定福利費等を計算して反映」: per trade, the computed welfare, safety and stamp
// amounts go into its lines of that cost item (the first such line takes the amount,
// others of the item go to zero); a trade without a line of an item whose computed
// amount is not zero gets one at its end, named CostKindLineName, unit "式", quantity 1.
// Then the document's totals follow. Returns whether anything changed.
bool ApplyComputedCosts(TMxEstimateObjectList& doc);

}  // namespace qm
