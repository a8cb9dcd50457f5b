// The tab 「材料費等」 driven as a user does, offscreen over a temporary data folder.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "ui/app/contents_tab.h"
#include "ui/app/cost_tab.h"
#include "ui/app/line_area.h"
#include "ui/controls/cost_rates_editor.h"
#include "ui/controls/ss_edit.h"
#include "ui/support/scripted_messages.h"
#include "ui/support/typing.h"
#include "ui/support/window_tests.h"

namespace qm::ui {
namespace {

// Columns of the lines table and of the figures.
enum { kName, kQty, kUnit, kAmount, kTrade, kKind, kMaterial, kLabor, kDays };
enum { kSumTrade, kSumAmount, kSumMaterial, kSumLabor, kSumWelfare, kSumSafety, kSumStamp, kSumOther, kSumDays };

class CostTabTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window_ = qmtest::ShowMainWindow(data_);
    ASSERT_TRUE(window_);
    // 外壁塗装 100 ㎡ × 2,300 (塗装工事), a subtotal, 足場 one lump sum (仮設工事).
    qmtest::EditDocument(*window_, [](TMxEstimateObjectList& d) {
      // Fills document line n with name, unit, quantity and price, then DoCalc gives the line its
      // amount. The breakdown set afterwards carries only the trade, so every price in it stays
      // not given.
      const auto priced = [&](int n, const char* name, const char* unit, std::int64_t qty, std::int64_t price,
                              const char* trade) {
        TMxEstimateObject& line = d.Items(n);
        line.SetName(name);
        line.SetItemUnit(unit);
        line.SetNum(Currency::FromYen(qty));
        line.SetPrice(Currency::FromYen(price));
        line.DoCalc();
        LineCost c;
        c.trade = trade;
        line.SetBreakdown(c);
      };
      priced(0, "外壁塗装", "㎡", 100, 2300, "塗装工事");
      // The subtotal sits between the two priced lines, so the table of priced lines has to skip
      // it.
      d.ToSubTotalLine(1);
      priced(2, "足場", "式", 1, 150000, "仮設工事");
      // Recomputes the document totals once all lines are set.
      d.DoCalc();
    });
    // Makes the window show the edited document; the cost tab is brought to the front for the
    // user-style typing below.
    window_->RefreshMainForm();
    Tabs()->setCurrentWidget(&Tab());
  }
  // A test that leaves any error message fails, even when its own checks passed.
  void TearDown() override { EXPECT_TRUE(messages_.errors.isEmpty()) << messages_.errors.join('\n').toStdString(); }

  TCostTab& Tab() { return window_->Costs(); }
  QTabWidget* Tabs() { return window_->findChild<QTabWidget*>(); }
  const TMxEstimateObjectList& Doc() { return window_->Document(); }
  QAbstractItemModel* Lines() { return Tab().LinesView()->model(); }
  QString Cell(QTableView* view, int row, int column) {
    return view->model()->index(row, column).data().toString();
  }
  QString Figure(int row, int column) { return Cell(Tab().SummaryView(), row, column); }
  // Each committed edit moves the undo stack index up by one, so comparing against an earlier
  // index counts the steps an action made.
  int Steps() { return window_->Session().Edits().Stack().index(); }
  QString UndoText() { return window_->Session().Edits().Stack().undoText(); }
  void Trigger(const char* id) { window_->findChild<QAction*>(id)->trigger(); }

  // Types `text` into a cell of `view` and presses Enter, as a user does.
  void Type(QTableView* view, int row, int column, const QString& text) {
    // edit() opens the delegate's line editor, which takes focus; the cast fails if the cell gave
    // no QLineEdit.
    const QModelIndex index = view->model()->index(row, column);
    view->setFocus();
    view->setCurrentIndex(index);
    view->edit(index);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr) << "no editor at " << row << "," << column;
    // Select all and Backspace empty the cell first, so typing "" leaves it empty and commits it
    // as not given.
    editor->selectAll();
    QTest::keyClick(editor, Qt::Key_Backspace);
    qmtest::TypeText(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();  // the view commits an editor's Enter when it gets to it
  }

