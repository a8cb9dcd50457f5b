// The file list: listing and searching a save folder of 10,000 saved documents of 100
// lines each, one in twenty with a photo (sample_save_folder.h). The folder is written
// once; the page cache is warm after the first iteration.
#include <benchmark/benchmark.h>

#include <string>

#include "files/file_listing.h"
#include "sample_save_folder.h"

namespace {

// The listing check compares against this exact count.
constexpr int kDocuments = 10000;

// A static, so the 10,000 documents are written once per process on the first call and stay shared
// by every benchmark here.
const qmbench::SampleSaveFolder& Folder() {
  static const qmbench::SampleSaveFolder folder(kDocuments);
  return folder;
}

void BM_ListEstimateFiles(benchmark::State& state) {
  const std::string dir = Folder().Path();
  std::size_t rows = 0;
  for (auto _ : state) {
    const qm::FileListing listing = qm::ListEstimateFiles(dir);
    rows = listing.rows.size();
    // Keeps the listing from being optimized away.
    benchmark::DoNotOptimize(listing);
  }
  // Only the last iteration's listing is checked. Any count other than exactly 10,000 marks the
  // run failed.
  if (rows != kDocuments) state.SkipWithError("listing lost documents");
  state.counters["files"] = static_cast<double>(rows);
}
BENCHMARK(BM_ListEstimateFiles)->Unit(benchmark::kMillisecond);

void BM_SearchCompanyName(benchmark::State& state) {
  const std::string dir = Folder().Path();
  std::size_t rows = 0;
  for (auto _ : state) {
    // Each iteration searches the whole folder again. Only the last result count is kept.
    const qm::FileListing found = qm::SearchEstimateFiles(dir, qm::SearchField::CompanyName, "山田");
    rows = found.rows.size();
    benchmark::DoNotOptimize(found);
  }
  state.counters["found"] = static_cast<double>(rows);
}
BENCHMARK(BM_SearchCompanyName)->Unit(benchmark::kMillisecond);

void BM_SearchSavedAt(benchmark::State& state) {
  const std::string dir = Folder().Path();
  std::size_t rows = 0;
  for (auto _ : state) {
    // The same search over the saved-at field.
    const qm::FileListing found = qm::SearchEstimateFiles(dir, qm::SearchField::SavedAt, "2026/03");
    rows = found.rows.size();
    benchmark::DoNotOptimize(found);
  }
  state.counters["found"] = static_cast<double>(rows);
}
BENCHMARK(BM_SearchSavedAt)->Unit(benchmark::kMillisecond);

void BM_SortByCompanyName(benchmark::State& state) {
  // Listed once outside the loop. Each iteration copies the rows, so every sort starts from the
  // same order, and the copy is timed with it.
  const qm::FileListing listing = qm::ListEstimateFiles(Folder().Path());
  for (auto _ : state) {
    std::vector<qm::FileListRow> rows = listing.rows;
    qm::SortFileList(rows, 2, true);
    benchmark::DoNotOptimize(rows);
  }
}
BENCHMARK(BM_SortByCompanyName)->Unit(benchmark::kMillisecond);

}  // namespace
