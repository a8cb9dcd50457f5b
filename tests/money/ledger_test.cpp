// The ledger over a real archive in a temporary data folder: receivables from issued
// invoices and their correction chains, due dates, each status at a given day, payments
// with fees, overpaid and reversed, closings, the refusals, journal export marks, and the
// tables only ever gaining rows.
#include <gtest/gtest.h>

#include "base/error.h"
#include "money/ledger.h"
#include "money/ledger_messages.h"
#include "support/archive_rows.h"

namespace qm::money {
namespace {

using K = TChartType;

// Builds an amount from whole yen, so the case tables below can give totals, fees and balances as
// plain integers.
Currency Yen(long long yen) { return Currency::FromYen(yen); }

// Each test gets a fresh archive from test::ArchiveRows, which also supplies Issue, Sql and the
// clock used below, with a ledger built over that archive.
class LedgerTest : public ::testing::Test, public test::ArchiveRows {
 public:
  // Records a transfer with an empty memo against the given record. The fee defaults to zero and
  // the day to 2027-01-10. It returns the stored payment so callers can read its id and the
  // receivable it was booked to.
  Payment Pay(std::int64_t record, long long yen, long long fee = 0, const QDate& on = QDate(2027, 1, 10)) {
    return ledger_.AddPayment(record, {on, Yen(yen), Yen(fee), PayMethod::Transfer, ""});
  }
  // Base classes are built before members, so archive_ from ArchiveRows already exists when the
  // ledger is constructed over it.
  Ledger ledger_{archive_};
};

// The cases cover a short February in 2026 and a leap February in 2028, December rolling into the
// next year, and a 31st whose next month has only 30 days.
TEST(DefaultDueTest, TheLastDayOfTheFollowingMonth) {
  const std::pair<QDate, QDate> cases[] = {
      {QDate(2026, 1, 15), QDate(2026, 2, 28)},  {QDate(2028, 1, 31), QDate(2028, 2, 29)},
      {QDate(2026, 3, 1), QDate(2026, 4, 30)},   {QDate(2026, 12, 10), QDate(2027, 1, 31)},
      {QDate(2027, 12, 31), QDate(2028, 1, 31)}, {QDate(2026, 8, 31), QDate(2026, 9, 30)},
  };
  // The slip date is printed on failure so a broken case can be told apart from the others.
  for (const auto& [slip, due] : cases) EXPECT_EQ(DefaultDue(slip), due) << slip.toString().toStdString();
  // An invalid slip date gives an invalid due date rather than some guessed day.
  EXPECT_FALSE(DefaultDue(QDate()).isValid());
}

// Invoice-kind records with the same slip number form one receivable whose id is the chain's
// latest record. Estimates and receipts never form receivables. Records with no slip number chain
// only when they come from the same file.
TEST_F(LedgerTest, EveryInvoiceChainIsOneReceivableWorthItsLatestTotal) {
  const QDate d(2026, 11, 20);
  const std::int64_t s1 = Issue(K::tcSeikyu, "S-1", d, "甲工務店", 11000);
  const std::int64_t estimate = Issue(K::tcMitumori, "M-1", d, "甲工務店", 99000);
  const std::int64_t detail = Issue(K::tcSeikyuMeisai, "D-1", QDate(2026, 11, 25), "乙建設", 3300);
  const std::int64_t total = Issue(K::tcGoukeiSeikyu, "G-1", QDate(2026, 11, 30), "丙", 55000);
  // Although it shares slip number, day and customer with s1, this receipt neither joins that
  // chain nor adds a receivable of its own.
  Issue(K::tcRyosyu, "S-1", d, "甲工務店", 11000);  // a receipt is no receivable
  // This correction on the next day gives the S-1 chain its total of 12100 and its slip date of
  // 2026-11-21.
  const std::int64_t s1b = Issue(K::tcSeikyu, "S-1", QDate(2026, 11, 21), "甲工務店", 12100);
  // u1 and u2 have no slip number but name the same file, so they make one chain. n1 and n2 below
  // have neither a slip number nor a file, so each stands alone.
  const std::int64_t u1 = Issue(K::tcSeikyu, "", QDate(2026, 11, 22), "丁", 1000, "丁.QM1");
  const std::int64_t u2 = Issue(K::tcSeikyu, "", QDate(2026, 11, 22), "丁", 2000, "丁.QM1");
  const std::int64_t n1 = Issue(K::tcSeikyu, "", QDate(2026, 11, 23), "戊", 500);
  const std::int64_t n2 = Issue(K::tcSeikyu, "", QDate(2026, 11, 23), "戊", 600);
  (void)estimate;

  // The empty filter lists every receivable, in the order the expectations give: by slip date,
  // with n1 before n2 on the same day.
  const std::vector<Receivable> all = ledger_.Receivables({}, QDate(2026, 12, 1));
  struct Want {
    std::int64_t id;
    std::vector<std::int64_t> records;
    long long total;
    QDate slip;
  };
  // For each row, the id and total come from the chain's latest record, and records lists the
  // chain oldest first.
  const std::vector<Want> want = {{s1b, {s1, s1b}, 12100, QDate(2026, 11, 21)},
                                  {u2, {u1, u2}, 2000, QDate(2026, 11, 22)},
                                  {n1, {n1}, 500, QDate(2026, 11, 23)},
                                  {n2, {n2}, 600, QDate(2026, 11, 23)},
                                  {detail, {detail}, 3300, QDate(2026, 11, 25)},
                                  {total, {total}, 55000, QDate(2026, 11, 30)}};
  ASSERT_EQ(all.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(all[i].id, want[i].id) << i;
    EXPECT_EQ(all[i].records, want[i].records) << i;
    EXPECT_EQ(all[i].total, Yen(want[i].total)) << i;
    EXPECT_EQ(all[i].slipDate, want[i].slip) << i;
    // The due date follows from the latest slip date, so 2026-11-21 gives 2026-12-31.
    EXPECT_EQ(all[i].due, DefaultDue(want[i].slip)) << i;
    EXPECT_EQ(all[i].status, ReceivableStatus::Unpaid) << i;
  }
  // The file, slip number and customer code come from the latest record of the chain.
  EXPECT_EQ(all[0].file, archive_.FindRecord(s1b)->file);
  EXPECT_EQ(all[0].slipNo, "S-1");
  EXPECT_EQ(all[0].customerCode, "C-甲工務店");
  EXPECT_EQ(all[4].kind, K::tcSeikyuMeisai);

  // A payment on the first record of a chain counts for the chain; found through either record.
  const Payment p = Pay(s1, 2100);
  // The payment keeps the record it was entered on, but it is booked to the chain's id.
  EXPECT_EQ(p.receivable, s1b);
  EXPECT_EQ(p.record, s1);
  for (const std::int64_t any : {s1, s1b}) {
    const Receivable r = ledger_.MustFindReceivable(any, QDate(2026, 12, 1));
    EXPECT_EQ(r.id, s1b);
    EXPECT_EQ(r.paid, Yen(2100));
    // The balance is the latest total less the payment: 12100 − 2100 = 10000. The first record's
    // 11000 plays no part in it.
    EXPECT_EQ(r.balance, Yen(10000));
    EXPECT_EQ(r.status, ReceivableStatus::Partial);
  }
}

TEST_F(LedgerTest, StatusPaidFeesBalanceAndOverdueAtADay) {
  // Each case on a receivable of its own: 11000 yen of 2026-11-20, due 2026-12-31.
  const QDate due(2026, 12, 31);
  // Each row gives a total, an optional action, the day to read at, and the expected figures.
  const struct {
    const char* name;
    long long total;
    std::function<void(LedgerTest&, std::int64_t)> act;
    QDate asOf;
    ReceivableStatus status;
    // Fees are kept apart from paid. In "paid less the fee", 10560 paid plus a 440 fee clears
    // 11000, giving balance 0 and status Paid. A reversal takes back both the amount and the fee.
    long long paid, fees, balance;
    // In these cases only Unpaid and Partial become overdue, and only on a day strictly after the
    // due date. Closed, Paid and Overpaid rows stay false even nine days late.
    bool overdue;
  } cases[] = {
      {"nothing yet", 11000, {}, due, ReceivableStatus::Unpaid, 0, 0, 11000, false},
      {"nothing, a day late", 11000, {}, due.addDays(1), ReceivableStatus::Unpaid, 0, 0, 11000, true},
      {"partial, late", 11000, [](LedgerTest& t, std::int64_t id) { t.Pay(id, 5000); }, due.addDays(1),
       ReceivableStatus::Partial, 5000, 0, 6000, true},
      {"paid less the fee", 11000, [](LedgerTest& t, std::int64_t id) { t.Pay(id, 10560, 440); }, due.addDays(9),
       ReceivableStatus::Paid, 10560, 440, 0, false},
      {"paid in two", 11000, [](LedgerTest& t, std::int64_t id) { t.Pay(id, 1000), t.Pay(id, 10000); },
       due.addDays(9), ReceivableStatus::Paid, 11000, 0, 0, false},
      {"overpaid", 11000, [](LedgerTest& t, std::int64_t id) { t.Pay(id, 12000); }, due.addDays(9),
       ReceivableStatus::Overpaid, 12000, 0, -1000, false},
      {"paid and reversed", 11000,
       [](LedgerTest& t, std::int64_t id) { t.ledger_.Reverse(t.Pay(id, 11000, 330).id, QDate(2027, 1, 11)); },
       due.addDays(1), ReceivableStatus::Unpaid, 0, 0, 11000, true},
      {"closed", 11000, [](LedgerTest& t, std::int64_t id) { t.ledger_.Close(id, "値引きで相殺済み"); },
       due.addDays(9), ReceivableStatus::Closed, 0, 0, 11000, false},
      {"due moved, the latest change wins", 11000,
       [](LedgerTest& t, std::int64_t id) {
         // The second change replaces the first. Read on its own due day, 2027-02-28, the
         // receivable is not overdue.
         t.ledger_.ChangeDue(id, QDate(2027, 1, 5));
         t.ledger_.ChangeDue(id, QDate(2027, 2, 28));
       },
       QDate(2027, 2, 28), ReceivableStatus::Unpaid, 0, 0, 11000, false},
      {"nothing to pay", 0, {}, due.addDays(9), ReceivableStatus::Paid, 0, 0, 0, false},
      {"a credit", -500, {}, due.addDays(9), ReceivableStatus::Paid, 0, 0, -500, false},
  };
  // n gives each case its own slip number, T1 to T11, so no two cases share a chain.
  int n = 0;
  for (const auto& c : cases) {
    const std::int64_t id = Issue(K::tcSeikyu, "T" + std::to_string(++n), QDate(2026, 11, 20), "客", c.total);
    // Cases with no action read the receivable exactly as issued.
    if (c.act) c.act(*this, id);
    const Receivable r = ledger_.MustFindReceivable(id, c.asOf);
    EXPECT_EQ(r.status, c.status) << c.name;
    EXPECT_EQ(r.paid, Yen(c.paid)) << c.name;
    EXPECT_EQ(r.fees, Yen(c.fees)) << c.name;
    EXPECT_EQ(r.balance, Yen(c.balance)) << c.name;
    EXPECT_EQ(r.overdue, c.overdue) << c.name;
    // The list reads the same from the whole archive.
    ReceivableFilter only;
    // Every case is issued on 2026-11-20, so a one-day range on that date lists them all. The list
    // must agree with the single lookup.
    only.from = only.to = QDate(2026, 11, 20);
    for (const Receivable& listed : ledger_.Receivables(only, c.asOf))
      if (listed.id == id) {
        EXPECT_EQ(listed.status, r.status) << c.name;
        EXPECT_EQ(listed.balance, r.balance) << c.name;
        EXPECT_EQ(listed.due, r.due) << c.name;
        EXPECT_EQ(listed.overdue, r.overdue) << c.name;
        EXPECT_EQ(listed.closeReason, r.closeReason) << c.name;
      }
  }
  // The fresh archive numbers its issued records from 1, one per case in order, so record 8 is the
  // eighth case, the closed one. Its reason comes back as written.
  EXPECT_EQ(ledger_.MustFindReceivable(8, due).closeReason, "値引きで相殺済み");
}

TEST_F(LedgerTest, FiltersPaymentsAndBalancesPerCustomer) {
  const std::int64_t a1 = Issue(K::tcSeikyu, "A1", QDate(2026, 10, 5), "山田建設", 10000);
  const std::int64_t a2 = Issue(K::tcSeikyu, "A2", QDate(2026, 11, 5), "山田建設", 20000);
  const std::int64_t b1 = Issue(K::tcSeikyu, "B1", QDate(2026, 11, 6), "佐藤工業", 30000);
  const std::int64_t c1 = Issue(K::tcSeikyu, "C1", QDate(2026, 11, 7), "田中", 40000);
  const std::int64_t a3 = Issue(K::tcSeikyu, "A3", QDate(2026, 12, 5), "山田建設", 5000);
  // a1 is paid in full and a2 in part, with cash and a memo; b1 gets 1000 on 2026-11-01; c1 is
  // closed.
  const Payment first = Pay(a1, 10000, 0, QDate(2026, 11, 30));
  ledger_.AddPayment(a2, {QDate(2026, 11, 30), Yen(5000), Yen(0), PayMethod::Cash, "手渡し"});
  Pay(b1, 1000, 0, QDate(2026, 11, 1));
  ledger_.Close(c1, "貸倒れ");
  const QDate asOf(2027, 1, 1);

  // Gives the receivable ids in list order as read on asOf.
  const auto ids = [&](const ReceivableFilter& f) {
    std::vector<std::int64_t> out;
    for (const Receivable& r : ledger_.Receivables(f, asOf)) out.push_back(r.id);
    return out;
  };
  ReceivableFilter f;
  // The customer filter matches part of a name, so this shorter text finds all three receivables
  // of the longer name.
  f.customer = "山田";
  EXPECT_EQ(ids(f), (std::vector<std::int64_t>{a1, a2, a3}));
  // a1 is paid in full, so the open statuses drop it, while a2 (Partial) and a3 (Unpaid) remain.
  f.statuses = OpenStatuses();
  EXPECT_EQ(ids(f), (std::vector<std::int64_t>{a2, a3}));
  // a2, dated 2026-11-05, was due 2026-12-31 and is late on 2027-01-01. a3, dated 2026-12-05, is
  // not due until 2027-01-31.
  f.overdueOnly = true;
  EXPECT_EQ(ids(f), (std::vector<std::int64_t>{a2}));
  ReceivableFilter range;
  // Both ends are inclusive on the slip date: b1 on 11-06 and a3 on 12-05 are in, a2 on 11-05 is
  // out.
  range.from = QDate(2026, 11, 6);
  range.to = QDate(2026, 12, 5);
  EXPECT_EQ(ids(range), (std::vector<std::int64_t>{b1, c1, a3}));
  // Among b1 (Partial), c1 (Closed) and a3 (Unpaid), only c1 has a listed status.
  range.statuses = {ReceivableStatus::Closed, ReceivableStatus::Paid};
  EXPECT_EQ(ids(range), (std::vector<std::int64_t>{c1}));

  // b1's payment on 11-01 comes first. The two payments on 11-30 follow in the order they were
  // entered.
  const std::vector<Payment> payments = ledger_.Payments({});
  ASSERT_EQ(payments.size(), 3u);
  EXPECT_EQ(payments[0].customer, "佐藤工業");  // by date, then number
  EXPECT_EQ(payments[1].id, first.id);
  EXPECT_EQ(payments[2].method, PayMethod::Cash);
  EXPECT_EQ(payments[2].memo, "手渡し");
  EXPECT_EQ(payments[2].slipNo, "A2");
  // The entry time is the fixture clock's, not the payment day.
  EXPECT_EQ(payments[2].enteredAt, clock_.Now());
  PaymentFilter pf;
  pf.customer = "山田";
  // A one-day payment range includes that day. Moving the end one day earlier excludes both
  // payments.
  pf.from = QDate(2026, 11, 30);
  pf.to = QDate(2026, 11, 30);
  EXPECT_EQ(ledger_.Payments(pf).size(), 2u);
  pf.to = QDate(2026, 11, 29);
  EXPECT_TRUE(ledger_.Payments(pf).empty());

  // Closed receivables are left out of the balances. The second customer's balance is 0 + 15000 +
  // 5000 = 20000 over 3 receivables, including the fully paid a1. The first is 30000 − 1000 =
  // 29000, for a total of 49000.
  const std::vector<CustomerBalance> balances = BalancesByCustomer(ledger_.Receivables({}, asOf));
  ASSERT_EQ(balances.size(), 2u);  // 田中's only receivable is closed
  EXPECT_EQ(balances[0].customer, "佐藤工業");
  EXPECT_EQ(balances[0].balance, Yen(29000));
  EXPECT_EQ(balances[1].customer, "山田建設");
  EXPECT_EQ(balances[1].customerCode, "C-山田建設");
  EXPECT_EQ(balances[1].balance, Yen(20000));
  EXPECT_EQ(balances[1].count, 3);
  EXPECT_EQ(TotalBalance(balances), Yen(49000));
}

TEST_F(LedgerTest, ACustomerFilterReadsOnlyItsChainsAndGivesWhatTheWholeListGives) {
  // Chains whose customer changes from one record to the next, with payments, a due date
  // and a closing on their first records.
  const QDate d(2026, 11, 10);
  // X and Z change customer between their two records, Y changes away from the filtered name, and
  // W is a single detail invoice. The estimate adds no receivable, leaving 4.
  const std::int64_t x1 = Issue(K::tcSeikyu, "X", d, "山田", 1000);
  Issue(K::tcSeikyu, "X", d, "山田建設", 1100);
  const std::int64_t y1 = Issue(K::tcSeikyu, "Y", d, "山田建設", 2000);
  Issue(K::tcSeikyu, "Y", d, "佐藤工業", 2200);
  const std::int64_t z1 = Issue(K::tcSeikyu, "Z", d, "佐藤", 3000);
  Issue(K::tcSeikyu, "Z", d, "山田建設", 3300);
  const std::int64_t w1 = Issue(K::tcSeikyuMeisai, "W", d, "田中建設", 4000);
  Issue(K::tcMitumori, "M", d, "山田建設", 9999);
  Pay(x1, 100, 10);
  Pay(y1, 200);
  Pay(z1, 300);
  ledger_.ChangeDue(z1, QDate(2026, 12, 1));
  ledger_.Close(w1, "貸倒れ");
  const QDate asOf(2027, 1, 1);

  const std::vector<Receivable> whole = ledger_.Receivables({}, asOf);
  ASSERT_EQ(whole.size(), 4u);
  // The filtered lists, receivables and payments alike, must equal the whole lists cut down by a
  // plain substring test on the customer field, in the same order. The last text matches nothing.
  for (const std::string text : {"山田", "建設", "佐藤", "工業", "田中", "鈴木"}) {
    ReceivableFilter f;
    f.customer = text;
    std::vector<Receivable> want;
    for (const Receivable& r : whole)
      if (r.customer.find(text) != std::string::npos) want.push_back(r);
    std::vector<std::int64_t> wantPayments, gotPayments;
    for (const Payment& p : ledger_.Payments({}))
      if (p.customer.find(text) != std::string::npos) wantPayments.push_back(p.id);
    // The filter's fields are the customer text and the optional from and to days, with both days
    // left open here.
    for (const Payment& p : ledger_.Payments({text, std::nullopt, std::nullopt})) gotPayments.push_back(p.id);
    EXPECT_EQ(gotPayments, wantPayments) << text;
    const std::vector<Receivable> got = ledger_.Receivables(f, asOf);
    ASSERT_EQ(got.size(), want.size()) << text;
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].id, want[i].id) << text;
      EXPECT_EQ(got[i].records, want[i].records) << text;
      EXPECT_EQ(got[i].paid, want[i].paid) << text;
      EXPECT_EQ(got[i].fees, want[i].fees) << text;
      EXPECT_EQ(got[i].due, want[i].due) << text;
      EXPECT_EQ(got[i].status, want[i].status) << text;
    }
  }
  // The chain that moved to 山田建設 brings the payment made while it was 佐藤's.
  ReceivableFilter yamada;
  yamada.customer = "山田建設";
  const std::vector<Receivable> mine = ledger_.Receivables(yamada, asOf);
  // X and Z end with this customer; Y does not. Both share a slip date, and Z comes second.
  ASSERT_EQ(mine.size(), 2u);
  // The payment and the due change were both made on z1, Z's first record, yet they show on the
  // chain now listed under its latest customer.
  EXPECT_EQ(mine[1].paid, Yen(300));
  EXPECT_EQ(mine[1].due, QDate(2026, 12, 1));
}