  qmtest::ScriptedMessages messages_;
  QTemporaryDir data_;
  std::unique_ptr<TFormMain> window_;
};

TEST_F(CostTabTest, ALabourPriceTypedUpdatesTheFiguresAsOneStep) {
  // Priced lines only: the subtotal and the blank lines are not there.
  ASSERT_EQ(Lines()->rowCount(), 2);
  EXPECT_EQ(Tab().LineOfRow(1), 2);
  // 100 × 2,300 = 230,000.
  EXPECT_EQ(Cell(Tab().LinesView(), 0, kAmount), "230,000");
  EXPECT_EQ(Figure(2, kSumTrade), "合計");
  // 230,000 + 150,000 = 380,000.
  EXPECT_EQ(Figure(2, kSumAmount), "380,000");
  EXPECT_TRUE(Tab().Notes()->text().isEmpty());

  const int steps = Steps();
  // Full-width digits and a full-width comma are read as 1,200.
  Type(Tab().LinesView(), 0, kLabor, QString::fromUtf8("１，２００"));  // full width, as typed in Japanese
  EXPECT_EQ(Doc().Items(0).Breakdown().laborPrice, Currency::FromYen(1200));
  // A single typed cell is exactly one undo step, named after the column.
  EXPECT_EQ(Steps(), steps + 1);
  EXPECT_EQ(UndoText(), "労務費単価の入力");
  EXPECT_EQ(Cell(Tab().LinesView(), 0, kLabor), "1,200");
  // 1,200 × 100 ㎡ = 120,000.
  EXPECT_EQ(Figure(0, kSumLabor), "120,000");
  // 4.925 + 0.81 + 9.15 + 0.36 + 1.05 % of 120,000, each to the yen.
  EXPECT_EQ(Figure(0, kSumWelfare), "0 / 19,554");
  // 230,000 − 0 material − 120,000 labour = 110,000.
  EXPECT_EQ(Figure(0, kSumOther), "110,000");
  // The note appears because the 0 given is below the computed 19,554.
  EXPECT_EQ(Tab().Notes()->text(), "塗装工事：法定福利費の明細 0円 が計算額 19,554円 を下回っています。");

  Trigger("Undo");
  // After undo the labour price is not given at all, not zero.
  EXPECT_FALSE(Doc().Items(0).Breakdown().laborPrice.has_value());
  EXPECT_EQ(Figure(0, kSumLabor), "0");
  EXPECT_TRUE(Tab().Notes()->text().isEmpty());
  Trigger("Redo");
  EXPECT_EQ(Figure(2, kSumLabor), "120,000");
}

