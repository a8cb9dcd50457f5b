// The estimate-family print dialog against a temporary data folder, and printing into a
// PDF file through Qt's print support (the same path a real printer takes).
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QUrl>

#include "base/amount_text.h"
#include "base/cp932.h"
#include "base/ini_file.h"
#include "support/images.h"
#include "support/key_table.h"
#include "support/pdf_readers.h"
#include "support/pdf_tools.h"
#include "ui/support/scripted_messages.h"
#include "ui/support/window_tests.h"
#include "ui/app/main_window.h"
#include "ui/print/print_commands.h"
#include "ui/print/print_dialog.h"
#include "print/qualified_invoice.h"
#include "print/printer_output.h"

namespace qm::ui {
namespace {

// Builds one estimate line with quantity 1 and unit price 100 yen, named from n, and runs DoCalc
// so its amount is computed before the list sees it. A taxless line is what forces the dialog's
// no-tax choice in the tax tests.
std::unique_ptr<TMxEstimateObject> PricedLine(int n, bool taxless = false) {
  auto line = std::make_unique<TMxEstimateObject>();
  line->SetName("品" + std::to_string(n));
  line->SetNum(Currency::FromYen(1));
  line->SetPrice(Currency::FromYen(100));
  line->SetTaxless(taxless);
  line->DoCalc();
  return line;
}

// Each test gets a fresh temporary folder. The config and the company manager take its img folder
// as their root, and the dialog reads and writes print.ini there. dir_ is declared first so its
// paths exist when the initializer list builds the other members.
class PrintDialogTest : public ::testing::Test {
 protected:
  // Members are built in declaration order, so dir_ already has a path here. The img folder itself
  // is only created in the body, after the members that were given its path.
  PrintDialogTest()
      : config_(dir_.filePath("img").toStdString()),
        companies_(dir_.filePath("img").toStdString()),
        dialog_(Ini()) {
    QDir(dir_.path()).mkpath("img");
    config_.LoadConfig(dir_.filePath("conf.ini").toStdString());
  }

  // print.ini sits in the temporary folder, so every test starts without stored choices unless it
  // seeds the file first.
  std::string Ini() const { return dir_.filePath("print.ini").toStdString(); }

  // Line names go on from the current count, so repeated calls keep names unique: two calls of 1
  // give 品1 and 品2. The list's DoCalc then recomputes the document totals over all lines.
  void AddLines(int count, bool taxless = false) {
    for (int i = 0; i < count; ++i) doc_.Add(PricedLine(doc_.Count() + 1, taxless));
    doc_.DoCalc();
  }

  // PrepareForKind runs before FormShow, so calling Show again with another kind reuses the same
  // dialog. The tests rely on that to check that each show resets the controls and reloads that
  // kind's section.
  void Show(TChartType kind) {
    dialog_.PrepareForKind(kind);
    dialog_.FormShow(doc_, config_, companies_, kind);
  }

  // Loads the file fresh from disk on each call, so a check sees what the dialog last saved and
  // not a cached copy.
  IniFile ReadIni() const { return IniFile::Load(Ini()); }

