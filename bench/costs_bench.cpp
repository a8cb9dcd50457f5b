// The cost breakdown of the 1,000-line sample with 30 trades: the figures after one cell
// of the 材料費等 tab changes (the work of one refresh; one frame is 16 ms).
#include <benchmark/benchmark.h>

#include "model/cost_figures.h"
#include "sample_document.h"

namespace {

using namespace qm;

// The sample with every line priced as material and labour, in 30 trades of about 33
// lines, a welfare line closing each trade.
TMxEstimateObjectList CostSample() {
  TMxEstimateObjectList doc = qmbench::MakeSampleDocument({.pictures = 0});
  int trade = 0;
  for (int i = 0; i < doc.Count(); ++i) {
    TMxEstimateObject& line = doc.Items(i);
    if (line.SubTotalLineFlg()) continue;
    LineCost c;
    if (i * 30 / doc.Count() != trade || i == 0) {
      trade = i * 30 / doc.Count();
      c.trade = "工種" + std::to_string(trade + 1);
    }
    if (i % 33 == 32) {
      c.kind = CostKind::Welfare;
    } else {
      c.materialPrice = Currency::FromRaw(line.Price().Raw() * 4 / 10);
      c.laborPrice = Currency::FromRaw(line.Price().Raw() * 5 / 10);
      c.laborDays = Currency::ParseDecimal("0.035");
    }
    line.SetBreakdown(c);
  }
  doc.Costs().schedule = {{"仮設", Currency::FromYen(1), Currency::FromYen(3)},
                          {"本体", Currency::FromYen(2), Currency::FromYen(20)}};
  return doc;
}

void BM_CostFiguresAfterOneCellChanges(benchmark::State& state) {
  TMxEstimateObjectList doc = CostSample();
  int n = 0;
  std::size_t trades = 0;
  for (auto _ : state) {
    TMxEstimateObject& line = doc.Items((n++ * 37) % doc.Count());
    LineCost c = line.Breakdown();
    c.laborPrice = Currency::FromYen(100 + n % 500);
    line.SetBreakdown(c);
    const CostFigures f = ComputeCosts(doc);
    trades = f.trades.size();
    benchmark::DoNotOptimize(f.total.other);
  }
  state.counters["trades"] = static_cast<double>(trades);
  state.counters["lines"] = static_cast<double>(doc.Count());
}
BENCHMARK(BM_CostFiguresAfterOneCellChanges)->Unit(benchmark::kMicrosecond);

// 「法定福利費等を計算して反映」 on a copy of the same document.
void BM_ApplyComputedCosts(benchmark::State& state) {
  const TMxEstimateObjectList doc = CostSample();
  for (auto _ : state) {
    state.PauseTiming();
    TMxEstimateObjectList copy;
    copy.AssignHeader(doc);
    for (int i = 0; i < doc.Count(); ++i) copy.Add(std::make_unique<TMxEstimateObject>(doc.Items(i)));
    state.ResumeTiming();
    benchmark::DoNotOptimize(ApplyComputedCosts(copy));
  }
}
BENCHMARK(BM_ApplyComputedCosts)->Unit(benchmark::kMicrosecond);

}  // namespace
