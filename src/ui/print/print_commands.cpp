/*
 * Wires the main window's print buttons to their print dialogs and carries out whatever a dialog
 * returns: printing, PDF output or a JP PINT e-invoice file. Install turns kPrintButtons into
 * commands. Each click commits the pending edit, gets its dialog, shows it modally, and Finish
 * dispatches on the result. The dialogs are made on first use, parented to the main window and
 * kept. Printing and PDF output then pass through KeepIssued, which stores an issued copy in the
 * archive when the settings ask for one. The PDF templates are built lazily and shared by PDF
 * output and the copy kept of a print.
 */
#include "ui/print/print_commands.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPrintDialog>

#include "archive/issue_facts.h"
#include "base/atomic_file.h"
#include "base/error.h"
#include "einvoice/jp_pint.h"
#include "model/peppol_ids.h"
#include "pdf/slip_pdf.h"
#include "ui/common/command_table.h"
#include "ui/common/document_view.h"
#include "ui/common/message_box.h"
#include "ui/print/print_dialog.h"
#include "print/printer_output.h"
#include "print/qualified_invoice.h"
#include "print/spooler.h"
#include "ui/print/slip_dialogs.h"

namespace qm::ui {
namespace {

// The toolbar's print buttons, in toolbar order.
struct PrintButton {
  const char* id;
  TChartType kind;
};
// Each entry's kind picks its click handler in Install; the kinds that use the estimate family's
// dialog all share PrintButtonClick.
constexpr PrintButton kPrintButtons[] = {
    {"BtnMitsu", TChartType::tcMitumori},          {"BtnTankaMitsu", TChartType::tcTankaMitumori},
    {"BtnNouhin", TChartType::tcNouhin},           {"BtnSeikyu", TChartType::tcSeikyu},
    {"BtnSeikyuMeisai", TChartType::tcSeikyuMeisai}, {"BtnJyuryou", TChartType::tcJyuryou},
    {"BtnRyosyu", TChartType::tcRyosyu},           {"BtnGoukeiSeikyu", TChartType::tcGoukeiSeikyu},
    {"BtnFax", TChartType::tcFaxSender},           {"BtnKoujiUtiwake", TChartType::tcKoujiUtiwake},
    {"BtnZairyouhiUtiwake", TChartType::tcZairyouhiUtiwake},
};

}  // namespace

PrintCommands::PrintCommands(AppSession& session, DocumentView& view)
    : QObject(view.Window()), session_(session), view_(view) {
  // OpenUrl is a public std::function, so tests can replace this default with their own.
  OpenUrl = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
}

PrintCommands::~PrintCommands() = default;

void PrintCommands::Install(CommandTable& commands) {
  // A kind that matches none of the branches below leaves run empty. Receipt, total claim and fax
  // cover page each have their own handler.
  for (const PrintButton& b : kPrintButtons) {
    const DocumentKind& k = KindOf(b.kind);
    std::function<void()> run;
    if (UsesEstimateDialog(b.kind)) run = [this, kind = b.kind] { PrintButtonClick(kind); };
    else if (b.kind == TChartType::tcRyosyu) run = [this] { BtnRyoshuClick(); };
    else if (b.kind == TChartType::tcGoukeiSeikyu) run = [this] { BtnGoukeiClick(); };
    else if (b.kind == TChartType::tcFaxSender) run = [this] { pngBtnSoushinClick(); };
    // A total-claim document has no cost breakdown.
    commands.Add({b.id, k.name, k.icon, k.family != KindFamily::Costs, std::move(run)});
  }
}

void PrintCommands::UpdatePdfColours(const TMxConfigInfo& config) {
  // Before the templates are first built there is nothing to update.
  if (pdfBase_) pdfBase_->UpdatePDFBaseColor(config);
}

TFormPrintMitsu& PrintCommands::FormPrintMitsu() {
  // Only the estimate-family and receipt dialogs are watched for tax rounding; the total-claim and
  // fax dialogs are not.
  if (!printMitsu_) {
    printMitsu_ = new TFormPrintMitsu(session_.Folder().PrintIni(), view_.Window());
    WatchRounding(*printMitsu_);
  }
  return *printMitsu_;
}

TFormPrintReceipt& PrintCommands::FormPrintReceipt() {
  if (!printReceipt_) {
    printReceipt_ = new TFormPrintReceipt(session_.Folder().PrintIni(), view_.Window());
    WatchRounding(*printReceipt_);
  }
  return *printReceipt_;
}

TFormPrintTotalClaim& PrintCommands::FormPrintTotalClaim() {
  if (!printTotalClaim_) printTotalClaim_ = new TFormPrintTotalClaim(session_.Folder().PrintIni(), view_.Window());
  return *printTotalClaim_;
}

TFormPrintFaxSender& PrintCommands::FormPrintFaxSender() {
  if (!printFax_) printFax_ = new TFormPrintFaxSender(session_.Folder().PrintIni(), view_.Window());
  return *printFax_;
}

void PrintCommands::PrintButtonClick(TChartType kind) {
  view_.CommitCurrentEdit();
  TFormPrintMitsu& dialog = FormPrintMitsu();
  // The dialog is prepared for the kind before ShowModal, which then loads the options stored for
  // that kind over these defaults.
  dialog.PrepareForKind(kind);
  // The invoice detail names the person in charge only where the company does not
  // print as its logo.
  if (kind == TChartType::tcSeikyuMeisai)
    dialog.ChkPrintName->setEnabled(!session_.Companies().CampanyInfoArray(0).ChkUseLogoImage());
  Finish(dialog, dialog.ShowModal(session_.Document(), session_.Config(), session_.Companies(), kind));
}

void PrintCommands::BtnRyoshuClick() {
  view_.CommitCurrentEdit();
  TFormPrintReceipt& dialog = FormPrintReceipt();
  Finish(dialog, dialog.ShowModal(session_.Document(), session_.Companies(), session_.Config()));
}

void PrintCommands::BtnGoukeiClick() {
  view_.CommitCurrentEdit();
  // A document that is not in total-claim mode is refused before the dialog is even created.
  if (!session_.Document().TotalClaimMode()) {
    ShowMessage(view_.Window(), QStringLiteral("この機能は合計請求モード以外では使用できません。"));
    return;
  }
  TFormPrintTotalClaim& dialog = FormPrintTotalClaim();
  Finish(dialog, dialog.ShowModal(session_.Document(), session_.Config(), session_.Companies()));
}

void PrintCommands::pngBtnSoushinClick() {
  view_.CommitCurrentEdit();
  TFormPrintFaxSender& dialog = FormPrintFaxSender();
  Finish(dialog, dialog.ShowModal(session_.Document(), session_.Companies(), session_.Config()));
}

void PrintCommands::WatchRounding(TFormPrintBase& dialog) {
  // The rounding change goes through Edits() under its own name, and the whole document is shown
  // again so the grid reflects the new tax.
  dialog.OnRoundTaxOnTotal = [this] {
    session_.Edits().Apply("消費税の計算方法の変更", [](TMxEstimateObjectList& d) { RoundTaxOnTotal(d); });
    view_.ShowDocument();
  };
}

void PrintCommands::Finish(TFormPrintBase& dialog, ModalResult result) {
  // Any other result, such as a cancel, does nothing.
  if (result == ModalResult::Ok) PrintWith(dialog);
  else if (result == ModalResult::Pdf) PdfWith(dialog);
  else if (result == ModalResult::EInvoice) EInvoiceWith(dialog);
}

pdf::TFormPDFBase& PrintCommands::PdfBase() {
  if (!pdfBase_) pdfBase_ = std::make_unique<pdf::TFormPDFBase>();
  return *pdfBase_;
}

// Only the fonts come from the settings; every other field keeps its default.
pdf::PdfWriteSettings PrintCommands::PdfSettings() const {
  pdf::PdfWriteSettings settings;
  settings.fonts = pdf::PdfFontsOf(session_.Config());
  return settings;
}

void PrintCommands::KeepIssued(const PrintJob& job, archive::IssueVia via, const std::string& target,
                               const std::function<std::string()>& pdf, const QString& done) {
  // This test comes first, so the pdf callback, which may render a whole PDF, runs only when a
  // copy is actually kept.
  if (!archive::IsKept(session_.Config(), job)) return;
  // What was issued stays issued: a copy that cannot be kept is said, nothing is undone.
  try {
    archive::KeepIssued(session_.Archive(), session_.Config(), job, via, target, session_.Document().FileName(), pdf());
  } catch (const std::exception& e) {
    ShowError(view_.Window(), done + QStringLiteral("、発行控えを保存できませんでした。\r\n") + QString::fromStdString(e.what()));
  }
}

void PrintCommands::PdfWith(const TFormPrintBase& dialog) {
  QWidget* window = view_.Window();
  const PrintJob job = dialog.Job();
  // The proposed name comes from the job's issue facts, computed with an empty target.
  const std::string name = archive::OutputFileName(archive::FactsOf(job, archive::IssueVia::Pdf, {}, {}));
  const QString path = ChooseFileToWrite(window, QStringLiteral("PDFファイル(*.pdf)"), QStringLiteral("pdf"),
                                         QDir(ExportFolder()).filePath(QString::fromStdString(name)));
  if (path.isEmpty()) return;
  // A file that cannot be written throws here: nothing below is said then.
  const std::string pdf = pdf::WritePdf(PdfBase(), job, path.toStdString(), PdfSettings());
  // The bytes already written are handed to the archive, so the document is not rendered twice.
  KeepIssued(job, archive::IssueVia::Pdf, path.toStdString(), [&pdf] { return pdf; },
             QStringLiteral("PDFを書き出しましたが"));
  const QString written = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
  // Choice 0 is 開く; any other answer, including closing the box, ends here.
  if (AskChoice(window, QStringLiteral("PDFファイルを書き出しました。\r\n") + written,
                {QStringLiteral("開く"), QStringLiteral("閉じる")}) != 0)
    return;
  if (!OpenUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath())))
    ShowMessage(window, written + QStringLiteral(" を開くアプリケーションが見つかりません。"));
}

