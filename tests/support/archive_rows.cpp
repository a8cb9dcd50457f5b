/*
 * Fills and inspects an issued-documents archive for tests. Issue turns a few values into issue
 * facts and archives a tiny PDF-like text for them. Sqlite runs one statement through the sqlite3
 * tool, and Sql closes the archive before running its statement on the archive's index file.
 */
#include "support/archive_rows.h"

#include <QProcess>

#include "base/error.h"

namespace qm::test {

std::string Sqlite(const std::string& db, const std::string& sql) {
  QProcess p;
  p.start(QStringLiteral("sqlite3"), {QString::fromStdString(db), QString::fromStdString(sql)});
  // The tool gets up to 30 s; a timeout or a non-zero exit throws with the tool's standard error.
  if (!p.waitForFinished(30000) || p.exitCode() != 0)
    throw Error("sqlite3: " + p.readAllStandardError().toStdString());
  return p.readAllStandardOutput().toStdString();
}

std::int64_t ArchiveRows::Issue(TChartType kind, const std::string& slipNo, const QDate& slipDate,
                                const std::string& customer, long long total, const std::string& source) {
  archive::IssueFacts f;
  f.kind = kind;
  f.slipNo = slipNo;
  f.slipDate = slipDate;
  f.customer = customer;
  f.customerCode = "C-" + customer;
  f.total = Currency::FromYen(total);
  // The tax is total / 11 in integer division; for example 11000 gives 1000 and 10000 gives 909.
  f.tax = Currency::FromYen(total / 11);
  f.source = source;
  // The body includes the slip number and the customer, so issues that differ in either archive
  // different bytes.
  return archive_.Archive(f, "%PDF-1.3\n% " + slipNo + customer + "\n%%EOF\n").id;
}

std::string ArchiveRows::Sql(const std::string& sql) {
  archive_.Close();
  return Sqlite(archive_.IndexPath(), sql);
}

}  // namespace qm::test
