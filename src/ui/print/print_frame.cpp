/*
 * Builds the groups every print dialog shares: the printer and paper group, the company group and
 * the button row, which each derived dialog places in its own layout. On opening, a dialog calls
 * FillPrinters and FillCompanyList; every company or account change then runs through
 * CompanyChanged, RefreshRegistNo and RefreshBank, which set the boxes from the profile. The
 * user's own choices for 登録番号を印刷する and 振込先を印刷する are kept apart from the boxes in storedRegistNo_
 * and storedBank_, so a refresh that unchecks or disables a box does not lose them. 印刷, PDF出力 and
 * デジタルインボイス出力 all end in SaveAndClose, which first offers to round tax once, then saves the
 * section.
 */
#include "ui/print/print_frame.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QPushButton>

#include "print/chart_page.h"
#include "print/qualified_invoice.h"
#include "ui/common/dialog_button.h"
#include "ui/common/guarded.h"
#include "ui/common/message_box.h"
#include "ui/print/preview_dialog.h"

namespace qm::ui {

QCheckBox* CheckBox(QWidget* parent, const char* name, const char* caption) {
  auto* c = new QCheckBox(QString::fromUtf8(caption), parent);
  c->setObjectName(name);
  return c;
}

QComboBox* ComboBox(QWidget* parent, const char* name) {
  auto* c = new QComboBox(parent);
  c->setObjectName(name);
  return c;
}

// Example: with the list {A4, B5}, "B5" gives index 1 and "Letter" gives index 0; on an empty list
// the index is -1.
void SelectText(QComboBox* box, const std::string& text) {
  const int index = box->findText(QString::fromStdString(text), Qt::MatchExactly);
  box->setCurrentIndex(index >= 0 ? index : (box->count() > 0 ? 0 : -1));
}

std::string TextOf(const QComboBox* box) { return box->currentText().toStdString(); }

TFormPrintBase::TFormPrintBase(std::string printIni, const char* objectName, const char* printNameBox, QWidget* parent)
    : QDialog(parent), printIni_(std::move(printIni)), printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
  setObjectName(objectName);
  setModal(true);

  printerBox_ = new QGroupBox(QStringLiteral("■プリンタ"), this);
  auto* pl = new QGridLayout(printerBox_);
  CBPrinter = ComboBox(printerBox_, "CBPrinter");
  BtnPrinterSetup = DialogButton(printerBox_, "BtnPrinterSetup", "設定");
  LblNoPrinter = new QLabel(QStringLiteral("プリンタが見つかりません。プレビューはできます。印刷すると、印刷ダイアログで PDF ファイルへの出力を選べます。"), printerBox_);
  LblNoPrinter->setObjectName("LblNoPrinter");
  LblNoPrinter->setWordWrap(true);
  LblNoPrinter->setVisible(false);
  pl->addWidget(CBPrinter, 0, 0);
  pl->addWidget(BtnPrinterSetup, 0, 1);
  pl->addWidget(LblNoPrinter, 1, 0, 1, 2);
  pl->addWidget(new QLabel(QStringLiteral("■用紙サイズ"), printerBox_), 2, 0);
  CBPaperSize = ComboBox(printerBox_, "CBPaperSize");
  CBPaperSize->addItems({QStringLiteral("A4"), QStringLiteral("B5")});
  pl->addWidget(CBPaperSize, 3, 0);

