// The keyboard of the line area in the real main window: arrows, pages and Enter move
// between the cells as in a spreadsheet, and the cell with the focus is always in view.
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/app/contents_tab.h"
#include "ui/app/line_area.h"
#include "ui/controls/ss_edit.h"
#include "ui/support/scripted_messages.h"
#include "ui/support/typing.h"
#include "ui/support/window_tests.h"

using qm::ui::TLineInputArea;

namespace {

// Columns as TLineInputArea::Row::Cells() lists them.
enum Col { kClass, kFree, kName, kNum, kUnit, kPrice, kCost, kTotal, kEtc, kPic, kTax };
const char* const kColNames[] = {"Class", "Free", "Name", "Num", "Unit", "Price", "Cost", "Total", "Etc", "Pic", "Tax"};

struct Key {
  Qt::Key key;
  Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};
const Key kDown{Qt::Key_Down}, kUp{Qt::Key_Up}, kPageDown{Qt::Key_PageDown}, kPageUp{Qt::Key_PageUp},
    kReturn{Qt::Key_Return}, kBack{Qt::Key_Return, Qt::ShiftModifier};

// A cell: row + pages × (rows in a page), column.
struct Cell {
  int row;
  Col col;
  int pages = 0;
};

struct Case {
  const char* name;
  Cell from;
  std::vector<Key> keys;
  Cell to;
};

// The fixture opens the real main window on a temporary data folder. Every case measures the page
// in whole rows of the viewport, and any message box shown during a test fails it in TearDown.
class LineKeysTest : public ::testing::Test {
 protected:
  // SetUp makes the window active because QApplication::focusWidget only reports a widget of the
  // active window, and Run compares against it. It then checks that the document starts with 100
  // rows. Worked example: page_ is the viewport height divided by the row pitch, rounded down, so
  // a 310-pixel viewport and a pitch of 25 give 12.
  void SetUp() override {
    window_ = qmtest::ShowMainWindow(data_);
    ASSERT_TRUE(window_);
    QApplication::setActiveWindow(window_.get());
    window_->findChild<QTabWidget*>()->setCurrentIndex(1);
    ASSERT_EQ(Area().RowCount(), 100);
    page_ = Area().viewport()->height() / TLineInputArea::kRowPitch;
    // A page of one row would not tell a page from a line.
    ASSERT_GT(page_, 2);
  }
  // TearDown fails the test if any message box was shown, and lists their texts. A key that moves
  // the focus is never expected to report anything.
  void TearDown() override {
    EXPECT_TRUE(messages_.shown.isEmpty()) << messages_.shown.join('\n').toStdString();
  }

  TLineInputArea& Area() { return window_->Contents().LineArea(); }
  QWidget* At(const Cell& c) {
    // The page offset is turned into a real row here, then the column is picked by its position in
    // Cells(). A column past the list makes at() throw.
    return Area().RowAt(c.row + c.pages * page_).Cells().at(static_cast<std::size_t>(c.col));
  }
  std::string Name(const Cell& c) {
    return kColNames[c.col] + std::string(" of row ") + std::to_string(c.row + c.pages * page_);
  }
  // Where the focused cell is, as a name, for the failure message.
  std::string Focused() {
    // RowOf gives a negative number for a widget outside the rows; the result is then its object
    // name, or "nothing" when no widget has the focus. The result is "?" when the row is found but
    // none of its cells is the focused widget itself.
    QWidget* f = QApplication::focusWidget();
    const int n = Area().RowOf(f);
    if (n < 0) return f ? f->objectName().toStdString() : "nothing";
    const auto cells = Area().RowAt(n).Cells();
    for (std::size_t c = 0; c < cells.size(); ++c)
      if (cells[c] == f) return Name({n, static_cast<Col>(c)});
    return "?";
  }
  bool FullyVisible(QWidget* cell) {
    // The cell's top-left corner is mapped into viewport coordinates, and the whole rectangle must
    // lie inside the viewport. A cell cut by even one pixel at the top or the bottom counts as not
    // visible.
    const QRect shown(cell->mapTo(Area().viewport(), QPoint(0, 0)), cell->size());
    return Area().viewport()->rect().contains(shown);
  }

