// The print dialogs of the receipt, the total invoice and the FAX cover sheet against a
// temporary data folder, and their buttons in the main window.
#include "ui/print/slip_dialogs.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "base/cp932.h"
#include "base/ini_file.h"
#include "support/images.h"
#include "support/key_table.h"
#include "support/pdf_tools.h"
#include "ui/app/main_window.h"
#include "ui/controls/ss_edit.h"
#include "ui/print/preview_dialog.h"
#include "ui/print/print_commands.h"
#include "print/printer_output.h"
#include "ui/support/scripted_messages.h"
#include "ui/support/window_tests.h"

namespace qm::ui {
namespace {

// Fixture for the three slip dialogs: each test gets a fresh temporary folder, the config and
// company objects are given its img subfolder, and all three dialogs share one print.ini in the
// same folder. The document is set up with a customer name and title, a total tax of 3,181 and a
// total price of 35,000, which the dialogs read when they open.
class SlipDialogTest : public ::testing::Test {
 protected:
  // Members are built in declaration order and dir_ is declared first, so every dir_.filePath call
  // in these initializers works on a temporary folder that already exists.
  SlipDialogTest()
      : config_(dir_.filePath("img").toStdString()),
        companies_(dir_.filePath("img").toStdString()),
        receipt_(Ini()),
        total_(Ini()),
        fax_(Ini()) {
    // The constructor body runs only after every member is built, so the img folder appears after
    // config_ and companies_ have been given its path.
    QDir(dir_.path()).mkpath("img");
    // conf.ini has not been written in the fresh folder at this point; tests that write stamp
    // images call LoadConfig again afterwards so the new files are taken into account.
    config_.LoadConfig(dir_.filePath("conf.ini").toStdString());
    // With the decimal point off, amounts are shown without decimals, so the tax below appears as
    // "3,181".
    config_.SetPrintDecimalPoint(false);
    doc_.CustomerInfo().SetCustomerName1("山田建設");
    doc_.CustomerInfo().SetCustomerNameTitle("御中");
    // The tax total is what the receipt puts into its first breakdown row when it opens.
    doc_.SetTotalTax(Currency::FromYen(3181));
    doc_.SetTotalPrice(Currency::FromYen(35000));
  }

  // Every dialog is built with this same path, so the RYOSYU, GOUKEI_SEIKYU and FAX sections all
  // live in one file.
  std::string Ini() const { return dir_.filePath("print.ini").toStdString(); }
  // Loads the file from disk on each call, so it sees whatever the last button click wrote.
  IniFile ReadIni() const { return IniFile::Load(Ini()); }
  // Raw bytes, for comparing the file exactly rather than by its values; an empty string comes
  // back when the file cannot be opened, as before the first save.
  std::string IniBytes() const {
    QFile f(QString::fromStdString(Ini()));
    return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string();
  }

