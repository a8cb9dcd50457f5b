/*
 * Builds the customer and header tab, made of date fields, codes, address, names and title, phone
 * numbers, four history boxes with print checks, remarks and memo, and keeps it in step with the
 * session's document. Each user change goes through ContentsChange, which writes every control
 * into the document as one session edit. The edit carries a per-control key so that strokes in one
 * control join into a single step. `inputEvents_` switches this off while the tab fills its own
 * controls in Object2FormContent, Clear and AsOneStep, so filling never becomes an edit. The event
 * filter ends joining on focus-in and turns Enter into a commit of the history box and a move to
 * the next control.
 */
#include "ui/app/customer_tab.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "base/era_date.h"
#include "ui/app/main_messages.h"
#include "ui/common/focus_next.h"
#include "ui/common/guarded.h"
#include "ui/controls/cp932_input.h"
#include "ui/controls/history_combo_box.h"
#include "ui/resources/icons.h"

namespace qm::ui {
namespace {

// These convert through QString's std::string functions, which use UTF-8.
QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QString& s) { return s.toStdString(); }

// This prefix is shared by the four history boxes; each box adds its own sub key through
// `historyRow`.
constexpr const char* kRegistryKey = "Software\\Norvel\\Brevik\\";

}  // namespace

// Build must run first, because ConnectControls connects the members that Build creates.
TCustomerTab::TCustomerTab(AppSession& session, QWidget* parent) : QWidget(parent), session_(session) {
  setObjectName("TabCustomer");
  Build();
  ConnectControls();
}

