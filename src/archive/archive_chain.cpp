/*
 * Builds the text whose SHA-256 hash seals each issued record and each entry row, and checks the
 * chain these rows form. Canonical writes one field per line, so any changed field changes the
 * hash; RatesText and RatesOf write and read the per-rate figures that a record keeps as one of
 * those fields. CheckChain walks records and entries merged into one order, in which each row's
 * previous hash names the row before it, and reports rows that were deleted, altered or unlinked.
 */
#include "archive/archive_chain.h"

#include <QStringList>

namespace qm::archive {
namespace {

constexpr const char* kTimeFormat = "yyyy-MM-dd HH:mm:ss";
constexpr const char* kDateFormat = "yyyy-MM-dd";

using namespace verify_reason;

class Lines {
 public:
  void Add(const std::string& field) {
    out_ += field;
    out_ += '\n';
  }
  void Add(std::int64_t n) { Add(std::to_string(n)); }
  // An absent number still writes an empty line, so every field after it keeps its place.
  void Add(const std::optional<std::int64_t>& n) { Add(n ? std::to_string(*n) : std::string()); }
  std::string Take() { return std::move(out_); }

 private:
  std::string out_;
};

const char* CategoryKey(TaxCategory c) {
  switch (c) {
    case TaxCategory::Standard: return "standard";
    case TaxCategory::Reduced: return "reduced";
    case TaxCategory::Outside: return "outside";
  }
  // Reached only for a value outside the three categories.
  return "standard";
}

}  // namespace

std::string Canonical(const IssuedRecord& r) {
  Lines out;
  out.Add(r.id);
  out.Add(r.issuedAt.toString(kTimeFormat).toStdString());
  out.Add(r.slipDate.toString(kDateFormat).toStdString());
  out.Add(static_cast<int>(r.kind));
  out.Add(r.slipNo);
  out.Add(r.customer);
  out.Add(r.customerCode);
  out.Add(r.total.Raw());
  out.Add(r.tax.Raw());
  out.Add(r.registNo);
  out.Add(ViaName(r.via));
  out.Add(r.target);
  out.Add(r.source);
  out.Add(r.file);
  out.Add(r.sha256);
  out.Add(r.corrects);
  out.Add(r.previous);
  // Written only when rates exist, so a record without them hashes over the lines above alone.
  if (!r.rates.empty()) out.Add(RatesText(r.rates));
  return out.Take();
}

std::string Canonical(const EntryRow& e) {
  Lines out;
  out.Add(e.id);
  out.Add(e.at.toString(kTimeFormat).toStdString());
  out.Add(e.after);
  out.Add(e.type);
  out.Add(e.record);
  out.Add(e.date.toString(kDateFormat).toStdString());
  out.Add(e.amount.Raw());
  out.Add(e.fee.Raw());
  out.Add(e.method);
  out.Add(e.memo);
  out.Add(e.reverses);
  out.Add(e.keys);
  out.Add(e.previous);
  return out.Take();
}

std::string RatesText(const std::vector<RateFigures>& rates) {
  std::string out;
  for (const RateFigures& r : rates) {
    if (!out.empty()) out += ';';
    // Each rate becomes one part shaped "key:rate:amount:tax:flag", where the flag is 1 when the
    // tax is included; parts are joined by ';'.
    out += std::string(CategoryKey(r.category)) + ":" + r.rate.ToDecimalText() + ":" + r.amount.ToDecimalText() +
           ":" + r.tax.ToDecimalText() + ":" + (r.included ? "1" : "0");
  }
  return out;
}

std::vector<RateFigures> RatesOf(std::string_view text) {
  std::vector<RateFigures> out;
  if (text.empty()) return out;
  for (const QString& part : QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).split(';')) {
    const QStringList f = part.split(':');
    // Any malformed part makes the whole result empty rather than partial: a wrong field count, an
    // unknown key, an unparsable number, or a flag other than 0 or 1.
    if (f.size() != 5) return {};
    RateFigures r;
    bool known = false;
    for (const TaxCategory c : {TaxCategory::Standard, TaxCategory::Reduced, TaxCategory::Outside})
      if (f[0] == QLatin1String(CategoryKey(c))) {
        r.category = c;
        known = true;
      }
    const auto rate = Currency::TryParseDecimal(f[1].toStdString());
    const auto amount = Currency::TryParseDecimal(f[2].toStdString());
    const auto tax = Currency::TryParseDecimal(f[3].toStdString());
    if (!known || !rate || !amount || !tax || (f[4] != QLatin1String("0") && f[4] != QLatin1String("1"))) return {};
    r.rate = *rate;
    r.amount = *amount;
    r.tax = *tax;
    r.included = f[4] == QLatin1String("1");
    out.push_back(r);
  }
  return out;
}

