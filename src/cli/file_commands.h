#pragma once
// The commands over the save folder (DIR/data): backup and restore (ls is the front's).
#include "cli/document_commands.h"

namespace qm::cli {

void BackupCommand(const Invocation& in);
void RestoreCommand(const Invocation& in);

}  // namespace qm::cli
