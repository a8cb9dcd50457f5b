#pragma once
// Which entries a journal file holds: those dated in a range, sales and/or payments, less
// what earlier exports of the same format have written unless asked again.
#include <QDate>

#include <cstdint>
#include <string>
#include <vector>

#include "archive/issue_archive.h"
#include "money/journal.h"
#include "money/ledger.h"

namespace qm::money {

struct JournalRequest {
  JournalFormat format = JournalFormat::Yayoi;
  QDate from, to;         // entry dates, ends included
  bool sales = true;      // sales and the reversals of corrected records
  bool payments = true;
  bool again = false;     // also what an earlier export of the format wrote
};

struct JournalExport {
  std::string bytes;
  std::vector<std::string> keys;  // in file order
  int entries = 0;
  std::int64_t batch = 0;  // the export batch that marked them; 0 when nothing was marked
};

// The entries of the request by date, then reversal before sale before payment, then by number.
std::vector<JournalEntry> JournalEntries(const archive::IssueArchive& archive, const Ledger& ledger,
                                         const JournalRequest& request, const JournalSettings& settings);

JournalExport ExportJournal(const archive::IssueArchive& archive, const Ledger& ledger, const JournalRequest& request,
                            const JournalSettings& settings);

// Writes the file atomically, then marks its entries exported: a file that could not be
// written leaves no mark, so the next export offers the entries again.
JournalExport WriteJournalFile(const archive::IssueArchive& archive, Ledger& ledger, const JournalRequest& request,
                               const JournalSettings& settings, const std::string& path);

}  // namespace qm::money