// Each case must throw Error with exactly the given message. Afterwards the archive must hold the
// same rows and still verify.
TEST_F(LedgerTest, RefusalsSayWhyAndAppendNothing) {
  const std::int64_t invoice = Issue(K::tcSeikyu, "S", QDate(2026, 11, 20), "甲", 11000);
  const std::int64_t estimate = Issue(K::tcMitumori, "M", QDate(2026, 11, 20), "甲", 11000);
  const std::int64_t closed = Issue(K::tcSeikyu, "C", QDate(2026, 11, 20), "甲", 11000);
  ledger_.Close(closed, "対象外の工事");
  // The payment is reversed at once, so reversing it again is refused, and reversing the reversal
  // is refused too.
  const std::int64_t paid = Pay(invoice, 1000).id;
  const std::int64_t reversal = ledger_.Reverse(paid, QDate(2027, 1, 12)).id;
  ledger_.ChangeDue(invoice, QDate(2027, 3, 1));
  // The id of the due-change entry just written, used to check that Reverse refuses an entry that
  // is not a payment.
  const std::int64_t due = archive_.Entries({archive::kEntryDue}).back().id;
  const QDate day(2027, 1, 15);
  const struct {
    std::function<void(Ledger&)> act;
    std::string message;
  } cases[] = {
      {[](Ledger& l) { l.AddPayment(99, {QDate(2027, 1, 1), Yen(1), Yen(0), PayMethod::Cash, ""}); },
       "発行控え 99 はありません。"},
      {[&](Ledger& l) { l.AddPayment(estimate, {day, Yen(1), Yen(0), PayMethod::Cash, ""}); },
       "発行控え 2 は請求書ではありません（見積書）。"},
      {[&](Ledger& l) { l.AddPayment(invoice, {day, Yen(0), Yen(0), PayMethod::Cash, ""}); }, msg::kAmountNotPositive},
      {[&](Ledger& l) { l.AddPayment(invoice, {day, Yen(-5), Yen(0), PayMethod::Cash, ""}); }, msg::kAmountNotPositive},
      {[&](Ledger& l) { l.AddPayment(invoice, {day, Yen(5), Yen(-1), PayMethod::Cash, ""}); }, msg::kFeeNegative},
      {[&](Ledger& l) { l.AddPayment(invoice, {QDate(), Yen(5), Yen(0), PayMethod::Cash, ""}); },
       msg::kBadPaymentDate},
      {[&](Ledger& l) { l.AddPayment(closed, {day, Yen(5), Yen(0), PayMethod::Cash, ""}); },
       "この売掛金は対象外です（対象外の工事）。"},
      {[](Ledger& l) { l.Reverse(77, QDate(2027, 1, 1)); }, "入金 77 はありません。"},
      {[&](Ledger& l) { l.Reverse(due, day); }, msg::UnknownPayment(due)},
      {[&](Ledger& l) { l.Reverse(reversal, day); }, msg::IsAReversal(reversal)},
      {[&](Ledger& l) { l.Reverse(paid, day); }, msg::AlreadyReversed(paid)},
      {[&](Ledger& l) { l.Close(invoice, " 　"); }, msg::kBlankReason},
      {[&](Ledger& l) { l.Close(closed, "もう一度"); }, "この売掛金はすでに対象外です（対象外の工事）。"},
      {[&](Ledger& l) { l.Close(estimate, "見積"); }, msg::NotAnInvoice(estimate, "見積書")},
      {[&](Ledger& l) { l.ChangeDue(invoice, QDate(2027, 2, 30)); }, msg::kBadDue},
      {[&](Ledger& l) { l.MustFindReceivable(estimate, day); }, msg::NotAnInvoice(estimate, "見積書")},
      {[](Ledger& l) { l.MarkExported("", {"sale:1"}); }, msg::kNoFormat},
  };
  // Counted after the setup rows, so any write by a refused call would show up.
  const std::size_t rows = archive_.Entries().size();
  for (const auto& c : cases) {
    try {
      c.act(ledger_);
      // Reached only when the action returned without throwing.
      ADD_FAILURE() << "no refusal: " << c.message;
    } catch (const Error& e) {
      // The texts are compared whole, so any rewording in the messages must also be made here.
      EXPECT_EQ(e.what(), c.message);
    }
  }
  EXPECT_EQ(archive_.Entries().size(), rows);
  EXPECT_TRUE(archive_.Verify().bad.empty());
}

