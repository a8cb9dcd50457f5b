/*
 * Lists the receivables that match the search fields, with a per-customer balance summary, and
 * runs the payment forms on the selected one. rows_ holds what the ledger returned. Every list
 * item stores its index into rows_ under kRowRole, so Selected, Shown and the reselection after
 * Reload all work however the user has sorted the list. SearchClick and every accepted form go
 * through Reload, which runs Filter, then ledger_.Receivables, then Fill, and Fill ends in
 * FillBalances. The CSV holds the rows currently shown, in their on-screen order.
 */
#include "ui/money/receivables_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <array>
#include <iterator>
#include <memory>

#include "base/atomic_file.h"
#include "base/comma_text.h"
#include "base/cp932.h"
#include "print/document_kinds.h"
#include "ui/common/dialog_button.h"
#include "ui/common/guarded.h"
#include "ui/common/message_box.h"
#include "ui/common/typed_date.h"
#include "ui/common/sorted_item.h"
#include "ui/money/money_forms.h"
#include "ui/money/money_messages.h"
#include "ui/money/money_text.h"

namespace qm::ui {
namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// This single order drives the list headings, the CSV heading and the cell array CellsOf returns,
// so a column added here needs a cell there too.
const char* const kColumns[] = {"請求日", "書類", "伝票番号", "得意先", "請求額",
                                "入金額", "手数料", "残高",     "期日",   "状態"};
constexpr std::size_t kColumnCount = std::size(kColumns);
constexpr int kRowRole = Qt::UserRole + 1;  // the index into rows_, whatever the order

// One cell: shown in the list, sorted by `key`, written to the CSV as `csv`.
struct Cell {
  QString shown;
  QVariant key;
  std::string csv;
  bool right = false;
};

Cell TextCell(const std::string& s) { return {Q(s), Q(s), s}; }
Cell AmountCell(Currency v) { return {YenText(v), QVariant(static_cast<qlonglong>(v.Raw())), v.ToDecimalText(), true}; }
// An invalid date shows empty and writes empty to the CSV. Its key 0 sorts it before every valid
// date's Julian day.
Cell DateCell(const QDate& d) {
  return {DayText(d), QVariant(static_cast<qlonglong>(d.isValid() ? d.toJulianDay() : 0)), DayText(d).toStdString()};
}

// The status key is the status times 2 plus 1 when overdue. A status of 1 gives 2, or 3 when
// overdue, and a status of 2 gives 4, so overdue rows sort right after the same status.
std::array<Cell, kColumnCount> CellsOf(const money::Receivable& r) {
  const QString kind = QString::fromUtf8(KindOf(r.kind).name);
  const QString status = StatusText(r);
  return {DateCell(r.slipDate),
          Cell{kind, QVariant(static_cast<qlonglong>(static_cast<int>(r.kind))), kind.toStdString()},
          TextCell(r.slipNo),
          TextCell(r.customer),
          AmountCell(r.total),
          AmountCell(r.paid),
          AmountCell(r.fees),
          AmountCell(r.balance),
          DateCell(r.due),
          Cell{status, QVariant(static_cast<qlonglong>(static_cast<int>(r.status) * 2 + (r.overdue ? 1 : 0))),
               status.toStdString()}};
}

// These are the data of the first two 状態 entries. Filter compares against kOpenStatuses directly
// and passes any other key to FindStatus.
constexpr const char* kAllStatuses = "all";
constexpr const char* kOpenStatuses = "open";

QTableWidget* ListTable(QWidget* parent, const char* name, const QStringList& headings) {
  auto* t = new QTableWidget(0, static_cast<int>(headings.size()), parent);
  t->setObjectName(name);
  t->setHorizontalHeaderLabels(headings);
  t->setSelectionBehavior(QAbstractItemView::SelectRows);
  t->setSelectionMode(QAbstractItemView::SingleSelection);
  t->setEditTriggers(QAbstractItemView::NoEditTriggers);
  t->verticalHeader()->hide();
  // Rows are the font's height plus 6 pixels tall.
  t->verticalHeader()->setDefaultSectionSize(t->fontMetrics().height() + 6);
  return t;
}

}  // namespace

// Each line is encoded to CP932 on its own and ends in CRLF. Amounts are written as decimal text
// without commas. The rows keep the order of the given vector.
std::string ReceivablesCsv(const std::vector<const money::Receivable*>& rows) {
  std::vector<std::string> heading(std::begin(kColumns), std::end(kColumns));
  std::string out = cp932::Encode(JoinCSV(heading)).bytes + "\r\n";
  for (const money::Receivable* r : rows) {
    std::vector<std::string> fields;
    for (const Cell& c : CellsOf(*r)) fields.push_back(c.csv);
    out += cp932::Encode(JoinCSV(fields)).bytes + "\r\n";
  }
  return out;
}

