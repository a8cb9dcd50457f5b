/*
 * Backs up and restores the save folder, handling the issue archive alongside it, and writes one
 * report of what happened to the output stream.
 */
#include "cli/file_commands.h"

#include <QDate>

#include "base/data_folders.h"
#include "archive/issue_archive.h"
#include "base/error.h"
#include "cli/front/messages.h"
#include "cli/front/output.h"
#include "files/backup.h"
#include "files/file_messages.h"

namespace qm::cli {
namespace {

std::string SaveFolder(const Invocation& in) { return in.data.SaveDir(); }

}  // namespace

void BackupCommand(const Invocation& in) {
  const BackupResult r = Backup(SaveFolder(in), in.args.operands.at(0), QDate::currentDate());
  // A backup folder that could not be made fails the command before the archive is touched.
  if (!r.created) throw Error(files_msg::kBackupFolderFailed);
  std::string said = files_msg::BackupCreated(r.folder) + "\n";
  // The archive line is reported only when BackupArchive returns a positive count.
  if (BackupArchive(archive::IssueArchive(in.data).FolderPath(), r.folder) > 0)
    said += std::string(files_msg::kArchiveBackedUp) + "\n";
  WriteOutput(in.out, said);
}

void RestoreCommand(const Invocation& in) {
  const RestoreResult r = Restore(in.args.operands.at(0), SaveFolder(in));
  std::string said = (r.restored >= 1 ? files_msg::Restored(r.restored) : files_msg::kNoBackupData) + std::string("\n");
  archive::IssueArchive issued(in.data);
  // Whether the current archive has records is read before it is closed; RestoreArchive then
  // decides whether to restore the backup's archive or keep the current one.
  const bool hasRecords = !issued.Empty();
  issued.Close();
  switch (RestoreArchive(in.args.operands.at(0), issued.FolderPath(), hasRecords)) {
    case ArchiveRestore::Restored: said += std::string(files_msg::kArchiveRestored) + "\n"; break;
    case ArchiveRestore::KeptCurrent: said += std::string(files_msg::kArchiveKept) + "\n"; break;
    case ArchiveRestore::NoneInBackup: break;
  }
  WriteOutput(in.out, said);
}

}  // namespace qm::cli