TEST_F(CostTabTest, CellsTakeNumbersByTheLineAreaRulesAndPricesOnlyOnMaterialAndLabourLines) {
  const int steps = Steps();
  // One input that is not a number and one beyond the limit. Each is refused with its message,
  // leaves the price not given and adds no step.
  const std::pair<const char*, const char*> refused[] = {{"abc", "数値を入力してください。"},
                                                         {"99999999999999999", "入力の制限を超えています。"}};
  for (const auto& [typed, message] : refused) {
    messages_.shown.clear();
    Type(Tab().LinesView(), 0, kMaterial, typed);
    EXPECT_EQ(messages_.shown, QStringList{message}) << typed;
    EXPECT_FALSE(Doc().Items(0).Breakdown().materialPrice.has_value()) << typed;
  }
  EXPECT_EQ(Steps(), steps);
  Type(Tab().LinesView(), 0, kDays, "0.125");
  EXPECT_EQ(Doc().Items(0).Breakdown().laborDays, Currency::ParseDecimal("0.125"));
  // 0.125 days × 100 ㎡ = 12.5 days for the trade.
  EXPECT_EQ(Figure(0, kSumDays), "12.5");
  Type(Tab().LinesView(), 0, kDays, "");  // emptied: not given
  EXPECT_FALSE(Doc().Items(0).Breakdown().laborDays.has_value());

  // A trade typed for the second line; a line without one shows the trade above, greyed.
  Type(Tab().LinesView(), 1, kTrade, "足場工事");
  EXPECT_EQ(Doc().Items(2).Breakdown().trade, "足場工事");
  EXPECT_EQ(UndoText(), "工種の入力");

  // The cost item of the lump sum: the welfare line has no unit prices.
  Type(Tab().LinesView(), 1, kMaterial, "100");
  const QModelIndex kind = Lines()->index(1, kKind);
  Tab().LinesView()->setCurrentIndex(kind);
  Tab().LinesView()->edit(kind);
  auto* box = qobject_cast<QComboBox*>(QApplication::focusWidget());
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->count(), 4);
  box->setCurrentIndex(1);
  // setCurrentIndex from code does not emit activated, so the signal is sent by hand to make the
  // editor commit the choice.
  emit box->activated(1);
  EXPECT_EQ(Doc().Items(2).Breakdown().kind, CostKind::Welfare);
  // Choosing 法定福利費 removes the material price that was typed.
  EXPECT_FALSE(Doc().Items(2).Breakdown().materialPrice.has_value());
  EXPECT_EQ(UndoText(), "費目の変更");
  // On a welfare line the material cell is not editable, on an ordinary line it is, and the amount
  // cell is never editable on the ordinary line shown.
  EXPECT_FALSE(Lines()->flags(Lines()->index(1, kMaterial)) & Qt::ItemIsEditable);
  EXPECT_TRUE(Lines()->flags(Lines()->index(0, kMaterial)) & Qt::ItemIsEditable);
  EXPECT_FALSE(Lines()->flags(Lines()->index(0, kAmount)) & Qt::ItemIsEditable);
  // Material beyond the amount: the other costs go negative, shown and noted, not refused.
  Type(Tab().LinesView(), 0, kMaterial, "3000");
  // 230,000 − 3,000 × 100 = −70,000; labour is 0 in this test.
  EXPECT_EQ(Figure(0, kSumOther), "-70,000");
  // A negative figure is drawn in red.
  EXPECT_EQ(Tab().SummaryView()->model()->index(0, kSumOther).data(Qt::ForegroundRole).value<QColor>(),
            QColor(200, 0, 0));
  EXPECT_EQ(Tab().Notes()->text(),
            "塗装工事：その他経費が -70,000円 とマイナスです。内訳の合計が工事金額を超えています。");
}

TEST_F(CostTabTest, ApplyingTheComputedCostsAddsTheLinesAndTheContentsTotalsFollow) {
  // A labour price of 1,200 gives a computed welfare of 19,554, so the button has something to
  // apply.
  Type(Tab().LinesView(), 0, kLabor, "1200");
  // Kept so that undo can be checked to bring the contents total back.
  const QString grandTotal = window_->findChild<QLineEdit*>("EdGrandTotal")->text();
  const int steps = Steps();
  auto* apply = Tab().findChild<QToolButton*>("BtnCalcCosts");
  ASSERT_NE(apply, nullptr);
  EXPECT_EQ(apply->text(), "法定福利費等を計算して反映");
  apply->click();
  EXPECT_EQ(Steps(), steps + 1);
  EXPECT_EQ(UndoText(), "法定福利費等を計算して反映");
  // The welfare line at the end of its trade, on the 内容 tab too, and the totals with it.
  ASSERT_EQ(Doc().Items(1).Name(), "法定福利費（事業主負担分）");
  EXPECT_EQ(Doc().Items(1).TotalPrice(), Currency::FromYen(19554));
  TLineInputArea::Row& row = window_->Contents().LineArea().RowAt(1);
  EXPECT_EQ(row.EditItemName->text(), "法定福利費（事業主負担分）");
  EXPECT_EQ(row.MemoItemTotalPrice->text(), "19,554");
  // 380,000 + 19,554 = 399,554.
  EXPECT_EQ(window_->findChild<QLineEdit*>("EdSubTotal")->text(), "399,554");
  EXPECT_EQ(Figure(0, kSumWelfare), "19,554 / 19,554");
  // The added line is priced, so the cost table grows to three rows.
  EXPECT_EQ(Lines()->rowCount(), 3);
  // Again: nothing more to apply, said plainly.
  apply->click();
  // The second click shows only this message and pushes no step.
  EXPECT_EQ(messages_.shown, QStringList{"反映する金額の変更はありません。"});
  EXPECT_EQ(Steps(), steps + 1);

  Trigger("Undo");
  EXPECT_EQ(Doc().Items(1).Name(), kSubTotalLineName);
  EXPECT_EQ(row.EditItemName->text(), kSubTotalLineName);
  EXPECT_EQ(window_->findChild<QLineEdit*>("EdGrandTotal")->text(), grandTotal);
  EXPECT_EQ(Lines()->rowCount(), 2);
}