TFormReceivables::TFormReceivables(archive::IssueArchive& archive, std::string dataRoot, const Clock& clock,
                                   QWidget* parent)
    : QDialog(parent), ledger_(archive), dataRoot_(std::move(dataRoot)), clock_(clock) {
  setObjectName("FormReceivables");
  setWindowTitle(QStringLiteral("入金管理"));
  // OpenFile is a member assigned here, so it can be replaced before a file is opened.
  OpenFile = [](const QString& path) { return QDesktopServices::openUrl(QUrl::fromLocalFile(path)); };

  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout();
  const auto field = [this](const char* name, const QString& placeholder) {
    auto* e = new QLineEdit(this);
    e->setObjectName(name);
    e->setPlaceholderText(placeholder);
    e->setMinimumWidth(180);
    // Pressing Return in any of the three text fields searches at once.
    connect(e, &QLineEdit::returnPressed, this, &TFormReceivables::SearchClick);
    return e;
  };
  EdtCustomer = field("EdtCustomer", QStringLiteral("会社名の一部"));
  EdtFrom = field("EdtFrom", QStringLiteral("2026-12-01"));
  EdtTo = field("EdtTo", QStringLiteral("2026-12-31"));
  CBStatus = new QComboBox(this);
  CBStatus->setObjectName("CBStatus");
  CBStatus->addItem(QStringLiteral("すべて"), kAllStatuses);
  CBStatus->addItem(QStringLiteral("未回収"), kOpenStatuses);
  for (money::ReceivableStatus s : {money::ReceivableStatus::Unpaid, money::ReceivableStatus::Partial,
                                    money::ReceivableStatus::Paid, money::ReceivableStatus::Overpaid,
                                    money::ReceivableStatus::Closed})
    CBStatus->addItem(QString::fromUtf8(money::StatusCaption(s)), money::StatusKey(s));
  // The dialog starts at 未回収.
  CBStatus->setCurrentIndex(1);
  ChkOverdue = new QCheckBox(QStringLiteral("期日超過のみ"), this);
  ChkOverdue->setObjectName("ChkOverdue");
  BtnSearch = DialogButton(this, "BtnSearch", "検索");
  grid->addWidget(new QLabel(QStringLiteral("得意先"), this), 0, 0);
  grid->addWidget(EdtCustomer, 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("状態"), this), 0, 2);
  grid->addWidget(CBStatus, 0, 3);
  grid->addWidget(ChkOverdue, 0, 4);
  grid->addWidget(new QLabel(QStringLiteral("請求日"), this), 1, 0);
  grid->addWidget(EdtFrom, 1, 1);
  grid->addWidget(new QLabel(QStringLiteral("～"), this), 1, 2, Qt::AlignCenter);
  grid->addWidget(EdtTo, 1, 3);
  grid->addWidget(BtnSearch, 1, 4);
  grid->setColumnStretch(5, 1);
  layout->addLayout(grid);

  QStringList headings;
  for (const char* c : kColumns) headings << QString::fromUtf8(c);
  LVReceivables = ListTable(this, "LVReceivables", headings);
  LVReceivables->setSortingEnabled(true);
  // Sort indicator -1 means no column is sorted at first.
  LVReceivables->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
  LVReceivables->horizontalHeader()->setStretchLastSection(true);
  LVReceivables->horizontalHeader()->setHighlightSections(false);
  // The list and the balances share the height in the ratio 3 to 1.
  layout->addWidget(LVReceivables, 3);

  layout->addWidget(new QLabel(QStringLiteral("得意先別の売掛金残高"), this));
  LVBalances = ListTable(this, "LVBalances",
                         {QStringLiteral("得意先"), QStringLiteral("得意先コード"), QStringLiteral("件数"),
                          QStringLiteral("売掛金残高")});
  LVBalances->setSelectionMode(QAbstractItemView::NoSelection);
  layout->addWidget(LVBalances, 1);

  auto* buttons = new QHBoxLayout();
  LblCount = new QLabel(this);
  LblCount->setObjectName("LblCount");
  buttons->addWidget(LblCount);
  buttons->addStretch();
  BtnPay = DialogButton(this, "BtnPay", "入金登録");
  BtnReverse = DialogButton(this, "BtnReverse", "入金の取消");
  BtnDue = DialogButton(this, "BtnDue", "期日変更");
  BtnExclude = DialogButton(this, "BtnExclude", "対象外にする");
  BtnOpen = DialogButton(this, "BtnOpen", "開く");
  BtnCsv = DialogButton(this, "BtnCsv", "CSV出力");
  BtnClose = DialogButton(this, "BtnClose", "閉じる");
  for (QPushButton* b : {BtnPay, BtnReverse, BtnDue, BtnExclude, BtnOpen, BtnCsv, BtnClose}) buttons->addWidget(b);
  layout->addLayout(buttons);
  resize(1040, 660);

  connect(BtnSearch, &QPushButton::clicked, this, &TFormReceivables::SearchClick);
  // Choosing a status or ticking the overdue box searches immediately.
  connect(CBStatus, &QComboBox::activated, this, &TFormReceivables::SearchClick);
  connect(ChkOverdue, &QCheckBox::clicked, this, &TFormReceivables::SearchClick);
  connect(BtnPay, &QPushButton::clicked, this, &TFormReceivables::PayClick);
  connect(LVReceivables, &QTableWidget::cellDoubleClicked, this, [this] { PayClick(); });
  connect(BtnReverse, &QPushButton::clicked, this, &TFormReceivables::ReverseClick);
  connect(BtnDue, &QPushButton::clicked, this, &TFormReceivables::DueClick);
  connect(BtnExclude, &QPushButton::clicked, this, &TFormReceivables::CloseReceivableClick);
  connect(BtnOpen, &QPushButton::clicked, this, &TFormReceivables::OpenClick);
  connect(BtnCsv, &QPushButton::clicked, this, &TFormReceivables::CsvClick);
  connect(BtnClose, &QPushButton::clicked, this, &QDialog::accept);
}