  QTemporaryDir dir_;
  // Collects the messages and errors raised while a test runs; several tests end by requiring
  // messages_.errors to be empty.
  qmtest::ScriptedMessages messages_;
  TMxConfigInfo config_;
  TMxCampanyInfoManager companies_;
  TMxEstimateObjectList doc_;
  // Declared after dir_, so Ini() in the initializer list already has a folder to point into.
  TFormPrintReceipt receipt_;
  TFormPrintTotalClaim total_;
  TFormPrintFaxSender fax_;
};

// Changes a control the way a user would: the next list entry, another tick, more text.
void Change(QWidget* control) {
  // Each branch picks a change away from the current value: a check box flips, a combo moves to
  // the next entry and wraps (index 2 of 3 becomes 0), a line edit gains a "1", a spin box goes up
  // by one and a memo gets an extra line. Controls of any other type are left as they are.
  if (auto* check = qobject_cast<QCheckBox*>(control)) check->setChecked(!check->isChecked());
  else if (auto* box = qobject_cast<QComboBox*>(control)) box->setCurrentIndex((box->currentIndex() + 1) % box->count());
  else if (auto* edit = qobject_cast<QLineEdit*>(control)) edit->setText(edit->text() + "1");
  else if (auto* spin = qobject_cast<QSpinBox*>(control)) spin->setValue(spin->value() + 1);
  else if (auto* memo = qobject_cast<QPlainTextEdit*>(control)) memo->setPlainText(memo->toPlainText() + "\n次");
}

// For each control: open, change it alone, 印刷: exactly its key changed (none for the
// inputs print.ini does not keep).
struct ControlKey {
  // Object name of the control, looked up with findChild on the dialog.
  const char* control;
  const char* key;  // nullptr: nothing may change
};
// Opens and prints once before the loop, so the first snapshot is a fully written section and not
// a missing file. After that, each case reopens the dialog, which reloads what the previous case
// saved, changes one control, prints again and compares the section before and after. Changes
// therefore build up from case to case, and each comparison is taken against the state the case
// started from.
void ExpectEachControlWritesItsKey(TFormPrintBase& dialog, const std::function<void()>& open, const std::string& ini,
                                   const char* section, std::initializer_list<ControlKey> cases) {
  open();
  dialog.BtnPrint->click();
  for (const ControlKey& c : cases) {
    // Taken before reopening, so anything the reopening itself wrote would also show up as a
    // changed key.
    const auto before = qmtest::SectionValues(IniFile::Load(ini), section);
    open();
    // A missing name makes ASSERT_NE return from this helper, so the remaining cases of that call
    // are not run.
    QWidget* control = dialog.findChild<QWidget*>(c.control);
    ASSERT_NE(control, nullptr) << c.control;
    Change(control);
    dialog.BtnPrint->click();
    // A case without a key expects an empty list: that input must leave every key of the section
    // as it was.
    const std::vector<std::string> want = c.key ? std::vector<std::string>{c.key} : std::vector<std::string>{};
    EXPECT_EQ(qmtest::ChangedKeys(before, qmtest::SectionValues(IniFile::Load(ini), section)), want)
        << section << " " << c.control;
  }
}

}  // namespace

// Receipt dialog: what it shows on first opening, and which inputs come back after a print and
// which do not.
TEST_F(SlipDialogTest, ReceiptOpensWithTheTaxBreakdownAndTheSavedSection) {
  // The receipt and the FAX sheet take (document, companies, config), but the total invoice takes
  // (document, config, companies).
  receipt_.FormShow(doc_, companies_, config_);
  EXPECT_EQ(receipt_.windowTitle(), "領収書印刷");
  EXPECT_EQ(receipt_.Printer().pageLayout().orientation(), QPageLayout::Portrait);
  // The first breakdown row is filled from the document's tax total, labelled 消費税, and formatted
  // with a thousands separator.
  EXPECT_EQ(receipt_.CBUchi1->currentText(), "消費税");
  EXPECT_EQ(receipt_.EdtUchi1->text(), "3,181");
  for (QComboBox* label : {receipt_.CBUchi2, receipt_.CBUchi3, receipt_.CBUchi4}) EXPECT_EQ(label->currentText(), "");
  EXPECT_TRUE(receipt_.CBUchi2->isEditable());
  // The rows are editable combos with eight preset labels; the last one has a full-width space in
  // the middle.
  EXPECT_EQ(receipt_.CBUchi2->count(), 8);
  EXPECT_EQ(receipt_.CBUchi2->itemText(7), "相　殺");
  EXPECT_EQ(receipt_.EdtUchi1->Alignment(), Qt::AlignRight);
  // Entry 0 of the seal list means "print none", so a seal's position in the list is one more than
  // the number of seals before it.
  EXPECT_EQ(receipt_.CBPersonalStamp->itemText(0), "印刷なし");
  // First use: the section's defaults win over the opening states.
  EXPECT_TRUE(receipt_.ChBPrintInshi->isChecked());
  EXPECT_TRUE(receipt_.ChbPrintStampArea->isChecked());
  EXPECT_TRUE(receipt_.ChbPrintGrandTotal->isChecked());
  EXPECT_FALSE(receipt_.ChBPrintName->isChecked());

  // Saved: the proviso and the boxes come back, the breakdown does not.
  receipt_.EdtTadashi->setText("工事代金として");
  // One change of each kind: the proviso text, a check box and a breakdown row, saved by printing.
  receipt_.ChBPrintInshi->setChecked(false);
  receipt_.CBUchi2->setCurrentText("現　金");
  receipt_.EdtUchi2->setText("1,000");
  receipt_.BtnPrint->click();
  EXPECT_EQ(ReadIni().ReadString("RYOSYU", "PROVISO_TEXT", ""), "工事代金として");
  // Reopening restores the proviso and the check box, but the breakdown rows are filled again from
  // the document and come back empty.
  receipt_.FormShow(doc_, companies_, config_);
  EXPECT_EQ(receipt_.EdtTadashi->text(), "工事代金として");
  EXPECT_FALSE(receipt_.ChBPrintInshi->isChecked());
  EXPECT_EQ(receipt_.CBUchi2->currentText(), "");
  EXPECT_EQ(receipt_.EdtUchi2->text(), "");
}

// Receipt breakdown amounts and the total invoice's three amounts: clean-up when a field is left,
// the derived result, and amounts that are not saved.
TEST_F(SlipDialogTest, TypedAmountsAreNormalisedWhenLeft) {
  receipt_.FormShow(doc_, companies_, config_);
  // editingFinished is emitted directly rather than by moving the focus; the parentheses are
  // dropped and the number is kept.
  receipt_.EdtUchi2->setText("(1,234)");
  emit receipt_.EdtUchi2->editingFinished();
  EXPECT_EQ(receipt_.EdtUchi2->text(), "1,234");
  // Text that is not a number is cleared, not kept as typed.
  receipt_.EdtUchi3->setText("abc");
  emit receipt_.EdtUchi3->editingFinished();
  EXPECT_EQ(receipt_.EdtUchi3->text(), "");
  // What is printed is what the fields show, even for a field not left yet.
  receipt_.EdtUchi4->setText("5000");
  // Job() reads the fields as they are now, so "5000" in the fourth row, never left, comes out as
  // "5,000". UchiPrice counts from zero, so index 1 is EdtUchi2 and index 3 is EdtUchi4.
  const PrintJob job = receipt_.Job();
  const auto& o = std::get<ReceiptSources>(job.Sources()).options;
  EXPECT_EQ(o.UchiPrice[1], "1,234");
  EXPECT_EQ(o.UchiPrice[3], "5,000");

  // The dialog is opened directly here; from the main window, the total invoice only opens in
  // total-claim mode.
  doc_.SetTotalClaimMode(true);
  total_.FormShow(doc_, config_, companies_);
  EXPECT_EQ(total_.windowTitle(), "合計請求書印刷");
  // All three amounts start at "0". The result is read-only because it is worked out from the
  // other two.
  for (TSsEdit* e : {total_.EdtPreClaim, total_.EdtPrePaid, total_.EdtResult}) EXPECT_EQ(e->text(), "0");
  EXPECT_TRUE(total_.EdtResult->isReadOnly());
  // Result = previous claim − paid: 100,000 − 60,000 = 40,000, and the typed 100000 is shown back
  // as "100,000".
  total_.EdtPreClaim->setText("100000");
  emit total_.EdtPreClaim->editingFinished();
  total_.EdtPrePaid->setText("60,000");
  emit total_.EdtPrePaid->editingFinished();
  EXPECT_EQ(total_.EdtPreClaim->text(), "100,000");
  EXPECT_EQ(total_.EdtResult->text(), "40,000");
  // A value that is not a number counts as 0, so the result becomes 0 − 60,000 = −60,000.
  total_.EdtPreClaim->setText("百円");
  emit total_.EdtPreClaim->editingFinished();
  EXPECT_EQ(total_.EdtPreClaim->text(), "0");
  EXPECT_EQ(total_.EdtResult->text(), "-60,000");
  // The amounts are not remembered.
  total_.BtnPrint->click();
  total_.FormShow(doc_, config_, companies_);
  EXPECT_EQ(total_.EdtPrePaid->text(), "0");
}

// Full-width digits, commas, yen sign and minus sign are read as their ASCII equivalents, both
// when a field is left and when a job is built.
TEST_F(SlipDialogTest, FullWidthAmountsAreTakenAsTheirAsciiNumbers) {
  receipt_.FormShow(doc_, companies_, config_);
  const struct {
    TSsEdit* field;
    const char* typed;
    const char* shown;
  } left[] = {{receipt_.EdtUchi2, "１，２３４", "1,234"}, {receipt_.EdtUchi3, "￥５００", "500"}};
  for (const auto& c : left) {
    c.field->setText(QString::fromUtf8(c.typed));
    emit c.field->editingFinished();
    EXPECT_EQ(c.field->text(), c.shown) << c.typed;
  }
  receipt_.EdtUchi4->setText(QString::fromUtf8("７０００"));  // still being typed
  const PrintJob receipt = receipt_.Job();
  EXPECT_EQ(std::get<ReceiptSources>(receipt.Sources()).options.UchiPrice[3], "7,000");

  // The previous claim is 100,000 here, which the last case below relies on.
  doc_.SetTotalClaimMode(true);
  total_.FormShow(doc_, config_, companies_);
  total_.EdtPreClaim->setText(QString::fromUtf8("１０００００"));
  emit total_.EdtPreClaim->editingFinished();
  total_.EdtPrePaid->setText(QString::fromUtf8("６０，０００"));
  emit total_.EdtPrePaid->editingFinished();
  EXPECT_EQ(total_.EdtPreClaim->text(), "100,000");
  EXPECT_EQ(total_.EdtResult->text(), "40,000");
  // A full-width minus that is not yet left still counts as negative in the job: 100,000 − (−500)
  // = 100,500.
  total_.EdtPrePaid->setText(QString::fromUtf8("－５００"));
  const PrintJob total = total_.Job();
  EXPECT_EQ(std::get<TotalClaimSources>(total.Sources()).options.Result, "100,500");
}

// Each control of the three dialogs maps to exactly one key of its own section, or to none, and
// the three sections live side by side in one file.
TEST_F(SlipDialogTest, EachControlWritesExactlyItsOwnKey) {
  // Two seal images in slots 0 and 1 give the seal list entries beyond 印刷なし, so moving to the next
  // entry really changes the saved choice.
  for (int slot : {0, 1}) ASSERT_TRUE(qmtest::WriteImageFile(config_.StampFileName(slot), "bmp", 8, 8));
  // Reloaded so that the config picks up the image files written just now.
  config_.LoadConfig(dir_.filePath("conf.ini").toStdString());
  // Set before any dialog is opened, for the total invoice.
  doc_.SetTotalClaimMode(true);
  ExpectEachControlWritesItsKey(receipt_, [&] { receipt_.FormShow(doc_, companies_, config_); }, Ini(), "RYOSYU",
                                {{"CBPersonalStamp", "PERSONAL_STAMP"},
                                 {"CBCustomerInfo", "CUSTOMER_INFO"},
                                 {"CBPaperSize", "PAPER_SIZE"},
                                 {"ChBPrintName", "PRINT_NAME"},
                                 {"ChbPrintStampArea", "PRINT_STAMP_AREA"},
                                 {"ChBPrintInshi", "PRINT_REVENUE_STAMP_AREA"},
                                 {"EdtTadashi", "PROVISO_TEXT"},
                                 {"ChbPrintGrandTotal", "PRINT_GRAND_TOTAL"},
                                 {"CBUchi3", nullptr},
                                 {"EdtUchi2", nullptr}});
  ExpectEachControlWritesItsKey(total_, [&] { total_.FormShow(doc_, config_, companies_); }, Ini(), "GOUKEI_SEIKYU",
                                {{"CBCustomerInfo", "CUSTOMER_INFO"},
                                 {"CBPayBank", "PAY_BANK"},
                                 {"CBPaperSize", "PAPER_SIZE"},
                                 {"ChBPrintName", "PRINT_NAME"},
                                 {"ChBPrintBank", "PRINT_BANK"},
                                 {"EdtPreClaim", nullptr}});
  ExpectEachControlWritesItsKey(fax_, [&] { fax_.FormShow(doc_, companies_, config_); }, Ini(), "FAX",
                                {{"CBCustomerInfo", "CUSTOMER_INFO"},
                                 {"CBPaperSize", "PAPER_SIZE"},
                                 {"EdtTitle", "TITLE"},
                                 {"SEPaperNum", "PAPER_NUM"},
                                 {"ChBPrintName", "PRINT_NAME"},
                                 {"CBOptionSikyu", "OPTION1"},
                                 {"CBOptionSankou", "OPTION2"},
                                 {"CBOptionKakunin", "OPTION3"},
                                 {"CBOptionHenshin", "OPTION4"},
                                 {"MemoContent", "CONTENT"}});
  // The other sections stay as they were written.
  const IniFile ini = ReadIni();
  // Each dialog rewrites only its own section, so the two written earlier are still there after
  // the FAX runs.
  EXPECT_TRUE(ini.HasSection("RYOSYU") && ini.HasSection("GOUKEI_SEIKYU") && ini.HasSection("FAX"));
  EXPECT_TRUE(messages_.errors.isEmpty()) << messages_.errors.join('\n').toStdString();
}

// Cancel leaves print.ini alone, whether or not it exists yet, while the PDF button saves the
// section just as printing does.
TEST_F(SlipDialogTest, CancelWritesNothingAndPdfSavesLikePrint) {
  fax_.FormShow(doc_, companies_, config_);
  fax_.EdtTitle->setText("変更");
  // Cancel before any save: the file is never created.
  fax_.BtnCancel->click();
  EXPECT_FALSE(QFile::exists(QString::fromStdString(Ini())));
  fax_.FormShow(doc_, companies_, config_);
  fax_.EdtTitle->setText("御見積書の件");
  // The PDF button stores the title in the FAX section just as 印刷 does.
  fax_.BtnPdf->click();
  EXPECT_EQ(ReadIni().ReadString("FAX", "TITLE", ""), "御見積書の件");
  // Compared byte for byte: the cancelled edit must not cause a rewrite, even one with the same
  // values.
  const std::string saved = IniBytes();
  fax_.FormShow(doc_, companies_, config_);
  fax_.EdtTitle->setText("また変更");
  fax_.BtnCancel->click();
  EXPECT_EQ(IniBytes(), saved);
}

// FAX cover sheet: a default of 2 sheets within 1 to 1000, and notes whose line breaks, blank
// lines included, survive saving.
TEST_F(SlipDialogTest, FaxNotesKeepTheirLinesAndTheSheetCountStartsAtTwo) {
  fax_.FormShow(doc_, companies_, config_);
  EXPECT_EQ(fax_.windowTitle(), "FAX送信状印刷");
  EXPECT_EQ(fax_.SEPaperNum->value(), 2);
  EXPECT_EQ(fax_.SEPaperNum->minimum(), 1);
  EXPECT_EQ(fax_.SEPaperNum->maximum(), 1000);
  fax_.MemoContent->setPlainText("一行目\n\n三行目");
  fax_.BtnPrint->click();
  // Each line break is stored as a #CRLF# marker so that the value stays on one ini line; the
  // blank line gives two markers next to each other.
  EXPECT_EQ(ReadIni().ReadString("FAX", "CONTENT", ""), "一行目#CRLF##CRLF#三行目");
  // The job itself gets real CR LF pairs, not the stored markers.
  EXPECT_EQ(std::get<FaxSources>(fax_.Job().Sources()).options.Content, "一行目\r\n\r\n三行目");
  // The memo is cleared first, so the text seen after reopening can only have come from print.ini,
  // with the markers turned back into line breaks.
  fax_.MemoContent->clear();
  fax_.FormShow(doc_, companies_, config_);
  EXPECT_EQ(fax_.MemoContent->toPlainText(), "一行目\n\n三行目");
}

// Jobs carry the chosen company, bank and seal, and a job for the printer uses the printer's
// resolution while a preview job does not.
TEST_F(SlipDialogTest, JobsTakeTheChosenCompanyBankAndSeal) {
  // Only slot 2 holds a seal image, so the seal list offers just 印刷なし and that one seal.
  ASSERT_TRUE(qmtest::WriteImageFile(config_.StampFileName(2), "bmp", 8, 8));
  config_.LoadConfig(dir_.filePath("conf.ini").toStdString());
  receipt_.FormShow(doc_, companies_, config_);
  receipt_.CBCustomerInfo->setCurrentIndex(2);
  // List index 1 is the first seal after 印刷なし; the job must translate it to slot 2, not pass on
  // the index.
  receipt_.CBPersonalStamp->setCurrentIndex(1);  // the only seal: slot 2
  const SlipSources r = std::get<ReceiptSources>(receipt_.Job().Sources()).src;
  EXPECT_EQ(r.companyIndex, 2);
  EXPECT_EQ(r.personalStampSlot, 2);
  // A job for the printer takes the printer's logical resolution, while a preview job is always
  // built at 300 dpi.
  EXPECT_EQ(r.printerDpiX, receipt_.Printer().logicalDpiX());
  EXPECT_EQ(std::get<ReceiptSources>(receipt_.PreviewJob().Sources()).src.printerDpiX, 300);

  doc_.SetTotalClaimMode(true);
  total_.FormShow(doc_, config_, companies_);
  // The bank and company indices reach the job unchanged.
  total_.CBPayBank->setCurrentIndex(1);
  total_.CBCustomerInfo->setCurrentIndex(1);
  const SlipSources t = std::get<TotalClaimSources>(total_.Job().Sources()).src;
  EXPECT_EQ(t.bankIndex, 1);
  EXPECT_EQ(t.companyIndex, 1);
}

// Choosing a company profile that uses a logo image turns the charge-name box off, both when
// chosen and when restored on opening.
TEST_F(SlipDialogTest, ALogoProfileDisablesTheChargeName) {
  // Only the second profile uses a logo, so on first opening, with the first profile chosen, the
  // box stays enabled.
  companies_.CampanyInfoArray(1).SetChkUseLogoImage(true);
  fax_.FormShow(doc_, companies_, config_);
  EXPECT_TRUE(fax_.ChBPrintName->isEnabled());
  fax_.CBCustomerInfo->setCurrentIndex(1);
  EXPECT_FALSE(fax_.ChBPrintName->isEnabled());
  // A saved choice of that profile disables it on opening.
  fax_.BtnPrint->click();
  fax_.FormShow(doc_, companies_, config_);
  EXPECT_EQ(fax_.CBCustomerInfo->currentIndex(), 1);
  EXPECT_FALSE(fax_.ChBPrintName->isEnabled());
}

// The receipt preview has a single sheet, so the page buttons and page label are hidden.
TEST_F(SlipDialogTest, PreviewShowsTheOneSheetWithoutPageButtons) {
  receipt_.FormShow(doc_, companies_, config_);
  // The timer fires inside the modal loop that the preview click starts; reject() ends that loop
  // so the click below returns.
  QTimer::singleShot(0, [&] {
    auto* preview = qobject_cast<TFormPreviewEtcSlip*>(QApplication::activeModalWidget());
    ASSERT_NE(preview, nullptr);
    EXPECT_FALSE(preview->BtnPrev->isVisible());
    EXPECT_FALSE(preview->BtnNext->isVisible());
    EXPECT_FALSE(preview->LblPage->isVisible());
    EXPECT_EQ(preview->MaxPage, 1);
    // The customer name and its title are drawn as one text with a space between them.
    EXPECT_NE(preview->ShownPageOps().find("山田建設 御中"), std::string::npos);
    // The copy's heading is on the same single sheet as the receipt.
    EXPECT_NE(preview->ShownPageOps().find("領 収 書(控)"), std::string::npos);
    // Portrait: taller than wide.
    EXPECT_GT(preview->ShownBitmap().height(), preview->ShownBitmap().width());
    preview->reject();
  });
  receipt_.BtnPreview->click();
  EXPECT_TRUE(messages_.errors.isEmpty()) << messages_.errors.join('\n').toStdString();
}

// A receipt job printed through QPrinter produces a one-page document.
TEST_F(SlipDialogTest, PrintingThroughQtPrintSupportGivesTheOnePage) {
  receipt_.FormShow(doc_, companies_, config_);
  receipt_.EdtTadashi->setText("工事代金として");
  QPrinter& printer = receipt_.Printer();
  const QString out = dir_.filePath("printed.pdf");
  // PDF output to a file in the temporary folder, so no real printer is used.
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(out);
  PrintJobOn(printer, receipt_.Job());
  qmtest::ExpectValidPdf(out);
  EXPECT_EQ(qmtest::PdfPageCount(out), 1);
}

// The main window's three buttons.
TEST(SlipButtonsTest, TotalInvoiceOnlyForATotalClaimDocumentAndPdfOfEachSheet) {
  QTemporaryDir dir;
  qmtest::ScriptedMessages messages;
  // Built with the data folder and a history file inside the temporary folder.
  TFormMain window({dir.path().toStdString(), dir.filePath("history.ini").toStdString()});
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  // One item of 35,000 with the customer name; DoCalc works out the totals that the printed sheets
  // show.
  qmtest::EditDocument(window, [&](TMxEstimateObjectList& doc) {
    doc.CustomerInfo().SetCustomerName1("山田建設");
    doc.Items(0).SetName("足場");
    doc.Items(0).SetTotalPrice(Currency::FromYen(35000));
    doc.DoCalc();
  });

  // A normal document: the message, and no dialog.
  bool dialogSeen = false;
  // If any modal dialog opens, the watcher records it and closes it, so a wrongly opened dialog
  // shows up as a failure instead of blocking the test.
  QTimer::singleShot(0, [&] {
    if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
      dialogSeen = true;
      d->reject();
    }
  });
  // processEvents lets the zero-delay timer run when no modal loop was started.
  window.findChild<QAction*>("BtnGoukeiSeikyu")->trigger();
  QApplication::processEvents();
  // In a normal document the button only shows this message.
  EXPECT_EQ(messages.shown.value(0), "この機能は合計請求モード以外では使用できません。");
  EXPECT_FALSE(dialogSeen);