  companyBox_ = new QGroupBox(QStringLiteral("■会社情報"), this);
  auto* cl = new QGridLayout(companyBox_);
  CBCustomerInfo = ComboBox(companyBox_, "CBCustomerInfo");
  cl->addWidget(CBCustomerInfo, 0, 0);
  printName_ = CheckBox(companyBox_, printNameBox, "担当者名を印刷する");
  cl->addWidget(printName_, 0, 1);
  ChkPrintRegistNo = CheckBox(companyBox_, "ChkPrintRegistNo", "登録番号を印刷する");
  ChkPrintRegistNo->setToolTip(QStringLiteral("適格請求書として、登録番号と税率ごとの合計を印刷します。"));
  // Stays hidden until PrepareRegistNo shows it. RegistNoOption and RoundsPerLineQualified test
  // isVisibleTo, so while it is hidden the stored choice passes through untouched.
  ChkPrintRegistNo->setVisible(false);
  cl->addWidget(ChkPrintRegistNo, 1, 0, 1, 2);
  LblRoundOnce = new QLabel(QStringLiteral("※消費税が明細ごとに端数処理されています。適格請求書では税率ごとに合計で1回の端数処理が必要です。"),
                            companyBox_);
  LblRoundOnce->setObjectName("LblRoundOnce");
  LblRoundOnce->setWordWrap(true);
  LblRoundOnce->setVisible(false);
  cl->addWidget(LblRoundOnce, 2, 0, 1, 2);

  buttons_ = new QHBoxLayout;
  BtnPreview = DialogButton(this, "BtnPreview", "プレビュー");
  BtnPrint = DialogButton(this, "BtnPrint", "印刷");
  BtnPdf = DialogButton(this, "BtnPdf", "PDF出力");
  BtnEInvoice = DialogButton(this, "BtnEInvoice", "デジタルインボイス出力");
  BtnEInvoice->setToolTip(QStringLiteral("JP PINT（Peppol）のデジタルインボイスを XML ファイルに書き出します。"));
  BtnCancel = DialogButton(this, "BtnCancel", "キャンセル");
  for (QPushButton* b : {BtnPreview, BtnPrint, BtnPdf, BtnEInvoice, BtnCancel}) buttons_->addWidget(b);
  EdtInvoicePeriod = new QLineEdit(companyBox_);
  EdtInvoicePeriod->setObjectName("EdtInvoicePeriod");
  EdtInvoicePeriod->setPlaceholderText(QStringLiteral("請求期間（空欄で伝票日付の月） 2026-12-01:2026-12-31"));
  cl->addWidget(EdtInvoicePeriod, 3, 0, 1, 2);
  // This must come after both BtnEInvoice and EdtInvoicePeriod exist, because it hides the two
  // together; the total invoice dialog turns them on.
  ShowEInvoice(false);

  connect(BtnPreview, &QPushButton::clicked, this, [this] { PreviewClick(); });
  connect(BtnPrint, &QPushButton::clicked, this, [this] { PrintClick(); });
  connect(BtnPdf, &QPushButton::clicked, this, [this] { PdfClick(); });
  connect(BtnEInvoice, &QPushButton::clicked, this, [this] { SaveAndClose(ModalResult::EInvoice); });
  connect(BtnCancel, &QPushButton::clicked, this, [this] { CancelClick(); });
  connect(BtnPrinterSetup, &QPushButton::clicked, this, [this] { PrinterSetupClick(); });
  // An empty text, as a cleared list gives, leaves the printer's name as it was.
  connect(CBPrinter, &QComboBox::currentTextChanged, this, [this](const QString& name) {
    if (!name.isEmpty()) printer_->setPrinterName(name);
  });
  connect(CBCustomerInfo, &QComboBox::currentIndexChanged, this, [this] { CompanyChanged(); });
  // clicked fires only on a user click, not on setChecked, so only the user's action becomes the
  // stored choice. The refresh then updates LblRoundOnce.
  connect(ChkPrintRegistNo, &QCheckBox::clicked, this, [this](bool on) {
    storedRegistNo_ = on;
    RefreshRegistNo();
  });
}

TFormPrintBase::~TFormPrintBase() = default;

