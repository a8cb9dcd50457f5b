// A year's journal for the accountant: 10,000 invoice records (a fifth of them correcting
// an earlier one) and 20,000 payments (one in ten with a fee) made into entries and
// written in each format, against writing the same bytes to a file with one write().
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <fcntl.h>
#include <unistd.h>

#include <map>

#include "money/journal.h"

namespace {

using namespace qm;
using namespace qm::money;

// One year's records and payments, built once and shared read-only.
struct Year {
  std::vector<archive::IssuedRecord> records;
  std::vector<Payment> payments;
};

const Year& SampleYear() {
  static const Year year = [] {
    Year y;
    const QDate start(2026, 1, 1);
    for (int i = 0; i < 10000; ++i) {
      archive::IssuedRecord r;
      r.id = i + 1;
      r.kind = TChartType::tcSeikyu;
      // Groups of five share a slip number: i = 0..4 give "S-1" and i = 5..9 give "S-6".
      r.slipNo = "S-" + std::to_string(i / 5 * 5 + 1);
      // Spreads the records over the year: i = 9999 gives day 364.
      r.slipDate = start.addDays(i * 365 / 10000);
      r.customer = "得意先建設株式会社" + std::to_string(i % 300);
      r.customerCode = "C" + std::to_string(i % 300);
      r.registNo = "T1234567890123";
      const long long net = 10000 + (i * 7919) % 900000;
      r.rates = {{TaxCategory::Standard, Currency::FromYen(10), Currency::FromYen(net), Currency::FromYen(net / 10), false, false}};
      // Every fourth record adds an Outside line of 3,200 yen.
      if (i % 4 == 0) r.rates.push_back({TaxCategory::Outside, Currency(), Currency::FromYen(3200), Currency(), false, true});
      // Ids are i + 1, so i is the id of the record at index i - 1. That makes 2,000 correcting
      // records, the last of each group of five.
      if (i % 5 == 4) r.corrects = i;  // the record before it
      y.records.push_back(r);
    }
    for (int i = 0; i < 20000; ++i) {
      Payment p;
      p.id = i + 1;
      // Two payments per record, and receivable ids 1 to 10,000 all exist, so the lookups in
      // Entries always find their record.
      p.receivable = i / 2 + 1;
      p.date = start.addDays(i * 365 / 20000 + 20);
      p.amount = Currency::FromYen(5000 + (i * 104729) % 400000);
      if (i % 10 == 0) p.fee = Currency::FromYen(660);
      p.method = i % 7 == 0 ? PayMethod::Cash : PayMethod::Transfer;
      // The record at index i / 2 has id i / 2 + 1, the same record the receivable names.
      p.customer = y.records[static_cast<std::size_t>(i / 2)].customer;
      p.slipNo = y.records[static_cast<std::size_t>(i / 2)].slipNo;
      y.payments.push_back(p);
    }
    return y;
  }();
  return year;
}

// Indexes records by id. Each correcting record first yields a reversal of the record it corrects,
// then its own sale entry. Each payment then yields one entry dated against its record's slip
// date. The reserve of 40,000 is an upper bound; the actual count is 10,000 + 2,000 + 20,000 =
// 32,000.
std::vector<JournalEntry> Entries(const Year& y, const JournalSettings& s) {
  std::map<std::int64_t, const archive::IssuedRecord*> byId;
  for (const auto& r : y.records) byId[r.id] = &r;
  std::vector<JournalEntry> entries;
  entries.reserve(y.records.size() * 2 + y.payments.size());
  for (const auto& r : y.records) {
    if (r.corrects) entries.push_back(ReversalEntry(*byId.at(*r.corrects), r, s));
    entries.push_back(SaleEntry(r, s));
  }
  for (const auto& p : y.payments) entries.push_back(PaymentEntry(p, byId.at(p.receivable)->slipDate, s));
  return entries;
}

// Aborts the benchmark on an open failure or a short write, so the timing is never of a failed
// write.
void WriteOnce(const std::string& path, const std::string& bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) std::abort();
  ::close(fd);
}

void BM_JournalYear(benchmark::State& state) {
  // DenseRange(0, 2) runs formats 0, 1 and 2.
  const auto format = static_cast<JournalFormat>(state.range(0));
  const JournalSettings s;
  std::size_t bytes = 0;
  for (auto _ : state) {
    // Entries are rebuilt inside the loop, so the time covers making the entries as well as
    // formatting them.
    const std::string out = WriteJournal(format, Entries(SampleYear(), s), s);
    bytes = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.SetLabel(std::string(FormatKey(format)) + ", " + std::to_string(bytes) + " bytes");
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes) * state.iterations());
}
BENCHMARK(BM_JournalYear)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// The floor: the same bytes, already made, written to a file with one write().
void BM_OneWrite(benchmark::State& state) {
  const auto format = static_cast<JournalFormat>(state.range(0));
  const JournalSettings s;
  // The bytes are made once outside the loop, so only the write is timed. The same file name
  // serves every format.
  const std::string out = WriteJournal(format, Entries(SampleYear(), s), s);
  QTemporaryDir dir;
  const std::string path = dir.filePath("journal.csv").toStdString();
  for (auto _ : state) WriteOnce(path, out);
  state.SetLabel(std::string(FormatKey(format)) + ", " + std::to_string(out.size()) + " bytes");
  state.SetBytesProcessed(static_cast<std::int64_t>(out.size()) * state.iterations());
}
BENCHMARK(BM_OneWrite)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

}  // namespace
