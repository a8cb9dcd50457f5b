// Saving and opening a document with its cost file, in real folders: the estimate file
// untouched by the breakdown, what opening says about a cost file that does not fit,
// and the companions going wherever their document goes.
#include "files/document_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

#include "base/atomic_file.h"
#include "base/cp932.h"
#include "files/backup.h"
#include "files/companion_files.h"
#include "files/file_messages.h"

namespace qm {
namespace {

const char* const kSavedAt = "2026/12/13 10:00";

Currency D(const char* text) { return Currency::ParseDecimal(text); }

// Three lines, the first two with a breakdown, and a schedule.
TMxEstimateObjectList Document() {
  TMxEstimateObjectList doc;
  for (const char* name : {"基礎", "型枠", "足場"}) {
    doc.Add(std::make_unique<TMxEstimateObject>());
    doc.Items(doc.Count() - 1).SetName(name);
  }
  doc.Items(0).SetBreakdown({"土工事", CostKind::MaterialLabor, D("400"), D("500"), D("0.1")});
  doc.Items(1).SetBreakdown({"", CostKind::MaterialLabor, D("300"), std::nullopt, std::nullopt});
  doc.Costs().rates.pension = D("9.5");
  doc.Costs().schedule = {{"準備", D("1"), D("2")}};
  return doc;
}

TMxEstimateObjectList WithoutBreakdown(TMxEstimateObjectList doc) {
  for (int i = 0; i < doc.Count(); ++i) doc.Items(i).SetBreakdown({});
  doc.Costs() = DocumentCosts();
  return doc;
}

// The settings' rates, told apart from the defaults and from the document's.
CostRates SettingsRates() {
  CostRates rates = CostRates::Defaults();
  rates.health = D("5.5");
  return rates;
}

class DocumentFileTest : public ::testing::Test {
 protected:
  std::string Path(const char* name) const { return dir_.filePath(name).toStdString(); }
  bool Exists(const std::string& path) const { return QFile::exists(QString::fromStdString(path)); }
  // Opens `path`; the notes opening gave.
  std::vector<std::string> Open(const std::string& path, TMxEstimateObjectList& doc) const {
    return OpenDocument(doc, path, SettingsRates());
  }
  QTemporaryDir dir_;
};

TEST_F(DocumentFileTest, CompanionsSitBesideTheirEstimateFile) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"/s/見積.QM1", "/s/見積.QMC"},     {"/s/x.qm1", "/s/x.QMC"},   {"/s/a.b.QM1", "/s/a.b.QMC"},
      {"/s/noext", "/s/noext.QMC"},       {"/s.d/noext", "/s.d/noext.QMC"},
      {"/s/.QM1", "/s/.QMC"},             {"/s/odd.QMC", "/s/odd.QMC.QMC"},
  };
  for (const auto& [estimate, companion] : cases)
    EXPECT_EQ(CompanionPaths(estimate), std::vector<std::string>{companion}) << estimate;
}

TEST_F(DocumentFileTest, TheEstimateFileIsTheSameWithOrWithoutABreakdown) {
  const std::string with = Path("with.QM1"), without = Path("without.QM1");
  SaveDocument(Document(), with, "c", kSavedAt);
  SaveDocument(WithoutBreakdown(Document()), without, "c", kSavedAt);
  EXPECT_EQ(ReadWholeFile(with), ReadWholeFile(without));
  EXPECT_EQ(ReadWholeFile(with), WithoutBreakdown(Document()).Serialize("c", kSavedAt));
  EXPECT_TRUE(Exists(Path("with.QMC")));
  EXPECT_FALSE(Exists(Path("without.QMC")));

  // Saved again without one, the old cost file goes.
  SaveDocument(WithoutBreakdown(Document()), with, "c", kSavedAt);
  EXPECT_FALSE(Exists(Path("with.QMC")));
}

