// A save is two atomic writes, and a process may be killed between them. The cost file
// goes first and records the SHA-256 of the estimate file's bytes it belongs to; the
// estimate file follows. So at every moment the folder holds one of:
//   - both old files (killed before the cost file's rename);
//   - the new cost file beside the old estimate file (killed between the two renames):
//     its hash names bytes the estimate file does not have, and opening says so;
//   - both new files.
// A save without a breakdown writes the estimate file first and removes the cost file
// after, so a kill between leaves an old cost file whose hash does not match either.
// When the estimate file's write fails (rather than the process dying), the old cost
// file is put back, so a failed save leaves both files as they were.
#include "files/document_file.h"

#include <QByteArrayView>
#include <QCryptographicHash>
#include <QFile>

#include <optional>

#include "base/atomic_file.h"
#include "base/error.h"
#include "files/companion_files.h"
#include "files/cost_file.h"
#include "files/file_messages.h"
#include "model/cost_figures.h"

namespace qm {
namespace {

bool IsFile(const std::string& path) { return QFile::exists(QString::fromStdString(path)); }
bool RemoveFile(const std::string& path) { return QFile::remove(QString::fromStdString(path)); }

// The bytes of a file that may be missing or unreadable.
std::optional<std::string> TryRead(const std::string& path) {
  if (!IsFile(path)) return std::nullopt;
  try {
    return ReadWholeFile(path);
  } catch (const Error&) {
    return std::nullopt;
  }
}

// Best effort: the new cost file gives way to the old one, or to none.
void PutBack(const std::string& costPath, const std::optional<std::string>& old) {
  try {
    if (old)
      WriteFileAtomically(costPath, *old);
    else
      RemoveFile(costPath);
  } catch (const Error&) {
    // The hash in the new cost file still tells it from the old estimate file.
  }
}

void SaveBytes(const TMxEstimateObjectList& doc, const std::string& path, const std::string& estimate) {
  const std::string costPath = CostFilePath(path);
  const bool withCosts = HasCostBreakdown(doc);
  std::optional<std::string> oldCosts;
  if (withCosts) {
    oldCosts = TryRead(costPath);
    try {
      WriteFileAtomically(costPath, WriteCostFile(CostFileOf(doc, EstimateHash(estimate))));
    } catch (const Error& e) {
      throw Error(files_msg::CostFileCannotSave(costPath, e.what()));
    }
  }
  try {
    WriteFileAtomically(path, estimate);
  } catch (const Error& e) {
    if (withCosts) PutBack(costPath, oldCosts);
    throw Error(files_msg::CannotSave(path, e.what()));
  }
  if (!withCosts && IsFile(costPath)) RemoveFile(costPath);
  doc.SetFileName(path);
}

}  // namespace

std::string EstimateHash(std::string_view bytes) {
  const QByteArrayView view(bytes.data(), static_cast<qsizetype>(bytes.size()));
  return QCryptographicHash::hash(view, QCryptographicHash::Sha256).toHex().toStdString();
}

void SaveDocument(const TMxEstimateObjectList& doc, const std::string& path, const std::string& comment,
                  const Clock& clock) {
  // Serialized once: the hash in the cost file is of exactly the bytes written.
  SaveBytes(doc, path, doc.Serialize(comment, clock));
}

void SaveDocument(const TMxEstimateObjectList& doc, const std::string& path, const std::string& comment,
                  std::string_view savedAt) {
  SaveBytes(doc, path, doc.Serialize(comment, savedAt));
}

std::vector<std::string> OpenDocument(TMxEstimateObjectList& doc, const std::string& path,
                                      const CostRates& settingsRates, EstimateFileInfo* info) {
  const std::string bytes = ReadWholeFile(path);
  try {
    return OpenDocumentBytes(doc, path, bytes, settingsRates, info);
  } catch (const Error& e) {
    throw Error(files_msg::Unreadable(path, e.what()));
  }
}

std::vector<std::string> OpenDocumentBytes(TMxEstimateObjectList& doc, const std::string& path, std::string_view bytes,
                                           const CostRates& settingsRates, EstimateFileInfo* info) {
  doc.LoadFromBytes(bytes, info);
  doc.SetFileName(path);
  doc.Costs().rates = settingsRates;
  const std::string costPath = CostFilePath(path);
  if (!IsFile(costPath)) return {};
  CostFile file;
  try {
    file = ReadCostFile(ReadWholeFile(costPath), settingsRates);
  } catch (const Error& e) {
    return {files_msg::CostFileUnreadable(costPath, e.what())};
  }
  const CostFileMatch match = ApplyCostFile(file, doc);
  if (file.estimateHash != EstimateHash(bytes)) return {files_msg::CostFileOfOtherVersion(costPath, match.dropped)};
  if (match.dropped > 0) return {files_msg::CostLinesDropped(costPath, match.dropped)};
  return {};
}

bool DeleteDocument(const std::string& path) {
  if (!RemoveFile(path)) return false;
  bool all = true;
  for (const std::string& companion : CompanionPaths(path)) all &= !IsFile(companion) || RemoveFile(companion);
  return all;
}

}  // namespace qm
