// The main window never loses what was typed: the modified state and title, the question
// before a changed document is set aside, 上書き保存, undo and redo, the shortcuts and
// the recovery copy offered at start.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

#include "base/atomic_file.h"
#include "base/version.h"
#include "files/file_listing.h"
#include "model/line_editing.h"
#include "session/recovery.h"
#include "ui/app/contents_tab.h"
#include "ui/app/line_area.h"
#include "ui/app/main_window.h"
#include "ui/common/command_table.h"
#include "ui/controls/ss_edit.h"
#include "ui/files/file_commands.h"
#include "ui/files/file_dialogs.h"
#include "ui/files/file_list_view.h"
#include "support/images.h"
#include "ui/support/scripted_messages.h"
#include "ui/support/typing.h"
#include "ui/support/window_tests.h"

using qm::Currency;
using qm::ui::TFormMain;
using qm::ui::TLineInputArea;

namespace {

// A fixed saved-at stamp is given to Serialize so that two serializations of the same document
// compare equal byte for byte.
constexpr const char* kSavedAt = "2026/12/13 10:00";

// Every modal dialog that opens meanwhile is closed at once and its class recorded.
class DialogCloser {
 public:
  // The check runs every 5 ms. It can fire while a modal dialog runs its own event loop, so the
  // dialog is rejected soon after it opens and the command that opened it returns.
  DialogCloser() {
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
        // Class names are recorded with their namespace, as in "qm::ui::TFormOpen".
        opened << d->metaObject()->className();
        d->reject();
      }
    });
    timer_.start();
  }
  QStringList opened;

 private:
  QTimer timer_;
};

class DocumentSafetyTest : public ::testing::Test {
 protected:
  void SetUp() override { Start(); }
  // Also called inside a test so that each case starts from a new window over the same data
  // folder.
  void Start() {
    qmtest::Restart(window_, data_);
    ASSERT_TRUE(window_);
    // Lets work queued while the window was shown run before the test acts.
    QApplication::processEvents();
  }

  TFormMain& W() { return *window_; }
  TLineInputArea::Row& Row(int n) { return W().Contents().LineArea().RowAt(n); }
  QString SaveDir() { return data_.filePath("data/data"); }
  std::string Bytes() { return W().Document().Serialize("", kSavedAt); }
  // Index 1 is the tab with the line rows; the row cells are used only after switching to it.
  void Contents() { W().findChild<QTabWidget*>()->setCurrentIndex(1); }

  void Type(QLineEdit* cell, const QString& text) {
    // The cell is scrolled into view and focused as if by Tab, and its text selected, so the
    // typing replaces what was there.
    W().Contents().LineArea().ensureWidgetVisible(cell);
    cell->setFocus(Qt::TabFocusReason);
    cell->selectAll();
    qmtest::TypeText(cell, text);
  }
  // Focus moves to the memo field; leaving a cell this way is what turns its typing into a step.
  void Leave() { W().findChild<QLineEdit*>("EdtMemo")->setFocus(Qt::TabFocusReason); }
  // A price typed into line n and the cell left: one step.
  void Price(int n, const QString& price) {
    Contents();
    Type(Row(n).MemoItemUnitPrice, price);
    Leave();
  }
  // The document as a saved file of the save folder, opened and unmodified.
  void OpenAs(const QString& name, const std::string& comment) {
    QDir().mkpath(SaveDir());
    // The path is built the way the save folder names its files, so the later saves and the save
    // list find this file.
    const std::string path = qm::EstimateFilePath(SaveDir().toStdString(), name.toStdString());
    W().Document().SaveFile(path, comment);
    W().Session().SetDocumentComment(comment);
    // Clearing the edit history makes the just-saved state the unmodified one; the title tests
    // rely on this.
    W().Session().Edits().Reset();
    W().RefreshMainForm();
  }
  bool Modified() { return W().isWindowModified(); }

  qmtest::ScriptedMessages messages_;
  QTemporaryDir data_;
  std::unique_ptr<TFormMain> window_;
};