// Every opening re-reads the ledger with the search fields as they were left.
void TFormReceivables::ShowModal() {
  SearchClick();
  exec();
}

std::optional<money::ReceivableFilter> TFormReceivables::Filter() {
  money::ReceivableFilter f;
  const QString bad = msg::DateFormat(QStringLiteral("請求日"));
  // If either 請求日 fails to read, nullopt makes Reload leave both lists unchanged.
  if (!ReadTypedDate(this, EdtFrom, bad, f.from) || !ReadTypedDate(this, EdtTo, bad, f.to)) return std::nullopt;
  f.customer = EdtCustomer->text().trimmed().toStdString();
  const std::string status = CBStatus->currentData().toString().toStdString();
  if (status == kOpenStatuses) f.statuses = money::OpenStatuses();
  else if (const std::optional<money::ReceivableStatus> s = money::FindStatus(status)) f.statuses = {*s};
  f.overdueOnly = ChkOverdue->isChecked();
  return f;
}

// The selected receivable's id is kept and reselected after the reload.
void TFormReceivables::SearchClick() {
  const money::Receivable* chosen = Selected();
  Reload(chosen ? std::optional<std::int64_t>(chosen->id) : std::nullopt);
}

void TFormReceivables::Reload(std::optional<std::int64_t> keep) {
  const std::optional<money::ReceivableFilter> filter = Filter();
  if (!filter) return;
  // rows_ and both lists are replaced together inside Guarded.
  Guarded(this, [&] {
    rows_ = ledger_.Receivables(*filter, Today());
    Fill();
  });
  if (!keep) return;
  // The rows are matched by id through kRowRole, so the receivable is found wherever sorting has
  // put it.
  for (int row = 0; row < LVReceivables->rowCount(); ++row)
    if (rows_.at(LVReceivables->item(row, 0)->data(kRowRole).toUInt()).id == *keep) {
      LVReceivables->selectRow(row);
      LVReceivables->scrollToItem(LVReceivables->item(row, 0));
    }
}

void TFormReceivables::Fill() {
  // The order the user sorted by stays; the ledger's order shows until a heading is clicked.
  LVReceivables->setSortingEnabled(false);
  LVReceivables->clearSelection();
  // Sorting is off at this point, so each row's cells land in that row rather than being moved
  // while they are set.
  LVReceivables->setRowCount(static_cast<int>(rows_.size()));
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    const int row = static_cast<int>(i);
    std::size_t column = 0;
    for (const Cell& c : CellsOf(rows_[i])) {
      auto* item = new SortedItem(c.shown, c.key);
      // The row's index into rows_ travels with every cell, so any cell of a row maps back to its
      // receivable.
      item->setData(kRowRole, static_cast<uint>(i));
      if (c.right) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      LVReceivables->setItem(row, static_cast<int>(column++), item);
    }
  }
  // Turning sorting back on re-sorts by the current indicator, which keeps the user's chosen
  // column.
  LVReceivables->setSortingEnabled(true);
  FitColumns(LVReceivables);
  LblCount->setText(QStringLiteral("%1 件").arg(rows_.size()));
  FillBalances();
}

