// Postal lookups on a synthetic table of national size (150,000 lines, about 6 MB of
// Shift-JIS, sample_postal_table.h): the first lookup with the table read, repeated
// lookups on the kept table by code and by address, and `qm zip 1000001` as a whole
// process side by side with `LC_ALL=C grep '^1000001' zip.dat`.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "postal/zip_table.h"
#include "run_process.h"
#include "sample_postal_table.h"

namespace {

using qm::postal::ZipTable;

constexpr int kLines = 150000;

struct SyntheticTable {
  qmbench::SamplePostalTable sample{kLines};
  std::string path = sample.Path();
  std::size_t size = sample.Bytes().size();
  ZipTable table = ZipTable::FromBytes(sample.Bytes());
};

SyntheticTable& Get() {
  static SyntheticTable t;
  return t;
}

void BM_FirstLookupByCode(benchmark::State& state) {
  SyntheticTable& t = Get();
  for (auto _ : state) {
    const ZipTable table = ZipTable::Load(t.path);
    benchmark::DoNotOptimize(qm::postal::FindByZip(table, "1000001"));
  }
  state.counters["lines"] = static_cast<double>(t.table.LineCount());
  state.counters["MB"] = static_cast<double>(t.size) / 1e6;
}
BENCHMARK(BM_FirstLookupByCode)->Unit(benchmark::kMillisecond);

void BM_FirstLookupByAddress(benchmark::State& state) {
  SyntheticTable& t = Get();
  for (auto _ : state) {
    const ZipTable table = ZipTable::Load(t.path);
    benchmark::DoNotOptimize(qm::postal::FindByAddress(table, "霞が関"));
  }
}
BENCHMARK(BM_FirstLookupByAddress)->Unit(benchmark::kMillisecond);

void BM_RepeatedLookupByCode(benchmark::State& state) {
  SyntheticTable& t = Get();
  std::size_t hits = 0;
  for (auto _ : state) hits = qm::postal::FindByZip(t.table, "1000001").size();
  state.counters["hits"] = static_cast<double>(hits);
}
BENCHMARK(BM_RepeatedLookupByCode)->Unit(benchmark::kMillisecond);

void BM_RepeatedLookupByAddress(benchmark::State& state) {
  SyntheticTable& t = Get();
  qm::postal::FindByAddress(t.table, "霞が関");  // each character is converted once, on the first search
  std::size_t hits = 0;
  for (auto _ : state) hits = qm::postal::FindByAddress(t.table, "霞が関").size();
  state.counters["hits"] = static_cast<double>(hits);
}
BENCHMARK(BM_RepeatedLookupByAddress)->Unit(benchmark::kMillisecond);

// An address found on one line in twelve: the tens of thousands of hits the list opens with.
void BM_RepeatedLookupManyHits(benchmark::State& state) {
  SyntheticTable& t = Get();
  std::size_t hits = 0;
  for (auto _ : state) hits = qm::postal::FindByAddress(t.table, "東京都").size();
  state.counters["hits"] = static_cast<double>(hits);
}
BENCHMARK(BM_RepeatedLookupManyHits)->Unit(benchmark::kMillisecond);

// Runs a program with its output to /dev/null and waits for it.
void BM_QmZipProcess(benchmark::State& state) {
  SyntheticTable& t = Get();
  const std::vector<std::string> args = {QM_CLI_PATH, "--data", t.sample.DataFolder(), "zip", "1000001"};
  for (auto _ : state) qmbench::RunProcess(state, args);
}
BENCHMARK(BM_QmZipProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FloorGrepProcess(benchmark::State& state) {
  SyntheticTable& t = Get();
  const std::vector<std::string> args = {"grep", "^1000001", t.path};
  for (auto _ : state) qmbench::RunProcess(state, args, {"LC_ALL=C"});
}
BENCHMARK(BM_FloorGrepProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
