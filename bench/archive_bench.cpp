// The issued-documents archive: searching an index of 100,000 records by customer and
// amount range (and by a month of slip dates), and verifying 1,000 archived PDFs of
// 100 KB with the chain of their records, against sha256sum of the same files as one
// process.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDirIterator>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>

#include <random>

#include "archive/issue_archive.h"
#include "base/data_folders.h"
#include "run_process.h"
#include "qt_bench_main.h"

namespace {

using qm::Currency;
using qm::archive::IssueArchive;
using qm::archive::IssueFacts;
using qm::archive::IssueFilter;

// Each index maps to fixed facts: every third index is tcMitumori and the rest tcSeikyu. Slip
// dates cycle over 1,000 days from 2024-01-01, and customers over 1,000 names, so each customer
// has 100 of the 100,000 records. The total is cast to long long before the multiply. For i = 42
// the total is 1000 + 332598 = 333598 yen, and the tax is 333598 / 11 = 30327 yen by integer
// division.
IssueFacts FactsOf(int i) {
  IssueFacts f;
  f.kind = i % 3 == 0 ? qm::TChartType::tcMitumori : qm::TChartType::tcSeikyu;
  f.slipNo = "S-" + std::to_string(i);
  f.slipDate = QDate(2024, 1, 1).addDays(i % 1000);
  f.customer = "取引先" + std::to_string(i % 1000) + "株式会社";
  f.customerCode = "C" + std::to_string(i % 1000);
  const long long total = 1000 + (static_cast<long long>(i) * 7919) % 2000000;
  f.total = Currency::FromYen(total);
  f.tax = Currency::FromYen(total / 11);
  f.target = "/home/user/Desktop/out.pdf";
  return f;
}

// 100,000 records: the first issued through the archive (which makes its index), the rest
// put in with the same columns in one transaction, as 100,000 issues would leave them.
struct SearchArchive {
  QTemporaryDir dir;
  qm::DataFolder folder{dir.path().toStdString() + "/"};
  IssueArchive archive{folder};
  SearchArchive() {
    // The archive is closed before a second connection opens its index file.
    const qm::archive::IssuedRecord first = archive.Archive(FactsOf(0), "%PDF-1.3\n%%EOF\n");
    archive.Close();
    {
      // A named connection keeps the default connection untouched. The braces end db and q before
      // removeDatabase, which Qt wants called only once no object still uses the connection.
      QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench-fill"));
      db.setDatabaseName(QString::fromStdString(archive.IndexPath()));
      db.open();
      QSqlQuery q(db);
      // One transaction around all 99,999 inserts, so SQLite commits once rather than once per
      // row.
      q.exec(QStringLiteral("BEGIN"));
      q.prepare(QStringLiteral(
          "INSERT INTO issued (id, issued_at, slip_date, kind, slip_no, customer, customer_code, total, tax, regist_no,"
          " via, target, source, file, sha256, corrects, previous, hash) VALUES (?, '2026-12-10 09:00:00', ?, ?, ?, ?,"
          " ?, ?, ?, '', 'pdf', ?, '', ?, ?, NULL, ?, ?)"));
      // Starts at 1 because index 0 went through the archive.
      for (int i = 1; i < 100000; ++i) {
        const IssueFacts f = FactsOf(i);
        // The values bind in the order of the placeholders, and i + 1 gives ids 2 through 100,000.
        q.addBindValue(i + 1);
        q.addBindValue(f.slipDate.toString(QStringLiteral("yyyy-MM-dd")));
        q.addBindValue(static_cast<int>(f.kind));
        q.addBindValue(QString::fromStdString(f.slipNo));
        q.addBindValue(QString::fromStdString(f.customer));
        q.addBindValue(QString::fromStdString(f.customerCode));
        q.addBindValue(static_cast<qlonglong>(f.total.Raw()));
        q.addBindValue(static_cast<qlonglong>(f.tax.Raw()));
        q.addBindValue(QString::fromStdString(f.target));
        q.addBindValue(QStringLiteral("issued/2026/x_%1.pdf").arg(i + 1));
        // Every filled row reuses the first record's sha256 and hash for its sha256, previous and
        // hash columns. These rows are only searched here, never verified.
        q.addBindValue(QString::fromStdString(first.sha256));
        q.addBindValue(QString::fromStdString(first.hash));
        q.addBindValue(QString::fromStdString(first.hash));
        q.exec();
      }
      q.exec(QStringLiteral("COMMIT"));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench-fill"));
  }
};

SearchArchive& Search() {
  // A function-local static, built once on the first call before any timed loop and shared by both
  // search benchmarks.
  static SearchArchive a;
  return a;
}

void BM_SearchByCustomerAndAmount(benchmark::State& state) {
  SearchArchive& a = Search();
  IssueFilter f;
  f.customer = "取引先42株式会社";
  f.min = Currency::FromYen(100000);
  f.max = Currency::FromYen(1500000);
  std::size_t hits = 0;
  // Only the last iteration's result size reaches the counter.
  for (auto _ : state) hits = a.archive.Find(f).size();
  state.counters["hits"] = static_cast<double>(hits);
}
BENCHMARK(BM_SearchByCustomerAndAmount)->Unit(benchmark::kMillisecond);

void BM_SearchByAMonthOfSlipDates(benchmark::State& state) {
  SearchArchive& a = Search();
  IssueFilter f;
  f.from = QDate(2025, 3, 1);
  // Slip dates in March 2025 come from i % 1000 between 425 and 455 (2024 has 366 days). That
  // makes 31 days of 100 records each, 3,100 in all.
  f.to = QDate(2025, 3, 31);
  std::size_t hits = 0;
  for (auto _ : state) hits = a.archive.Find(f).size();
  state.counters["hits"] = static_cast<double>(hits);
}
BENCHMARK(BM_SearchByAMonthOfSlipDates)->Unit(benchmark::kMillisecond);

// 1,000 PDFs of 100 KB issued through the archive.
struct VerifyArchive {
  QTemporaryDir dir;
  qm::DataFolder folder{dir.path().toStdString() + "/"};
  IssueArchive archive{folder};
  std::vector<std::string> files;
  VerifyArchive() {
    // A fixed seed, so each run writes the same bytes. Each mt19937 output is truncated to one
    // char.
    std::mt19937 random(20261211);
    std::string pdf(100 * 1024, '\0');
    for (int i = 0; i < 1000; ++i) {
      for (char& c : pdf) c = static_cast<char>(random());
      // Keeps full paths, the data root joined with the file the archive returns, for sha256sum.
      files.push_back(folder.Root() + archive.Archive(FactsOf(i), pdf).file);
    }
  }
};

VerifyArchive& Verify() {
  static VerifyArchive a;
  return a;
}

void BM_Verify1000Pdfs(benchmark::State& state) {
  VerifyArchive& a = Verify();
  std::size_t bad = 0;
  // Verify walks the whole chain and its files every iteration. A non-empty bad list after the
  // loop marks the run failed.
  for (auto _ : state) bad = a.archive.Verify().bad.size();
  if (bad != 0) state.SkipWithError("the archive does not verify");
}
// Real time, because the work is mostly file reading, which CPU time would miss.
BENCHMARK(BM_Verify1000Pdfs)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FloorSha256sum1000Pdfs(benchmark::State& state) {
  VerifyArchive& a = Verify();
  std::vector<std::string> args{"sha256sum"};
  args.insert(args.end(), a.files.begin(), a.files.end());
  // One sha256sum process hashes all 1,000 paths. Its CPU time is in the child, hence real time.
  for (auto _ : state) qmbench::RunProcess(state, args);
}
BENCHMARK(BM_FloorSha256sum1000Pdfs)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

// The SQL driver wants an application.
int main(int argc, char** argv) { return qmbench::RunWithQt<QCoreApplication>(argc, argv); }
