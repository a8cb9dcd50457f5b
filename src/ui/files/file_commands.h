#pragma once
// The file commands of the main window: open, save, total-claim creation, backup and
// restore. The list dialogs are made on first use and kept, so their list order persists.
#include <QObject>

#include <memory>
#include <string>
#include <vector>

#include "session/session.h"
#include "model/total_claim.h"

namespace qm::ui {

class CommandTable;
class DocumentView;
class TFormSearchFile;
class TFormOpen;
class TFormSave;
class TFormListFileSave;
class TFormTotalClaim;

// What opening said about a document's cost file, in one box; nothing when it said
// nothing.
void ShowOpeningNotes(QWidget* parent, const std::vector<std::string>& notes);

class FileCommands : public QObject {
  Q_OBJECT
 public:
  FileCommands(AppSession& session, DocumentView& view);
  ~FileCommands() override;

  // Adds 開く, 上書き保存, 名前を付けて保存, 保存 (the list), the two ways of
  // 合計請求データ作成, バックアップする and バックアップを読み込む.
  void Install(CommandTable& commands);

  void BtnOpenClick();
  // The save list, the open file's row selected.
  void BtnSaveClick();
  // 上書き保存: the open file under its name and comment at once; the save list for a
  // document never saved. True when the document was written.
  bool SaveClick();
  // Before the document is set aside (new, open, total invoice, exit): when it is
  // modified, whether to save it first; otherwise the configured question `question`
  // when `ask`. True to go on.
  bool MayReplaceDocument(bool ask, const QString& question);
  // The name the title and the questions give the document: its file's name, or 無題.
  QString DocumentName() const;
  // 合計請求データ作成: the question, the choice of saved documents, then the total
  // invoice in place of the document. A file that cannot be read changes nothing.
  void MakeTotalClaimClick(TotalClaimMode mode);
  void B2Click();  // backup
  void R1Click();  // restore

  TFormOpen& FormOpen();
  TFormSave& FormSave();
  TFormListFileSave& FormListFileSave();
  TFormTotalClaim& FormTotalClaim();

 private:
  AppSession& session_;
  DocumentView& view_;
  TFormSearchFile& FormSearchFile();

  TFormSearchFile* search_ = nullptr;
  TFormOpen* open_ = nullptr;
  TFormSave* save_ = nullptr;
  TFormListFileSave* listSave_ = nullptr;
  TFormTotalClaim* totalClaim_ = nullptr;
};

}  // namespace qm::ui
