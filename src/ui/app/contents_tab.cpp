/*
 * The contents tab of the main window: the calculation settings and totals, the column headings,
 * the rows of line input and the row buttons. The Refresh and Show methods copy the document into
 * the controls; a row is read back when one of its cells loses the focus (EditExit, CommitRow,
 * ReadRow) and becomes one SetLine step, after which the whole view is refreshed. A row that does
 * not read is refused: a message, then the focus goes back to the cell, and the flags leavingRow_
 * and refocusing_ keep the focus moves this causes from being read as further edits. Line commands
 * go through the session's edits, and Report shows why one was refused. FNowLineIndex is the
 * active row, -1 for none.
 */
#include "ui/app/contents_tab.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

#include "base/amount_text.h"
#include "ui/app/line_area.h"
#include "ui/pictures/picture_preview.h"
#include "ui/app/main_messages.h"
#include "ui/common/document_view.h"
#include "ui/common/guarded.h"
#include "ui/controls/number_cell.h"
#include "ui/controls/ss_edit.h"
#include "ui/resources/icons.h"

namespace qm::ui {
namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QString& s) { return s.toStdString(); }

// The background of the heading panel.
const QColor kAreaColour(255, 250, 200);

// Rounding rules in the order the boxes list them.
TCalcDecimal RuleOfIndex(int index) {
  // Index 0, and any other such as -1 when a box has no current item, gives round down;
  // IndexOfRule maps back the same way.
  switch (index) {
    case 1: return TCalcDecimal::cdRoundUP;
    case 2: return TCalcDecimal::cdRoundOff;
    default: return TCalcDecimal::cdRoundDown;
  }
}

int IndexOfRule(TCalcDecimal rule) {
  switch (rule) {
    case TCalcDecimal::cdRoundUP: return 1;
    case TCalcDecimal::cdRoundOff: return 2;
    case TCalcDecimal::cdRoundDown: break;
  }
  return 0;
}

// Writing a control only when its value changes keeps a refresh of many rows cheap.
void SetText(QLineEdit* e, const QString& text) {
  if (e->text() != text) e->setText(text);
}
void SetEnabled(QWidget* w, bool on) {
  if (w->isEnabled() != on) w->setEnabled(on);
}

}  // namespace

TContentsTab::TContentsTab(AppSession& session, DocumentView& view, QWidget* parent)
    : QWidget(parent), session_(session), view_(view) {
  setObjectName("TabContents");
  // The menus exist before Build, which hands them to the line area.
  PMItem = new QMenu(this);
  PMItem->setObjectName("PMItem");
  PMUnit = new QMenu(this);
  PMUnit->setObjectName("PMUnit");
  Build();
}

void TContentsTab::Build() {
  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(4, 4, 4, 4);
  v->addWidget(BuildCalcPanel());
  v->addWidget(BuildHeadingPanel());
  lineArea_ = new TLineInputArea(this);
  lineArea_->SetPickMenus(PMItem, PMUnit);
  v->addWidget(lineArea_, 1);
  connect(lineArea_, &TLineInputArea::cellEntered, this, [this](int n, QWidget* w) { EditEnter(n, w); });
  connect(lineArea_, &TLineInputArea::cellLeft, this, [this](int n, QWidget* w) {
    // Recorded before the row is read, so ReadRow can tell which numeric cell was typed last.
    lastLeft_ = w;
    Guarded(this, [&] { EditExit(n, w, true, true); });
  });
  connect(lineArea_, &TLineInputArea::taxlessClicked, this, [this](int n) {
    // A click on the taxless box reads the row without putting 0 into an empty cost cell and
    // without leaving the row, which stays active.
    Guarded(this, [&] { EditExit(n, lineArea_->RowAt(n).CBItemNoTax, false, false); });
  });
  v->addLayout(BuildButtonBar());
}

