// The cost file (.QMC) through qm: listing leaves it out, reading a document says once
// on stderr what of it did not fit, and every save writes or removes it.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

#include "base/atomic_file.h"
#include "cli/cli_test_support.h"
#include "files/document_file.h"
#include "files/file_messages.h"

namespace qmtest {
namespace {

class CostFileCliTest : public CliTest {
 protected:
  // A document of two named lines, the first with a breakdown, saved with its cost file.
  void SaveWithBreakdown(const QString& name) const {
    qm::TMxEstimateObjectList doc;
    for (const char* item : {"基礎", "型枠"}) {
      doc.Add(std::make_unique<qm::TMxEstimateObject>());
      doc.Items(doc.Count() - 1).SetName(item);
    }
    doc.Items(0).SetBreakdown({"土工事", qm::CostKind::MaterialLabor, qm::Currency::FromYen(400), std::nullopt, std::nullopt});
    QDir().mkpath(QFileInfo(Path(name)).path());
    qm::SaveDocument(doc, Path(name).toStdString(), "");
  }
};

TEST_F(CostFileCliTest, LsListsTheDocumentNotItsCostFile) {
  SaveWithBreakdown("data/甲.QM1");
  Write("data/乙.QMC", "a cost file without its document");
  const CliResult r = Run({"ls"});
  ASSERT_EQ(r.exit, 0) << r.err.toStdString();
  const QJsonArray rows = QJsonDocument::fromJson(r.out).array();
  ASSERT_EQ(rows.size(), 1);
  EXPECT_EQ(rows[0].toObject()["FileName"].toString(), "甲");
}

// The estimate file changed by another program: reading it says so once on stderr.
TEST_F(CostFileCliTest, ReadingADocumentSaysOnceWhatOfItsCostFileDidNotFit) {
  SaveWithBreakdown("out.QM1");
  qm::TMxEstimateObjectList doc;
  doc.LoadFile(Path("out.QM1").toStdString());
  doc.Items(0).SetName("基礎工事");
  doc.SaveFile(Path("out.QM1").toStdString(), "");
  const CliResult r = Run({"dump", "out.QM1"});
  ASSERT_EQ(r.exit, 0) << r.err.toStdString();
  EXPECT_EQ(r.err.toStdString(), "qm: " + qm::files_msg::CostFileOfOtherVersion("out.QMC", 1) + "\n");
}

// build, save and totalclaim write through the save that keeps the cost file with its
// document: one left from an earlier document goes.
TEST_F(CostFileCliTest, EverySaveTakesAStaleCostFileAway) {
  Write("in.json", "{}");
  SaveWithBreakdown("out.QM1");
  ASSERT_TRUE(QFile::exists(Path("out.QMC")));
  CliResult r = Run({"build", "in.json", "out.QM1"});
  ASSERT_EQ(r.exit, 0) << r.err.toStdString();
  EXPECT_FALSE(QFile::exists(Path("out.QMC")));

  SaveWithBreakdown("data/名前.QM1");
  r = Run({"save", "in.json", "名前", "--overwrite"});
  ASSERT_EQ(r.exit, 0) << r.err.toStdString();
  EXPECT_FALSE(QFile::exists(Path("data/名前.QMC")));

  SaveWithBreakdown("bill.QM1");
  r = Run({"totalclaim", "--per-file", "bill.QM1", "名前"});
  ASSERT_EQ(r.exit, 0) << r.err.toStdString();
  EXPECT_FALSE(QFile::exists(Path("bill.QMC")));
}

}  // namespace
}  // namespace qmtest