TEST_F(CostTabTest, TheTabIsHiddenForATotalInvoice) {
  // The index is kept because a hidden tab keeps its place in the QTabWidget.
  const int index = Tabs()->indexOf(&Tab());
  EXPECT_EQ(Tabs()->tabText(index), "材料費等");
  EXPECT_TRUE(Tabs()->isTabVisible(index));
  // Total claim mode hides the tab and disables the CalcCosts action; turning it off shows and
  // enables them again.
  qmtest::EditDocument(*window_, [](TMxEstimateObjectList& d) { d.SetTotalClaimMode(true); });
  window_->RefreshMainForm();
  EXPECT_FALSE(Tabs()->isTabVisible(index));
  EXPECT_FALSE(window_->findChild<QAction*>("CalcCosts")->isEnabled());
  qmtest::EditDocument(*window_, [](TMxEstimateObjectList& d) { d.SetTotalClaimMode(false); });
  window_->RefreshMainForm();
  EXPECT_TRUE(Tabs()->isTabVisible(index));
  EXPECT_TRUE(window_->findChild<QAction*>("CalcCosts")->isEnabled());
}

TEST_F(CostTabTest, EachRateControlChangesItsOwnRateAndTheSettingsRatesComeBack) {
  CostRatesEditor& rates = Tab().Rates();
  // Each rate key is tried in turn against the rates before that edit. A line edit gets 12.5 and
  // Enter, a check box a click, and any other control the Down key.
  for (const std::string& key : CostRateKeys()) {
    SCOPED_TRACE(key);
    const CostRates before = Doc().Costs().rates;
    QWidget* control = rates.Control(key);
    ASSERT_NE(control, nullptr);
    if (auto* field = qobject_cast<QLineEdit*>(control)) {
      field->setFocus();
      field->setText("12.5");
      QTest::keyClick(field, Qt::Key_Return);
    } else if (auto* box = qobject_cast<QCheckBox*>(control)) {
      box->click();
    } else {
      QTest::keyClick(control, Qt::Key_Down);
    }
    EXPECT_EQ(UndoText(), "料率の変更");
    for (const std::string& other : CostRateKeys())
      if (other == key) EXPECT_NE(CostRateText(Doc().Costs().rates, other), CostRateText(before, other));
      else EXPECT_EQ(CostRateText(Doc().Costs().rates, other), CostRateText(before, other)) << other;
  }
  // A rate above 100 % is refused and the field shows the document's rate again.
  auto* pension = qobject_cast<QLineEdit*>(rates.Control("Pension"));
  pension->setText("120");
  QTest::keyClick(pension, Qt::Key_Return);
  EXPECT_EQ(messages_.shown, QStringList{"入力の制限を超えています。"});
  // After the refusal the field shows 12.5 again, the value the loop gave it.
  EXPECT_EQ(pension->text(), "12.5");

  // The settings differ from the defaults only in the health rate, so the reset can be seen in
  // that field.
  CostRates settings = CostRates::Defaults();
  settings.health = Currency::ParseDecimal("5.01");
  window_->Session().Config().SetDefaultCostRates(settings);
  // The rates as the loop left them, which undo of the reset must restore.
  const CostRates typed = Doc().Costs().rates;
  Tab().findChild<QPushButton*>("BtnResetRates")->click();
  EXPECT_EQ(Doc().Costs().rates, settings);
  EXPECT_EQ(UndoText(), "設定の料率に戻す");
  EXPECT_EQ(qobject_cast<QLineEdit*>(rates.Control("HealthInsurance"))->text(), "5.01");
  Trigger("Undo");
  EXPECT_EQ(Doc().Costs().rates, typed);
}

