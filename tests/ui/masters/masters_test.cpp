// The customer master, the CSV import and the item master driven through the main window,
// against a temporary data folder.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "base/atomic_file.h"
#include "base/cp932.h"
#include "base/ini_file.h"
#include "support/pdf_tools.h"
#include "ui/app/customer_tab.h"
#include "ui/app/main_window.h"
#include "ui/masters/customer_dialogs.h"
#include "ui/masters/import_dialog.h"
#include "ui/masters/item_dialogs.h"
#include "ui/masters/master_commands.h"
#include "ui/postal/zip_search_dialog.h"
#include "ui/print/list_print_dialog.h"
#include "ui/support/scripted_messages.h"
#include "ui/support/typing.h"
#include "ui/support/window_tests.h"

namespace qm::ui {
namespace {

// The master files are read and compared as CP932 bytes, so every expected file content in these
// tests is written in UTF-8 here and converted by this helper before it is written or compared.
std::string Sjis(const std::string& utf8) { return cp932::EncodeOrThrow(utf8); }

// Each test gets a fresh temporary folder whose data subfolder holds three seeded master files,
// and a main window opened over it. Members are destroyed in reverse order, so the window goes
// first, then the folder, and the scripted messages last.
class MastersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QDir(data_.path()).mkpath("data");
    // The codes are out of order and of mixed lengths so that sorting them as text (10, 100, 2,
    // 30, 9) differs from sorting them as numbers. Each line has the nine comma-separated fields
    // the file keeps.
    WriteFileAtomically(DataPath("Customer.dat"), Sjis("9,九番建設,,,,,,,\r\n10,十番商事,,,,,,,\r\n100,百番工務店,,,,,,,\r\n"
                                                       "2,二番設計,,,,,,,\r\n30,三十番,,,,,,,\r\n"));
    // The price 2.125 has three decimals; the item tests show it as 2.13 while keeping 2.125 until
    // the price is typed again.
    WriteFileAtomically(DataPath("ItemList.dat"), Sjis("足場,式,1500,1000\r\n塗装,㎡,2.125,1\r\n"));
    WriteFileAtomically(DataPath("ItemUnit.dat"), Sjis("式\r\n㎡\r\n"));
    // The window reads the masters when it opens, so the files must be written first.
    Open();
  }
  // Open can run again inside a test to read rewritten files. The new window is built before the
  // assignment destroys the old one. ASSERT_TRUE in this helper only returns from Open, not from
  // the calling test.
  void Open() {
    window_ = qmtest::ShowMainWindow(data_);
    ASSERT_TRUE(window_);
  }
  std::string DataPath(const char* name) const { return data_.filePath(QString("data/") + name).toStdString(); }
  // A file that cannot be opened yields the text "<missing>" instead of an empty string, so an
  // expected empty content cannot match a missing file by accident.
  std::string Bytes(const char* name) const {
    QFile f(QString::fromStdString(DataPath(name)));
    return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string("<missing>");
  }
  // Looks up a line edit of the main window by object name; a wrong name gives null and the
  // caller's -> would crash.
  QLineEdit* Edit(const char* name) { return window_->findChild<QLineEdit*>(name); }
  MasterCommands& M() { return window_->Masters(); }
  // Reads the customers in session order; sorting in the dialog reorders the session list itself,
  // so this is also the order the dialog shows.
  std::vector<std::string> Codes() {
    std::vector<std::string> codes;
    for (int i = 0; i < window_->Session().Customers().Count(); ++i)
      codes.push_back(window_->Session().Customers().Items(i).CustomerCode());
    return codes;
  }
  // Maps codes to the session's customer objects and selects those in the dialog. Codes not in the
  // list are skipped without notice, and the selection follows list order, not the order of
  // `codes`.
  void SelectCodes(TFormCustomer& d, const std::vector<std::string>& codes) {
    std::vector<const TMxCustomerObject*> objects;
    const TMxCustomerObjectList& list = window_->Session().Customers();
    for (int i = 0; i < list.Count(); ++i)
      if (std::find(codes.begin(), codes.end(), list.Items(i).CustomerCode()) != codes.end())
        objects.push_back(&list.Items(i));
    d.Select(objects);
  }
  // Returns codes in the order SelectedCustomers gives them, which the sort test expects to be the
  // list's current order.
  std::vector<std::string> SelectedCodes(const TFormCustomer& d) {
    std::vector<std::string> codes;
    for (const TMxCustomerObject* c : d.SelectedCustomers()) codes.push_back(c->CustomerCode());
    return codes;
  }