  QTemporaryDir dir_;
  // Collects the messages the code under test reports; the tests assert on its errors and fail if
  // any were raised.
  qmtest::ScriptedMessages messages_;
  TMxConfigInfo config_;
  TMxCampanyInfoManager companies_;
  TMxEstimateObjectList doc_;
  // The dialog is constructed once with the print.ini path and is shown many times per test
  // through Show.
  TFormPrintMitsu dialog_;
};

// Table-driven: for each kind, the caption and which control groups are visible. The flags are
// seals, bank, swap, tax and totals, in that order.
TEST_F(PrintDialogTest, CaptionAndVisibleControlsFollowTheKind) {
  AddLines(1);
  struct Case {
    TChartType kind;
    const char* caption;
    bool seals, bank, swap, tax, totals;
  };
  // The bills (bank) are also the kinds that offer 請求金額を税込で表示する.
  const Case cases[] = {
      {TChartType::tcMitumori, "見積書印刷", true, false, false, true, true},
      {TChartType::tcTankaMitumori, "単価見積書印刷", true, false, false, false, false},
      {TChartType::tcNouhin, "納品書印刷", true, false, false, true, true},
      {TChartType::tcSeikyu, "請求書印刷", true, true, false, true, true},
      {TChartType::tcJyuryou, "受領書印刷", false, false, true, true, true},
      {TChartType::tcSeikyuMeisai, "請求明細書印刷", true, true, false, true, true},
      {TChartType::tcKoujiUtiwake, "内訳書印刷", true, false, false, true, true},
      {TChartType::tcZairyouhiUtiwake, "材料費等内訳書印刷", true, false, false, false, false},
  };
  // All kinds go through one dialog in turn, so a control hidden for one kind must come back for
  // the next. This checks the reset, not only the first show.
  for (const Case& c : cases) {
    Show(c.kind);
    // isVisibleTo(&dialog_) asks whether a control would be visible relative to the dialog. That
    // answers even though the dialog itself is never put on screen here.
    EXPECT_EQ(dialog_.windowTitle(), QString::fromUtf8(c.caption));
    EXPECT_EQ(dialog_.CBCheckStamp->isVisibleTo(&dialog_), c.seals) << c.caption;
    EXPECT_EQ(dialog_.EdtCheckStampMsg->isVisibleTo(&dialog_), c.seals) << c.caption;
    EXPECT_EQ(dialog_.CBPayBank->isVisibleTo(&dialog_), c.bank) << c.caption;
    EXPECT_EQ(dialog_.ChkPrintBank->isVisibleTo(&dialog_), c.bank) << c.caption;
    // The include-tax box shares the bank flag, so it appears exactly for 請求書 and 請求明細書.
    EXPECT_EQ(dialog_.ChkGrandTotalIncludeTax->isVisibleTo(&dialog_), c.bank) << c.caption;
    EXPECT_EQ(dialog_.ChkChangeSR->isVisibleTo(&dialog_), c.swap) << c.caption;
    EXPECT_EQ(dialog_.RBTaxExclusive->isVisibleTo(&dialog_), c.tax) << c.caption;
    EXPECT_EQ(dialog_.ChkPrintGrandTotalFrame->isVisibleTo(&dialog_), c.totals) << c.caption;
    EXPECT_EQ(dialog_.ChkPrintSubtotalTotal->isVisibleTo(&dialog_), c.totals) << c.caption;
    // The item columns only for the kinds that print item lines.
    for (QCheckBox* item : {dialog_.ChkPrintNote, dialog_.ChkPrintFreeEdit, dialog_.ChkPrintCost, dialog_.ChkPrintBunrui})
      EXPECT_EQ(item->isVisibleTo(&dialog_), c.kind != TChartType::tcZairyouhiUtiwake) << c.caption;
    // Shown for every kind.
    EXPECT_TRUE(dialog_.CBCustomerInfo->isVisibleTo(&dialog_));
    // Customer profile and charge-name boxes are expected for all eight kinds in the table.
    EXPECT_TRUE(dialog_.ChkPrintName->isVisibleTo(&dialog_));
  }
}

// No print.ini exists yet, so every value checked here is the built-in default for a bill (請求書).
TEST_F(PrintDialogTest, FirstUseDefaults) {
  AddLines(1);
  Show(TChartType::tcSeikyu);
  EXPECT_FALSE(dialog_.ChkPrintDirection->isChecked());
  EXPECT_EQ(dialog_.CBPaperSize->currentText(), "A4");
  // The paper combo and the dialog's own A4 query must agree on the default.
  EXPECT_TRUE(dialog_.PaperA4());
  for (QCheckBox* on : {dialog_.ChkPrintStampArea, dialog_.ChkPrintGrandTotalFrame, dialog_.ChkPrintGrandTotal,
                        dialog_.ChkPrintSubtotalTotal, dialog_.ChkPrintFreeEdit, dialog_.ChkPrintBunrui,
                        dialog_.ChkPrintNote, dialog_.ChkGrandTotalIncludeTax})
    EXPECT_TRUE(on->isChecked()) << on->objectName().toStdString();
  // No cost on a first print; no bank account for a profile that has none.
  for (QCheckBox* off : {dialog_.ChkPrintCopy, dialog_.ChkPrintPic, dialog_.ChkPrintBank, dialog_.ChkChangeSR,
                         dialog_.ChkPrintName, dialog_.ChkPrintCost})
    EXPECT_FALSE(off->isChecked()) << off->objectName().toStdString();
  // The seal-caption default is a full-width-spaced text. The seal list starts on its no-print
  // entry.
  EXPECT_EQ(dialog_.EdtCheckStampMsg->text(), "検　印");
  EXPECT_EQ(dialog_.CBCheckStamp->currentText(), "印刷なし");
  EXPECT_EQ(dialog_.CBCustomerInfo->currentText(), "会社情報1");
  EXPECT_EQ(dialog_.CBPayBank->currentText(), "振込先情報1");
  // Without a printer the dialog says so and still previews.
  EXPECT_EQ(dialog_.LblNoPrinter->isVisibleTo(&dialog_), !dialog_.HasPrinter());
  // Preview and PDF output stay enabled without a printer.
  EXPECT_TRUE(dialog_.BtnPreview->isEnabled());
  EXPECT_TRUE(dialog_.BtnPdf->isEnabled());
}

// The seed holds two sections. MITSU must load into the estimate dialog, and NOUHIN must survive
// every save untouched.
TEST_F(PrintDialogTest, PrintWritesTheSectionAndCancelLeavesItAlone) {
  AddLines(1);
  // The file is written byte for byte: the settings text is encoded to Shift-JIS first, so the
  // non-ASCII profile name round-trips through IniFile.
  QFile seed(dir_.filePath("print.ini"));
  ASSERT_TRUE(seed.open(QIODevice::WriteOnly));
  // print.ini is Shift-JIS, as every settings file.
  seed.write(QByteArray::fromStdString(
      cp932::Encode("[NOUHIN]\r\nPRINT_NOTE=0\r\n[MITSU]\r\nPRINT_COST=1\r\nCUSTOMER_INFO=会社情報3\r\n").bytes));
  seed.close();

  // The stored PRINT_COST=1 and the third profile name are loaded over the defaults when the
  // estimate opens.
  Show(TChartType::tcMitumori);
  EXPECT_TRUE(dialog_.ChkPrintCost->isChecked());
  EXPECT_EQ(dialog_.CBCustomerInfo->currentText(), "会社情報3");
  dialog_.ChkPrintCopy->setChecked(true);
  // Cancel must not save the ticked copy box. The asserts below check that nothing of the MITSU
  // choices was stored.
  dialog_.BtnCancel->click();
  EXPECT_EQ(dialog_.result(), static_cast<int>(ModalResult::Cancel));
  IniFile ini = ReadIni();
  // PRINT_COPY is absent even though the box was ticked before cancelling.
  EXPECT_FALSE(ini.HasKey("MITSU", "PRINT_COPY"));
  EXPECT_EQ(ini.ReadString("MITSU", "PRINT_COST", ""), "1");
  EXPECT_EQ(ini.ReadString("NOUHIN", "PRINT_NOTE", ""), "0");
  EXPECT_TRUE(ini.HasKey("SETTING", "YOKO"));  // the copy box wrote it

  // Reopened from disk, so the copy box starts unticked again and is ticked anew before printing.
  Show(TChartType::tcMitumori);
  dialog_.ChkPrintCopy->setChecked(true);
  dialog_.CBPaperSize->setCurrentText("B5");
  dialog_.EdtCheckStampMsg->setText("確認");
  // Print saves the whole MITSU section, including the paper size, seal caption and the profile
  // loaded from the seed.
  dialog_.BtnPrint->click();
  EXPECT_EQ(dialog_.result(), static_cast<int>(ModalResult::Ok));
  ini = ReadIni();
  EXPECT_EQ(ini.ReadString("MITSU", "PRINT_COPY", ""), "1");
  EXPECT_EQ(ini.ReadString("MITSU", "PAPER_SIZE", ""), "B5");
  EXPECT_EQ(ini.ReadString("MITSU", "CHECK_STAMP_MSG", ""), "確認");
  EXPECT_EQ(ini.ReadString("MITSU", "CUSTOMER_INFO", ""), "会社情報3");
  // A save of one kind rewrites only its own section; the delivery-slip value seeded earlier is
  // kept.
  EXPECT_EQ(ini.ReadString("NOUHIN", "PRINT_NOTE", ""), "0");
  // The estimate has no bank box: PRINT_BANK waits, as PRINT_REGIST_NO does.
  EXPECT_FALSE(ini.HasKey("MITSU", "PRINT_BANK"));
  // After one print the estimate section holds exactly this many keys. Any extra key written by a
  // control that the estimate does not show would change the count.
  EXPECT_EQ(ini.Keys("MITSU").size(), 21u);
}

// Plain ASCII needs no Shift-JIS encoding. The seed says landscape globally but portrait for the
// estimate.
TEST_F(PrintDialogTest, OptionBoxesRewriteYokoAndTheSavedDirectionWins) {
  AddLines(1);
  QFile seed(dir_.filePath("print.ini"));
  ASSERT_TRUE(seed.open(QIODevice::WriteOnly));
  seed.write("[SETTING]\r\nYOKO=1\r\n[MITSU]\r\nPRINT_DIRECTION=0\r\n");
  seed.close();
  Show(TChartType::tcMitumori);
  // YOKO opened the box landscape; the kind's own direction, loaded after it, wins.
  EXPECT_FALSE(dialog_.Landscape());
  // Loading ended in portrait, and YOKO was rewritten to match, so the global flag follows the
  // last loaded direction.
  EXPECT_EQ(ReadIni().ReadString("SETTING", "YOKO", ""), "0");
  // The dialog's printer takes the same orientation as the direction box.
  EXPECT_EQ(dialog_.Printer().pageLayout().orientation(), QPageLayout::Portrait);

  // The SETTING section is erased to see whether a click writes YOKO again.
  IniFile ini = ReadIni();
  ini.EraseSection("SETTING");
  ini.Save(Ini());
  dialog_.ChkPrintCost->click();  // not the landscape box, still rewrites YOKO
  EXPECT_EQ(ReadIni().ReadString("SETTING", "YOKO", ""), "0");
  // Ticking the landscape box writes YOKO=1 and turns the printer's page layout to landscape at
  // once.
  dialog_.ChkPrintDirection->click();
  EXPECT_EQ(ReadIni().ReadString("SETTING", "YOKO", ""), "1");
  EXPECT_EQ(dialog_.Printer().pageLayout().orientation(), QPageLayout::Landscape);
  // The charge-name box has no such effect.
  ini = ReadIni();
  ini.EraseSection("SETTING");
  ini.Save(Ini());
  dialog_.ChkPrintName->click();
  EXPECT_FALSE(ReadIni().HasSection("SETTING"));
}

// Two taxless lines make the whole document taxless, so only 税なし can be chosen.
TEST_F(PrintDialogTest, TaxChoiceIsForcedByTheDocument) {
  AddLines(2, /*taxless=*/true);
  Show(TChartType::tcMitumori);
  EXPECT_TRUE(dialog_.RBNoTax->isChecked());
  EXPECT_TRUE(dialog_.RBNoTax->isEnabled());
  EXPECT_FALSE(dialog_.RBTaxExclusive->isEnabled());
  EXPECT_FALSE(dialog_.RBTaxIncluded->isEnabled());
  // Settings() reports the forced choice, not only the radio state.
  EXPECT_EQ(dialog_.Settings().tax, TTaxChoice::NoTax);

  // One taxed line joins the two taxless ones. The document is no longer all taxless, so no-tax is
  // disabled and tax-exclusive is the default.
  AddLines(1);
  Show(TChartType::tcMitumori);
  EXPECT_TRUE(dialog_.RBTaxExclusive->isChecked());
  EXPECT_FALSE(dialog_.RBNoTax->isEnabled());
  EXPECT_TRUE(dialog_.RBTaxIncluded->isEnabled());

  // In tax-included input mode only the included choice is left, and Settings() follows it.
  doc_.SetTaxInputModeIncludeTax(true);
  Show(TChartType::tcMitumori);
  EXPECT_TRUE(dialog_.RBTaxIncluded->isChecked());
  EXPECT_FALSE(dialog_.RBTaxExclusive->isEnabled());
  EXPECT_FALSE(dialog_.RBNoTax->isEnabled());
  EXPECT_EQ(dialog_.Settings().tax, TTaxChoice::Included);

  // Pictures are not offered in total-claim mode.
  EXPECT_TRUE(dialog_.ChkPrintPic->isVisibleTo(&dialog_));
  // Total-claim mode hides the picture box on the next show, though it was visible on this one.
  doc_.SetTotalClaimMode(true);
  Show(TChartType::tcMitumori);
  EXPECT_FALSE(dialog_.ChkPrintPic->isVisibleTo(&dialog_));
}

// Only the second profile (index 1) uses a logo image. The charge-name box is enabled or disabled
// on each change of the profile combo, not only on show.
TEST_F(PrintDialogTest, ALogoProfileDisablesTheChargeName) {
  AddLines(1);
  companies_.CampanyInfoArray(1).SetChkUseLogoImage(true);
  Show(TChartType::tcMitumori);
  EXPECT_TRUE(dialog_.ChkPrintName->isEnabled());
  dialog_.CBCustomerInfo->setCurrentIndex(1);
  EXPECT_FALSE(dialog_.ChkPrintName->isEnabled());
  // The combo index is taken as the company index as it stands: index 1 is profile 2.
  EXPECT_EQ(dialog_.Settings().companyIndex, 1);
  dialog_.CBCustomerInfo->setCurrentIndex(2);
  EXPECT_TRUE(dialog_.ChkPrintName->isEnabled());
}

// Seal names exist for slots 1 and 3 of the config, and image files only for slots 0 and 2. The
// list below therefore has three entries: the no-print entry plus the two seals whose files exist.
TEST_F(PrintDialogTest, SealListsNameExistingSealsAndDrawTheSlotTheyName) {
  AddLines(1);
  config_.SetNatsuinName1("社長");
  config_.SetNatsuinName3("課長");
  for (int slot : {0, 2}) ASSERT_TRUE(qmtest::WriteImageFile(config_.StampFileName(slot), "bmp", 4, 4));
  Show(TChartType::tcMitumori);
  ASSERT_EQ(dialog_.CBCheckStamp->count(), 3);
  // The entry at index 2 is the seal of slot 2, shown under its configured name.
  EXPECT_EQ(dialog_.CBPersonalStamp->itemText(2), "課長");
  dialog_.CBCheckStamp->setCurrentIndex(2);
  dialog_.CBPersonalStamp->setCurrentIndex(1);
  // Combo indices map to slots: index 2 is slot 2, and index 1 on the personal list is slot 0, the
  // first seal with a file. Index 0 is no seal.
  EXPECT_EQ(dialog_.Settings().checkStampSlot, 2);
  EXPECT_EQ(dialog_.Settings().personalStampSlot, 0);
  dialog_.BtnPrint->click();
  // The check seal is stored by its name, not by its index or slot number.
  EXPECT_EQ(ReadIni().ReadString("MITSU", "CHECK_STAMP", ""), "課長");
}

// Pages of a PDF file as pdfinfo reads them.
int PdfPages(const QString& path, QString* info = nullptr) {
  // Runs the external pdfinfo tool and parses its text output. Waits up to 30 seconds; a timeout,
  // or a tool that never ran, gives -1.
  QProcess p;
  p.start("pdfinfo", {path});
  if (!p.waitForFinished(30000)) return -1;
  const QString out = QString::fromUtf8(p.readAllStandardOutput());
  // The full output is handed back on request so failed size checks can print it.
  if (info) *info = out;
  for (const QString& line : out.split('\n'))
    if (line.startsWith("Pages:")) return line.mid(6).trimmed().toInt();
  // -1 also when no Pages line was found, so a caller's count comparison then fails.
  return -1;
}

// Pictures on three of the 70 lines add picture pages, and the copy box adds copies; both are on
// for the first job.
TEST_F(PrintDialogTest, PrintingThroughQtPrintSupportGivesEveryPageOfTheJob) {
  AddLines(70);  // three item pages in portrait
  for (int i : {0, 5, 9}) doc_.Items(i).Pic().Assign(PictureKind::Png, qmtest::EncodedImage("png", 60, 40));
  Show(TChartType::tcMitumori);
  dialog_.ChkPrintPic->setChecked(true);
  dialog_.ChkPrintCopy->setChecked(true);

  // A QPrinter in PdfFormat writes to a file. PrintJobOn draws the dialog's current job onto
  // whatever printer it is given.
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(dir_.filePath("job.pdf"));
  PrintJobOn(printer, dialog_.Job());
  // PrintJobOn also sets the document name of the job on the printer.
  EXPECT_EQ(printer.docName(), "Velora Quillmark");
  QString info;
  // With pictures and the copy box, the job gives 10 pages in portrait A4.
  EXPECT_EQ(PdfPages(dir_.filePath("job.pdf"), &info), 10);
  // The page size is A4 in points, accepted either with decimals or rounded, since pdfinfo output
  // is matched as text.
  EXPECT_TRUE(info.contains("595.276 x 841.89") || info.contains("595 x 842")) << info.toStdString();

  // Landscape B5 without pictures or copy: 70 lines take 2 + ceil(30 / 30) pages.
  dialog_.ChkPrintPic->setChecked(false);
  // Pictures and copy off, landscape on and B5 paper. Job() is taken again after the change, so
  // the new job reflects these controls.
  dialog_.ChkPrintCopy->setChecked(false);
  dialog_.ChkPrintDirection->setChecked(true);
  dialog_.CBPaperSize->setCurrentText("B5");
  QPrinter b5(QPrinter::HighResolution);
  b5.setOutputFormat(QPrinter::PdfFormat);
  b5.setOutputFileName(dir_.filePath("b5.pdf"));
  PrintJobOn(b5, dialog_.Job());
  EXPECT_EQ(PdfPages(dir_.filePath("b5.pdf"), &info), 3);
  // JIS B5 (182 × 257 mm), landscape.
  EXPECT_TRUE(info.contains("729 x 516")) << info.toStdString();
}

// Each control of the dialog, changed alone, changes exactly its own key of print.ini.
TEST_F(PrintDialogTest, EachControlWritesExactlyItsOwnKey) {
  // Two seal files exist, so both stamp combos have more than one entry to step through.
  AddLines(1);
  for (int slot : {0, 1}) ASSERT_TRUE(qmtest::WriteImageFile(config_.StampFileName(slot), "bmp", 8, 8));
  config_.LoadConfig(dir_.filePath("conf.ini").toStdString());
  // Steps to the next entry and wraps to 0 after the last. With three entries and index 2 current,
  // it goes to index 0, so any box with two or more entries changes.
  const auto nextEntry = [](QComboBox* box) { box->setCurrentIndex((box->currentIndex() + 1) % box->count()); };
  // Each control, by object name, against the one key of the SEIKYU section it must change when it
  // alone changes.
  struct Case {
    const char* control;
    const char* key;
  } cases[] = {
      {"CBCheckStamp", "CHECK_STAMP"},
      {"EdtCheckStampMsg", "CHECK_STAMP_MSG"},
      {"CBPersonalStamp", "PERSONAL_STAMP"},
      {"CBCustomerInfo", "CUSTOMER_INFO"},
      {"CBPayBank", "PAY_BANK"},
      {"CBPaperSize", "PAPER_SIZE"},
      {"ChkPrintName", "PRINT_NAME"},
      {"ChkPrintStampArea", "PRINT_STAMP_AREA"},
      {"ChkPrintDirection", "PRINT_DIRECTION"},
      {"ChkPrintNote", "PRINT_NOTE"},
      {"ChkPrintBank", "PRINT_BANK"},
      {"ChkChangeSR", "CHANGE_SR"},
      {"ChkPrintCopy", "PRINT_COPY"},
      {"ChkPrintGrandTotalFrame", "PRINT_GRAND_TOTAL_FRAME"},
      {"ChkPrintGrandTotal", "PRINT_GRAND_TOTAL"},
      {"ChkPrintSubtotalTotal", "PRINT_SUBTOTAL_TOTAL"},
      {"ChkPrintFreeEdit", "PRINT_FREEEDIT"},
      {"ChkPrintCost", "PRINT_COST"},
      {"ChkPrintPic", "PRINT_PIC"},
      {"ChkPrintBunrui", "PRINT_BUNRUI"},
      {"ChkGrandTotalIncludeTax", "GRAND_TOTAL_INCLUDE_TAX"},
  };
  // A first print writes the complete section. The baseline below then already holds every key,
  // and a later change shows up as exactly one changed key, not as many newly added defaults.
  Show(TChartType::tcSeikyu);
  dialog_.BtnPrint->click();
  // Each case reopens the dialog from the saved file, so it starts from what the last print
  // stored, and takes a fresh snapshot before it changes anything.
  for (const Case& c : cases) {
    const auto before = qmtest::SectionValues(ReadIni(), "SEIKYU");
    Show(TChartType::tcSeikyu);
    // Looked up by objectName, so the table strings must match the widgets' object names exactly.
    QWidget* control = dialog_.findChild<QWidget*>(c.control);
    ASSERT_NE(control, nullptr) << c.control;
    // A tick box is flipped, a combo steps one entry, and an edit gets one character appended.
    // Each gives a value that differs from the stored one.
    if (auto* check = qobject_cast<QCheckBox*>(control)) check->setChecked(!check->isChecked());
    else if (auto* box = qobject_cast<QComboBox*>(control)) nextEntry(box);
    else if (auto* edit = qobject_cast<QLineEdit*>(control)) edit->setText(edit->text() + "印");
    dialog_.BtnPrint->click();
    // ChangedKeys compares the section before and after. Only the case's own key may differ, so a
    // control that also rewrote another key fails here.
    EXPECT_EQ(qmtest::ChangedKeys(before, qmtest::SectionValues(ReadIni(), "SEIKYU")), std::vector<std::string>{c.key})
        << c.control;
  }
  // Errors would come from a failed save or an unexpected message during all 22 prints.
  EXPECT_TRUE(messages_.errors.isEmpty()) << messages_.errors.join('\n').toStdString();
}

// The main window gets the temporary folder as data folder and a history file there. print.ini is
// later looked for in the same folder.
TEST(PrintButtonsTest, EachButtonOpensTheDialogForItsKind) {
  QTemporaryDir dir;
  qmtest::ScriptedMessages messages;
  TFormMain window({dir.path().toStdString(), dir.filePath("history.ini").toStdString()});
  // Each toolbar action's object name, against the caption its dialog must open with.
  const std::pair<const char*, const char*> buttons[] = {
      {"BtnMitsu", "見積書印刷"},           {"BtnTankaMitsu", "単価見積書印刷"}, {"BtnNouhin", "納品書印刷"},
      {"BtnSeikyu", "請求書印刷"},          {"BtnSeikyuMeisai", "請求明細書印刷"},
      {"BtnJyuryou", "受領書印刷"},         {"BtnKoujiUtiwake", "内訳書印刷"},
      {"BtnZairyouhiUtiwake", "材料費等内訳書印刷"}};
  for (const auto& [name, caption] : buttons) {
    QAction* action = window.findChild<QAction*>(name);
    ASSERT_NE(action, nullptr) << name;
    // The actions must be enabled on a fresh document for trigger() to open anything.
    EXPECT_TRUE(action->isEnabled()) << name;
    QString seen;
    // trigger() opens the dialog modally and only returns once it closes. The zero-delay timer
    // runs inside that modal loop, reads the caption and cancels. If no modal dialog is open, seen
    // stays empty and the comparison fails.
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<TFormPrintMitsu*>(QApplication::activeModalWidget());
      if (!dialog) return;
      seen = dialog->windowTitle();
      dialog->BtnCancel->click();
    });
    action->trigger();
    EXPECT_EQ(seen, QString::fromUtf8(caption));
  }
  // Cancelling printed nothing and wrote no section.
  EXPECT_FALSE(IniFile::Load(dir.filePath("print.ini").toStdString()).HasSection("MITSU"));
  EXPECT_TRUE(messages.errors.isEmpty()) << messages.errors.join('\n').toStdString();
}

