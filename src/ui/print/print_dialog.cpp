/*
 * Builds and runs the print dialog shared by the kinds printed with the estimate family's dialog.
 * PrepareForKind shows only the parts a kind uses. ShowModal then fills the document's lists and
 * tax choice, and restores the options stored in print.ini for that kind. Three binding tables tie
 * each stored option to its control, so LoadPrintConfig and Options restore and collect the same
 * set. Settings and Sources turn the controls into page sources, from which Job builds the real
 * print job and PreviewJob builds the preview's.
 */
#include "ui/print/print_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include "print/qualified_invoice.h"
#include "ui/common/guarded.h"
#include "ui/print/preview_dialog.h"

namespace qm::ui {
namespace {

using D = TFormPrintMitsu;
using O = TPrintMitsuOptions;

// Each option of print.ini and the control that shows it, in the order the dialog
// restores them: the landscape box comes before the other boxes whose change writes
// [SETTING] YOKO, so YOKO ends as the landscape box shows it. The printer is restored
// apart from these: only a stored name selects one.
constexpr ComboBinding<D, O> kComboOptions[] = {
    {&D::CBCheckStamp, &O::CheckStamp},     {&D::CBPersonalStamp, &O::PersonalStamp},
    {&D::CBCustomerInfo, &O::CustomerInfo}, {&D::CBPayBank, &O::PayBank},
    {&D::CBPaperSize, &O::PaperSize},
};
// The only free-text option is the heading of the checking-seal box.
constexpr EditBinding<D, O> kTextOptions[] = {{&D::EdtCheckStampMsg, &O::CheckStampMsg}};
// ChkPrintBank is deliberately absent: its stored value goes through RestoreBank and BankOption,
// and its current state is read apart in Options.
constexpr CheckBinding<D, O> kCheckOptions[] = {
    {&D::ChkPrintName, &O::PrintName},
    {&D::ChkPrintStampArea, &O::PrintStampArea},
    {&D::ChkPrintDirection, &O::PrintDirection},
    {&D::ChkPrintNote, &O::PrintNote},
    {&D::ChkChangeSR, &O::ChangeSR},
    {&D::ChkPrintCopy, &O::PrintCopy},
    {&D::ChkPrintGrandTotalFrame, &O::PrintGrandTotalFrame},
    {&D::ChkPrintGrandTotal, &O::PrintGrandTotal},
    {&D::ChkPrintSubtotalTotal, &O::PrintSubtotalTotal},
    {&D::ChkPrintFreeEdit, &O::PrintFreeEdit},
    {&D::ChkPrintCost, &O::PrintCost},
    {&D::ChkPrintPic, &O::PrintPic},
    {&D::ChkPrintBunrui, &O::PrintBunrui},
    {&D::ChkGrandTotalIncludeTax, &O::GrandTotalIncludeTax},
};

}  // namespace

// ChkPrintName is the base's own box, fetched by the object name passed above, not made in
// BuildControls.
TFormPrintMitsu::TFormPrintMitsu(std::string printIni, QWidget* parent)
    : TFormPrintBase(std::move(printIni), "FormPrintMitsu", "ChkPrintName", parent) {
  ChkPrintName = PrintNameBox();
  BuildControls();
}

TFormPrintMitsu::~TFormPrintMitsu() = default;

void TFormPrintMitsu::BuildControls() {
  auto* root = new QVBoxLayout(this);
  root->addWidget(PrinterBox());

  // The seal group is hidden for tcJyuryou by PrepareForKind.
  sealBox_ = new QGroupBox(QStringLiteral("■捺印"), this);
  auto* sl = new QGridLayout(sealBox_);
  sl->addWidget(new QLabel(QStringLiteral("■検印"), sealBox_), 0, 0);
  CBCheckStamp = ComboBox(sealBox_, "CBCheckStamp");
  sl->addWidget(CBCheckStamp, 0, 1);
  sl->addWidget(new QLabel(QStringLiteral("■担当者印"), sealBox_), 1, 0);
  CBPersonalStamp = ComboBox(sealBox_, "CBPersonalStamp");
  sl->addWidget(CBPersonalStamp, 1, 1);
  sl->addWidget(new QLabel(QStringLiteral("■検印欄の見出し"), sealBox_), 2, 0);
  EdtCheckStampMsg = new QLineEdit(sealBox_);
  EdtCheckStampMsg->setObjectName("EdtCheckStampMsg");
  // The stamp-box heading is limited to 8 characters.
  EdtCheckStampMsg->setMaxLength(8);
  sl->addWidget(EdtCheckStampMsg, 2, 1);
  root->addWidget(sealBox_);

  root->addWidget(CompanyBox());

  bankBox_ = new QGroupBox(QStringLiteral("■振込先"), this);
  auto* bl = new QGridLayout(bankBox_);
  CBPayBank = ComboBox(bankBox_, "CBPayBank");
  ChkPrintBank = CheckBox(bankBox_, "ChkPrintBank", "振込先を印刷する");
  bl->addWidget(CBPayBank, 0, 0);
  bl->addWidget(ChkPrintBank, 0, 1);
  root->addWidget(bankBox_);

  taxBox_ = new QGroupBox(QStringLiteral("■消費税"), this);
  auto* tl = new QHBoxLayout(taxBox_);
  RBNoTax = new QRadioButton(QStringLiteral("課税対象なし"), taxBox_);
  RBNoTax->setObjectName("RBNoTax");
  RBTaxExclusive = new QRadioButton(QStringLiteral("税別"), taxBox_);
  RBTaxExclusive->setObjectName("RBTaxExclusive");
  RBTaxIncluded = new QRadioButton(QStringLiteral("税込み"), taxBox_);
  RBTaxIncluded->setObjectName("RBTaxIncluded");
  // All three radio buttons share taxBox_ as parent, so Qt keeps them mutually exclusive.
  for (QRadioButton* r : {RBNoTax, RBTaxExclusive, RBTaxIncluded}) tl->addWidget(r);
  ChkGrandTotalIncludeTax = CheckBox(taxBox_, "ChkGrandTotalIncludeTax", "請求金額を税込で表示する");
  ChkGrandTotalIncludeTax->setToolTip(QStringLiteral("総合計金額を、税別の明細でも消費税込みの請求金額で表示します。"));
  tl->addWidget(ChkGrandTotalIncludeTax);
  root->addWidget(taxBox_);

  auto* options = new QGroupBox(QStringLiteral("■印刷オプション"), this);
  auto* ol = new QGridLayout(options);
  ChkPrintStampArea = CheckBox(options, "ChkPrintStampArea", "捺印欄を印刷する");
  ChkPrintDirection = CheckBox(options, "ChkPrintDirection", "横向に印刷する");
  ChkPrintNote = CheckBox(options, "ChkPrintNote", "備考を印刷する");
  ChkChangeSR = CheckBox(options, "ChkChangeSR", "宛先と自社情報の位置を入れ替える");
  ChkPrintCopy = CheckBox(options, "ChkPrintCopy", "控えを印刷する");
  ChkPrintGrandTotalFrame = CheckBox(options, "ChkPrintGrandTotalFrame", "総合計金額欄を印刷する");
  ChkPrintGrandTotal = CheckBox(options, "ChkPrintGrandTotal", "総合計金額を印刷する");
  ChkPrintSubtotalTotal = CheckBox(options, "ChkPrintSubtotalTotal", "小計・合計金額を印刷する");
  ChkPrintFreeEdit = CheckBox(options, "ChkPrintFreeEdit", "自由項目を印刷する");
  ChkPrintCost = CheckBox(options, "ChkPrintCost", "原価を印刷する");
  ChkPrintPic = CheckBox(options, "ChkPrintPic", "画像を印刷する");
  ChkPrintBunrui = CheckBox(options, "ChkPrintBunrui", "分類ごとに品名の位置を変更する");
  // The option boxes fill a two-column grid at row n/2, column n%2: the fifth box (n=4) lands at
  // row 2, column 0.
  int n = 0;
  for (QCheckBox* c : {ChkPrintStampArea, ChkPrintDirection, ChkPrintNote, ChkChangeSR, ChkPrintCopy,
                       ChkPrintGrandTotalFrame, ChkPrintGrandTotal, ChkPrintSubtotalTotal, ChkPrintFreeEdit,
                       ChkPrintCost, ChkPrintPic, ChkPrintBunrui}) {
    ol->addWidget(c, n / 2, n % 2);
    ++n;
  }
  root->addWidget(options);
  root->addLayout(ButtonRow());
  PrepareBank(ChkPrintBank, CBPayBank);

  // Each toggle of these boxes rewrites YOKO from the direction box and re-applies the
  // orientation, including toggles made while LoadPrintConfig restores them. ChkPrintStampArea and
  // ChkChangeSR are not connected.
  for (QCheckBox* c : {ChkPrintDirection, ChkPrintCopy, ChkPrintNote, ChkPrintGrandTotalFrame, ChkPrintGrandTotal,
                       ChkPrintSubtotalTotal, ChkPrintFreeEdit, ChkPrintCost, ChkPrintPic, ChkPrintBunrui})
    connect(c, &QCheckBox::toggled, this, [this] { OrientationOptionChanged(); });
}

// Visibility by kind: seals for every kind but tcJyuryou; bank and e-invoice only for tcSeikyu and
// tcSeikyuMeisai; ChkChangeSR only for tcJyuryou; tax and totals for the estimate family except
// tcTankaMitumori. For example, tcTankaMitumori shows the item options but no tax box. The checked
// states set at the end are defaults that ShowModal's restore can overwrite.
void TFormPrintMitsu::PrepareForKind(TChartType kind) {
  kind_ = kind;
  setWindowTitle(QString::fromUtf8(KindOf(kind).caption));
  const bool seals = kind != TChartType::tcJyuryou;
  const bool bank = kind == TChartType::tcSeikyu || kind == TChartType::tcSeikyuMeisai;
  // The cost breakdown prints no item lines: no columns, totals or pictures of them.
  const bool items = IsEstimateFamily(kind);
  const bool totals = items && kind != TChartType::tcTankaMitumori;
  ShowEInvoice(bank);  // the invoice and the invoice detail
  sealBox_->setVisible(seals);
  bankBox_->setVisible(bank);
  ChkChangeSR->setVisible(kind == TChartType::tcJyuryou);
  taxBox_->setVisible(totals);
  for (QCheckBox* c : {ChkPrintGrandTotalFrame, ChkPrintGrandTotal, ChkPrintSubtotalTotal}) c->setVisible(totals);
  for (QCheckBox* c : {ChkPrintNote, ChkPrintFreeEdit, ChkPrintCost, ChkPrintPic, ChkPrintBunrui}) c->setVisible(items);
  ChkGrandTotalIncludeTax->setVisible(TakesGrandTotalIncludeTax(kind));
  ChkPrintName->setChecked(false);
  ChkPrintStampArea->setChecked(true);
  ChkPrintBank->setChecked(false);
  ChkChangeSR->setChecked(false);
}

void TFormPrintMitsu::FormShow(const TMxEstimateObjectList& doc, const TMxConfigInfo& config,
                               const TMxCampanyInfoManager& companies, TChartType kind) {
  // The document, settings and companies are kept as pointers and must outlive the dialog's use,
  // since Job and Sources read them later.
  doc_ = &doc;
  config_ = &config;
  companies_ = &companies;
  kind_ = kind;
  // The direction box is loaded before the printers, so SetLandscape applies the stored
  // orientation.
  Guarded(this, [this] { ChkPrintDirection->setChecked(LoadYoko(PrintIni())); });
  FillPrinters();
  SetLandscape(Landscape());
  // The seal, company and bank lists are filled before LoadPrintConfig, so the stored texts can be
  // selected among the listed entries.
  FillSealLists();
  FillCompanyList(companies);
  CBPayBank->clear();
  for (const std::string& entry : BankListEntries()) CBPayBank->addItem(QString::fromStdString(entry));
  CBPayBank->setCurrentIndex(0);
  DeriveTax();
  // This overrides PrepareForKind's visibility for the picture box: it is also hidden in
  // total-claim mode.
  ChkPrintPic->setVisible(IsEstimateFamily(kind) && !doc.TotalClaimMode());
  PrepareRegistNo(TakesRegistNo(kind), &doc);
  LoadPrintConfig(kind);
}

ModalResult TFormPrintMitsu::ShowModal(const TMxEstimateObjectList& doc, const TMxConfigInfo& config,
                                       const TMxCampanyInfoManager& companies, TChartType kind) {
  FormShow(doc, config, companies, kind);
  return ExecModal(*this);
}

void TFormPrintMitsu::FillSealLists() {
  const std::vector<SealEntry> seals = SealList(*config_);
  for (QComboBox* box : {CBCheckStamp, CBPersonalStamp}) {
    box->clear();
    // Each entry carries the seal slot it names.
    for (const SealEntry& s : seals) box->addItem(QString::fromStdString(s.caption), s.slot);
    box->setCurrentIndex(0);
  }
}

void TFormPrintMitsu::OrientationOptionChanged() {
  // The YOKO written is always the direction box's state, whichever box was toggled.
  Guarded(this, [this] { SaveYoko(PrintIni(), Landscape()); });
  SetLandscape(Landscape());
}

// Enabled states by derived tax: NoTax allows only 課税対象なし; Exclusive allows 税別 or 税込み; Included
// allows only 税込み. The derived choice is also checked.
void TFormPrintMitsu::DeriveTax() {
  const TTaxChoice tax = DeriveTaxChoice(*doc_);
  RBNoTax->setEnabled(tax == TTaxChoice::NoTax);
  RBTaxExclusive->setEnabled(tax == TTaxChoice::Exclusive);
  RBTaxIncluded->setEnabled(tax != TTaxChoice::NoTax);
  if (tax == TTaxChoice::NoTax) RBNoTax->setChecked(true);
  else if (tax == TTaxChoice::Exclusive) RBTaxExclusive->setChecked(true);
  else RBTaxIncluded->setChecked(true);
}

void TFormPrintMitsu::LoadPrintConfig(TChartType kind) {
  TPrintMitsuOptions o;
  // o starts default-constructed; the stored options replace it only through the load inside
  // Guarded.
  Guarded(this, [&] { o = qm::LoadPrintConfig(PrintIni(), kind); });
  // Restore order: printer, combos, company, registration number, bank, text, then checks; the
  // checks last let the direction box settle YOKO first.
  RestorePrinter(o.Printer);
  for (const auto& k : kComboOptions) SelectText(this->*k.control, o.*k.field);
  CompanyChanged();  // the company list's own signal may not have fired
  RestoreRegistNo(o.PrintRegistNo);
  RestoreBank(kind, o.StoredPrintBank);
  for (const auto& k : kTextOptions) (this->*k.control)->setText(QString::fromStdString(o.*k.field));
  for (const auto& k : kCheckOptions) (this->*k.control)->setChecked(o.*k.field);
}

void TFormPrintMitsu::SavePrintConfig(TChartType kind) { qm::SavePrintConfig(PrintIni(), kind, Options()); }

TPrintMitsuOptions TFormPrintMitsu::Options() const {
  TPrintMitsuOptions o;
  // The printer is collected apart from the tables, mirroring RestorePrinter.
  o.Printer = TextOf(CBPrinter);
  for (const auto& k : kComboOptions) o.*k.field = TextOf(this->*k.control);
  for (const auto& k : kTextOptions) o.*k.field = (this->*k.control)->text().toStdString();
  for (const auto& k : kCheckOptions) o.*k.field = (this->*k.control)->isChecked();
  o.PrintRegistNo = RegistNoOption();
  o.StoredPrintBank = BankOption();
  // PrintBank is the box's current state, while StoredPrintBank is what BankOption gives to be
  // saved.
  o.PrintBank = ChkPrintBank->isChecked();
  return o;
}

ChartPrintSettings TFormPrintMitsu::Settings() const {
  ChartPrintSettings s;
  s.options = Options();
  // When no radio button is checked the tax falls back to NoTax.
  s.tax = RBTaxIncluded->isChecked() ? TTaxChoice::Included
          : RBTaxExclusive->isChecked() ? TTaxChoice::Exclusive
                                        : TTaxChoice::NoTax;
  // currentIndex is -1 when nothing is selected or the list is empty; max turns that into 0.
  s.companyIndex = std::max(0, CBCustomerInfo->currentIndex());
  s.bankIndex = std::max(0, CBPayBank->currentIndex());
  // Each entry carries the seal slot it names.
  s.checkStampSlot = CBCheckStamp->currentIndex() >= 0 ? CBCheckStamp->currentData().toInt() : -1;
  s.personalStampSlot = CBPersonalStamp->currentIndex() >= 0 ? CBPersonalStamp->currentData().toInt() : -1;
  return s;
}

ChartPageSources TFormPrintMitsu::Sources() const {
  ChartPageSources src;
  src.doc = doc_;
  src.config = config_;
  src.companies = companies_;
  src.settings = Settings();
  // The chosen printer's resolution is used for the real job; PreviewJob overrides it.
  src.printerDpiX = Printer().logicalDpiX();
  src.printerDpiY = Printer().logicalDpiY();
  return src;
}

PrintJob TFormPrintMitsu::Job() const { return PrintJob::Chart(Sources(), kind_); }

PrintJob TFormPrintMitsu::PreviewJob() const {
  ChartPageSources src = Sources();
  // The preview always renders at 300 DPI and numbers item pages only, whatever printer is chosen.
  src.printerDpiX = src.printerDpiY = 300;
  return PrintJob::Chart(src, kind_, PageNumbering::ItemPagesOnly);
}

TFormPreview& TFormPrintMitsu::Preview() {
  // The preview is made on first use, with this dialog as parent, and kept.
  if (!preview_) preview_ = new TFormPreviewMitsu(this);
  return *preview_;
}

// Landscape is just the direction box's state.
bool TFormPrintMitsu::Landscape() const { return ChkPrintDirection->isChecked(); }

}  // namespace qm::ui
