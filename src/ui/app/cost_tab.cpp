/*
 * Shows the document's cost breakdown in three tables built on CostTableModel: the priced lines
 * that count in costs, the figures per trade with a closing total row, and the work schedule,
 * beside a rates editor and a notes area. Every edit goes to session_.Edits() as one named undo
 * step, and the tab never patches its own caches. Instead the undo stack's indexChanged calls
 * Refresh, which rebuilds lines_, trades_ and figures_ and then refreshes each model. The models
 * read each cell through lambdas keyed by row, so a row past the current document falls back to an
 * empty object.
 */
#include "ui/app/cost_tab.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScrollArea>
#include <QTableView>
#include <QToolButton>
#include <QUndoStack>
#include <QVBoxLayout>

#include <exception>

#include "base/amount_text.h"
#include "ui/app/cost_table.h"
#include "ui/common/command_table.h"
#include "ui/common/document_view.h"
#include "ui/common/guarded.h"
#include "ui/common/message_box.h"
#include "ui/controls/cost_rates_editor.h"

namespace qm::ui {
namespace {

// Strings from the model and the settings are turned into QString as UTF-8.
QString Q(const std::string& s) { return QString::fromStdString(s); }

constexpr const char* kApplyCaption = "法定福利費等を計算して反映";
constexpr const char* kNothingToApply = "反映する金額の変更はありません。";
constexpr const char* kSelectSchedule = "工程を1つ選択してください。";
// Red marks a figure that falls short or goes negative; grey marks a trade taken from an earlier
// line.
const QColor kShortColour(200, 0, 0);
const QColor kInheritedColour(128, 128, 128);

using PriceField = std::optional<Currency> LineCost::*;
using Figure = Currency TradeFigures::*;
using Days = Currency ScheduleRow::*;

}  // namespace

// BuildLines, BuildSummary and BuildSchedule must run before the connect loop and Refresh below,
// because those use linesModel_, scheduleModel_ and rates_. The lines and summary tables share the
// height in a 3 to 2 ratio.
TCostTab::TCostTab(AppSession& session, DocumentView& view, QWidget* parent)
    : QWidget(parent), session_(session), view_(view) {
  setObjectName("TabCosts");
  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(4, 4, 4, 4);
  v->addWidget(BuildLines(), 3);
  v->addWidget(BuildSummary(), 2);
  auto* notesRow = new QHBoxLayout;
  notes_ = new QLabel(this);
  notes_->setObjectName("LblCostNotes");
  notes_->setWordWrap(true);
  notes_->setTextFormat(Qt::PlainText);
  notes_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // Many notes scroll within three lines' height rather than push the tables' rows away.
  auto* notesArea = new QScrollArea(this);
  notesArea->setWidget(notes_);
  notesArea->setWidgetResizable(true);
  notesArea->setFrameShape(QFrame::NoFrame);
  notesArea->viewport()->setAutoFillBackground(false);
  notes_->setAutoFillBackground(false);
  // The notes stop growing at three text lines plus 6 pixels; with a line spacing of 16 that is 54
  // pixels, and more notes scroll.
  notesArea->setMaximumHeight(notes_->fontMetrics().lineSpacing() * 3 + 6);
  notesRow->addWidget(notesArea, 1);
  applyButton_ = new QToolButton(this);
  applyButton_->setObjectName("BtnCalcCosts");
  applyButton_->setToolButtonStyle(Qt::ToolButtonTextOnly);
  notesRow->addWidget(applyButton_, 0, Qt::AlignTop);
  v->addLayout(notesRow);
  // Rates and schedule keep their own height; the two tables share the rest.
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(BuildRates());
  bottom->addWidget(BuildSchedule(), 1);
  v->addLayout(bottom, 0);
  // Only the lines and schedule tables have editable columns, so the summary model is not
  // connected to `refused`.
  for (CostTableModel* m : {linesModel_, scheduleModel_})
    connect(m, &CostTableModel::refused, this, [this](const QString& message) { Refused(message); });
  // Every step shows here, whichever tab or command made it, undo and redo included.
  connect(&session_.Edits().Stack(), &QUndoStack::indexChanged, this, [this] { Refresh(); });
  // The tables need a first fill here, because indexChanged only fires on a later step.
  Refresh();
}

TCostTab::~TCostTab() {
  // Closing the window takes the focus out of an editor: that reaches no document.
  for (CostTableModel* m : {linesModel_, summaryModel_, scheduleModel_}) m->Detach();
  // After this no rate edit can reach RatesEdited while the tab is being torn down.
  rates_->disconnect(this);
  session_.Edits().Stack().disconnect(this);
}

void TCostTab::Install(CommandTable& commands) {
  QAction* action = commands.Add({"CalcCosts", kApplyCaption, nullptr, false, [this] { ApplyCostsClick(); }});
  // The button takes its text and its trigger from the command, so the menu and the button run the
  // same ApplyCostsClick.
  applyButton_->setDefaultAction(action);
}

// Amounts in the cells pass false to CommaAdd; the summary figures and the schedule sums pass
// true.
QString TCostTab::Amount(Currency value) const {
  return Q(CommaAdd(false, value, session_.Config().PrintDecimalPoint()));
}

// ---------------------------------------------------------------------------------------
// The priced lines

QWidget* TCostTab::BuildLines() {
  // Turns a table row into a document line through LineOfRow. If the document has just been
  // replaced with fewer lines and Refresh has not run yet, a shared empty line stands in.
  const auto line = [this](int row) -> const TMxEstimateObject& {
    static const TMxEstimateObject none;
    const TMxEstimateObjectList& doc = session_.Document();
    const int n = LineOfRow(row);
    return n < doc.Count() ? doc.Items(n) : none;  // a document replaced, not yet shown
  };
  // Only material-and-labour lines may edit the three unit-price columns.
  const auto materialLabor = [line](int row) { return line(row).Breakdown().kind == CostKind::MaterialLabor; };
  const auto always = [](int) { return true; };
  // An unset price shows as an empty cell, so "not given" stays apart from a price of zero.
  const auto price = [this, line](PriceField field) {
    return [this, line, field](int row) {
      const std::optional<Currency>& value = line(row).Breakdown().*field;
      return value ? Amount(*value) : QString();
    };
  };
  // A cleared cell arrives as nullopt and unsets the field rather than storing zero.
  const auto setPrice = [this](PriceField field, const char* caption) {
    return [this, field, caption](int row, std::optional<Currency> value) {
      ChangeLineCost(row, caption, [&](LineCost& c) { c.*field = value; });
    };
  };
  QStringList kinds;
  for (const CostKind k : kCostKinds) kinds << QString::fromUtf8(CostKindCaption(k));
  std::vector<CostColumn> columns = {
      {.caption = "品名", .show = [line](int row) { return Q(line(row).Name()); }},
      {.caption = "数量", .kind = CellKind::Number, .show = [this, line](int row) { return Amount(line(row).Num()); }},
      {.caption = "単位", .show = [line](int row) { return Q(line(row).ItemUnit()); }},
      {.caption = "金額",
       .kind = CellKind::Number,
       .show = [this, line](int row) { return Amount(line(row).TotalPrice()); }},
      // A line without a trade of its own shows the one it takes from above, greyed.
      {.caption = "工種",
       .show =
           [this](int row) {
             // trades_ is indexed by document line, not by table row, so the row is mapped first.
             const auto n = static_cast<std::size_t>(LineOfRow(row));
             return n < trades_.size() ? Q(trades_[n]) : QString();
           },
       .editable = always,
       .editText = [line](int row) { return Q(line(row).Breakdown().trade); },
       .setText =
           [this](int row, const QString& text) {
             // An empty trade after trimming makes the line take its trade from above again, and
             // the colour lambda greys it.
             ChangeLineCost(row, "工種の入力", [&](LineCost& c) { c.trade = text.trimmed().toStdString(); });
           },
       .colour = [line](int row) { return line(row).Breakdown().trade.empty() ? kInheritedColour : QColor(); }},
      {.caption = "費目",
       .kind = CellKind::Choice,
       .show = [line](int row) { return QString::fromUtf8(CostKindCaption(line(row).Breakdown().kind)); },
       .editable = always,
       .setText =
           [this](int row, const QString& text) {
             // A caption that matches no kind leaves the kind as it was.
             ChangeLineCost(row, "費目の変更", [&](LineCost& c) {
               for (const CostKind k : kCostKinds)
                 if (text == QString::fromUtf8(CostKindCaption(k))) c.kind = k;
               // Unit prices belong to material-and-labour lines only.
               if (c.kind != CostKind::MaterialLabor) c.materialPrice = c.laborPrice = c.laborDays = std::nullopt;
             });
           },
       .choices = kinds},
      {.caption = "材料費単価",
       .kind = CellKind::Number,
       .show = price(&LineCost::materialPrice),
       .editable = materialLabor,
       .setNumber = setPrice(&LineCost::materialPrice, "材料費単価の入力")},
      {.caption = "労務費単価",
       .kind = CellKind::Number,
       .show = price(&LineCost::laborPrice),
       .editable = materialLabor,
       .setNumber = setPrice(&LineCost::laborPrice, "労務費単価の入力")},
      {.caption = "歩掛",
       .kind = CellKind::Number,
       .show = price(&LineCost::laborDays),
       .editable = materialLabor,
       .setNumber = setPrice(&LineCost::laborDays, "歩掛の入力")},
  };
  // The row count is read from lines_ at each call, so it follows the latest Refresh.
  linesModel_ = new CostTableModel([this] { return static_cast<int>(lines_.size()); }, std::move(columns), this);
  linesView_ = MakeCostTable(linesModel_, "CostLines", {180, 64, 44, 96, 120, 100, 90, 90}, this);
  return linesView_;
}

// Copies the line's breakdown, lets `change` alter the copy and submits the whole LineCost as one
// step named `caption`. A row that maps past the document's end does nothing.
void TCostTab::ChangeLineCost(int row, const char* caption, const std::function<void(LineCost&)>& change) {
  const int n = LineOfRow(row);
  if (n >= session_.Document().Count()) return;
  LineCost cost = session_.Document().Items(n).Breakdown();
  change(cost);
  Guarded(this, [&] { session_.Edits().SetLineCost(n, cost, caption); });
}

// ---------------------------------------------------------------------------------------
// The figures per trade

const TradeFigures& TCostTab::FiguresOfRow(int row) const {
  // The summary has one row more than there are trades, and that last row shows figures_.total.
  const auto r = static_cast<std::size_t>(row);
  return r < figures_.trades.size() ? figures_.trades[r] : figures_.total;
}

QWidget* TCostTab::BuildSummary() {
  const auto total = [this](Currency value) { return Q(CommaAdd(true, value, session_.Config().PrintDecimalPoint())); };
  const auto figure = [this, total](Figure f) { return [this, total, f](int row) { return total(FiguresOfRow(row).*f); }; };
  // What the lines of a cost item hold beside what the rates give; red when short.
  const auto item = [this, total](const char* caption, Figure lines, Figure computed) {
    return CostColumn{
        .caption = QString::fromUtf8(caption) + QStringLiteral("\n明細／計算"),
        .kind = CellKind::Number,
        .show = [this, total, lines,
                 computed](int row) { return total(FiguresOfRow(row).*lines) + " / " + total(FiguresOfRow(row).*computed); },
        .colour =
            [this, lines, computed](int row) {
              return FiguresOfRow(row).*lines < FiguresOfRow(row).*computed ? kShortColour : QColor();
            }};
  };
  std::vector<CostColumn> columns = {
      {.caption = "工種", .show = [this](int row) { return Q(FiguresOfRow(row).trade); }},
      {.caption = "工事金額", .kind = CellKind::Number, .show = figure(&TradeFigures::amount)},
      {.caption = "材料費", .kind = CellKind::Number, .show = figure(&TradeFigures::material)},
      {.caption = "労務費", .kind = CellKind::Number, .show = figure(&TradeFigures::labor)},
      item("法定福利費", &TradeFigures::welfare, &TradeFigures::welfareComputed),
      item("安全衛生経費", &TradeFigures::safety, &TradeFigures::safetyComputed),
      item("建退共掛金", &TradeFigures::kentaikyo, &TradeFigures::kentaikyoComputed),
      {.caption = "その他経費",
       .kind = CellKind::Number,
       .show = figure(&TradeFigures::other),
       .colour = [this](int row) { return FiguresOfRow(row).OtherNegative() ? kShortColour : QColor(); }},
      {.caption = "人工", .kind = CellKind::Number, .show = figure(&TradeFigures::laborDays)},
  };
  // The extra row holds the total, and SetBoldRows marks it bold.
  summaryModel_ =
      new CostTableModel([this] { return static_cast<int>(figures_.trades.size()) + 1; }, std::move(columns), this);
  summaryModel_->SetBoldRows([this](int row) { return static_cast<std::size_t>(row) >= figures_.trades.size(); });
  summaryView_ = MakeCostTable(summaryModel_, "CostSummary", {110, 90, 84, 84, 128, 112, 112, 84}, this);
  return summaryView_;
}

// ---------------------------------------------------------------------------------------
// Rates

QWidget* TCostTab::BuildRates() {
  auto* box = new QGroupBox(QStringLiteral("料率"), this);
  auto* v = new QVBoxLayout(box);
  rates_ = new CostRatesEditor(box);
  rates_->setObjectName("CostRates");
  v->addWidget(rates_);
  resetRates_ = new QPushButton(QStringLiteral("設定の料率に戻す"), box);
  resetRates_->setObjectName("BtnResetRates");
  resetRates_->setAutoDefault(false);
  v->addWidget(resetRates_, 0, Qt::AlignRight);
  connect(rates_, &CostRatesEditor::edited, this, [this] { RatesEdited(); });
  connect(resetRates_, &QPushButton::clicked, this, [this] { Guarded(this, [this] { ResetRatesClick(); }); });
  return box;
}

void TCostTab::RatesEdited() {
  // A message box about a refused rate takes the focus: that is no second edit.
  if (readingRates_) return;
  // The rollback puts readingRates_ back to false on every exit, exceptions included.
  const QScopedValueRollback<bool> reading(readingRates_, true);
  const CostRatesEditor::Reading r = rates_->Read();
  // A refused reading only shows the refusal; the document keeps its rates.
  if (!r.rates) ShowMessage(this, QString::fromUtf8(r.refusal));
  else Guarded(this, [&] { session_.Edits().SetCostRates(*r.rates, "料率の変更"); });
  // The editor is rewritten from the document in both cases: refused text goes back to the stored
  // rates, and accepted text shows as stored.
  rates_->Show(session_.Document().Costs().rates);
}

void TCostTab::ResetRatesClick() {
  // Replaces the document's rates with the configured defaults as one step, then redraws the
  // editor from the document.
  session_.Edits().SetCostRates(session_.Config().DefaultCostRates(), "設定の料率に戻す");
  rates_->Show(session_.Document().Costs().rates);
}

// ---------------------------------------------------------------------------------------
// The work schedule

QWidget* TCostTab::BuildSchedule() {
  // Like the lines lambda: a row past the schedule's end reads as an empty ScheduleRow.
  const auto row = [this](int n) -> const ScheduleRow& {
    static const ScheduleRow none;
    const std::vector<ScheduleRow>& rows = session_.Document().Costs().schedule;
    return static_cast<std::size_t>(n) < rows.size() ? rows[static_cast<std::size_t>(n)] : none;
  };
  const auto always = [](int) { return true; };
  const auto days = [this, row, always](const char* caption, Days field, const char* stepCaption) {
    return CostColumn{.caption = QString::fromUtf8(caption),
                      .kind = CellKind::Number,
                      .show = [this, row, field](int n) { return Amount(row(n).*field); },
                      .editable = always,
                      .setNumber = [this, field, stepCaption](int n, std::optional<Currency> value) {
                        // A cleared day cell stores a zero Currency, since schedule days are not
                        // optional.
                        ChangeScheduleRow(n, stepCaption, [&](ScheduleRow& r) { r.*field = value.value_or(Currency()); });
                      }};
  };
  std::vector<CostColumn> columns = {
      {.caption = "工程",
       .show = [row](int n) { return Q(row(n).step); },
       .editable = always,
       .setText =
           [this](int n, const QString& text) {
             ChangeScheduleRow(n, "工程の入力", [&](ScheduleRow& r) { r.step = text.trimmed().toStdString(); });
           }},
      days("準備日数", &ScheduleRow::prepDays, "準備日数の入力"),
      days("作業日数", &ScheduleRow::workDays, "作業日数の入力"),
  };
  scheduleModel_ = new CostTableModel(
      [this] { return static_cast<int>(session_.Document().Costs().schedule.size()); }, std::move(columns), this);

  auto* box = new QGroupBox(QStringLiteral("工程表"), this);
  auto* v = new QVBoxLayout(box);
  scheduleView_ = MakeCostTable(scheduleModel_, "CostSchedule", {100, 60}, box);
  // As tall as the rates beside it, not as a table would like.
  scheduleView_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
  v->addWidget(scheduleView_, 1);
  auto* buttons = new QHBoxLayout;
  const auto button = [&](const char* name, const char* caption, auto click) {
    auto* b = new QToolButton(box);
    b->setText(QString::fromUtf8(caption));
    b->setObjectName(name);
    connect(b, &QToolButton::clicked, this, [this, click] { Guarded(this, [&] { click(); }); });
    buttons->addWidget(b);
  };
  button("BtnScheduleAdd", "追加", [this] { AddScheduleClick(); });
  button("BtnScheduleRemove", "削除", [this] { RemoveScheduleClick(); });
  button("BtnScheduleUp", "上へ", [this] { MoveScheduleClick(-1); });
  button("BtnScheduleDown", "下へ", [this] { MoveScheduleClick(+1); });
  buttons->addStretch();
  v->addLayout(buttons);
  scheduleSums_ = new QLabel(box);
  scheduleSums_->setObjectName("LblScheduleSums");
  v->addWidget(scheduleSums_);
  return box;
}

// Copies the schedule row, applies `change` and submits it as one step. A row past the end is
// ignored.
void TCostTab::ChangeScheduleRow(int row, const char* caption, const std::function<void(ScheduleRow&)>& change) {
  const std::vector<ScheduleRow>& rows = session_.Document().Costs().schedule;
  if (static_cast<std::size_t>(row) >= rows.size()) return;
  ScheduleRow next = rows[static_cast<std::size_t>(row)];
  change(next);
  Guarded(this, [&] { session_.Edits().SetScheduleRow(row, next, caption); });
}

void TCostTab::AddScheduleClick() {
  // The pending cell edit is written before row numbers shift under it.
  CommitCurrentEdit();
  const QModelIndex current = scheduleView_->currentIndex();
  // The new row goes after the current one, or at the end when there is none. With row 1 current
  // it lands at 2; with three rows and nothing current it lands at 3.
  const int at = current.isValid() ? current.row() + 1 : static_cast<int>(session_.Document().Costs().schedule.size());
  if (!session_.Edits().InsertScheduleRow(at)) return;
  scheduleView_->setFocus();
  // Focus moves to the table and then to the new row's first cell, so typing goes straight into
  // it.
  scheduleView_->setCurrentIndex(scheduleModel_->index(at, 0));
}

void TCostTab::RemoveScheduleClick() {
  CommitCurrentEdit();
  const QModelIndex current = scheduleView_->currentIndex();
  // The same message covers both cases: no row is selected, or the removal was refused.
  if (!current.isValid() || !session_.Edits().RemoveScheduleRow(current.row())) ShowMessage(this, kSelectSchedule);
}

void TCostTab::MoveScheduleClick(int delta) {
  CommitCurrentEdit();
  const QModelIndex current = scheduleView_->currentIndex();
  if (!current.isValid()) {
    ShowMessage(this, kSelectSchedule);
    return;
  }
  // A refused move, such as the top row going up, leaves the selection where it was.
  if (!session_.Edits().MoveScheduleRow(current.row(), delta)) return;
  // On success the selection follows the moved row, keeping its column.
  scheduleView_->setCurrentIndex(scheduleModel_->index(current.row() + delta, current.column()));
}

// ---------------------------------------------------------------------------------------

void TCostTab::Refresh() {
  const TMxEstimateObjectList& doc = session_.Document();
  // The caches are rebuilt before any model refreshes, because the models' lambdas read lines_,
  // trades_ and figures_.
  lines_.clear();
  // lines_ holds the document indices of the lines that count in costs, in document order.
  for (int i = 0; i < doc.Count(); ++i)
    if (CountsInCosts(doc.Items(i))) lines_.push_back(i);
  trades_ = TradesOfLines(doc);
  QStringList notes;
  try {
    figures_ = ComputeCosts(doc);
    for (const std::string& note : CostNotes(figures_)) notes << Q(note);
  } catch (const std::exception& e) {
    // Sums beyond the amount range: said where the figures would be.
    figures_ = CostFigures();
    figures_.total.trade = "合計";
    notes << QString::fromUtf8(e.what());
  }
  linesModel_->Refresh();
  summaryModel_->Refresh();
  scheduleModel_->Refresh();
  notes_->setText(notes.join('\n'));
  // Redrawing from the document on every step keeps the editor right after undo and redo of rate
  // changes.
  rates_->Show(doc.Costs().rates);
  const auto sum = [this](Currency days) { return Q(CommaAdd(true, days, session_.Config().PrintDecimalPoint())); };
  // After the exception path both sums show as zero, because figures_ was reset.
  scheduleSums_->setText(QStringLiteral("合計　準備日数 %1 日　作業日数 %2 日")
                             .arg(sum(figures_.schedulePrep), sum(figures_.scheduleWork)));
}

void TCostTab::CommitCurrentEdit() {
  // Only a focus inside this tab is cleared, so an open cell editor ends before a schedule command
  // changes the rows.
  if (QWidget* focus = QApplication::focusWidget(); focus && isAncestorOf(focus)) focus->clearFocus();
}

void TCostTab::Refused(const QString& message) { ShowMessage(this, message); }

void TCostTab::ApplyCostsClick() {
  // The commit covers the whole window, because applying the costs can change lines the 内容 tab is
  // editing.
  view_.CommitCurrentEdit();
  // False means the computed figures would change no amount, so no step was made.
  if (!session_.Edits().ApplyComputedCosts()) {
    ShowMessage(this, kNothingToApply);
    return;
  }
  // The 内容 tab shows the lines added and the amounts changed, and the totals.
  view_.ShowDocument();
}

}  // namespace qm::ui