// 材料費等内訳書 stands beside 内訳書 and waits out a total-claim document, which has no
// cost breakdown.
TEST(PrintButtonsTest, TheCostBreakdownStandsBesideTheBreakdownOutsideTotalClaimMode) {
  QTemporaryDir dir;
  qmtest::ScriptedMessages messages;
  TFormMain window({dir.path().toStdString(), dir.filePath("history.ini").toStdString()});
  // The cost-breakdown action is looked up by object name and checked by its visible text.
  QAction* costs = window.findChild<QAction*>("BtnZairyouhiUtiwake");
  ASSERT_NE(costs, nullptr);
  EXPECT_EQ(costs->text(), QStringLiteral("材料費等内訳書"));
  const QList<QAction*> bar = window.findChild<QToolBar*>()->actions();
  // The action after 内訳書 on the toolbar must be the cost breakdown. value() returns null for an
  // index past the end, so a missing neighbour fails the comparison instead of crashing.
  EXPECT_EQ(bar.value(bar.indexOf(window.findChild<QAction*>("BtnKoujiUtiwake")) + 1), costs);
  // The document is edited through the window, and RefreshMainForm re-evaluates which actions are
  // enabled.
  qmtest::EditDocument(window, [](TMxEstimateObjectList& d) { d.SetTotalClaimMode(true); });
  window.RefreshMainForm();
  EXPECT_FALSE(costs->isEnabled());
  EXPECT_TRUE(window.findChild<QAction*>("BtnKoujiUtiwake")->isEnabled());
}