  // Declared before the window so that it outlives the window's destruction.
  qmtest::ScriptedMessages messages_;
  QTemporaryDir data_;
  std::unique_ptr<TFormMain> window_;
};

}  // namespace

// ---------------------------------------------------------------------------------------
// お客様一覧

TEST_F(MastersTest, SortingFlipsOneDirectionKeepsTheSelectionAndIsSavedOnClose) {
  // The handler is registered before the button click below that opens the dialog; it runs while
  // the dialog is modal and must close it so that the click can return.
  qmtest::OnModal<TFormCustomer>([this](TFormCustomer& d) {
    EXPECT_EQ(d.windowTitle(), "お客様一覧");
    EXPECT_EQ(d.LVCustomer->model()->rowCount(), 5);
    EXPECT_EQ(d.LVCustomer->model()->headerData(7, Qt::Horizontal).toString(), "TEL");
    // The first click of the run sorts ascending; codes are text.
    d.LVCustomer->horizontalHeader()->sectionClicked(0);
    // Codes compare as text: "10" < "100" < "2" < "30" < "9".
    EXPECT_EQ(Codes(), (std::vector<std::string>{"10", "100", "2", "30", "9"}));
    SelectCodes(d, {"2", "9"});
    // The next click on any header reverses the direction.
    d.SortClick(0);
    EXPECT_EQ(Codes(), (std::vector<std::string>{"9", "30", "2", "100", "10"}));
    // The selection follows the customer objects, and is reported in the new list order, so 9
    // comes before 2.
    EXPECT_EQ(SelectedCodes(d), (std::vector<std::string>{"9", "2"}));  // the same customers
    EXPECT_EQ(d.LVCustomer->model()->index(0, 1).data().toString(), "九番建設");
    // Clicking another column starts over ascending, which SortAngle 0 shows.
    d.SortClick(1);  // by name, ascending again
    EXPECT_EQ(d.SortAngle, 0);
    d.BtnClose->click();
  });
  window_->Customer().CustomerButton()->click();
  // Written however the dialog closed, in the order it shows.
  const std::vector<std::string> sorted = Codes();
  std::string expected;
  for (const std::string& code : sorted) {
    const TMxCustomerObjectList& list = window_->Session().Customers();
    for (int i = 0; i < list.Count(); ++i)
      if (list.Items(i).CustomerCode() == code)
        expected += Sjis(code + "," + list.Items(i).CustomerName1() + ",,,,,,,\r\n");
  }
  EXPECT_EQ(Bytes("Customer.dat"), expected);
  EXPECT_TRUE(messages_.errors.isEmpty()) << messages_.errors.join('\n').toStdString();
}

