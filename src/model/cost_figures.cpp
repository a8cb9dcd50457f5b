/*
 * Groups a document's counting lines by trade and sums their amounts, material, labour and
 * worker-days. From those sums it derives the welfare, safety and stamp amounts the rates give,
 * and on request writes them back as lines. ComputeCosts walks the lines once through
 * TradesOfLines, Counts and AddLine, then runs Compute on each trade and adds it into the total.
 * CostNotes reads only the finished figures, and ApplyComputedCosts computes them afresh before it
 * edits any line.
 */
#include "model/cost_figures.h"

#include <map>
#include <memory>

#include "base/amount_text.h"
#include "base/error.h"

namespace qm {
namespace {

// A 128-bit intermediate, so the product of two raw 64-bit amounts cannot overflow before it is
// divided back down.
__extension__ typedef __int128 Wide;

constexpr Wide kScale = Currency::kScale;

Currency FromWideRaw(Wide raw) {
  if (raw > INT64_MAX || raw < INT64_MIN) throw Error("材料費等の金額が範囲を超えます。");
  return Currency::FromRaw(static_cast<std::int64_t>(raw));
}

// a × b cut toward zero to hundredths of a yen, as a line amount is.
Currency ProductToHundredths(Currency a, Currency b) {
  // Both raws carry the scale, so their product carries it twice; dividing by the scale squared
  // over 100 leaves whole hundredths, cut toward zero by integer division. Example: 3 × 1.234
  // gives 3.70.
  const Wide hundredths = static_cast<Wide>(a.Raw()) * b.Raw() / (kScale * kScale / 100);
  return FromWideRaw(hundredths * 100);
}

// a × percent / 100 cut toward zero to the whole yen.
Currency PercentToYen(Currency a, Currency percent) {
  // Example: 12,345 yen at 4.925 percent is 607.99125, which becomes 607 yen.
  const Wide yen = static_cast<Wide>(a.Raw()) * percent.Raw() / (kScale * kScale * 100);
  return FromWideRaw(yen * kScale);
}

// a × b cut toward zero to the whole yen.
Currency ProductToYen(Currency a, Currency b) {
  const Wide yen = static_cast<Wide>(a.Raw()) * b.Raw() / (kScale * kScale);
  return FromWideRaw(yen * kScale);
}

// Whether a line counts: not a subtotal line, and something typed into it.
bool Counts(const TMxEstimateObject& line) {
  // A line with no input but a breakdown still counts, so a trade or unit prices typed on their
  // own are kept.
  return !line.SubTotalLineFlg() && (!line.Uninput() || !line.Breakdown().Empty());
}

// The quantity a unit price multiplies: a lump sum typed as an amount is one.
Currency QuantityOf(const TMxEstimateObject& line) {
  // Example: quantity 0 with amount 50,000 and a material unit price of 20,000 adds 20,000 of
  // material.
  if (line.Num().IsZero() && !line.TotalPrice().IsZero()) return Currency::FromYen(1);
  return line.Num();
}

void AddLine(TradeFigures& t, const TMxEstimateObject& line) {
  t.amount += line.TotalPrice();
  const LineCost& c = line.Breakdown();
  switch (c.kind) {
    // Lines of the three derived items add only their amount to their own sum and return, so unit
    // prices on them never reach material, labour or worker-days.
    case CostKind::Welfare: t.welfare += line.TotalPrice(); return;
    case CostKind::Safety: t.safety += line.TotalPrice(); return;
    case CostKind::Kentaikyo: t.kentaikyo += line.TotalPrice(); return;
    case CostKind::MaterialLabor: break;
  }
  const Currency q = QuantityOf(line);
  if (c.materialPrice) t.material += ProductToHundredths(q, *c.materialPrice);
  if (c.laborPrice) t.labor += ProductToHundredths(q, *c.laborPrice);
  if (c.laborDays) t.laborDays += ProductToHundredths(q, *c.laborDays);
}

// The amounts the rates give, from the trade's labour cost, amount and worker-days.
void Compute(TradeFigures& t, const CostRates& r) {
  for (std::size_t i = 0; i < std::size(kInsurances); ++i) {
    const Insurance ins = kInsurances[i];
    // Nursing care is charged on its share of the labour cost: labour 1,000,000 at share 100 and
    // rate 0.81 gives 8,100. Each insurance is cut to the yen on its own, and welfareComputed sums
    // the cut parts.
    const Currency base = ins == Insurance::NursingCare ? PercentToYen(t.labor, r.nursingCareShare) : t.labor;
    t.welfareByInsurance[i] = PercentToYen(base, RateOf(r, ins));
    t.welfareComputed += t.welfareByInsurance[i];
  }
  // Example: 12.5 worker-days at 320 yen a day give 4,000 yen; with the stamp switch off the
  // amount is zero.
  t.kentaikyoComputed = r.kentaikyo ? ProductToYen(t.laborDays, r.kentaikyoDaily) : Currency();
  t.safetyComputed = PercentToYen(r.safetyBase == SafetyBase::Amount ? t.amount : t.labor, r.safetyRate);
  // Subtracts the line amounts of the three items, not the computed ones, so editing the rates
  // leaves other unchanged.
  t.other = t.amount - t.material - t.labor - t.welfare - t.safety - t.kentaikyo;
}

void AddTo(TradeFigures& sum, const TradeFigures& t) {
  for (Currency TradeFigures::*m : {&TradeFigures::amount, &TradeFigures::material, &TradeFigures::labor,
                                    &TradeFigures::welfare, &TradeFigures::safety, &TradeFigures::kentaikyo,
                                    &TradeFigures::other, &TradeFigures::laborDays, &TradeFigures::welfareComputed,
                                    &TradeFigures::safetyComputed, &TradeFigures::kentaikyoComputed})
    sum.*m += t.*m;
  for (std::size_t i = 0; i < sum.welfareByInsurance.size(); ++i) sum.welfareByInsurance[i] += t.welfareByInsurance[i];
}

std::string Yen(Currency v) { return CommaAdd(true, v, false) + "円"; }

}  // namespace

bool CountsInCosts(const TMxEstimateObject& line) { return Counts(line); }

bool HasCostBreakdown(const TMxEstimateObjectList& doc) {
  if (!doc.Costs().schedule.empty()) return true;
  for (int i = 0; i < doc.Count(); ++i)
    if (!doc.Items(i).Breakdown().Empty()) return true;
  return false;
}

std::vector<std::string> TradesOfLines(const TMxEstimateObjectList& doc) {
  std::vector<std::string> trades;
  trades.reserve(static_cast<std::size_t>(doc.Count()));
  std::string current;
  for (int i = 0; i < doc.Count(); ++i) {
    const TMxEstimateObject& line = doc.Items(i);
    if (line.SubTotalLineFlg()) {
      trades.emplace_back();
      continue;
    }
    if (!line.Breakdown().trade.empty()) current = line.Breakdown().trade;
    trades.push_back(current.empty() ? kNoTrade : current);
  }
  return trades;
}

CostFigures ComputeCosts(const TMxEstimateObjectList& doc) {
  CostFigures f;
  f.total.trade = "合計";
  // A total-claim document has no breakdown, and its figures stay empty apart from the total's
  // name.
  if (doc.TotalClaimMode()) return f;
  const std::vector<std::string> trades = TradesOfLines(doc);
  std::map<std::string, std::size_t> index;
  for (int i = 0; i < doc.Count(); ++i) {
    const TMxEstimateObject& line = doc.Items(i);
    if (!Counts(line)) continue;
    const std::string& name = trades[static_cast<std::size_t>(i)];
    // emplace keeps the index of a trade already seen, so trades stay in order of first appearance
    // even when a trade's lines are not next to each other.
    auto [it, added] = index.emplace(name, f.trades.size());
    if (added) {
      f.trades.emplace_back();
      f.trades.back().trade = name;
    }
    AddLine(f.trades[it->second], line);
  }
  for (TradeFigures& t : f.trades) {
    // Runs only after every line of the trade has been added, because the rates apply to the
    // trade's sums, not to single lines.
    Compute(t, doc.Costs().rates);
    AddTo(f.total, t);
  }
  for (const ScheduleRow& row : doc.Costs().schedule) {
    f.schedulePrep += row.prepDays;
    f.scheduleWork += row.workDays;
  }
  return f;
}

std::vector<std::string> CostNotes(const CostFigures& figures) {
  std::vector<std::string> notes;
  for (const TradeFigures& t : figures.trades) {
    // Captures the current trade so each note starts with its name; equal amounts give no note.
    const auto shortOf = [&](const char* item, Currency lines, Currency computed) {
      if (lines < computed)
        notes.push_back(t.trade + "：" + item + "の明細 " + Yen(lines) + " が計算額 " + Yen(computed) +
                        " を下回っています。");
    };
    shortOf("法定福利費", t.welfare, t.welfareComputed);
    shortOf("安全衛生経費", t.safety, t.safetyComputed);
    shortOf("建退共掛金", t.kentaikyo, t.kentaikyoComputed);
    if (t.OtherNegative())
      notes.push_back(t.trade + "：その他経費が " + Yen(t.other) + " とマイナスです。内訳の合計が工事金額を超えています。");
  }
  return notes;
}

bool ApplyComputedCosts(TMxEstimateObjectList& doc) {
  if (doc.TotalClaimMode()) return false;
  // Derived-item lines never feed labour, worker-days or the material-and-labour sums, so
  // rewriting them does not change the amounts being written.
  const CostFigures f = ComputeCosts(doc);
  const std::vector<std::string> trades = TradesOfLines(doc);
  bool changed = false;
  struct Insertion {
    int after;
    std::unique_ptr<TMxEstimateObject> line;
  };
  std::vector<Insertion> insertions;
  for (const TradeFigures& t : f.trades) {
    int last = -1;
    for (int i = 0; i < doc.Count(); ++i)
      if (trades[static_cast<std::size_t>(i)] == t.trade && Counts(doc.Items(i))) last = i;
    for (const auto& [kind, computed] : {std::pair{CostKind::Welfare, t.welfareComputed},
                                         std::pair{CostKind::Safety, t.safetyComputed},
                                         std::pair{CostKind::Kentaikyo, t.kentaikyoComputed}}) {
      bool first = true;
      for (int i = 0; i < doc.Count(); ++i) {
        TMxEstimateObject& line = doc.Items(i);
        if (trades[static_cast<std::size_t>(i)] != t.trade || !Counts(line) || line.Breakdown().kind != kind) continue;
        // Only the first line of the item takes the computed amount, and every later one is set to
        // zero so the item is not counted twice.
        const Currency amount = first ? computed : Currency();
        first = false;
        // A line already at quantity 1 with the right price and amount is left alone and does not
        // mark the document changed.
        if (line.TotalPrice() == amount && line.Price() == amount && line.Num() == Currency::FromYen(1)) continue;
        line.SetNum(Currency::FromYen(1));
        line.SetPrice(amount);
        line.SetTotalPrice(amount);
        changed = true;
      }
      if (!first || computed.IsZero()) continue;
      auto line = std::make_unique<TMxEstimateObject>();
      line->SetName(CostKindLineName(kind));
      line->SetItemUnit("式");
      line->SetNum(Currency::FromYen(1));
      line->SetPrice(computed);
      line->SetTotalPrice(computed);
      LineCost cost;
      // The placeholder trade is stored as empty, so the new line takes its trade from the lines
      // above it, as the other lines of that group do.
      cost.trade = t.trade == kNoTrade ? std::string() : t.trade;
      cost.kind = kind;
      line->SetBreakdown(cost);
      insertions.push_back({last, std::move(line)});
    }
  }
  // From the bottom up, so that the positions found above still hold; each added line
  // takes the place of a blank line at the end when there is one.
  for (auto it = insertions.rbegin(); it != insertions.rend(); ++it) {
    const int last = doc.Count() - 1;
    if (last > it->after && doc.Items(last).Uninput() && doc.Items(last).Breakdown().Empty()) doc.Extract(last);
    doc.Insert(it->after + 1, std::move(it->line));
    changed = true;
  }
  if (changed) doc.DoCalc();
  return changed;
}

}  // namespace qm