QWidget* TContentsTab::BuildCalcPanel() {
  auto* panelWidget = new QWidget(this);
  auto* panel = new QHBoxLayout(panelWidget);
  panel->setContentsMargins(0, 0, 0, 0);
  // All rounding boxes list the rules in the order RuleOfIndex and IndexOfRule expect.
  const auto roundingBox = [&](QWidget* parent, const char* name) {
    auto* b = new QComboBox(parent);
    b->setObjectName(name);
    b->addItems({QStringLiteral("切り捨て"), QStringLiteral("切り上げ"), QStringLiteral("四捨五入")});
    return b;
  };
  GBTaxCalc = new QGroupBox(QStringLiteral("消費税の計算方法"), panelWidget);
  auto* g1 = new QGridLayout(GBTaxCalc);
  CBCalcUnit = new QComboBox(GBTaxCalc);
  CBCalcUnit->setObjectName("CBCalcUnit");
  // Index 1 means tax per line; ConfigChange tests only for an index other than 0.
  CBCalcUnit->addItems({QStringLiteral("小計"), QStringLiteral("行毎")});
  CBUnderOne = roundingBox(GBTaxCalc, "CBUnderOne");
  g1->addWidget(new QLabel(QStringLiteral("計算基準")), 0, 0);
  g1->addWidget(CBCalcUnit, 0, 1);
  g1->addWidget(new QLabel(QStringLiteral("円未満")), 1, 0);
  g1->addWidget(CBUnderOne, 1, 1);
  GBTaxInput = new QGroupBox(QStringLiteral("消費税の入力方法"), panelWidget);
  auto* g2 = new QVBoxLayout(GBTaxInput);
  CBTaxIn = new QCheckBox(QStringLiteral("税込みにする"), GBTaxInput);
  CBTaxIn->setObjectName("CBTaxIn");
  g2->addWidget(CBTaxIn);
  GBSubTotal = new QGroupBox(QStringLiteral("小計の計算方法"), panelWidget);
  auto* g3 = new QGridLayout(GBSubTotal);
  CBSubTotalUnderOne = roundingBox(GBSubTotal, "CBSubTotalUnderOne");
  g3->addWidget(new QLabel(QStringLiteral("円未満")), 0, 0);
  g3->addWidget(CBSubTotalUnderOne, 0, 1);
  auto* mode = new QGroupBox(QStringLiteral("作成モード"), panelWidget);
  auto* g4 = new QVBoxLayout(mode);
  LblMode = new QLabel(QStringLiteral("通常"), mode);
  LblMode->setObjectName("LblMode");
  g4->addWidget(LblMode);
  auto* totals = new QGridLayout;
  const auto total = [&](const char* name, const char* caption, int row) {
    auto* e = new QLineEdit(panelWidget);
    e->setObjectName(name);
    e->setReadOnly(true);
    e->setAlignment(Qt::AlignRight);
    e->setText(QStringLiteral("0"));
    totals->addWidget(new QLabel(QString::fromUtf8(caption)), row, 0);
    totals->addWidget(e, row, 1);
    return e;
  };
  EdSubTotal = total("EdSubTotal", "小計", 0);
  MMTax = total("MMTax", "消費税", 1);
  EdGrandTotal = total("EdGrandTotal", "合計", 2);
  panel->addWidget(GBTaxCalc);
  panel->addWidget(GBTaxInput);
  panel->addWidget(GBSubTotal);
  panel->addWidget(mode);
  preview_ = new TPicturePreview(panelWidget);
  panel->addWidget(preview_);
  panel->addStretch();
  panel->addLayout(totals);
  // Every setting change ends in ConfigChange, which does nothing while inputEvents_ is false.
  for (QComboBox* b : {CBCalcUnit, CBUnderOne, CBSubTotalUnderOne})
    connect(b, &QComboBox::currentIndexChanged, this, [this] { ConfigChange(); });
  connect(CBTaxIn, &QCheckBox::toggled, this, [this] { ConfigChange(); });
  return panelWidget;
}