// The Peppol ID of the add and edit dialogs goes into PeppolID.dat under the customer's
// code, follows a changed code, and one that does not read keeps the dialog open.
TEST_F(MastersTest, ThePeppolIdOfACustomerIsKeptBesideTheMaster) {
  // The document's customer fields are filled first; the add dialog starts from them.
  Edit("MMCusCode")->setText("77");
  Edit("EdtName1")->setText("新規建設");
  qmtest::OnModal<TFormCustomer>([this](TFormCustomer& d) {
    qmtest::OnModal<TFormCustomInput>([this](TFormCustomInput& add) {
      EXPECT_EQ(add.EdtPeppolId->text(), "");
      // "0188:12" is too short: OK shows a message naming 13 digits and the dialog stays open.
      add.EdtPeppolId->setText("0188:12");
      add.BtnOk->click();
      EXPECT_TRUE(add.isVisible());
      EXPECT_TRUE(messages_.shown.value(0).contains("13桁")) << messages_.shown.value(0).toStdString();
      // The full-width form is accepted and stored as ASCII "0188:3210987654321", 13 digits after
      // the colon, as the edit dialog shows next.
      add.EdtPeppolId->setText("０１８８：３２１０９８７６５４３２１");
      add.BtnOk->click();
    });
    d.BtnAdd->click();
    SelectCodes(d, {"77"});
    qmtest::OnModal<TFormCustomInput>([](TFormCustomInput& edit) {
      EXPECT_EQ(edit.EdtPeppolId->text(), "0188:3210987654321");
      // Changing the code from 77 to 78 moves the Peppol ID with it.
      edit.MMCusCode->setText("78");
      edit.BtnOk->click();
    });
    d.BtnEdit->click();
    // Customer 9 has no Peppol ID; OK in its edit dialog leaves PeppolID.dat without a line for
    // it.
    SelectCodes(d, {"9"});
    qmtest::OnModal<TFormCustomInput>([](TFormCustomInput& edit) {
      EXPECT_EQ(edit.EdtPeppolId->text(), "");
      edit.BtnOk->click();
    });
    d.BtnEdit->click();
    d.BtnClose->click();
  });
  window_->Customer().CustomerButton()->click();
  // Only the line under the new code 78 remains; neither 77 nor 9 appears.
  EXPECT_EQ(Bytes("PeppolID.dat"), "78,0188:3210987654321\r\n");
  EXPECT_EQ(window_->Session().PeppolIds().Find("77"), "");
  // Customer.dat keeps its nine fields.
  EXPECT_NE(Bytes("Customer.dat").find(Sjis("78,新規建設,,,,,,,\r\n")), std::string::npos);
}

