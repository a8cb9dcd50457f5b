// qm receivables, qm payments and qm journal over invoices issued with qm pdf: the
// receivables' JSON, payments and their reversal, the refusals that write nothing, and
// the journal file of a month.
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>

#include "base/cp932.h"
#include "cli_test_support.h"

namespace qmtest {
namespace {

// Parses a command's standard output as a JSON array; output that is not an array yields an empty
// one, so a size check fails instead of crashing.
QJsonArray Array(const CliResult& r) { return QJsonDocument::fromJson(r.out).array(); }

// Fixture for the money commands: Issue creates archive records through the same build and pdf
// steps a user takes, and the other helpers wrap the read and write commands with fixed days, so
// results do not depend on the day the test runs.
class QmMoneyTest : public CliTest {
 protected:
  // Issues an invoice of one line of `price` (10 % on top) with qm pdf; its record's id.
  int Issue(const QString& name, const QString& customer, const QString& slipNo, int price,
            const QString& kind = "tcSeikyu", const QString& mm = "11") {
    // The placeholders fill in order: the customer goes into %1 twice (name and code, so the code
    // is "K-" plus the name), the price into %2, and the slip number and month into %3 and %4; the
    // era year and the day are fixed, so the month alone decides the SlipDate the tests assert.
    const QString json = QString(R"({"CustomerInfo": {"CustomerName1": "%1", "CustomerCode": "K-%1"},
      "SlipCodeStr": "%3", "SlipDateStrYY": "令和08", "SlipDateStrMM": "%4", "SlipDateStrDD": "10", "TaxRate": 10,
      "Lines": [{"Name": "工事", "Num": 1, "Price": %2}]})")
                             .arg(customer)
                             .arg(price)
                             .arg(slipNo, mm);
    Write(name + ".json", json.toUtf8());
    // --calc fills in the totals, so a price of 100000 at the 10 % rate becomes a record of
    // 110000.
    EXPECT_EQ(Run({"build", name + ".json", name + ".QM1", "--calc"}).exit, 0);
    // Issuing the PDF is what records the document in the archive; "issued ls" afterwards lists it
    // last.
    const CliResult pdf = Run({"pdf", kind, name + ".QM1", name + ".pdf"});
    EXPECT_EQ(pdf.exit, 0) << pdf.err.toStdString();
    const QJsonArray records = Array(Run({"issued", "ls"}));
    // Returns 0 when the archive lists nothing, which no test uses as a real id.
    return records.isEmpty() ? 0 : records.last().toObject().value("Id").toInt();
  }

  QJsonArray Receivables(const QStringList& options = {}) {
    // The fixed --asof day keeps Overdue and the open set the same whatever the clock says.
    const CliResult r = Run(QStringList{"receivables", "--asof", "2026-12-31"} + options);
    EXPECT_EQ(r.exit, 0) << r.err.toStdString();
    return Array(r);
  }

  QJsonObject Pay(int id, const QString& amount, const QStringList& more = {}) {
    // Every payment gets the same day; extra options such as --fee, --method and --memo are
    // appended after the amount.
    const CliResult r =
        Run(QStringList{"payments", "add", QString::number(id), "--date", "2026-12-20", "--amount", amount} + more);
    EXPECT_EQ(r.exit, 0) << r.err.toStdString();
    return r.json();
  }