QWidget* TContentsTab::BuildHeadingPanel() {
  // The headings over the rows, at the columns of the row controls.
  auto* heading = new QWidget(this);
  heading->setObjectName("PanelHeader");
  heading->setFixedHeight(20);
  heading->setAutoFillBackground(true);
  QPalette p = heading->palette();
  p.setColor(QPalette::Window, kAreaColour);
  heading->setPalette(p);
  // Twelve headings in pixels, matching the row controls; both arrays and the loop count must stay
  // at twelve.
  const int lefts[] = {3, 43, 119, 201, 350, 419, 489, 566, 644, 761, 844, 885};
  const int widths[] = {30, 73, 78, 145, 65, 65, 73, 73, 113, 78, 32, 40};
  for (int i = 0; i < 12; ++i) {
    auto* l = new QLabel(heading);
    l->setGeometry(lefts[i], 2, widths[i], 16);
    l->setAlignment(Qt::AlignCenter);
    headLabels_.push_back(l);
  }
  return heading;
}

QLayout* TContentsTab::BuildButtonBar() {
  auto* buttons = new QHBoxLayout;
  const auto button = [&](QPushButton*& b, const char* name, const char* caption, const char* icon,
                          void (TContentsTab::*click)()) {
    b = new QPushButton(Icon(QString::fromUtf8(icon)), QString::fromUtf8(caption), this);
    b->setObjectName(name);
    b->setToolTip(QString::fromUtf8(caption));
    buttons->addWidget(b);
    // A null handler leaves the button without a click connection here, as for BtnExport.
    if (click) connect(b, &QPushButton::clicked, this, [this, click] { Guarded(this, [&] { (this->*click)(); }); });
  };
  button(BtnDelLine, "BtnDelLine", "行削除", "delete_line", &TContentsTab::DeleteLineClick);
  button(BtnUp, "BtnUp", "上へ移動", "move_up", &TContentsTab::MoveUpClick);
  button(BtnDown, "BtnDown", "下へ移動", "move_down", &TContentsTab::MoveDownClick);
  buttons->addStretch();
  button(BtnAddRows, "BtnAddRows", "入力欄を追加", "rows_add", &TContentsTab::AddRowsClick);
  button(BtnDelRows, "BtnDelRows", "入力欄を削除", "rows_remove", &TContentsTab::RemoveRowsClick);
  button(BtnExport, "BtnExport", "内容出力", "save", nullptr);
  return buttons;
}

// ---------------------------------------------------------------------------------------
// Showing the document

void TContentsTab::RefreshContentHeader() {
  const TMxConfigInfo& c = session_.Config();
  // One text per heading label in the same order; the loop is bounded by headLabels_, so both must
  // keep twelve entries.
  const std::string texts[] = {"No.",
                               c.PrintHeadClassNo(),
                               c.PrintHeadFreeEdit(),
                               c.PrintHeadItemName(),
                               c.PrintHeadNum(),
                               c.PrintHeadItemUnit(),
                               c.PrintHeadUnitPrice(),
                               c.PrintHeadCost(),
                               c.PrintHeadPrice(),
                               c.PrintHeadNote(),
                               "画像",
                               "非課税"};
  for (std::size_t i = 0; i < headLabels_.size(); ++i) headLabels_[i]->setText(Q(texts[i]));
}