TEST_F(DocumentSafetyTest, TheTitleNamesTheFileAndMarksEveryKindOfChange) {
  // [*] is where Qt shows the modified mark; an untitled document is named 無題.
  EXPECT_EQ(W().windowTitle(), "無題[*] — Velora Quillmark");
  EXPECT_FALSE(Modified());
  OpenAs("田中様邸", "第1案");
  EXPECT_EQ(W().windowTitle(), "田中様邸[*] — Velora Quillmark");
  EXPECT_FALSE(Modified());

  // Each kind of change marks the document; undoing it back to the file clears the mark.
  const std::vector<std::pair<const char*, std::function<void()>>> changes = {
      {"cell", [&] { Price(0, "2300"); }},
      {"header", [&] { qmtest::TypeText(W().findChild<QLineEdit*>("EdtName1"), "田中"); }},
      {"calculation", [&] { W().findChild<QComboBox*>("CBCalcUnit")->setCurrentIndex(1); }},
      {"taxless", [&] {
         Contents();
         Row(2).CBItemNoTax->click();
       }},
      {"line operation", [&] {
         W().Contents().SetCurrentLine(0);
         W().Contents().InsertSubTotalClick();
       }},
  };
  // Each change must alter the bytes and mark the window; undoing it must give the same bytes back
  // and clear the mark.
  for (const auto& [name, change] : changes) {
    SCOPED_TRACE(name);
    const std::string before = Bytes();
    change();
    EXPECT_TRUE(Modified());
    EXPECT_NE(Bytes(), before);
    // Ends the field's typing so it is a step that UndoClick can take back.
    Leave();
    W().UndoClick();
    EXPECT_EQ(Bytes(), before);
    EXPECT_FALSE(Modified());
  }
  EXPECT_TRUE(messages_.shown.isEmpty()) << messages_.shown.join('|').toStdString();
}

TEST_F(DocumentSafetyTest, OverwriteSavesTheOpenFileUnderItsNameAndComment) {
  OpenAs("田中様邸", "第1案");
  Price(0, "2400");
  ASSERT_TRUE(Modified());
  // SaveClick returns true on success and clears the modified mark.
  EXPECT_TRUE(W().Files().SaveClick());
  EXPECT_FALSE(Modified());
  const std::string path = qm::EstimateFilePath(SaveDir().toStdString(), "田中様邸");
  qm::TMxEstimateObjectList saved;
  qm::EstimateFileInfo info;
  // Reading the file back shows both the new price and that the comment given at open was kept.
  saved.LoadFile(path, &info);
  EXPECT_EQ(saved.Items(0).Price(), Currency::FromYen(2400));
  EXPECT_EQ(info.comment, "第1案");
  // No list was shown, no question asked.
  EXPECT_TRUE(messages_.asked.isEmpty());

  // Ctrl+S does the same.
  Price(1, "500");
  // The shortcut is sent to the window itself, not to a cell.
  QTest::keyClick(&W(), Qt::Key_S, Qt::ControlModifier);
  EXPECT_FALSE(Modified());
  saved.LoadFile(path);
  EXPECT_EQ(saved.Items(1).Price(), Currency::FromYen(500));

  // Undone back past the save, the document differs from its file again.
  W().UndoClick();
  // The saved file now holds the later state, so undoing away from it marks the document as
  // modified again.
  EXPECT_TRUE(Modified());
}

TEST_F(DocumentSafetyTest, TheSaveListOpensWithTheOpenFileSelected) {
  QDir().mkpath(SaveDir());
  // Three files are saved, so the selection has to pick the open file among them.
  for (const char* other : {"あ", "田中様邸", "ん"})
    W().Document().SaveFile(qm::EstimateFilePath(SaveDir().toStdString(), other), "");
  OpenAs("田中様邸", "");
  for (const char* id : {"SaveAs", "BtnSave"}) {
    QStringList selected;
    // The hook is set before the trigger; it reads which rows are selected and rejects the list
    // without saving.
    qmtest::OnModal<qm::ui::TFormListFileSave>([&](qm::ui::TFormListFileSave& d) {
      for (const qm::FileListRow& r : d.LVFileList->SelectedRows()) selected << QString::fromStdString(r.fileName);
      d.reject();
    });
    W().Commands().Action(id)->trigger();
    // Both 名前を付けて保存 and the save button open the list with the open file selected.
    EXPECT_EQ(selected, QStringList{"田中様邸"}) << id;
  }
}