TEST_F(MastersTest, AddEditDeleteAndSelect) {
  // These three document fields prefill the add dialog opened below.
  Edit("MMCusCode")->setText("77");
  Edit("EdtName1")->setText("新規建設");
  Edit("EdtTel")->setText("03-7777");
  qmtest::OnModal<TFormCustomer>([this](TFormCustomer& d) {
    // Add: opens with the customer of the document.
    qmtest::OnModal<TFormCustomInput>([](TFormCustomInput& add) {
      EXPECT_EQ(add.windowTitle(), "お客様の追加");
      EXPECT_EQ(add.MMCusCode->text(), "77");
      EXPECT_EQ(add.EdtName1->text(), "新規建設");
      EXPECT_EQ(add.EdtTel->text(), "03-7777");
      add.EdtAdd2->setText("3階");
      add.BtnOk->click();
    });
    d.BtnAdd->click();
    // The new customer is appended after the five seeded ones, so it sits at index 5.
    ASSERT_EQ(Codes().back(), "77");
    EXPECT_EQ(window_->Session().Customers().Items(5).Address2(), "3階");

    // Edit: one row only.
    messages_.shown.clear();
    d.LVCustomer->clearSelection();
    d.BtnEdit->click();
    EXPECT_EQ(messages_.shown.value(0), "編集するお客様情報を1つ選択して下さい。");
    // Editing takes exactly one selected row; with none the message above is shown and no dialog
    // opens.
    SelectCodes(d, {"10"});
    qmtest::OnModal<TFormCustomInput>([](TFormCustomInput& edit) {
      EXPECT_EQ(edit.windowTitle(), "編集");
      EXPECT_EQ(edit.EdtName1->text(), "十番商事");
      edit.EdtName1->setText("十番商事株式会社");
      edit.BtnOk->click();
    });
    d.BtnEdit->click();
    // Index 1 is customer 10, since nothing has been sorted and the seeded order stands.
    EXPECT_EQ(window_->Session().Customers().Items(1).CustomerName1(), "十番商事株式会社");

    // Delete: three of six, after the question.
    d.LVCustomer->clearSelection();
    d.BtnDelete->click();
    EXPECT_EQ(messages_.shown.value(1), "削除するお客様情報を1つ以上選択して下さい。");
    SelectCodes(d, {"10", "2", "77"});
    // The scripted answer No refuses the deletion question, so all six customers remain.
    messages_.Answer(false);
    d.BtnDelete->click();
    EXPECT_EQ(Codes().size(), 6u);
    messages_.Answer(true);
    d.BtnDelete->click();
    // value(1) is the question of the second attempt; value(0) was the refused one.
    EXPECT_EQ(messages_.asked.value(1), "選択したお客様情報を削除します。よろしいですか？");
    EXPECT_EQ(Codes(), (std::vector<std::string>{"9", "100", "30"}));

    // Select: into the document's customer block, then the dialog closes.
    SelectCodes(d, {"9", "30"});
    // Two selected customers are refused with a message; exactly one is required.
    d.BtnSelect->click();
    EXPECT_EQ(messages_.shown.value(2), "お客様情報を１つ選択して下さい。");
    SelectCodes(d, {"100"});
    // Selecting one customer copies it into the document and closes the dialog, so no close click
    // follows.
    d.BtnSelect->click();
  });
  window_->Customer().CustomerButton()->click();
  EXPECT_EQ(Edit("MMCusCode")->text(), "100");
  EXPECT_EQ(Edit("EdtName1")->text(), "百番工務店");
  // The telephone is emptied because customer 100 has none: every field is replaced, empty ones
  // included.
  EXPECT_EQ(Edit("EdtTel")->text(), "");
  EXPECT_EQ(window_->Document().CustomerInfo().CustomerName1(), "百番工務店");
  EXPECT_EQ(Bytes("Customer.dat"), Sjis("9,九番建設,,,,,,,\r\n100,百番工務店,,,,,,,\r\n30,三十番,,,,,,,\r\n"));
}

TEST_F(MastersTest, PostalLookupsOfTheAddDialog) {
  // The postal data lives in data/zip/zip.dat, one line of a seven-digit code and an address.
  QDir(data_.path()).mkpath("data/zip");
  WriteFileAtomically(DataPath("zip/zip.dat"), Sjis("1000001,東京都千代田区千代田\r\n"));
  qmtest::OnModal<TFormCustomer>([this](TFormCustomer& d) {
    qmtest::OnModal<TFormCustomInput>([this](TFormCustomInput& add) {
      // The hyphenated code matches the stored 1000001; the list dialog opens and OK takes its
      // entry.
      add.EdtZip->setText("100-0001");
      qmtest::OnModal<TFormZipSearch>([](TFormZipSearch& list) { list.BtnOk->click(); });
      add.BtnZip->click();
      EXPECT_EQ(add.EdtAdd1->text(), "東京都千代田区千代田");
      // Closed without OK, so nothing is added; the count at the end checks this.
      add.BtnClose->click();
    });
    d.BtnAdd->click();
    // The edit dialog says the code is unknown when no address matches.
    SelectCodes(d, {"9"});
    qmtest::OnModal<TFormCustomInput>([this](TFormCustomInput& edit) {
      // The address lookup finds no code for 札幌 in the one-line file and says so.
      edit.EdtAdd1->setText("札幌");
      edit.BtnAdd1->click();
      EXPECT_EQ(messages_.shown.value(0), "郵便番号が不明です。");
      edit.BtnClose->click();
    });
    d.BtnEdit->click();
    d.BtnClose->click();
  });
  window_->Customer().CustomerButton()->click();
  EXPECT_EQ(Codes().size(), 5u);  // both closed without a change
}