void TContentsTab::RefreshInputArea() {
  const TMxEstimateObjectList& doc = session_.Document();
  const bool totalClaim = doc.TotalClaimMode();
  const bool decimals = session_.Config().PrintDecimalPoint();
  // Only rows that have both a control row and a document line are written.
  const int rows = std::min(lineArea_->RowCount(), doc.Count());
  for (int n = 0; n < rows; ++n) {
    const TMxEstimateObject& line = doc.Items(n);
    TLineInputArea::Row& r = lineArea_->RowAt(n);
    // A total invoice disables every cell; a subtotal line keeps only the class, free, name and
    // note cells.
    if (totalClaim) {
      for (QWidget* w : r.Cells()) SetEnabled(w, false);
    } else {
      const bool priced = !line.SubTotalLineFlg();
      for (QWidget* w : {static_cast<QWidget*>(r.CBClass), static_cast<QWidget*>(r.EditFree),
                         static_cast<QWidget*>(r.EditItemName)})
        SetEnabled(w, true);
      for (QWidget* w : {static_cast<QWidget*>(r.MemoItemNum), static_cast<QWidget*>(r.MemoItemUnit),
                         static_cast<QWidget*>(r.MemoItemUnitPrice), static_cast<QWidget*>(r.MemoItemCost),
                         static_cast<QWidget*>(r.MemoItemTotalPrice), static_cast<QWidget*>(r.CBItemNoTax)})
        SetEnabled(w, priced);
      SetEnabled(r.EditItemEtc, true);
    }
    // A total invoice is read-only, its pictures too.
    SetEnabled(r.BtnItemPic, !totalClaim);
    // The box has three classes, so the class is clamped to 0..2.
    if (r.CBClass->currentIndex() != line.ClassNo()) r.CBClass->setCurrentIndex(std::clamp(line.ClassNo(), 0, 2));
    SetText(r.EditFree, Q(line.FreeEdit()));
    SetText(r.EditItemName, Q(line.Name()));
    SetText(r.MemoItemNum, Q(CommaAdd(false, line.Num(), decimals)));
    SetText(r.MemoItemUnit, Q(line.ItemUnit()));
    SetText(r.MemoItemUnitPrice, Q(CommaAdd(false, line.Price(), decimals)));
    SetText(r.MemoItemCost, Q(CommaAdd(false, line.Cost(), decimals)));
    SetText(r.MemoItemTotalPrice, Q(CommaAdd(false, line.TotalPrice(), decimals)));
    SetText(r.EditItemEtc, Q(line.Note()));
    if (r.CBItemNoTax->isChecked() != line.Taxless()) r.CBItemNoTax->setChecked(line.Taxless());
    // An empty picture offers loading, black; a picture offers removal, red; the palette changes
    // only with the caption.
    const QString picCaption = line.Pic().Empty() ? QStringLiteral("読込") : QStringLiteral("削除");
    if (r.BtnItemPic->text() != picCaption) {
      r.BtnItemPic->setText(picCaption);
      QPalette p = r.BtnItemPic->palette();
      p.setColor(QPalette::ButtonText, line.Pic().Empty() ? Qt::black : Qt::red);
      r.BtnItemPic->setPalette(p);
    }
  }
}

void TContentsTab::RefreshCalcResult() {
  const TMxEstimateObjectList& d = session_.Document();
  const bool decimals = session_.Config().PrintDecimalPoint();
  SetText(EdSubTotal, Q(CommaAdd(true, d.SubTotalPrice(), decimals)));
  const QString tax = Q(CommaAdd(true, d.TotalTax(), decimals));
  // An included tax is shown in parentheses.
  SetText(MMTax, d.TaxInputModeIncludeTax() ? "(" + tax + ")" : tax);
  SetText(EdGrandTotal, Q(CommaAdd(true, d.TotalPrice(), decimals)));
}

void TContentsTab::ShowCalcSettings() {
  // While this is in scope inputEvents_ is false, so the signals of the boxes set below make no
  // edit; the old value comes back on return.
  const QScopedValueRollback<bool> quiet(inputEvents_, false);
  const TMxEstimateObjectList& d = session_.Document();
  CBCalcUnit->setCurrentIndex(d.TaxCalcLine() ? 1 : 0);
  CBUnderOne->setCurrentIndex(IndexOfRule(d.TaxDecimalMode()));
  CBTaxIn->setChecked(d.TaxInputModeIncludeTax());
  CBSubTotalUnderOne->setCurrentIndex(IndexOfRule(d.SubTotalDecimalMode()));
}