// Marks gather per format as a set: "sale:1" marked twice for one format is listed once, a format
// with no marks gives an empty set, and each call returns a larger id than the one before.
TEST_F(LedgerTest, ExportMarksGatherPerFormat) {
  EXPECT_TRUE(ledger_.Exported("yayoi").empty());
  const std::int64_t one = ledger_.MarkExported("yayoi", {"sale:1", "payment:4"});
  const std::int64_t two = ledger_.MarkExported("freee", {"sale:1"});
  const std::int64_t three = ledger_.MarkExported("yayoi", {"reversal:2", "sale:1"});
  EXPECT_LT(one, two);
  EXPECT_LT(two, three);
  EXPECT_EQ(ledger_.Exported("yayoi"), (std::set<std::string>{"sale:1", "payment:4", "reversal:2"}));
  EXPECT_EQ(ledger_.Exported("freee"), (std::set<std::string>{"sale:1"}));
  EXPECT_TRUE(ledger_.Exported("mf").empty());
}

// Each step that changes the ledger, and a re-issue too, must add exactly one row and leave every
// earlier row as it was.
TEST_F(LedgerTest, TheTablesOnlyGainRows) {
  const std::int64_t invoice = Issue(K::tcSeikyu, "S", QDate(2026, 11, 20), "甲", 11000);
  // Each table's rows as the sqlite3 tool prints them, by number.
  const auto dump = [this] {
    // Both dumps are ordered by id, so any new row appears after the old ones.
    return std::make_pair(Sql("SELECT * FROM issued ORDER BY id"), Sql("SELECT * FROM entries ORDER BY id"));
  };
  const auto lines = [](const std::pair<std::string, std::string>& d) {
    // Counts the newlines of both dumps together, one per printed row.
    return std::count(d.first.begin(), d.first.end(), '\n') + std::count(d.second.begin(), d.second.end(), '\n');
  };
  std::int64_t payment = 0;
  const std::function<void()> steps[] = {
      [&] { payment = Pay(invoice, 3000, 110).id; },
      [&] { ledger_.Reverse(payment, QDate(2027, 1, 20)); },
      [&] { ledger_.ChangeDue(invoice, QDate(2027, 2, 10)); },
      [&] { Issue(K::tcSeikyu, "S", QDate(2026, 11, 21), "甲", 12000); },
      [&] { ledger_.MarkExported("mf", {"sale:1"}); },
      [&] { ledger_.Close(invoice, "対象外"); },
  };
  auto before = dump();
  int n = 0;
  for (const auto& step : steps) {
    step();
    const auto after = dump();
    // Every row that was there is still there byte for byte, and one row more.
    EXPECT_TRUE(after.first.starts_with(before.first)) << "step " << n;
    EXPECT_TRUE(after.second.starts_with(before.second)) << "step " << n;
    // Exactly one more line means exactly one new row across the two tables.
    EXPECT_EQ(lines(after), lines(before) + 1) << "step " << n++;
    before = after;
  }
  EXPECT_TRUE(archive_.Verify().bad.empty());
}

}  // namespace
}  // namespace qm::money