  // Starts from the top of the area, focuses `c.from`, presses the keys on whatever has
  // the focus, then checks where the focus is and that it can be seen.
  void Run(const Case& c) {
    SCOPED_TRACE(c.name);
    // The area is scrolled back to the top so every case starts from the same view; page-relative
    // rows are off-screen until a key brings them in.
    Area().verticalScrollBar()->setValue(0);
    At(c.from)->setFocus(Qt::MouseFocusReason);
    // If focusing the start cell failed, the key presses would go to some other widget, so the
    // case stops here.
    ASSERT_EQ(QApplication::focusWidget(), At(c.from)) << Name(c.from);
    // Each key is sent to whatever has the focus now, because the previous key may have moved it
    // to another row or cell.
    for (const Key& k : c.keys) QTest::keyClick(QApplication::focusWidget(), k.key, k.modifiers);
    EXPECT_EQ(QApplication::focusWidget(), At(c.to)) << "expected " << Name(c.to) << ", focus in " << Focused();
    EXPECT_TRUE(FullyVisible(QApplication::focusWidget())) << Focused();
  }

  // messages_ records every message box the window raises; TearDown inspects it.
  qmtest::ScriptedMessages messages_;
  // Members are destroyed in reverse order, so the window is gone before the temporary data folder
  // it uses is removed.
  QTemporaryDir data_;
  std::unique_ptr<qm::ui::TFormMain> window_;
  // page_ is rows per page, set in SetUp; it stays 0 until then.
  int page_ = 0;
};

}  // namespace

TEST_F(LineKeysTest, ArrowsAndPagesKeepTheColumn) {
  // Up at row 0 and Down at row 99 leave the focus where it is. Paging is clamped to the ends:
  // page_ is above 2, so PageDown from row 97 stops at 99 and PageUp from row 2 stops at 0.
  const Case cases[] = {
      {"DownInAQuantity", {3, kNum}, {kDown}, {4, kNum}},
      {"UpInAName", {3, kName}, {kUp}, {2, kName}},
      {"DownInTheClassCombo", {5, kClass}, {kDown}, {6, kClass}},
      {"UpInTheClassCombo", {5, kClass}, {kUp}, {4, kClass}},
      {"DownInTheCheckBox", {5, kTax}, {kDown}, {6, kTax}},
      {"UpOnThePictureButton", {7, kPic}, {kUp}, {6, kPic}},
      {"KeypadDown", {10, kPrice}, {{Qt::Key_Down, Qt::KeypadModifier}}, {11, kPrice}},
      {"SeveralDownsThenUp", {1, kFree}, {kDown, kDown, kDown, kUp}, {3, kFree}},
      {"UpAtTheFirstRow", {0, kEtc}, {kUp}, {0, kEtc}},
      {"UpInTheComboAtTheFirstRow", {0, kClass}, {kUp}, {0, kClass}},
      {"DownAtTheLastRow", {99, kTotal}, {kDown}, {99, kTotal}},
      {"DownToTheLastRow", {98, kCost}, {kDown}, {99, kCost}},
      {"DownOutOfTheView", {0, kUnit, 1}, {kDown, kDown}, {2, kUnit, 1}},
      {"PageDown", {0, kName}, {kPageDown}, {0, kName, 1}},
      {"TwoPagesDown", {0, kUnit}, {kPageDown, kPageDown}, {0, kUnit, 2}},
      {"PageDownInTheCombo", {1, kClass}, {kPageDown}, {1, kClass, 1}},
      {"PageUp", {60, kCost}, {kPageUp}, {60, kCost, -1}},
      {"PageDownStopsAtTheLastRow", {97, kName}, {kPageDown}, {99, kName}},
      {"PageUpStopsAtTheFirstRow", {2, kNum}, {kPageUp}, {0, kNum}},
      {"PageUpAtTheFirstRow", {0, kTax}, {kPageUp}, {0, kTax}},
  };
  for (const Case& c : cases) {
    // The start row's class is read before the keys, because an arrow on a combo could otherwise
    // step its value instead of moving rows.
    const int classFrom = static_cast<QComboBox*>(At({c.from.row, kClass, c.from.pages}))->currentIndex();
    Run(c);
    // The class combo moved rows, it did not step through its values.
    EXPECT_EQ(static_cast<QComboBox*>(At({c.from.row, kClass, c.from.pages}))->currentIndex(), classFrom) << c.name;
    // The target row is compared with the start row's value, so this relies on both rows starting
    // with the same class.
    EXPECT_EQ(static_cast<QComboBox*>(At({c.to.row, kClass, c.to.pages}))->currentIndex(), classFrom) << c.name;
  }
}