void TCustomerTab::Build() {
  auto* grid = new QGridLayout(this);
  // A `maxLength` of 0 leaves the field's length unlimited; every line field takes CP932 only.
  const auto edit = [&](const char* name, int maxLength = 0) {
    auto* e = new QLineEdit(this);
    e->setObjectName(name);
    if (maxLength > 0) e->setMaxLength(maxLength);
    RestrictToCp932(e);
    return e;
  };
  const auto label = [&](const QString& text) { return new QLabel(text, this); };
  // `row` advances with `++row` before each new grid row. The date sits in row 0, spanning columns
  // 1 to 3, with no heading.
  int row = 0;
  MMYear = edit("MMYear");
  MMMonth = edit("MMMonth");
  MMDay = edit("MMDay");
  auto* date = new QHBoxLayout;
  date->addWidget(MMYear);
  date->addWidget(label(QStringLiteral("年")));
  date->addWidget(MMMonth);
  date->addWidget(label(QStringLiteral("月")));
  date->addWidget(MMDay);
  date->addWidget(label(QStringLiteral("日")));
  date->addStretch();
  grid->addLayout(date, row, 1, 1, 3);
  MMCusCode = edit("MMCusCode");
  MMSlipCode = edit("MMSlipCode");
  grid->addWidget(label(QStringLiteral("お客様コード")), ++row, 0);
  grid->addWidget(MMCusCode, row, 1);
  grid->addWidget(label(QStringLiteral("伝票番号")), row, 2);
  grid->addWidget(MMSlipCode, row, 3);
  // The postal field takes at most 8 characters, and the input method is off for it, so keys go in
  // directly.
  EdtZip = edit("EdtZip", 8);
  EdtZip->setAttribute(Qt::WA_InputMethodEnabled, false);
  // The two postal lookups: the button beside each field looks up from that field.
  BtnZip = new QPushButton(QStringLiteral("郵便番号"), this);
  BtnZip->setObjectName("BtnZip");
  BtnZip->setToolTip(QStringLiteral("郵便番号から住所を検索"));
  grid->addWidget(BtnZip, ++row, 0);
  grid->addWidget(EdtZip, row, 1);
  BtnCustomer = new QPushButton(Icon(u"customer"), QStringLiteral("お客様"), this);
  BtnCustomer->setObjectName("BtnCustomer");
  BtnCustomer->setToolTip(QStringLiteral("お客様"));
  grid->addWidget(BtnCustomer, row, 3);
  EdtAdd1 = edit("EdtAdd1");
  EdtAdd2 = edit("EdtAdd2");
  BtnAdd1 = new QPushButton(QStringLiteral("住所１"), this);
  BtnAdd1->setObjectName("BtnAdd1");
  BtnAdd1->setToolTip(QStringLiteral("住所から郵便番号を検索"));
  grid->addWidget(BtnAdd1, ++row, 0);
  grid->addWidget(EdtAdd1, row, 1, 1, 3);
  grid->addWidget(label(QStringLiteral("住所２")), ++row, 0);
  grid->addWidget(EdtAdd2, row, 1, 1, 3);
  EdtName1 = edit("EdtName1");
  EdtName2 = edit("EdtName2");
  EdtName3 = edit("EdtName3");
  grid->addWidget(label(QStringLiteral("会社名１")), ++row, 0);
  grid->addWidget(EdtName1, row, 1, 1, 2);
  CBNameTitle = new QComboBox(this);
  CBNameTitle->setObjectName("CBNameTitle");
  // The first item is empty; Object2FormContent falls back to it when the document's title is not
  // in the list.
  CBNameTitle->addItems({"", QStringLiteral("御中"), QStringLiteral("様"), QStringLiteral("殿"), QStringLiteral("宛")});
  grid->addWidget(CBNameTitle, row, 3);
  grid->addWidget(label(QStringLiteral("会社名２")), ++row, 0);
  grid->addWidget(EdtName2, row, 1, 1, 2);
  grid->addWidget(label(QStringLiteral("会社名３")), ++row, 0);
  grid->addWidget(EdtName3, row, 1, 1, 2);
  EdtTel = edit("EdtTel");
  EdtFax = edit("EdtFax");
  grid->addWidget(label(QStringLiteral("TEL")), ++row, 0);
  grid->addWidget(EdtTel, row, 1);
  grid->addWidget(label(QStringLiteral("FAX")), row, 2);
  grid->addWidget(EdtFax, row, 3);

  // Each call adds one grid row: a heading label whose text RefreshHeadings sets later, the box
  // with 10 history entries under its own sub key, a 「印刷する」 check and a clear button. Names are
  // built from the sub key, for example "ChBKoujiName" and "BtnClearKoujiName".
  const auto historyRow = [&](THistoryComboBox*& box, QCheckBox*& check, QLabel*& heading, const char* name,
                              const char* subKey, const char* fixedHeading) {
    box = new THistoryComboBox(session_.Histories(), this);
    box->setObjectName(name);
    box->SetHistoryCount(10);
    box->SetRegistryKey(kRegistryKey);
    box->SetSubKey(subKey);
    heading = label(QString());
    check = new QCheckBox(QStringLiteral("印刷する"), this);
    check->setObjectName(QString("ChB") + subKey);
    auto* clear = new QPushButton(QStringLiteral("履歴削除"), this);
    clear->setObjectName(QString("BtnClear") + subKey);
    // `box` is captured by reference to the member pointer, so the click reads the member itself.
    // `fixedHeading` names the box in the confirmation and done messages, whatever the configured
    // heading shows.
    connect(clear, &QPushButton::clicked, this, [this, &box, fixedHeading] { ClearHistoryClick(box, fixedHeading); });
    grid->addWidget(heading, ++row, 0);
    grid->addWidget(box, row, 1, 1, 2);
    auto* tail = new QHBoxLayout;
    tail->addWidget(check);
    tail->addWidget(clear);
    grid->addLayout(tail, row, 3);
  };
  historyRow(CBKoujiName, ChBKoujiName, LblKoujiName, "CBKoujiName", "KoujiName", "工事名称");
  historyRow(CBLimit, ChBLimit, LblLimit, "CBLimit", "Limit", "工事期間");
  historyRow(CBPlace, ChBPlace, LblPlace, "CBPlace", "Place", "納入場所");
  historyRow(CBCondition, ChBCondition, LblCondition, "CBCondition", "Condition", "支払条件");

  MMEtc = new QPlainTextEdit(this);
  MMEtc->setObjectName("MMEtc");
  RestrictToCp932(MMEtc);
  grid->addWidget(label(QStringLiteral("備考")), ++row, 0, Qt::AlignTop);
  grid->addWidget(MMEtc, row, 1, 1, 3);
  grid->addWidget(label(msg::kEtcNote), ++row, 1, 1, 3);
  EdtMemo = edit("EdtMemo");
  grid->addWidget(label(QStringLiteral("メモ")), ++row, 0);
  grid->addWidget(EdtMemo, row, 1, 1, 3);
  grid->setRowStretch(++row, 1);
}

