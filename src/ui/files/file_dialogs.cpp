/*
 * Builds the file dialogs over the save folder: a search dialog shared by the open list and the
 * total-claim chooser, those two lists, a save form, and the save list that drives the save form.
 * The three lists share one frame and reload their TFileListView from the folder every time
 * ShowModal runs Prepare. The search dialog's field and word narrow a list through
 * SearchEstimateFiles until the list is reloaded. Dialogs close with Ok through CloseWith only
 * after their action worked. File steps that can fail run under Guarded, and a false answer leaves
 * the dialog open.
 */
#include "ui/files/file_dialogs.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "files/document_file.h"
#include "files/file_name_check.h"
#include "ui/common/dialog_button.h"
#include "ui/common/guarded.h"
#include "ui/common/message_box.h"
#include "ui/controls/cp932_input.h"
#include "ui/files/file_list_view.h"

namespace qm::ui {
namespace {

// Makes a button through DialogButton and appends it to the row.
QPushButton* AddButton(QBoxLayout* row, QWidget* parent, const char* name, const char* caption) {
  auto* b = DialogButton(parent, name, caption);
  row->addWidget(b);
  return b;
}

// The frame of the two list dialogs: title, fixed size, the file list and a button row
// under it (returned, already in the layout).
QHBoxLayout* FileListFrame(QDialog* dialog, const char* name, const char* title, QSize size,
                           QAbstractItemView::SelectionMode mode, TFileListView*& list) {
  dialog->setObjectName(name);
  dialog->setWindowTitle(QString::fromUtf8(title));
  dialog->setFixedSize(size);
  auto* v = new QVBoxLayout(dialog);
  // list is an out-parameter: the caller's member is set here, before the caller adds buttons and
  // connects to it.
  list = new TFileListView(dialog);
  list->setSelectionMode(mode);
  v->addWidget(list);
  // The button row sits under the list; the caller fills it and adds any stretch.
  auto* row = new QHBoxLayout;
  v->addLayout(row);
  return row;
}

// 条件絞込み of a list dialog: the search dialog, then the list narrowed to its condition.
void SearchInto(QWidget* dialog, TFormSearchFile& search, TFileListView* list, const std::string& saveDir) {
  // Prepare resets the search each time, so an earlier condition is not offered again.
  search.Prepare();
  // Closing the search leaves the list as it was.
  if (search.exec() != QDialog::Accepted) return;
  // The narrowed rows replace the list until 絞込み解除 or the next showing reloads the whole folder.
  Guarded(dialog, [&] { list->Show(SearchEstimateFiles(saveDir, search.Field(), search.Word())); });
}

}  // namespace

// ---------------------------------------------------------------------------------------

TFormSearchFile::TFormSearchFile(QWidget* parent) : QDialog(parent) {
  setObjectName("FormSearchFile");
  setWindowTitle(QStringLiteral("条件絞込み"));
  setFixedSize(484, 136);
  auto* v = new QVBoxLayout(this);
  auto* line = new QHBoxLayout;
  CBHead = new QComboBox(this);
  CBHead->setObjectName("CBHead");
  // The order matters: Field() casts the index to SearchField, and HeadChange takes 3 for the mode
  // and 4 for the save date.
  CBHead->addItems({QStringLiteral("会社名"), QStringLiteral("コメント"), QStringLiteral("ファイル名"),
                    QStringLiteral("モード"), QStringLiteral("保存日")});
  EdtWord = new QLineEdit(this);
  EdtWord->setObjectName("EdtWord");
  RestrictToCp932(EdtWord);
  CBMode = new QComboBox(this);
  CBMode->setObjectName("CBMode");
  CBMode->addItems({QStringLiteral("通常"), QStringLiteral("合計請求")});
  DateTimePicker1 = new QDateEdit(this);
  DateTimePicker1->setObjectName("DateTimePicker1");
  DateTimePicker1->setCalendarPopup(true);
  DateTimePicker1->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
  LblChange = new QLabel(this);
  line->addWidget(CBHead);
  line->addWidget(new QLabel(QStringLiteral("が"), this));
  line->addWidget(EdtWord, 1);
  line->addWidget(CBMode, 1);
  line->addWidget(DateTimePicker1);
  line->addWidget(LblChange);
  v->addLayout(line);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  BtnSearch = AddButton(buttons, this, "BtnSearch", "絞り込む");
  QPushButton* close = AddButton(buttons, this, "BtnClose", "閉じる");
  v->addLayout(buttons);
  connect(BtnSearch, &QPushButton::clicked, this, &QDialog::accept);
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
  // Search stays disabled while the word is empty; the mode and date choices fill the word too, so
  // they also enable it.
  connect(EdtWord, &QLineEdit::textChanged, this, [this] { BtnSearch->setEnabled(!EdtWord->text().isEmpty()); });
  connect(CBHead, &QComboBox::currentIndexChanged, this, [this] { HeadChange(); });
  // The mode combo and the date picker only write their choice into EdtWord, which Word() reads
  // even while it is hidden.
  connect(CBMode, &QComboBox::currentTextChanged, this, [this](const QString& t) { EdtWord->setText(t); });
  connect(DateTimePicker1, &QDateEdit::dateChanged, this,
          [this](const QDate& d) { EdtWord->setText(d.toString(QStringLiteral("yyyy/MM/dd"))); });
  // The dialog is in its default state even before SearchInto prepares it.
  Prepare();
}

void TFormSearchFile::Prepare() {
  // CBHead is blocked so HeadChange does not run; the visibility below is set directly instead.
  const QSignalBlocker block(CBHead);
  CBHead->setCurrentIndex(0);
  EdtWord->clear();
  EdtWord->setVisible(true);
  {
    // Blocked so resetting the date does not write it into the word.
    const QSignalBlocker blockDate(DateTimePicker1);
    DateTimePicker1->setDate(QDate::currentDate());
  }
  DateTimePicker1->setVisible(false);
  {
    // Same for the mode combo: its reset must not fill the word.
    const QSignalBlocker blockMode(CBMode);
    CBMode->setCurrentIndex(0);
  }
  CBMode->setVisible(false);
  LblChange->setText(QStringLiteral("を含む"));
  // Set explicitly because clear() emits textChanged only when there was text, so an already empty
  // word would otherwise leave the button as it was.
  BtnSearch->setEnabled(false);
}

void TFormSearchFile::HeadChange() {
  const int i = CBHead->currentIndex();
  // The picker shows only for the save date (4), alongside the word field, which is cleared for it
  // below.
  DateTimePicker1->setVisible(i == 4);
  if (i == 3) {
    {
      // Reset without signalling, so the word is copied from the combo by hand below; 通常 then
      // becomes the word and enables the search button.
      const QSignalBlocker block(CBMode);
      CBMode->setCurrentIndex(0);
    }
    CBMode->setVisible(true);
    EdtWord->setText(CBMode->currentText());
    // The mode is chosen in the combo; the hidden word only carries it.
    EdtWord->setVisible(false);
  } else {
    CBMode->setVisible(false);
    EdtWord->setVisible(true);
    EdtWord->clear();
  }
  // Fields 0 to 2 are captioned as containing the word, 3 and 4 as being it.
  LblChange->setText(i <= 2 ? QStringLiteral("を含む") : QStringLiteral("である"));
}

// Valid only while the item order above matches SearchField.
SearchField TFormSearchFile::Field() const { return static_cast<SearchField>(CBHead->currentIndex()); }
std::string TFormSearchFile::Word() const { return EdtWord->text().toStdString(); }

// ---------------------------------------------------------------------------------------

TFormOpen::TFormOpen(std::string saveDir, const TMxConfigInfo& config, TFormSearchFile& search, QWidget* parent)
    : QDialog(parent), saveDir_(std::move(saveDir)), config_(config), search_(search) {
  // Several rows may be chosen for deletion; opening still needs exactly one.
  QHBoxLayout* row = FileListFrame(this, "FormOpen", "ファイルを開く", QSize(832, 361),
                                   QAbstractItemView::ExtendedSelection, LVFileList);
  QPushButton* narrow = AddButton(row, this, "BtnSearch", "条件絞込み");
  QPushButton* clear = AddButton(row, this, "BtnClearSearch", "絞込み解除");
  QPushButton* remove = AddButton(row, this, "BtnDelete", "削除");
  row->addStretch();
  QPushButton* open = AddButton(row, this, "BtnOpen", "開く");
  QPushButton* close = AddButton(row, this, "BtnClose", "閉じる");
  connect(open, &QPushButton::clicked, this, [this] { OpenClick(); });
  // A double click opens, as the button does.
  connect(LVFileList, &QTreeWidget::itemDoubleClicked, this, [this] { OpenClick(); });
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
  connect(remove, &QPushButton::clicked, this, [this] { DeleteClick(); });
  connect(narrow, &QPushButton::clicked, this, [this] { SearchClick(); });
  connect(clear, &QPushButton::clicked, this, [this] { ClearSearchClick(); });
}

// Reloads the whole folder, dropping any narrowing.
void TFormOpen::Prepare() { LVFileList->RefreshFileListView(saveDir_); }

ModalResult TFormOpen::ShowModal() {
  Prepare();
  return ExecModal(*this);
}

void TFormOpen::OpenClick() {
  const std::vector<FileListRow> selected = LVFileList->SelectedRows();
  if (selected.size() != 1) {
    ShowMessage(this, QStringLiteral("開くファイルを１つ選択してください。"));
    return;
  }
  // Read apart from the document being edited: a file that fails changes nothing.
  EstimateFileInfo info;
  TMxEstimateObjectList read;
  std::vector<std::string> notes;
  if (!Guarded(this, [&] {
        // Reads the file at the row's path with the configured cost rates as defaults;
        // FileCommands shows the notes it returns after the dialog closes.
        notes = OpenDocument(read, EstimateFilePath(saveDir_, selected.front().fileName), config_.DefaultCostRates(),
                             &info);
      }))
    return;
  // Moved out only on success; FileCommands takes it through Opened() after ShowModal answers Ok.
  opened_ = std::move(read);
  openedComment_ = info.comment;
  openedNotes_ = std::move(notes);
  CloseWith(*this, ModalResult::Ok);
}

void TFormOpen::DeleteClick() {
  const std::vector<FileListRow> selected = LVFileList->SelectedRows();
  if (selected.empty()) {
    ShowMessage(this, QStringLiteral("削除するファイルを1つ以上選択してください。"));
    return;
  }
  if (!AskYesNo(this, QStringLiteral("選択したファイルを削除します。\r\nよろしいですか？"))) return;
  bool all = true;
  // Every selected file is tried even after a failure, last selected first; one failure makes the
  // message a failure.
  for (auto it = selected.rbegin(); it != selected.rend(); ++it)
    all &= DeleteDocument(EstimateFilePath(saveDir_, it->fileName));
  // Reloaded whatever happened, which also drops any narrowing.
  LVFileList->RefreshFileListView(saveDir_);
  ShowMessage(this, all ? QStringLiteral("選択したファイルを削除しました。")
                        : QStringLiteral("選択したファイルの削除に失敗しました。"));
}

void TFormOpen::SearchClick() { SearchInto(this, search_, LVFileList, saveDir_); }

void TFormOpen::ClearSearchClick() { LVFileList->RefreshFileListView(saveDir_); }

// ---------------------------------------------------------------------------------------

TFormTotalClaim::TFormTotalClaim(std::string saveDir, TFormSearchFile& search, QWidget* parent)
    : QDialog(parent), saveDir_(std::move(saveDir)), search_(search) {
  QHBoxLayout* row = FileListFrame(this, "FormTotalClaim", "ファイルの選択", QSize(832, 361),
                                   QAbstractItemView::ExtendedSelection, LVFileList);
  QPushButton* narrow = AddButton(row, this, "BtnSearch", "条件絞込み");
  QPushButton* clear = AddButton(row, this, "BtnClearSearch", "絞込み解除");
  row->addStretch();
  QPushButton* ok = AddButton(row, this, "BtnOk", "OK");
  QPushButton* close = AddButton(row, this, "BtnClose", "閉じる");
  connect(ok, &QPushButton::clicked, this, [this] { OkClick(); });
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
  connect(narrow, &QPushButton::clicked, this, [this] { SearchClick(); });
  connect(clear, &QPushButton::clicked, this, [this] { ClearSearchClick(); });
}

void TFormTotalClaim::Prepare() { LVFileList->RefreshFileListView(saveDir_); }

ModalResult TFormTotalClaim::ShowModal() {
  Prepare();
  return ExecModal(*this);
}

// File name and full path of each selected row, in SelectedRows order; empty when nothing is
// selected.
std::vector<TotalClaimSource> TFormTotalClaim::Chosen() const {
  std::vector<TotalClaimSource> chosen;
  for (const FileListRow& row : LVFileList->SelectedRows())
    chosen.push_back({row.fileName, EstimateFilePath(saveDir_, row.fileName)});
  return chosen;
}

void TFormTotalClaim::OkClick() {
  // At least one file is needed before Ok.
  if (LVFileList->SelectedRows().empty()) {
    ShowMessage(this, QStringLiteral("データを選択してください。"));
    return;
  }
  CloseWith(*this, ModalResult::Ok);
}

void TFormTotalClaim::SearchClick() { SearchInto(this, search_, LVFileList, saveDir_); }

void TFormTotalClaim::ClearSearchClick() { LVFileList->RefreshFileListView(saveDir_); }

// ---------------------------------------------------------------------------------------

TFormSave::TFormSave(std::string saveDir, QWidget* parent) : QDialog(parent), saveDir_(std::move(saveDir)) {
  setObjectName("FormSave");
  setWindowTitle(QStringLiteral("保存"));
  setFixedSize(441, 161);
  // No close button: with reject() doing nothing, only 保存する and キャンセル end the dialog.
  setWindowFlag(Qt::WindowCloseButtonHint, false);
  auto* v = new QVBoxLayout(this);
  const auto field = [&](const char* name, const char* caption) {
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QString::fromUtf8(caption), this));
    auto* e = new QLineEdit(this);
    e->setObjectName(name);
    RestrictToCp932(e);
    row->addWidget(e, 1);
    v->addLayout(row);
    // Enter in either field saves, as the button does.
    connect(e, &QLineEdit::returnPressed, this, [this] { SaveClick(); });
    return e;
  };
  EdtFileName = field("EdtFileName", "ファイル名");
  EdtComment = field("EdtComment", "コメント");
  auto* row = new QHBoxLayout;
  row->addStretch();
  QPushButton* save = AddButton(row, this, "BtnSave", "保存する");
  QPushButton* cancel = AddButton(row, this, "BtnCancel", "キャンセル");
  v->addLayout(row);
  connect(save, &QPushButton::clicked, this, [this] { SaveClick(); });
  connect(cancel, &QPushButton::clicked, this, [this] { CloseWith(*this, ModalResult::Cancel); });
}