void TFormPrintBase::FillPrinters() {
  // Without the blocker, clearing and refilling would fire currentTextChanged for each entry; the
  // printer name is set explicitly through SelectPrinter instead.
  const QSignalBlocker block(CBPrinter);
  CBPrinter->clear();
  CBPrinter->addItems(QPrinterInfo::availablePrinterNames());
  const bool any = CBPrinter->count() > 0;
  LblNoPrinter->setVisible(!any);
  CBPrinter->setEnabled(any);
  BtnPrinterSetup->setEnabled(any);
  // If the default printer is not in the list, SelectPrinter changes nothing.
  if (any) SelectPrinter(QPrinterInfo::defaultPrinterName());
}

void TFormPrintBase::SelectPrinter(const QString& name) {
  const int index = CBPrinter->findText(name, Qt::MatchExactly);
  // A name that is not in the list changes neither the combo nor the printer, so a stored printer
  // that is gone keeps the current selection.
  if (index < 0) return;
  CBPrinter->setCurrentIndex(index);
  printer_->setPrinterName(name);
}

void TFormPrintBase::RestorePrinter(const std::string& name) {
  if (!name.empty()) SelectPrinter(QString::fromStdString(name));
}

bool TFormPrintBase::HasPrinter() const { return CBPrinter->count() > 0; }
// Index 0 (A4) and -1 (no selection) both count as A4.
bool TFormPrintBase::PaperA4() const { return CBPaperSize->currentIndex() <= 0; }

void TFormPrintBase::SetLandscape(bool landscape) {
  printer_->setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
}

void TFormPrintBase::FillCompanyList(const TMxCampanyInfoManager& companies) {
  // This must be set before CompanyChanged, which returns early while it is null.
  companies_ = &companies;
  {
    // Blocks the currentIndexChanged signals that clear and each addItem would send; the single
    // explicit CompanyChanged call below replaces them.
    const QSignalBlocker block(CBCustomerInfo);
    CBCustomerInfo->clear();
    for (const std::string& entry : CompanyListEntries()) CBCustomerInfo->addItem(QString::fromStdString(entry));
    CBCustomerInfo->setCurrentIndex(0);
  }
  CompanyChanged();
}

void TFormPrintBase::CompanyChanged() {
  if (!companies_) return;
  // An empty list (-1) is read as profile 0. The same mapping is used in RefreshRegistNo,
  // RefreshBank and SourcesAt.
  const int index = std::max(0, CBCustomerInfo->currentIndex());
  printName_->setEnabled(!companies_->CampanyInfoArray(index).ChkUseLogoImage());
  RefreshRegistNo();
  RefreshBank();
}

void TFormPrintBase::PrepareRegistNo(bool shown, const TMxEstimateObjectList* doc) {
  ChkPrintRegistNo->setVisible(shown);
  roundingDoc_ = doc;
  RefreshRegistNo();
}

void TFormPrintBase::RestoreRegistNo(const std::optional<bool>& stored) {
  storedRegistNo_ = stored;
  RefreshRegistNo();
}

void TFormPrintBase::RefreshRegistNo() {
  const TMxCampanyInfo* company =
      companies_ ? &ProfileAt(*companies_, std::max(0, CBCustomerInfo->currentIndex())) : nullptr;
  const bool hasNumber = company && !company->RegistNo().empty();
  {
    const QSignalBlocker block(ChkPrintRegistNo);
    ChkPrintRegistNo->setEnabled(hasNumber);
    // hasNumber is tested first, so *company is never read while it is null.
    ChkPrintRegistNo->setChecked(hasNumber && RegistNoOptionOn(storedRegistNo_, *company));
  }
  LblRoundOnce->setVisible(RoundsPerLineQualified());
}

std::optional<bool> TFormPrintBase::RegistNoOption() const {
  // A box that is hidden for this kind, or disabled because the profile has no number, returns the
  // stored value. Switching to a profile without a number therefore does not erase the saved
  // choice.
  if (ChkPrintRegistNo->isVisibleTo(this) && ChkPrintRegistNo->isEnabled()) return ChkPrintRegistNo->isChecked();
  return storedRegistNo_;
}

