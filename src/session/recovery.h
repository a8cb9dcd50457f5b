#pragma once
// The recovery copy of a document being edited: while the document differs from its
// file, a copy of it lies in the data folder's "recovery" — document.QM1 in the estimate
// file format with its companions, as a save writes them, and document.ini naming the
// saved file it belongs to — so that a crash, a power cut or a killed process loses
// nothing but the cell being typed. The copy is written on a thread of its own from a
// snapshot that shares the pictures, at most a second after a step, never on the typing
// path; each file goes through the atomic write, the ini first, so a document.QM1 that
// exists always has its ini beside it.
#include <QObject>
#include <QThreadPool>
#include <QTimer>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "model/estimate_list.h"

namespace qm {

struct RecoveryNote {
  std::string fileName;   // the saved file the copy belongs to; empty for a new document
  std::string comment;    // that file's comment
  std::string writtenAt;  // "yyyy/MM/dd hh:mm:ss"
};

// What a start finds in the recovery folder.
struct FoundRecovery {
  std::unique_ptr<TMxEstimateObjectList> document;  // null when the copy did not read
  RecoveryNote note;
  std::string error;  // why it did not read
  std::vector<std::string> notes;  // what opening said about the copy's cost file
};

// A document, its lines and header, with the pictures shared: what the writer thread takes.
std::unique_ptr<TMxEstimateObjectList> CloneDocument(const TMxEstimateObjectList& document);

class RecoveryCopy : public QObject {
  Q_OBJECT
 public:
  static constexpr int kDelayMs = 1000;

  // `folder` is the recovery folder; it is made on the first write.
  explicit RecoveryCopy(std::string folder, QObject* parent = nullptr);
  // Waits for a write under way.
  ~RecoveryCopy() override;

  const std::string& Folder() const { return folder_; }
  std::string DocumentPath() const;
  std::string NotePath() const;

  // What a write takes: called on the window's thread when the delay is over.
  using Snapshot = std::function<std::pair<std::unique_ptr<TMxEstimateObjectList>, RecoveryNote>()>;
  void SetSnapshot(Snapshot snapshot) { snapshot_ = std::move(snapshot); }

  // A step was made on a modified document: a write within kDelayMs.
  void Schedule();
  // The document is saved or given up: the copy goes (after any write under way).
  void Remove();
  // Takes the snapshot now and hands it to the writer without waiting: what the
  // window's thread spends on a copy.
  void WriteSoon();
  // Writes now from the snapshot and waits for it; for tests and benchmarks.
  void WriteNow();
  // Waits until every write and removal handed to the thread is done.
  void Wait();
  // A write that failed: its message, until the next write succeeds. Never thrown at
  // the user while typing; the window may show it.
  std::string LastError() const;

  // At start: the copy left by a run that did not end cleanly, or nothing; opened as a
  // saved document is, with the settings' rates where it has no cost file.
  std::optional<FoundRecovery> Find(const CostRates& settingsRates = CostRates::Defaults()) const;
  // Moves an unreadable copy aside as "unreadable-<time>.QM1" (never deleted); returns
  // the new path.
  std::string MoveAside() const;

  // Writes `document` with `note` into the folder (both files, atomically each).
  static void Write(const std::string& folder, const TMxEstimateObjectList& document, const RecoveryNote& note);

 signals:
  // A write has finished (ok or not); for tests.
  void written();

 private:
  std::string folder_;
  Snapshot snapshot_;
  QTimer timer_;
  QThreadPool writer_;
  mutable std::mutex errorMutex_;
  std::string lastError_;
};

}  // namespace qm
