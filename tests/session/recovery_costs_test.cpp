// The recovery copy keeps the cost breakdown: its cost file is written, read, moved aside
// and removed with it.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "base/atomic_file.h"
#include "files/companion_files.h"
#include "session/recovery.h"

namespace {

bool Exists(const std::string& path) { return QFile::exists(QString::fromStdString(path)); }

// Each call builds a new document with one named line, a breakdown and a one-entry cost schedule,
// so the checks at 36 and 37 compare the read-back copy with an equal value built separately.
qm::TMxEstimateObjectList Edited() {
  qm::TMxEstimateObjectList doc;
  doc.Add(std::make_unique<qm::TMxEstimateObject>());
  doc.Items(0).SetName("足場");
  doc.Items(0).SetBreakdown({"仮設", qm::CostKind::MaterialLabor, qm::Currency::FromYen(700), std::nullopt, std::nullopt});
  doc.Costs().schedule = {{"足場組立", qm::Currency::FromYen(1), qm::Currency::FromYen(2)}};
  return doc;
}

TEST(RecoveryCosts, TheCopyCarriesTheBreakdownAndGoesWithIt) {
  QTemporaryDir dir;
  qm::RecoveryCopy copy(dir.filePath("recovery").toStdString());
  // Write is static and takes the folder, not the copy object; the second write at 45 uses the
  // same call.
  qm::RecoveryCopy::Write(copy.Folder(), Edited(), {"", "", "2026/12/13 09:58:00"});
  // The cost file's path comes from the document path, so the checks at 43 and 49 look at the very
  // file found here.
  const std::string costs = qm::CostFilePath(copy.DocumentPath());
  ASSERT_TRUE(Exists(costs));

  const std::optional<qm::FoundRecovery> found = copy.Find();
  ASSERT_TRUE(found && found->document) << (found ? found->error : "");
  EXPECT_TRUE(found->notes.empty());
  EXPECT_EQ(found->document->Items(0).Breakdown(), Edited().Items(0).Breakdown());
  EXPECT_EQ(found->document->Costs(), Edited().Costs());

  // An unreadable copy is moved aside with its cost file.
  qm::WriteFileAtomically(copy.DocumentPath(), "not an estimate file");
  const std::string aside = copy.MoveAside();
  EXPECT_TRUE(Exists(qm::CostFilePath(aside)));
  EXPECT_FALSE(Exists(costs));

  // A fresh write brings back both files, so Remove has a pair to delete; the checks come after
  // Wait so that they see the outcome of Remove.
  qm::RecoveryCopy::Write(copy.Folder(), Edited(), {"", "", "2026/12/13 09:59:00"});
  copy.Remove();
  copy.Wait();
  EXPECT_FALSE(Exists(copy.DocumentPath()));
  EXPECT_FALSE(Exists(costs));
}

}  // namespace