void PrintCommands::PrintWith(TFormPrintBase& dialog) {
  QPrinter& printer = dialog.Printer();
  // Without a stored printer the system dialog chooses one; cancelling it ends the command with
  // nothing printed or kept.
  if (!dialog.HasPrinter()) {
    QPrintDialog system(&printer, view_.Window());
    if (system.exec() != QDialog::Accepted) return;
  }
  // A queue that refuses jobs says why, instead of the job vanishing.
  if (printer.outputFormat() == QPrinter::NativeFormat) CheckPrinterTakesJobs(printer.printerName().toStdString());
  PrintJobOn(printer, dialog.Job());
  // The copy kept of a printed job is its PDF, as PDF出力 would write it.
  const std::string target = printer.outputFormat() == QPrinter::PdfFormat ? printer.outputFileName().toStdString()
                                                                           : printer.printerName().toStdString();
  KeepIssued(dialog.Job(), archive::IssueVia::Print, target,
             [&] { return pdf::WritePdf(PdfBase(), dialog.Job(), std::string(), PdfSettings()); },
             QStringLiteral("印刷しましたが"));
}

void PrintCommands::EInvoiceWith(const TFormPrintBase& dialog) {
  QWidget* window = view_.Window();
  einvoice::Request request = einvoice::RequestOf(dialog.Job());
  const std::string periodText = dialog.EdtInvoicePeriod->text().trimmed().toStdString();
  // An empty field leaves the period as RequestOf set it; a non-empty one must parse or the
  // command stops.
  if (!periodText.empty()) {
    request.period = einvoice::ParsePeriod(periodText);
    if (!request.period) {
      ShowMessage(window, QStringLiteral("請求期間は 2026-12-01:2026-12-31 のように開始日と終了日をコロンで区切って入力してください。"));
      return;
    }
  }
  const TMxCustomerObject& c = request.doc->CustomerInfo();
  // The buyer's endpoint is looked up in the Peppol ID book by customer code and first customer
  // name.
  request.buyerEndpoint =
      ParsePeppolId(session_.PeppolIds().Find(PeppolIdBook::KeyOf(c.CustomerCode(), c.CustomerName1())));
  // A refusal is said before a file name is asked for, and nothing is written.
  std::string xml;
  try {
    xml = einvoice::WriteJpPint(request);
  } catch (const Error& e) {
    ShowMessage(window, QString::fromStdString(e.what()));
    return;
  }
  // The file name falls back from the slip code to the document name to "invoice": slip code
  // "A-12" proposes A-12.xml.
  const std::string slip = request.doc->SlipCodeStr().empty() ? request.documentName : request.doc->SlipCodeStr();
  const QString suggested = QDir(ExportFolder()).filePath(QString::fromStdString(slip.empty() ? "invoice" : slip) + ".xml");
  const QString path = ChooseFileToWrite(window, QStringLiteral("XMLファイル(*.xml)"), QStringLiteral("xml"), suggested);
  if (path.isEmpty()) return;
  // Unlike print and PDF output, the XML is not passed to KeepIssued.
  WriteFileAtomically(path.toStdString(), xml);
}

}  // namespace qm::ui