void TFormPrintBase::PrepareBank(QCheckBox* box, QComboBox* accounts) {
  printBank_ = box;
  payBanks_ = accounts;
  // Any change of the box is the user's choice: the dialog's own changes are blocked.
  connect(box, &QCheckBox::toggled, this, [this](bool on) { storedBank_ = on; });
  // A different account can change the result of PrintBankOn, so the box is derived again.
  connect(accounts, &QComboBox::currentIndexChanged, this, [this] { RefreshBank(); });
}

void TFormPrintBase::RestoreBank(TChartType kind, const std::optional<bool>& stored) {
  bankKind_ = kind;
  storedBank_ = stored;
  RefreshBank();
}

void TFormPrintBase::RefreshBank() {
  // Nothing is done until PrepareBank has given a box and FillCompanyList has given the companies.
  if (!printBank_ || !companies_) return;
  const TMxCampanyInfo& company = ProfileAt(*companies_, std::max(0, CBCustomerInfo->currentIndex()));
  const QSignalBlocker block(printBank_);
  printBank_->setChecked(PrintBankOn(storedBank_, bankKind_, AccountAt(company, std::max(0, payBanks_->currentIndex()))));
}

std::optional<bool> TFormPrintBase::BankOption() const {
  // Unlike RegistNoOption, this checks visibility only.
  if (printBank_ && printBank_->isVisibleTo(this)) return printBank_->isChecked();
  return storedBank_;
}

bool TFormPrintBase::RoundsPerLineQualified() const {
  // The document is required: a dialog that passes nullptr to PrepareRegistNo, as the total
  // invoice does, never shows the note or asks the question.
  return ChkPrintRegistNo->isVisibleTo(this) && ChkPrintRegistNo->isEnabled() && ChkPrintRegistNo->isChecked() &&
         roundingDoc_ && RoundsTaxPerLine(*roundingDoc_);
}

void TFormPrintBase::AskRoundOnce() {
  // With no handler set, or no qualified per-line rounding, printing goes ahead without asking.
  if (!OnRoundTaxOnTotal || !RoundsPerLineQualified()) return;
  if (!AskYesNo(this, QString::fromUtf8(kRoundOnceQuestion))) return;
  OnRoundTaxOnTotal();
  // The refresh after switching hides LblRoundOnce if the document no longer rounds per line.
  RefreshRegistNo();
}

void TFormPrintBase::PreviewClick() {
  // The derived dialog supplies both the preview window and the job. The result of Guarded is
  // ignored, so the dialog stays open either way.
  Guarded(this, [this] { Preview().ShowModal(PreviewJob()); });
}

void TFormPrintBase::PrintClick() { SaveAndClose(ModalResult::Ok); }

void TFormPrintBase::PdfClick() { SaveAndClose(ModalResult::Pdf); }

void TFormPrintBase::ShowEInvoice(bool shown) {
  BtnEInvoice->setVisible(shown);
  EdtInvoicePeriod->setVisible(shown);
}

void TFormPrintBase::SaveAndClose(ModalResult result) {
  // This runs before saving, so a switch to tax on the total is already made when the caller
  // builds the job after the dialog closes.
  AskRoundOnce();
  // Settings that cannot be written keep the dialog open: the user sees why and can retry.
  if (Guarded(this, [this] { SavePrintConfig(); })) CloseWith(*this, result);
}

void TFormPrintBase::CancelClick() { CloseWith(*this, ModalResult::Cancel); }

void TFormPrintBase::PrinterSetupClick() {
  // The orientation comes from the dialog's own option (SetLandscape). It is saved here and put
  // back below, so the system dialog cannot change it.
  const QPageLayout::Orientation orientation = printer_->pageLayout().orientation();
  QPrintDialog dialog(printer_.get(), this);
  dialog.exec();
  // Brings the combo in line with the printer chosen in the system dialog; a name not in the list
  // leaves the combo as it was. This runs even when the dialog is cancelled.
  SelectPrinter(printer_->printerName());
  printer_->setPageOrientation(orientation);
}

}  // namespace qm::ui