TEST_F(MastersTest, ExportThenImportWithTheDialogsChoices) {
  const QString csv = data_.filePath("customers.csv");
  qmtest::OnModal<TFormCustomer>([&](TFormCustomer& d) {
    // Scripts the answer of the next save-file question with this path.
    messages_.SaveAs(csv);
    d.BtnExport->click();
    // The file read back: the heading line becomes a customer too.
    messages_.Open(csv);
    qmtest::OnModal<TFormImport>([](TFormImport& import) {
      EXPECT_EQ(import.SG_CSV->model()->rowCount(), 6);
      // Column headers are full-width digits counted from 1, so column index 8 reads ９.
      EXPECT_EQ(import.SG_CSV->model()->headerData(8, Qt::Horizontal).toString(), "９");
      EXPECT_EQ(import.CBName1->currentText(), "１");  // presets
      EXPECT_EQ(import.CBCusCode->currentText(), "なし");
      EXPECT_EQ(import.CBZip->currentText(), "６");
      import.CBCusCode->setCurrentIndex(0);
      import.CBName1->setCurrentIndex(1);
      import.CBName2->setCurrentIndex(import.CBName2->count() - 1);
      import.BtnImport->click();
    });
    d.BtnImport->click();
    // The six rows of the file are added to the five customers: 11.
    EXPECT_EQ(d.LVCustomer->model()->rowCount(), 11);

    // A file that cannot be read: the error, and nothing of the last file to import.
    messages_.Open(data_.filePath("missing.csv"));
    qmtest::OnModal<TFormImport>([](TFormImport& import) {
      EXPECT_EQ(import.SG_CSV->model()->rowCount(), 0);
      EXPECT_EQ(import.CBName1->count(), 1);
      import.BtnImport->click();
    });
    d.BtnImport->click();
    EXPECT_EQ(d.LVCustomer->model()->rowCount(), 11);
    d.BtnClose->click();
  });
  window_->Customer().CustomerButton()->click();
  // Exactly one error, the one naming the missing file.
  ASSERT_EQ(messages_.errors.size(), 1);
  EXPECT_TRUE(messages_.errors[0].contains("missing.csv"));
  const TMxCustomerObjectList& list = window_->Session().Customers();
  // Imported rows follow the five existing ones: index 5 is the heading line, index 6 the first
  // customer of the file.
  EXPECT_EQ(list.Items(5).CustomerCode(), "お客様コード");
  EXPECT_EQ(list.Items(5).CustomerName1(), "会社名１");
  EXPECT_EQ(list.Items(6).CustomerCode(), "9");
  EXPECT_EQ(list.Items(6).CustomerName1(), "九番建設");
  // The first save request carries the filter, in the form description|extension|.
  EXPECT_TRUE(messages_.saveRequests.value(0).startsWith("CSVファイル(*.csv)|csv|"));
}

TEST_F(MastersTest, ListsPrintAsPdf) {
  const QString pdf = data_.filePath("customers.pdf");
  qmtest::OnModal<TFormCustomer>([&](TFormCustomer& d) {
    messages_.SaveAs(pdf);
    qmtest::OnModal<TFormPrintList>([](TFormPrintList& print) {
      EXPECT_EQ(print.windowTitle(), "お客様一覧印刷");
      // The customer-info choice of the print dialog is hidden when printing the customer list.
      EXPECT_FALSE(print.CBCustomerInfo->isVisible());
      print.BtnPdf->click();
    });
    d.BtnPrint->click();
    d.BtnClose->click();
  });
  window_->Customer().CustomerButton()->click();
  qmtest::ExpectValidPdf(pdf);
  EXPECT_TRUE(qmtest::PdfText(pdf).contains("百番工務店"));

  const QString items = data_.filePath("items.pdf");
  qmtest::OnModal<TFormItemList>([&](TFormItemList& d) {
    messages_.SaveAs(items);
    qmtest::OnModal<TFormPrintList>([](TFormPrintList& print) {
      EXPECT_EQ(print.windowTitle(), "品名リスト印刷");
      // Paper index 1 is saved as B5 under ITEM_LIST in print.ini, as checked below.
      print.CBPaperSize->setCurrentIndex(1);
      print.BtnPdf->click();
    });
    d.BtnPrint->click();
    d.BtnCancel->click();
  });
  // The item list dialog is opened through the main window's ItemListEdit action.
  window_->findChild<QAction*>("ItemListEdit")->trigger();
  qmtest::ExpectValidPdf(items);
  EXPECT_TRUE(qmtest::PdfText(items).contains("足場"));
  EXPECT_EQ(IniFile::Load(DataPath("print.ini")).ReadString("ITEM_LIST", "PAPER_SIZE", ""), "B5");
  EXPECT_TRUE(messages_.errors.isEmpty()) << messages_.errors.join('\n').toStdString();
}