// What opening says, once, and what it keeps, for each way a cost file can fail to fit.
TEST_F(DocumentFileTest, ACostFileThatDoesNotFitIsSaidOnceAndKeepsWhatMatches) {
  const std::string estimatePath = Path("doc.QM1"), costPath = Path("doc.QMC");
  const auto rename = [](const std::string& bytes, const char* from, const char* to) {
    const std::string f = cp932::EncodeOrThrow(from), t = cp932::EncodeOrThrow(to);
    return std::string(bytes).replace(bytes.find(f), f.size(), t);
  };
  struct Case {
    const char* what;
    std::function<void()> damage;
    std::string note;        // empty: nothing said
    std::vector<bool> kept;  // per line: whether its breakdown came back
    bool fileRates;          // the rates and schedule of the cost file, else the settings'
  };
  const std::vector<Case> cases = {
      {"as saved", [] {}, "", {true, true, false}, true},
      {"missing", [&] { QFile::remove(QString::fromStdString(costPath)); }, "", {false, false, false}, false},
      {"damaged", [&] { WriteFileAtomically(costPath, ReadWholeFile(costPath).substr(0, 100)); },
       files_msg::CostFileUnreadable(costPath, "ファイルが途中で終わっています。"), {false, false, false}, false},
      {"estimate file changed elsewhere",
       [&] {
         TMxEstimateObjectList changed = Document();
         changed.Items(1).SetName("型枠工");
         WriteFileAtomically(estimatePath, changed.Serialize("", kSavedAt));
       },
       files_msg::CostFileOfOtherVersion(costPath, 1), {true, false, false}, true},
      {"cost file naming another line",
       [&] { WriteFileAtomically(costPath, rename(ReadWholeFile(costPath), ",型枠,", ",型枠工,")); },
       files_msg::CostLinesDropped(costPath, 1), {true, false, false}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SaveDocument(Document(), estimatePath, "", kSavedAt);
    c.damage();
    TMxEstimateObjectList opened;
    EXPECT_EQ(Open(estimatePath, opened), c.note.empty() ? std::vector<std::string>{} : std::vector{c.note});
    for (int i = 0; i < opened.Count(); ++i)
      EXPECT_EQ(opened.Items(i).Breakdown(), c.kept[std::size_t(i)] ? Document().Items(i).Breakdown() : LineCost()) << i;
    EXPECT_EQ(opened.Costs(), c.fileRates ? Document().Costs() : (DocumentCosts{SettingsRates(), {}}));
  }
}

// A save killed between its two renames leaves the new cost file beside the old estimate
// file; opening notices by the hash and keeps the breakdowns whose item names fit.
TEST_F(DocumentFileTest, ASaveKilledBetweenItsTwoFilesIsNoticed) {
  const std::string estimatePath = Path("doc.QM1");
  // The cost file is renamed into place first: a kill between leaves it beside the old
  // estimate file, which is what the rest of the test makes by hand.
  std::vector<std::string> renamed;
  SetWriteFaultHook([&](WriteStep step, const std::string& target) {
    if (step == WriteStep::Rename) renamed.push_back(target);
    return false;
  });
  SaveDocument(Document(), estimatePath, "", kSavedAt);
  SetWriteFaultHook({});
  EXPECT_EQ(renamed, (std::vector<std::string>{Path("doc.QMC"), estimatePath}));
  const std::string oldEstimate = ReadWholeFile(estimatePath);
  TMxEstimateObjectList edited = Document();
  edited.Items(0).SetBreakdown({"土工事", CostKind::MaterialLabor, D("450"), D("500"), D("0.1")});
  edited.Items(2).SetName("仮設足場");
  edited.Items(2).SetBreakdown({"仮設", CostKind::Safety, std::nullopt, std::nullopt, std::nullopt});
  SaveDocument(edited, estimatePath, "", kSavedAt);
  WriteFileAtomically(estimatePath, oldEstimate);

  TMxEstimateObjectList opened;
  EXPECT_EQ(Open(estimatePath, opened), std::vector<std::string>{files_msg::CostFileOfOtherVersion(Path("doc.QMC"), 1)});
  EXPECT_EQ(opened.Items(0).Breakdown(), edited.Items(0).Breakdown());
  EXPECT_EQ(opened.Items(1).Breakdown(), edited.Items(1).Breakdown());
  EXPECT_EQ(opened.Items(2).Name(), "足場");
  EXPECT_TRUE(opened.Items(2).Breakdown().Empty());

  // The same the other way round: a save without a breakdown killed before it removed
  // the old cost file.
  SaveDocument(Document(), estimatePath, "", kSavedAt);
  const std::string oldCosts = ReadWholeFile(Path("doc.QMC"));
  SaveDocument(WithoutBreakdown(std::move(edited)), estimatePath, "", kSavedAt);
  WriteFileAtomically(Path("doc.QMC"), oldCosts);
  EXPECT_EQ(Open(estimatePath, opened), std::vector<std::string>{files_msg::CostFileOfOtherVersion(Path("doc.QMC"), 0)});
}

TEST_F(DocumentFileTest, BackupAndRestoreCarryTheCompanionsUnderTheNameTheDocumentGets) {
  ASSERT_TRUE(QDir(dir_.path()).mkpath("save"));
  ASSERT_TRUE(QDir(dir_.path()).mkpath("base"));
  SaveDocument(Document(), Path("save/a.QM1"), "", kSavedAt);
  SaveDocument(WithoutBreakdown(Document()), Path("save/b.QM1"), "", kSavedAt);
  const BackupResult backup = Backup(Path("save"), Path("base"), QDate(2026, 12, 13));
  ASSERT_TRUE(backup.created);
  EXPECT_EQ(backup.copied, 2);
  QStringList files = QDir(QString::fromStdString(backup.folder)).entryList(QDir::Files);
  files.sort();
  EXPECT_EQ(files, (QStringList{"a.QM1", "a.QMC", "b.QM1"}));
  EXPECT_EQ(ReadWholeFile(backup.folder + "a.QMC"), ReadWholeFile(Path("save/a.QMC")));

  // Restore replaces the save folder's documents and their companions.
  SaveDocument(Document(), Path("save/c.QM1"), "", kSavedAt);
  ASSERT_TRUE(QFile::remove(QString::fromStdString(Path("save/a.QMC"))));
  EXPECT_EQ(Restore(backup.folder, Path("save")).restored, 2);
  files = QDir(QString::fromStdString(Path("save"))).entryList(QDir::Files);
  files.sort();
  EXPECT_EQ(files, (QStringList{"a.QM1", "a.QMC", "b.QM1"}));

  // A name taken only by a companion is taken: the copy steps aside, the stray file stays.
  WriteFileAtomically(backup.folder + "c.QMC", "stray");
  SaveDocument(Document(), Path("save/c.QM1"), "", kSavedAt);
  EXPECT_EQ(CopyFW5File(Path("save"), backup.folder), 3);
  EXPECT_EQ(ReadWholeFile(backup.folder + "c.QMC"), "stray");
  EXPECT_FALSE(Exists(backup.folder + "c.QM1"));
  EXPECT_EQ(ReadWholeFile(backup.folder + "c(1).QMC"), ReadWholeFile(Path("save/c.QMC")));
}

}  // namespace
}  // namespace qm