TEST_F(LineKeysTest, EnterWalksTheTextAndNumberCellsRowByRow) {
  // Keypad Enter arrives as Key_Enter with KeypadModifier, not as Return.
  const Key keypad{Qt::Key_Enter, Qt::KeypadModifier};
  // Enter walks Free, Name, Num, Unit, Price, Cost, Total, Etc, then the next row's Name, skipping
  // Free. Worked example: seven Returns from the Name of row 4 visit Num, Unit, Price, Cost,
  // Total, Etc and land on the Name of row 5. Shift+Return walks the same chain backwards.
  const Case cases[] = {
      {"FromTheFreeText", {4, kFree}, {kReturn}, {4, kName}},
      {"FromTheName", {4, kName}, {kReturn}, {4, kNum}},
      {"FromTheQuantity", {4, kNum}, {kReturn}, {4, kUnit}},
      {"FromTheUnit", {4, kUnit}, {kReturn}, {4, kPrice}},
      {"FromThePrice", {4, kPrice}, {kReturn}, {4, kCost}},
      {"FromTheCost", {4, kCost}, {kReturn}, {4, kTotal}},
      {"FromTheAmount", {4, kTotal}, {kReturn}, {4, kEtc}},
      {"FromTheNoteToTheNextName", {4, kEtc}, {kReturn}, {5, kName}},
      {"KeypadEnter", {4, kUnit}, {keypad}, {4, kPrice}},
      {"AWholeRow", {4, kName}, std::vector<Key>(7, kReturn), {5, kName}},
      {"DownPastTheView", {0, kEtc, 1}, {kReturn}, {1, kName, 1}},
      {"AtTheLastNote", {99, kEtc}, {kReturn}, {99, kEtc}},
      {"BackFromThePrice", {4, kPrice}, {kBack}, {4, kUnit}},
      {"BackFromTheQuantity", {4, kNum}, {kBack}, {4, kName}},
      {"BackFromTheNameToThePreviousNote", {5, kName}, {kBack}, {4, kEtc}},
      {"BackFromTheFreeTextToThePreviousNote", {5, kFree}, {kBack}, {4, kEtc}},
      {"BackAWholeRow", {5, kEtc}, std::vector<Key>(7, kBack), {4, kEtc}},
      {"BackAtTheFirstName", {0, kName}, {kBack}, {0, kName}},
      {"BackFarDown", {60, kName}, {kBack}, {59, kEtc}},
      // Cells outside the walk move as Tab does; the picture button takes Enter itself.
      {"OnTheClassCombo", {4, kClass}, {kReturn}, {4, kFree}},
      {"OnTheCheckBox", {4, kTax}, {kReturn}, {5, kClass}},
  };
  for (const Case& c : cases) Run(c);
}

