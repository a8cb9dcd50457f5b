/*
 * Builds and runs the six-tab settings dialog that edits one TMxConfigInfo: basic options, printed
 * titles and messages, printed headings, stamp images, default cost rates and journal accounts.
 * ShowModal stores the config pointer and calls InitConf, which copies every value into the
 * controls. OkClick checks the tax rate and cost rates first, then writes every control back to
 * the config; CancelClick refills the controls from the config instead. Three tables (kTexts,
 * kChecks, kStampNames) pair a dialog member with a config getter and setter, so InitConf and
 * OkClick walk the same list in both directions. Nothing reaches the config until OK, including
 * loaded or deleted stamp pictures and journal presets.
 */
#include "ui/settings/conf_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "model/line_picture.h"
#include "ui/common/dialog_button.h"
#include "ui/common/guarded.h"
#include "ui/common/message_box.h"
#include "ui/controls/cost_rates_editor.h"
#include "ui/controls/cp932_input.h"
#include "ui/controls/ss_edit.h"
#include "ui/settings/setting_controls.h"

namespace qm::ui {
namespace {

using C = TMxConfigInfo;
using D = TFormConf;

// Converts a config string for display; QString::fromStdString reads the bytes as UTF-8.
QString Q(const std::string& s) { return QString::fromStdString(s); }

// Each entry ties a QLineEdit member of the dialog to a config getter and setter. InitConf calls
// get and OkClick calls set, so a new text setting needs only its row here plus its field in
// MessageTab or HeadingTab. The order of entries has no effect.
constexpr TextBinding<D, C> kTexts[] = {
    {&D::EdtEstTitle, &C::PrintMsgEstimateTitle, &C::SetPrintMsgEstimateTitle},
    {&D::EdtEstMsg, &C::PrintMsgEstimateMessage, &C::SetPrintMsgEstimateMessage},
    {&D::EdtUnitPriceEstTitle, &C::PrintMsgUnitPriceEstimateTitle, &C::SetPrintMsgUnitPriceEstimateTitle},
    {&D::EdtUnitPriceEstMsg, &C::PrintMsgUnitPriceEstimateMessage, &C::SetPrintMsgUnitPriceEstimateMessage},
    {&D::EdtDeliverTitle, &C::PrintMsgDeliverTitle, &C::SetPrintMsgDeliverTitle},
    {&D::EdtDeliverMsg, &C::PrintMsgDeliverMessage, &C::SetPrintMsgDeliverMessage},
    {&D::EdtClaimTitle, &C::PrintMsgClaimTitle, &C::SetPrintMsgClaimTitle},
    {&D::EdtClaimMsg, &C::PrintMsgClaimMessage, &C::SetPrintMsgClaimMessage},
    {&D::EdtClaimDetailTitle, &C::PrintMsgClaimDetailsTitle, &C::SetPrintMsgClaimDetailsTitle},
    {&D::EdtClaimDetailMsg, &C::PrintMsgClaimDetailsMessage, &C::SetPrintMsgClaimDetailsMessage},
    {&D::EdtTotalClaimTitle, &C::PrintMsgTotalClaimTitle, &C::SetPrintMsgTotalClaimTitle},
    {&D::EdtTotalClaimMsg, &C::PrintMsgTotalClaimMessage, &C::SetPrintMsgTotalClaimMessage},
    {&D::EdtReceiveTitle, &C::PrintMsgReceiveTitle, &C::SetPrintMsgReceiveTitle},
    {&D::EdtReceiveMsg, &C::PrintMsgReceiveMessage, &C::SetPrintMsgReceiveMessage},
    {&D::EdtReceiptTitle, &C::PrintMsgReceiptTitle, &C::SetPrintMsgReceiptTitle},
    {&D::EdtReceiptMsg, &C::PrintMsgReceiptMessage, &C::SetPrintMsgReceiptMessage},
    {&D::EdtKoujiUtiwakeTitle, &C::PrintMsgKoujiUtiwakeTitle, &C::SetPrintMsgKoujiUtiwakeTitle},
    {&D::EdtKoujiUtiwakeMsg, &C::PrintMsgKoujiUtiwakeMessage, &C::SetPrintMsgKoujiUtiwakeMessage},
    {&D::EdtKoujiName, &C::PrintHeadKoujiName, &C::SetPrintHeadKoujiName},
    {&D::EdtLimit, &C::PrintHeadLimit, &C::SetPrintHeadLimit},
    {&D::EdtPlace, &C::PrintHeadPlace, &C::SetPrintHeadPlace},
    {&D::EdtCondition, &C::PrintHeadCondition, &C::SetPrintHeadCondition},
    {&D::EdtFreeEdit, &C::PrintHeadFreeEdit, &C::SetPrintHeadFreeEdit},
    {&D::EdtItemName, &C::PrintHeadItemName, &C::SetPrintHeadItemName},
    {&D::EdtArt, &C::PrintHeadNum, &C::SetPrintHeadNum},
    {&D::EdtUnitName, &C::PrintHeadItemUnit, &C::SetPrintHeadItemUnit},
    {&D::EdtUnitPrice, &C::PrintHeadUnitPrice, &C::SetPrintHeadUnitPrice},
    {&D::EdtCost, &C::PrintHeadCost, &C::SetPrintHeadCost},
    {&D::EdtPrice, &C::PrintHeadPrice, &C::SetPrintHeadPrice},
    {&D::EdtNote, &C::PrintHeadNote, &C::SetPrintHeadNote},
};

// Like the text bindings, but for check boxes. The getter returns a const bool reference and the
// setter takes a bool by value.
struct CheckBinding {
  QCheckBox* D::*control;
  const bool& (C::*get)() const;
  void (C::*set)(bool);
};
constexpr CheckBinding kChecks[] = {
    {&D::CBPrintCusCode, &C::PrintCheckCusCode, &C::SetPrintCheckCusCode},
    {&D::CBNoTaxNoSub, &C::TaxLessNotPrintSubTotal, &C::SetTaxLessNotPrintSubTotal},
    {&D::CBExitAlert, &C::ConfirmExit, &C::SetConfirmExit},
    {&D::CBOpenAlert, &C::ConfirmOpenOrMake, &C::SetConfirmOpenOrMake},
    {&D::CBPrintDecimalPoint, &C::PrintDecimalPoint, &C::SetPrintDecimalPoint},
    {&D::CBPrintBunrui, &C::PrintBunrui, &C::SetPrintBunrui},
    {&D::CBPdfEmbedFonts, &C::PdfEmbedFonts, &C::SetPdfEmbedFonts},
    {&D::CBIssueArchive, &C::IssueArchive, &C::SetIssueArchive},
};

using NameGet = const std::string& (C::*)() const;
using NameSet = void (C::*)(std::string);
// Indexed by stamp slot: first reads that slot's name and second stores it. The array length is
// C::kImgMaxRegistCount, the same bound the slot loops use.
constexpr std::array<std::pair<NameGet, NameSet>, C::kImgMaxRegistCount> kStampNames = {{
    {&C::NatsuinName1, &C::SetNatsuinName1},
    {&C::NatsuinName2, &C::SetNatsuinName2},
    {&C::NatsuinName3, &C::SetNatsuinName3},
    {&C::NatsuinName4, &C::SetNatsuinName4},
    {&C::NatsuinName5, &C::SetNatsuinName5},
    {&C::NatsuinName6, &C::SetNatsuinName6},
}};

// The captions of the 仕訳 tab, in the order of [JOURNAL].
const std::pair<const char*, const char*> kJournalCaptions[] = {
    {"SalesDebit", "売上の借方科目"},
    {"SalesCredit", "売上の貸方科目"},
    {"DepositAccount", "入金（振込・その他）の科目"},
    {"CashAccount", "入金（現金）の科目"},
    {"OffsetAccount", "入金（相殺）の科目"},
    {"FeeAccount", "振込手数料の科目"},
    {"CustomerSubAccount", "得意先を補助科目にする"},
    {"TaxStandard", "税区分（標準税率）"},
    {"TaxReduced", "税区分（軽減税率）"},
    {"TaxTaxless", "税区分（非課税）"},
    {"TaxOutside", "税区分（入金・売掛金）"},
    {"TaxFee", "税区分（振込手数料）"},
    {"TaxIncludedBooks", "税込経理（オフ：税抜経理）"},
    {"FreeeSettlement", "freee の決済口座"},
    {"FreeeCashSettlement", "freee の決済口座（現金）"},
};

// The caption is read as UTF-8, and the parent owns the box. The object name is the caller's
// literal or buffer, passed straight to setObjectName.
QCheckBox* Check(QWidget* parent, const char* name, const char* caption) {
  auto* c = new QCheckBox(QString::fromUtf8(caption), parent);
  c->setObjectName(name);
  return c;
}

}  // namespace

// Trims the text and rejects it when it is empty or has any character other than ASCII 0–9 or '.';
// only then does Currency::TryParseDecimal decide. For example, " 10 " becomes "10" and is parsed,
// while "-8" or full-width "１０" fail the character check. "1.2.3" passes the check, so
// TryParseDecimal alone must refuse it.
std::optional<Currency> ParseTaxRate(const QString& text) {
  const QString t = text.trimmed();
  if (t.isEmpty()) return std::nullopt;
  for (const QChar c : t)
    if (!(c.isDigit() && c.unicode() < 128) && c != QChar('.')) return std::nullopt;
  return Currency::TryParseDecimal(t.toStdString());
}

// Tab index 0 must stay the basic tab, because InitConf and OkClick select index 0 to show the tax
// rate field. The final InitConf fills nothing until a config has been set; it only selects the
// first tab.
TFormConf::TFormConf(QWidget* parent) : QDialog(parent) {
  setObjectName("FormConf");
  setWindowTitle(QStringLiteral("動作環境の設定"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);  // no close box
  resize(632, 666);
  auto* v = new QVBoxLayout(this);
  PageControl = new QTabWidget(this);
  PageControl->setObjectName("PageControl");
  PageControl->addTab(BasicTab(), QStringLiteral("基本設定"));
  PageControl->addTab(MessageTab(), QStringLiteral("印刷メッセージ"));
  PageControl->addTab(HeadingTab(), QStringLiteral("印刷見出し"));
  PageControl->addTab(StampTab(), QStringLiteral("捺印"));
  PageControl->addTab(CostRatesTab(), QStringLiteral("材料費等"));
  PageControl->addTab(JournalTab(), QStringLiteral("仕訳"));
  v->addWidget(PageControl, 1);
  BtnOk = DialogButton(this, "BtnOk", "OK");
  BtnCancel = DialogButton(this, "BtnCancel", "キャンセル");
  v->addLayout(BottomButtons({BtnOk, BtnCancel}));
  connect(BtnOk, &QPushButton::clicked, this, [this] { OkClick(); });
  connect(BtnCancel, &QPushButton::clicked, this, [this] { CancelClick(); });
  InitConf();
}

QWidget* TFormConf::BasicTab() {
  auto* page = new QWidget(this);
  auto* grid = new QGridLayout(page);
  int row = 0;
  grid->addWidget(new QLabel(QStringLiteral("消費税率"), page), row, 0);
  EdtTax = TextField(page, "EdtTax");
  // Input-method composition is switched off, and AllowKeys is given only digits and '.'. OkClick
  // still checks the whole text with ParseTaxRate.
  EdtTax->setAttribute(Qt::WA_InputMethodEnabled, false);
  AllowKeys(EdtTax, QStringLiteral("0123456789."));
  grid->addWidget(EdtTax, row, 1);
  grid->addWidget(new QLabel(QStringLiteral("％"), page), row, 2);
  grid->addWidget(new QLabel(QStringLiteral("通貨記号"), page), ++row, 0);
  CBMonetary = new QComboBox(page);
  CBMonetary->setObjectName("CBMonetary");
  // Editable, so any currency mark can be typed besides the two offered; InitConf shows the stored
  // mark through setCurrentText even when it is not in the list.
  CBMonetary->setEditable(true);
  CBMonetary->addItems({QStringLiteral("￥"), QStringLiteral("＄")});
  grid->addWidget(CBMonetary, row, 1);
  CBPrintCusCode = Check(page, "CBPrintCusCode", "お客様コードの印刷");
  CBNoTaxNoSub = Check(page, "CBNoTaxNoSub", "消費税なしの場合、小計欄の印刷をしない");
  CBExitAlert = Check(page, "CBExitAlert", "ソフト終了時に終了確認を行う");
  CBOpenAlert = Check(page, "CBOpenAlert", "新規作成・ファイルを開く・合計請求データ作成時に確認を行う");
  CBPrintDecimalPoint = Check(page, "CBPrintDecimalPoint", "整数も小数点以下を含めて表示・印刷する");
  // Each check box spans all three grid columns. ++row puts each one on its own row below the
  // currency row.
  for (QCheckBox* c : {CBPrintCusCode, CBNoTaxNoSub, CBExitAlert, CBOpenAlert, CBPrintDecimalPoint})
    grid->addWidget(c, ++row, 0, 1, 3);
  auto* font = new QHBoxLayout;
  font->addWidget(new QLabel(QStringLiteral("送り先名の文字サイズ"), page));
  Spin_FontSize = new QSpinBox(page);
  Spin_FontSize->setObjectName("Spin_FontSize");
  // QSpinBox::setValue clamps to this range, so a stored size of 20 is shown, and saved on OK, as
  // 16.
  Spin_FontSize->setRange(10, 16);
  font->addWidget(Spin_FontSize);
  font->addWidget(new QLabel(QStringLiteral("ポイント"), page));
  font->addStretch();
  grid->addLayout(font, ++row, 0, 1, 3);
  // Builds a titled box with a swatch and a "change" button, and writes both new widgets back
  // through the reference parameters into the dialog's members. The click lambda copies the swatch
  // pointer after it is assigned, so each button opens the chooser for its own swatch.
  const auto colour = [&](const char* title, const char* swatchName, const char* buttonName, ColourSwatch*& swatch,
                          QPushButton*& button) {
    auto* box = new QGroupBox(QString::fromUtf8(title), page);
    auto* h = new QHBoxLayout(box);
    swatch = new ColourSwatch(box);
    swatch->setObjectName(swatchName);
    button = DialogButton(box, buttonName, "変更");
    h->addWidget(swatch);
    h->addWidget(button);
    h->addStretch();
    connect(button, &QPushButton::clicked, this, [this, s = swatch] { ColourClick(s); });
    return box;
  };
  grid->addWidget(colour("帳票 背景色1", "ShapeLineColorOdd", "BtnColorOdd", ShapeLineColorOdd, BtnColorOdd), ++row, 0,
                  1, 3);
  grid->addWidget(colour("帳票 背景色2", "ShapeLineColorEven", "BtnColorEven", ShapeLineColorEven, BtnColorEven), ++row,
                  0, 1, 3);
  grid->addWidget(new QLabel(QStringLiteral("エクスポート"), page), ++row, 0);
  CBPrintBunrui = Check(page, "CBPrintBunrui", "分類ごとに品名の位置を変更する");
  grid->addWidget(CBPrintBunrui, ++row, 0, 1, 3);
  CBPdfEmbedFonts = Check(page, "CBPdfEmbedFonts", "PDFにフォントを埋め込む");
  grid->addWidget(CBPdfEmbedFonts, ++row, 0, 1, 3);
  CBIssueArchive = Check(page, "CBIssueArchive", "発行した書類の控えを保存する");
  grid->addWidget(CBIssueArchive, ++row, 0, 1, 3);
  // The empty stretching last row keeps the controls packed at the top of the page.
  grid->setRowStretch(++row, 1);
  return page;
}

QWidget* TFormConf::MessageTab() {
  auto* page = new QWidget(this);
  auto* grid = new QGridLayout(page);
  // Each document type takes two grid rows: a title field beside its label, and a message field
  // under it with a right-aligned label. The nine rows fill grid rows 0–17, and row 18 stretches.
  const struct {
    const char* label;
    QLineEdit* D::*title;
    const char* titleName;
    QLineEdit* D::*message;
    const char* messageName;
  } rows[] = {
      {"見積書　　（タイトル）", &D::EdtEstTitle, "EdtEstTitle", &D::EdtEstMsg, "EdtEstMsg"},
      {"単価見積書　　（タイトル）", &D::EdtUnitPriceEstTitle, "EdtUnitPriceEstTitle", &D::EdtUnitPriceEstMsg,
       "EdtUnitPriceEstMsg"},
      {"納品書　　（タイトル）", &D::EdtDeliverTitle, "EdtDeliverTitle", &D::EdtDeliverMsg, "EdtDeliverMsg"},
      {"請求書　　（タイトル）", &D::EdtClaimTitle, "EdtClaimTitle", &D::EdtClaimMsg, "EdtClaimMsg"},
      {"請求明細書　　（タイトル）", &D::EdtClaimDetailTitle, "EdtClaimDetailTitle", &D::EdtClaimDetailMsg,
       "EdtClaimDetailMsg"},
      {"合計請求書　　（タイトル）", &D::EdtTotalClaimTitle, "EdtTotalClaimTitle", &D::EdtTotalClaimMsg,
       "EdtTotalClaimMsg"},
      {"受領書　　（タイトル）", &D::EdtReceiveTitle, "EdtReceiveTitle", &D::EdtReceiveMsg, "EdtReceiveMsg"},
      {"領収書　　（タイトル）", &D::EdtReceiptTitle, "EdtReceiptTitle", &D::EdtReceiptMsg, "EdtReceiptMsg"},
      {"工事内訳書　　（タイトル）", &D::EdtKoujiUtiwakeTitle, "EdtKoujiUtiwakeTitle", &D::EdtKoujiUtiwakeMsg,
       "EdtKoujiUtiwakeMsg"},
  };
  int row = 0;
  for (const auto& r : rows) {
    grid->addWidget(new QLabel(QString::fromUtf8(r.label), page), row, 0);
    // Stores the new field in the member the pointer names. These are the same members kTexts
    // reads and writes.
    this->*r.title = TextField(page, r.titleName);
    grid->addWidget(this->*r.title, row, 1);
    grid->addWidget(new QLabel(QStringLiteral("（メッセージ）"), page), row + 1, 0, Qt::AlignRight);
    this->*r.message = TextField(page, r.messageName);
    grid->addWidget(this->*r.message, row + 1, 1);
    row += 2;
  }
  grid->setRowStretch(row, 1);
  return page;
}

QWidget* TFormConf::HeadingTab() {
  auto* page = new QWidget(this);
  auto* grid = new QGridLayout(page);
  const struct {
    const char* label;
    QLineEdit* D::*field;
    const char* name;
  } fields[] = {
      {"工事名称", &D::EdtKoujiName, "EdtKoujiName"}, {"工事期間", &D::EdtLimit, "EdtLimit"},
      {"納入場所", &D::EdtPlace, "EdtPlace"},         {"支払条件", &D::EdtCondition, "EdtCondition"},
      {"自由項目", &D::EdtFreeEdit, "EdtFreeEdit"},   {"品名", &D::EdtItemName, "EdtItemName"},
      {"数量", &D::EdtArt, "EdtArt"},                 {"単位", &D::EdtUnitName, "EdtUnitName"},
      {"単価", &D::EdtUnitPrice, "EdtUnitPrice"},     {"原価", &D::EdtCost, "EdtCost"},
      {"金額", &D::EdtPrice, "EdtPrice"},             {"備考", &D::EdtNote, "EdtNote"},
  };
  // The document's fields on the left, the table's columns on the right.
  constexpr std::size_t kFieldsOnTheLeft = 4;
  // The first four fields take label and edit columns 0–1 on rows 0–3. The other eight take
  // columns 2–3 on rows 0–7; for example, i = 4 (品名) lands on row 0, column 2.
  for (std::size_t i = 0; i < std::size(fields); ++i) {
    const bool left = i < kFieldsOnTheLeft;
    const int row = static_cast<int>(left ? i : i - kFieldsOnTheLeft);
    const int column = left ? 0 : 2;
    grid->addWidget(new QLabel(QString::fromUtf8(fields[i].label), page), row, column);
    this->*fields[i].field = TextField(page, fields[i].name);
    grid->addWidget(this->*fields[i].field, row, column + 1);
  }
  // Row 8 is the first row below the longer right-hand column of eight fields.
  grid->setRowStretch(8, 1);
  return page;
}

QWidget* TFormConf::StampTab() {
  auto* page = new QWidget(this);
  auto* grid = new QGridLayout(page);
  // For each slot: an 80×80 picture, a name limited to 40 characters, and add and delete buttons.
  // Slots fill two columns; for example, n = 5 goes to row 2, column 1. The lambdas copy n, so
  // each button acts on its own slot.
  for (int n = 0; n < C::kImgMaxRegistCount; ++n) {
    auto* box = new QGroupBox(QStringLiteral("捺印%1").arg(n + 1), page);
    auto* g = new QGridLayout(box);
    ImgPStamp[n] = new PictureBox(QSize(80, 80), box);
    ImgPStamp[n]->setObjectName(QStringLiteral("ImgPStamp%1").arg(n + 1));
    EdtNatsuin[n] = TextField(box, QStringLiteral("EdtNatsuin%1").arg(n + 1).toUtf8().constData());
    EdtNatsuin[n]->setMaxLength(40);
    BtnStampAdd[n] = DialogButton(box, QStringLiteral("BtnStampAdd%1").arg(n + 1).toUtf8().constData(), "登録");
    BtnStampDelete[n] = DialogButton(box, QStringLiteral("BtnStampDelete%1").arg(n + 1).toUtf8().constData(), "削除");
    g->addWidget(ImgPStamp[n], 0, 0, 3, 1);
    g->addWidget(EdtNatsuin[n], 0, 1, 1, 2);
    g->addWidget(BtnStampAdd[n], 1, 1);
    g->addWidget(BtnStampDelete[n], 1, 2);
    grid->addWidget(box, n / 2, n % 2);
    connect(BtnStampAdd[n], &QPushButton::clicked, this, [this, n] { StampAddClick(n); });
    connect(BtnStampDelete[n], &QPushButton::clicked, this, [this, n] { StampDeleteClick(n); });
  }
  // With six slots the boxes fill rows 0–2, so row 3 takes the spare height.
  grid->setRowStretch(3, 1);
  return page;
}

QWidget* TFormConf::CostRatesTab() {
  auto* page = new QWidget(this);
  auto* v = new QVBoxLayout(page);
  // Shows the config's DefaultCostRates. The label says these rates apply to newly created
  // documents.
  v->addWidget(new QLabel(QStringLiteral("新しく作成する書類の料率"), page));
  CostRates = new CostRatesEditor(page);
  CostRates->setObjectName("CostRatesDefaults");
  v->addWidget(CostRates);
  v->addStretch();
  return page;
}

QWidget* TFormConf::JournalTab() {
  auto* page = new QWidget(this);
  auto* grid = new QGridLayout(page);
  int row = 0;
  // Each key becomes a widget named "Journal" + key. IsJournalFlag picks a check box spanning both
  // columns; any other key gets a label and a line edit. JournalControls maps the key to the
  // widget, so ShowJournal and ReadJournal can later tell the two kinds apart.
  for (const auto& [key, caption] : kJournalCaptions) {
    const QString name = QStringLiteral("Journal") + QString::fromUtf8(key);
    QWidget* control = nullptr;
    if (IsJournalFlag(key)) {
      control = Check(page, name.toUtf8().constData(), caption);
      grid->addWidget(control, row, 0, 1, 2);
    } else {
      grid->addWidget(new QLabel(QString::fromUtf8(caption), page), row, 0);
      control = TextField(page, name.toUtf8().constData());
      grid->addWidget(control, row, 1);
    }
    JournalControls[key] = control;
    ++row;
  }
  // One click for either pair of sales accounts.
  auto* pair = new QHBoxLayout;
  BtnJournalConstruction = DialogButton(page, "BtnJournalConstruction", "建設業の科目（完成工事未収入金／完成工事高）");
  BtnJournalGeneral = DialogButton(page, "BtnJournalGeneral", "一般の科目（売掛金／売上高）");
  // Starts from the values now in the controls, not from the config, so other unsaved edits on the
  // tab survive a preset. The preset only changes the controls; the config changes only on OK.
  const auto setPair = [this](void (*use)(JournalSettings&)) {
    JournalSettings j = ReadJournal();
    use(j);
    ShowJournal(j);
  };
  // Each connection holds its own copy of setPair, which captures only this.
  connect(BtnJournalConstruction, &QPushButton::clicked, this, [setPair] { setPair(UseConstructionAccounts); });
  connect(BtnJournalGeneral, &QPushButton::clicked, this, [setPair] { setPair(UseGeneralAccounts); });
  pair->addWidget(BtnJournalConstruction);
  pair->addWidget(BtnJournalGeneral);
  pair->addStretch();
  grid->addLayout(pair, row, 0, 1, 2);
  grid->setRowStretch(++row, 1);
  return page;
}

// Fills each control from the settings text for its key. A check box is ticked only when the text
// is exactly "1"; "0", "" or "true" leave it clear.
void TFormConf::ShowJournal(const JournalSettings& settings) {
  for (const auto& [key, control] : JournalControls) {
    const QString text = Q(JournalSettingText(settings, key));
    if (auto* box = qobject_cast<QCheckBox*>(control)) box->setChecked(text == "1");
    else if (auto* field = qobject_cast<QLineEdit*>(control)) field->setText(text);
  }
}

// The inverse of ShowJournal: a check box gives "1" or "0", and a line edit gives its text
// unchanged. ShowJournal followed by ReadJournal therefore returns the same flag values.
JournalSettings TFormConf::ReadJournal() const {
  JournalSettings settings;
  for (const auto& [key, control] : JournalControls) {
    if (auto* box = qobject_cast<QCheckBox*>(control)) SetJournalSettingText(settings, key, box->isChecked() ? "1" : "0");
    else if (auto* field = qobject_cast<QLineEdit*>(control)) SetJournalSettingText(settings, key, field->text().toStdString());
  }
  return settings;
}

// The config must stay alive while the dialog is shown, because OkClick writes through this
// pointer without checking it. InitConf runs on every show, so edits left from an earlier
// cancelled show are replaced by the config's values.
ModalResult TFormConf::ShowModal(TMxConfigInfo& config) {
  config_ = &config;
  InitConf();
  return ExecModal(*this);
}

// The tab is reset before the config check, so the dialog always opens on the basic settings.
void TFormConf::InitConf() {
  PageControl->setCurrentIndex(0);
  if (!config_) return;
  const C& c = *config_;
  EdtTax->setText(Q(c.TaxRate().ToDecimalText()));
  CBMonetary->setCurrentText(Q(c.CurrencyMark()));
  for (const auto& b : kChecks) (this->*b.control)->setChecked((c.*b.get)());
  Spin_FontSize->setValue(c.SenderFontSize());
  for (const auto& b : kTexts) (this->*b.control)->setText(Q((c.*b.get)()));
  ShapeLineColorOdd->SetColour(c.LineColorOdd());
  ShapeLineColorEven->SetColour(c.LineColorEven());
  CostRates->Show(c.DefaultCostRates());
  ShowJournal(c.Journal());
  for (int n = 0; n < C::kImgMaxRegistCount; ++n) {
    EdtNatsuin[n]->setText(Q((c.*kStampNames[static_cast<std::size_t>(n)].first)()));
    ImgPStamp[n]->SetPicture(c.ImgStamp(n));
    // Delete is offered only for slots that already hold a picture.
    BtnStampDelete[n]->setEnabled(!ImgPStamp[n]->IsEmpty());
  }
}

void TFormConf::OkClick() {
  // Checked before anything is taken over: a refused value loses no other edit.
  const std::optional<Currency> rate = ParseTaxRate(NormalizeNumberEdit(EdtTax));
  if (!rate) {
    ShowMessage(this, QStringLiteral("消費税率は数値で入力してください。"));
    PageControl->setCurrentIndex(0);
    EdtTax->setFocus();
    return;
  }
  // A failed reading carries no rates, a message to show and the widget to focus. The dialog
  // switches to the page that holds the editor, the one CostRatesTab built, before focusing that
  // widget.
  const CostRatesEditor::Reading rates = CostRates->Read();
  if (!rates.rates) {
    ShowMessage(this, QString::fromUtf8(rates.refusal));
    PageControl->setCurrentWidget(CostRates->parentWidget());
    rates.refused->setFocus();
    return;
  }
  // Both checks have passed, so every control is written now; one failed check writes nothing.
  C& c = *config_;
  c.SetTaxRate(*rate);
  c.SetCurrencyMark(CBMonetary->currentText().toStdString());
  for (const auto& b : kChecks) (c.*b.set)((this->*b.control)->isChecked());
  c.SetSenderFontSize(Spin_FontSize->value());
  for (const auto& b : kTexts) (c.*b.set)((this->*b.control)->text().toStdString());
  for (int n = 0; n < C::kImgMaxRegistCount; ++n) {
    (c.*kStampNames[static_cast<std::size_t>(n)].second)(EdtNatsuin[n]->text().toStdString());
    // Assigns the slot's picture through ImgStamp(n). This is where an added or deleted stamp
    // first reaches the config.
    c.ImgStamp(n) = ImgPStamp[n]->Picture();
  }
  c.SetLineColorOdd(ShapeLineColorOdd->Colour());
  c.SetLineColorEven(ShapeLineColorEven->Colour());
  c.SetDefaultCostRates(*rates.rates);
  c.SetJournal(ReadJournal());
  CloseWith(*this, ModalResult::Ok);
}

void TFormConf::CancelClick() {
  // Puts the config's values back into the controls, undoing edits such as loaded stamp pictures,
  // before closing with Cancel.
  InitConf();
  CloseWith(*this, ModalResult::Cancel);
}

void TFormConf::ColourClick(ColourSwatch* swatch) {
  const QColor chosen = ChooseColour(this, ToQColor(swatch->Colour()));
  // Only a valid colour replaces the swatch's colour; otherwise the swatch keeps its current
  // colour.
  if (chosen.isValid()) swatch->SetColour(FromQColor(chosen));
}

void TFormConf::StampAddClick(int slot) {
  const QString file = ChooseOpenFile(this, QString::fromUtf8(kImageFilter), QString());
  // An empty file name means no file was chosen, and nothing changes.
  if (file.isEmpty()) return;
  // The file extension alone decides whether the file is accepted. A file with an unknown
  // extension gets a message naming the accepted formats (BMP, JPEG, PNG), and the slot is left
  // unchanged.
  if (KindOfExtension(file.toStdString()) == PictureKind::None) {
    ShowMessage(this, QStringLiteral("対応している画像形式はBMP又はJPEG、PNGです。"));
    return;
  }
  // The load and the enabling of delete run in one Guarded block. If LoadAsBitmap throws, the
  // delete button is not enabled. The picture stays only in the control until OkClick copies it.
  Guarded(this, [&] {
    ImgPStamp[static_cast<std::size_t>(slot)]->SetPicture(LoadAsBitmap(file.toStdString()));
    BtnStampDelete[static_cast<std::size_t>(slot)]->setEnabled(true);
  });
}

void TFormConf::StampDeleteClick(int slot) {
  // Nothing happens unless the user confirms. Clearing empties only the preview; the config keeps
  // the picture until OK.
  if (!AskYesNo(this, QStringLiteral("捺印%1を削除します、よろしいですか？").arg(slot + 1))) return;
  ImgPStamp[static_cast<std::size_t>(slot)]->Clear();
  BtnStampDelete[static_cast<std::size_t>(slot)]->setEnabled(false);
}

}  // namespace qm::ui