// PDF出力 from the main window: the file goes where the save dialog points; an existing
// file is replaced only when the user says so; a folder that cannot be written gives the
// writer's error and nothing is left there.
TEST(PrintButtonsTest, PdfOutputWritesWhereTheSaveDialogPoints) {
  QTemporaryDir dir;
  qmtest::ScriptedMessages messages;
  TFormMain window({dir.path().toStdString(), dir.filePath("history.ini").toStdString()});
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  // The first line is given a 35,000 yen amount so the PDF text can be searched for it.
  qmtest::EditDocument(window, [&](TMxEstimateObjectList& doc) {
    doc.Items(0).SetName("足場");
    doc.Items(0).SetTotalPrice(Currency::FromYen(35000));
    doc.DoCalc();
  });
  QAction* button = window.findChild<QAction*>("BtnMitsu");
  // Queues a click on the PDF button for when the dialog's modal loop runs, then opens the
  // estimate dialog through its action.
  const auto pdfFromDialog = [&] {
    QTimer::singleShot(0, [] {
      if (auto* dialog = qobject_cast<TFormPrintMitsu*>(QApplication::activeModalWidget())) dialog->BtnPdf->click();
    });
    button->trigger();
  };
  const QString out = dir.filePath("見積.pdf");
  // The confirmation shows the path with native separators, after a CR-LF line break.
  const QString written = QStringLiteral("PDFファイルを書き出しました。\r\n") + QDir::toNativeSeparators(out);
  // SaveAs scripts the path the save dialog returns, and Reply scripts the button pressed on the
  // next question, here the one that closes.
  messages.SaveAs(out);
  messages.Reply("閉じる");
  pdfFromDialog();
  ASSERT_TRUE(QFile::exists(out)) << messages.errors.join('\n').toStdString();
  qmtest::ExpectValidPdf(out);
  // The amount appears comma-grouped in the PDF's extracted text.
  EXPECT_TRUE(qmtest::PdfText(out).contains("35,000"));
  ASSERT_EQ(messages.saveRequests.size(), 1);
  // The save request starts with the filter as description, extension and separator; the proposed
  // path follows it.
  EXPECT_TRUE(messages.saveRequests[0].startsWith("PDFファイル(*.pdf)|pdf|"));
  EXPECT_EQ(messages.asked, QStringList{written});

  // Kept: the old bytes stay, and nothing is said to be written. Replaced: the new
  // document is in it.
  QFile::remove(out);
  QFile old(out);
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  old.write("old");
  old.close();
  messages.asked.clear();
  messages.SaveAs(out);
  // Answer(false) declines the overwrite question. Neither the file nor any confirmation may
  // follow.
  messages.Answer(false);
  pdfFromDialog();
  // The overwrite question names the file only, not its folder.
  EXPECT_EQ(messages.asked, QStringList{"見積.pdf は既に存在します。\r\n上書きしますか？"});
  EXPECT_EQ(qmtest::ReadFileBytes(out), "old");
  // Declining left the file as it was; accepting replaces it with a valid PDF and confirms as
  // before.
  messages.SaveAs(out);
  messages.Answer(true);
  messages.Reply("閉じる");
  pdfFromDialog();
  qmtest::ExpectValidPdf(out);
  EXPECT_EQ(messages.asked.last(), written);

  // Cancelled: nothing written, nothing said.
  const QStringList before = QDir(dir.path()).entryList(QDir::Files);
  messages.asked.clear();
  pdfFromDialog();
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), before);
  EXPECT_TRUE(messages.asked.isEmpty());

  // A file that cannot be written is a failure, never said to be written.
  const QString unwritable = dir.filePath("missing/folder/見積.pdf");
  messages.SaveAs(unwritable);
  pdfFromDialog();
  // One error, naming the file, and no confirmation.
  ASSERT_EQ(messages.errors.size(), 1);
  EXPECT_TRUE(messages.errors[0].contains("見積.pdf")) << messages.errors[0].toStdString();
  EXPECT_TRUE(messages.asked.isEmpty()) << messages.asked.join('\n').toStdString();
  // Nothing is left behind: no folder was created and the temporary folder's files are unchanged.
  EXPECT_FALSE(QDir(dir.filePath("missing")).exists());
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), before);
  // unexpected collects messages that no script answered. It stays empty if each question was
  // foreseen.
  EXPECT_TRUE(messages.unexpected.isEmpty()) << messages.unexpected.join('\n').toStdString();
}

