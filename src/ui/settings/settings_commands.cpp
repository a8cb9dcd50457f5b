/*
 * Registers the two settings commands and runs their dialogs against the session. Each dialog is
 * created on first use and then reused, so state such as the shown sender profile carries over
 * between openings. After OK in the settings dialog, the settings are saved and the tax rate, view
 * and PDF colours are updated. After the sender dialog, the profiles are either saved or reloaded.
 */
#include "ui/settings/settings_commands.h"

#include "ui/common/command_table.h"
#include "ui/common/document_view.h"
#include "ui/common/guarded.h"
#include "ui/print/print_commands.h"
#include "ui/settings/conf_dialog.h"
#include "ui/settings/sender_conf_dialog.h"

namespace qm::ui {

SettingsCommands::SettingsCommands(AppSession& session, DocumentView& view, PrintCommands& print)
    : QObject(view.Window()), session_(session), view_(view), print_(print) {}

void SettingsCommands::Install(CommandTable& commands) {
  commands.Add({"SenderConf", "自社情報の登録(&C)", nullptr, true, [this] { SenderConfClick(); }});
  commands.Add({"Conf", "動作環境設定(&E)", nullptr, true, [this] { ConfClick(); }});
}

TFormConf& SettingsCommands::FormConf() {
  // The window is the dialog's parent.
  if (!conf_) conf_ = new TFormConf(view_.Window());
  return *conf_;
}

TFormSenderConf& SettingsCommands::FormSenderConf() {
  if (!senderConf_) senderConf_ = new TFormSenderConf(view_.Window());
  return *senderConf_;
}

void SettingsCommands::ConfClick() {
  view_.CommitCurrentEdit();
  if (FormConf().ShowModal(session_.Config()) != ModalResult::Ok) return;
  QWidget* window = view_.Window();
  Guarded(window, [this] { session_.SaveConfig(); });
  // The dialog changed the session's settings in place, so the new tax rate is read from them.
  session_.Edits().SetTaxRate(session_.Config().TaxRate());
  view_.Refresh();
  print_.UpdatePdfColours(session_.Config());
}

void SettingsCommands::SenderConfClick() {
  view_.CommitCurrentEdit();
  QWidget* window = view_.Window();
  // Any result other than OK reloads the profiles. This undoes edits already written into the
  // manager by switching profiles or choosing pictures.
  if (FormSenderConf().ShowModal(session_.Companies()) == ModalResult::Ok) {
    Guarded(window, [this] { session_.SaveCompanies(); });
  } else {
    // Every edit of this opening, of all three profiles, is dropped.
    Guarded(window, [this] { session_.LoadCompanies(); });
  }
}

}  // namespace qm::ui
