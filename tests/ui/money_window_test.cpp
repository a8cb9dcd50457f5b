// 入金管理 and 仕訳データ出力 in the running program, over invoices issued into the
// window's own archive: payments typed into the form change the row, the customer's sum
// and the total; overdue, sorting and the CSV file; reversal, due date and closing.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>

#include "archive/issue_archive.h"
#include "base/atomic_file.h"
#include "base/cp932.h"
#include "money/journal_export.h"
#include "money/ledger.h"
#include "ui/common/command_table.h"
#include "ui/money/journal_dialog.h"
#include "ui/money/money_forms.h"
#include "ui/money/receivables_dialog.h"
#include "ui/support/scripted_messages.h"
#include "ui/support/window_tests.h"

namespace qm::ui {
namespace {

// Column indices of the receivables table, in the order the expected rows list them.
enum Col { kDate, kKind, kSlip, kCustomer, kTotal, kPaid, kFees, kBalance, kDue, kState };

// Dates are compared in the yyyy-MM-dd form the tables show.
QString Day(const QDate& d) { return d.toString("yyyy-MM-dd"); }
// The end of the month after `d`, counted here on its own.
QDate EndOfNextMonth(const QDate& d) { return QDate(d.year(), d.month(), 1).addMonths(2).addDays(-1); }

// Archives a document with the given facts and a tiny PDF body holding its slip number, so the
// open test can tell which document's file it got. It returns the record, whose id the ledger
// uses.
archive::IssuedRecord Issue(archive::IssueArchive& archive, TChartType kind, const QDate& date, const char* customer,
                            long long total, const std::string& slipNo) {
  archive::IssueFacts f;
  f.kind = kind;
  f.slipNo = slipNo;
  f.slipDate = date;
  f.customer = customer;
  f.total = Currency::FromYen(total);
  return archive.Archive(f, "%PDF-1.3\n% " + f.slipNo + "\n%%EOF\n");
}

class MoneyWindowTest : public ::testing::Test {
 protected:
  // Issues four documents. N1's due date, the end of the next month, is 2020-02-29, long past.
  // N2's due date falls in the next month. N3 is issued today, and N4 is an estimate, which never
  // becomes a receivable.
  void SetUp() override {
    window_ = qmtest::ShowMainWindow(dir_);
    ASSERT_TRUE(window_);
    Issue(Archive(), TChartType::tcSeikyu, {2020, 1, 10}, "山田建設株式会社", 100000, "N1");  // long overdue
    Issue(Archive(), TChartType::tcSeikyuMeisai, yesterday_, "鈴木設備", 50000, "N2");       // due next month
    Issue(Archive(), TChartType::tcGoukeiSeikyu, today_, "山田建設株式会社", 9000, "N3");
    Issue(Archive(), TChartType::tcMitumori, today_, "鈴木設備", 777, "N4");  // an estimate: no receivable
  }

  archive::IssueArchive& Archive() { return window_->Session().Archive(); }

  // Opens 入金管理 from the ファイル menu, runs `f` in it, and closes it.
  void InWindow(std::function<void(TFormReceivables&)> f) {
    // `ran` shows that the dialog opened; the check after trigger fails if it never did.
    bool ran = false;
    qmtest::OnModal<TFormReceivables>([&](TFormReceivables& d) {
      f(d);
      ran = true;
      d.BtnClose->click();
    });
    window_->Commands().Action("Receivables")->trigger();
    EXPECT_TRUE(ran);
  }

  // Runs `fill` in the form of type F that `button` opens.
  template <class F>
  static void InForm(QPushButton* button, std::function<void(F&)> fill) {
    bool ran = false;
    qmtest::OnModal<F>([&](F& form) {
      fill(form);
      ran = true;
      // A form that refused its input is still open and is cancelled, so that the click can
      // return.
      if (form.isVisible()) form.BtnCancel->click();  // refused: the test has seen enough
    });
    button->click();
    EXPECT_TRUE(ran);
  }

  static QStringList Column(const QTableWidget* t, int column) {
    QStringList out;
    // Every cell is assumed to hold an item; an empty cell would crash here.
    for (int row = 0; row < t->rowCount(); ++row) out << t->item(row, column)->text();
    return out;
  }
  static int RowOf(const TFormReceivables& d, const QString& slip) {
    // Gives -1 when the slip is not listed.
    return static_cast<int>(Column(d.LVReceivables, kSlip).indexOf(slip));
  }
  static QStringList Cells(const QTableWidget* t, int row) {
    QStringList out;
    for (int c = 0; c < t->columnCount(); ++c) out << t->item(row, c)->text();
    return out;
  }
  static QStringList SelectedRow(const TFormReceivables& d) {
    const QList<QTableWidgetItem*> items = d.LVReceivables->selectedItems();
    // Takes the row of the first selected cell; with nothing selected the result is empty.
    return items.isEmpty() ? QStringList() : Cells(d.LVReceivables, items.front()->row());
  }