TEST_F(LineKeysTest, DisabledCellsOfASubtotalRowAreSkipped) {
  // Each subtotal is inserted at the current line, and the document flag is asserted before any
  // key case runs. In a subtotal row Num is disabled while Name stays enabled.
  window_->Contents().SetCurrentLine(2);
  window_->Contents().InsertSubTotalClick();
  ASSERT_TRUE(window_->Document().Items(2).SubTotalLineFlg());
  window_->Contents().SetCurrentLine(5);
  window_->Contents().InsertSubTotalClick();
  ASSERT_TRUE(window_->Document().Items(5).SubTotalLineFlg());
  ASSERT_FALSE(At({2, kNum})->isEnabled());
  ASSERT_TRUE(At({2, kName})->isEnabled());
  // In subtotal row 2 only Name and Etc of the walk are enabled, so Enter jumps between them. Down
  // from Total of row 4 skips subtotal row 5 and lands on 6. Down in the Name column stops on row
  // 2, since that cell is enabled.
  const Case cases[] = {
      {"EnterFromTheNameToTheNote", {2, kName}, {kReturn}, {2, kEtc}},
      {"BackFromTheNoteToTheName", {2, kEtc}, {kBack}, {2, kName}},
      {"EnterFromTheNoteAbove", {1, kEtc}, {kReturn}, {2, kName}},
      {"DownOverTheSubtotal", {1, kNum}, {kDown}, {3, kNum}},
      {"UpOverTheSubtotal", {3, kPrice}, {kUp}, {1, kPrice}},
      {"DownOverTwoSubtotals", {4, kTotal}, {kDown}, {6, kTotal}},
      {"DownInAColumnTheSubtotalHas", {1, kName}, {kDown}, {2, kName}},
      {"CheckBoxUpOverTheSubtotal", {3, kTax}, {kUp}, {1, kTax}},
  };
  for (const Case& c : cases) Run(c);
}

TEST_F(LineKeysTest, APageThatEndsOnADisabledCellGoesOnOrStaysShort) {
  // Subtotals on the first row, a page below the second and next to the last (inserted
  // from the top: an insertion moves the lines below it down).
  for (const int n : {0, page_ + 1, 98}) {
    window_->Contents().SetCurrentLine(n);
    window_->Contents().InsertSubTotalClick();
    ASSERT_TRUE(window_->Document().Items(n).SubTotalLineFlg()) << n;
  }
  // With subtotals at 0, page_+1 and 98, PageDown from row 1 hits row page_+1, which is disabled,
  // and goes on to page_+2. Likewise PageDown onto 98 goes on to 99. PageUp from 2 is clamped to
  // 0, which is disabled, so it stops short at 1. From row 1 there is no enabled row above, so the
  // focus stays.
  const Case cases[] = {
      {"OnToTheNextEnabledRow", {1, kNum}, {kPageDown}, {2, kNum, 1}},
      {"OnToTheLastRow", {98 - page_, kCost}, {kPageDown}, {99, kCost}},
      {"ShortOfTheFirstRow", {2, kPrice}, {kPageUp}, {1, kPrice}},
      {"NowhereToGo", {1, kTotal}, {kPageUp}, {1, kTotal}},
  };
  for (const Case& c : cases) Run(c);
}

