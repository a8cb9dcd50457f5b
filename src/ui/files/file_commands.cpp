/*
 * Registers the window's file commands and runs them against the session and the document view.
 * The dialogs are made on first request and parented to the view's window. The open and
 * total-claim lists share one search dialog, and the save list shares the save dialog whose
 * OnSaved updates the session. Commands that put another document in place pass MayReplaceDocument
 * first, and a document that is opened or built goes to the session only after that step
 * succeeded. The view's pending edit is committed before the document is read.
 */
#include "ui/files/file_commands.h"

#include <QDate>
#include <QFileInfo>
#include <QKeySequence>

#include "base/era_date.h"
#include "files/backup.h"
#include "files/document_file.h"
#include "files/file_messages.h"
#include "ui/common/command_table.h"
#include "ui/common/document_view.h"
#include "ui/common/guarded.h"
#include "ui/common/message_box.h"
#include "ui/files/file_dialogs.h"

namespace qm::ui {
namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

constexpr const char* kConfirmOpen = "未保存の編集中のデータは失われます。\r\n他のファイルを開きますか？";
constexpr const char* kConfirmTotalClaim =
    "未保存の編集中のデータは失われます。\r\n合計請求データの作成を開始しますか？";
constexpr const char* kConfirmRestore = "バックアップから復元する場合、既存のファイルは全て削除されます。\r\n続行しますか？";
constexpr const char* kChooseBackupFolder = "バックアップデータを保存するフォルダーを選択してください";
constexpr const char* kChooseRestoreFolder = "復元するバックアップデータが存在するフォルダーを選択してください";

}  // namespace

void ShowOpeningNotes(QWidget* parent, const std::vector<std::string>& notes) {
  QStringList lines;
  for (const std::string& note : notes) lines << Q(note);
  if (!lines.isEmpty()) ShowMessage(parent, lines.join(QStringLiteral("\r\n")));
}

// Parented to the view's window, so Qt deletes this object along with it.
FileCommands::FileCommands(AppSession& session, DocumentView& view)
    : QObject(view.Window()), session_(session), view_(view) {}

FileCommands::~FileCommands() = default;

void FileCommands::Install(CommandTable& commands) {
  // SaveAs and BtnSave both open the save list; Save writes in place when it can.
  commands.Add({"BtnOpen", "開く(&O)", "open", true, [this] { BtnOpenClick(); }, {QKeySequence(QStringLiteral("Ctrl+O"))}});
  commands.Add({"Save", "上書き保存(&S)", nullptr, true, [this] { SaveClick(); }, {QKeySequence(QStringLiteral("Ctrl+S"))}});
  commands.Add({"SaveAs", "名前を付けて保存(&A)", nullptr, true, [this] { BtnSaveClick(); },
                {QKeySequence(QStringLiteral("Ctrl+Shift+S"))}});
  commands.Add({"BtnSave", "保存", "save", true, [this] { BtnSaveClick(); }});
  commands.Add({"TotalClaimPerFile", "ファイル単位で集計", nullptr, true,
                [this] { MakeTotalClaimClick(TotalClaimMode::PerFile); }});
  commands.Add({"TotalClaimPerLine", "各行単位で集計", nullptr, true,
                [this] { MakeTotalClaimClick(TotalClaimMode::PerLine); }});
  commands.Add({"B2", "バックアップする(&B)", nullptr, true, [this] { B2Click(); }});
  commands.Add({"R1", "バックアップを読み込む(&R)", nullptr, true, [this] { R1Click(); }});
}

TFormSearchFile& FileCommands::FormSearchFile() {
  if (!search_) search_ = new TFormSearchFile(view_.Window());
  return *search_;
}

TFormOpen& FileCommands::FormOpen() {
  if (!open_) open_ = new TFormOpen(session_.Folder().SaveDir(), session_.Config(), FormSearchFile(), view_.Window());
  return *open_;
}

TFormTotalClaim& FileCommands::FormTotalClaim() {
  if (!totalClaim_) totalClaim_ = new TFormTotalClaim(session_.Folder().SaveDir(), FormSearchFile(), view_.Window());
  return *totalClaim_;
}

TFormSave& FileCommands::FormSave() {
  if (!save_) {
    save_ = new TFormSave(session_.Folder().SaveDir(), view_.Window());
    // Set once, when the dialog is made: every successful save through it, from either list
    // button, stores the comment, marks the edits saved and refreshes the view.
    save_->OnSaved = [this](const std::string& comment) {
      session_.SetDocumentComment(comment);
      session_.Edits().MarkSaved();
      view_.Refresh();
    };
  }
  return *save_;
}

TFormListFileSave& FileCommands::FormListFileSave() {
  if (!listSave_) listSave_ = new TFormListFileSave(session_.Folder().SaveDir(), FormSave(), view_.Window());
  return *listSave_;
}

QString FileCommands::DocumentName() const {
  const std::string& file = session_.Document().FileName();
  // completeBaseName drops the folders and only the last suffix: "/d/plan.v2.dat" gives "plan.v2".
  return file.empty() ? QStringLiteral("無題") : QFileInfo(QString::fromStdString(file)).completeBaseName();
}

bool FileCommands::MayReplaceDocument(bool ask, const QString& question) {
  // Committed first so an edit still open in a cell counts as a modification.
  view_.CommitCurrentEdit();
  QWidget* window = view_.Window();
  if (!session_.Edits().Modified()) return !ask || AskYesNo(window, question);
  const QStringList buttons{QStringLiteral("保存"), QStringLiteral("保存しない"), QStringLiteral("キャンセル")};
  // 0 saves and goes on only if the save succeeded; 1 discards; any other answer, such as キャンセル,
  // stops.
  switch (AskChoice(window, QStringLiteral("「") + DocumentName() + QStringLiteral("」への変更を保存しますか？"), buttons)) {
    case 0: return SaveClick();
    case 1: return true;
    default: return false;
  }
}