  // The archive's raw bytes; comparing them before and after a command shows it wrote nothing at
  // all.
  QByteArray Database() const { return Read("issued/issued.sqlite"); }
};

TEST_F(QmMoneyTest, APaymentMovesItsReceivableFromUnpaidToPaidAndItsReversalBack) {
  const int a = Issue("a", "山田建設", "A-1", 100000);  // 110,000
  Issue("b", "鈴木工業", "B-1", 50000);                  // 55,000
  // An estimate is issued alongside to show that it never becomes a receivable or takes a payment.
  const int estimate = Issue("c", "山田建設", "C-1", 1000, "tcMitumori");

  QJsonArray open = Receivables();
  ASSERT_EQ(open.size(), 2);  // the estimate is no receivable
  // Receivables come in issue order here, so the first is the 110000 invoice of a.
  QJsonObject r = open[0].toObject();
  EXPECT_EQ(r.value("Id").toInt(), a);
  // Records lists every archive record behind the receivable; a single issue gives one.
  EXPECT_EQ(r.value("Records").toArray(), QJsonArray({a}));
  EXPECT_EQ(r.value("SlipDate").toString(), "2026-11-10");
  EXPECT_EQ(r.value("Kind").toString(), "tcSeikyu");
  EXPECT_EQ(r.value("SlipNo").toString(), "A-1");
  EXPECT_EQ(r.value("Customer").toString(), "山田建設");
  EXPECT_EQ(r.value("CustomerCode").toString(), "K-山田建設");
  EXPECT_EQ(r.value("Total").toString(), "110000");
  EXPECT_EQ(r.value("Balance").toString(), "110000");
  EXPECT_EQ(r.value("Due").toString(), "2026-12-31");
  EXPECT_EQ(r.value("Status").toString(), "unpaid");
  EXPECT_FALSE(r.value("Overdue").toBool());

  // Part of it with the fee the customer kept, then the rest.
  const QJsonObject first = Pay(a, "60000", {"--fee", "660", "--method", "transfer", "--memo", "11月分"});
  EXPECT_EQ(first.value("Receivable").toInt(), a);
  EXPECT_EQ(first.value("Amount").toString(), "60000");
  EXPECT_EQ(first.value("Fee").toString(), "660");
  EXPECT_EQ(first.value("Method").toString(), "transfer");
  EXPECT_EQ(first.value("Memo").toString(), "11月分");
  EXPECT_EQ(first.value("Date").toString(), "2026-12-20");
  EXPECT_TRUE(first.value("Reverses").isNull());
  // --customer matches part of the name, here its first two characters.
  r = Receivables({"--customer", "山田"})[0].toObject();
  EXPECT_EQ(r.value("Status").toString(), "partial");
  EXPECT_EQ(r.value("Paid").toString(), "60000");
  EXPECT_EQ(r.value("Fees").toString(), "660");
  // Balance is Total less Paid less Fees: 110000 − 60000 − 660 = 49340, so a second payment of
  // exactly that settles it.
  EXPECT_EQ(r.value("Balance").toString(), "49340");
  Pay(a, "49340", {"--method", "cash"});
  // A fully paid receivable leaves the default open list but still shows under --status paid.
  EXPECT_TRUE(Receivables({"--customer", "山田"}).isEmpty());  // paid is not open
  EXPECT_EQ(Receivables({"--status", "paid"})[0].toObject().value("Id").toInt(), a);

  // A mistaken payment undone: the reversal names it and the balance comes back.
  const CliResult reversed = Run({"payments", "reverse", QString::number(first.value("Id").toInt()), "--date", "2026-12-21"});
  ASSERT_EQ(reversed.exit, 0) << reversed.err.toStdString();
  EXPECT_EQ(reversed.json().value("Reverses").toInt(), first.value("Id").toInt());
  EXPECT_EQ(reversed.json().value("Date").toString(), "2026-12-21");
  r = Receivables({"--customer", "山田"})[0].toObject();
  EXPECT_EQ(r.value("Status").toString(), "partial");
  // Reversing takes back the amount and its fee together: only the 49340 cash payment stands, so
  // 110000 − 49340 = 60660.
  EXPECT_EQ(r.value("Balance").toString(), "60660");

  // Overdue as of a day after the due date; every payment by date.
  EXPECT_TRUE(Run({"receivables", "--overdue", "--asof", "2027-01-01"}).exit == 0);
  // a and b fall due on the same day, so the day after lists both and the due day itself lists
  // none.
  EXPECT_EQ(Array(Run({"receivables", "--overdue", "--asof", "2027-01-01"})).size(), 2);
  EXPECT_TRUE(Array(Run({"receivables", "--overdue", "--asof", "2026-12-31"})).isEmpty());
  const QJsonArray payments = Array(Run({"payments", "ls", "--customer", "山田"}));
  // The customer filter keeps a's three rows: the two payments and the reversal, which sorts last
  // by its later day and shows the amount negated.
  ASSERT_EQ(payments.size(), 3);
  EXPECT_EQ(payments[2].toObject().value("Amount").toString(), "-60000");
  // A --from after the reversal's day leaves nothing.
  EXPECT_TRUE(Array(Run({"payments", "ls", "--from", "2026-12-22"})).isEmpty());

  // Due date moved, then closed with a reason.
  const int b = Receivables({"--customer", "鈴木"})[0].toObject().value("Id").toInt();
  // "due" takes the receivable's id and the new day as positional arguments.
  ASSERT_EQ(Run({"receivables", "due", QString::number(b), "2027-02-15"}).exit, 0);
  EXPECT_EQ(Receivables({"--customer", "鈴木"})[0].toObject().value("Due").toString(), "2027-02-15");
  const CliResult closed = Run({"receivables", "close", QString::number(b), "--reason", "合計請求書に含めた"});
  ASSERT_EQ(closed.exit, 0) << closed.err.toStdString();
  EXPECT_EQ(closed.json().value("Status").toString(), "closed");
  // --status all still counts the closed b beside a; the estimate stays out of every list.
  EXPECT_EQ(Receivables({"--status", "all"}).size(), 2);
  (void)estimate;

  // Every payment and change is in the chain the archive verifies.
  const CliResult verify = Run({"issued", "verify"});
  EXPECT_EQ(verify.exit, 0) << verify.out.toStdString() << verify.err.toStdString();
}

TEST_F(QmMoneyTest, EveryRefusalIsOneLineAndWritesNothing) {
  const int a = Issue("a", "山田建設", "A-1", 100000);
  const int estimate = Issue("c", "山田建設", "C-1", 1000, "tcMitumori");
  const QString closedId = QString::number(Issue("d", "佐藤商店", "D-1", 1000));
  ASSERT_EQ(Run({"receivables", "close", closedId, "--reason", "貸倒れ"}).exit, 0);
  const QString paymentId = QString::number(Pay(a, "1000").value("Id").toInt());
  const CliResult reversal = Run({"payments", "reverse", paymentId});
  ASSERT_EQ(reversal.exit, 0);
  const QString reversalId = QString::number(reversal.json().value("Id").toInt());
  const QString id = QString::number(a);
  // Each case pairs arguments with a fragment its error must contain; the setup above provides a
  // closed receivable, a payment and its reversal so the refusals for a closed receivable, an
  // already reversed payment and a reversal of a reversal can be reached.
  const struct {
    QStringList args;
    const char* says;
  } cases[] = {
      {{"payments", "add", "99", "--date", "2026-12-20", "--amount", "1"}, "99"},
      {{"payments", "add", QString::number(estimate), "--date", "2026-12-20", "--amount", "1"}, "見積書"},
      {{"payments", "add", id, "--date", "2026-13-01", "--amount", "1"}, "2026-13-01"},
      {{"payments", "add", id, "--date", "2026-12-20", "--amount", "0"}, "0より大きい"},
      {{"payments", "add", id, "--date", "2026-12-20", "--amount", "-5"}, "0より大きい"},
      {{"payments", "add", id, "--date", "2026-12-20", "--amount", "abc"}, "abc"},
      {{"payments", "add", id, "--amount", "1"}, "--date"},
      {{"payments", "add", id, "--date", "2026-12-20", "--amount", "1", "--method", "card"}, "card"},
      {{"payments", "add", closedId, "--date", "2026-12-20", "--amount", "1"}, "対象外"},
      {{"payments", "reverse", reversalId}, "取消"},
      {{"payments", "reverse", paymentId}, "取り消されています"},
      {{"payments", "reverse", "77"}, "77"},
      {{"payments", "pay", id}, "pay"},
      {{"receivables", "--status", "late"}, "late"},
      {{"receivables", "--asof", "昨日"}, "昨日"},
      {{"receivables", "due", id, "2027-02-30"}, "2027-02-30"},
      {{"receivables", "due", "x", "2027-02-01"}, "x"},
      {{"receivables", "close", id}, "--reason"},
      {{"receivables", "close", id, "--reason", "  "}, "理由"},
      {{"receivables", "close", QString::number(estimate), "--reason", "x"}, "見積書"},
  };
  // For each case: exit status 1, the message names the offending value, stderr is exactly one
  // line, and the archive file is byte for byte unchanged.
  for (const auto& c : cases) {
    const QByteArray before = Database();
    const CliResult r = Run(c.args);
    EXPECT_EQ(r.exit, 1) << c.args.join(' ').toStdString();
    const QString err = QString::fromUtf8(r.err);
    EXPECT_TRUE(err.contains(QString::fromUtf8(c.says))) << c.args.join(' ').toStdString() << ": " << err.toStdString();
    // Counting newlines makes a message spread over several lines, or several messages, fail.
    EXPECT_EQ(err.count('\n'), 1) << err.toStdString();
    EXPECT_EQ(Database(), before) << c.args.join(' ').toStdString();
  }
}

TEST_F(QmMoneyTest, UnnumberedReissuesAreOneReceivableAndVerifyDoesNotDependOnHowTheFolderIsNamed) {
  // The same un-numbered file issued twice, the second time with another amount: the
  // second record corrects the first.
  const int first = Issue("工事", "山田建設", "", 1000);
  const int second = Issue("工事", "山田建設", "", 2000);
  const QJsonArray records = Array(Run({"issued", "ls"}));
  ASSERT_EQ(records.size(), 2);
  // The second record points back at the first through Corrects.
  EXPECT_EQ(records[1].toObject().value("Corrects").toInt(), first);
  const QJsonArray open = Receivables();
  ASSERT_EQ(open.size(), 1);
  EXPECT_EQ(open[0].toObject().value("Id").toInt(), second);
  // The chain is one receivable under the latest id, listing both records with the latest total:
  // 2000 × 1.10 = 2200.
  EXPECT_EQ(open[0].toObject().value("Records").toArray(), QJsonArray({first, second}));
  EXPECT_EQ(open[0].toObject().value("Total").toString(), "2200");
  Pay(first, "2200");  // any record of the chain
  EXPECT_TRUE(Receivables().isEmpty());

  // verify through a data folder named relative to the working folder, and absolute.
  const auto verifyFrom = [&](const QString& data) {
    QProcess p;
    // The child runs in the parent of the data folder, so the folder's bare name is a valid
    // relative --data path.
    p.setWorkingDirectory(QFileInfo(dir_.path()).absolutePath());
    // The binary is started directly rather than through Run so that --data and the working
    // directory can be chosen here.
    p.start(QM_CLI_PATH, {"--data", data, "issued", "verify"});
    EXPECT_TRUE(p.waitForFinished(60000));
    return std::pair{p.exitCode(), QJsonDocument::fromJson(p.readAllStandardOutput()).object()};
  };
  const auto relative = verifyFrom(QFileInfo(dir_.path()).fileName());
  const auto absolute = verifyFrom(QFileInfo(dir_.path()).absoluteFilePath());
  EXPECT_EQ(relative.first, 0) << QJsonDocument(relative.second).toJson().toStdString();
  // The whole verify report must match, so nothing in it may depend on how the folder path was
  // spelled.
  EXPECT_EQ(relative.second, absolute.second);
  EXPECT_EQ(absolute.second.value("Records").toInt(), 2);
}

TEST_F(QmMoneyTest, TheJournalOfAMonthHoldsEachSaleAndPaymentOnceAndBalanced) {
  const int a = Issue("a", "山田建設", "A-1", 100000);
  // 109340 paid plus the 660 fee the customer kept settle the 110000 invoice exactly.
  Pay(a, "109340", {"--fee", "660"});
  const auto journal = [&](const QStringList& more) {
    // The range spans the sale's month and the payment's month, so both land in one file.
    const CliResult r = Run(QStringList{"journal", "yayoi", "out.csv", "--from", "2026-11-01", "--to", "2026-12-31"} + more);
    EXPECT_EQ(r.exit, 0) << r.err.toStdString();
    // Returns the entry count the command reports; entries this format has already written count
    // as 0.
    return r.json().value("Entries").toInt();
  };
  // Two entries: the sale and the payment.
  ASSERT_EQ(journal({}), 2);
  const QByteArray bytes = Read("out.csv");
  ASSERT_TRUE(bytes.endsWith("\r\n"));
  // The file is CP932 and ends in CRLF, so it is decoded before being split on CRLF; the empty
  // piece after the last break is dropped.
  const QStringList rows = QString::fromStdString(qm::cp932::Decode(bytes.toStdString())).split("\r\n", Qt::SkipEmptyParts);
  // The sale (one line: 10 % only) and the payment with its fee line.
  ASSERT_EQ(rows.size(), 3) << bytes.toStdString();
  QStringList flags;
  long long debit = 0, credit = 0;
  for (const QString& row : rows) {
    const QStringList f = row.split(',');
    // Every row has 25 columns; columns 8 and 14 hold the debit and credit amounts summed below.
    ASSERT_EQ(f.size(), 25) << row.toStdString();
    flags << f[0];
    debit += f[8].toLongLong();
    credit += f[14].toLongLong();
  }
  // The first column of each row in order: the sale's single row, then the payment's two rows with
  // distinct values.
  EXPECT_EQ(flags, QStringList({"2000", "2110", "2101"}));
  EXPECT_EQ(rows[0].split(',')[3], "2026/11/10");
  EXPECT_EQ(rows[0].split(',')[8], "110000");
  EXPECT_EQ(rows[2].split(',')[8], "660");
  EXPECT_EQ(debit, credit);
  // The sale's 110000 on one side and 109340 + 660 on the other give 220000 each way.
  EXPECT_EQ(debit, 110000 + 110000);

  // Written once per format: again only when asked; another format starts afresh.
  EXPECT_EQ(journal({}), 0);
  EXPECT_EQ(journal({"--again"}), 2);
  // --again with --only payments rewrites just the payment entry, so 1.
  EXPECT_EQ(journal({"--again", "--only", "payments"}), 1);
  // This format has written nothing yet, so its sales entry is still new.
  const CliResult mf = Run({"journal", "mf", "mf.csv", "--from", "2026-11-01", "--to", "2026-12-31", "--only", "sales"});
  EXPECT_EQ(mf.json().value("Entries").toInt(), 1);
  // Recording which entries were written still leaves a chain that verifies.
  EXPECT_EQ(Run({"issued", "verify"}).exit, 0);

  // Refused: an unknown format, a missing --to, a range that ends before it starts, and an --only
  // value outside the accepted ones; each is one line and leaves no x.csv.
  for (const QStringList& bad : {QStringList{"journal", "xero", "x.csv", "--from", "2026-11-01", "--to", "2026-12-31"},
                                 {"journal", "yayoi", "x.csv", "--from", "2026-11-01"},
                                 {"journal", "yayoi", "x.csv", "--from", "2026-12-01", "--to", "2026-11-01"},
                                 {"journal", "yayoi", "x.csv", "--from", "2026-11-01", "--to", "2026-12-31", "--only", "all"}}) {
    const CliResult r = Run(bad);
    EXPECT_EQ(r.exit, 1) << bad.join(' ').toStdString();
    EXPECT_EQ(QString::fromUtf8(r.err).count('\n'), 1) << r.err.toStdString();
    EXPECT_FALSE(QFile::exists(Path("x.csv")));
  }
}

}  // namespace
}  // namespace qmtest