TEST_F(CostTabTest, TheScheduleIsPlannedStepByStepWithItsSums) {
  // The schedule buttons are found by object name on the tab.
  const auto click = [&](const char* name) { Tab().findChild<QToolButton*>(name)->click(); };
  click("BtnScheduleAdd");
  click("BtnScheduleAdd");
  ASSERT_EQ(Doc().Costs().schedule.size(), 2u);
  QTableView* view = Tab().ScheduleView();
  Type(view, 0, 0, "足場組立");
  Type(view, 0, 1, "1");
  Type(view, 0, 2, "2.5");
  Type(view, 1, 0, "塗装");
  // Row 1 has no preparation days, so the preparation sum is row 0's alone.
  Type(view, 1, 2, "3");
  EXPECT_EQ(UndoText(), "作業日数の入力");
  // Preparation 1 day; work 2.5 + 3 = 5.5 days.
  EXPECT_EQ(Tab().ScheduleSums()->text(), "合計　準備日数 1 日　作業日数 5.5 日");
  // With row 1 current, moving up swaps the two steps.
  view->setCurrentIndex(view->model()->index(1, 0));
  click("BtnScheduleUp");
  EXPECT_EQ(Doc().Costs().schedule[0].step, "塗装");
  EXPECT_EQ(Cell(view, 1, 0), "足場組立");
  EXPECT_EQ(UndoText(), "工程を上へ移動");
  click("BtnScheduleRemove");  // the moved row, still the current one
  ASSERT_EQ(Doc().Costs().schedule.size(), 1u);
  EXPECT_EQ(Doc().Costs().schedule[0].step, "足場組立");
  // Only the first step is left: preparation 1, work 2.5.
  EXPECT_EQ(Tab().ScheduleSums()->text(), "合計　準備日数 1 日　作業日数 2.5 日");
  Trigger("Undo");
  // Undo brings the removed step back.
  EXPECT_EQ(Doc().Costs().schedule.size(), 2u);
}

TEST_F(CostTabTest, EditsOnTheContentsTabShowInTheFigures) {
  Tabs()->setCurrentWidget(&window_->Contents());
  // Row 5 of the contents tab is a blank line below 足場.
  TLineInputArea::Row& row = window_->Contents().LineArea().RowAt(5);
  row.EditItemName->setFocus();
  row.EditItemName->setText("養生");
  row.MemoItemTotalPrice->setFocus();
  row.MemoItemTotalPrice->setText("20000");
  // Commits the edit in the row as the window does when a cell is left.
  window_->CommitCurrentEdit();
  // The new priced line shows up as a third row of the cost table.
  EXPECT_EQ(Lines()->rowCount(), 3);
  // 150,000 + 20,000 = 170,000.
  EXPECT_EQ(Figure(1, kSumAmount), "170,000");  // 仮設工事 takes the line below it
  // 380,000 + 20,000 = 400,000.
  EXPECT_EQ(Figure(2, kSumAmount), "400,000");
}

}  // namespace
}  // namespace qm::ui