TEST_F(MastersTest, AMasterReadInPartIsNeverWritten) {
  // The second line has only two fields, so the master is read only in part.
  const std::string partial = Sjis("1,一番,,,,,,,\r\n2,short\r\n3,三番,,,,,,,\r\n");
  WriteFileAtomically(DataPath("Customer.dat"), partial);
  messages_.errors.clear();
  // Reopened so that the new window reads the rewritten file and reports it at start.
  Open();
  ASSERT_FALSE(messages_.errors.isEmpty());  // said at start
  messages_.errors.clear();
  qmtest::OnModal<TFormCustomer>([](TFormCustomer& d) {
    // Only the line before the short one is read: one row.
    EXPECT_EQ(d.LVCustomer->model()->rowCount(), 1);
    d.BtnClose->click();
  });
  window_->Customer().CustomerButton()->click();
  ASSERT_EQ(messages_.errors.size(), 1);
  EXPECT_TRUE(messages_.errors[0].contains("Customer.dat")) << messages_.errors[0].toStdString();
  // Closing the dialog reports Customer.dat instead of saving it, and the file keeps its bytes.
  EXPECT_EQ(Bytes("Customer.dat"), partial);
}

// ---------------------------------------------------------------------------------------
// 品名リスト編集

TEST_F(MastersTest, ItemAmountsAreCheckedAndStoredAsTyped) {
  qmtest::OnModal<TFormItemList>([this](TFormItemList& d) {
    // Prices show with thousands separators.
    EXPECT_EQ(d.LVItemList->model()->index(0, 2).data().toString(), "1,500");
    // Shown rounded to two decimals; the stored value stays 2.125.
    EXPECT_EQ(d.LVItemList->model()->index(1, 2).data().toString(), "2.13");  // at most two decimals
    qmtest::OnModal<TFormItemInput>([this](TFormItemInput& add) {
      EXPECT_EQ(add.windowTitle(), "品名の追加");
      // OK stays disabled until an item name is typed.
      EXPECT_FALSE(add.BtnOk->isEnabled());
      // The first choice is ＜なし＞, followed by the units of ItemUnit.dat, so ㎡ is at index 2.
      EXPECT_EQ(add.CBItemUnit->currentText(), "＜なし＞");
      EXPECT_EQ(add.CBItemUnit->itemText(2), "㎡");
      add.EdtItemName->setText("配管");
      EXPECT_TRUE(add.BtnOk->isEnabled());
      // Typed keys: letters are dropped.
      add.EdtItemPrice->clear();
      add.EdtItemPrice->setFocus();
      // Both the letter and the comma are refused as they are typed, leaving "1234.5".
      QTest::keyClicks(add.EdtItemPrice, "1a,234.5");
      EXPECT_EQ(add.EdtItemPrice->text(), "1234.5");
      // Full-width keys pass as their ASCII ones, and the amount reads as ASCII.
      add.EdtItemPrice->clear();
      // TypeText is used because the full-width characters are not keys; ａ is refused while the
      // full-width digits stay as typed.
      qmtest::TypeText(add.EdtItemPrice, QString::fromUtf8("１ａ２３４．５"));
      EXPECT_EQ(add.EdtItemPrice->text(), QString::fromUtf8("１２３４．５"));
      // Leaving the field reads the full-width amount as ASCII and adds separators.
      add.LeaveAmount(add.EdtItemPrice);
      EXPECT_EQ(add.EdtItemPrice->text(), "1,234.5");
      add.EdtItemPrice->setText("1,234.5");
      // An amount already formatted is left as it is.
      add.LeaveAmount(add.EdtItemPrice);
      EXPECT_EQ(add.EdtItemPrice->text(), "1,234.5");
      // Entering the field removes the separators for editing.
      add.EnterAmount(add.EdtItemPrice);
      EXPECT_EQ(add.EdtItemPrice->text(), "1234.5");
      // Text pasted past the key filter is caught on leaving: a message, and the field falls back
      // to "0".
      add.EdtItemCost->setText("abc");  // pasted
      add.LeaveAmount(add.EdtItemCost);
      EXPECT_EQ(messages_.shown.value(0), "原価の入力が不正です。");
      EXPECT_EQ(add.EdtItemCost->text(), "0");
      // Checked on OK whenever not empty: the dialog stays open.
      add.EdtItemCost->setText("12x");
      // OK checks every non-empty amount again, so the dialog stays open.
      add.OkClick();
      EXPECT_EQ(messages_.shown.value(1), "原価の入力が不正です。");
      EXPECT_TRUE(add.isVisible());
      // An empty cost passes and is stored as a zero Currency.
      add.EdtItemCost->setText("");
      add.BtnOk->click();
    });
    d.BtnItemAdd->click();
    const TMxItemObject& added = window_->Session().Items().Items(2);
    EXPECT_EQ(added.ItemName(), "配管");
    EXPECT_EQ(added.ItemPrice(), Currency::ParseDecimal("1234.5"));
    EXPECT_EQ(added.ItemCost(), Currency());
    // With no unit chosen, the text ＜なし＞ itself is stored and written to the file.
    EXPECT_EQ(added.ItemUnit(), "＜なし＞");

    // Renaming keeps the stored 2.125 although the field showed 2.13.
    d.LVItemList->selectRow(1);
    qmtest::OnModal<TFormItemInput>([](TFormItemInput& edit) {
      EXPECT_EQ(edit.EdtItemPrice->text(), "2.13");
      edit.EdtItemName->setText("塗装工事");
      edit.BtnOk->click();
    });
    d.BtnItemEdit->click();
    EXPECT_EQ(window_->Session().Items().Items(1).ItemName(), "塗装工事");
    EXPECT_EQ(window_->Session().Items().Items(1).ItemPrice(), Currency::ParseDecimal("2.125"));
    // A price typed anew goes through the field's amount form: 2.135 is shown and stored
    // as 2.14.
    qmtest::OnModal<TFormItemInput>([](TFormItemInput& edit) {
      // The key is appended to the shown 2.13, making 2.135, which leaving the field rounds to
      // 2.14.
      QTest::keyClicks(edit.EdtItemPrice, "5");  // appended to the shown 2.13
      edit.LeaveAmount(edit.EdtItemPrice);
      EXPECT_EQ(edit.EdtItemPrice->text(), "2.14");
      edit.BtnOk->click();
    });
    d.BtnItemEdit->click();
    EXPECT_EQ(window_->Session().Items().Items(1).ItemPrice(), Currency::ParseDecimal("2.14"));
    // OK of the list dialog is what writes the master files.
    d.BtnOk->click();
  });
  window_->findChild<QAction*>("ItemListEdit")->trigger();
  // The new price 2.14 replaces 2.125; 1234.5 is written without separators and the empty cost as
  // 0.
  EXPECT_EQ(Bytes("ItemList.dat"), Sjis("足場,式,1500,1000\r\n塗装工事,㎡,2.14,1\r\n配管,＜なし＞,1234.5,0\r\n"));
  // The pick menu knows the new item.
  EXPECT_NE(window_->findChild<QAction*>("MItemName2"), nullptr);
}