// Customers with balances of 10,000 over 1 receivable and 25,000 over 2 give a bold 合計 row of 3
// and 35,000. Sorting is never enabled here, so the total stays last.
void TFormReceivables::FillBalances() {
  const std::vector<money::CustomerBalance> sums = money::BalancesByCustomer(rows_);
  LVBalances->setRowCount(static_cast<int>(sums.size()) + 1);
  Currency total;
  int count = 0;
  const auto put = [this](int row, const QString& customer, const QString& code, int n, Currency balance) {
    const QString cells[] = {customer, code, QString::number(n), YenText(balance)};
    for (int c = 0; c < 4; ++c) {
      auto* item = new QTableWidgetItem(cells[c]);
      if (c >= 2) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      LVBalances->setItem(row, c, item);
    }
  };
  for (std::size_t i = 0; i < sums.size(); ++i) {
    const money::CustomerBalance& s = sums[i];
    put(static_cast<int>(i), Q(s.customer), Q(s.customerCode), s.count, s.balance);
    total += s.balance;
    count += s.count;
  }
  const int last = static_cast<int>(sums.size());
  put(last, QStringLiteral("合計"), QString(), count, total);
  QFont bold = LVBalances->font();
  bold.setBold(true);
  for (int c = 0; c < 4; ++c) LVBalances->item(last, c)->setFont(bold);
  FitColumns(LVBalances);
}

// The pointer points into rows_ and is valid only until the next Reload replaces it.
const money::Receivable* TFormReceivables::Selected() const {
  const QList<QTableWidgetItem*> chosen = LVReceivables->selectedItems();
  if (chosen.isEmpty()) return nullptr;
  return &rows_.at(chosen.front()->data(kRowRole).toUInt());
}

std::vector<const money::Receivable*> TFormReceivables::Shown() const {
  std::vector<const money::Receivable*> out;
  for (int row = 0; row < LVReceivables->rowCount(); ++row)
    out.push_back(&rows_.at(LVReceivables->item(row, 0)->data(kRowRole).toUInt()));
  return out;
}

template <class MakeForm>
void TFormReceivables::OnSelected(MakeForm make) {
  const money::Receivable* chosen = Selected();
  if (!chosen) {
    ShowMessage(this, msg::ChooseReceivable());
    return;
  }
  const std::int64_t id = chosen->id;
  bool changed = false;
  Guarded(this, [&] {
    const std::unique_ptr<MoneyForm> form = make(*chosen);
    changed = form && form->exec() == QDialog::Accepted;
  });
  if (changed) Reload(id);
}

void TFormReceivables::PayClick() {
  // Today is proposed as 入金日.
  OnSelected([this](const money::Receivable& r) { return std::make_unique<TFormPayment>(ledger_, r, Today(), this); });
}

void TFormReceivables::ReverseClick() {
  OnSelected([this](const money::Receivable& r) -> std::unique_ptr<MoneyForm> {
    // With nothing to reverse, the message is shown here and no form opens.
    std::vector<money::Payment> reversible = ReversiblePayments(ledger_, r);
    if (reversible.empty()) {
      ShowMessage(this, msg::NothingToReverse());
      return nullptr;
    }
    return std::make_unique<TFormReversePayment>(ledger_, r, std::move(reversible), Today(), this);
  });
}

void TFormReceivables::DueClick() {
  OnSelected([this](const money::Receivable& r) { return std::make_unique<TFormDueDate>(ledger_, r, this); });
}

void TFormReceivables::CloseReceivableClick() {
  OnSelected([this](const money::Receivable& r) { return std::make_unique<TFormCloseReceivable>(ledger_, r, this); });
}

void TFormReceivables::OpenClick() {
  const money::Receivable* chosen = Selected();
  if (!chosen) {
    ShowMessage(this, msg::ChooseReceivable());
    return;
  }
  // The root and the file are joined by plain concatenation, so the separator has to come from one
  // of the two.
  const QString path = Q(dataRoot_ + chosen->file);
  if (!OpenFile(path)) ShowError(this, msg::CannotOpen(path));
}

void TFormReceivables::CsvClick() {
  // An empty path means the choice was cancelled. The file gets the shown rows in their on-screen
  // order.
  const QString path = ChooseFileToWrite(this, QStringLiteral("CSVファイル(*.csv)"), QStringLiteral("csv"), ExportFolder());
  if (path.isEmpty()) return;
  Guarded(this, [&] { WriteFileAtomically(path.toStdString(), ReceivablesCsv(Shown())); });
}

}  // namespace qm::ui