  const struct {
    const char* button;
    const char* caption;
    const char* file;
    const char* text;
  } sheets[] = {
      {"BtnRyosyu", "領収書印刷", "receipt.pdf", "38,500※"},
      {"BtnFax", "FAX送信状印刷", "fax.pdf", "FAX送信のご案内"},
  };
  // For each sheet: the save path is scripted, the dialog's caption is recorded, and its PDF
  // button is pressed inside the modal loop.
  for (const auto& s : sheets) {
    const QString out = dir.filePath(s.file);
    // Scripts the answer to the save-file question, so the PDF goes to this path.
    messages.SaveAs(out);
    QString caption;
    QTimer::singleShot(0, [&] {
      if (auto* dialog = qobject_cast<TFormPrintBase*>(QApplication::activeModalWidget())) {
        caption = dialog->windowTitle();
        dialog->BtnPdf->click();
      }
    });
    window.findChild<QAction*>(s.button)->trigger();
    EXPECT_EQ(caption, QString::fromUtf8(s.caption));
    ASSERT_TRUE(QFile::exists(out)) << s.file << messages.errors.join('\n').toStdString();
    qmtest::ExpectValidPdf(out);
    // Spaces are removed before searching, so the match does not depend on how the extracted text
    // happens to be spaced.
    EXPECT_TRUE(qmtest::PdfText(out).remove(' ').contains(QString::fromUtf8(s.text)))
        << s.file << qmtest::PdfText(out).toStdString();
  }