void TCustomerTab::ConnectControls() {
  // Typing into one control is one step; each control joins its own key strokes.
  const std::pair<QWidget*, const char*> captions[] = {
      {MMYear, "日付の入力"},         {MMMonth, "日付の入力"},          {MMDay, "日付の入力"},
      {MMCusCode, "顧客コードの入力"}, {MMSlipCode, "伝票番号の入力"},   {EdtZip, "郵便番号の入力"},
      {EdtAdd1, "住所1の入力"},       {EdtAdd2, "住所2の入力"},         {EdtName1, "宛名1の入力"},
      {EdtName2, "宛名2の入力"},      {EdtName3, "宛名3の入力"},        {EdtTel, "TELの入力"},
      {EdtFax, "FAXの入力"},          {EdtMemo, "メモの入力"},          {CBNameTitle, "敬称の変更"},
      {CBKoujiName, "工事名称の入力"}, {CBLimit, "期限の入力"},          {CBPlace, "納入場所の入力"},
      {CBCondition, "支払条件の入力"}, {ChBKoujiName, "印刷するの変更"}, {ChBLimit, "印刷するの変更"},
      {ChBPlace, "印刷するの変更"},   {ChBCondition, "印刷するの変更"}, {MMEtc, "備考の入力"}};
  // Keys follow the position in the list, starting at 1. MMYear, MMMonth and MMDay share a caption
  // but get keys 1, 2 and 3, so typing in one never joins typing in another.
  int key = 1;
  for (const auto& [control, caption] : captions) {
    const auto changed = [this, caption = caption, key] { ContentsChange(caption, key); };
    // THistoryComboBox is tested before QComboBox because it is connected through QComboBox's
    // signal. History boxes react to their edit text, while the title box reacts to its index.
    if (auto* e = qobject_cast<QLineEdit*>(control)) connect(e, &QLineEdit::textChanged, this, changed);
    else if (auto* h = qobject_cast<THistoryComboBox*>(control)) connect(h, &QComboBox::editTextChanged, this, changed);
    else if (auto* b = qobject_cast<QComboBox*>(control)) connect(b, &QComboBox::currentIndexChanged, this, changed);
    else if (auto* c = qobject_cast<QCheckBox*>(control)) connect(c, &QCheckBox::toggled, this, changed);
    else if (auto* t = qobject_cast<QPlainTextEdit*>(control)) connect(t, &QPlainTextEdit::textChanged, this, changed);
    // Every control is filtered, which gives focus-in step breaks and Enter handling.
    control->installEventFilter(this);
    ++key;
  }
  for (THistoryComboBox* box : {CBKoujiName, CBLimit, CBPlace, CBCondition}) {
    // The event filter emits `committed` on Enter; blank or whitespace-only text is not added to
    // the history.
    connect(box, &THistoryComboBox::committed, this, [this, box] {
      Guarded(this, [box] {
        if (!box->currentText().trimmed().isEmpty()) box->AddHistory();
      });
    });
  }
}

void TCustomerTab::ContentsChange(const char* caption, int key) {
  // This is false while the tab sets controls itself, so programmatic changes never become
  // document edits.
  if (!inputEvents_) return;
  Guarded(this, [&] {
    // The whole tab is written each time, not just the changed control; the control's key lets its
    // consecutive changes join into one step.
    session_.Edits().Apply(caption, [this](TMxEstimateObjectList& d) { WriteInto(d); }, key);
  });
}

