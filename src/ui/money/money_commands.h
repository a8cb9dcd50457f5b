#pragma once
// The money commands of the main window: ファイル → 入金管理 and 仕訳データ出力. Their
// dialogs are made on first use and kept, with what was typed in them.
#include <QObject>

#include "session/session.h"

namespace qm::ui {

class CommandTable;
class DocumentView;
class TFormJournalExport;
class TFormReceivables;

class MoneyCommands : public QObject {
  Q_OBJECT
 public:
  MoneyCommands(AppSession& session, DocumentView& view);
  void Install(CommandTable& commands);
  void ReceivablesClick();
  void JournalClick();
  TFormReceivables& FormReceivables();
  TFormJournalExport& FormJournalExport();

 private:
  AppSession& session_;
  DocumentView& view_;
  TFormReceivables* receivables_ = nullptr;
  TFormJournalExport* journal_ = nullptr;
};

}  // namespace qm::ui
