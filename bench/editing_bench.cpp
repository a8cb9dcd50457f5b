// Editing the 1,000-line sample with 20 JPEG photos (1600 x 1200) in the window
// (offscreen): what a cell exit costs on the window's thread with its undo step and the
// hand-over of the recovery copy, against the same exit writing the line straight into
// the document as the window did before steps; undoing ten deleted rows; the recovery
// write itself against writing its bytes as one file; the memory of 200 steps.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <fstream>

#include "base/atomic_file.h"
#include "qt_bench_main.h"
#include "sample_document.h"
#include "session/recovery.h"
#include "ui/app/contents_tab.h"
#include "ui/app/line_area.h"
#include "ui/app/main_window.h"
#include "ui/common/message_box.h"
#include "ui/controls/ss_edit.h"

namespace {

qmbench::SampleOptions Photos() {
  qmbench::SampleOptions o;
  o.jpegOnly = true;
  o.photoWidth = 1600;
  o.photoHeight = 1200;
  return o;
}

const qm::TMxEstimateObjectList& Sample() {
  static const qm::TMxEstimateObjectList doc = qmbench::MakeSampleDocument(Photos());
  return doc;
}

long RssKiB() {
  std::ifstream status("/proc/self/status");
  std::string key;
  long value = 0;
  while (status >> key) {
    if (key == "VmRSS:") {
      status >> value;
      return value;
    }
    status.ignore(1 << 12, '\n');
  }
  return 0;
}

// The window showing the sample as an opened document.
struct Window {
  QTemporaryDir dir;
  qm::ui::TFormMain window{qm::ui::MainWindowSetup{dir.filePath("data").toStdString(), dir.filePath("h.ini").toStdString()}};
  Window() {
    window.show();
    QApplication::processEvents();
    QApplication::processEvents();
    window.Session().ReplaceDocument(std::move(*qm::CloneDocument(Sample())));
    window.ShowDocument();
  }
  qm::ui::TLineInputArea::Row& Row(int n) { return window.Contents().LineArea().RowAt(n); }
};

// The unit price of a row typed and the row left: read, stepped, totals and rows shown.
void BM_CellExitWithStepAndRecoveryHandOver(benchmark::State& state) {
  Window w;
  int n = 0;
  for (auto _ : state) {
    const int row = (n * 37) % 900;
    w.Row(row).MemoItemUnitPrice->setText(QString::number(1000 + n++));
    w.window.Contents().CalcLine(row);
    w.window.Recovery().WriteSoon();
    state.PauseTiming();
    w.window.Recovery().Wait();
    state.ResumeTiming();
  }
  state.counters["steps"] = w.window.Session().Edits().Stack().count();
}
BENCHMARK(BM_CellExitWithStepAndRecoveryHandOver)->Unit(benchmark::kMillisecond);

// The floor: the same exit with the line written straight into the document.
void BM_CellExitWithoutSteps(benchmark::State& state) {
  Window w;
  int n = 0;
  for (auto _ : state) {
    const int row = (n * 37) % 900;
    w.Row(row).MemoItemUnitPrice->setText(QString::number(1000 + n++));
    // The write the window made before edits were steps, which the program no longer
    // allows itself: only this floor reaches past the session.
    auto& doc = const_cast<qm::TMxEstimateObjectList&>(w.window.Document());
    qm::TMxEstimateObject& line = doc.Items(row);
    line.SetPrice(*qm::Currency::TryParseDecimal(w.Row(row).MemoItemUnitPrice->text().toStdString()));
    line.DoCalc();
    doc.DoCalc();
    w.window.RefreshMainForm();
  }
}
BENCHMARK(BM_CellExitWithoutSteps)->Unit(benchmark::kMillisecond);

// Ten lines deleted near the top, then the ten steps undone (what is timed).
void BM_UndoTenDeletedRows(benchmark::State& state) {
  Window w;
  for (auto _ : state) {
    state.PauseTiming();
    for (int i = 0; i < 10; ++i) {
      w.window.Contents().SetCurrentLine(5);
      w.window.Contents().DeleteLineClick();
    }
    state.ResumeTiming();
    for (int i = 0; i < 10; ++i) w.window.UndoClick();
  }
}
BENCHMARK(BM_UndoTenDeletedRows)->Unit(benchmark::kMillisecond);

// The recovery write on its thread: both files, atomically.
void BM_RecoveryWrite(benchmark::State& state) {
  QTemporaryDir dir;
  const std::string folder = dir.filePath("recovery").toStdString();
  for (auto _ : state) qm::RecoveryCopy::Write(folder, Sample(), {"", "", "2026/12/13 10:00:00"});
  state.SetBytesProcessed(state.iterations() * static_cast<long>(qm::ReadWholeFile(folder + "/document.QM1").size()));
}
BENCHMARK(BM_RecoveryWrite)->Unit(benchmark::kMillisecond);

// The floor: the file's bytes written through the same atomic path.
void BM_WriteFileOfTheSameBytes(benchmark::State& state) {
  QTemporaryDir dir;
  const std::string bytes = Sample().Serialize("", "2026/12/13 10:00");
  const std::string path = dir.filePath("copy.QM1").toStdString();
  for (auto _ : state) qm::WriteFileAtomically(path, bytes);
  state.SetBytesProcessed(state.iterations() * static_cast<long>(bytes.size()));
}
BENCHMARK(BM_WriteFileOfTheSameBytes)->Unit(benchmark::kMillisecond);

// What 200 cell exits keep in the undo history.
void BM_MemoryOf200Steps(benchmark::State& state) {
  for (auto _ : state) {
    Window w;
    const long before = RssKiB();
    for (int n = 0; n < 200; ++n) {
      const int row = (n * 37) % 900;
      w.Row(row).EditItemName->setText(QStringLiteral("外壁塗装 第%1工程").arg(n));
      w.window.Contents().CalcLine(row);
    }
    const long after = RssKiB();
    int lines = 0;
    for (int i = 0; i < w.window.Session().Edits().Stack().count(); ++i) lines += w.window.Session().Edits().StepLineCount(i);
    state.counters["rss_growth_KiB"] = static_cast<double>(after - before);
    state.counters["lines_kept"] = lines;
    state.counters["rss_KiB"] = static_cast<double>(after);
  }
}
BENCHMARK(BM_MemoryOf200Steps)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return qmbench::RunWithQt<QApplication>(argc, argv); }
