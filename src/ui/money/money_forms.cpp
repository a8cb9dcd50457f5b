/*
 * Holds helpers for the money lists and the four receivable forms built on MoneyForm. MoneyForm
 * lays out the subject label, a captioned field list and OK/キャンセル. Each subclass adds its rows in
 * its constructor through AddLine or AddRow and implements Commit. OK calls Commit and accepts
 * only on true. The Read helpers report bad input and return nullopt, and each Commit ends in one
 * ledger call run inside Guarded. ReversiblePayments supplies the rows TFormReversePayment lists.
 */
#include "ui/money/money_forms.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>

#include "print/document_kinds.h"
#include "ui/common/dialog_button.h"
#include "ui/common/guarded.h"
#include "ui/common/message_box.h"
#include "ui/common/typed_date.h"
#include "ui/controls/cp932_input.h"
#include "ui/controls/ss_edit.h"
#include "ui/money/money_messages.h"
#include "ui/money/money_text.h"

namespace qm::ui {
namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// These are the 方法 entries in combo order; each entry stores its enum as item data, which Commit
// reads back.
constexpr money::PayMethod kMethods[] = {money::PayMethod::Transfer, money::PayMethod::Cash, money::PayMethod::Offset,
                                         money::PayMethod::Other};
const char* const kReasons[] = {"再請求(合計請求書に含めた)", "貸倒れ", "その他"};
// With three reasons this is 2. Reason compares the combo index against it, so その他 must stay the
// last entry.
constexpr int kOtherReason = static_cast<int>(std::size(kReasons)) - 1;

}  // namespace

// A full-width space separates the customer from 残高, and the balance is formatted by YenText.
QString SubjectText(const money::Receivable& r) {
  return QStringLiteral("%1 %2 %3　残高 %4")
      .arg(QString::fromUtf8(KindOf(r.kind).name), Q(r.slipNo), Q(r.customer), YenText(r.balance));
}

// A column fitted to 80 pixels becomes 92. When the last section stretches, it is left out of the
// padding.
void FitColumns(QTableWidget* table) {
  constexpr int kPadding = 12;
  table->resizeColumnsToContents();
  // A stretched last column already fills the list; widened, it would pass the edge.
  const int last = table->columnCount() - (table->horizontalHeader()->stretchLastSection() ? 1 : 0);
  for (int c = 0; c < last; ++c) table->setColumnWidth(c, table->columnWidth(c) + kPadding);
}

// The filter narrows by customer only, so payments of the customer's other receivables are dropped
// afterwards by id. Given payments 7, 8 and 9, where 9 reverses 7, only 8 is kept: 9 is a reversal
// and 7 has been reversed.
std::vector<money::Payment> ReversiblePayments(const money::Ledger& ledger, const money::Receivable& receivable) {
  money::PaymentFilter filter;
  filter.customer = receivable.customer;
  std::vector<money::Payment> all = ledger.Payments(filter);
  std::erase_if(all, [&](const money::Payment& p) { return p.receivable != receivable.id; });
  std::vector<money::Payment> out;
  for (const money::Payment& p : all) {
    const bool reversed =
        std::any_of(all.begin(), all.end(), [&](const money::Payment& q) { return q.reverses == p.id; });
    if (!p.reverses && !reversed) out.push_back(p);
  }
  return out;
}

// ---------------------------------------------------------------------------------------

