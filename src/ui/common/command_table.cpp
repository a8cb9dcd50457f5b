/*
 * Keeps each main-window command as one QAction, created once in Add and then placed into menus
 * and toolbars by id through Fill. Each action's enabled state follows from whether the command
 * has a handler and whether the table is in total-claim mode; Add sets it at once and
 * SetTotalClaimMode recomputes it for every entry.
 */
#include "ui/common/command_table.h"

#include <QAction>
#include <QMenu>
#include <QRegularExpression>
#include <QToolBar>

#include <stdexcept>

#include "ui/common/guarded.h"
#include "ui/resources/icons.h"

namespace qm::ui {
namespace {

// The caption without its shortcut letter, as a toolbar button shows it: "開く(&O)" → "開く".
QString Plain(const QString& caption) {
  QString text = caption;
  // Only a shortcut group at the very end is removed: "保存(&S)..." keeps its group and, after the
  // '&' is removed, becomes "保存(S)...".
  text.remove(QRegularExpression(QStringLiteral("\\(&.\\)$")));
  return text.remove('&');
}

}  // namespace

CommandTable::CommandTable(QWidget* owner) : QObject(owner), owner_(owner) {}

QAction* CommandTable::Add(Command command) {
  // The check comes before the action is created, so a duplicate leaves no stray action behind.
  if (Has(command.id)) throw std::logic_error(std::string("command added twice: ") + command.id);
  const QString caption = QString::fromUtf8(command.caption);
  auto* action = command.icon ? new QAction(Icon(QString::fromUtf8(command.icon)), caption, owner_)
                              : new QAction(caption, owner_);
  action->setObjectName(QString::fromUtf8(command.id));
  action->setIconText(Plain(caption));
  action->setToolTip(Plain(caption));
  if (!command.keys.isEmpty()) {
    action->setShortcuts(command.keys);
    // The window holds it too, so the keys work whichever menu or bar shows it.
    owner_->addAction(action);
  }
  if (command.run)
    connect(action, &QAction::triggered, this, [this, run = command.run] { Guarded(owner_, run); });
  entries_.push_back({std::move(command), action});
  // The new action is enabled or disabled at once for the current mode, so a command added while
  // in total-claim mode starts in the right state.
  Update(entries_.back());
  return action;
}

// A linear search by id; since Add refuses duplicates, the first match is the only one.
const CommandTable::Entry& CommandTable::Find(const std::string& id) const {
  for (const Entry& e : entries_)
    if (id == e.command.id) return e;
  throw std::logic_error("no command " + id);
}

QAction* CommandTable::Action(const std::string& id) const { return Find(id).action; }

bool CommandTable::Has(const std::string& id) const {
  for (const Entry& e : entries_)
    if (id == e.command.id) return true;
  return false;
}

// Throws like Action for an unknown id rather than returning false.
bool CommandTable::Available(const std::string& id) const { return static_cast<bool>(Find(id).command.run); }

std::vector<std::string> CommandTable::Ids() const {
  std::vector<std::string> ids;
  for (const Entry& e : entries_) ids.emplace_back(e.command.id);
  return ids;
}

void CommandTable::Fill(QMenu* menu, const std::vector<const char*>& layout) const {
  for (const char* id : layout) {
    // The id is compared by its text, so any "-" string is a separator, not only the kSeparator
    // pointer.
    if (std::string_view(id) == kSeparator) menu->addSeparator();
    else menu->addAction(Action(id));
  }
}

void CommandTable::Fill(QToolBar* bar, const std::vector<const char*>& layout) const {
  for (const char* id : layout) {
    if (std::string_view(id) == kSeparator) bar->addSeparator();
    else bar->addAction(Action(id));
  }
}

void CommandTable::SetTotalClaimMode(bool on) {
  totalClaim_ = on;
  for (const Entry& e : entries_) Update(e);
}

void CommandTable::Update(const Entry& e) {
  // For example, with a handler, inTotalClaim false and total-claim mode on, the command is
  // disabled; with the mode off it is enabled again.
  const bool enabled = e.command.run && (!totalClaim_ || e.command.inTotalClaim);
  if (e.action->isEnabled() != enabled) e.action->setEnabled(enabled);
}

}  // namespace qm::ui