  // In total-claim mode the total invoice opens its dialog.
  qmtest::EditDocument(window, [](TMxEstimateObjectList& d) { d.SetTotalClaimMode(true); });
  const QString out = dir.filePath("total.pdf");
  messages.SaveAs(out);
  QTimer::singleShot(0, [&] {
    if (auto* dialog = qobject_cast<TFormPrintTotalClaim*>(QApplication::activeModalWidget())) {
      // The amount is never left, yet the job still reads it, as the amount tests show.
      dialog->EdtPreClaim->setText("1,000");
      dialog->BtnPdf->click();
    }
  });
  window.findChild<QAction*>("BtnGoukeiSeikyu")->trigger();
  ASSERT_TRUE(QFile::exists(out)) << messages.errors.join('\n').toStdString();
  EXPECT_TRUE(qmtest::PdfText(out).contains("39,500")) << qmtest::PdfText(out).toStdString();  // 1,000 + 38,500
  EXPECT_TRUE(messages.errors.isEmpty()) << messages.errors.join('\n').toStdString();
}

}  // namespace qm::ui

namespace qm::ui {
namespace {

// 振込先を印刷する of the total invoice: on for a profile whose chosen account is filled
// in, until print.ini says otherwise.
TEST_F(SlipDialogTest, TotalInvoicePrintsTheBankAccountOfAProfileThatHasOne) {
  // Only the second profile's first account is filled in.
  companies_.CampanyInfoArray(1).PayBankAccount(0).SetBankName("かしわ銀行");
  companies_.CampanyInfoArray(1).PayBankAccount(0).SetBankNo("当座 1111111");
  doc_.SetTotalClaimMode(true);
  total_.FormShow(doc_, config_, companies_);
  EXPECT_FALSE(total_.ChBPrintBank->isChecked());  // the first profile has no account
  total_.CBCustomerInfo->setCurrentIndex(1);
  // Switching to a profile with a filled account turns the box on.
  EXPECT_TRUE(total_.ChBPrintBank->isChecked());
  // The bank name appears in the page that the job builds.
  EXPECT_NE(total_.Job().MakePage(0).Describe().find("かしわ銀行"), std::string::npos);
  total_.BtnPrint->click();
  EXPECT_EQ(ReadIni().ReadString("GOUKEI_SEIKYU", "PRINT_BANK", ""), "1");

  // print.ini is written by hand in CP932 with CRLF lines, storing an explicit PRINT_BANK=0 and
  // the profile chosen by its shown name rather than its index.
  QFile seed(QString::fromStdString(Ini()));
  ASSERT_TRUE(seed.open(QIODevice::WriteOnly));
  seed.write(QByteArray::fromStdString(cp932::Encode("[GOUKEI_SEIKYU]\r\nPRINT_BANK=0\r\nCUSTOMER_INFO=会社情報2\r\n").bytes));
  seed.close();
  // The saved profile name selects index 1 again, and the stored 0 overrides the default that a
  // filled account would give.
  total_.FormShow(doc_, config_, companies_);
  EXPECT_EQ(total_.CBCustomerInfo->currentIndex(), 1);
  EXPECT_FALSE(total_.ChBPrintBank->isChecked());
  EXPECT_EQ(total_.Job().MakePage(0).Describe().find("かしわ銀行"), std::string::npos);
}

// The receipt and the total invoice offer the profile's registration number, each with its own
// saved tick; the FAX sheet does not.
TEST_F(SlipDialogTest, ReceiptAndTotalInvoiceOfferTheRegistrationNumber) {
  companies_.CampanyInfoArray(0).SetRegistNo("T1234567890123");
  receipt_.FormShow(doc_, companies_, config_);
  // isVisibleTo is used because the dialog itself is not shown on screen during the test.
  ASSERT_TRUE(receipt_.ChkPrintRegistNo->isVisibleTo(&receipt_));
  // Ticked by default once the chosen profile has a number; the page text puts 登録番号 and the number
  // together, separated by a space.
  EXPECT_TRUE(receipt_.ChkPrintRegistNo->isChecked());
  EXPECT_NE(receipt_.Job().MakePage(0).Describe().find("登録番号 T1234567890123"), std::string::npos);
  // click() unticks it, and the page then carries no 登録番号 at all.
  receipt_.ChkPrintRegistNo->click();
  EXPECT_EQ(receipt_.Job().MakePage(0).Describe().find("登録番号"), std::string::npos);
  receipt_.BtnPrint->click();
  EXPECT_EQ(ReadIni().ReadString("RYOSYU", "PRINT_REGIST_NO", ""), "0");
  receipt_.FormShow(doc_, companies_, config_);
  EXPECT_FALSE(receipt_.ChkPrintRegistNo->isChecked());

  // The total invoice has its own key and starts ticked, whatever the receipt saved.
  total_.FormShow(doc_, config_, companies_);
  ASSERT_TRUE(total_.ChkPrintRegistNo->isVisibleTo(&total_));
  EXPECT_TRUE(total_.ChkPrintRegistNo->isChecked());
  total_.BtnPrint->click();
  EXPECT_EQ(ReadIni().ReadString("GOUKEI_SEIKYU", "PRINT_REGIST_NO", ""), "1");
  // The FAX cover sheet is no bill.
  fax_.FormShow(doc_, companies_, config_);
  EXPECT_FALSE(fax_.ChkPrintRegistNo->isVisibleTo(&fax_));
  EXPECT_TRUE(messages_.errors.isEmpty()) << messages_.errors.join('\n').toStdString();
}

}  // namespace
}  // namespace qm::ui
