/*
 * Drives the main window's file dialogs end to end against real files in a temporary data folder:
 * save list, save, open, search, total invoice chooser, and backup and restore. The fixture shows
 * a main window on that folder. messages_ gives back the answers, replies and folder choices set
 * before a call, and keeps what was shown, asked, prompted and reported for the test to read
 * afterwards. A nested modal dialog is answered by a lambda queued with WhenModal just before the
 * call that opens it. Documents are written through the program's own save code, or as raw or cut
 * bytes to make damaged files.
 */
#include "ui/files/file_dialogs.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "base/atomic_file.h"
#include "files/companion_files.h"
#include "files/document_file.h"
#include "files/file_messages.h"
#include "ui/support/scripted_messages.h"
#include "ui/support/window_tests.h"
#include "ui/app/contents_tab.h"
#include "ui/app/line_area.h"
#include "ui/app/main_window.h"
#include "ui/files/file_commands.h"
#include "ui/files/file_list_view.h"

using qm::ui::TFormMain;

namespace {

class FileDialogsTest : public ::testing::Test {
 protected:
  // Shows the main window using data_ as its data folder; the ASSERT ends the test here if that
  // fails.
  void SetUp() override {
    window_ = qmtest::ShowMainWindow(data_);
    ASSERT_TRUE(window_);
  }
  TFormMain& W() { return *window_; }
  // Saved documents live in data/data/ under the temporary folder.
  QString SaveDir() const { return data_.filePath("data/data/"); }
  // A saved document with a customer name and comment, written by the program itself.
  void Saved(const char* name, const char* company, const char* comment, bool totalClaim = false) {
    // Lists show the file name in column 1, the customer in column 2, the comment in column 3 and
    // "合" in column 0 for a total-claim file, as the tests below read them.
    qm::TMxEstimateObjectList doc;
    doc.CustomerInfo().SetCustomerName1(company);
    doc.SetTotalClaimMode(totalClaim);
    doc.Add(std::make_unique<qm::TMxEstimateObject>());
    doc.Items(0).SetName(std::string("line of ") + name);
    doc.SaveFile((SaveDir() + name + ".QM1").toStdString(), comment);
  }
  template <typename T>
  T* In(QWidget* dialog, const char* name) {
    // EXPECT rather than ASSERT: a missing widget fails the test, but the null pointer is still
    // returned to the caller.
    T* w = dialog->findChild<T*>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  // Runs `answer` inside the next modal loop (the nested save dialog).
  void WhenModal(std::function<void()> answer) { QTimer::singleShot(0, std::move(answer)); }
  // Clearing first leaves exactly the given rows selected.
  void SelectRows(qm::ui::TFileListView* list, std::initializer_list<int> rows) {
    list->clearSelection();
    for (int r : rows) list->topLevelItem(r)->setSelected(true);
  }
  int RowOf(qm::ui::TFileListView* list, const char* name) {
    // Searches by file name because row order depends on sorting; -1 when no row has the name.
    for (int i = 0; i < list->topLevelItemCount(); ++i)
      if (list->topLevelItem(i)->text(1) == name) return i;
    return -1;
  }

  // Declared first, so it is built before the window and outlives it; window_, declared last, is
  // destroyed before data_ removes the folder.
  qmtest::ScriptedMessages messages_;
  QTemporaryDir data_;
  std::unique_ptr<TFormMain> window_;
};

}  // namespace

TEST_F(FileDialogsTest, SaveNewAndOverwriteFromTheListDialog) {
  qmtest::EditDocument(W(), [](qm::TMxEstimateObjectList& d) {
    d.SetMemoStr("memo as comment");
    d.CustomerInfo().SetCustomerName1("山田建設");
  });
  qm::ui::TFormListFileSave& list = W().Files().FormListFileSave();
  // The folder starts empty, so the list has no rows.
  list.Prepare(W().Document());
  list.show();
  EXPECT_EQ(list.LVFileList->topLevelItemCount(), 0);
  // Queued before the click below; it runs inside the save dialog's modal loop and fills the
  // dialog, whose comment comes from the document's memo.
  WhenModal([&] {
    qm::ui::TFormSave& save = W().Files().FormSave();
    EXPECT_EQ(save.EdtComment->text(), "memo as comment");
    save.EdtFileName->setText(" 見積A");
    In<QPushButton>(&save, "BtnSave")->click();
  });
  In<QPushButton>(&list, "BtnNewSave")->click();
  ASSERT_TRUE(QFile::exists(SaveDir() + " 見積A.QM1"));  // the leading blank is kept
  ASSERT_EQ(list.LVFileList->topLevelItemCount(), 1);
  EXPECT_EQ(list.LVFileList->topLevelItem(0)->text(2), "山田建設");

  // Overwrite: the row's name and stored comment; the question answered Yes.
  messages_.Answer(true);
  SelectRows(list.LVFileList, {0});
  WhenModal([&] {
    qm::ui::TFormSave& save = W().Files().FormSave();
    EXPECT_EQ(save.EdtFileName->text(), " 見積A");
    EXPECT_EQ(save.EdtComment->text(), "memo as comment");
    save.EdtComment->setText("second");
    In<QPushButton>(&save, "BtnSave")->click();
  });
  In<QPushButton>(&list, "BtnOverwrite")->click();
  // The question starts with the name as entered, leading blank included.
  EXPECT_EQ(messages_.asked.value(0), " 見積A は既に存在します。\r\n上書きしますか？");
  EXPECT_EQ(list.LVFileList->topLevelItem(0)->text(3), "second");
  list.close();
}

TEST_F(FileDialogsTest, FileNamesAreCheckedBeforeAnythingIsWritten) {
  Saved("exists", "A", "old");
  qm::ui::TFormSave& save = W().Files().FormSave();
  // A name of only spaces counts as empty.
  save.Prepare(W().Document(), "   ", "");
  save.show();
  save.SaveClick();
  EXPECT_EQ(messages_.shown.value(0), "ファイル名を入力してください。");
  save.EdtFileName->setText("a/b");
  save.SaveClick();
  EXPECT_EQ(messages_.shown.value(1), "ファイル名に【\\ / : * ? \" < > |】を含めることは出来ません。");
  messages_.Answer(false);
  // Checks run in order: empty name, forbidden characters, then the question about an existing
  // file; answered No, nothing is written and the file keeps its old comment.
  save.EdtFileName->setText("exists");
  save.SaveClick();
  EXPECT_EQ(messages_.asked.size(), 1);
  EXPECT_TRUE(save.isVisible());  // No keeps the dialog open
  EXPECT_EQ(QDir(SaveDir()).entryList(QDir::Files), QStringList{"exists.QM1"});
  qm::TMxEstimateObjectList reread;
  qm::EstimateFileInfo info;
  reread.LoadFile((SaveDir() + "exists.QM1").toStdString(), &info);
  EXPECT_EQ(info.comment, "old");
  In<QPushButton>(&save, "BtnCancel")->click();
  EXPECT_EQ(save.result(), 2);
}

TEST_F(FileDialogsTest, OpenLoadsExactlyOneChosenFile) {
  Saved("first", "会社一", "c1");
  Saved("second", "会社二", "c2", /*totalClaim=*/true);
  qmtest::EditDocument(W(), [](qm::TMxEstimateObjectList& d) { d.CustomerInfo().SetCustomerName1("before"); });
  qm::ui::TFormOpen& open = W().Files().FormOpen();
  open.Prepare();
  open.show();
  ASSERT_EQ(open.LVFileList->topLevelItemCount(), 2);
  const int second = RowOf(open.LVFileList, "second");
  // Column 0 marks the total-claim document.
  EXPECT_EQ(open.LVFileList->topLevelItem(second)->text(0), "合");
  SelectRows(open.LVFileList, {0, 1});
  // Two selected rows are refused with a message and the window's document is untouched.
  open.OpenClick();
  EXPECT_EQ(messages_.shown.value(0), "開くファイルを１つ選択してください。");
  EXPECT_EQ(W().Document().CustomerInfo().CustomerName1(), "before");
  // A file whose extension is written in lower case opens like any other.
  QFile::rename(SaveDir() + "first.QM1", SaveDir() + "first.qm1");
  // Prepare reads the folder again, so the renamed file is listed.
  open.Prepare();
  SelectRows(open.LVFileList, {RowOf(open.LVFileList, "first")});
  open.OpenClick();
  EXPECT_EQ(open.result(), 1);
  // The dialog hands the document read over; the window takes it in place of its own.
  EXPECT_EQ(open.Opened().CustomerInfo().CustomerName1(), "会社一");
  EXPECT_EQ(W().Document().CustomerInfo().CustomerName1(), "before");
}

TEST_F(FileDialogsTest, ADamagedFileIsReportedOnceAndHidesNothing) {
  Saved("good1", "A", "");
  // Eight raw bytes, not a document saved by the program.
  qm::WriteFileAtomically((SaveDir() + "broken.QM1").toStdString(), std::string("\x0f\x00\x00\x00KEST", 8));
  Saved("good2", "B", "");
  qm::ui::TFormOpen& open = W().Files().FormOpen();
  open.Prepare();
  // Only the two good files are listed, and the bad one is reported once by name.
  EXPECT_EQ(open.LVFileList->topLevelItemCount(), 2);
  ASSERT_EQ(messages_.errors.size(), 1);
  EXPECT_TRUE(messages_.errors.front().contains("broken")) << messages_.errors.front().toStdString();
}

TEST_F(FileDialogsTest, DeletingFromTheOpenDialog) {
  Saved("one", "A", "");
  Saved("two", "B", "");
  qm::ui::TFormOpen& open = W().Files().FormOpen();
  open.Prepare();
  open.LVFileList->clearSelection();
  // With nothing selected the dialog says so; with a row selected it asks, deletes, reports, and
  // drops the row.
  open.DeleteClick();
  EXPECT_EQ(messages_.shown.value(0), "削除するファイルを1つ以上選択してください。");
  messages_.Answer(true);
  SelectRows(open.LVFileList, {RowOf(open.LVFileList, "one")});
  open.DeleteClick();
  EXPECT_EQ(messages_.asked.value(0), "選択したファイルを削除します。\r\nよろしいですか？");
  EXPECT_EQ(messages_.shown.value(1), "選択したファイルを削除しました。");
  EXPECT_EQ(open.LVFileList->topLevelItemCount(), 1);
  EXPECT_FALSE(QFile::exists(SaveDir() + "one.QM1"));
}

TEST_F(FileDialogsTest, ColumnSortSharesOneDirectionFlag) {
  Saved("b", "x", "");
  Saved("A", "y", "");
  Saved("c", "z", "");
  qm::ui::TFormOpen& open = W().Files().FormOpen();
  open.Prepare();
  qm::ui::TFileListView* list = open.LVFileList;
  // "A" sorts before "b" and "c" because case is folded.
  list->SortByColumn(1);  // first click: ascending, A-Z folded
  EXPECT_EQ(list->topLevelItem(0)->text(1), "A");
  EXPECT_EQ(list->topLevelItem(2)->text(1), "c");
  // The flag set by the first click is shared by every column, so column 2 comes out descending,
  // "z" first.
  list->SortByColumn(2);  // any further click reverses
  EXPECT_EQ(list->topLevelItem(0)->text(2), "z");
}

TEST_F(FileDialogsTest, BackupAndRestoreThroughTheMainWindow) {
  Saved("a", "A", "");
  Saved("b", "B", "");
  QTemporaryDir target;
  messages_.Choose(target.path());
  W().Files().B2Click();
  // The backup folder is named after today's date; a second backup on the same day gets "(1)"
  // appended.
  const QString name = "Backup" + QDate::currentDate().toString("yyyyMMdd");
  ASSERT_TRUE(QDir(target.filePath(name)).exists());
  EXPECT_TRUE(messages_.shown.value(0).startsWith("バックアップファイルを[")) << messages_.shown.value(0).toStdString();
  messages_.Choose(target.path());
  W().Files().B2Click();
  EXPECT_TRUE(QDir(target.filePath(name + "(1)")).exists());

  QFile::remove(SaveDir() + "a.QM1");
  Saved("new", "N", "");
  messages_.Answer(true);
  messages_.Choose(target.filePath(name));
  // Restore replaces the folder's files with the backup's: "new.QM1" goes and "a.QM1" comes back.
  W().Files().R1Click();
  EXPECT_EQ(messages_.shown.last(), "2件のデータを復元しました。");
  QStringList files = QDir(SaveDir()).entryList(QDir::Files);
  files.sort();
  EXPECT_EQ(files, (QStringList{"a.QM1", "b.QM1"}));

  // A folder without estimate files changes nothing.
  QTemporaryDir empty;
  messages_.Answer(true);
  messages_.Choose(empty.path());
  W().Files().R1Click();
  EXPECT_EQ(messages_.shown.last(), "バックアップデータが存在しません。");
  EXPECT_EQ(QDir(SaveDir()).entryList(QDir::Files).size(), 2);
  // No to the question, or a cancelled folder choice, does nothing either.
  messages_.Answer(false);
  W().Files().R1Click();
  // Four folder prompts: two backups and two restores. The last restore, answered No, stops before
  // asking for a folder.
  EXPECT_EQ(messages_.prompts.size(), 4);
}

TEST_F(FileDialogsTest, SearchDialogControlsFollowTheFieldChoice) {
  qm::ui::TFormSearchFile search;
  search.Prepare();
  // The search button stays off until a word is entered.
  EXPECT_EQ(search.CBHead->currentText(), "会社名");
  EXPECT_FALSE(search.BtnSearch->isEnabled());
  EXPECT_EQ(search.LblChange->text(), "を含む");
  search.EdtWord->setText("山田");
  EXPECT_TRUE(search.BtnSearch->isEnabled());
  // Choosing the mode field hides the word field and shows the mode box, whose current choice is
  // copied into the word.
  search.CBHead->setCurrentIndex(3);  // モード
  EXPECT_EQ(search.EdtWord->text(), "通常");
  EXPECT_TRUE(search.EdtWord->isHidden());
  EXPECT_FALSE(search.CBMode->isHidden());
  EXPECT_EQ(search.LblChange->text(), "である");
  search.CBMode->setCurrentIndex(1);
  EXPECT_EQ(search.Word(), "合計請求");
  // Choosing the saved date shows the date picker and clears the word; Word() then gives the date
  // as yyyy/MM/dd.
  search.CBHead->setCurrentIndex(4);  // 保存日
  EXPECT_FALSE(search.DateTimePicker1->isHidden());
  EXPECT_TRUE(search.EdtWord->text().isEmpty());
  search.DateTimePicker1->setDate(QDate(2026, 3, 7));
  EXPECT_EQ(search.Word(), "2026/03/07");
  EXPECT_EQ(search.Field(), qm::SearchField::SavedAt);
}

TEST_F(FileDialogsTest, OpenAsksFirstAndNoShowsNoDialog) {
  Saved("doc", "A", "");
  messages_.Answer(false);
  // Answered No, the open dialog never shows.
  W().Files().BtnOpenClick();  // answered No: returns without a modal dialog
  EXPECT_EQ(messages_.asked.value(0), "未保存の編集中のデータは失われます。\r\n他のファイルを開きますか？");
  EXPECT_FALSE(W().Files().FormOpen().isVisible());
  // Yes: the dialog opens; choosing the file loads it and the window shows it.
  messages_.Answer(true);
  // Runs inside the open dialog's modal loop; choosing the file loads it, fills the customer field
  // and shows its single line.
  WhenModal([&] {
    qm::ui::TFormOpen& open = W().Files().FormOpen();
    SelectRows(open.LVFileList, {0});
    open.OpenClick();
  });
  W().Files().BtnOpenClick();
  EXPECT_EQ(W().Document().CustomerInfo().CustomerName1(), "A");
  EXPECT_EQ(W().findChild<QLineEdit*>("EdtName1")->text(), "A");
  EXPECT_EQ(W().Contents().LineArea().RowCount(), 1);
}

TEST_F(FileDialogsTest, AFileThatFailsToOpenLeavesTheDocumentAsItWas) {
  Saved("whole", "A", "");
  // A header that lists fine, with the rest of the file cut off.
  const std::string bytes = qm::ReadWholeFile((SaveDir() + "whole.QM1").toStdString());
  // The header still lists, so both files appear, but reading the cut file fails.
  qm::WriteFileAtomically((SaveDir() + "cut.QM1").toStdString(), bytes.substr(0, bytes.size() - 20));
  qmtest::EditDocument(W(), [](qm::TMxEstimateObjectList& d) { d.CustomerInfo().SetCustomerName1("kept"); });
  qm::ui::TFormOpen& open = W().Files().FormOpen();
  open.Prepare();
  open.show();
  ASSERT_EQ(open.LVFileList->topLevelItemCount(), 2);
  SelectRows(open.LVFileList, {RowOf(open.LVFileList, "cut")});
  open.OpenClick();
  ASSERT_EQ(messages_.errors.size(), 1);
  EXPECT_TRUE(messages_.errors.front().contains("cut.QM1")) << messages_.errors.front().toStdString();
  EXPECT_TRUE(open.isVisible());
  // The document keeps its customer and its 100 lines.
  EXPECT_EQ(W().Document().CustomerInfo().CustomerName1(), "kept");
  EXPECT_EQ(W().Document().Count(), 100);
  open.close();
}

TEST_F(FileDialogsTest, DeletingFromTheSaveListDialog) {
  Saved("only", "A", "");
  qm::ui::TFormListFileSave& list = W().Files().FormListFileSave();
  list.Prepare(W().Document());
  list.LVFileList->clearSelection();
  // The save list dialog has its own messages for delete and overwrite with nothing selected, and
  // names the file in its delete question.
  list.DeleteClick();
  EXPECT_EQ(messages_.shown.value(0), "削除するファイルを選択してください。");
  list.OverwriteClick();
  EXPECT_EQ(messages_.shown.value(1), "上書きするファイルを選択してください。");
  messages_.Answer(true);
  SelectRows(list.LVFileList, {0});
  list.DeleteClick();
  EXPECT_EQ(messages_.asked.value(0), "only を削除します。\r\nよろしいですか？");
  EXPECT_EQ(messages_.shown.value(2), "削除しました。");
  EXPECT_EQ(list.LVFileList->topLevelItemCount(), 0);
}

// ---------------------------------------------------------------------------------------
// 合計請求データ作成

namespace {

// A saved document with priced lines and the figures its calculation stored.
void SavedBill(const QString& saveDir, const char* name, const char* company,
               const std::vector<std::pair<std::string, int>>& items) {
  // The tax rate of 5 gives totals of 105 percent: lines of 6000 and 4000 total 10500. DoCalc
  // stores the figures before saving.
  qm::TMxEstimateObjectList doc;
  doc.CustomerInfo().SetCustomerName1(company);
  for (const auto& [item, yen] : items) {
    auto line = std::make_unique<qm::TMxEstimateObject>();
    line->SetName(item);
    line->SetTotalPrice(qm::Currency::FromYen(yen));
    doc.Add(std::move(line));
  }
  doc.SetTaxRate(qm::Currency::FromYen(5));
  doc.DoCalc();
  doc.SaveFile((saveDir + name + ".QM1").toStdString(), "");
}

}  // namespace

TEST_F(FileDialogsTest, TotalInvoicePerFileFromTheChosenRows) {
  SavedBill(SaveDir(), "4月分", "山田建設", {{"基礎", 6000}, {"型枠", 4000}});
  SavedBill(SaveDir(), "5月分", "別の会社", {{"塗装", 5000}});
  SavedBill(SaveDir(), "6月分", "選ばない", {{"足場", 9000}});
  qmtest::EditDocument(W(), [](qm::TMxEstimateObjectList& d) { d.SetKoujiNameStr("編集中"); });
  qm::ui::TFormTotalClaim& chooser = W().Files().FormTotalClaim();

  // Cancelled: nothing is shown, nothing changes.
  messages_.Reply("キャンセル");
  W().Files().MakeTotalClaimClick(qm::TotalClaimMode::PerFile);
  EXPECT_EQ(messages_.asked.value(0), "「無題」への変更を保存しますか？");
  EXPECT_FALSE(chooser.isVisible());
  EXPECT_FALSE(W().Document().TotalClaimMode());

  // Going on without saving opens the chooser, answered by the lambda below.
  messages_.Reply("保存しない");
  WhenModal([&] {
    EXPECT_EQ(chooser.windowTitle(), "ファイルの選択");
    ASSERT_EQ(chooser.LVFileList->topLevelItemCount(), 3);
    // OK with nothing chosen says so and stays open.
    chooser.LVFileList->clearSelection();
    chooser.OkClick();
    EXPECT_EQ(messages_.shown.value(0), "データを選択してください。");
    EXPECT_TRUE(chooser.isVisible());
    // The list sorted by file name, descending: 5月分 comes first and gives the customer.
    chooser.LVFileList->SortByColumn(1);
    chooser.LVFileList->SortByColumn(1);
    SelectRows(chooser.LVFileList, {RowOf(chooser.LVFileList, "4月分"), RowOf(chooser.LVFileList, "5月分")});
    chooser.OkClick();
  });
  W().Files().MakeTotalClaimClick(qm::TotalClaimMode::PerFile);

  const qm::TMxEstimateObjectList& doc = W().Document();
  ASSERT_TRUE(doc.TotalClaimMode());
  // Each chosen file becomes one line named after it with its total including tax: 5250 and 10500,
  // grand total 15750. The construction name is cleared.
  EXPECT_EQ(doc.Items(0).Name(), "5月分");
  EXPECT_EQ(doc.Items(0).TotalPrice(), qm::Currency::FromYen(5250));
  EXPECT_EQ(doc.Items(1).Name(), "4月分");
  EXPECT_EQ(doc.Items(1).TotalPrice(), qm::Currency::FromYen(10500));
  EXPECT_EQ(doc.KoujiNameStr(), "");
  // The window shows the bill: customer, mode, rows, totals; editing commands are off.
  EXPECT_EQ(W().findChild<QLineEdit*>("EdtName1")->text(), "別の会社");
  EXPECT_EQ(W().findChild<QLabel*>("LblMode")->text(), "合計請求");
  EXPECT_EQ(W().findChild<QLineEdit*>("EdGrandTotal")->text(), "15,750");
  EXPECT_EQ(W().Contents().LineArea().RowAt(1).EditItemName->text(), "4月分");
  // In the bill the lines cannot be edited and line copying is off, while the total-claim command
  // stays on.
  EXPECT_FALSE(W().Contents().LineArea().RowAt(1).EditItemName->isEnabled());
  EXPECT_FALSE(W().findChild<QAction*>("CopyLine")->isEnabled());
  EXPECT_TRUE(W().findChild<QAction*>("BtnGoukeiSeikyu")->isEnabled());
  EXPECT_TRUE(messages_.errors.isEmpty()) << messages_.errors.join('\n').toStdString();
}

TEST_F(FileDialogsTest, TotalInvoicePerLineAddsRowsBeyondTheHundred) {
  std::vector<std::pair<std::string, int>> items;
  // Sixty lines of 100 yen in each of two files.
  for (int i = 0; i < 60; ++i) items.emplace_back("品" + std::to_string(i), 100);
  SavedBill(SaveDir(), "a", "A", items);
  SavedBill(SaveDir(), "b", "B", items);
  messages_.Answer(true);
  WhenModal([&] {
    qm::ui::TFormTotalClaim& chooser = W().Files().FormTotalClaim();
    SelectRows(chooser.LVFileList, {0, 1});
    chooser.OkClick();
  });
  W().Files().MakeTotalClaimClick(qm::TotalClaimMode::PerLine);
  // Per line, every line is copied: 120 lines, past the document's 100. The grand total is 120 ×
  // 100 = 12000 plus 5 percent, 12600.
  EXPECT_EQ(W().Document().Count(), 120);
  EXPECT_EQ(W().Contents().LineArea().RowCount(), 120);
  EXPECT_EQ(W().Contents().LineArea().RowAt(119).EditItemName->text(), "品59");
  EXPECT_EQ(W().findChild<QLineEdit*>("EdGrandTotal")->text(), "12,600");
}

TEST_F(FileDialogsTest, ATotalInvoiceOverAnUnreadableFileChangesNothing) {
  SavedBill(SaveDir(), "good", "A", {{"基礎", 1000}});
  const std::string bytes = qm::ReadWholeFile((SaveDir() + "good.QM1").toStdString());
  qm::WriteFileAtomically((SaveDir() + "cut.QM1").toStdString(), bytes.substr(0, bytes.size() - 20));
  qmtest::EditDocument(W(), [](qm::TMxEstimateObjectList& d) { d.CustomerInfo().SetCustomerName1("kept"); });
  messages_.Reply("保存しない");
  WhenModal([&] {
    qm::ui::TFormTotalClaim& chooser = W().Files().FormTotalClaim();
    SelectRows(chooser.LVFileList, {0, 1});
    chooser.OkClick();
  });
  // Started through the per-line action; the unreadable file is reported once by name and the
  // document, mode and label stay as before.
  W().findChild<QAction*>("TotalClaimPerLine")->trigger();
  ASSERT_EQ(messages_.errors.size(), 1);
  EXPECT_TRUE(messages_.errors.front().contains("cut.QM1")) << messages_.errors.front().toStdString();
  EXPECT_FALSE(W().Document().TotalClaimMode());
  EXPECT_EQ(W().Document().CustomerInfo().CustomerName1(), "kept");
  EXPECT_EQ(W().findChild<QLabel*>("LblMode")->text(), "通常");
}

// ---------------------------------------------------------------------------------------
// The cost file (.QMC) beside each saved document

namespace {

qm::LineCost Breakdown(int material) {
  // A material-and-labour cost with the given material amount and its two other values absent.
  return {"土工事", qm::CostKind::MaterialLabor, qm::Currency::FromYen(material), std::nullopt, std::nullopt};
}

}  // namespace

TEST_F(FileDialogsTest, SavingUnderAnotherNameCarriesTheBreakdown) {
  qmtest::EditDocument(W(), [](qm::TMxEstimateObjectList& d) {
    d.Items(0).SetName("基礎");
    d.Items(0).SetBreakdown(Breakdown(400));
  });
  qm::ui::TFormSave& save = W().Files().FormSave();
  // Saving the same document under a second name writes a cost file identical to the first.
  for (const char* name : {"最初", "別名"}) {
    save.Prepare(W().Document(), name, "");
    save.SaveClick();
  }
  const std::string costs = qm::ReadWholeFile((SaveDir() + "最初.QMC").toStdString());
  EXPECT_NE(costs.find("LINE,0,"), std::string::npos);
  EXPECT_EQ(qm::ReadWholeFile((SaveDir() + "別名.QMC").toStdString()), costs);
  // 上書き保存 of a document that has lost its breakdown takes the cost file away.
  qmtest::EditDocument(W(), [](qm::TMxEstimateObjectList& d) { d.Items(0).SetBreakdown({}); });
  // Overwrite saves under the last name used, so only 別名.QMC is removed, because the breakdown is
  // now empty.
  ASSERT_TRUE(W().Files().SaveClick());
  EXPECT_FALSE(QFile::exists(SaveDir() + "別名.QMC"));
  EXPECT_TRUE(QFile::exists(SaveDir() + "最初.QMC"));
  EXPECT_TRUE(messages_.errors.isEmpty()) << messages_.errors.join('\n').toStdString();
}

// A damaged cost file: said once through the message box, and the document opens with
// the settings' rates; a new document takes them too.
TEST_F(FileDialogsTest, OpeningSaysOnceWhatOfTheCostFileDidNotRead) {
  // The cost file holds only its header line and is reported as cut short.
  qm::TMxEstimateObjectList doc;
  doc.Add(std::make_unique<qm::TMxEstimateObject>());
  doc.Items(0).SetBreakdown(Breakdown(400));
  const std::string path = (SaveDir() + "内訳.QM1").toStdString();
  QDir().mkpath(SaveDir());
  qm::SaveDocument(doc, path, "");
  qm::WriteFileAtomically(qm::CostFilePath(path), "QUILLMARK-COSTS,1\r\n");
  qm::CostRates settings = qm::CostRates::Defaults();
  settings.pension = qm::Currency::FromYen(8);
  W().Session().Config().SetDefaultCostRates(settings);

  messages_.Answer(true);
  WhenModal([&] {
    qm::ui::TFormOpen& dialog = W().Files().FormOpen();
    SelectRows(dialog.LVFileList, {0});
    dialog.OpenClick();
  });
  W().Files().BtnOpenClick();
  // Reported exactly once, with the path and reason; the breakdown is empty and the rates come
  // from the settings.
  EXPECT_EQ(messages_.shown, QStringList{QString::fromStdString(qm::files_msg::CostFileUnreadable(
                                 qm::CostFilePath(path), "ファイルが途中で終わっています。"))});
  EXPECT_TRUE(W().Document().Items(0).Breakdown().Empty());
  EXPECT_EQ(W().Document().Costs().rates, settings);

  messages_.Answer(true);
  // A new document takes the settings' rates as well.
  W().New1Click();
  EXPECT_EQ(W().Document().Costs().rates, settings);
}

TEST_F(FileDialogsTest, DeletingADocumentDeletesItsCostFile) {
  qm::TMxEstimateObjectList doc;
  doc.Add(std::make_unique<qm::TMxEstimateObject>());
  doc.Items(0).SetBreakdown(Breakdown(400));
  QDir().mkpath(SaveDir());
  for (const char* name : {"一", "二"}) qm::SaveDocument(doc, (SaveDir() + name + ".QM1").toStdString(), "");
  // Deleting a document from either dialog also removes its cost file, so the folder ends empty.
  messages_.Answer(true);
  qm::ui::TFormOpen& open = W().Files().FormOpen();
  open.Prepare();
  SelectRows(open.LVFileList, {RowOf(open.LVFileList, "一")});
  open.DeleteClick();
  messages_.Answer(true);
  qm::ui::TFormListFileSave& list = W().Files().FormListFileSave();
  list.Prepare(W().Document());
  SelectRows(list.LVFileList, {RowOf(list.LVFileList, "二")});
  list.DeleteClick();
  EXPECT_EQ(messages_.shown, (QStringList{"選択したファイルを削除しました。", "削除しました。"}));
  EXPECT_EQ(QDir(SaveDir()).entryList(QDir::Files), QStringList());
}