// Fills the controls with events off and restores the earlier state. It then ends joining so the
// result cannot merge into earlier typing, and applies one keyless edit under `caption`.
void TCustomerTab::AsOneStep(const std::string& caption, const std::function<void()>& fill) {
  const bool events = inputEvents_;
  InputEventEnable(false);
  try {
    fill();
  } catch (...) {
    InputEventEnable(events);
    throw;
  }
  InputEventEnable(events);
  session_.Edits().JoinNoMore();
  session_.Edits().Apply(caption, [this](TMxEstimateObjectList& d) { WriteInto(d); });
}

// Customer fields go into CustomerInfo and the rest go onto the document itself; this is the
// single place where the tab's controls reach the document.
void TCustomerTab::WriteInto(TMxEstimateObjectList& d) const {
  TMxCustomerObject& c = d.CustomerInfo();
  d.SetSlipDateStrYY(S(MMYear->text()));
  d.SetSlipDateStrMM(S(MMMonth->text()));
  d.SetSlipDateStrDD(S(MMDay->text()));
  c.SetCustomerCode(S(MMCusCode->text()));
  d.SetSlipCodeStr(S(MMSlipCode->text()));
  c.SetZipNo(S(EdtZip->text()));
  c.SetAddress1(S(EdtAdd1->text()));
  c.SetAddress2(S(EdtAdd2->text()));
  c.SetCustomerName1(S(EdtName1->text()));
  c.SetCustomerName2(S(EdtName2->text()));
  c.SetCustomerName3(S(EdtName3->text()));
  c.SetCustomerNameTitle(S(CBNameTitle->currentText()));
  c.SetTelNo(S(EdtTel->text()));
  c.SetFaxNo(S(EdtFax->text()));
  d.SetKoujiNameStr(S(CBKoujiName->currentText()));
  d.SetKoujiNamePrintCheck(ChBKoujiName->isChecked());
  d.SetSlipLimitStr(S(CBLimit->currentText()));
  d.SetSlipLimitPrintCheck(ChBLimit->isChecked());
  d.SetDeliveryPlaceStr(S(CBPlace->currentText()));
  d.SetDeliveryPlacePrintCheck(ChBPlace->isChecked());
  d.SetPayConditionStr(S(CBCondition->currentText()));
  d.SetPayConditionPrintCheck(ChBCondition->isChecked());
  // The remarks keep the CR LF line ends of the file and of print.
  d.SetEtcStr(S(MMEtc->toPlainText().replace('\n', QStringLiteral("\r\n"))));
  d.SetMemoStr(S(EdtMemo->text()));
}

