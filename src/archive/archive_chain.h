#pragma once
// The one hash chain over the archive's two tables: issued record i stands at (i, 0), an
// entry e at (e.after, 1, e.id), and every row holds the hash of the row before it in
// that order. What a row is hashed as, and the walk that proves the chain.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "archive/issue_archive.h"

namespace qm::archive {

// Reasons a row fails verification.
namespace verify_reason {
inline constexpr const char* kPdfMissing = "PDFがありません";
inline constexpr const char* kPdfAltered = "PDFが変更されています";
inline constexpr const char* kRecordAltered = "記録が変更されています";
inline constexpr const char* kChainBroken = "前の記録とつながっていません";
inline constexpr const char* kRecordDeleted = "記録が削除されています";
inline constexpr const char* kPdfWithoutRecord = "記録のないPDFです";
inline constexpr const char* kEntryAltered = "入金等の記録が変更されています";
inline constexpr const char* kEntryDeleted = "入金等の記録が削除されています";
}  // namespace verify_reason

// The rows as hashed: every field but the hash, one a line, in a fixed order. A record
// without per-rate figures is hashed as before they were kept.
std::string Canonical(const IssuedRecord& r);
std::string Canonical(const EntryRow& e);

// The per-rate figures as stored and hashed: "category:rate:amount:tax:included" joined
// by ";", figures as decimal texts. RatesOf reads it back; text it cannot read gives no
// figures (and then the record's hash no longer matches).
std::string RatesText(const std::vector<RateFigures>& rates);
std::vector<RateFigures> RatesOf(std::string_view text);

// Who an entry is in a report: "入金 5", "期日変更 6", "対象外 7", "仕訳出力 8".
std::string EntryLabel(const EntryRow& e);

// Walks both tables in chain order. `lastRecord` and `lastEntry` are the highest numbers
// ever given (the tables' sequences), so a deleted last row shows too; `eachRecord` adds
// what else a record may fail by (its PDF) right after the record's own problems.
std::vector<VerifyProblem> CheckChain(const std::vector<IssuedRecord>& records, std::int64_t lastRecord,
                                      const std::vector<EntryRow>& entries, std::int64_t lastEntry,
                                      const std::function<void(const IssuedRecord&, std::vector<VerifyProblem>&)>& eachRecord);

}  // namespace qm::archive
