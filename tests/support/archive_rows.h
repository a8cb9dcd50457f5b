#pragma once
// An issued-documents archive on a real SQLite file in a temporary data folder, for the
// tests of the archive's chain and of the ledger over it, and the sqlite3 tool to edit
// the file behind the program's back.
#include <QDateTime>
#include <QString>
#include <QTemporaryDir>

#include <string>

#include "archive/issue_archive.h"
#include "base/clock.h"
#include "base/data_folders.h"

namespace qm::test {

// A clock the test moves on.
class MovingClock final : public Clock {
 public:
  QDateTime Now() const override { return at_; }
  void Set(const QDateTime& at) { at_ = at; }

 private:
  QDateTime at_{QDate(2026, 12, 10), QTime(9, 15, 30)};
};

// Runs one statement with the sqlite3 tool; answers what it printed, or throws when it fails.
std::string Sqlite(const std::string& db, const std::string& sql);

class ArchiveRows {
 public:
  ArchiveRows() : folder_(dir_.path().toStdString() + "/"), archive_(folder_, clock_) {}

  // Issues a document with a small PDF; answers its record number.
  std::int64_t Issue(TChartType kind, const std::string& slipNo, const QDate& slipDate, const std::string& customer,
                     long long total, const std::string& source = "");
  // Runs SQL on the index, the archive letting go of it first.
  std::string Sql(const std::string& sql);

  QTemporaryDir dir_;
  DataFolder folder_;
  MovingClock clock_;
  archive::IssueArchive archive_;
};

}  // namespace qm::test