  QTemporaryDir dir_;
  // today_ is declared first, so it is set before yesterday_ is derived from it.
  const QDate today_ = QDate::currentDate(), yesterday_ = today_.addDays(-1);
  qmtest::ScriptedMessages messages_;
  std::unique_ptr<TFormMain> window_;
};

TEST_F(MoneyWindowTest, PaymentsTypedIntoTheFormChangeTheRowTheCustomersSumAndTheTotal) {
  InWindow([this](TFormReceivables& d) {
    // Opened on 未回収: the three invoices, not the estimate.
    EXPECT_EQ(d.CBStatus->currentText(), "未回収");
    // N4, the estimate, is not listed.
    EXPECT_EQ(Column(d.LVReceivables, kSlip), (QStringList{"N1", "N2", "N3"}));
    EXPECT_EQ(Cells(d.LVReceivables, 0),
              (QStringList{"2020-01-10", "請求書", "N1", "山田建設株式会社", "100,000", "0", "0", "100,000",
                           "2020-02-29", "未入金・期日超過"}));
    EXPECT_EQ(d.LVReceivables->item(0, kTotal)->textAlignment(), int(Qt::AlignRight | Qt::AlignVCenter));
    EXPECT_EQ(d.LVReceivables->item(1, kState)->text(), "未入金");
    EXPECT_EQ(d.LVReceivables->item(1, kDue)->text(), Day(EndOfNextMonth(yesterday_)));
    // The row holds 山田's two invoices, 100,000 + 9,000 = 109,000; the 合計 row below holds all
    // three, 159,000.
    EXPECT_EQ(Cells(d.LVBalances, 0), (QStringList{"山田建設株式会社", "", "2", "109,000"}));
    EXPECT_EQ(Cells(d.LVBalances, 1), (QStringList{"鈴木設備", "", "1", "50,000"}));
    EXPECT_EQ(Cells(d.LVBalances, 2), (QStringList{"合計", "", "3", "159,000"}));

    d.CBStatus->setCurrentText("すべて");
    d.BtnSearch->click();
    // By total descending: N1 100,000, N2 50,000, N3 9,000.
    d.LVReceivables->sortByColumn(kTotal, Qt::DescendingOrder);
    d.LVReceivables->selectRow(RowOf(d, "N1"));

    // A payment the ledger refuses: its text is shown, the form stays open with what was typed.
    InForm<TFormPayment>(d.BtnPay, [this](TFormPayment& f) {
      EXPECT_EQ(f.EdtDate->text(), Day(today_));
      // The amount starts at the row's balance.
      EXPECT_EQ(f.EdtAmount->text(), "100,000");
      EXPECT_EQ(f.EdtFee->text(), "0");
      // The ledger refuses a zero amount; its text arrives as an error and the form keeps what was
      // typed.
      f.EdtAmount->setText("0");
      f.EdtMemo->setText("一回目");
      f.BtnOk->click();
      EXPECT_TRUE(f.isVisible());
      ASSERT_EQ(messages_.errors.size(), 1);
      EXPECT_EQ(messages_.errors[0], "金額は0より大きい数で入力してください。");
      EXPECT_EQ(f.EdtMemo->text(), "一回目");
      // Then a part of it, the customer keeping 660 for the transfer.
      f.EdtAmount->setText("40,000");
      f.EdtFee->setText("660");
      f.EdtDate->setText("2020-03-05");
      f.BtnOk->click();
      EXPECT_FALSE(f.isVisible());
    });
    EXPECT_EQ(SelectedRow(d), (QStringList{"2020-01-10", "請求書", "N1", "山田建設株式会社", "100,000", "40,000",
                                            "660", "59,340", "2020-02-29", "一部入金・期日超過"}));
    // The descending sort survives the refresh.
    EXPECT_EQ(Column(d.LVReceivables, kSlip), (QStringList{"N1", "N2", "N3"}));  // still by amount, descending
    // 59,340 + 9,000 = 68,340 for 山田; with N2's 50,000, 118,340 in all.
    EXPECT_EQ(Cells(d.LVBalances, 0), (QStringList{"山田建設株式会社", "", "2", "68,340"}));
    EXPECT_EQ(Cells(d.LVBalances, 2), (QStringList{"合計", "", "3", "118,340"}));

    // The rest: paid, no longer overdue, out of the sums.
    InForm<TFormPayment>(d.BtnPay, [](TFormPayment& f) {
      EXPECT_EQ(f.EdtAmount->text(), "59,340");
      f.CBMethod->setCurrentText("現金");
      f.BtnOk->click();
    });
    // 40,000 + 59,340 = 99,340 paid, plus the 660 fee, leaves 0: paid, and no longer overdue.
    EXPECT_EQ(SelectedRow(d).mid(kPaid), (QStringList{"99,340", "660", "0", "2020-02-29", "入金済"}));
    EXPECT_EQ(Cells(d.LVBalances, 0), (QStringList{"山田建設株式会社", "", "2", "9,000"}));
    EXPECT_EQ(Cells(d.LVBalances, 2), (QStringList{"合計", "", "3", "59,000"}));

    // On 未回収 it is gone.
    d.CBStatus->setCurrentText("未回収");
    d.BtnSearch->click();
    // The paid N1 drops out of 未回収.
    EXPECT_EQ(Column(d.LVReceivables, kSlip), (QStringList{"N2", "N3"}));
  });
  // The default filter returns both payments, the first one first.
  const std::vector<money::Payment> paid = money::Ledger(Archive()).Payments({});
  ASSERT_EQ(paid.size(), 2u);
  EXPECT_EQ(paid[0].date, QDate(2020, 3, 5));
  EXPECT_EQ(paid[0].memo, "一回目");
  EXPECT_EQ(paid[1].method, money::PayMethod::Cash);
  EXPECT_TRUE(Archive().Verify().bad.empty());
}

TEST_F(MoneyWindowTest, ReversalDueDateAndClosingEachAppendTheirRow) {
  InWindow([this](TFormReceivables& d) {
    d.CBStatus->setCurrentText("すべて");
    d.BtnSearch->click();
    d.LVReceivables->selectRow(RowOf(d, "N2"));
    // N2 has no payment, so reversing shows a message and no form opens.
    d.BtnReverse->click();  // no form: nothing to reverse
    EXPECT_EQ(messages_.shown.value(0), "取り消せる入金はありません。");
    InForm<TFormPayment>(d.BtnPay, [](TFormPayment& f) {
      f.EdtAmount->setText("20000");
      f.BtnOk->click();
    });
    EXPECT_EQ(SelectedRow(d).value(kState), "一部入金");

    // Scripts Yes for the confirmation asked after the form's OK.
    messages_.Answer(true);
    InForm<TFormReversePayment>(d.BtnReverse, [](TFormReversePayment& f) {
      ASSERT_EQ(f.LVPayments->rowCount(), 1);
      EXPECT_EQ(f.LVPayments->item(0, 2)->text(), "20,000");
      f.BtnOk->click();
    });
    // The question names the payment's number, date and amount.
    EXPECT_EQ(messages_.asked.value(0), "入金 1（" + Day(today_) + " 20,000円）を取り消します。よろしいですか？");
    EXPECT_EQ(SelectedRow(d).mid(kPaid, 3), (QStringList{"0", "0", "50,000"}));
    EXPECT_EQ(SelectedRow(d).value(kState), "未入金");

    // Overdue once the due date is moved before today; only overdue ones on 期日超過のみ.
    InForm<TFormDueDate>(d.BtnDue, [this](TFormDueDate& f) {
      EXPECT_EQ(f.EdtDue->text(), Day(EndOfNextMonth(yesterday_)));
      // Moved to a date before today, so N2 becomes overdue.
      f.EdtDue->setText("2021-04-30");
      f.BtnOk->click();
    });
    EXPECT_EQ(SelectedRow(d).mid(kDue), (QStringList{"2021-04-30", "未入金・期日超過"}));
    // Only overdue rows while checked; the second click clears the filter.
    d.ChkOverdue->click();
    EXPECT_EQ(Column(d.LVReceivables, kSlip), (QStringList{"N1", "N2"}));
    d.ChkOverdue->click();

    // Closed: その他 needs a text; 貸倒れ takes one beside it.
    d.LVReceivables->selectRow(RowOf(d, "N2"));
    InForm<TFormCloseReceivable>(d.BtnExclude, [this](TFormCloseReceivable& f) {
      f.CBReason->setCurrentText("その他");
      // その他 without a text is refused and the form stays open.
      f.BtnOk->click();
      EXPECT_EQ(messages_.shown.value(1), "理由を入力してください。");
      EXPECT_TRUE(f.isVisible());
      f.CBReason->setCurrentText("貸倒れ");
      f.EdtReason->setText("倒産");
      f.BtnOk->click();
    });
    EXPECT_EQ(SelectedRow(d).value(kState), "対象外");
    InForm<TFormPayment>(d.BtnPay, [this](TFormPayment& f) {
      f.EdtAmount->setText("1");
      f.BtnOk->click();
      // A payment to a closed receivable is refused, naming the reason and its text.
      EXPECT_EQ(messages_.errors.value(0), "この売掛金は対象外です（貸倒れ：倒産）。");
    });
  });
  // Any message the script did not expect fails the test.
  EXPECT_TRUE(messages_.unexpected.isEmpty()) << messages_.unexpected.join('\n').toStdString();
  EXPECT_TRUE(Archive().Verify().bad.empty());
}

TEST_F(MoneyWindowTest, AmountsAndDatesSortAsNumbersAndDates) {
  money::Ledger ledger(Archive());
  // Ids 1 and 3 are N1 and N3, in issue order: N1 has 1,000 paid, leaving 99,000, and N3 has
  // 8,500, leaving 500.
  ledger.AddPayment(1, {today_, Currency::FromYen(1000), {}, {}, {}});
  ledger.AddPayment(3, {today_, Currency::FromYen(8500), {}, {}, {}});
  // N3's due date is moved a year out, so the due-date sort puts it last.
  ledger.ChangeDue(3, today_.addYears(1));
  const struct {
    Col column;
    Qt::SortOrder order;
    QStringList slips;
  } cases[] = {
      {kTotal, Qt::AscendingOrder, {"N3", "N2", "N1"}},    // 9,000 < 50,000 < 100,000
      {kBalance, Qt::AscendingOrder, {"N3", "N2", "N1"}},  // 500 < 50,000 < 99,000
      {kPaid, Qt::DescendingOrder, {"N3", "N1", "N2"}},    // 8,500 > 1,000 > 0
      {kDate, Qt::DescendingOrder, {"N3", "N2", "N1"}},    // today, yesterday, 2020
      {kDue, Qt::AscendingOrder, {"N1", "N2", "N3"}},
      {kState, Qt::AscendingOrder, {"N2", "N3", "N1"}},  // 未入金, 一部入金, 一部入金・期日超過
  };
  InWindow([&](TFormReceivables& d) {
    for (const auto& c : cases) {
      // Failures name the column of the case.
      SCOPED_TRACE(c.column);
      d.LVReceivables->sortByColumn(c.column, c.order);
      EXPECT_EQ(Column(d.LVReceivables, kSlip), c.slips);
    }
  });
}

TEST_F(MoneyWindowTest, CsvHoldsTheListedRowsInTheirOrderAsCp932WithCrLf) {
  const QString csv = dir_.filePath("売掛金.csv");
  InWindow([&](TFormReceivables& d) {
    // The customer filter keeps N1 and N3.
    d.EdtCustomer->setText("山田");
    d.BtnSearch->click();
    // Ascending by total puts N3 (9,000) first, which the next line selects.
    d.LVReceivables->sortByColumn(kTotal, Qt::AscendingOrder);
    d.LVReceivables->selectRow(0);
    QStringList opened;
    // The file opener is replaced to record the path instead of showing the file; returning true
    // reports success.
    d.OpenFile = [&](const QString& path) {
      opened << path;
      return true;
    };
    d.BtnOpen->click();
    ASSERT_EQ(opened.size(), 1);
    // The opened file holds exactly the bytes Issue archived for N3.
    EXPECT_EQ(ReadWholeFile(opened[0].toStdString()), "%PDF-1.3\n% N3\n%%EOF\n");
    messages_.SaveAs(csv);
    d.BtnCsv->click();
  });
  const std::string due = Day(EndOfNextMonth(today_)).toStdString();  // N3's
  // Header and rows in the listed order, amounts without separators, each line ending in CRLF,
  // encoded as CP932.
  EXPECT_EQ(ReadWholeFile(csv.toStdString()),
            cp932::Encode("請求日,書類,伝票番号,得意先,請求額,入金額,手数料,残高,期日,状態\r\n" +
                          Day(today_).toStdString() + ",合計請求書,N3,山田建設株式会社,9000,0,0,9000," + due +
                          ",未入金\r\n"
                          "2020-01-10,請求書,N1,山田建設株式会社,100000,0,0,100000,2020-02-29,未入金・期日超過\r\n")
                .bytes);
}

// Runs of 仕訳データ出力 over last month's invoices and a payment: each box of the dialog
// reaches the file, what was written is not written again, and 出力済みの仕訳も出力する brings
// it back.
TEST_F(MoneyWindowTest, JournalExportWritesTheMonthOnceAndAgainOnlyWhenAsked) {
  // from and to span the whole of last month.
  const QDate last = today_.addMonths(-1);
  const QDate from(last.year(), last.month(), 1), to(last.year(), last.month(), last.daysInMonth());
  const archive::IssuedRecord sale = Issue(Archive(), TChartType::tcSeikyu, from, "佐藤電気", 33000, "J1");
  Issue(Archive(), TChartType::tcSeikyuMeisai, to, "鈴木設備", 11000, "J2");
  Issue(Archive(), TChartType::tcMitumori, to, "鈴木設備", 5000, "J3");
  money::Ledger ledger(Archive());
  // 32,340 paid + 660 fee clears J1's 33,000.
  ledger.AddPayment(sale.id, {to, Currency::FromYen(32340), Currency::FromYen(660), {}, {}});

  // Run 1 writes the payment alone. Run 2 adds the two invoices, J1 and J2, the payment having
  // been written. Run 3 finds nothing new. freee keeps its own marks, so run 4 writes both
  // invoices again. Run 5 asks for all three again.
  const struct {
    const char* format;
    bool sales, payments, again;
    const char* said;
    int entries;  // in the file, 0: none written
  } runs[] = {
      {"弥生会計", false, true, false, "仕訳 1 件を出力しました。", 1},
      {"弥生会計", true, true, false, "仕訳 2 件を出力しました。", 2},  // the payment was written
      {"弥生会計", true, true, false, "出力する仕訳がありません。", 0},
      {"freee", true, false, false, "仕訳 2 件を出力しました。", 2},  // marks are per format
      {"弥生会計", true, true, true, "仕訳 3 件を出力しました。", 3},
  };
  int n = 0;
  for (const auto& run : runs) {
    SCOPED_TRACE(++n);
    messages_.shown.clear();
    // What the boxes select, before the run marks it.
    money::JournalRequest request;
    request.format = run.format == std::string("freee") ? money::JournalFormat::Freee : money::JournalFormat::Yayoi;
    request.from = from;
    request.to = to;
    request.sales = run.sales;
    request.payments = run.payments;
    request.again = run.again;
    const std::vector<money::JournalEntry> entries =
        money::JournalEntries(Archive(), ledger, request, window_->Session().Config().Journal());
    const QString path = dir_.filePath(QStringLiteral("out%1.csv").arg(n));
    bool ran = false;
    qmtest::OnModal<TFormJournalExport>([&](TFormJournalExport& d) {
      EXPECT_EQ(d.EdtFrom->text(), Day(from));
      EXPECT_EQ(d.EdtTo->text(), Day(to));
      // Only the first run checks the boxes' starting state.
      if (n == 1) {
        EXPECT_TRUE(d.ChkSales->isChecked() && d.ChkPayments->isChecked());
      }
      EXPECT_FALSE(d.ChkAgain->isChecked());  // never kept from the last run
      d.CBFormat->setCurrentText(run.format);
      // setCurrentText does not emit activated, so it is emitted by hand to update the target file
      // name.
      emit d.CBFormat->activated(d.CBFormat->currentIndex());
      EXPECT_EQ(QFileInfo(d.EdtTarget->text()).fileName(),
                QStringLiteral("仕訳_%1_%2.csv").arg(run.format, from.toString("yyyyMM")));
      d.ChkSales->setChecked(run.sales);
      d.ChkPayments->setChecked(run.payments);
      d.ChkAgain->setChecked(run.again);
      d.EdtTarget->setText(path);
      d.BtnOk->click();
      // When nothing is written the dialog stays open and is cancelled below.
      EXPECT_EQ(d.isVisible(), run.entries == 0);  // nothing written: the dialog stays
      if (d.isVisible()) d.BtnCancel->click();
      ran = true;
    });
    window_->Commands().Action("JournalExport")->trigger();
    ASSERT_TRUE(ran);
    EXPECT_EQ(messages_.shown, QStringList{run.said});
    // A file exists only when entries were written.
    ASSERT_EQ(QFile::exists(path), run.entries > 0);
    if (run.entries == 0) continue;
    EXPECT_EQ(static_cast<int>(entries.size()), run.entries);
    // The file must equal WriteJournal over the entries computed before the run.
    EXPECT_EQ(ReadWholeFile(path.toStdString()),
              money::WriteJournal(request.format, entries, window_->Session().Config().Journal()));
  }
  EXPECT_TRUE(messages_.errors.isEmpty()) << messages_.errors.join('\n').toStdString();
  EXPECT_TRUE(Archive().Verify().bad.empty());
}

}  // namespace
}  // namespace qm::ui