// PDF出力 of the running program writes the embedded form, which poppler draws as MuPDF
// does (no box over any character), unless the settings ask for the first form.
TEST(PrintButtonsTest, PdfOutputEmbedsThePageFontUnlessTheSettingsSayOtherwise) {
  QTemporaryDir dir;
  qmtest::ScriptedMessages messages;
  // ShowMainWindow returns an empty value when the window could not be shown. The assert stops the
  // test before it would be dereferenced.
  const auto shown = qmtest::ShowMainWindow(dir);
  ASSERT_TRUE(shown);
  TFormMain& window = *shown;
  qmtest::EditDocument(window, [&](TMxEstimateObjectList& doc) {
    doc.CustomerInfo().SetCustomerCode("C-0012");
    doc.Items(0).SetName("足場 組立 ｱｼﾊﾞ");
    doc.Items(0).SetTotalPrice(Currency::FromYen(35000));
    doc.Items(1).SetName("値引き");
    // A negative line: 35,000 - 18,000 = 17,000, the total searched for below next to the discount
    // itself.
    doc.Items(1).SetTotalPrice(Currency::FromYen(-18000));
    doc.DoCalc();
  });
  const auto pdfFromDialog = [&](const QString& out) {
    messages.SaveAs(out);
    QTimer::singleShot(0, [] {
      if (auto* dialog = qobject_cast<TFormPrintMitsu*>(QApplication::activeModalWidget())) dialog->BtnPdf->click();
    });
    window.findChild<QAction*>("BtnMitsu")->trigger();
  };
  const QString embedded = dir.filePath("embedded.pdf");
  pdfFromDialog(embedded);
  ASSERT_TRUE(QFile::exists(embedded)) << messages.errors.join('\n').toStdString();
  // rfind(..., 0) only matches at offset 0, so this tests that the file starts with the version
  // header. Version 1.3 is expected for the embedded form, and 1.2 below for the other one.
  EXPECT_EQ(qmtest::ReadFileBytes(embedded).rfind("%PDF-1.3 ", 0), 0u);
  const std::vector<qmtest::PdfFontRow> fonts = qmtest::ListPdfFonts(embedded);
  ASSERT_FALSE(fonts.empty());
  // Every font the file lists must be embedded and carry a Unicode mapping, so text can be drawn
  // and extracted.
  for (const auto& f : fonts) EXPECT_TRUE(f.embedded && f.unicode) << f.name;
  // Page 1 is rendered at 144 dpi by both readers and their black pixels compared. inkA above 1000
  // proves the page is not blank, and zero pixels found only in one rendering means both draw the
  // same ink.
  const qmtest::InkComparison c = qmtest::CompareBlackInk(qmtest::RenderPdfPage(qmtest::Reader::Poppler, embedded, 1, 144),
                                                          qmtest::RenderPdfPage(qmtest::Reader::MuPdf, embedded, 1, 144));
  EXPECT_GT(c.inkA, 1000);
  EXPECT_EQ(c.onlyA, 0);
  EXPECT_EQ(c.onlyB, 0);
  const QString text = qmtest::ExtractPdfText(qmtest::Reader::Poppler, embedded);
  // The customer code line, a name with half-width katakana, the discount and the total must all
  // be extracted as text.
  for (const char* want : {"お客様コード: C-0012", "足場 組立 ｱｼﾊﾞ", "-18,000", "17,000"})
    EXPECT_TRUE(text.contains(QString::fromUtf8(want))) << want << "\n" << text.toStdString();

  // The setting is changed in the running session's config, and the next output follows it without
  // a restart.
  window.Session().Config().SetPdfEmbedFonts(false);
  const QString system = dir.filePath("system.pdf");
  pdfFromDialog(system);
  EXPECT_EQ(qmtest::ReadFileBytes(system).rfind("%PDF-1.2 ", 0), 0u);
  // In this form no font may be embedded.
  for (const auto& f : qmtest::ListPdfFonts(system)) EXPECT_FALSE(f.embedded) << f.name;
  EXPECT_TRUE(messages.errors.isEmpty()) << messages.errors.join('\n').toStdString();
}

}  // namespace
}  // namespace qm::ui

