/*
 * Keeps and finds the recovery copy of the edited document. Schedule arms a single-shot one-second
 * timer whose timeout calls WriteSoon, which takes the snapshot on the window's thread and hands
 * it to a one-thread pool; there Write saves the note and then the document, and the outcome goes
 * into lastError_ under errorMutex_. Remove queues its deletion on the same pool, so it runs after
 * any write handed over before it. At start Find reads what a previous run left, and MoveAside
 * renames a copy that does not open.
 */
#include "session/recovery.h"

#include <QDateTime>
#include <QFile>

#include <exception>

#include "base/atomic_file.h"
#include "base/data_folders.h"
#include "base/ini_file.h"
#include "files/companion_files.h"
#include "files/document_file.h"

namespace qm {
namespace {

constexpr const char* kSection = "RECOVERY";
// Both files sit directly in folder_; DocumentPath and NotePath join these names to it.
constexpr const char* kDocumentName = "document.QM1";
constexpr const char* kNoteName = "document.ini";

bool Exists(const std::string& path) { return QFile::exists(QString::fromStdString(path)); }

void RemoveIfThere(const std::string& path) {
  if (Exists(path)) QFile::remove(QString::fromStdString(path));
}

}  // namespace

// The copy owns new line objects made by the line's copy constructor, so the writer thread reads
// only the copy while the window goes on editing the document.
std::unique_ptr<TMxEstimateObjectList> CloneDocument(const TMxEstimateObjectList& document) {
  auto copy = std::make_unique<TMxEstimateObjectList>();
  copy->AssignHeader(document);
  for (int i = 0; i < document.Count(); ++i) copy->Add(std::make_unique<TMxEstimateObject>(document.Items(i)));
  copy->SetFileName(document.FileName());
  return copy;
}

RecoveryCopy::RecoveryCopy(std::string folder, QObject* parent) : QObject(parent), folder_(std::move(folder)) {
  // The trailing slash lets DocumentPath and NotePath append a bare name; an empty folder stays
  // empty.
  if (!folder_.empty() && folder_.back() != '/') folder_ += '/';
  timer_.setSingleShot(true);
  timer_.setInterval(kDelayMs);
  connect(&timer_, &QTimer::timeout, this, [this] { WriteSoon(); });
  // One thread runs the writes and removals one at a time, so two of them never work on the same
  // files at once; an expiry of -1 keeps the idle thread instead of ending it.
  writer_.setMaxThreadCount(1);
  writer_.setExpiryTimeout(-1);
}

// The queued tasks capture this, so none may still run once the object is gone.
RecoveryCopy::~RecoveryCopy() { writer_.waitForDone(); }

std::string RecoveryCopy::DocumentPath() const { return folder_ + kDocumentName; }
std::string RecoveryCopy::NotePath() const { return folder_ + kNoteName; }

void RecoveryCopy::Schedule() {
  // Not restarted by later steps: a user who never stops still gets a copy each second.
  if (!timer_.isActive()) timer_.start();
}

void RecoveryCopy::WriteSoon() {
  // Stopping the timer keeps a direct call, as from WriteNow, from being followed by a second
  // write when a pending timeout fires.
  timer_.stop();
  if (!snapshot_) return;
  auto [document, note] = snapshot_();
  note.writtenAt = QDateTime::currentDateTime().toString(QStringLiteral("yyyy/MM/dd hh:mm:ss")).toStdString();
  // The task must be copyable to be handed to the pool, which a unique_ptr is not; the shared_ptr
  // keeps the copy alive until the task ends.
  std::shared_ptr<TMxEstimateObjectList> shared(std::move(document));
  writer_.start([this, shared, note = std::move(note)] {
    std::string error;
    try {
      Write(folder_, *shared, note);
    } catch (const std::exception& e) {
      error = e.what();
    }
    {
      const std::lock_guard<std::mutex> lock(errorMutex_);
      // Success stores the empty message, so a later good write clears an earlier failure.
      lastError_ = error;
    }
    // Emitted on the writer thread.
    emit written();
  });
}

void RecoveryCopy::Remove() {
  // Stopping the timer keeps a write that is only scheduled from making the copy again after it
  // was removed.
  timer_.stop();
  writer_.start([this] {
    // The document first: a note without a document is no copy.
    if (Exists(DocumentPath())) DeleteDocument(DocumentPath());
    RemoveIfThere(NotePath());
  });
}

void RecoveryCopy::WriteNow() {
  WriteSoon();
  Wait();
}

void RecoveryCopy::Wait() { writer_.waitForDone(); }

std::string RecoveryCopy::LastError() const {
  const std::lock_guard<std::mutex> lock(errorMutex_);
  return lastError_;
}

void RecoveryCopy::Write(const std::string& folder, const TMxEstimateObjectList& document, const RecoveryNote& note) {
  // The folder is made here, on the first write; the note is saved before the document.
  EnsureFolder(folder);
  IniFile ini;
  ini.WriteString(kSection, "FileName", note.fileName);
  ini.WriteString(kSection, "Comment", note.comment);
  ini.WriteString(kSection, "WrittenAt", note.writtenAt);
  ini.Save(JoinPath(folder, kNoteName));
  SaveDocument(document, JoinPath(folder, kDocumentName), note.comment);
}

std::optional<FoundRecovery> RecoveryCopy::Find(const CostRates& settingsRates) const {
  // No document file means no copy; a copy that exists is always returned, even when it does not
  // read.
  if (!Exists(DocumentPath())) return std::nullopt;
  FoundRecovery found;
  try {
    if (Exists(NotePath())) {
      const IniFile ini = IniFile::Load(NotePath());
      found.note.fileName = ini.ReadString(kSection, "FileName", "");
      found.note.comment = ini.ReadString(kSection, "Comment", "");
      found.note.writtenAt = ini.ReadString(kSection, "WrittenAt", "");
    }
  } catch (const std::exception&) {
    // A note that does not read leaves the document without its file name.
    found.note = RecoveryNote{};
  }
  try {
    auto document = std::make_unique<TMxEstimateObjectList>();
    found.notes = OpenDocument(*document, DocumentPath(), settingsRates);
    found.document = std::move(document);
  } catch (const std::exception& e) {
    // The document stays null and the message says why; the note read above is kept.
    found.error = e.what();
  }
  return found;
}

std::string RecoveryCopy::MoveAside() const {
  const std::string stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss")).toStdString();
  std::string base = folder_ + "unreadable-" + stamp;
  // Names are stamped to the second; when one is taken a counter is added, as
  // "unreadable-<stamp>-2", then "-3".
  for (int n = 2; Exists(base + ".QM1"); ++n) base = folder_ + "unreadable-" + stamp + "-" + std::to_string(n);
  // The two lists are indexed together, so CompanionPaths must give the same count for both paths.
  const std::vector<std::string> companions = CompanionPaths(DocumentPath()), asides = CompanionPaths(base + ".QM1");
  for (std::size_t i = 0; i < companions.size(); ++i)
    if (Exists(companions[i])) MoveFile(companions[i], asides[i]);
  MoveFile(DocumentPath(), base + ".QM1");
  if (Exists(NotePath())) MoveFile(NotePath(), base + ".ini");
  return base + ".QM1";
}

}  // namespace qm