// The earlier event state is restored rather than forced on, so a caller that had events off, such
// as AsOneStep, keeps them off.
void TCustomerTab::Object2FormContent() {
  const bool events = inputEvents_;
  InputEventEnable(false);
  const TMxEstimateObjectList& d = session_.Document();
  const TMxCustomerObject& c = d.CustomerInfo();
  MMYear->setText(Q(d.SlipDateStrYY()));
  MMMonth->setText(Q(d.SlipDateStrMM()));
  MMDay->setText(Q(d.SlipDateStrDD()));
  MMCusCode->setText(Q(c.CustomerCode()));
  MMSlipCode->setText(Q(d.SlipCodeStr()));
  EdtZip->setText(Q(c.ZipNo()));
  EdtAdd1->setText(Q(c.Address1()));
  EdtAdd2->setText(Q(c.Address2()));
  EdtName1->setText(Q(c.CustomerName1()));
  EdtName2->setText(Q(c.CustomerName2()));
  EdtName3->setText(Q(c.CustomerName3()));
  const int title = CBNameTitle->findText(Q(c.CustomerNameTitle()));
  // A title not in the list shows the empty first item.
  CBNameTitle->setCurrentIndex(title >= 0 ? title : 0);
  EdtTel->setText(Q(c.TelNo()));
  EdtFax->setText(Q(c.FaxNo()));
  CBKoujiName->setEditText(Q(d.KoujiNameStr()));
  ChBKoujiName->setChecked(d.KoujiNamePrintCheck());
  CBLimit->setEditText(Q(d.SlipLimitStr()));
  ChBLimit->setChecked(d.SlipLimitPrintCheck());
  CBPlace->setEditText(Q(d.DeliveryPlaceStr()));
  ChBPlace->setChecked(d.DeliveryPlacePrintCheck());
  CBCondition->setEditText(Q(d.PayConditionStr()));
  ChBCondition->setChecked(d.PayConditionPrintCheck());
  // This reverses WriteInto: CR LF becomes LF for the editor.
  MMEtc->setPlainText(Q(d.EtcStr()).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
  EdtMemo->setText(Q(d.MemoStr()));
  InputEventEnable(events);
}

void TCustomerTab::Clear() {
  const bool events = inputEvents_;
  InputEventEnable(false);
  MMCusCode->clear();
  MMSlipCode->clear();
  // The date fields take today's date as ToEraDate gives its yy, mm and dd strings.
  const EraDate today = ToEraDate(QDate::currentDate());
  MMYear->setText(Q(today.yy));
  MMMonth->setText(Q(today.mm));
  MMDay->setText(Q(today.dd));
  for (QLineEdit* e : {EdtZip, EdtAdd1, EdtAdd2, EdtTel, EdtFax, EdtName1, EdtName2, EdtName3}) e->clear();
  // The title defaults to 「御中」; the print checks are left as they were.
  CBNameTitle->setCurrentIndex(CBNameTitle->findText(QStringLiteral("御中")));
  for (QComboBox* b : {static_cast<QComboBox*>(CBKoujiName), static_cast<QComboBox*>(CBPlace),
                       static_cast<QComboBox*>(CBCondition), static_cast<QComboBox*>(CBLimit)})
    b->setEditText(QString());
  MMEtc->clear();
  EdtMemo->clear();
  InputEventEnable(events);
}

// The headings come from the configuration, so this must run again after the configuration
// changes.
void TCustomerTab::RefreshHeadings() {
  const TMxConfigInfo& c = session_.Config();
  LblKoujiName->setText(Q(c.PrintHeadKoujiName()));
  LblLimit->setText(Q(c.PrintHeadLimit()));
  LblPlace->setText(Q(c.PrintHeadPlace()));
  LblCondition->setText(Q(c.PrintHeadCondition()));
}

void TCustomerTab::LoadHistories(const std::function<void(const std::string&)>& failed) {
  // Each box loads on its own; a failure is passed to `failed` with the exception text, and the
  // remaining boxes still load.
  for (THistoryComboBox* box : {CBKoujiName, CBPlace, CBCondition, CBLimit}) {
    try {
      box->LoadHistory();
    } catch (const std::exception& e) {
      failed(e.what());
    }
  }
}

void TCustomerTab::ClearHistoryClick(THistoryComboBox* box, const char* heading) {
  const QString h = QString::fromUtf8(heading);
  if (!AskYesNo(this, h + msg::kConfirmClearHistoryTail)) return;
  // The done message shows only when Guarded returns true.
  if (!Guarded(this, [box] { box->ClearHistory(); })) return;
  ShowMessage(this, h + msg::kHistoryClearedTail);
}

bool TCustomerTab::eventFilter(QObject* watched, QEvent* event) {
  // Coming back to a control is a new step, not more of the last one.
  if (event->type() == QEvent::FocusIn) session_.Edits().JoinNoMore();
  // In the header controls Enter moves to the next control.
  if (event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      // The history box commits before focus leaves it, so its text is added to the history first.
      if (auto* box = qobject_cast<THistoryComboBox*>(watched)) emit box->committed();
      if (auto* w = qobject_cast<QWidget*>(watched)) FocusNext(w);
      // Enter is consumed, so the control never handles it itself.
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace qm::ui