namespace qm::ui {
namespace {

// 登録番号を印刷する: on the bills only, usable only for a profile with a number, on by
// default for it, and remembered per kind once printed.
TEST_F(PrintDialogTest, RegistrationNumberBoxFollowsTheKindAndTheProfile) {
  // Only the second profile (index 1) has a registration number.
  AddLines(1);
  companies_.CampanyInfoArray(1).SetRegistNo("T1234567890123");
  // Every kind of the estimate family is shown, and the box is expected for exactly the three bill
  // kinds below.
  for (const DocumentKind& kind : DocumentKinds()) {
    if (kind.family != KindFamily::Estimate) continue;
    Show(kind.kind);
    // Here 納品書 counts as a bill as well, unlike for the bank account, which only 請求書 and 請求明細書
    // offer.
    const bool bill = kind.kind == TChartType::tcNouhin || kind.kind == TChartType::tcSeikyu ||
                      kind.kind == TChartType::tcSeikyuMeisai;
    EXPECT_EQ(dialog_.ChkPrintRegistNo->isVisibleTo(&dialog_), bill) << kind.cliName;
  }
  // Profile 1, index 0, is the default and has no number.
  Show(TChartType::tcSeikyu);
  // Profile 1 has no number: the box is off and cannot be ticked, and 印刷 stores nothing.
  EXPECT_FALSE(dialog_.ChkPrintRegistNo->isEnabled());
  EXPECT_FALSE(dialog_.ChkPrintRegistNo->isChecked());
  dialog_.BtnPrint->click();
  EXPECT_FALSE(ReadIni().HasKey("SEIKYU", "PRINT_REGIST_NO"));

  // Profile 2 has one: on by default, and stored when printed.
  Show(TChartType::tcSeikyu);
  // Changing to the profile with a number enables the box and ticks it by default.
  dialog_.CBCustomerInfo->setCurrentIndex(1);
  EXPECT_TRUE(dialog_.ChkPrintRegistNo->isEnabled());
  EXPECT_TRUE(dialog_.ChkPrintRegistNo->isChecked());
  // Options() gives the choice as an optional that is set, not merely as the box state.
  EXPECT_EQ(dialog_.Options().PrintRegistNo, std::optional<bool>(true));
  // The job prints it.
  EXPECT_TRUE(PrintJob::Chart(dialog_.Sources(), TChartType::tcSeikyu).MakePage(0).Describe().find("登録番号 T1234567890123") !=
              std::string::npos);
  // Unticking removes the line from the next job built from the same sources.
  dialog_.ChkPrintRegistNo->click();
  EXPECT_FALSE(dialog_.ChkPrintRegistNo->isChecked());
  EXPECT_EQ(PrintJob::Chart(dialog_.Sources(), TChartType::tcSeikyu).MakePage(0).Describe().find("登録番号"),
            std::string::npos);
  dialog_.BtnPrint->click();
  // Stored as 0 in the SEIKYU section only; the delivery slip's section gets no key.
  EXPECT_EQ(ReadIni().ReadString("SEIKYU", "PRINT_REGIST_NO", ""), "0");
  EXPECT_FALSE(ReadIni().HasKey("NOUHIN", "PRINT_REGIST_NO"));
  // Reopened: the stored choice wins over the default.
  Show(TChartType::tcSeikyu);
  dialog_.CBCustomerInfo->setCurrentIndex(1);
  EXPECT_FALSE(dialog_.ChkPrintRegistNo->isChecked());
  // Switching to the profile without a number and back keeps the choice.
  dialog_.CBCustomerInfo->setCurrentIndex(0);
  EXPECT_FALSE(dialog_.ChkPrintRegistNo->isEnabled());
  dialog_.ChkPrintRegistNo->setEnabled(true);  // a stale state must not leak into the options
  dialog_.CBCustomerInfo->setCurrentIndex(1);
  EXPECT_FALSE(dialog_.ChkPrintRegistNo->isChecked());
  // No errors were reported across all the shows and prints.
  EXPECT_TRUE(messages_.errors.isEmpty()) << messages_.errors.join('\n').toStdString();
}

// Per-line tax with a registration number on the default profile, so the box starts ticked on a
// bill.
TEST_F(PrintDialogTest, PerLineTaxShowsTheNoteOnlyWhileTheNumberIsPrinted) {
  AddLines(2);
  doc_.SetTaxCalcLine(true);
  doc_.DoCalc();
  companies_.CampanyInfoArray(0).SetRegistNo("T1234567890123");
  Show(TChartType::tcSeikyu);
  // The rounding note shows while the number is to be printed and hides as soon as the box is
  // cleared.
  EXPECT_TRUE(dialog_.LblRoundOnce->isVisibleTo(&dialog_));
  dialog_.ChkPrintRegistNo->click();
  EXPECT_FALSE(dialog_.LblRoundOnce->isVisibleTo(&dialog_));
  dialog_.ChkPrintRegistNo->click();
  EXPECT_TRUE(dialog_.LblRoundOnce->isVisibleTo(&dialog_));
  Show(TChartType::tcMitumori);  // not a bill
  EXPECT_FALSE(dialog_.LblRoundOnce->isVisibleTo(&dialog_));
  // Without per-line tax the note has no reason to show, even on a bill with the number.
  doc_.SetTaxCalcLine(false);
  Show(TChartType::tcSeikyu);
  EXPECT_FALSE(dialog_.LblRoundOnce->isVisibleTo(&dialog_));
}

// From the main window: a per-line document printed as a qualified invoice asks once;
// No prints it as it is, Yes switches the document to tax on the total first.
TEST(PrintButtonsTest, RoundingOnceIsOfferedAndChangesTheDocumentOnlyWhenAgreed) {
  // A data folder whose first profile has a registration number. The window reads conf.ini from it
  // on construction.
  QTemporaryDir dir;
  qmtest::ScriptedMessages messages;
  QDir(dir.path()).mkpath("data");
  {
    QFile conf(dir.filePath("data/conf.ini"));
    ASSERT_TRUE(conf.open(QIODevice::WriteOnly));
    // Plain ASCII, so it is written without Shift-JIS encoding.
    conf.write("[CAMPANY_INFO0]\r\nCampanyName1=Velora\r\nRegistNo=T1234567890123\r\n");
  }
  TFormMain window({dir.filePath("data").toStdString(), dir.filePath("history.ini").toStdString()});
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  // Checks that the number was loaded before anything depends on it.
  ASSERT_EQ(window.Session().Companies().CampanyInfoArray(0).RegistNo(), "T1234567890123");
  qmtest::EditDocument(window, [&](TMxEstimateObjectList& doc) {
    // A 5% rate rounded up per line: 105 gives 5.25 and 106 gives 5.3, each rounded up to 6.
    doc.SetTaxRate(Currency::FromYen(5));
    doc.SetTaxDecimalMode(TCalcDecimal::cdRoundUP);
    doc.SetTaxCalcLine(true);
    doc.Items(0).SetTotalPrice(Currency::FromYen(105));
    doc.Items(1).SetTotalPrice(Currency::FromYen(106));
    doc.DoCalc();
  });
  const TMxEstimateObjectList& doc = window.Document();
  ASSERT_EQ(doc.TotalTax(), Currency::FromYen(12));  // 6 + 6, each line rounded up
  // Scripts the save path and the closing reply, queues the PDF click, then opens the bill dialog.
  const auto pdfFromDialog = [&](const QString& out) {
    messages.SaveAs(out);
    messages.Reply("閉じる");  // the file is written
    QTimer::singleShot(0, [] {
      if (auto* dialog = qobject_cast<TFormPrintMitsu*>(QApplication::activeModalWidget())) dialog->BtnPdf->click();
    });
    window.findChild<QAction*>("BtnSeikyu")->trigger();
  };
  // Counts how often the rounding question was asked over all runs so far.
  const auto roundingQuestions = [&] { return messages.asked.count(QString::fromUtf8(kRoundOnceQuestion)); };

  // The scripted answer goes to the rounding question. No keeps the document per-line and prints
  // the tax of 12.
  messages.Answer(false);
  pdfFromDialog(dir.filePath("as_is.pdf"));
  ASSERT_EQ(roundingQuestions(), 1);
  EXPECT_EQ(messages.asked[0], QString::fromUtf8(kRoundOnceQuestion));
  EXPECT_TRUE(doc.TaxCalcLine());
  EXPECT_TRUE(qmtest::PdfText(dir.filePath("as_is.pdf")).simplified().contains("消費税 ￥12"));

  // Yes switches the document to tax on the total before printing, so the PDF shows the new tax.
  messages.Answer(true);
  pdfFromDialog(dir.filePath("once.pdf"));
  ASSERT_EQ(roundingQuestions(), 2);
  EXPECT_FALSE(doc.TaxCalcLine());
  EXPECT_EQ(doc.TotalTax(), Currency::FromYen(11));  // 10.55 rounded up once
  const QString once = qmtest::PdfText(dir.filePath("once.pdf")).simplified();
  // The 5% base is 105 + 106 = 211, printed with the qualified-invoice line and the number.
  EXPECT_TRUE(once.contains("5%対象 ￥211")) << once.toStdString();
  EXPECT_TRUE(once.contains("消費税 ￥11 ")) << once.toStdString();
  EXPECT_TRUE(once.contains("登録番号 T1234567890123"));

  // Rounded once now: nothing more to ask.
  pdfFromDialog(dir.filePath("again.pdf"));
  // The count stays at 2; with the document now taxed on the total the question is not asked
  // again.
  EXPECT_EQ(roundingQuestions(), 2);
  EXPECT_TRUE(messages.unexpected.isEmpty()) << messages.unexpected.join('\n').toStdString();
  EXPECT_TRUE(messages.errors.isEmpty()) << messages.errors.join('\n').toStdString();
}

}  // namespace
}  // namespace qm::ui

// ---------------------------------------------------------------------------------------
// A first print: no cost, the bank account on a bill whose profile has one, the amount
// due at the top of the bill; and what print.ini states holds.

