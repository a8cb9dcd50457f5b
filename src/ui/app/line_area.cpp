/*
 * Builds and runs the rows of TLineInputArea on a canvas inside the scroll area. MakeRow creates
 * each row's number label and eleven controls, places them by the fixed column table and tags each
 * with its row index, which RowOf reads back. AddRows and RemoveRows only grow and shrink the rows
 * at the end, and keep the tab chain and the canvas height in step. One event filter on every cell
 * turns focus changes into cellEntered/cellLeft signals and arrow, page and Enter keys into
 * FocusInColumn and FocusAlongRows moves. ShowWhole and the wheel handler take scrolling out of
 * Qt's defaults.
 */
#include "ui/app/line_area.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <array>

#include "ui/common/focus_next.h"
#include "ui/controls/cp932_input.h"
#include "ui/controls/ss_edit.h"

namespace qm::ui {
namespace {

// Background of the area and of its canvas, set as the Window role.
const QColor kAreaColour(255, 250, 200);
// Base colour of the cells of the highlighted row; SetHighlighted gives every other row white.
const QColor kCurrentColour(255, 196, 96);

// Left edge and width of each control, in row order.
struct Column {
  int left, width;
};
// Canvas x positions. Each column starts a few pixels past the previous one's end: kClass ends at
// 116 and kFree starts at 119. kTax.left + 30 also gives the canvas width, 925 px.
constexpr Column kNo{3, 30}, kClass{43, 73}, kFree{119, 78}, kName{201, 145}, kNum{350, 65}, kUnit{419, 65},
    kPrice{489, 73}, kCost{566, 73}, kTotal{644, 113}, kEtc{761, 78}, kPic{844, 32}, kTax{895, 15};

// The text and number cells in the order Enter walks them. The walk enters a row at its
// item name; the free text before it is only reached from its own row.
std::array<QWidget*, 8> EnterCells(const TLineInputArea::Row& r) {
  // EditFree sits at index 0 so that IndexIn finds it when Enter is pressed there, and the walk
  // moves on to index 1. FocusAlongRows never goes below kRowEntry, so EditFree is never a target
  // of the walk.
  return {r.EditFree,          r.EditItemName, r.MemoItemNum,        r.MemoItemUnit,
          r.MemoItemUnitPrice, r.MemoItemCost, r.MemoItemTotalPrice, r.EditItemEtc};
}
constexpr int kRowEntry = 1;  // EditItemName in EnterCells

template <class Cells>
int IndexIn(const Cells& cells, const QWidget* w) {
  const auto it = std::find(cells.begin(), cells.end(), w);
  // Gives -1 when w is not among the cells. For example, the class combo is not in EnterCells, so
  // KeyMovesFocus treats Enter there like Tab.
  return it == cells.end() ? -1 : static_cast<int>(it - cells.begin());
}

// Both key moves skip any cell this rejects. A disabled cell is stepped over and does not end the
// move.
bool TakesFocus(const QWidget* w) { return w->isEnabled() && (w->focusPolicy() & Qt::TabFocus); }

// Forward moves select like Tab, backward ones like Shift+Tab.
void FocusCell(QWidget* w, int step) { w->setFocus(step > 0 ? Qt::TabFocusReason : Qt::BacktabFocusReason); }

// setPalette is skipped when Base already has the colour, so highlighting the same row again
// updates no palette.
void SetCellColour(QWidget* w, const QColor& colour) {
  QPalette p = w->palette();
  if (p.color(QPalette::Base) == colour) return;
  p.setColor(QPalette::Base, colour);
  w->setPalette(p);
}

}  // namespace

std::vector<TSsEdit*> TLineInputArea::Row::NumericCells() const {
  return {MemoItemNum, MemoItemUnitPrice, MemoItemCost, MemoItemTotalPrice};
}

// This order is both the tab order that AddRows sets and the column index that FocusInColumn uses.
// Reordering it changes both. BtnItemPic is at index 9 and CBItemNoTax at index 10.
std::vector<QWidget*> TLineInputArea::Row::Cells() const {
  return {CBClass, EditFree, EditItemName, MemoItemNum, MemoItemUnit, MemoItemUnitPrice, MemoItemCost,
          MemoItemTotalPrice, EditItemEtc, BtnItemPic, CBItemNoTax};
}

// setWidget makes the scroll area own canvas_. Because the canvas is not resizable, its size is
// always set by hand: the width here, the height in AddRows and RemoveRows.
TLineInputArea::TLineInputArea(QWidget* parent) : QScrollArea(parent), canvas_(new QWidget) {
  setObjectName("ScrollBoxInput");
  QPalette p = palette();
  p.setColor(QPalette::Window, kAreaColour);
  setPalette(p);
  canvas_->setAutoFillBackground(true);
  canvas_->setPalette(p);
  setWidget(canvas_);
  setWidgetResizable(false);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Always shown, so the viewport width stays the same as rows come and go.
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // Width 895 + 30 = 925. The height starts at 0 until AddRows sets it.
  canvas_->resize(kTax.left + 30, 0);
}

// Row n counts from 0, and its cells sit at y = 25*n + 4, so row 2 is at 54. The label (25*n + 8)
// and the tax box (25*n + 7) have their own y and height.
TLineInputArea::Row TLineInputArea::MakeRow(int n) {
  const QString suffix = QString::number(n);
  const int top = kRowPitch * n + kCellTop;
  // Names each control as prefix plus row number, such as "EditItemName_3". It also stores n in
  // the "tag" property, which is the only way RowOf gets from a control back to its row.
  const auto place = [&](QWidget* w, const char* prefix, Column c, int y, int h) {
    w->setObjectName(prefix + suffix);
    w->setProperty("tag", n);
    w->setGeometry(c.left, y, c.width, h);
    return w;
  };
  const auto textEdit = [&](const char* prefix, Column c) {
    auto* e = new QLineEdit(canvas_);
    place(e, prefix, c, top, kCellHeight);
    RestrictToCp932(e);
    return e;
  };
  const auto numEdit = [&](const char* prefix, Column c) {
    auto* e = new TSsEdit(canvas_);
    place(e, prefix, c, top, kCellHeight);
    e->SetAlignment(Qt::AlignRight);
    e->SetImeEnabled(false);
    // Number cells start as "0", not empty.
    e->setText(QStringLiteral("0"));
    RestrictToCp932(e);
    return e;
  };

  // Value-initialised, so every pointer starts null until its control is made.
  Row r{};
  // The shown number counts from 1: row 0 shows "1".
  r.LblItemNo = new QLabel(QString::number(n + 1), canvas_);
  place(r.LblItemNo, "LblItemNo_", kNo, kRowPitch * n + 8, 15);
  r.LblItemNo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  r.CBClass = new QComboBox(canvas_);
  place(r.CBClass, "CBClass_", kClass, top, kCellHeight);
  r.CBClass->addItems({QStringLiteral("大分類"), QStringLiteral("中分類"), QStringLiteral("小分類")});
  r.EditFree = textEdit("EditFree_", kFree);
  r.EditItemName = textEdit("EditItemName_", kName);
  r.MemoItemNum = numEdit("MemoItemNum_", kNum);
  r.MemoItemUnit = textEdit("MemoItemUnit_", kUnit);
  r.MemoItemUnitPrice = numEdit("MemoItemUnitPrice_", kPrice);
  r.MemoItemCost = numEdit("MemoItemCost_", kCost);
  r.MemoItemTotalPrice = numEdit("MemoItemTotalPrice_", kTotal);
  r.EditItemEtc = textEdit("EditItemEtc_", kEtc);
  r.BtnItemPic = new QPushButton(QStringLiteral("読込"), canvas_);
  place(r.BtnItemPic, "BtnItemPic_", kPic, top, kCellHeight);
  QFont small = r.BtnItemPic->font();
  small.setPointSize(9);
  r.BtnItemPic->setFont(small);
  r.CBItemNoTax = new QCheckBox(canvas_);
  place(r.CBItemNoTax, "CBItemNoTax_", kTax, kRowPitch * n + 7, 17);
  // A box without a group looks for its siblings on every uncheck: among the thousands
  // of cells of the area that made a refresh after a deleted row take a tenth of a second.
  auto* alone = new QButtonGroup(r.CBItemNoTax);
  // Non-exclusive, so the box checks and unchecks on its own. The group is parented to the box and
  // goes away with it.
  alone->setExclusive(false);
  alone->addButton(r.CBItemNoTax);

  // Only Cells() get the filter and are shown here. The number label takes no part in focus
  // tracking or key moves.
  for (QWidget* w : r.Cells()) {
    w->installEventFilter(this);
    w->show();
  }
  r.LblItemNo->show();
  // n is captured by value. Because rows are only added and removed at the end, the index a row
  // was made with stays its index.
  connect(r.CBItemNoTax, &QCheckBox::clicked, this, [this, n] { emit taxlessClicked(n); });
  connect(r.BtnItemPic, &QPushButton::clicked, this, [this, n] { emit pictureClicked(n); });
  // Four cells get a pick menu: the unit cell uses unitMenu_, the other three use itemMenu_. The
  // menu pointers are read at click time, so SetPickMenus may come after the rows exist.
  for (QWidget* w : {static_cast<QWidget*>(r.CBClass), static_cast<QWidget*>(r.EditFree),
                     static_cast<QWidget*>(r.EditItemName), static_cast<QWidget*>(r.MemoItemUnit)}) {
    w->setContextMenuPolicy(Qt::CustomContextMenu);
    const bool unit = w == r.MemoItemUnit;
    connect(w, &QWidget::customContextMenuRequested, this,
            [this, w, unit](const QPoint& pos) { ShowMenu(unit ? unitMenu_ : itemMenu_, w, pos); });
  }
  return r;
}

void TLineInputArea::AddRows(int count) {
  if (count <= 0) return;
  canvas_->setUpdatesEnabled(false);
  canvas_->hide();
  // The first new row's index is the old row count.
  const int first = RowCount();
  rows_.reserve(rows_.size() + static_cast<std::size_t>(count));
  for (int n = first; n < first + count; ++n) rows_.push_back(MakeRow(n));
  // For 10 rows the height is 25*10 + 4 = 254.
  canvas_->resize(canvas_->width(), kRowPitch * RowCount() + kCellTop);
  // Tab order follows the rows: every cell after the one before it.
  QWidget* previous = first > 0 ? rows_[static_cast<std::size_t>(first - 1)].CBItemNoTax : nullptr;
  for (int n = first; n < RowCount(); ++n)
    for (QWidget* w : rows_[static_cast<std::size_t>(n)].Cells()) {
      if (previous) QWidget::setTabOrder(previous, w);
      previous = w;
    }
  canvas_->show();
  canvas_->setUpdatesEnabled(true);
}

// A count above RowCount is cut down to RowCount; zero or negative does nothing. Rows go from the
// end, so the tags of the rows that remain stay valid.
void TLineInputArea::RemoveRows(int count) {
  count = std::min(count, RowCount());
  if (count <= 0) return;
  canvas_->setUpdatesEnabled(false);
  for (int i = 0; i < count; ++i) {
    Row& r = rows_.back();
    // The label is not among Cells(), so it is deleted on its own.
    delete r.LblItemNo;
    for (QWidget* w : r.Cells()) {
      w->removeEventFilter(this);
      delete w;
    }
    rows_.pop_back();
  }
  canvas_->resize(canvas_->width(), kRowPitch * RowCount() + kCellTop);
  canvas_->setUpdatesEnabled(true);
}

// A null control or one without the tag gives -1. So does a tag at or past the current row count.
int TLineInputArea::RowOf(const QObject* control) const {
  const QVariant tag = control ? control->property("tag") : QVariant();
  if (!tag.isValid()) return -1;
  const int n = tag.toInt();
  return n >= 0 && n < RowCount() ? n : -1;
}

void TLineInputArea::SetHighlighted(int n, bool on) {
  if (n < 0 || n >= RowCount()) return;
  Row& r = RowAt(n);
  QFont f = r.LblItemNo->font();
  // The label font is only reset when the weight actually changes.
  if (f.bold() != on) {
    f.setBold(on);
    r.LblItemNo->setFont(f);
  }
  const QColor colour = on ? kCurrentColour : QColor(Qt::white);
  // The picture button and the tax box keep their own colours.
  for (QWidget* w : r.Cells())
    if (w != r.BtnItemPic && w != r.CBItemNoTax) SetCellColour(w, colour);
}

void TLineInputArea::SetPickMenus(QMenu* itemMenu, QMenu* unitMenu) {
  itemMenu_ = itemMenu;
  unitMenu_ = unitMenu;
}

void TLineInputArea::FocusItemName(int n) {
  if (n < 0 || n >= RowCount()) return;
  // A margin of one row height above and below the item name.
  ensureWidgetVisible(RowAt(n).EditItemName, 0, kRowPitch);
  RowAt(n).EditItemName->setFocus(Qt::OtherFocusReason);
}

void TLineInputArea::ShowMenu(QMenu* menu, QWidget* cell, const QPoint& pos) {
  // Without a menu (before SetPickMenus) or on a disabled cell, nothing opens. Otherwise the cell
  // takes the focus first, and the menu opens at the click point in global coordinates.
  if (!menu || !cell->isEnabled()) return;
  cell->setFocus(Qt::PopupFocusReason);
  menu->popup(cell->mapToGlobal(pos));
}

bool TLineInputArea::eventFilter(QObject* watched, QEvent* event) {
  // Any object without a valid row tag goes straight to the base class.
  const int n = RowOf(watched);
  if (n >= 0) {
    auto* w = static_cast<QWidget*>(watched);
    switch (event->type()) {
      case QEvent::FocusIn:
        // Whatever brought the focus, the cell is shown whole.
        ShowWhole(w);
        emit cellEntered(n, w);
        break;
      case QEvent::FocusOut:
        // A pick menu opening is not leaving the cell.
        if (static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
          // The row is read on leaving, before the cell's own focus-out would convert it.
          if (auto* number = qobject_cast<TSsEdit*>(w)) number->NormalizeText();
          emit cellLeft(n, w);
        }
        break;
      case QEvent::KeyPress:
        // Returning true swallows the key, so the cell never sees it.
        if (KeyMovesFocus(n, w, *static_cast<QKeyEvent*>(event))) return true;
        break;
      default:
        break;
    }
  }
  return QScrollArea::eventFilter(watched, event);
}

bool TLineInputArea::KeyMovesFocus(int n, QWidget* cell, const QKeyEvent& key) {
  const Row& r = RowAt(n);
  // The keypad flag is dropped, so keypad Enter and arrows count as the plain keys.
  const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
  switch (key.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: {
      if (cell == r.BtnItemPic) return false;  // Enter presses it
      const int at = IndexIn(EnterCells(r), cell);
      // Ctrl+Enter or Alt+Enter on an Enter cell also just moves on as with Tab.
      if (at < 0 || (modifiers != Qt::NoModifier && modifiers != Qt::ShiftModifier)) {
        FocusNext(cell);  // the combo and the check box move on as with Tab
        return true;
      }
      // Enter in MemoItemCost (index 5) of row 3 tries indexes 6 and 7, then row 4 from its item
      // name.
      FocusAlongRows(n, at, modifiers == Qt::ShiftModifier ? -1 : 1);
      return true;
    }
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: {
      if (modifiers != Qt::NoModifier) return false;  // Alt+Down opens a combo's list
      const bool back = key.key() == Qt::Key_Up || key.key() == Qt::Key_PageUp;
      const bool page = key.key() == Qt::Key_PageUp || key.key() == Qt::Key_PageDown;
      // Taken even where nothing moves: a combo would change its value, the area scroll.
      FocusInColumn(n, IndexIn(r.Cells(), cell), back ? -1 : 1, page ? PageRows() : 1);
      return true;
    }
    default:
      return false;
  }
}

void TLineInputArea::FocusInColumn(int n, int column, int step, int distance) {
  if (column < 0) return;
  const auto cell = [&](int m) { return RowAt(m).Cells()[static_cast<std::size_t>(column)]; };
  // PageDown on row 3 with 12 rows per page and 10 rows in all clamps the target to 9.
  const int target = std::clamp(n + step * distance, 0, RowCount() - 1);
  // At the first or last row, nothing moves.
  if (target == n) return;
  // First the search goes from the target onward in the move's direction, to the end of the rows.
  for (int m = target; m >= 0 && m < RowCount(); m += step)
    if (TakesFocus(cell(m))) return FocusCell(cell(m), step);
  // Nothing past a page's target: the nearest one short of it.
  for (int m = target - step; m != n; m -= step)
    if (TakesFocus(cell(m))) return FocusCell(cell(m), step);
}

void TLineInputArea::FocusAlongRows(int n, int at, int step) {
  // In row n the walk starts one past `at`. In each further row it starts at the item name when
  // going forward and at EditItemEtc when going back. Shift+Enter in row 2's item name (at 1) gets
  // nothing in its row and lands on row 1's EditItemEtc. If nothing takes the focus up to the end,
  // the focus stays.
  for (int m = n; m >= 0 && m < RowCount(); m += step) {
    const auto cells = EnterCells(RowAt(m));
    const int last = static_cast<int>(cells.size()) - 1;
    const int from = m != n ? (step > 0 ? kRowEntry : last) : at + step;
    for (int i = from; i >= kRowEntry && i <= last; i += step)
      if (QWidget* w = cells[static_cast<std::size_t>(i)]; TakesFocus(w)) return FocusCell(w, step);
  }
}

// The rows that fit whole in the viewport, at least 1: a 300 px viewport gives 12.
int TLineInputArea::PageRows() const { return std::max(1, viewport()->height() / kRowPitch); }

void TLineInputArea::ShowWhole(const QWidget* cell) {
  // The rectangle is in canvas coordinates, which are the scale that the scroll bars' values use.
  const QRect r(cell->mapTo(canvas_, QPoint(0, 0)), cell->size());
  // Moves the bar the least it can. A start above the view becomes the view's top; otherwise an
  // end below the view becomes its last pixel. With a 300 px view at 0, row 12 (top 304, bottom
  // 326) with a 4 px margin gives last = 330, and the value becomes 31.
  const auto show = [](QScrollBar* bar, int first, int last, int view) {
    if (first < bar->value()) bar->setValue(first);
    else if (last >= bar->value() + view) bar->setValue(last - view + 1);
  };
  show(verticalScrollBar(), r.top() - kFocusMargin, r.bottom() + kFocusMargin, viewport()->height());
  show(horizontalScrollBar(), r.left(), r.right(), viewport()->width());
}

void TLineInputArea::wheelEvent(QWheelEvent* event) {
  // angleDelta counts eighths of a degree, 120 per standard notch. A smaller delta gives 0 notches
  // and is dropped. One notch down (-120) moves the bar 10 px down, and the base class's scrolling
  // is never used.
  const int notches = event->angleDelta().y() / 120;
  if (notches == 0) return;
  QScrollBar* bar = verticalScrollBar();
  bar->setValue(bar->value() - notches * kWheelStep);
  event->accept();
}

}  // namespace qm::ui
