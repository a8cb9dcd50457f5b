/*
 * Derives receivables and payments from the issue archive. A receivable is a correction chain of
 * invoice-kind records, and its paid sum, fees, due date and closing come from replaying the entry
 * rows kept against any record of that chain. ReadBook builds every chain at once for lists, and
 * ReadChain builds one chain for single lookups and checks; both go through Start, then Apply for
 * each entry in order, then Finish. Each change is one archive Append whose callback re-reads the
 * chain and validates, throwing before any row is returned. Export marks are entry rows too, read
 * back by Exported.
 */
#include "money/ledger.h"

#include <QString>
#include <QStringList>

#include <algorithm>
#include <array>
#include <map>
#include <unordered_map>

#include "base/error.h"
#include "money/ledger_messages.h"

namespace qm::money {

const char* StatusKey(ReceivableStatus status) {
  switch (status) {
    case ReceivableStatus::Unpaid: return "unpaid";
    case ReceivableStatus::Partial: return "partial";
    case ReceivableStatus::Paid: return "paid";
    case ReceivableStatus::Overpaid: return "overpaid";
    case ReceivableStatus::Closed: return "closed";
  }
  return "unpaid";
}

const char* StatusCaption(ReceivableStatus status) {
  switch (status) {
    case ReceivableStatus::Unpaid: return "未入金";
    case ReceivableStatus::Partial: return "一部入金";
    case ReceivableStatus::Paid: return "入金済";
    case ReceivableStatus::Overpaid: return "過入金";
    case ReceivableStatus::Closed: return "対象外";
  }
  return "未入金";
}

// A linear match against StatusKey, so every key StatusKey gives maps back to its status; anything
// else yields nullopt.
std::optional<ReceivableStatus> FindStatus(std::string_view key) {
  for (const ReceivableStatus s : {ReceivableStatus::Unpaid, ReceivableStatus::Partial, ReceivableStatus::Paid,
                                   ReceivableStatus::Overpaid, ReceivableStatus::Closed})
    if (key == StatusKey(s)) return s;
  return std::nullopt;
}

const char* MethodKey(PayMethod method) {
  switch (method) {
    case PayMethod::Transfer: return "transfer";
    case PayMethod::Cash: return "cash";
    case PayMethod::Offset: return "offset";
    case PayMethod::Other: return "other";
  }
  return "transfer";
}

const char* MethodCaption(PayMethod method) {
  switch (method) {
    case PayMethod::Transfer: return "振込";
    case PayMethod::Cash: return "現金";
    case PayMethod::Offset: return "相殺";
    case PayMethod::Other: return "その他";
  }
  return "振込";
}

std::optional<PayMethod> FindMethod(std::string_view key) {
  for (const PayMethod m : {PayMethod::Transfer, PayMethod::Cash, PayMethod::Offset, PayMethod::Other})
    if (key == MethodKey(m)) return m;
  return std::nullopt;
}

bool IsReceivableKind(TChartType kind) {
  return kind == TChartType::tcSeikyu || kind == TChartType::tcSeikyuMeisai || kind == TChartType::tcGoukeiSeikyu;
}

// The last day of the month after the slip's month. Stepping from the 1st keeps addMonths from
// clamping, so a slip on the 31st still lands on the last day of the next month. An invalid slip
// date gives an invalid due date.
QDate DefaultDue(const QDate& slipDate) {
  if (!slipDate.isValid()) return {};
  const QDate next = QDate(slipDate.year(), slipDate.month(), 1).addMonths(1);
  return QDate(next.year(), next.month(), next.daysInMonth());
}

// Overpaid counts as open; Paid and Closed do not.
std::vector<ReceivableStatus> OpenStatuses() {
  return {ReceivableStatus::Unpaid, ReceivableStatus::Partial, ReceivableStatus::Overpaid};
}

namespace {

using archive::EntryRow;
using archive::IssuedRecord;

constexpr std::array<TChartType, 3> kReceivableKinds{TChartType::tcSeikyu, TChartType::tcSeikyuMeisai,
                                                     TChartType::tcGoukeiSeikyu};

// A receivable as its chain (oldest first) makes it, before any entry.
Receivable Start(const std::vector<const IssuedRecord*>& chain) {
  // The latest record, the last of the chain, gives the receivable its id, slip, customer and
  // total; the default due date follows from its slip date.
  const IssuedRecord& latest = *chain.back();
  Receivable r;
  r.id = latest.id;
  r.records.reserve(chain.size());
  for (const IssuedRecord* record : chain) r.records.push_back(record->id);
  r.slipDate = latest.slipDate;
  r.kind = latest.kind;
  r.slipNo = latest.slipNo;
  r.customer = latest.customer;
  r.customerCode = latest.customerCode;
  r.total = latest.total;
  r.file = latest.file;
  r.due = DefaultDue(r.slipDate);
  return r;
}

// One entry on the chain. Entries come by number, so the latest due date wins; a
// receivable is closed once.
void Apply(Receivable& r, const EntryRow& e) {
  // Reversal rows carry a negated amount and fee, so adding them here takes the original payment
  // back out.
  if (e.type == archive::kEntryPayment) {
    r.paid += e.amount;
    r.fees += e.fee;
  } else if (e.type == archive::kEntryDue) {
    if (e.date.isValid()) r.due = e.date;
  } else if (e.type == archive::kEntryClose && r.status != ReceivableStatus::Closed) {
    r.status = ReceivableStatus::Closed;
    r.closeReason = e.memo;
  }
}

// The balance is what the total lacks after payments and fees: total 10000, paid 9780 and fee 220
// give balance 0 and status Paid. With nothing settled, a receivable is Unpaid only when its total
// is positive. Overdue needs a positive balance and a valid due date strictly before a valid asOf,
// so callers passing an invalid asOf never see overdue.
void Finish(Receivable& r, const QDate& asOf) {
  r.balance = r.total - r.paid - r.fees;
  const Currency settled = r.paid + r.fees;
  if (r.status != ReceivableStatus::Closed) {
    if (settled.IsZero()) r.status = r.total > Currency() ? ReceivableStatus::Unpaid : ReceivableStatus::Paid;
    else if (settled < r.total) r.status = ReceivableStatus::Partial;
    else if (settled == r.total) r.status = ReceivableStatus::Paid;
    else r.status = ReceivableStatus::Overpaid;
  }
  r.overdue = r.status != ReceivableStatus::Closed && r.balance > Currency() && r.due.isValid() && asOf.isValid() &&
              r.due < asOf;
}

Payment PaymentOf(const EntryRow& e, const Receivable& r) {
  Payment p;
  p.id = e.id;
  p.receivable = r.id;
  // An entry without a record is booked on the receivable's own id; an unknown method key becomes
  // Other.
  p.record = e.record.value_or(r.id);
  p.date = e.date;
  p.amount = e.amount;
  p.fee = e.fee;
  p.method = FindMethod(e.method).value_or(PayMethod::Other);
  p.memo = e.memo;
  p.reverses = e.reverses;
  p.enteredAt = e.at;
  p.customer = r.customer;
  p.customerCode = r.customerCode;
  p.slipNo = r.slipNo;
  return p;
}

bool Contains(const std::string& text, const std::string& part) {
  // An empty search text matches everything.
  return part.empty() || text.find(part) != std::string::npos;
}

bool InRange(const QDate& date, const std::optional<QDate>& from, const std::optional<QDate>& to) {
  // An unset bound leaves that end open.
  return (!from || date >= *from) && (!to || date <= *to);
}

// Every receivable of the archive, read once: the records of the invoice kinds and the
// entries of the types asked for, put together in memory.
struct Book {
  std::vector<IssuedRecord> records;
  std::vector<EntryRow> entries;
  std::vector<Receivable> receivables;
  std::unordered_map<std::int64_t, std::size_t> chainOf;  // record number → receivable
};

// `whole` reads the entries of `entryTypes` with every field, their times too; else the
// sums and rows a list of receivables needs. With a customer text only the chains that
// name it are read, and the entries on them (their latest record is judged by the caller).
Book ReadBook(const archive::IssueArchive& archive, const std::vector<std::string>& entryTypes, const QDate& asOf,
              bool whole, const std::string& customer = {}) {
  Book book;
  const std::vector<TChartType> kinds(kReceivableKinds.begin(), kReceivableKinds.end());
  book.records = customer.empty() ? archive.Listed(kinds) : archive.ListedChains(kinds, customer);
  // A correction names an earlier record, so in number order its chain is already there.
  std::vector<std::vector<const IssuedRecord*>> chains;
  book.chainOf.reserve(book.records.size());
  for (const IssuedRecord& r : book.records) {
    // A record whose corrected record is not in the listing starts a chain of its own.
    const auto corrected = r.corrects ? book.chainOf.find(*r.corrects) : book.chainOf.end();
    const std::size_t chain = corrected != book.chainOf.end() ? corrected->second : chains.size();
    // Chains and receivables share indices, and chainOf maps every record of a chain to that
    // index.
    if (chain == chains.size()) chains.emplace_back();
    chains[chain].push_back(&r);
    book.chainOf.emplace(r.id, chain);
  }
  book.receivables.reserve(chains.size());
  for (const auto& chain : chains) book.receivables.push_back(Start(chain));
  // For lists only the entry sums are read, and entryTypes is ignored.
  if (!whole) {
    book.entries = archive.EntrySumsForLists(kinds, customer);
  } else if (customer.empty()) {
    book.entries = archive.Entries(entryTypes);
  } else {
    book.entries = archive.EntriesOnChains(entryTypes, kinds, customer);
  }
  // Entries without a record, or on a record outside the book, change no receivable.
  for (const EntryRow& e : book.entries)
    if (e.record)
      if (const auto at = book.chainOf.find(*e.record); at != book.chainOf.end()) Apply(book.receivables[at->second], e);
  for (Receivable& r : book.receivables) Finish(r, asOf);
  return book;
}

// One receivable and the entries on it, read through the record's chain only.
struct ChainView {
  Receivable receivable;
  std::vector<EntryRow> entries;
};

ChainView ReadChain(const archive::IssueArchive& archive, std::int64_t anyRecord, const QDate& asOf) {
  // Every record of the chain, whichever of its records was named; an empty chain means the record
  // is unknown.
  const std::vector<IssuedRecord> chain = archive.CorrectionChain(anyRecord);
  if (chain.empty()) throw Error(msg::UnknownRecord(anyRecord));
  const IssuedRecord& record =
      *std::find_if(chain.begin(), chain.end(), [&](const IssuedRecord& r) { return r.id == anyRecord; });
  // Only invoice-kind records have a receivable; any other kind throws, naming the kind.
  if (!IsReceivableKind(record.kind)) throw Error(msg::NotAnInvoice(anyRecord, KindOf(record.kind).name));
  std::vector<const IssuedRecord*> links;
  for (const IssuedRecord& r : chain) links.push_back(&r);
  ChainView view;
  view.receivable = Start(links);
  // Entries on all of the chain's record numbers, so entries kept against earlier records still
  // count.
  view.entries = archive.EntriesOn(view.receivable.records);
  for (const EntryRow& e : view.entries) Apply(view.receivable, e);
  Finish(view.receivable, asOf);
  return view;
}

}  // namespace

Ledger::Ledger(archive::IssueArchive& archive) : archive_(archive) {}

// Reads list sums only, then filters on customer text, slip date, overdue and status, where an
// empty status list passes all. The result is ordered by slip date, then id.
std::vector<Receivable> Ledger::Receivables(const ReceivableFilter& filter, const QDate& asOf) const {
  Book book = ReadBook(archive_, {}, asOf, false, filter.customer);
  std::vector<Receivable> out;
  for (Receivable& r : book.receivables) {
    if (!Contains(r.customer, filter.customer) || !InRange(r.slipDate, filter.from, filter.to)) continue;
    if (filter.overdueOnly && !r.overdue) continue;
    if (!filter.statuses.empty() &&
        std::find(filter.statuses.begin(), filter.statuses.end(), r.status) == filter.statuses.end())
      continue;
    out.push_back(std::move(r));
  }
  std::sort(out.begin(), out.end(), [](const Receivable& a, const Receivable& b) {
    return a.slipDate != b.slipDate ? a.slipDate < b.slipDate : a.id < b.id;
  });
  return out;
}

Receivable Ledger::MustFindReceivable(std::int64_t anyRecordOfChain, const QDate& asOf) const {
  return ReadChain(archive_, anyRecordOfChain, asOf).receivable;
}

std::vector<Payment> Ledger::Payments(const PaymentFilter& filter) const {
  // No asOf, so overdue is never set on the receivables used here; only payment entries are read.
  const Book book = ReadBook(archive_, {archive::kEntryPayment}, QDate(), true, filter.customer);
  std::vector<Payment> out;
  for (const EntryRow& e : book.entries) {
    if (!e.record || !InRange(e.date, filter.from, filter.to)) continue;
    const auto at = book.chainOf.find(*e.record);
    // Payments on records outside the invoice chains are left out.
    if (at == book.chainOf.end()) continue;
    const Receivable& r = book.receivables[at->second];
    if (Contains(r.customer, filter.customer)) out.push_back(PaymentOf(e, r));
  }
  // Stable, so payments of one date keep the order in which the archive returned them.
  std::stable_sort(out.begin(), out.end(), [](const Payment& a, const Payment& b) { return a.date < b.date; });
  return out;
}

Payment Ledger::AddPayment(std::int64_t anyRecordOfChain, const PaymentInput& input) {
  Receivable receivable;
  // Validation runs inside the Append callback after the chain is read, so an unknown record fails
  // before the input checks, and a failing check returns no row to keep.
  const EntryRow kept = archive_.Append([&] {
    receivable = ReadChain(archive_, anyRecordOfChain, QDate()).receivable;
    if (!input.date.isValid()) throw Error(msg::kBadPaymentDate);
    // The amount must be positive; a zero fee is allowed.
    if (input.amount <= Currency()) throw Error(msg::kAmountNotPositive);
    if (input.fee < Currency()) throw Error(msg::kFeeNegative);
    if (receivable.status == ReceivableStatus::Closed) throw Error(msg::Closed(receivable.closeReason));
    EntryRow row;
    row.type = archive::kEntryPayment;
    // The row names the record given, which may be an earlier one of the chain; PaymentOf reports
    // it against the receivable's latest id.
    row.record = anyRecordOfChain;
    row.date = input.date;
    row.amount = input.amount;
    row.fee = input.fee;
    row.method = MethodKey(input.method);
    row.memo = input.memo;
    return row;
  });
  return PaymentOf(kept, receivable);
}

// Only a plain payment that is not yet reversed can be reversed. The new row negates its amount
// and fee on the same record, so a payment of 5000 with a fee of 440 is undone by -5000 and -440,
// with the reversed id kept in reverses.
Payment Ledger::Reverse(std::int64_t paymentId, const QDate& date) {
  Receivable receivable;
  const EntryRow kept = archive_.Append([&] {
    const std::optional<EntryRow> original = archive_.FindEntry(paymentId);
    if (!original || original->type != archive::kEntryPayment || !original->record)
      throw Error(msg::UnknownPayment(paymentId));
    if (original->reverses) throw Error(msg::IsAReversal(paymentId));
    const ChainView view = ReadChain(archive_, *original->record, QDate());
    // Looks for an existing reversal among all the entries of the chain.
    if (std::any_of(view.entries.begin(), view.entries.end(),
                    [&](const EntryRow& e) { return e.reverses == paymentId; }))
      throw Error(msg::AlreadyReversed(paymentId));
    if (!date.isValid()) throw Error(msg::kBadPaymentDate);
    receivable = view.receivable;
    EntryRow row;
    row.type = archive::kEntryPayment;
    row.record = original->record;
    row.date = date;
    row.amount = -original->amount;
    row.fee = -original->fee;
    row.method = original->method;
    row.reverses = paymentId;
    return row;
  });
  return PaymentOf(kept, receivable);
}

void Ledger::ChangeDue(std::int64_t anyRecordOfChain, const QDate& due) {
  archive_.Append([&] {
    // Read only for its checks: an unknown or non-invoice record throws before the due date is
    // looked at. Apply lets the last valid due entry win.
    ReadChain(archive_, anyRecordOfChain, QDate());
    if (!due.isValid()) throw Error(msg::kBadDue);
    EntryRow row;
    row.type = archive::kEntryDue;
    row.record = anyRecordOfChain;
    row.date = due;
    return row;
  });
}

void Ledger::Close(std::int64_t anyRecordOfChain, const std::string& reason) {
  archive_.Append([&] {
    const Receivable r = ReadChain(archive_, anyRecordOfChain, QDate()).receivable;
    // A reason that is blank after trimming is rejected, and a receivable is closed only once.
    if (QString::fromStdString(reason).trimmed().isEmpty()) throw Error(msg::kBlankReason);
    if (r.status == ReceivableStatus::Closed) throw Error(msg::AlreadyClosed(r.closeReason));
    EntryRow row;
    row.type = archive::kEntryClose;
    row.record = anyRecordOfChain;
    row.memo = reason;
    return row;
  });
}

// Export rows hold the format key in memo and their keys joined by newlines; the marks of every
// batch for the format are merged here.
std::set<std::string> Ledger::Exported(const std::string& format) const {
  std::set<std::string> keys;
  for (const EntryRow& e : archive_.Entries({archive::kEntryExport})) {
    if (e.memo != format) continue;
    for (const QString& key : QString::fromStdString(e.keys).split('\n', Qt::SkipEmptyParts))
      keys.insert(key.toStdString());
  }
  return keys;
}

std::int64_t Ledger::MarkExported(const std::string& format, const std::vector<std::string>& keys) {
  if (format.empty()) throw Error(msg::kNoFormat);
  return archive_
      .Append([&] {
        EntryRow row;
        row.type = archive::kEntryExport;
        row.memo = format;
        // Keys are joined with newlines, the split that Exported undoes; the kept row's id is the
        // batch number returned.
        for (const std::string& key : keys) row.keys += (row.keys.empty() ? "" : "\n") + key;
        return row;
      })
      .id;
}

std::vector<CustomerBalance> BalancesByCustomer(const std::vector<Receivable>& receivables) {
  // Grouped by name and code together, so one name with two codes gives two balances, ordered by
  // name then code. Closed receivables are left out.
  std::map<std::pair<std::string, std::string>, CustomerBalance> by;
  for (const Receivable& r : receivables) {
    if (r.status == ReceivableStatus::Closed) continue;
    CustomerBalance& b = by[{r.customer, r.customerCode}];
    b.customer = r.customer;
    b.customerCode = r.customerCode;
    b.balance += r.balance;
    ++b.count;
  }
  std::vector<CustomerBalance> out;
  out.reserve(by.size());
  for (auto& [key, b] : by) out.push_back(std::move(b));
  return out;
}

// The per-customer balances already exclude closed receivables, so this sum is the open total.
Currency TotalBalance(const std::vector<CustomerBalance>& balances) {
  Currency total;
  for (const CustomerBalance& b : balances) total += b.balance;
  return total;
}

}  // namespace qm::money
