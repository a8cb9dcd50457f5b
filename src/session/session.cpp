/*
 * Owns the program's state and ties the undo history to the recovery copy. The constructor gives
 * the copy its snapshot and connects the undo stack so that every step of a modified document
 * schedules a write and a return to the clean state removes the copy. Start runs the load steps
 * one by one, each failure reported and the rest still run; the Load and Save methods each read or
 * write one file of the data folder.
 */
#include "session/session.h"

#include <QFile>

#include "base/atomic_file.h"

#include <exception>

namespace qm {

// Members are built in declaration order: folder_ comes before those that read its paths, and
// document_ before edits_, which holds a reference to it.
AppSession::AppSession(DataFolder folder, std::string historyFileName)
    : folder_(std::move(folder)),
      histories_(std::move(historyFileName)),
      config_(folder_.ImgDir()),
      companies_(folder_.ImgDir()),
      zipTables_(folder_.ZipFile()),
      archive_(folder_),
      edits_(std::make_unique<DocumentEdits>(document_)),
      recovery_(std::make_unique<RecoveryCopy>(folder_.RecoveryDir())) {
  // Runs on the window's thread when the delay is over, pairing a clone of the document with the
  // file name and comment it belongs to.
  recovery_->SetSnapshot([this] {
    RecoveryNote note;
    note.fileName = document_.FileName();
    note.comment = comment_;
    return std::make_pair(CloneDocument(document_), std::move(note));
  });
  // Every step of a modified document is copied; an unmodified one has no copy.
  QUndoStack& stack = edits_->Stack();
  // recovery_ is the context object, so these connections end when the copy is destroyed.
  QObject::connect(&stack, &QUndoStack::indexChanged, recovery_.get(), [this] {
    if (edits_->Modified()) recovery_->Schedule();
  });
  // Leaving the clean state schedules a write too; Schedule does not restart a timer already
  // running, so this and indexChanged together still give one write.
  QObject::connect(&stack, &QUndoStack::cleanChanged, recovery_.get(), [this](bool clean) {
    if (clean) recovery_->Remove();
    else recovery_->Schedule();
  });
}

AppSession::~AppSession() = default;

void AppSession::ReplaceDocument(TMxEstimateObjectList document, std::string comment) {
  document_ = std::move(document);
  comment_ = std::move(comment);
  // Reset comes after both assignments, so the edits start from the new document.
  edits_->Reset();
}

void AppSession::Start(const std::function<void(const std::string&)>& failed) {
  // Each step catches std::exception and passes its message to failed, so a failing step does not
  // stop the ones after it.
  const auto step = [&](auto&& run) {
    try {
      run();
    } catch (const std::exception& e) {
      failed(e.what());
    }
  };
  step([&] { folder_.Ensure(); });
  // What a write killed half-way left behind.
  folder_.RemoveStaleTemporaries();
  // Called outside step, so an exception from here is not handed to failed.
  RemoveStaleTemporaries(folder_.RecoveryDir());
  step([&] { LoadCustomers(); });
  step([&] { LoadItems(); });
  step([&] { LoadUnits(); });
  step([&] { LoadConfig(); });
  step([&] { LoadCompanies(); });
}

void AppSession::LoadCustomers() {
  customers_.LoadConfig(folder_.CustomerFile());
  peppolIds_.Load(folder_.PeppolFile());
}
void AppSession::LoadItems() { items_.LoadConfig(folder_.ItemFile()); }
void AppSession::LoadUnits() { units_.LoadConfig(folder_.ItemUnitFile()); }

void AppSession::LoadConfig() {
  // The rate is read before the seal images, so it reaches the document even when an
  // image is damaged.
  try {
    config_.LoadConfig(folder_.ConfIni());
  } catch (...) {
    // The rate is copied even when loading fails, then the failure goes on to the caller.
    document_.SetTaxRate(config_.TaxRate());
    throw;
  }
  document_.SetTaxRate(config_.TaxRate());
}

void AppSession::LoadCompanies() { companies_.LoadConfig(folder_.ConfIni()); }

void AppSession::SaveCustomers() const {
  customers_.SaveConfig(folder_.CustomerFile());
  // No file for a program that never stored a Peppol ID.
  if (!peppolIds_.Empty() || QFile::exists(QString::fromStdString(folder_.PeppolFile())))
    peppolIds_.Save(folder_.PeppolFile());
}
void AppSession::SaveItems() const { items_.SaveConfig(folder_.ItemFile()); }
void AppSession::SaveUnits() const { units_.SaveConfig(folder_.ItemUnitFile()); }
void AppSession::SaveConfig() const { config_.SaveConfig(folder_.ConfIni()); }
void AppSession::SaveCompanies() const { companies_.SaveConfig(folder_.ConfIni()); }

}  // namespace qm