namespace qm::ui {
namespace {

// The headline of the first page of the dialog's job.
std::string Headline(const TFormPrintMitsu& dialog, TChartType kind) {
  // Builds the first page of the job for the kind and returns the bold underlined text line that
  // contains the amount label followed by two spaces. The result is taken from its first double
  // quote on; it is empty when no such line exists.
  const QStringList ops = QString::fromStdString(PrintJob::Chart(dialog.Sources(), kind).MakePage(0).Describe()).split('\n');
  for (const QString& op : ops)
    if (op.contains(" bold underline ") && op.contains("金額  ")) return op.mid(op.indexOf('"')).toStdString();
  return {};
}

// Fills one bank account entry of a profile with a name, number and holder, so it counts as an
// account that can print.
void GiveBankAccount(TMxCampanyInfo& company, int account, const char* name) {
  company.PayBankAccount(account).SetBankName(name);
  company.PayBankAccount(account).SetBankNo("普通 1234567");
  company.PayBankAccount(account).SetBankOwnerName("ベロラ");
}

// Profile 1 has its account in entry 0, and profile 2 only in entry 1. The default tick follows
// whichever entry is selected.
TEST_F(PrintDialogTest, BankAccountIsOnForABillUntilTheUserSaysOtherwise) {
  AddLines(1);
  GiveBankAccount(companies_.CampanyInfoArray(0), 0, "みずなら銀行");
  GiveBankAccount(companies_.CampanyInfoArray(1), 1, "かしわ銀行");
  // Both bill kinds tick the bank box by default when the selected account exists, and Options()
  // agrees.
  for (const TChartType bill : {TChartType::tcSeikyu, TChartType::tcSeikyuMeisai}) {
    Show(bill);
    EXPECT_TRUE(dialog_.ChkPrintBank->isChecked()) << KindOf(bill).cliName;
    EXPECT_TRUE(dialog_.Options().PrintBank);
  }
  // The default follows the account that would print: none in profile 2's first entry.
  dialog_.CBCustomerInfo->setCurrentIndex(1);
  // Profile 2's first entry is empty, so the default goes off; picking its second entry turns it
  // on again.
  EXPECT_FALSE(dialog_.ChkPrintBank->isChecked());
  dialog_.CBPayBank->setCurrentIndex(1);
  EXPECT_TRUE(dialog_.ChkPrintBank->isChecked());
  // The job then prints the second profile's bank.
  EXPECT_NE(PrintJob::Chart(dialog_.Sources(), TChartType::tcSeikyuMeisai).MakePage(0).Describe().find("かしわ銀行"),
            std::string::npos);
  // The estimate has no bank account, whatever the profile.
  Show(TChartType::tcMitumori);
  // The estimate shows no bank box and its page names no bank, though profile 1 has an account.
  EXPECT_FALSE(dialog_.ChkPrintBank->isChecked());
  EXPECT_EQ(PrintJob::Chart(dialog_.Sources(), TChartType::tcMitumori).MakePage(0).Describe().find("みずなら銀行"),
            std::string::npos);

  // Once the user says no, it stays no: over a change of profile and in print.ini.
  Show(TChartType::tcSeikyu);
  // The user's click overrides the default. Switching profiles away and back must not restore the
  // default.
  dialog_.ChkPrintBank->click();
  dialog_.CBCustomerInfo->setCurrentIndex(1);
  dialog_.CBCustomerInfo->setCurrentIndex(0);
  EXPECT_FALSE(dialog_.ChkPrintBank->isChecked());
  dialog_.BtnPrint->click();
  // The refusal is stored as 0 and wins on the next show.
  EXPECT_EQ(ReadIni().ReadString("SEIKYU", "PRINT_BANK", ""), "0");
  Show(TChartType::tcSeikyu);
  EXPECT_FALSE(dialog_.ChkPrintBank->isChecked());
  // The invoice detail has its own section: still the default there.
  Show(TChartType::tcSeikyuMeisai);
  EXPECT_TRUE(dialog_.ChkPrintBank->isChecked());
  // No errors were reported across the shows and prints of this test.
  EXPECT_TRUE(messages_.errors.isEmpty()) << messages_.errors.join('\n').toStdString();
}

TEST_F(PrintDialogTest, TheBillsHeadWithTheAmountDueUnlessTheBoxIsCleared) {
  // A 10% rate and ten 100-yen lines give a 1,100 total, so the two headline forms differ.
  doc_.SetTaxRate(Currency::FromYen(10));
  AddLines(10);  // 1,000 and 100 tax
  // CommaAdd formats the amounts the way the page prints them, so the expected headlines can be
  // built from the document.
  const std::string subtotal = CommaAdd(true, doc_.SubTotalPrice(), false);
  const std::string total = CommaAdd(true, doc_.TotalPrice(), false);
  ASSERT_NE(subtotal, total);
  Show(TChartType::tcSeikyu);
  ASSERT_TRUE(dialog_.RBTaxExclusive->isChecked());
  // By default the bill heads with the total including tax.
  EXPECT_EQ(Headline(dialog_, TChartType::tcSeikyu), "\" 合計金額  ￥" + total + "- (消費税込) \"");
  // Clearing the box heads with the subtotal marked tax-excluded, and printing stores 0.
  dialog_.ChkGrandTotalIncludeTax->click();
  EXPECT_EQ(Headline(dialog_, TChartType::tcSeikyu), "\" 合計金額  ￥" + subtotal + "- (消費税別) \"");
  dialog_.BtnPrint->click();
  EXPECT_EQ(ReadIni().ReadString("SEIKYU", "GRAND_TOTAL_INCLUDE_TAX", ""), "0");
  // Kept per kind; the estimate does not take it.
  Show(TChartType::tcSeikyuMeisai);
  EXPECT_TRUE(dialog_.ChkGrandTotalIncludeTax->isChecked());
  Show(TChartType::tcMitumori);
  // The estimate always heads with the subtotal under its own label, whatever the bill's setting.
  EXPECT_EQ(Headline(dialog_, TChartType::tcMitumori), "\" 御見積金額  ￥" + subtotal + "- (消費税別) \"");
}

// A print.ini written before these defaults keeps what it states.
TEST_F(PrintDialogTest, StoredOldValuesHoldOverTheNewDefaults) {
  // The seed states old choices in ASCII: cost on, bank off, total without tax. A bank account
  // exists, so the bank default alone would have been on.
  AddLines(10);
  GiveBankAccount(companies_.CampanyInfoArray(0), 0, "みずなら銀行");
  QFile seed(dir_.filePath("print.ini"));
  ASSERT_TRUE(seed.open(QIODevice::WriteOnly));
  seed.write("[SEIKYU]\r\nPRINT_COST=1\r\nPRINT_BANK=0\r\nGRAND_TOTAL_INCLUDE_TAX=0\r\n");
  seed.close();
  Show(TChartType::tcSeikyu);
  EXPECT_TRUE(dialog_.ChkPrintCost->isChecked());
  EXPECT_FALSE(dialog_.ChkPrintBank->isChecked());
  EXPECT_FALSE(dialog_.ChkGrandTotalIncludeTax->isChecked());
  // The page has the cost column, no bank name and the tax-excluded headline, all taken from the
  // stored values.
  const std::string page = PrintJob::Chart(dialog_.Sources(), TChartType::tcSeikyu).MakePage(0).Describe();
  EXPECT_NE(page.find("\"原価\""), std::string::npos);
  EXPECT_EQ(page.find("みずなら銀行"), std::string::npos);
  EXPECT_NE(page.find("(消費税別)"), std::string::npos);
  // Printing keeps the stored values as they were.
  dialog_.BtnPrint->click();
  const IniFile ini = ReadIni();
  EXPECT_EQ(ini.ReadString("SEIKYU", "PRINT_COST", ""), "1");
  EXPECT_EQ(ini.ReadString("SEIKYU", "PRINT_BANK", ""), "0");
  EXPECT_EQ(ini.ReadString("SEIKYU", "GRAND_TOTAL_INCLUDE_TAX", ""), "0");
}

// The main window over a fresh data folder whose first profile has a bank account.
class FirstPrintTest : public ::testing::Test {
 protected:
  // conf.ini is Shift-JIS encoded. It gives profile 1 a name and its first bank account, which the
  // invoice must print by default.
  void SetUp() override {
    QDir(dir_.path()).mkpath("data");
    QFile conf(dir_.filePath("data/conf.ini"));
    ASSERT_TRUE(conf.open(QIODevice::WriteOnly));
    conf.write(QByteArray::fromStdString(
        cp932::Encode("[CAMPANY_INFO0]\r\nCampanyName1=ベロラ工務店\r\nBankName1=みずなら銀行 本店\r\n"
                      "BankNo1=普通 7654321\r\nOwnerName1=ベロラ\r\n")
            .bytes));
    conf.close();
    window_ = qmtest::ShowMainWindow(dir_);
    ASSERT_TRUE(window_);
    // The one line has a cost of 27,777, so the tests can check that no cost reaches a first
    // print.
    qmtest::EditDocument(*window_, [](TMxEstimateObjectList& doc) {
      doc.CustomerInfo().SetCustomerName1("山田建設");
      doc.Items(0).SetName("足場");
      doc.Items(0).SetNum(Currency::FromYen(1));
      doc.Items(0).SetPrice(Currency::FromYen(35000));
      doc.Items(0).SetCost(Currency::FromYen(27777));
      doc.Items(0).DoCalc();
      doc.DoCalc();
    });
  }
  // Any error raised during a test of this fixture fails it here, after the test body.
  void TearDown() override {
    EXPECT_TRUE(messages_.errors.isEmpty()) << messages_.errors.join('\n').toStdString();
  }