TEST_F(DocumentSafetyTest, AChangedDocumentIsNeverSetAsideWithoutTheUsersWord) {
  struct Command {
    const char* name;
    std::function<bool(TFormMain&)> run;  // true when the document was set aside
    const char* dialog;                  // the dialog it opens next, if any
  };
  // Close and New say themselves whether the document was replaced. Open and total claim always
  // return false; what they did is judged by the dialog they open next.
  const Command commands[] = {
      {"終了", [](TFormMain& w) { return w.close(); }, nullptr},
      {"新規作成",
       [](TFormMain& w) {
         w.New1Click();
         return w.Document().Items(0).Price().IsZero();
       },
       nullptr},
      {"開く",
       [](TFormMain& w) {
         w.Files().BtnOpenClick();
         return false;
       },
       "qm::ui::TFormOpen"},
      {"合計請求データ作成",
       [](TFormMain& w) {
         w.Files().MakeTotalClaimClick(qm::TotalClaimMode::PerFile);
         return false;
       },
       "qm::ui::TFormTotalClaim"},
  };
  const std::string path = qm::EstimateFilePath(SaveDir().toStdString(), "現場A");
  for (const Command& c : commands) {
    // Each command is tried with each of the three replies to the save question.
    for (const char* reply : {"保存", "保存しない", "キャンセル"}) {
      SCOPED_TRACE(std::string(c.name) + " / " + reply);
      Start();
      OpenAs("現場A", "");
      // The file as saved before the price was typed, to check that a refused save leaves it byte
      // for byte unchanged.
      const std::string inFile = qm::ReadWholeFile(path);
      Price(0, "2300");
      messages_.asked.clear();
      messages_.Reply(QString::fromUtf8(reply));
      // Made after the reply is scripted and before the command runs, so any dialog the command
      // opens is rejected and recorded.
      DialogCloser closer;
      const bool setAside = c.run(W());
      QApplication::processEvents();
      EXPECT_EQ(messages_.asked, QStringList{"「現場A」への変更を保存しますか？"});
      const bool cancelled = std::string(reply) == "キャンセル";
      const bool saved = std::string(reply) == "保存";
      // The file holds the change only when 保存 was answered.
      qm::TMxEstimateObjectList file;
      file.LoadFile(path);
      // The file was saved before the price was typed, so without 保存 it still has a default price.
      EXPECT_EQ(file.Items(0).Price(), saved ? Currency::FromYen(2300) : Currency());
      if (!saved) {
        EXPECT_EQ(qm::ReadWholeFile(path), inFile);
      }
      // キャンセル stops the command: the change is on screen, nothing opened.
      if (cancelled) {
        EXPECT_FALSE(setAside);
        EXPECT_TRUE(closer.opened.isEmpty()) << closer.opened.join(',').toStdString();
        EXPECT_EQ(W().Document().Items(0).Price(), Currency::FromYen(2300));
        EXPECT_TRUE(Modified());
      } else if (c.dialog) {
        // After 保存 or 保存しない the command goes on and opens its own dialog.
        EXPECT_EQ(closer.opened, QStringList{c.dialog});
      } else {
        EXPECT_TRUE(setAside);
      }
      EXPECT_TRUE(messages_.unexpected.isEmpty()) << messages_.unexpected.join('|').toStdString();
      messages_.unexpected.clear();
    }
  }
}