void TContentsTab::ResetCalcSettings() {
  const QScopedValueRollback<bool> quiet(inputEvents_, false);
  for (QGroupBox* g : {GBTaxCalc, GBTaxInput, GBSubTotal}) g->setVisible(true);
  CBCalcUnit->setCurrentIndex(0);
  CBUnderOne->setCurrentIndex(0);
  CBTaxIn->setChecked(false);
  CBSubTotalUnderOne->setCurrentIndex(0);
  LblMode->setText(QStringLiteral("通常"));
  for (QLineEdit* e : {EdSubTotal, MMTax, EdGrandTotal}) e->setText(QStringLiteral("0"));
}

void TContentsTab::SetTotalClaimMode(bool on) {
  for (QPushButton* b : {BtnDelLine, BtnUp, BtnDown, BtnAddRows, BtnDelRows}) b->setVisible(!on);
  for (QGroupBox* g : {GBTaxCalc, GBTaxInput, GBSubTotal}) g->setVisible(!on);
  LblMode->setText(on ? QStringLiteral("合計請求") : QStringLiteral("通常"));
}

// The four controls are read together, so one change records all four settings as a single
// SetCalculation step.
void TContentsTab::ConfigChange() {
  if (!inputEvents_) return;
  Guarded(this, [this] {
    session_.Edits().SetCalculation(CBCalcUnit->currentIndex() != 0, RuleOfIndex(CBUnderOne->currentIndex()),
                                    CBTaxIn->isChecked(), RuleOfIndex(CBSubTotalUnderOne->currentIndex()));
    view_.Refresh();
  });
}

// ---------------------------------------------------------------------------------------
// Rows

void TContentsTab::InitInputArea() {
  const TMxEstimateObjectList& doc = session_.Document();
  const int lines = doc.Count();
  // The control rows are made to match the line count; an active row that no longer exists is
  // forgotten.
  if (lineArea_->RowCount() < lines) lineArea_->AddRows(lines - lineArea_->RowCount());
  if (lineArea_->RowCount() > lines) lineArea_->RemoveRows(lineArea_->RowCount() - lines);
  if (FNowLineIndex >= lineArea_->RowCount()) FNowLineIndex = -1;
}

void TContentsTab::CommitCurrentEdit() {
  // Only a focus inside the line area is cleared; the active row is forgotten either way.
  if (QWidget* focus = QApplication::focusWidget(); focus && lineArea_->isAncestorOf(focus)) focus->clearFocus();
  FNowLineIndex = -1;
}

void TContentsTab::ActiveInputArea(int n) {
  // The previous row is left only when another row becomes active; leaving -1 emits nothing.
  if (FNowLineIndex != n) NonActiveInputArea(FNowLineIndex);
  lineArea_->SetHighlighted(n, true);
  FNowLineIndex = n;
  emit lineActivated(n);
}

void TContentsTab::NonActiveInputArea(int n) {
  lineArea_->SetHighlighted(n, false);
  if (n >= 0) emit lineLeft(n);
}

void TContentsTab::EditEnter(int row, QWidget* cell) {
  // Setting the text also starts the cell's own undo afresh: Ctrl+Z in a cell undoes
  // only what was typed since it got the focus.
  if (auto* numeric = qobject_cast<TSsEdit*>(cell)) {
    // Commas go away for editing: "1,234" becomes "1234".
    numeric->setText(numeric->text().remove(','));
    numeric->selectAll();
  } else if (auto* edit = qobject_cast<QLineEdit*>(cell)) {
    edit->setText(edit->text());
    edit->selectAll();
  }
  ActiveInputArea(row);
}

void TContentsTab::EditExit(int row, QWidget* cell, bool fillCost, bool unhighlight) {
  // A message box shown while a row is read takes the focus from the next cell; that
  // is no second edit to read. Nor is the focus going back to a refused cell.
  if (leavingRow_ || refocusing_ || row < 0 || row >= session_.Document().Count()) return;
  // leavingRow_ is true for the whole read and false again on return.
  const QScopedValueRollback<bool> reading(leavingRow_, true);
  TLineInputArea::Row& r = lineArea_->RowAt(row);
  for (TSsEdit* c : r.NumericCells())
    if (c->text().trimmed().isEmpty() && (fillCost || c != r.MemoItemCost)) c->setText(QStringLiteral("0"));
  CommitRow(row, CellCaption(r, cell));
  // No leaving while a refused cell is getting the focus back.
  if (unhighlight && !refocusing_) NonActiveInputArea(row);
}

