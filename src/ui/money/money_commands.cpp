/*
 * Adds the 入金管理 and 仕訳データ出力 commands and opens their dialogs. Each dialog is created on its first
 * click and the pointer is kept, so later clicks reuse the same dialog with its fields as they
 * were left. MoneyCommands and both dialogs are children of the view's window.
 */
#include "ui/money/money_commands.h"

#include "ui/common/command_table.h"
#include "ui/common/document_view.h"
#include "ui/money/journal_dialog.h"
#include "ui/money/receivables_dialog.h"

namespace qm::ui {

MoneyCommands::MoneyCommands(AppSession& session, DocumentView& view)
    : QObject(view.Window()), session_(session), view_(view) {}

void MoneyCommands::Install(CommandTable& commands) {
  commands.Add({"Receivables", "入金管理(&M)", nullptr, true, [this] { ReceivablesClick(); }});
  commands.Add({"JournalExport", "仕訳データ出力(&J)", nullptr, true, [this] { JournalClick(); }});
}

TFormReceivables& MoneyCommands::FormReceivables() {
  // The receivables dialog gets the session's archive, the data folder root and the system clock.
  if (!receivables_) receivables_ = new TFormReceivables(session_.Archive(), session_.Folder().Root(), SystemClock(), view_.Window());
  return *receivables_;
}

TFormJournalExport& MoneyCommands::FormJournalExport() {
  if (!journal_) journal_ = new TFormJournalExport(session_, view_.Window());
  return *journal_;
}

void MoneyCommands::ReceivablesClick() { FormReceivables().ShowModal(); }

void MoneyCommands::JournalClick() { FormJournalExport().ShowModal(); }

}  // namespace qm::ui