TEST_F(MastersTest, CancelDropsEveryChangeAndUnitsComeAfterOk) {
  // Snapshots both files to compare after Cancel.
  const std::string items = Bytes("ItemList.dat"), units = Bytes("ItemUnit.dat");
  qmtest::OnModal<TFormItemList>([this](TFormItemList& d) {
    for (const char* name : {"一", "二", "三"}) {
      qmtest::OnModal<TFormItemInput>([name](TFormItemInput& add) {
        add.EdtItemName->setText(QString::fromUtf8(name));
        add.BtnOk->click();
      });
      d.BtnItemAdd->click();
    }
    qmtest::OnModal<TFormUnitInput>([](TFormUnitInput& unit) {
      EXPECT_FALSE(unit.BtnOk->isEnabled());
      // The unit keeps its trailing space, and Return closes the dialog as OK.
      unit.EdtUnit->setText("本 ");
      QTest::keyClick(unit.EdtUnit, Qt::Key_Return);  // Enter acts as OK
    });
    d.BtnUnitAdd->click();
    EXPECT_EQ(d.LBItemUnit->count(), 3);
    // Not among the item dialog's choices before OK.
    qmtest::OnModal<TFormItemInput>([](TFormItemInput& add) {
      // The item dialog offers only units saved before, not those added in this run of the list
      // dialog.
      EXPECT_EQ(add.CBItemUnit->findText("本 "), -1);
      add.BtnCancel->click();
    });
    d.BtnItemAdd->click();
    // Cancel drops the three items and the unit: files and session are unchanged.
    d.BtnCancel->click();
  });
  window_->findChild<QAction*>("ItemListEdit")->trigger();
  EXPECT_EQ(Bytes("ItemList.dat"), items);
  EXPECT_EQ(Bytes("ItemUnit.dat"), units);
  EXPECT_EQ(window_->Session().Items().Count(), 2);
  EXPECT_EQ(window_->Session().Units().Count(), 2);

  // Units edited and deleted on OK; items keep the unit they use.
  qmtest::OnModal<TFormItemList>([this](TFormItemList& d) {
    // With no unit selected, editing shows a message.
    d.BtnUnitEdit->click();
    EXPECT_EQ(messages_.shown.value(0), "編集する単位を選択して下さい。");
    d.LBItemUnit->setCurrentRow(0);
    qmtest::OnModal<TFormUnitInput>([](TFormUnitInput& unit) {
      EXPECT_EQ(unit.EdtUnit->text(), "式");
      unit.EdtUnit->setText("一式");
      unit.BtnOk->click();
    });
    d.BtnUnitEdit->click();
    d.LBItemUnit->setCurrentRow(1);
    messages_.Answer(true);
    d.BtnUnitDelete->click();
    // The question puts a full-width space after the unit.
    EXPECT_EQ(messages_.asked.value(0), "㎡　を削除します、よろしいですか？");
    d.LVItemList->selectRow(0);
    messages_.Answer(true);
    d.BtnItemDelete->click();
    EXPECT_EQ(messages_.asked.value(1), "足場　を削除します、よろしいですか？");
    // OK writes everything: the renamed unit, ㎡ deleted, and 足場 gone. 塗装 keeps ㎡ although ㎡ no
    // longer appears among the units.
    d.BtnOk->click();
  });
  window_->findChild<QAction*>("ItemListEdit")->trigger();
  EXPECT_EQ(Bytes("ItemUnit.dat"), Sjis("一式\r\n"));
  EXPECT_EQ(Bytes("ItemList.dat"), Sjis("塗装,㎡,2.125,1\r\n"));
  EXPECT_TRUE(messages_.errors.isEmpty()) << messages_.errors.join('\n').toStdString();
}

}  // namespace qm::ui