TEST_F(DocumentSafetyTest, AnUnchangedDocumentGetsOnlyTheConfiguredQuestion) {
  // Right after a save there is nothing to lose: the configured question (on by
  // default for new and open), never the save question.
  OpenAs("現場B", "");
  DialogCloser closer;
  // Each "no" to the configured question stops the command, so no dialog opens.
  messages_.Answer(false);
  W().New1Click();
  // The question text holds a CR LF line break.
  EXPECT_EQ(messages_.asked, QStringList{"未保存の編集中のデータは失われます。\r\n新規作成してよろしいですか？"});
  messages_.Answer(false);
  W().Files().BtnOpenClick();
  // The second question asked is the one for opening another file.
  EXPECT_EQ(messages_.asked.value(1), "未保存の編集中のデータは失われます。\r\n他のファイルを開きますか？");
  EXPECT_TRUE(closer.opened.isEmpty());
}

TEST_F(DocumentSafetyTest, ControlZUndoesTheCellsTypingFirstThenTheDocumentsSteps) {
  Contents();
  Type(Row(0).MemoItemNum, "3");
  // Tab moves to the unit cell and commits the quantity as a step.
  QTest::keyClick(Row(0).MemoItemNum, Qt::Key_Tab);  // to 単位: the quantity is a step
  ASSERT_EQ(QApplication::focusWidget(), Row(0).MemoItemUnit);
  QTest::keyClicks(Row(0).MemoItemUnit, "m2");
  const QString undoCaption = W().Commands().Action("Undo")->text();
  // The unit's typing is not a step yet, so the undo caption still names the quantity.
  EXPECT_EQ(undoCaption, "元に戻す: 数量の入力");

  // First the unit's own typing, the quantity untouched.
  QTest::keyClick(Row(0).MemoItemUnit, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Row(0).MemoItemUnit->text(), "");
  EXPECT_EQ(W().Document().Items(0).Num(), Currency::FromYen(3));
  // Then the quantity step.
  QTest::keyClick(Row(0).MemoItemUnit, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_TRUE(W().Document().Items(0).Num().IsZero());
  EXPECT_EQ(Row(0).MemoItemNum->text(), "0");
  // Undoing the quantity step leaves focus in the unit cell.
  EXPECT_EQ(QApplication::focusWidget(), Row(0).MemoItemUnit);
  // Ctrl+Y brings it back.
  QTest::keyClick(Row(0).MemoItemUnit, Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(W().Document().Items(0).Num(), Currency::FromYen(3));
  EXPECT_EQ(Row(0).MemoItemNum->text(), "3");
}

TEST_F(DocumentSafetyTest, EveryStepOfTheWindowUndoesToTheBytesBefore) {
  QDir().mkpath(data_.filePath("data"));
  // An item list with one entry, so the item menu has a MItemName0 action for the item-choice
  // step.
  qm::WriteFileAtomically(data_.filePath("data/ItemList.dat").toStdString(), "item1,m,1200,800\r\n");
  const QString photo = data_.filePath("photo.png");
  // A 40 × 30 PNG picture for the image steps.
  ASSERT_TRUE(qmtest::WriteImageFile(photo.toStdString(), "png", 40, 30));
  // A new window is started so that it reads the item list just written.
  Start();
  Contents();
  Type(Row(0).EditItemName, "外壁塗装");
  Type(Row(0).MemoItemNum, "120");
  Type(Row(0).MemoItemUnitPrice, "2300");
  Leave();
  Type(Row(1).EditItemName, "足場");
  Leave();
  struct Step {
    const char* caption;
    std::function<void()> run;
  };
  const Step steps[] = {
      {"品名の入力", [&] { Type(Row(1).EditItemName, "足場架設"); Leave(); }},
      {"行削除", [&] { W().Contents().SetCurrentLine(0); W().Contents().DeleteLineClick(); }},
      {"行挿入", [&] { W().Contents().SetCurrentLine(0); W().Contents().InsertLineClick(); }},
      {"下へ移動", [&] { W().Contents().SetCurrentLine(0); W().Contents().MoveDownClick(); }},
      {"入力欄を追加", [&] { W().Contents().AddRowsClick(); }},
      {"入力欄を削除", [&] { W().Contents().RemoveRowsClick(); }},
      {"計算方法の変更", [&] { W().findChild<QComboBox*>("CBUnderOne")->setCurrentIndex(2); }},
      {"工事名称の入力", [&] { qmtest::TypeText(W().findChild<QComboBox*>("CBKoujiName")->lineEdit(), "屋根"); }},
      {"アイテムの選択", [&] {
         W().Contents().SetCurrentLine(2);
         W().findChild<QAction*>("MItemName0")->trigger();
       }},
      {"画像の読込", [&] {
         messages_.Open(photo);
         Row(3).BtnItemPic->click();
       }},
      {"画像の削除", [&] {
         // With the picture in place, the same button asks before removing it and the scripted yes
         // lets it go on. This step relies on the one before.
         messages_.Answer(true);
         Row(3).BtnItemPic->click();
       }},
  };
  // The steps run in order, each after the redo of the one before, so each starts from the state
  // its predecessor left.
  for (const Step& s : steps) {
    SCOPED_TRACE(s.caption);
    Leave();
    const std::string before = Bytes();
    // Undo must also bring back the number of input rows, which the add and remove row steps
    // change.
    const int rows = W().Contents().LineArea().RowCount();
    s.run();
    Leave();
    const std::string after = Bytes();
    ASSERT_NE(after, before);
    EXPECT_EQ(W().Commands().Action("Undo")->text(), QString("元に戻す: ") + QString::fromUtf8(s.caption));
    W().UndoClick();
    EXPECT_EQ(Bytes(), before);
    EXPECT_EQ(W().Contents().LineArea().RowCount(), rows);
    EXPECT_EQ(W().Commands().Action("Redo")->text(), QString("やり直し: ") + QString::fromUtf8(s.caption));
    W().RedoClick();
    // Redo must give exactly the bytes the step first produced.
    EXPECT_EQ(Bytes(), after);
    // The rows show the document: the name of line 0 as the document has it.
    EXPECT_EQ(Row(0).EditItemName->text().toStdString(), W().Document().Items(0).Name());
  }
}

TEST_F(DocumentSafetyTest, TheMenusShowTheShortcutsAndTheAboutBoxTheVersion) {
  const std::pair<const char*, const char*> keys[] = {
      {"New1", "Ctrl+N"},   {"BtnOpen", "Ctrl+O"}, {"Save", "Ctrl+S"}, {"SaveAs", "Ctrl+Shift+S"},
      {"Exit", "Ctrl+Q"},   {"Undo", "Ctrl+Z"},    {"Redo", "Ctrl+Y"}};
  for (const auto& [id, key] : keys)
    EXPECT_EQ(W().Commands().Action(id)->shortcut().toString(), key) << id;
  // Redo has a second shortcut.
  EXPECT_EQ(W().Commands().Action("Redo")->shortcuts().value(1).toString(), "Ctrl+Shift+Z");
  EXPECT_EQ(W().Commands().Action("Save")->text(), "上書き保存(&S)");
  EXPECT_EQ(W().Commands().Action("SaveAs")->text(), "名前を付けて保存(&A)");

  QString version;
  // The hook reads the version label of the about box and closes it.
  qmtest::OnModal<QDialog>([&](QDialog& d) {
    if (auto* l = d.findChild<QLabel*>("LblVersion")) version = l->text();
    d.accept();
  });
  W().Commands().Action("About")->trigger();
  EXPECT_EQ(version, QString("バージョン ") + qm::kAppVersion);
}

// ---------------------------------------------------------------------------------------
// The copy offered at start

class RecoveryAtStartTest : public ::testing::Test {
 protected:
  std::string Folder() { return data_.filePath("data/recovery").toStdString(); }
  qm::TMxEstimateObjectList Edited() {
    qm::TMxEstimateObjectList d;
    qm::AddBlankLines(d, 100);
    d.Items(0).SetName("外壁塗装");
    d.Items(0).SetNum(Currency::FromYen(3));
    d.Items(0).SetPrice(Currency::FromYen(2300));
    d.Items(0).DoCalc();
    d.SetTaxRate(Currency::FromYen(10));
    d.DoCalc();
    d.SetKoujiNameStr("田中様邸");
    return d;
  }
  std::unique_ptr<TFormMain> Show() {
    auto w = qmtest::ShowMainWindow(data_);
    QApplication::processEvents();
    // Two passes let events posted while handling the first pass also run before the checks.
    QApplication::processEvents();
    return w;
  }

  qmtest::ScriptedMessages messages_;
  QTemporaryDir data_;
};

TEST_F(RecoveryAtStartTest, RestoreGivesTheEditedDocumentModifiedUnderItsName) {
  const qm::TMxEstimateObjectList edited = Edited();
  const std::string file = data_.filePath("data/data/田中様邸.QM1").toStdString();
  // Besides the document, the copy records the file name and comment that the restored document
  // takes back.
  qm::RecoveryCopy::Write(Folder(), edited, {file, "第2案", "2026/12/13 09:58:00"});
  messages_.Reply("復元");
  auto w = Show();
  ASSERT_TRUE(w);
  // The recovery question is asked once, and answered 復元.
  EXPECT_EQ(messages_.asked, QStringList{"前回、保存されずに終了した編集中のデータがあります。復元しますか？"});
  EXPECT_EQ(w->Document().Serialize("", kSavedAt), edited.Serialize("", kSavedAt));
  EXPECT_EQ(w->Document().FileName(), file);
  EXPECT_EQ(w->Session().DocumentComment(), "第2案");
  // The restored document is marked modified because it differs from its file.
  EXPECT_TRUE(w->isWindowModified());
  EXPECT_EQ(w->windowTitle(), "田中様邸[*] — Velora Quillmark");
  EXPECT_EQ(w->Contents().LineArea().RowAt(0).EditItemName->text(), "外壁塗装");
  EXPECT_EQ(w->findChild<QComboBox*>("CBKoujiName")->currentText(), "田中様邸");
  // The totals are those of the lines, as for an opened file.
  EXPECT_EQ(w->Document().TotalPrice(), Currency::FromYen(7590));
  EXPECT_EQ(w->findChild<QLineEdit*>("EdGrandTotal")->text(), "7,590");
  // The copy stays until the document is saved or given up.
  EXPECT_TRUE(QFile::exists(QString::fromStdString(w->Recovery().DocumentPath())));
  messages_.Reply("保存しない");
  EXPECT_TRUE(w->close());
  // Closing with 保存しない gives the document up, which removes the copy.
  EXPECT_FALSE(QFile::exists(QString::fromStdString(w->Recovery().DocumentPath())));
}

TEST_F(RecoveryAtStartTest, DiscardRemovesTheCopyAndAnUnreadableOneIsMovedAside) {
  qm::RecoveryCopy::Write(Folder(), Edited(), {});
  messages_.Reply("破棄");
  {
    auto w = Show();
    ASSERT_TRUE(w);
    // After 破棄 the window starts with a blank first line and unmodified.
    EXPECT_TRUE(w->Document().Items(0).Uninput());
    EXPECT_FALSE(w->isWindowModified());
    // Waits on the recovery object so any work it has pending is done before the file is checked.
    w->Recovery().Wait();
    EXPECT_FALSE(QFile::exists(QString::fromStdString(w->Recovery().DocumentPath())));
  }
  // The first window is gone at the end of the block; an unreadable copy now takes the place of
  // the document copy.
  qm::WriteFileAtomically(Folder() + "/document.QM1", "not an estimate");
  auto w = Show();
  ASSERT_TRUE(w);
  ASSERT_EQ(messages_.shown.size(), 1);
  EXPECT_TRUE(messages_.shown.front().startsWith("前回の編集中のデータを読み込めませんでした。")) << messages_.shown.front().toStdString();
  // The unreadable copy is renamed to an unreadable-*.QM1 file with its bytes kept, and the
  // message names that file.
  const QStringList aside = QDir(QString::fromStdString(Folder())).entryList({"unreadable-*.QM1"});
  ASSERT_EQ(aside.size(), 1);
  EXPECT_EQ(qm::ReadWholeFile(Folder() + "/" + aside.front().toStdString()), "not an estimate");
  EXPECT_TRUE(messages_.shown.front().contains(aside.front()));
}

}  // namespace