MoneyForm::MoneyForm(money::Ledger& ledger, const money::Receivable& subject, const char* name, const QString& title,
                     QWidget* parent)
    : QDialog(parent), ledger_(ledger), subject_(subject) {
  setObjectName(name);
  setWindowTitle(title);
  auto* layout = new QVBoxLayout(this);
  LblSubject = new QLabel(SubjectText(subject), this);
  LblSubject->setObjectName("LblSubject");
  layout->addWidget(LblSubject);
  fields_ = new QFormLayout();
  layout->addLayout(fields_);
  BtnOk = DialogButton(this, "BtnOk", "OK");
  BtnCancel = DialogButton(this, "BtnCancel", "キャンセル");
  layout->addLayout(BottomButtons({BtnOk, BtnCancel}));
  connect(BtnOk, &QPushButton::clicked, this, [this] {
    if (Commit()) accept();
  });
  connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Rows appear in the order the constructor calls AddLine and AddRow, so that call order is the
// on-screen order. Every line edit goes through RestrictToCp932.
QLineEdit* MoneyForm::AddLine(const char* name, const QString& caption, const QString& text) {
  auto* edit = new QLineEdit(text, this);
  edit->setObjectName(name);
  edit->setMinimumWidth(200);
  RestrictToCp932(edit);
  AddRow(caption, edit);
  return edit;
}

void MoneyForm::AddRow(const QString& caption, QWidget* field) { fields_->addRow(caption, field); }

// The bool from ReadTypedDate is not used. Callers treat a nullopt d as the refusal.
std::optional<QDate> MoneyForm::ReadDate(QLineEdit* edit, const QString& caption) {
  std::optional<QDate> d;
  ReadTypedDate(this, edit, msg::DateFormat(caption), d, true);
  return d;
}

// An empty field is refused without calling TryCommaDel, so a cleared 振込手数料 counts as an error
// rather than as zero.
std::optional<Currency> MoneyForm::ReadAmount(QLineEdit* edit, const QString& caption) {
  const std::string text = NormalizeNumberEdit(edit).trimmed().toStdString();
  if (const std::optional<Currency> v = text.empty() ? std::nullopt : TryCommaDel(text)) return v;
  ShowMessage(this, msg::AmountFormat(caption));
  edit->setFocus();
  return std::nullopt;
}

// ---------------------------------------------------------------------------------------

TFormPayment::TFormPayment(money::Ledger& ledger, const money::Receivable& receivable, const QDate& today,
                           QWidget* parent)
    : MoneyForm(ledger, receivable, "FormPayment", QStringLiteral("入金登録"), parent) {
  // 入金額 is filled in only when the balance is positive. A zero or overpaid balance leaves it
  // empty, and ReadAmount refuses that until an amount is typed.
  EdtDate = AddLine("EdtDate", QStringLiteral("入金日"), DayText(today));
  EdtAmount = AddLine("EdtAmount", QStringLiteral("入金額"),
                      receivable.balance > Currency() ? YenText(receivable.balance) : QString());
  EdtFee = AddLine("EdtFee", QStringLiteral("振込手数料"), QStringLiteral("0"));
  for (QLineEdit* e : {EdtAmount, EdtFee}) e->setAlignment(Qt::AlignRight);
  CBMethod = new QComboBox(this);
  CBMethod->setObjectName("CBMethod");
  for (money::PayMethod m : kMethods) CBMethod->addItem(QString::fromUtf8(money::MethodCaption(m)), static_cast<int>(m));
  AddRow(QStringLiteral("方法"), CBMethod);
  EdtMemo = AddLine("EdtMemo", QStringLiteral("メモ"), QString());
  // The amount is focused and selected, so typing replaces the proposed balance.
  EdtAmount->setFocus();
  EdtAmount->selectAll();
}

// Fields are read in row order: date, then amount, then fee. The first one that fails stops Commit
// with its message, and nothing is sent to the ledger. The result is whatever Guarded returns.
bool TFormPayment::Commit() {
  const std::optional<QDate> date = ReadDate(EdtDate, QStringLiteral("入金日"));
  if (!date) return false;
  const std::optional<Currency> amount = ReadAmount(EdtAmount, QStringLiteral("入金額"));
  if (!amount) return false;
  const std::optional<Currency> fee = ReadAmount(EdtFee, QStringLiteral("振込手数料"));
  if (!fee) return false;
  money::PaymentInput input;
  input.date = *date;
  input.amount = *amount;
  input.fee = *fee;
  input.method = static_cast<money::PayMethod>(CBMethod->currentData().toInt());
  input.memo = EdtMemo->text().trimmed().toStdString();
  return Guarded(this, [&] { ledger_.AddPayment(subject_.id, input); });
}

// ---------------------------------------------------------------------------------------

TFormReversePayment::TFormReversePayment(money::Ledger& ledger, const money::Receivable& receivable,
                                         std::vector<money::Payment> reversible, const QDate& today,
                                         QWidget* parent)
    : MoneyForm(ledger, receivable, "FormReversePayment", QStringLiteral("入金の取消"), parent),
      payments_(std::move(reversible)) {
  // Sorting is never enabled on this table, so row n always shows payments_[n]. Commit relies on
  // this when it turns a selected row into a payment.
  LVPayments = new QTableWidget(static_cast<int>(payments_.size()), 6, this);
  LVPayments->setObjectName("LVPayments");
  LVPayments->setHorizontalHeaderLabels(
      {QStringLiteral("番号"), QStringLiteral("入金日"), QStringLiteral("入金額"), QStringLiteral("手数料"),
       QStringLiteral("方法"), QStringLiteral("メモ")});
  LVPayments->setSelectionBehavior(QAbstractItemView::SelectRows);
  LVPayments->setSelectionMode(QAbstractItemView::SingleSelection);
  LVPayments->setEditTriggers(QAbstractItemView::NoEditTriggers);
  LVPayments->verticalHeader()->hide();
  for (int row = 0; row < LVPayments->rowCount(); ++row) {
    const money::Payment& p = payments_[static_cast<std::size_t>(row)];
    const QString cells[] = {QString::number(p.id), DayText(p.date), YenText(p.amount), YenText(p.fee),
                             QString::fromUtf8(money::MethodCaption(p.method)), Q(p.memo)};
    for (int c = 0; c < 6; ++c) {
      auto* item = new QTableWidgetItem(cells[c]);
      // Columns 0, 2 and 3 hold 番号, 入金額 and 手数料, the numeric columns.
      if (c == 0 || c == 2 || c == 3) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      LVPayments->setItem(row, c, item);
    }
  }
  // FitColumns runs before the last section is set to stretch, so all six columns get the padding.
  FitColumns(LVPayments);
  LVPayments->horizontalHeader()->setStretchLastSection(true);
  // A single payment is preselected, so OK works without a click.
  if (payments_.size() == 1) LVPayments->selectRow(0);
  LVPayments->setMinimumWidth(460);
  AddRow(QStringLiteral("入金"), LVPayments);
  EdtDate = AddLine("EdtDate", QStringLiteral("取消日"), DayText(today));
}

// Commit needs a chosen row, then a readable 取消日, then a yes to the confirmation, in that order.
// Any refusal keeps the form open.
bool TFormReversePayment::Commit() {
  const QList<QTableWidgetItem*> chosen = LVPayments->selectedItems();
  if (chosen.isEmpty()) {
    ShowMessage(this, msg::ChoosePayment());
    return false;
  }
  const money::Payment& p = payments_.at(static_cast<std::size_t>(chosen.front()->row()));
  const std::optional<QDate> date = ReadDate(EdtDate, QStringLiteral("取消日"));
  if (!date) return false;
  if (!AskYesNo(this, msg::ConfirmReverse(p.id, DayText(p.date), YenText(p.amount))))
    return false;
  return Guarded(this, [&] { ledger_.Reverse(p.id, *date); });
}

// ---------------------------------------------------------------------------------------

TFormDueDate::TFormDueDate(money::Ledger& ledger, const money::Receivable& receivable, QWidget* parent)
    : MoneyForm(ledger, receivable, "FormDueDate", QStringLiteral("期日変更"), parent) {
  // The current due date is filled in, so an unchanged OK records it again.
  EdtDue = AddLine("EdtDue", QStringLiteral("期日"), DayText(receivable.due));
}

bool TFormDueDate::Commit() {
  const std::optional<QDate> due = ReadDate(EdtDue, QStringLiteral("期日"));
  // Guarded runs only when the date has read.
  return due && Guarded(this, [&] { ledger_.ChangeDue(subject_.id, *due); });
}

// ---------------------------------------------------------------------------------------

TFormCloseReceivable::TFormCloseReceivable(money::Ledger& ledger, const money::Receivable& receivable,
                                           QWidget* parent)
    : MoneyForm(ledger, receivable, "FormCloseReceivable", QStringLiteral("対象外にする"), parent) {
  CBReason = new QComboBox(this);
  CBReason->setObjectName("CBReason");
  // The reasons carry no item data; Reason uses the current index and text instead.
  for (const char* r : kReasons) CBReason->addItem(QString::fromUtf8(r));
  AddRow(QStringLiteral("理由"), CBReason);
  EdtReason = AddLine("EdtReason", QStringLiteral("内容"), QString());
  EdtReason->setMinimumWidth(280);
}

// "再請求(合計請求書に含めた)" with an empty text is recorded as the caption alone. Text typed after a caption
// is joined to it with a full-width colon.
std::string TFormCloseReceivable::Reason() const {
  const std::string text = EdtReason->text().trimmed().toStdString();
  if (CBReason->currentIndex() == kOtherReason) return text;
  const std::string choice = CBReason->currentText().toStdString();
  return text.empty() ? choice : choice + "：" + text;
}

bool TFormCloseReceivable::Commit() {
  const std::string reason = Reason();
  // Only その他 with an empty text can produce an empty reason, because every other choice yields at
  // least its caption.
  if (reason.empty()) {
    ShowMessage(this, msg::OtherReasonMissing());
    EdtReason->setFocus();
    return false;
  }
  return Guarded(this, [&] { ledger_.Close(subject_.id, reason); });
}

}  // namespace qm::ui