// The step's caption follows the cell that was left; any other cell, or none, gives the caption
// for a whole row.
std::string TContentsTab::CellCaption(const TLineInputArea::Row& r, const QWidget* cell) {
  const std::pair<const QWidget*, const char*> names[] = {
      {r.CBClass, "分類の変更"},       {r.EditFree, "自由項目の入力"},    {r.EditItemName, "品名の入力"},
      {r.MemoItemNum, "数量の入力"},    {r.MemoItemUnit, "単位の入力"},     {r.MemoItemUnitPrice, "単価の入力"},
      {r.MemoItemCost, "原価の入力"},   {r.MemoItemTotalPrice, "金額の入力"}, {r.EditItemEtc, "備考の入力"},
      {r.CBItemNoTax, "非課税の変更"}};
  for (const auto& [w, name] : names)
    if (w == cell) return name;
  return "行の入力";
}

bool TContentsTab::CommitRow(int n, const std::string& caption) {
  // A copy of the line is read into; SetLine makes the step and the view is refreshed only after
  // the row read.
  TMxEstimateObject line = session_.Document().Items(n);
  if (!ReadRow(n, line)) return false;
  session_.Edits().SetLine(n, line, caption);
  view_.Refresh();
  return true;
}

void TContentsTab::CalcLine(int n) { CommitRow(n, "行の入力"); }

bool TContentsTab::ReadRow(int n, TMxEstimateObject& line) {
  TLineInputArea::Row& r = lineArea_->RowAt(n);
  // Numbers first: a cell that does not read changes nothing of the line.
  const std::vector<TSsEdit*> cells = r.NumericCells();
  // Four slots, filled in the order of NumericCells: quantity, unit price, cost and amount, as set
  // below.
  std::optional<Currency> values[4];
  for (std::size_t i = 0; i < cells.size(); ++i) {
    // The text is normalised before it is parsed; the first cell that does not parse is refused
    // and nothing is set.
    cells[i]->NormalizeText();
    const TypedNumber typed = ReadTypedNumber(cells[i]->text());
    values[i] = typed.value;
    if (!values[i]) {
      RefuseCell(cells[i], typed.refusal);
      return false;
    }
  }
  TMxEstimateObject next = line;
  next.SetClassNo(std::max(0, r.CBClass->currentIndex()));
  next.SetFreeEdit(S(r.EditFree->text()));
  next.SetName(S(r.EditItemName->text()));
  next.SetItemUnit(S(r.MemoItemUnit->text()));
  next.SetNote(S(r.EditItemEtc->text()));
  next.SetTaxless(r.CBItemNoTax->isChecked());
  next.SetNum(*values[0]);
  next.SetPrice(*values[1]);
  next.SetCost(*values[2]);
  next.SetTotalPrice(*values[3]);
  if (!next.DoCalc()) {
    // Quantity times price beyond the range: the cell typed last goes back to the user.
    QWidget* focus = QApplication::focusWidget();
    TSsEdit* cell = r.MemoItemUnitPrice;
    // The later match wins, with the unit price as fallback: the focus in the quantity cell
    // refuses that cell.
    for (TSsEdit* c : {r.MemoItemNum, r.MemoItemUnitPrice})
      if (c == lastLeft_ || c == focus) cell = c;
    RefuseCell(cell, msg::kInputLimit);
    return false;
  }
  line = std::move(next);
  const bool decimals = session_.Config().PrintDecimalPoint();
  // The calculated values are written back with commas; the cost cell is left as typed.
  r.MemoItemNum->setText(Q(CommaAdd(false, line.Num(), decimals)));
  r.MemoItemUnitPrice->setText(Q(CommaAdd(false, line.Price(), decimals)));
  r.MemoItemTotalPrice->setText(Q(CommaAdd(false, line.TotalPrice(), decimals)));
  return true;
}

