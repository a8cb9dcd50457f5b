// The ledger of an archive holding 10,000 receivables (1,000 of them corrected once, and
// 2,000 estimates beside them) and 20,000 payments: the open receivables, and one
// customer's receivables with the balance per customer. The archive is filled through
// the real Archive and AddPayment calls, one transaction each, in a folder on /dev/shm
// where there is one, so that setting up does not wait on the disk's syncs; the queries
// then read the same SQLite file they would read on disk, from the page cache.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

#include "archive/issue_archive.h"
#include "base/data_folders.h"
#include "money/ledger.h"
#include "qt_bench_main.h"

namespace {

using namespace qm;
using namespace qm::money;

QString TemporaryTemplate() {
  const QString shm = QStringLiteral("/dev/shm");
  return (QDir(shm).exists() ? shm : QDir::tempPath()) + QStringLiteral("/qm-money-bench-XXXXXX");
}

struct Book {
  QTemporaryDir dir{TemporaryTemplate()};
  DataFolder folder{dir.path().toStdString() + "/"};
  archive::IssueArchive archive{folder};
  Ledger ledger{archive};

  Book() {
    QElapsedTimer timer;
    timer.start();
    const QDate start(2026, 1, 1);
    std::vector<std::int64_t> receivables;
    for (int i = 0; i < 12000; ++i) {
      archive::IssueFacts f;
      f.kind = i % 6 == 5 ? TChartType::tcMitumori : TChartType::tcSeikyu;
      f.slipNo = "S-" + std::to_string(i);
      f.slipDate = start.addDays(i * 365 / 12000);
      f.customer = "得意先建設株式会社" + std::to_string(i % 300);
      f.customerCode = "C" + std::to_string(i % 300);
      f.total = Currency::FromYen(11000 + (i * 7919) % 900000);
      f.rates = {{TaxCategory::Standard, Currency::FromYen(10), f.total, Currency(), true}};
      const std::int64_t id = archive.Archive(f, "%PDF-1.3\n%%EOF\n").id;
      if (f.kind == TChartType::tcSeikyu) receivables.push_back(id);
    }
    // Every tenth invoice corrected: still one receivable.
    for (std::size_t i = 0; i < receivables.size(); i += 10) {
      archive::IssuedRecord r = *archive.FindRecord(receivables[i]);
      archive::IssueFacts f;
      f.kind = r.kind;
      f.slipNo = r.slipNo;
      f.slipDate = r.slipDate;
      f.customer = r.customer;
      f.customerCode = r.customerCode;
      f.total = r.total + Currency::FromYen(1100);
      archive.Archive(f, "%PDF-1.3\n%%EOF\n");
    }
    for (int i = 0; i < 20000; ++i) {
      const std::int64_t on = receivables[static_cast<std::size_t>(i) % receivables.size()];
      ledger.AddPayment(on, {start.addDays(30 + i * 365 / 20000), Currency::FromYen(5000 + (i * 104729) % 300000),
                             i % 10 == 0 ? Currency::FromYen(660) : Currency(), PayMethod::Transfer, ""});
    }
    std::fprintf(stderr, "%zu receivables, 20000 payments put in through the archive in %.1f s\n",
                 receivables.size(), static_cast<double>(timer.elapsed()) / 1000.0);
  }
};

Book& TheBook() {
  static Book book;
  return book;
}

const QDate kAsOf(2027, 1, 15);

void BM_OpenReceivables(benchmark::State& state) {
  Book& book = TheBook();
  ReceivableFilter open;
  open.statuses = OpenStatuses();
  std::size_t hits = 0;
  for (auto _ : state) hits = book.ledger.Receivables(open, kAsOf).size();
  state.counters["hits"] = static_cast<double>(hits);
}
BENCHMARK(BM_OpenReceivables)->Unit(benchmark::kMillisecond);

void BM_OneCustomersBalance(benchmark::State& state) {
  Book& book = TheBook();
  ReceivableFilter one;
  one.customer = "得意先建設株式会社42";
  Currency balance;
  for (auto _ : state) balance = TotalBalance(BalancesByCustomer(book.ledger.Receivables(one, kAsOf)));
  state.counters["balance"] = static_cast<double>(balance.Raw() / Currency::kScale);
}
BENCHMARK(BM_OneCustomersBalance)->Unit(benchmark::kMillisecond);

void BM_AllPayments(benchmark::State& state) {
  Book& book = TheBook();
  std::size_t hits = 0;
  for (auto _ : state) hits = book.ledger.Payments({}).size();
  state.counters["hits"] = static_cast<double>(hits);
}
BENCHMARK(BM_AllPayments)->Unit(benchmark::kMillisecond);

// What 入金の取消 lists: the payments of one customer.
void BM_OneCustomersPayments(benchmark::State& state) {
  Book& book = TheBook();
  std::size_t hits = 0;
  for (auto _ : state) hits = book.ledger.Payments({"得意先建設株式会社42", std::nullopt, std::nullopt}).size();
  state.counters["hits"] = static_cast<double>(hits);
}
BENCHMARK(BM_OneCustomersPayments)->Unit(benchmark::kMillisecond);

}  // namespace

// The SQL driver wants an application.
int main(int argc, char** argv) { return qmbench::RunWithQt<QCoreApplication>(argc, argv); }
