// The one chain over issued records and appended entries: what a row is hashed as, rows
// of both tables linking in chain order, verification naming an edited, deleted or
// relinked entry (edited with the sqlite3 tool), an index made before entries and rates
// existed, corrections of un-numbered documents, and a data folder given relatively.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <functional>

#include "archive/archive_chain.h"
#include "base/atomic_file.h"
#include "support/archive_rows.h"

namespace qm::archive {
namespace {

using test::ArchiveRows;

// Two rate rows used wherever a record carries rates; as text they become
// "standard:10:10000:1000:0;reduced:8:5400:400:1", with rows joined by semicolons, fields by
// colons, and the last field written as 0 or 1.
std::vector<RateFigures> TwoRates() {
  return {{TaxCategory::Standard, Currency::FromYen(10), Currency::FromYen(10000), Currency::FromYen(1000), false},
          {TaxCategory::Reduced, Currency::FromYen(8), Currency::ParseDecimal("5400"), Currency::FromYen(400), true}};
}

// Pins the exact text a record is hashed as, so any change to Canonical that would alter the
// hashes of records already in an index shows up here.
TEST(ArchiveChainTest, ARecordIsHashedAsBeforeUnlessItHasRates) {
  IssuedRecord r;
  r.id = 7;
  r.issuedAt = QDateTime(QDate(2026, 5, 1), QTime(8, 9, 10));
  r.slipDate = QDate(2026, 4, 30);
  r.kind = TChartType::tcSeikyu;
  r.slipNo = "N7";
  r.customer = "山田";
  r.total = Currency::FromYen(11000);
  r.tax = Currency::FromYen(1000);
  r.file = "issued/2026/x.pdf";
  r.sha256 = "ab";
  r.corrects = 3;
  r.previous = "cd";
  // One field per line, each ending in a newline, with unset fields as empty lines. Money is
  // written at ten thousand times the yen: 11000 becomes 110000000 and 1000 becomes 10000000. A
  // record without rates must give exactly this text, so that hashes made before rates existed
  // still match.
  const std::string old = "7\n2026-05-01 08:09:10\n2026-04-30\n3\nN7\n山田\n\n110000000\n10000000\n\npdf\n\n\nissued/2026/x.pdf\nab\n3\ncd\n";
  EXPECT_EQ(Canonical(r), old);
  r.rates = TwoRates();
  // Rates add one line at the end and leave every earlier line as it was; unlike the record's own
  // figures, the rate amounts appear as plain yen.
  EXPECT_EQ(Canonical(r), old + "standard:10:10000:1000:0;reduced:8:5400:400:1\n");
  EXPECT_EQ(RatesOf(RatesText(r.rates)).size(), 2u);
  // Parsing the text and writing it out again gives the same text, so a stored rates column
  // round-trips without moving the hash.
  EXPECT_EQ(RatesText(RatesOf(RatesText(r.rates))), RatesText(r.rates));
  // One unreadable amount makes the whole text parse to nothing, not to the rows before it.
  EXPECT_TRUE(RatesOf("standard:10:1:x:0").empty());
}

using Found = std::vector<std::tuple<std::int64_t, std::string, std::int64_t>>;

class ChainRows : public ArchiveRows {
 public:
  // Appends a payment of the given yen against a record, dated 2026-12-20, and returns the row as
  // the archive stored it, with its chain fields filled in.
  EntryRow Pay(std::int64_t record, long long yen) {
    return archive_.Append([&] {
      EntryRow e;
      e.type = kEntryPayment;
      e.record = record;
      e.date = QDate(2026, 12, 20);
      e.amount = Currency::FromYen(yen);
      return e;
    });
  }
  // Record 1, payments 1 and 2, record 2 (with rates), a due-date change 3.
  void Build() {
    Issue(TChartType::tcSeikyu, "A", QDate(2026, 12, 1), "甲", 11000);
    Pay(1, 1000);
    Pay(1, 2000);
    IssueFacts f;
    f.kind = TChartType::tcSeikyu;
    f.slipNo = "B";
    f.slipDate = QDate(2026, 12, 2);
    f.rates = TwoRates();
    // Archived directly rather than through Issue, so that the facts can carry rates; it becomes
    // record 2 and chains onto payment 2.
    archive_.Archive(f, "%PDF-1.3\n%%EOF\n");
    archive_.Append([] {
      EntryRow e;
      e.type = kEntryDue;
      e.record = 2;
      e.date = QDate(2027, 3, 31);
      return e;
    });
  }
  // Flattens Verify's problems to (id, reason, entry) tuples so that a whole expected list
  // compares at once. Entry problems carry id 0 and the entry number; record problems carry the
  // record id and entry 0.
  Found Problems() {
    Found out;
    for (const VerifyProblem& p : archive_.Verify().bad) out.emplace_back(p.id, p.reason, p.entry);
    return out;
  }
};

TEST(ArchiveChainTest, RecordsAndEntriesLinkInChainOrder) {
  ChainRows rows;
  rows.Build();
  IssueArchive& archive = rows.archive_;
  const std::vector<IssuedRecord> records = archive.All();
  const std::vector<EntryRow> entries = archive.Entries();
  ASSERT_EQ(records.size(), 2u);
  ASSERT_EQ(entries.size(), 3u);
  // The chain order is record 1, payment 1, payment 2, record 2, due change 3, and each row's
  // previous is the hash of the row before it, across both tables.
  EXPECT_EQ(entries[0].previous, records[0].hash);
  EXPECT_EQ(entries[1].previous, entries[0].hash);
  EXPECT_EQ(records[1].previous, entries[1].hash);  // a record issued after payments chains onto them
  EXPECT_EQ(entries[2].previous, records[1].hash);
  // after is 1 for the first payment and 2 for the due change: the record each one follows in the
  // chain.
  EXPECT_EQ(entries[0].after, 1);
  EXPECT_EQ(entries[2].after, 2);
  EXPECT_EQ(entries[0].at, rows.clock_.Now());
  EXPECT_EQ(RatesText(records[1].rates), RatesText(TwoRates()));
  EXPECT_TRUE(records[0].rates.empty());
  // Entries filters by type and EntriesOn by record id; record 1 has the two payments.
  EXPECT_EQ(archive.Entries({kEntryDue}).size(), 1u);
  EXPECT_EQ(archive.EntriesOn({1}).size(), 2u);
  EXPECT_TRUE(rows.Problems().empty());
}

TEST(ArchiveChainTest, VerifyNamesTheEntryThatWasEditedDeletedOrRelinked) {
  // Gives payment 2 a new previous link and recomputes its hash over the new text, so the row
  // checks out on its own and only its link to payment 1 is wrong.
  const auto relink = [](ArchiveRows& rows) {
    EntryRow e = *rows.archive_.FindEntry(2);
    e.previous = std::string(64, '0');
    rows.Sql("UPDATE entries SET previous = '" + e.previous + "', hash = '" + Sha256Hex(Canonical(e)) +
             "' WHERE id = 2");
  };
  const auto sql = [](const std::string& statement) {
    return [statement](ArchiveRows& rows) { rows.Sql(statement); };
  };
  const struct {
    const char* name;
    std::function<void(ArchiveRows&)> change;
    Found expected;
  } cases[] = {
      {"payment edited", sql("UPDATE entries SET amount = amount + 10000 WHERE id = 2"),
       {{0, "入金等の記録が変更されています: 入金 2", 2}}},
      {"due date edited", sql("UPDATE entries SET date = '2028-01-01' WHERE id = 3"),
       {{0, "入金等の記録が変更されています: 期日変更 3", 3}}},
      {"payment deleted", sql("DELETE FROM entries WHERE id = 2"), {{0, "入金等の記録が削除されています: 入金等 2", 2}}},
      {"first payment deleted", sql("DELETE FROM entries WHERE id = 1"),
       {{0, "入金等の記録が削除されています: 入金等 1", 1}}},
      {"last entry deleted", sql("DELETE FROM entries WHERE id = 3"),
       {{0, "入金等の記録が削除されています: 入金等 3", 3}}},
      {"record after payments deleted", sql("DELETE FROM issued WHERE id = 2"), {{2, "記録が削除されています", 0}}},
      {"rates edited", sql("UPDATE issued SET rates = replace(rates, '10000', '10001') WHERE id = 2"),
       {{2, "記録が変更されています", 0}}},
      // Its hash made anew for the new link: the record after it no longer links either.
      {"payment relinked", relink,
       {{0, "前の記録とつながっていません: 入金 2", 2}, {2, "前の記録とつながっていません", 0}}},
  };
  for (const auto& c : cases) {
    ChainRows rows;
    rows.Build();
    ASSERT_TRUE(rows.Problems().empty()) << c.name;
    c.change(rows);
    // An edited entry is named by its type and number, while a deleted one gets the generic label.
    // Deleting record 2 reports only that deletion, not a broken link for the due change chained
    // onto it.
    EXPECT_EQ(rows.Problems(), c.expected) << c.name;
  }
}

TEST(ArchiveChainTest, AnIndexMadeBeforeEntriesAndRatesVerifiesAndChainsOn) {
  ChainRows rows;
  rows.Issue(TChartType::tcSeikyu, "A", QDate(2026, 12, 1), "甲", 11000);
  rows.Issue(TChartType::tcMitumori, "M", QDate(2026, 12, 1), "乙", 5000);
  const std::vector<IssuedRecord> before = rows.archive_.All();
  // Drops the entries table and the rates column, leaving the index as one made before either
  // existed.
  rows.Sql("DROP TABLE entries; ALTER TABLE issued DROP COLUMN rates;");
  ASSERT_EQ(test::Sqlite(rows.archive_.IndexPath(), "SELECT name FROM sqlite_master WHERE name = 'entries'"), "");

  // The archive still reads such an index, and each hash equals the one read before the drop,
  // because a record without rates is hashed as before.
  const std::vector<IssuedRecord> after = rows.archive_.All();
  ASSERT_EQ(after.size(), 2u);
  for (std::size_t i = 0; i < after.size(); ++i) EXPECT_EQ(after[i].hash, before[i].hash);
  EXPECT_TRUE(rows.Problems().empty());
  // Appending works on an index that had no entries table, and the first entry links to the last
  // record, record 2.
  const EntryRow paid = rows.Pay(1, 500);
  EXPECT_EQ(paid.previous, before[1].hash);
  rows.Issue(TChartType::tcSeikyu, "B", QDate(2026, 12, 2), "甲", 2200);
  // A record issued afterwards links onto that payment, so the chain runs on across both tables.
  EXPECT_EQ(rows.archive_.All().back().previous, paid.hash);
  EXPECT_TRUE(rows.Problems().empty());
}

TEST(ArchiveChainTest, AnUnnumberedDocumentIsKnownByTheFileItWasSavedAs) {
  ChainRows rows;
  const QDate d(2026, 12, 1);
  // Issues one document with the given kind, slip number and saved file, always on the same day
  // and for the same customer, and returns what the new record corrects.
  const auto issue = [&](TChartType kind, const std::string& slipNo, const std::string& source) {
    rows.Issue(kind, slipNo, d, "甲", 1000, source);
    return rows.archive_.All().back().corrects;
  };
  using K = TChartType;
  const struct {
    K kind;
    const char* slipNo;
    const char* source;
    std::optional<std::int64_t> corrects;
  } issues[] = {
      {K::tcSeikyu, "", "a.QM1", std::nullopt},  // 1
      {K::tcSeikyu, "", "a.QM1", 1},             // 2: the same saved file again
      {K::tcNouhin, "", "a.QM1", std::nullopt},  // 3: another kind
      {K::tcSeikyu, "", "b.QM1", std::nullopt},  // 4: another file
      {K::tcSeikyu, "", "", std::nullopt},       // 5: never saved
      {K::tcSeikyu, "", "", std::nullopt},       // 6: never saved, never linked
      {K::tcSeikyu, "N1", "a.QM1", std::nullopt},  // 7: numbered ones go by their number
      {K::tcSeikyu, "", "a.QM1", 2},             // 8
      {K::tcSeikyu, "N1", "c.QM1", 7},           // 9
  };
  // An un-numbered document corrects the latest earlier un-numbered record of the same kind and
  // file: issue 8 corrects 2 and passes over 7, which has a number. A numbered one goes by its
  // number whatever the file, so issue 9 corrects 7. Documents never saved correct nothing.
  int n = 0;
  for (const auto& i : issues) EXPECT_EQ(issue(i.kind, i.slipNo, i.source), i.corrects) << "issue " << ++n;
}

TEST(ArchiveChainTest, TheArchiveDoesNotDependOnHowTheDataFolderIsNamed) {
  ChainRows rows;
  const QString home = QDir::currentPath();
  // Makes the temporary folder the working directory, so that the relative "data/" resolves inside
  // it.
  ASSERT_TRUE(QDir::setCurrent(rows.dir_.path()));
  // Restores the previous working directory when the test ends, also when an ASSERT returns early,
  // so later tests start where they expect.
  struct Back {
    QString to;
    ~Back() { QDir::setCurrent(to); }
  } back{home};
  IssueArchive relative{DataFolder("data/")};
  IssueFacts f;
  f.kind = TChartType::tcSeikyu;
  f.slipNo = "R1";
  f.slipDate = QDate(2026, 12, 1);
  const IssuedRecord r = relative.Archive(f, "%PDF-1.3\n%%EOF\n");
  // With no customer and no total, the name takes 名称なし and 0.
  EXPECT_EQ(r.file, "issued/2026/20261201_名称なし_0_請求書_1.pdf");
  EXPECT_TRUE(QFile::exists(rows.dir_.filePath(QString::fromStdString("data/" + r.file))));
  const auto problems = [](const VerifyResult& v) {
    Found out;
    for (const VerifyProblem& p : v.bad) out.emplace_back(p.id, p.reason, p.entry);
    return out;
  };
  IssueArchive absolute{DataFolder(rows.dir_.filePath("data").toStdString() + "/")};
  // Both archives verify the record written through the relative one, so what is stored does not
  // hold the folder as it was given.
  EXPECT_EQ(problems(relative.Verify()), Found{});
  EXPECT_EQ(problems(absolute.Verify()), Found{});
  // A PDF put there is named alike through either.
  WriteFileAtomically(rows.dir_.filePath("data/issued/2026/x.pdf").toStdString(), "%PDF");
  // The stray PDF is reported relative to the archive folder, identically through either archive.
  const Found planted{{0, "記録のないPDFです: issued/2026/x.pdf", 0}};
  EXPECT_EQ(problems(relative.Verify()), planted);
  EXPECT_EQ(problems(absolute.Verify()), planted);
}

}  // namespace
}  // namespace qm::archive