TEST_F(LineKeysTest, TheCellWithTheFocusIsShownWholeHoweverItGotIt) {
  TLineInputArea& area = Area();
  QScrollBar* bar = area.verticalScrollBar();
  const int height = area.viewport()->height();
  // top(row) is the viewport-content y of a row's cells: the row's offset by pitch plus the cell's
  // top inset.
  const auto top = [](int row) { return TLineInputArea::kRowPitch * row + TLineInputArea::kCellTop; };
  const auto check = [&](const char* way, QWidget* cell) {
    EXPECT_EQ(QApplication::focusWidget(), cell) << way;
    EXPECT_TRUE(FullyVisible(cell)) << way << ", scrolled to " << bar->value();
  };

  bar->setValue(0);
  // The view is at the top, so focusing row 70 by program must scroll the area itself.
  area.RowAt(70).MemoItemCost->setFocus(Qt::OtherFocusReason);
  check("Program", area.RowAt(70).MemoItemCost);

  // A row the view shows only the top of, clicked there.
  QWidget* cell = area.RowAt(50).EditItemName;
  // Row 50's top is placed 10 pixels above the viewport's bottom, so only a strip of the cell
  // shows. The click at y=3 falls inside that strip.
  bar->setValue(top(50) - (height - 10));
  ASSERT_FALSE(FullyVisible(cell));
  QTest::mouseClick(cell, Qt::LeftButton, {}, QPoint(5, 3));
  check("Click", cell);

  // Up from the top row in view to the one the view cuts.
  bar->setValue(top(30) - 2);
  area.RowAt(31).MemoItemUnit->setFocus(Qt::OtherFocusReason);
  ASSERT_EQ(bar->value(), top(30) - 2);
  // The first Up lands on the cut row 30, the second on row 29 above the view; only the final cell
  // must be shown whole.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
  check("Up", area.RowAt(29).MemoItemUnit);

  // Tab from the last cell of a row to the next row, below the view.
  bar->setValue(0);
  area.RowAt(page_ - 1).CBItemNoTax->setFocus(Qt::OtherFocusReason);
  // Focusing may scroll, so the view is put back at the top before Tab. Row page_ then lies below
  // the last whole row in view.
  bar->setValue(0);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  check("Tab", area.RowAt(page_).CBClass);

  // Shift+Tab from a row scrolled out, to the row above it.
  area.RowAt(40).CBClass->setFocus(Qt::OtherFocusReason);
  // The view is scrolled to the bottom after the focus is set, so row 40 is out of view when
  // Shift+Tab is sent.
  bar->setValue(bar->maximum());
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
  check("Backtab", area.RowAt(39).CBItemNoTax);
}

TEST_F(LineKeysTest, LeavingARowByKeyReadsItsFullWidthNumbers) {
  QLineEdit* num = Area().RowAt(3).MemoItemNum;
  QLineEdit* price = Area().RowAt(3).MemoItemUnitPrice;
  Area().RowAt(3).EditItemName->setFocus(Qt::OtherFocusReason);
  // Typing a name first gives the row content before the numbers are entered.
  QTest::keyClicks(QApplication::focusWidget(), "paint");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  ASSERT_EQ(QApplication::focusWidget(), num);
  // Full-width digits go in through TypeText; the cell's text is then read as the number 12.
  qmtest::TypeText(num, QString::fromUtf8("１２"));
  QTest::keyClick(num, Qt::Key_Return);  // on to the unit
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  ASSERT_EQ(QApplication::focusWidget(), price);
  qmtest::TypeText(price, QString::fromUtf8("１，５００"));
  // Down leaves row 3 from the price cell and lands on the same column of row 4. Leaving the row
  // is what makes the document read the row's numbers. Worked example: 12 × 1,500 gives the total
  // of 18,000.
  QTest::keyClick(price, Qt::Key_Down);
  EXPECT_EQ(QApplication::focusWidget(), Area().RowAt(4).MemoItemUnitPrice);
  EXPECT_EQ(num->text(), "12");
  EXPECT_EQ(window_->Document().Items(3).Num(), qm::Currency::FromYen(12));
  EXPECT_EQ(window_->Document().Items(3).Price(), qm::Currency::FromYen(1500));
  EXPECT_EQ(window_->Document().Items(3).TotalPrice(), qm::Currency::FromYen(18000));
}

TEST_F(LineKeysTest, AltDownStillOpensTheClassList) {
  QComboBox* box = Area().RowAt(3).CBClass;
  box->setFocus(Qt::TabFocusReason);
  // Alt+Down must open the combo's list rather than move to row 4. After the popup is hidden, the
  // focus is still on the combo and its index is still 0.
  QTest::keyClick(box, Qt::Key_Down, Qt::AltModifier);
  EXPECT_TRUE(box->view()->isVisible());
  box->hidePopup();
  EXPECT_EQ(QApplication::focusWidget(), box);
  EXPECT_EQ(box->currentIndex(), 0);
}