void TContentsTab::RefuseCell(TSsEdit* cell, const char* message) {
  ShowMessage(this, message);
  // Back into the cell once the message is gone, its text selected for retyping; the
  // focus moves that brings are not edits to read.
  refocusing_ = true;
  QPointer<TSsEdit> target(cell);
  QTimer::singleShot(0, this, [this, target] {
    // QPointer guards against a cell deleted meanwhile; refocusing_ is cleared even then.
    if (target && target->isEnabled()) {
      lineArea_->ensureWidgetVisible(target);
      target->setFocus(Qt::OtherFocusReason);
      target->selectAll();
    }
    refocusing_ = false;
  });
}

void TContentsTab::AddRowsClick() {
  if (session_.Document().TotalClaimMode()) {
    ShowMessage(this, msg::kNotInTotalClaim);
    return;
  }
  // The active row is kept so that, after the block is added, the focus returns to its name cell.
  const int current = FNowLineIndex;
  session_.Edits().AddLineBlock();
  InitInputArea();
  view_.Refresh();
  if (current >= 0) lineArea_->FocusItemName(current);
}

void TContentsTab::RemoveRowsClick() {
  const TMxEstimateObjectList& doc = session_.Document();
  if (doc.TotalClaimMode()) {
    ShowMessage(this, msg::kNotInTotalClaim);
    return;
  }
  if (doc.Count() <= kMinimumLines) {
    ShowMessage(this, msg::kCannotRemoveMore);
    return;
  }
  const int current = FNowLineIndex;
  // A pending edit of the active row is committed first; if it is refused, nothing is removed.
  if (current >= 0 && !CommitRow(current, "行の入力")) return;
  const int count = doc.Count();
  // Only the last kLineBlock lines, the block that goes, are checked for content before asking.
  if (AnyFilled(doc, count - kLineBlock, count) && !AskYesNo(this, msg::kConfirmRemoveFilled)) return;
  session_.Edits().RemoveLineBlock();
  InitInputArea();
  view_.Refresh();
  // doc refers to the document, so its count already reflects the removal.
  if (current >= 0 && current < doc.Count()) lineArea_->FocusItemName(current);
  else FNowLineIndex = -1;
}

// ---------------------------------------------------------------------------------------
// Editing commands

bool TContentsTab::Report(LineEdit result, const char* noLineMessage) {
  // Done gives true; every other result shows its message and gives false.
  switch (result) {
    case LineEdit::Done: return true;
    case LineEdit::TotalClaim: ShowMessage(this, msg::kNotInTotalClaim); break;
    case LineEdit::NoCurrentLine: ShowMessage(this, noLineMessage); break;
    case LineEdit::CannotMove: ShowMessage(this, msg::kCannotMove); break;
    case LineEdit::NoRoom: ShowMessage(this, msg::kCannotInsert); break;
  }
  return false;
}

void TContentsTab::CopyLineClick() {
  if (Report(CopyLine(session_.Document(), FNowLineIndex, session_.CopyBuffer()), msg::kSelectToCopy))
    ShowMessage(this, msg::kCopied);
}

void TContentsTab::PasteLineClick() {
  if (!Report(session_.Edits().PasteLine(FNowLineIndex, session_.CopyBuffer()), msg::kSelectToPaste)) return;
  view_.Refresh();
  ShowMessage(this, msg::kPasted);
}

void TContentsTab::MoveCurrentLine(int delta) {
  const TMxEstimateObjectList& doc = session_.Document();
  const int from = FNowLineIndex;
  const int to = from + delta;
  // The row's pending edit goes with the line.
  if (from >= 0 && from < doc.Count() && to >= 0 && to < doc.Count() && !CommitRow(from, "行の入力")) return;
  if (!Report(session_.Edits().MoveLine(from, delta), msg::kSelectToMove)) return;
  NonActiveInputArea(from);
  view_.Refresh();
  // The focus and the highlight follow the line to its new row.
  lineArea_->FocusItemName(to);
  FNowLineIndex = to;
  lineArea_->SetHighlighted(to, true);
}

