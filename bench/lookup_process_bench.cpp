// The two lookups a user waits for, as whole processes against the floor of reading the
// same bytes: `qm ls` of a save folder of 10,000 documents against `head -q -c 256` of
// the same files, and `qm zip --address 渋谷` and `qm zip 1000001` on a 150,000-line table
// in the national format against `LC_ALL=C grep -F` of the key's Shift-JIS bytes.
//
// Each iteration runs the program and its floor once each, in turn, so that both see the
// same machine; the iteration's time is the program's. Output goes to a file, never to
// /dev/null, where grep would stop at the first hit. Counters: the medians `qm_ms` and
// `floor_ms` and their ratio.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <algorithm>
#include <string>
#include <vector>

#include "base/cp932.h"
#include "run_process.h"
#include "sample_postal_table.h"
#include "sample_save_folder.h"

namespace {

constexpr int kDocuments = 10000;
constexpr int kTableLines = 150000;
constexpr const char* kAddress = "渋谷";
constexpr const char* kCode = "1000001";

struct Command {
  std::vector<std::string> args;
  qmbench::ProcessSetup setup;
};

const std::string& OutputFile() {
  static const QTemporaryDir dir;
  static const std::string path = dir.filePath("out").toStdString();
  return path;
}

// Seconds from start to exit, or a negative number when it did not start or failed.
double Run(Command c) {
  c.setup.output = OutputFile();
  int status = 0;
  const double took = qmbench::TimedProcess(c.args, c.setup, status);
  // grep answers 1 when nothing matched, which is no failure of the floor.
  const bool ok = took >= 0 && WIFEXITED(status) && (WEXITSTATUS(status) == 0 || c.args[0] == "grep");
  return ok ? took : -1.0;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0.0 : v[v.size() / 2];
}

void Compare(benchmark::State& state, const Command& program, const Command& floor) {
  // Once each unmeasured: the page cache and the loader's are warm for both.
  if (Run(program) < 0 || Run(floor) < 0) {
    state.SkipWithError("a command failed");
    return;
  }
  std::vector<double> programTimes, floorTimes;
  for (auto _ : state) {
    const double a = Run(program);
    const double b = Run(floor);
    if (a < 0 || b < 0) {
      state.SkipWithError("a command failed");
      return;
    }
    state.SetIterationTime(a);
    programTimes.push_back(a);
    floorTimes.push_back(b);
  }
  const double qm = Median(programTimes), base = Median(floorTimes);
  state.counters["qm_ms"] = qm * 1e3;
  state.counters["floor_ms"] = base * 1e3;
  state.counters["ratio"] = base > 0 ? qm / base : 0.0;
}

const qmbench::SampleSaveFolder& SaveFolder() {
  static const qmbench::SampleSaveFolder folder(kDocuments);
  return folder;
}

const qmbench::SamplePostalTable& Table() {
  static const qmbench::SamplePostalTable table(kTableLines);
  return table;
}

void BM_LsAgainstHead(benchmark::State& state) {
  const qmbench::SampleSaveFolder& f = SaveFolder();
  Command head{{"head", "-q", "-c", "256"}, {{}, f.Path(), {}}};
  for (int i = 0; i < f.Documents(); ++i) head.args.push_back(qmbench::SampleSaveFolder::FileName(i));
  Compare(state, {{QM_CLI_PATH, "--data", f.DataFolder(), "ls"}, {}}, head);
}
BENCHMARK(BM_LsAgainstHead)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);

void BM_ZipAddressAgainstGrep(benchmark::State& state) {
  const qmbench::SamplePostalTable& t = Table();
  Compare(state, {{QM_CLI_PATH, "--data", t.DataFolder(), "zip", "--address", kAddress}, {}},
          {{"grep", "-F", qm::cp932::EncodeOrThrow(kAddress), t.Path()}, {{"LC_ALL=C"}, {}, {}}});
}
BENCHMARK(BM_ZipAddressAgainstGrep)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_ZipCodeAgainstGrep(benchmark::State& state) {
  const qmbench::SamplePostalTable& t = Table();
  Compare(state, {{QM_CLI_PATH, "--data", t.DataFolder(), "zip", kCode}, {}},
          {{"grep", "-F", kCode, t.Path()}, {{"LC_ALL=C"}, {}, {}}});
}
BENCHMARK(BM_ZipCodeAgainstGrep)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