std::string EntryLabel(const EntryRow& e) {
  const std::string n = " " + std::to_string(e.id);
  if (e.type == kEntryPayment) return "入金" + n;
  if (e.type == kEntryDue) return "期日変更" + n;
  if (e.type == kEntryClose) return "対象外" + n;
  if (e.type == kEntryExport) return "仕訳出力" + n;
  // Any other type gets the general label.
  return "入金等" + n;
}

std::vector<VerifyProblem> CheckChain(const std::vector<IssuedRecord>& records, std::int64_t lastRecord,
                                      const std::vector<EntryRow>& entries, std::int64_t lastEntry,
                                      const std::function<void(const IssuedRecord&, std::vector<VerifyProblem>&)>& eachRecord) {
  std::vector<VerifyProblem> bad;
  const auto entryProblem = [&bad](std::int64_t id, const std::string& label, const char* reason) {
    // An entry problem carries 0 in the first slot and the entry id last, where a record problem
    // carries the record id first.
    bad.push_back({0, std::string(reason) + ": " + label, id});
  };
  const auto entriesDeleted = [&](std::int64_t from, std::int64_t to) {
    for (std::int64_t id = from; id <= to; ++id) entryProblem(id, "入金等 " + std::to_string(id), kEntryDeleted);
  };
  std::int64_t nextRecord = 1, nextEntry = 1;
  // A deleted entry's place is only known to lie between the entries around it: no link
  // inside that stretch is held against the rows (the deletion is said instead).
  bool entryGap = entries.empty() ? lastEntry > 0 : entries.front().id > 1;
  std::string previousHash;
  std::size_t i = 0, j = 0;
  while (i < records.size() || j < entries.size()) {
    // A record goes first when its id is at or before the record the entry follows, so an entry
    // with after = 3 comes after record 3 and before record 4.
    const bool record = j == entries.size() || (i < records.size() && records[i].id <= entries[j].after);
    // Records up to this place that are missing were deleted; a deleted record's place is known.
    const std::int64_t upTo = record ? records[i].id - 1 : entries[j].after;
    // A row placed right after a deletion skips the link check, because its true predecessor is
    // gone. For example, records 1 and 3 report record 2 as deleted, and record 3 is not compared
    // with record 1's hash.
    bool gap = entryGap;
    for (; nextRecord <= upTo; ++nextRecord) {
      bad.push_back({nextRecord, kRecordDeleted, 0});
      gap = true;
    }
    if (record) {
      const IssuedRecord& r = records[i++];
      nextRecord = r.id + 1;
      // The link is checked only when the row's own hash holds; an altered row is reported once.
      if (Sha256Hex(Canonical(r)) != r.hash) bad.push_back({r.id, kRecordAltered, 0});
      else if (!gap && r.previous != previousHash) bad.push_back({r.id, kChainBroken, 0});
      // The stored hash, not a recomputed one, is what the next row must name.
      previousHash = r.hash;
      if (eachRecord) eachRecord(r, bad);
    } else {
      const EntryRow& e = entries[j++];
      // Entry ids skipped before this one are reported as deleted under the general label, since
      // their own rows are gone.
      entriesDeleted(nextEntry, e.id - 1);
      nextEntry = e.id + 1;
      // True when entries are missing between this one and the next shown entry, or lastEntry. It
      // holds off link checks until that next entry is reached.
      entryGap = j < entries.size() ? entries[j].id > e.id + 1 : lastEntry > e.id;
      if (Sha256Hex(Canonical(e)) != e.hash) entryProblem(e.id, EntryLabel(e), kEntryAltered);
      else if (!gap && e.previous != previousHash) entryProblem(e.id, EntryLabel(e), kChainBroken);
      previousHash = e.hash;
    }
  }
  // Ids beyond the last shown row, up to lastRecord and lastEntry, were deleted at the end.
  for (; nextRecord <= lastRecord; ++nextRecord) bad.push_back({nextRecord, kRecordDeleted, 0});
  entriesDeleted(nextEntry, lastEntry);
  return bad;
}

}  // namespace qm::archive