void FileCommands::BtnOpenClick() {
  if (!MayReplaceDocument(session_.Config().ConfirmOpenOrMake(), QString::fromUtf8(kConfirmOpen))) return;
  TFormOpen& dialog = FormOpen();
  if (dialog.ShowModal() == ModalResult::Ok) {
    TMxEstimateObjectList& doc = dialog.Opened();
    // The opened document takes the configured tax rate and is recalculated before the session
    // takes it.
    doc.SetTaxRate(session_.Config().TaxRate());
    doc.DoCalc();
    session_.ReplaceDocument(std::move(doc), dialog.OpenedComment());
    view_.ShowDocument();
    ShowOpeningNotes(view_.Window(), dialog.OpenedNotes());
  }
  // Committed again whatever the dialog answered.
  view_.CommitCurrentEdit();
}

void FileCommands::BtnSaveClick() {
  view_.CommitCurrentEdit();
  FormSave();  // told of what the list saves
  FormListFileSave().ShowModal(session_.Document());
  view_.CommitCurrentEdit();
}

bool FileCommands::SaveClick() {
  view_.CommitCurrentEdit();
  const TMxEstimateObjectList& doc = session_.Document();
  if (doc.FileName().empty()) {
    BtnSaveClick();
    // Saved when the list wrote it: the document is then clean and named.
    return !doc.FileName().empty() && !session_.Edits().Modified();
  }
  // Written under its own name with the comment the session holds; when Guarded answers false the
  // edits stay unsaved, and false tells MayReplaceDocument to stop.
  const bool saved =
      Guarded(view_.Window(), [&] { SaveDocument(doc, doc.FileName(), session_.DocumentComment()); });
  if (!saved) return false;
  session_.Edits().MarkSaved();
  view_.Refresh();
  return true;
}

void FileCommands::MakeTotalClaimClick(TotalClaimMode mode) {
  if (!MayReplaceDocument(session_.Config().ConfirmOpenOrMake(), QString::fromUtf8(kConfirmTotalClaim))) return;
  TFormTotalClaim& chooser = FormTotalClaim();
  if (chooser.ShowModal() != ModalResult::Ok) return;
  // Built apart from the document: an error leaves it as it was. The tax rate and the
  // print switches stay the document's.
  TMxEstimateObjectList bill;
  bill.AssignHeader(session_.Document());
  // The bill is dated today, as an era date.
  MakeTotalClaim(mode, chooser.Chosen(), bill, ToEraDate(QDate::currentDate()));
  // Rates come from the configured defaults, not from the current document.
  bill.Costs().rates = session_.Config().DefaultCostRates();
  session_.ReplaceDocument(std::move(bill));
  view_.ShowDocument();
}

void FileCommands::B2Click() {
  QWidget* window = view_.Window();
  const QString base = ChooseFolder(window, QString::fromUtf8(kChooseBackupFolder));
  if (base.isEmpty()) return;
  // Backs up the save folder into a dated folder under the chosen base; when r.created is false
  // only the failure message is shown.
  const BackupResult r = Backup(session_.Folder().SaveDir(), base.toStdString(), QDate::currentDate());
  if (!r.created) {
    ShowMessage(window, QString::fromUtf8(files_msg::kBackupFolderFailed));
    return;
  }
  QString said = Q(files_msg::BackupCreated(r.folder));
  // The archive copy runs under its own Guarded, so its failure still leaves the backup message to
  // be shown; a line is added only when it copied something.
  Guarded(window, [&] {
    if (BackupArchive(session_.Archive().FolderPath(), r.folder) > 0)
      said += QStringLiteral("\r\n") + QString::fromUtf8(files_msg::kArchiveBackedUp);
  });
  ShowMessage(window, said);
}

void FileCommands::R1Click() {
  QWidget* window = view_.Window();
  if (!AskYesNo(window, QString::fromUtf8(kConfirmRestore))) return;
  const QString folder = ChooseFolder(window, QString::fromUtf8(kChooseRestoreFolder));
  if (folder.isEmpty()) return;
  const RestoreResult r = Restore(folder.toStdString(), session_.Folder().SaveDir());
  // Any count of one or more reads as restored; zero says the folder held no backup data.
  QString said = r.restored >= 1 ? Q(files_msg::Restored(r.restored)) : QString::fromUtf8(files_msg::kNoBackupData);
  Guarded(window, [&] {
    archive::IssueArchive& issued = session_.Archive();
    // Whether the archive holds records is taken before it is closed, and RestoreArchive's answer
    // picks the extra line, if any.
    const bool hasRecords = !issued.Empty();
    issued.Close();
    switch (RestoreArchive(folder.toStdString(), issued.FolderPath(), hasRecords)) {
      case ArchiveRestore::Restored: said += QStringLiteral("\r\n") + QString::fromUtf8(files_msg::kArchiveRestored); break;
      case ArchiveRestore::KeptCurrent: said += QStringLiteral("\r\n") + QString::fromUtf8(files_msg::kArchiveKept); break;
      case ArchiveRestore::NoneInBackup: break;
    }
  });
  // Shown even when the archive step failed, with what was gathered so far.
  ShowMessage(window, said);
}

}  // namespace qm::ui