  // PDF出力 of the kind's button, as the dialog opens.
  QString Pdf(const char* button, const QString& name) {
    // The PDF is written into the temporary folder, confirmed by the closing reply, checked as
    // valid and returned as simplified text.
    const QString out = dir_.filePath(name);
    messages_.SaveAs(out);
    messages_.Reply("閉じる");
    QTimer::singleShot(0, [] {
      if (auto* dialog = qobject_cast<TFormPrintMitsu*>(QApplication::activeModalWidget())) dialog->BtnPdf->click();
    });
    // The queued click fires inside the dialog's modal loop, which this action opens.
    window_->findChild<QAction*>(button)->trigger();
    qmtest::ExpectValidPdf(out);
    return qmtest::PdfText(out).simplified();
  }

  QTemporaryDir dir_;
  qmtest::ScriptedMessages messages_;
  // Held by pointer because ShowMainWindow creates it in SetUp.
  std::unique_ptr<TFormMain> window_;
};

TEST_F(FirstPrintTest, EstimateAndInvoiceThroughTheDialog) {
  const TMxEstimateObjectList& doc = window_->Document();
  // Tax must make the total differ from the subtotal, or the checks below could not tell the
  // headlines apart.
  ASSERT_NE(doc.SubTotalPrice(), doc.TotalPrice());
  const QString total = QString::fromStdString(CommaAdd(true, doc.TotalPrice(), false));

  const QString estimate = Pdf("BtnMitsu", "estimate.pdf");
  // On the estimate the subtotal heads tax-excluded, and no cost or bank appears.
  EXPECT_TRUE(estimate.contains("御見積金額 ￥35,000- (消費税別)")) << estimate.toStdString();
  EXPECT_FALSE(estimate.contains("原価")) << estimate.toStdString();
  EXPECT_FALSE(estimate.contains("27,777"));
  EXPECT_FALSE(estimate.contains("みずなら銀行"));

  const QString invoice = Pdf("BtnSeikyu", "invoice.pdf");
  // The bill heads with the total including tax and prints the profile's bank account.
  EXPECT_TRUE(invoice.contains("合計金額 ￥" + total + "- (消費税込)")) << invoice.toStdString();
  EXPECT_TRUE(invoice.contains("みずなら銀行 本店")) << invoice.toStdString();
  EXPECT_TRUE(invoice.contains("普通 7654321"));
  EXPECT_FALSE(invoice.contains("原価"));
  EXPECT_FALSE(invoice.contains("27,777"));

  // What the dialog showed is what it stored.
  const IniFile ini = IniFile::Load(dir_.filePath("data/print.ini").toStdString());
  EXPECT_EQ(ini.ReadString("SEIKYU", "PRINT_BANK", ""), "1");
  EXPECT_EQ(ini.ReadString("SEIKYU", "PRINT_COST", ""), "0");
  EXPECT_EQ(ini.ReadString("SEIKYU", "GRAND_TOTAL_INCLUDE_TAX", ""), "1");
  EXPECT_EQ(ini.ReadString("MITSU", "PRINT_COST", ""), "0");
}

// PDF出力 proposes kind, customer and slip date on the desktop, says what it wrote and
// opens it when asked.
TEST_F(FirstPrintTest, PdfOutputProposesANameSaysWhatItWroteAndOpensIt) {
  qmtest::EditDocument(*window_, [](TMxEstimateObjectList& doc) {
    // The customer name holds a slash, which must not reach the file name.
    doc.CustomerInfo().SetCustomerName1("山田/建設");  // no file system takes "/"
    doc.SetSlipDateStrYY("令和08");
    doc.SetSlipDateStrMM("12");
    doc.SetSlipDateStrDD("9");
  });
  QList<QUrl> opened;
  bool opens = true;
  // OpenUrl is replaced so nothing opens for real. It records each URL and returns opens, so a
  // false value simulates a file nothing can open.
  window_->Print().OpenUrl = [&](const QUrl& url) {
    opened << url;
    return opens;
  };
  QTemporaryDir home;
  // HOME and XDG_CONFIG_HOME are pointed into a temporary folder so the desktop lookup sees a
  // known home. Both are restored below, and the config variable is unset again if it was empty
  // before.
  const QByteArray oldHome = qgetenv("HOME"), oldConfig = qgetenv("XDG_CONFIG_HOME");
  qputenv("HOME", home.path().toLocal8Bit());
  qputenv("XDG_CONFIG_HOME", home.filePath("config").toLocal8Bit());
  const auto pdf = [&](const char* button, const QString& out, const QString& reply) {
    messages_.SaveAs(out);
    if (!reply.isEmpty()) messages_.Reply(reply);
    QTimer::singleShot(0, [] {
      if (auto* dialog = qobject_cast<TFormPrintMitsu*>(QApplication::activeModalWidget())) dialog->BtnPdf->click();
    });
    window_->findChild<QAction*>(button)->trigger();
  };
  const auto said = [](const QString& path) {
    return QStringLiteral("PDFファイルを書き出しました。\r\n") + QDir::toNativeSeparators(path);
  };

  // Without a desktop folder the name is proposed in the home folder.
  const QString first = dir_.filePath("first.pdf");
  // No Desktop folder exists yet, so the first proposal goes to the home folder itself.
  pdf("BtnSeikyu", first, "開く");
  // With Desktop created, the next proposals go into it.
  QDir(home.path()).mkdir("Desktop");
  const QString second = dir_.filePath("second.pdf");
  pdf("BtnMitsu", second, "閉じる");
  const QString third = dir_.filePath("third.pdf");
  // The third open fails, which must produce a message naming the file.
  opens = false;
  pdf("BtnSeikyuMeisai", third, "開く");
  qputenv("HOME", oldHome);
  if (oldConfig.isEmpty()) qunsetenv("XDG_CONFIG_HOME");
  else qputenv("XDG_CONFIG_HOME", oldConfig);

  ASSERT_EQ(messages_.saveRequests.size(), 3);
  // Proposed names are kind, customer and slip date joined by underscores. The slash becomes an
  // underscore, the era year becomes a Western year, and the day is padded to two digits.
  EXPECT_EQ(messages_.saveRequests[0], "PDFファイル(*.pdf)|pdf|" + home.filePath("請求書_山田_建設_20261209.pdf"));
  EXPECT_EQ(messages_.saveRequests[1],
            "PDFファイル(*.pdf)|pdf|" + home.filePath("Desktop/見積書_山田_建設_20261209.pdf"));
  EXPECT_EQ(messages_.saveRequests[2],
            "PDFファイル(*.pdf)|pdf|" + home.filePath("Desktop/請求明細書_山田_建設_20261209.pdf"));
  EXPECT_EQ(messages_.asked, (QStringList{said(first), said(second), said(third)}));
  // 開く opens the written file; 閉じる opens nothing; a file nothing opens is said.
  EXPECT_EQ(opened, (QList<QUrl>{QUrl::fromLocalFile(first), QUrl::fromLocalFile(third)}));
  // Only the failed open produced a shown message.
  EXPECT_EQ(messages_.shown, QStringList{QDir::toNativeSeparators(third) + " を開くアプリケーションが見つかりません。"});
  for (const QString& path : {first, second, third}) EXPECT_TRUE(QFile::exists(path)) << path.toStdString();

  // A failure to write is said as a failure, nothing is offered to open.
  messages_.asked.clear();
  const QString unwritable = dir_.filePath("missing/folder/x.pdf");
  // An empty reply scripts nothing, since no written message may appear for a failed write.
  pdf("BtnSeikyu", unwritable, {});
  ASSERT_EQ(messages_.errors.size(), 1);
  EXPECT_TRUE(messages_.errors[0].contains("x.pdf")) << messages_.errors[0].toStdString();
  EXPECT_TRUE(messages_.asked.isEmpty()) << messages_.asked.join('\n').toStdString();
  // The failed write added nothing to the opened list, which still has its two URLs.
  EXPECT_EQ(opened.size(), 2);
  // The expected error is cleared so the fixture's TearDown check does not fail on it.
  messages_.errors.clear();
  EXPECT_TRUE(messages_.unexpected.isEmpty()) << messages_.unexpected.join('\n').toStdString();
}

}  // namespace
}  // namespace qm::ui
