#include "session/recovery.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "base/atomic_file.h"
#include "base/ini_file.h"
#include "model/line_editing.h"
#include "session/session.h"
#include "support/images.h"

namespace {

// Both sides are serialized with the same fixed arguments, so they compare equal only when the
// document content matches.
std::string Bytes(const qm::TMxEstimateObjectList& d) { return d.Serialize("", "2026/12/13 10:00"); }

bool Exists(const std::string& path) { return QFile::exists(QString::fromStdString(path)); }

// Lets the window's thread run until `done` or `ms` have passed.
bool RunUntil(const std::function<bool()>& done, int ms) {
  QElapsedTimer clock;
  clock.start();
  while (!done() && clock.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  // done() is asked once more after the loop, so a condition met in the last round still counts
  // even when the time ran out.
  return done();
}

class RecoveryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    session_ = std::make_unique<qm::AppSession>(qm::DataFolder(dir_.filePath("data").toStdString()),
                                                dir_.filePath("history.ini").toStdString());
    // Any message the session reports through this callback fails the test.
    session_->Start([](const std::string& m) { ADD_FAILURE() << m; });
    qm::TMxEstimateObjectList fresh;
    // The tests change Items(0) and Items(2) of this blank document.
    qm::AddBlankLines(fresh, qm::kMinimumLines);
    session_->ReplaceDocument(std::move(fresh));
  }
  qm::RecoveryCopy& Copy() { return session_->Recovery(); }
  // The edit goes through Edits().SetLine as a labelled, undoable step; that step is what marks
  // the document modified, and the tests expect a copy to follow it.
  void Edit(const std::string& name) {
    qm::TMxEstimateObject line = session_->Document().Items(0);
    line.SetName(name);
    session_->Edits().SetLine(0, line, "品名の入力");
  }

  QTemporaryDir dir_;
  std::unique_ptr<qm::AppSession> session_;
};

TEST_F(RecoveryTest, AModifiedDocumentIsCopiedSoonAfterAStepAndTheCopyGoesWhenSaved) {
  session_->Document().SetFileName(dir_.filePath("data/data/田中様邸.QM1").toStdString());  // where, not what
  session_->SetDocumentComment("外壁 第2案");
  Edit("足場架設");
  // Not on the step itself: the copy is written later, off the typing path.
  EXPECT_FALSE(Exists(Copy().DocumentPath()));
  // Allows up to 5 s for the delayed write to create the file.
  ASSERT_TRUE(RunUntil([&] { return Exists(Copy().DocumentPath()); }, 5000));
  Copy().Wait();
  std::optional<qm::FoundRecovery> found = Copy().Find();
  ASSERT_TRUE(found);
  ASSERT_TRUE(found->document) << found->error;
  EXPECT_EQ(Bytes(*found->document), Bytes(session_->Document()));
  EXPECT_EQ(found->note.fileName, session_->Document().FileName());
  EXPECT_EQ(found->note.comment, "外壁 第2案");
  // The note's time of writing is expected to be exactly 19 characters.
  EXPECT_EQ(found->note.writtenAt.size(), 19u);
  // The note is CP932, as every file of the program.
  EXPECT_NE(qm::ReadWholeFile(Copy().NotePath()).find("\x8A\x4F\x95\xC7"), std::string::npos);  // 外壁

  // Every later step is copied too.
  Edit("足場解体");
  // The copy already exists from the first step, so existence proves nothing here; the predicate
  // waits, reads and polls until the copy holds the second name.
  ASSERT_TRUE(RunUntil([&] {
    Copy().Wait();
    auto f = Copy().Find();
    return f && f->document && f->document->Items(0).Name() == "足場解体";
  }, 5000));

  // Saved: the copy goes.
  session_->Edits().MarkSaved();
  Copy().Wait();
  EXPECT_FALSE(Exists(Copy().DocumentPath()));
  EXPECT_FALSE(Exists(Copy().NotePath()));
  // Undone back past the save: modified again, copied again.
  session_->Edits().Undo();
  ASSERT_TRUE(RunUntil([&] { return Exists(Copy().DocumentPath()); }, 5000));
  // Given up (a new document): gone.
  session_->ReplaceDocument(qm::TMxEstimateObjectList());
  Copy().Wait();
  EXPECT_FALSE(Exists(Copy().DocumentPath()));
}

TEST_F(RecoveryTest, TheCopyKeepsPicturesAndANewDocumentHasNoFileName) {
  qm::TMxEstimateObject line = session_->Document().Items(2);
  line.Pic().Assign(qm::PictureKind::Jpeg, qmtest::EncodedImage("jpeg", 120, 80));
  line.SetName("写真");
  session_->Edits().SetLine(2, line, "画像の読込");
  // WriteNow writes at once, so Find straight after sees the picture without polling.
  Copy().WriteNow();
  std::optional<qm::FoundRecovery> found = Copy().Find();
  ASSERT_TRUE(found && found->document) << (found ? found->error : "");
  EXPECT_EQ(found->document->Items(2).Pic().Bytes(), line.Pic().Bytes());
  // This test never sets a file name on the document, so the note records an empty one.
  EXPECT_EQ(found->note.fileName, "");
  EXPECT_EQ(Copy().LastError(), "");
}

TEST_F(RecoveryTest, AnUnreadableCopyIsMovedAsideNeverDeleted) {
  // No edit has happened yet, so the recovery folder is created by hand before the bad file is
  // placed in it.
  qm::EnsureFolder(Copy().Folder());
  const std::string junk = "VERSION5\r\nthis is no estimate file";
  qm::WriteFileAtomically(Copy().DocumentPath(), junk);
  std::optional<qm::FoundRecovery> found = Copy().Find();
  // An unreadable copy still yields a result, with no document and a non-empty error, rather than
  // nothing.
  ASSERT_TRUE(found);
  EXPECT_FALSE(found->document);
  EXPECT_FALSE(found->error.empty());
  const std::string aside = Copy().MoveAside();
  // The moved file lands in the recovery folder under an "unreadable-" prefix and keeps its bytes
  // unchanged.
  EXPECT_NE(aside.find("/recovery/unreadable-"), std::string::npos) << aside;
  EXPECT_EQ(qm::ReadWholeFile(aside), junk);
  EXPECT_FALSE(Exists(Copy().DocumentPath()));
  // Once the document is moved aside, Find reports no copy.
  EXPECT_FALSE(Copy().Find());
  // A second one the same second gets a name of its own.
  qm::WriteFileAtomically(Copy().DocumentPath(), junk + "2");
  const std::string second = Copy().MoveAside();
  EXPECT_NE(second, aside);
  EXPECT_EQ(qm::ReadWholeFile(second), junk + "2");
}

TEST_F(RecoveryTest, AFailedWriteIsToldAndTheNextOneSucceeds) {
  // A file where the folder should be.
  qm::WriteFileAtomically(dir_.filePath("data/recovery").toStdString(), "x");
  Edit("a");
  Copy().WriteNow();
  // The failed write does not abort the test; the failure is kept in LastError.
  EXPECT_FALSE(Copy().LastError().empty());
  // Removing the blocking file lets the next WriteNow create the folder, and success leaves
  // LastError empty.
  QFile::remove(dir_.filePath("data/recovery"));
  Copy().WriteNow();
  EXPECT_EQ(Copy().LastError(), "");
  EXPECT_TRUE(Exists(Copy().DocumentPath()));
}

}  // namespace