void TFormSave::Prepare(const TMxEstimateObjectList& document, const QString& fileName, const QString& comment) {
  // Only a pointer is kept: the document must stay alive while the dialog is shown, since
  // SaveClick writes it.
  FMxEstimateList = &document;
  EdtFileName->setText(fileName);
  EdtComment->setText(comment);
  // The result is cleared before each showing.
  setResult(0);
}

ModalResult TFormSave::ShowModal(const TMxEstimateObjectList& document, const QString& fileName,
                                 const QString& comment) {
  Prepare(document, fileName, comment);
  return ExecModal(*this);
}

bool TFormSave::CheckFileName(const QString& name) {
  // Empty names and names with a forbidden character are refused with their message before any
  // file is looked at.
  switch (CheckFileNameText(name.toStdString())) {
    case FileNameProblem::Empty:
      ShowMessage(this, QString::fromUtf8(kFileNameEmptyMessage));
      return false;
    case FileNameProblem::ForbiddenCharacter:
      ShowMessage(this, QString::fromUtf8(kFileNameForbiddenMessage));
      return false;
    case FileNameProblem::None:
      break;
  }
  // An existing file asks before overwriting; No refuses the name, so the dialog stays open for
  // another.
  if (QFile::exists(QString::fromStdString(EstimateFilePath(saveDir_, name.toStdString()))))
    return AskYesNo(this, name + QStringLiteral(" は既に存在します。\r\n上書きしますか？"));
  return true;
}

