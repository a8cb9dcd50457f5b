/*
 * Turns the archive's invoice records and the ledger's payments into the journal entries of a
 * request, then formats them and writes the file. JournalEntries builds a sale for each record in
 * range, preceded by the reversal of the record it corrects, and an entry for each ledger payment.
 * It then drops what is empty or already marked for the format, and sorts. ExportJournal formats
 * the result, and WriteJournalFile writes it before marking its keys in the ledger.
 */
#include "money/journal_export.h"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

#include "base/atomic_file.h"

namespace qm::money {
namespace {

// Second sort key: on one date a reversal comes before the sale that replaces it, and payments
// follow both.
int KindRank(EntryKind kind) {
  switch (kind) {
    case EntryKind::Reversal: return 0;
    case EntryKind::Sale: return 1;
    case EntryKind::Payment: return 2;
  }
  return 2;
}

// Third sort key: the payment id for payments, the sale's record number for the others.
std::int64_t NumberOf(const JournalEntry& e) { return e.kind == EntryKind::Payment ? e.payment : e.sale; }

// An invalid date is never in range; an unset bound leaves that end open.
bool InRange(const QDate& d, const JournalRequest& r) {
  return d.isValid() && (!r.from.isValid() || d >= r.from) && (!r.to.isValid() || d <= r.to);
}

}  // namespace

std::vector<JournalEntry> JournalEntries(const archive::IssueArchive& archive, const Ledger& ledger,
                                         const JournalRequest& request, const JournalSettings& settings) {
  std::vector<JournalEntry> entries;
  std::map<std::int64_t, archive::IssuedRecord> records;
  for (archive::IssuedRecord& r : archive.All())
    if (IsReceivableKind(r.kind)) records.emplace(r.id, std::move(r));
  if (request.sales) {
    for (const auto& [id, r] : records) {
      if (!InRange(BookingDate(r), request)) continue;
      // A reversal is made only when the corrected record is itself a receivable-kind record;
      // otherwise the correcting record gets its sale alone.
      if (r.corrects) {
        const auto earlier = records.find(*r.corrects);
        if (earlier != records.end()) entries.push_back(ReversalEntry(earlier->second, r, settings));
      }
      entries.push_back(SaleEntry(r, settings));
    }
  }
  if (request.payments) {
    PaymentFilter filter;
    if (request.from.isValid()) filter.from = request.from;
    if (request.to.isValid()) filter.to = request.to;
    for (const Payment& p : ledger.Payments(filter)) {
      const auto sale = records.find(p.receivable);
      // A payment whose receivable record is not among these gets an invalid sale date.
      entries.push_back(PaymentEntry(p, sale == records.end() ? QDate() : BookingDate(sale->second), settings));
    }
  }
  const std::set<std::string> done =
      request.again ? std::set<std::string>() : ledger.Exported(FormatKey(request.format));
  // Drops entries with no lines, and those that an earlier export of this format marked unless
  // `again` emptied the set.
  std::erase_if(entries, [&](const JournalEntry& e) { return e.lines.empty() || done.count(e.key) > 0; });
  std::stable_sort(entries.begin(), entries.end(), [](const JournalEntry& a, const JournalEntry& b) {
    return std::make_tuple(a.date, KindRank(a.kind), NumberOf(a)) < std::make_tuple(b.date, KindRank(b.kind), NumberOf(b));
  });
  return entries;
}

JournalExport ExportJournal(const archive::IssueArchive& archive, const Ledger& ledger, const JournalRequest& request,
                            const JournalSettings& settings) {
  const std::vector<JournalEntry> entries = JournalEntries(archive, ledger, request, settings);
  JournalExport out;
  out.bytes = WriteJournal(request.format, entries, settings);
  for (const JournalEntry& e : entries) out.keys.push_back(e.key);
  out.entries = static_cast<int>(entries.size());
  return out;
}

JournalExport WriteJournalFile(const archive::IssueArchive& archive, Ledger& ledger, const JournalRequest& request,
                               const JournalSettings& settings, const std::string& path) {
  JournalExport out = ExportJournal(archive, ledger, request, settings);
  WriteFileAtomically(path, out.bytes);
  if (!out.keys.empty()) out.batch = ledger.MarkExported(FormatKey(request.format), out.keys);
  return out;
}

}  // namespace qm::money