void TContentsTab::MoveUpClick() { MoveCurrentLine(-1); }
void TContentsTab::MoveDownClick() { MoveCurrentLine(+1); }

void TContentsTab::InsertLineClick() {
  if (Report(session_.Edits().InsertBlankLine(FNowLineIndex), msg::kSelectToInsert)) view_.Refresh();
}

void TContentsTab::InsertSubTotalClick() {
  if (Report(session_.Edits().InsertSubTotalLine(FNowLineIndex), msg::kSelectToInsert)) view_.Refresh();
}

void TContentsTab::DeleteLineClick() {
  if (Report(session_.Edits().DeleteLine(FNowLineIndex), msg::kSelectToDelete)) {
    emit lineDeleted();
    view_.Refresh();
  }
}

// ---------------------------------------------------------------------------------------
// Pick menus

void TContentsTab::BuildPickMenus() {
  const auto build = [this](QMenu* menu, int count, const char* groupName, const char* groupCaption,
                            const char* entryName, auto caption, auto pick) {
    menu->clear();
    QMenu* group = nullptr;
    for (int i = 0; i < count; ++i) {
      // Entries go in groups of ten: entry 13 is in group 1, captioned with 11 - 20.
      if (i % 10 == 0) {
        const int g = i / 10;
        group = menu->addMenu(QString::fromUtf8(groupCaption) + QString::number(10 * g + 1) + " - " +
                              QString::number(10 * g + 10));
        group->setObjectName(groupName + QString::number(g));
      }
      QAction* a = group->addAction(caption(i));
      a->setObjectName(entryName + QString::number(i));
      // The action calls the pick method with its entry index, inside Guarded.
      connect(a, &QAction::triggered, this, [this, pick, i] { Guarded(this, [&] { (this->*pick)(i); }); });
    }
  };
  const TMxItemObjectList& items = session_.Items();
  const TMxItemUnitObjectList& units = session_.Units();
  build(PMItem, items.Count(), "MPItem", "アイテム", "MItemName",
        [&items](int i) { return Q(items.Items(i).ItemName()); }, &TContentsTab::PickItem);
  build(PMUnit, units.Count(), "MPUnit", "単位", "MUnit",
        [&units](int i) { return Q(units.Items(i).ItemUnit()); }, &TContentsTab::PickUnit);
}

void TContentsTab::PickItem(int index) {
  // Picking needs an active row that exists.
  if (FNowLineIndex < 0 || FNowLineIndex >= lineArea_->RowCount()) return;
  const TMxItemObject& item = session_.Items().Items(index);
  TLineInputArea::Row& r = lineArea_->RowAt(FNowLineIndex);
  const bool decimals = session_.Config().PrintDecimalPoint();
  r.EditItemName->setText(Q(item.ItemName()));
  // The no-unit entry is shown as an empty unit.
  r.MemoItemUnit->setText(item.ItemUnit() == msg::kNoUnit ? QString() : Q(item.ItemUnit()));
  r.MemoItemUnitPrice->setText(Q(CommaAdd(false, item.ItemPrice(), decimals)));
  r.MemoItemCost->setText(Q(CommaAdd(false, item.ItemCost(), decimals)));
  // The picked values are read back as one step under the caption of the pick.
  CommitRow(FNowLineIndex, "アイテムの選択");
}

void TContentsTab::PickUnit(int index) {
  if (FNowLineIndex < 0 || FNowLineIndex >= lineArea_->RowCount()) return;
  lineArea_->RowAt(FNowLineIndex).MemoItemUnit->setText(Q(session_.Units().Items(index).ItemUnit()));
  CommitRow(FNowLineIndex, "単位の選択");
}

}  // namespace qm::ui