void TFormSave::SaveClick() {
  const QString name = EdtFileName->text();
  if (!CheckFileName(name)) return;
  const bool saved = Guarded(this, [&] {
    // The save folder is made first if missing; mkpath also succeeds when it already exists.
    QDir().mkpath(QString::fromStdString(saveDir_));
    SaveDocument(*FMxEstimateList, EstimateFilePath(saveDir_, name.toStdString()), EdtComment->text().toStdString());
  });
  // A failed write keeps the dialog open and OnSaved uncalled.
  if (!saved) return;
  // OnSaved gets the comment as typed, after the file is written.
  if (OnSaved) OnSaved(EdtComment->text().toStdString());
  CloseWith(*this, ModalResult::Ok);
}

// Escape and the window's close request are refused; only the two buttons close.
void TFormSave::reject() {}

// ---------------------------------------------------------------------------------------

TFormListFileSave::TFormListFileSave(std::string saveDir, TFormSave& save, QWidget* parent)
    : QDialog(parent), saveDir_(std::move(saveDir)), save_(save) {
  // One row at a time: overwrite and delete act on a single file.
  QHBoxLayout* row = FileListFrame(this, "FormListFileSave", "保存", QSize(832, 370),
                                   QAbstractItemView::SingleSelection, LVFileList);
  QPushButton* remove = AddButton(row, this, "BtnDelete", "削除");
  row->addStretch();
  QPushButton* saveNew = AddButton(row, this, "BtnNewSave", "新規保存");
  QPushButton* overwrite = AddButton(row, this, "BtnOverwrite", "上書き保存");
  QPushButton* close = AddButton(row, this, "BtnClose", "閉じる");
  connect(saveNew, &QPushButton::clicked, this, [this] { NewSaveClick(); });
  connect(overwrite, &QPushButton::clicked, this, [this] { OverwriteClick(); });
  // A double click overwrites the selected file.
  connect(LVFileList, &QTreeWidget::itemDoubleClicked, this, [this] { OverwriteClick(); });
  connect(remove, &QPushButton::clicked, this, [this] { DeleteClick(); });
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormListFileSave::Prepare(const TMxEstimateObjectList& document) {
  FMxEstimateList = &document;
  LVFileList->RefreshFileListView(saveDir_);
  // Only a file of the save folder is one of the list's rows.
  const QFileInfo file(QString::fromStdString(document.FileName()));
  // A file outside the save folder, or a document never saved, leaves no row selected.
  if (!document.FileName().empty() && QDir(file.absolutePath()) == QDir(QString::fromStdString(saveDir_)))
    LVFileList->SelectFile(file.completeBaseName().toStdString());
}

ModalResult TFormListFileSave::ShowModal(const TMxEstimateObjectList& document) {
  Prepare(document);
  return ExecModal(*this);
}

void TFormListFileSave::NewSaveClick() {
  // A new name starts empty and the comment starts from the document's MemoStr; the list is
  // reloaded unless the save dialog was cancelled.
  if (save_.ShowModal(*FMxEstimateList, QString(), QString::fromStdString(FMxEstimateList->MemoStr())) !=
      ModalResult::Cancel)
    LVFileList->RefreshFileListView(saveDir_);
}

void TFormListFileSave::OverwriteClick() {
  const std::vector<FileListRow> selected = LVFileList->SelectedRows();
  if (selected.empty()) {
    ShowMessage(this, QStringLiteral("上書きするファイルを選択してください。"));
    return;
  }
  // Name and comment come from the selected row; CheckFileName will still find the file and ask
  // before overwriting it.
  if (save_.ShowModal(*FMxEstimateList, QString::fromStdString(selected.front().fileName),
                      QString::fromStdString(selected.front().comment)) != ModalResult::Cancel)
    LVFileList->RefreshFileListView(saveDir_);
}

void TFormListFileSave::DeleteClick() {
  const std::vector<FileListRow> selected = LVFileList->SelectedRows();
  if (selected.empty()) {
    ShowMessage(this, QStringLiteral("削除するファイルを選択してください。"));
    return;
  }
  // With single selection the front row is the only one.
  const QString name = QString::fromStdString(selected.front().fileName);
  if (!AskYesNo(this, name + QStringLiteral(" を削除します。\r\nよろしいですか？"))) return;
  // The list is reloaded only when the file was deleted.
  if (DeleteDocument(EstimateFilePath(saveDir_, selected.front().fileName))) {
    LVFileList->RefreshFileListView(saveDir_);
    ShowMessage(this, QStringLiteral("削除しました。"));
  } else {
    ShowMessage(this, QStringLiteral("削除できませんでした。"));
  }
}

}  // namespace qm::ui
