// The cost breakdown through the session's edits: every line operation of the window
// keeps a line's breakdown on that line, and every change of the breakdown is one step.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "model/cost_figures.h"
#include "model/line_editing.h"
#include "session/document_edits.h"

namespace qm {
namespace {

// FromYen serves for quantities and tax rates as well as prices, so Yen(10) as a tax rate and
// Yen(i + 1) as a count both go through it.
Currency Yen(std::int64_t yen) { return Currency::FromYen(yen); }

// 30 lines: twelve priced ones named 品0 … 品11, each with a breakdown of its own (a
// trade every fourth line, line 7 a welfare line), a subtotal after them, the rest blank;
// a schedule of three steps.
void Fill(TMxEstimateObjectList& d) {
  // The thirty blank lines come first, so the twelve priced lines and the subtotal fill existing
  // rows, and rows 13 to 29 stay blank for the line operations to shift into.
  AddBlankLines(d, 30);
  d.SetTaxRate(Yen(10));
  for (int i = 0; i < 12; ++i) {
    TMxEstimateObject& line = d.Items(i);
    line.SetName("品" + std::to_string(i));
    line.SetNum(Yen(i + 1));
    line.SetPrice(Yen(1000 + 100 * i));
    line.DoCalc();
    LineCost c;
    if (i % 4 == 0) c.trade = "工種" + std::to_string(i / 4);
    if (i == 7) {
      c.kind = CostKind::Welfare;
    } else {
      c.materialPrice = Yen(300 + i);
      c.laborPrice = Yen(500 + i);
      c.laborDays = Currency::FromRaw(100 * (i + 1));
    }
    line.SetBreakdown(c);
  }
  // Index 12 is the first row after the priced lines. "Move past the subtotal" (MoveLine(11, +1))
  // then swaps line 品11 with this subtotal.
  d.ToSubTotalLine(12);
  // Three schedule rows give a first, a middle and a last row. Moving row 0 up, moving row 2 down
  // and removing row 3 are then refused, while the other schedule steps each have a row to act on.
  d.Costs().schedule = {{"足場", Yen(1), Yen(2)}, {"下地", Yen(0), Yen(3)}, {"塗装", Yen(1), Yen(5)}};
  // This runs after the subtotal exists, so the stored totals agree with the lines before any
  // State is taken.
  d.DoCalc();
}

// Lines are copied by value, so the snapshot does not follow later edits and can be compared with
// TMxEstimateObject's equality.
std::vector<TMxEstimateObject> Lines(const TMxEstimateObjectList& d) {
  std::vector<TMxEstimateObject> lines;
  for (int i = 0; i < d.Count(); ++i) lines.push_back(d.Items(i));
  return lines;
}

// What undo must give back exactly: every line with its breakdown, the rates and the
// schedule, the totals.
struct State {
  std::vector<TMxEstimateObject> lines;
  DocumentCosts costs;
  Currency subTotal, tax, total;
  // The defaulted equality compares every member. Undo must therefore restore the totals and the
  // cost settings, not just the lines.
  friend bool operator==(const State&, const State&) = default;
};

State StateOf(const TMxEstimateObjectList& d) {
  return {Lines(d), d.Costs(), d.SubTotalPrice(), d.TotalTax(), d.TotalPrice()};
}

struct LineOperation {
  const char* name;
  std::function<void(DocumentEdits&, TMxEstimateObjectList&)> run;
};

std::vector<LineOperation> LineOperations() {
  return {
      {"insert", [](DocumentEdits& e, TMxEstimateObjectList&) { EXPECT_EQ(e.InsertBlankLine(3), LineEdit::Done); }},
      {"delete", [](DocumentEdits& e, TMxEstimateObjectList&) { EXPECT_EQ(e.DeleteLine(2), LineEdit::Done); }},
      {"move up", [](DocumentEdits& e, TMxEstimateObjectList&) { EXPECT_EQ(e.MoveLine(5, -1), LineEdit::Done); }},
      {"move down", [](DocumentEdits& e, TMxEstimateObjectList&) { EXPECT_EQ(e.MoveLine(0, +1), LineEdit::Done); }},
      {"move past the subtotal",
       [](DocumentEdits& e, TMxEstimateObjectList&) { EXPECT_EQ(e.MoveLine(11, +1), LineEdit::Done); }},
      {"copy and paste",
       [](DocumentEdits& e, TMxEstimateObjectList& d) {
         // CopyLine acts on the document, not through the edits, so only the paste becomes a step
         // and the count stays at 1.
         TMxEstimateObject buffer;
         ASSERT_EQ(CopyLine(d, 9, buffer), LineEdit::Done);
         EXPECT_EQ(e.PasteLine(4, buffer), LineEdit::Done);
       }},
      {"subtotal inserted",
       [](DocumentEdits& e, TMxEstimateObjectList&) { EXPECT_EQ(e.InsertSubTotalLine(5), LineEdit::Done); }},
      {"ten rows added", [](DocumentEdits& e, TMxEstimateObjectList&) { e.AddLineBlock(); }},
      {"ten rows removed", [](DocumentEdits& e, TMxEstimateObjectList&) { e.RemoveLineBlock(); }},
  };
}

// Each named line carries the breakdown its name had before; every other line has none.
void ExpectBreakdownsOnTheirLines(const TMxEstimateObjectList& d, const std::map<std::string, LineCost>& byName) {
  // Lines whose name is not one of 品0 … 品11 must have an empty breakdown. This covers blank lines,
  // the subtotal and any inserted line.
  for (int i = 0; i < d.Count(); ++i) {
    const TMxEstimateObject& line = d.Items(i);
    const auto it = byName.find(line.Name());
    if (it != byName.end()) EXPECT_EQ(line.Breakdown(), it->second) << "line " << i << " " << line.Name();
    else EXPECT_TRUE(line.Breakdown().Empty()) << "line " << i << " " << line.Name();
  }
}

TEST(CostEdits, EveryLineOperationKeepsTheBreakdownOnItsLineThroughUndoAndRedo) {
  for (const LineOperation& op : LineOperations()) {
    SCOPED_TRACE(op.name);
    TMxEstimateObjectList d;
    Fill(d);
    std::map<std::string, LineCost> byName;
    // The breakdowns are recorded by name before any edit, because indices shift under insert,
    // delete and move.
    for (int i = 0; i < 12; ++i) byName[d.Items(i).Name()] = d.Items(i).Breakdown();
    DocumentEdits edits(d);
    const State before = StateOf(d);
    op.run(edits, d);
    ASSERT_EQ(edits.Stack().count(), 1);
    const State after = StateOf(d);
    // Without this check an operation that did nothing would pass every undo and redo comparison
    // trivially.
    ASSERT_NE(after.lines, before.lines);
    ExpectBreakdownsOnTheirLines(d, byName);
    edits.Undo();
    EXPECT_EQ(StateOf(d), before);
    edits.Redo();
    EXPECT_EQ(StateOf(d), after);
    ExpectBreakdownsOnTheirLines(d, byName);
    // The second undo shows that redo left the step undoable again.
    edits.Undo();
    EXPECT_EQ(StateOf(d), before);
  }
}

TEST(CostEdits, ALineHoldingOnlyABreakdownIsNoBlankLine) {
  TMxEstimateObjectList d;
  Fill(d);
  LineCost only;
  only.trade = "防水工事";
  // The last of the 30 rows, index 29, now holds nothing but a trade.
  d.Items(d.Count() - 1).SetBreakdown(only);
  DocumentEdits edits(d);
  // Inserting would pull it into place as the new line, its breakdown with it.
  EXPECT_EQ(edits.InsertBlankLine(3), LineEdit::NoRoom);
  EXPECT_EQ(edits.InsertSubTotalLine(3), LineEdit::NoRoom);
  // Refused operations leave no step on the stack.
  EXPECT_EQ(edits.Stack().count(), 0);
  // Removing the last block asks first.
  EXPECT_TRUE(AnyFilled(d, d.Count() - kLineBlock, d.Count()));
  // Clearing the breakdown empties the block again, so the breakdown alone is what counted as
  // filled.
  d.Items(d.Count() - 1).SetBreakdown(LineCost());
  EXPECT_FALSE(AnyFilled(d, d.Count() - kLineBlock, d.Count()));
}

struct CostStep {
  const char* name;
  const char* caption;
  // Returns whether a step was made; the caption is the undo text the step must carry.
  std::function<bool(DocumentEdits&, const TMxEstimateObjectList&)> run;
};

std::vector<CostStep> CostSteps() {
  // Two fields are moved off the defaults. The lambda captures this copy, and the test's ASSERT_NE
  // needs it to differ from the document's rates.
  CostRates settings = CostRates::Defaults();
  settings.pension = Currency::ParseDecimal("9.2");
  settings.safetyBase = SafetyBase::Amount;
  return {
      {"line cost", "労務費単価の入力",
       [](DocumentEdits& e, const TMxEstimateObjectList& d) {
         LineCost c = d.Items(3).Breakdown();
         c.laborPrice = Yen(640);
         return e.SetLineCost(3, c, "労務費単価の入力");
       }},
      {"blank line given a breakdown", "工種の入力",
       [](DocumentEdits& e, const TMxEstimateObjectList&) {
         LineCost c;
         c.trade = "内装工事";
         // Row 20 is blank after Fill, so a trade alone turns it into a change.
         return e.SetLineCost(20, c, "工種の入力");
       }},
      {"rates", "料率の変更",
       [](DocumentEdits& e, const TMxEstimateObjectList& d) {
         CostRates r = d.Costs().rates;
         r.health = Currency::ParseDecimal("5.01");
         return e.SetCostRates(r, "料率の変更");
       }},
      {"rates of the settings", "設定の料率に戻す",
       [settings](DocumentEdits& e, const TMxEstimateObjectList&) { return e.SetCostRates(settings, "設定の料率に戻す"); }},
      {"schedule row added", "工程の追加",
       [](DocumentEdits& e, const TMxEstimateObjectList&) { return e.InsertScheduleRow(1); }},
      {"schedule row removed", "工程の削除",
       [](DocumentEdits& e, const TMxEstimateObjectList&) { return e.RemoveScheduleRow(0); }},
      {"schedule row up", "工程を上へ移動",
       [](DocumentEdits& e, const TMxEstimateObjectList&) { return e.MoveScheduleRow(2, -1); }},
      {"schedule row down", "工程を下へ移動",
       [](DocumentEdits& e, const TMxEstimateObjectList&) { return e.MoveScheduleRow(0, +1); }},
      {"schedule row typed", "作業日数の入力",
       [](DocumentEdits& e, const TMxEstimateObjectList& d) {
         // Row 1 is the second of the three schedule rows Fill sets.
         ScheduleRow r = d.Costs().schedule[1];
         r.workDays = Currency::ParseDecimal("3.5");
         return e.SetScheduleRow(1, r, "作業日数の入力");
       }},
  };
}

TEST(CostEdits, EveryChangeOfTheBreakdownIsOneStepThatUndoesExactly) {
  for (const CostStep& step : CostSteps()) {
    SCOPED_TRACE(step.name);
    TMxEstimateObjectList d;
    Fill(d);
    DocumentEdits edits(d);
    const State before = StateOf(d);
    ASSERT_TRUE(step.run(edits, d));
    const State after = StateOf(d);
    ASSERT_NE(after, before);
    ASSERT_EQ(edits.Stack().count(), 1);
    EXPECT_EQ(edits.Stack().undoText().toStdString(), step.caption);
    // Undo back to the starting state must clear Modified again; that start is the clean state.
    EXPECT_TRUE(edits.Modified());
    edits.Undo();
    EXPECT_EQ(StateOf(d), before);
    EXPECT_FALSE(edits.Modified());
    edits.Redo();
    EXPECT_EQ(StateOf(d), after);
  }
}

TEST(CostEdits, ApplyingTheComputedCostsIsOneStepAndTheTotalsFollow) {
  TMxEstimateObjectList d;
  Fill(d);
  DocumentEdits edits(d);
  const State before = StateOf(d);
  ASSERT_EQ(ComputeCosts(d).trades.size(), 3u);
  ASSERT_TRUE(edits.ApplyComputedCosts());
  ASSERT_EQ(edits.Stack().count(), 1);
  // Each trade's lines of each item now hold what the rates give, and the totals are
  // those of the lines.
  EXPECT_EQ(edits.Stack().undoText().toStdString(), "法定福利費等を計算して反映");
  Currency sum;
  for (int i = 0; i < d.Count(); ++i)
    if (!d.Items(i).SubTotalLineFlg()) sum += d.Items(i).TotalPrice();
  EXPECT_EQ(d.SubTotalPrice(), sum);
  // Applying must change the subtotal, so the computed costs really added amounts.
  EXPECT_NE(d.SubTotalPrice(), before.subTotal);
  // After applying, each trade's welfare and kentaikyo figures equal what the rates compute.
  for (const TradeFigures& t : ComputeCosts(d).trades) {
    EXPECT_EQ(t.welfare, t.welfareComputed) << t.trade;
    EXPECT_EQ(t.kentaikyo, t.kentaikyoComputed) << t.trade;
  }
  EXPECT_EQ(static_cast<std::size_t>(d.Count()), before.lines.size());  // added lines took blank lines' places
  // Applied once more, nothing changes: no step.
  EXPECT_FALSE(edits.ApplyComputedCosts());
  EXPECT_EQ(edits.Stack().count(), 1);
  edits.Undo();
  EXPECT_EQ(StateOf(d), before);
  // Nothing to apply in a total invoice.
  d.SetTotalClaimMode(true);
  // Reset empties the stack, so the count of 0 below shows the refused apply made no step.
  edits.Reset();
  EXPECT_FALSE(edits.ApplyComputedCosts());
  EXPECT_EQ(edits.Stack().count(), 0);
}

TEST(CostEdits, RowsAndMovesOutsideTheScheduleMakeNoStep) {
  TMxEstimateObjectList d;
  Fill(d);
  DocumentEdits edits(d);
  // These cover moving the first row up and the last row down, removing past the end or at -1,
  // setting row 3 of three, and a line cost one past the last line. Each must return false.
  EXPECT_FALSE(edits.MoveScheduleRow(0, -1) || edits.MoveScheduleRow(2, +1) || edits.RemoveScheduleRow(3) ||
               edits.RemoveScheduleRow(-1) || edits.SetScheduleRow(3, ScheduleRow(), "工程の入力") ||
               edits.SetLineCost(d.Count(), LineCost(), "工種の入力"));
  EXPECT_EQ(edits.Stack().count(), 0);
  // A row added past the end goes at the end.
  EXPECT_TRUE(edits.InsertScheduleRow(99));
  ASSERT_EQ(d.Costs().schedule.size(), 4u);
  // A default row is appended after the three, and the old last row stays at index 2.
  EXPECT_EQ(d.Costs().schedule[3], ScheduleRow());
  EXPECT_EQ(d.Costs().schedule[2].step, "塗装");
}

}  // namespace
}  // namespace qm
