// Listing, search and sort over real save folders.
#include "files/file_listing.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "base/error.h"
#include "files/files_test_support.h"
#include "support/bytes.h"

using qm::FileListing;
using qm::FileListRow;
using qm::SearchField;
using qmtest::FileBytes;
using qmtest::SavedDoc;
using qmtest::SaveDocument;
using qmtest::WriteBytes;

namespace {

// File names in row order; rows carry the name without its extension, as the expectations show.
std::vector<std::string> Names(const std::vector<FileListRow>& rows) {
  std::vector<std::string> names;
  for (const FileListRow& r : rows) names.push_back(r.fileName);
  return names;
}

// For tests where only the set of names matters, not their order.
std::vector<std::string> SortedNames(const std::vector<FileListRow>& rows) {
  std::vector<std::string> names = Names(rows);
  std::sort(names.begin(), names.end());
  return names;
}

// Points into listing.rows, so it stays valid only while that listing lives; null when no row has
// the name.
const FileListRow* Find(const FileListing& listing, const std::string& name) {
  for (const FileListRow& r : listing.rows)
    if (r.fileName == name) return &r;
  return nullptr;
}

// Fields 1 to 5 by hand, CP932 bytes as given, then whatever `tail` holds.
std::string Head(const char* tag, const char* mode, const std::string& tail = {}) {
  // Field 2 is the saved-at text, field 4 the comment and field 5 the company name, as the tests
  // read them back; `tail` is appended raw after field 5.
  FileBytes f;
  f.Str(tag).Str("2025/01/02 03:04").Str(mode).Str("\x83\x81\x83\x82").Str("\x8E\x52\x93\x63");  // メモ, 山田
  return f.Raw(tail).str();
}

class ListingTest : public ::testing::Test {
 protected:
  std::string Dir() const { return dir_.path().toStdString(); }
  QTemporaryDir dir_;
};

// The extension matches in any case but only as the last one: copy.QM1.bak, other.QM2, the text
// file and the folder named folder.QM1 are all left out, while the hidden file is listed.
TEST_F(ListingTest, ListsEstimateFilesOfAnyCaseAndNothingElse) {
  const QString d = dir_.path();
  SaveDocument(d, "upper.QM1", {"株式会社山田", "見積", false});
  SaveDocument(d, "lower.qm1", {"ABC工務店", "請求", true, QDateTime(QDate(2024, 2, 3), QTime(4, 5))});
  SaveDocument(d, "mixed.Qm1", {});
  SaveDocument(d, ".hidden.QM1", {"隠し", "", false});
  SaveDocument(d, "copy.QM1.bak", {});
  SaveDocument(d, "other.QM2", {});
  WriteBytes(d, "notes.txt", "x");
  ASSERT_TRUE(QDir(d).mkdir("folder.QM1"));

  const FileListing listing = qm::ListEstimateFiles(Dir());
  EXPECT_TRUE(listing.unreadable.empty());
  EXPECT_EQ(SortedNames(listing.rows), (std::vector<std::string>{".hidden", "lower", "mixed", "upper"}));

  const FileListRow* upper = Find(listing, "upper");
  ASSERT_NE(upper, nullptr);
  // The flag saved as false gives an empty marker; true gives "合".
  EXPECT_EQ(upper->marker, "");
  EXPECT_EQ(upper->companyName, "株式会社山田");
  EXPECT_EQ(upper->comment, "見積");
  // No time was given when upper was saved, so this is the time the helper saves with when none is
  // given.
  EXPECT_EQ(upper->savedAt, "2026/12/09 10:30");
  const FileListRow* lower = Find(listing, "lower");
  ASSERT_NE(lower, nullptr);
  EXPECT_EQ(lower->marker, "合");
  EXPECT_EQ(lower->companyName, "ABC工務店");
  // A given time is shown as year/month/day hour:minute, with leading zeros.
  EXPECT_EQ(lower->savedAt, "2024/02/03 04:05");
}

// The listing does not sort: rows must follow the folder's own unsorted order, with
// completeBaseName removing only the last extension.
TEST_F(ListingTest, ListingOrderIsTheFolderOrder) {
  for (const char* name : {"c.QM1", "a.QM1", "b.QM1", "d.QM1"}) SaveDocument(dir_.path(), name, {});
  std::vector<std::string> folderOrder;
  for (const QString& n : QDir(dir_.path()).entryList(QDir::Files, QDir::Unsorted))
    folderOrder.push_back(QFileInfo(n).completeBaseName().toStdString());
  EXPECT_EQ(Names(qm::ListEstimateFiles(Dir()).rows), folderOrder);
}

// Field 3 by version: a Boolean from version 3 on, a kind ("2" = total claim) before.
TEST_F(ListingTest, TotalClaimFlagFollowsTheVersionTag) {
  struct Case {
    const char* tag;
    const char* mode;
    const char* marker;
  } const cases[] = {
      {"KESTRELDOC5_100", "-1", "合"},   {"KESTRELDOC5_100", "0", ""},     {"KESTRELDOC4_100", "True", "合"},
      {"KESTRELDOC4_100", "fALSE", ""}, {"KESTRELDOC3_100", "2", "合"},    {"KESTRELDOC3_100", "0.0", ""},
      {"KESTRELDOC2_100", "2", "合"},    {"KESTRELDOC2_100", "1", ""},     {"KESTRELDOC2_100", "-1", ""},
      {"KESTRELDOC2_100", "True", ""},  {"SOMEOTHER_100", "2", "合"},      {"SOMEOTHER_100", "-1", ""},
  };
  // With the first two tags field 3 is read as a Boolean in any letter case ("-1" and "True" set
  // the marker, "0" and "fALSE" clear it); with the other tags, the unknown one included, only "2"
  // sets it and "-1" or "True" do not.
  for (const Case& c : cases) {
    // Each case rewrites the same f.QM1, so the folder holds exactly one file at a time.
    const std::string path = WriteBytes(dir_.path(), "f.QM1", Head(c.tag, c.mode)).toStdString();
    const FileListing listing = qm::ListEstimateFiles(Dir());
    ASSERT_EQ(listing.rows.size(), 1u) << c.tag << " " << c.mode;
    EXPECT_EQ(listing.rows[0].marker, c.marker) << c.tag << " " << c.mode;
    EXPECT_EQ(listing.rows[0].comment, "メモ");
    EXPECT_EQ(listing.rows[0].companyName, "山田");
    // Reading the one file directly must give the same marker as the listing.
    EXPECT_EQ(qm::ReadFileListRow(path).marker, c.marker);
  }
}

// Nothing after field 5 is read, so a damaged or cut body does not matter.
TEST_F(ListingTest, NothingAfterFieldFiveIsRead) {
  FileBytes absurd;
  // An out-of-range 32-bit value after field 5; the listing must never get that far.
  absurd.I32(0x7FFFFFFF).Raw("zz");
  const struct {
    const char* name;
    std::string bytes;
  } files[] = {
      {"cut", Head("KESTRELDOC5_100", "0")},
      {"garbage", Head("KESTRELDOC5_100", "0", "\xFF\xFF\xFF")},
      {"absurd", Head("KESTRELDOC5_100", "-1", absurd.str())},
  };
  for (const auto& f : files) WriteBytes(dir_.path(), QString(f.name) + ".QM1", f.bytes);
  const FileListing listing = qm::ListEstimateFiles(Dir());
  EXPECT_TRUE(listing.unreadable.empty()) << listing.unreadable.front().message;
  EXPECT_EQ(SortedNames(listing.rows), (std::vector<std::string>{"absurd", "cut", "garbage"}));
}

// Damaged files are reported one by one, and the good files written before and after them are
// still listed.
TEST_F(ListingTest, DamagedFilesAreReportedAndTheRestListed) {
  const std::string good = Head("KESTRELDOC5_100", "0");
  FileBytes absurdLength;
  // Field 4's length is 0x7FFFFFF0, which the message must quote in decimal as 2147483632.
  absurdLength.Str("KESTRELDOC5_100").Str("2025/01/02 03:04").Str("0").I32(0x7FFFFFF0).Raw("abc");
  FileBytes tooLong;  // field 5 claims one byte more than the file holds
  // A field is a 32-bit length and then its bytes: here the length 4 is followed by only three
  // bytes.
  tooLong.Str("KESTRELDOC5_100").Str("d").Str("0").Str("c").I32(4).Raw("abc");
  // An empty file, or one cut inside a length, gets the message for a file that ends early; a
  // length whose data runs past the end, as in cutfield and toolong, gets the size message. With
  // these tags a field 3 that is no Boolean, "yes" or empty, is an error quoting its text.
  const struct {
    const char* name;
    std::string bytes;
    const char* problem;
  } damaged[] = {
      {"empty.QM1", "", "途中で終わって"},
      {"cutlength.QM1", good.substr(0, 2), "途中で終わって"},
      {"cutfield.QM1", good.substr(0, good.size() - 1), "大きさに合いません"},
      {"absurd.QM1", absurdLength.str(), "2147483632"},
      {"toolong.QM1", tooLong.str(), "大きさに合いません"},
      {"badmode.QM1", Head("KESTRELDOC4_100", "yes"), "「yes」"},
      {"nomode.QM1", Head("KESTRELDOC5_100", ""), "「」"},
  };
  SaveDocument(dir_.path(), "before.QM1", {});
  for (const auto& d : damaged) WriteBytes(dir_.path(), d.name, d.bytes);
  SaveDocument(dir_.path(), "after.QM1", {});

  const FileListing listing = qm::ListEstimateFiles(Dir());
  EXPECT_EQ(SortedNames(listing.rows), (std::vector<std::string>{"after", "before"}));
  // Every damaged file is reported, and nothing else is.
  ASSERT_EQ(listing.unreadable.size(), std::size(damaged));
  for (const auto& d : damaged) {
    const auto it = std::find_if(listing.unreadable.begin(), listing.unreadable.end(),
                                 [&](const qm::UnreadFile& u) { return u.fileName == d.name; });
    ASSERT_NE(it, listing.unreadable.end()) << d.name;
    // Each message names its file as well as its problem.
    EXPECT_NE(it->message.find(d.name), std::string::npos) << it->message;
    EXPECT_NE(it->message.find(d.problem), std::string::npos) << it->message;
    // Reading a damaged file alone throws instead of returning a row.
    EXPECT_THROW(qm::ReadFileListRow(QDir(dir_.path()).filePath(d.name).toStdString()), qm::Error);
  }
}

// The head is read in one piece where it is short. Longer fields, and fields that cross
// the end of that piece, read the same, and a field cut there is told apart from one
// claiming more than the file holds, at the same byte.
TEST_F(ListingTest, HeadsOfAnyLengthReadAlike) {
  // Consecutive lengths move field 5 across a range of offsets one byte at a time, so that some of
  // them put it across the end of the piece read first; 0, 1000 and 5000 cover clearly short and
  // clearly long heads.
  for (const std::size_t commentLength : {0, 150, 200, 201, 202, 203, 204, 205, 206, 207, 250, 1000, 1020, 5000}) {
    const std::string comment(commentLength, 'c');
    FileBytes f;
    f.Str("KESTRELDOC5_100").Str("2025/01/02 03:04").Str("-1").Str(comment);
    // The offset of field 5's length, which both damage messages below must report.
    const std::size_t fifth = f.size();  // where field 5 begins
    f.Str("\x8E\x52\x93\x63");         // 山田
    const std::string what = "comment of " + std::to_string(commentLength) + " bytes";

    // 3000 trailing bytes keep the file longer than any head, and none of them may be read.
    WriteBytes(dir_.path(), "f.QM1", f.str() + std::string(3000, 'z'));
    FileListing listing = qm::ListEstimateFiles(Dir());
    ASSERT_EQ(listing.rows.size(), 1u) << what;
    EXPECT_EQ(listing.rows[0].comment, comment) << what;
    EXPECT_EQ(listing.rows[0].companyName, "山田") << what;
    EXPECT_EQ(listing.rows[0].marker, "合") << what;

    const struct {
      std::string bytes;
      const char* problem;
    } damaged[] = {
        {f.str().substr(0, f.size() - 1), "大きさに合いません"},  // field 5 one byte short
        {f.str().substr(0, fifth + 2), "途中で終わって"},          // cut inside its length
    };
    // One byte short of field 5 gives the size message; cutting two bytes into its length gives
    // the early-end message. Both report byte `fifth`, so only the message tells the two apart.
    for (const auto& d : damaged) {
      WriteBytes(dir_.path(), "f.QM1", d.bytes);
      listing = qm::ListEstimateFiles(Dir());
      ASSERT_EQ(listing.unreadable.size(), 1u) << what;
      EXPECT_NE(listing.unreadable[0].message.find(d.problem), std::string::npos) << listing.unreadable[0].message;
      EXPECT_NE(listing.unreadable[0].message.find("（" + std::to_string(fifth) + " バイト目）"), std::string::npos)
          << listing.unreadable[0].message;
    }
  }
}

// Only files are documents: a pipe is never opened (which would wait for a writer), a link
// to a folder is no document, a link to a document is one. A name that is not UTF-8 has
// never been listed.
TEST_F(ListingTest, PipesFolderLinksAndNamesThatAreNoTextAreLeftOut) {
  SaveDocument(dir_.path(), "a.QM1", {});
  // A FIFO opened for reading blocks until a writer appears, so the listing must judge by the
  // entry's type without opening it.
  ASSERT_EQ(::mkfifo(dir_.filePath("pipe.QM1").toLocal8Bit().constData(), 0600), 0);
  // A link to the folder itself, named like a document, must be skipped; link.qm1, pointing at
  // a.QM1, is listed as "link".
  ASSERT_TRUE(QFile::link(dir_.path(), dir_.filePath("folder.QM1")));
  ASSERT_TRUE(QFile::link(dir_.filePath("a.QM1"), dir_.filePath("link.qm1")));
  const std::string noText = Dir() + "/\xFF\xFE.QM1";
  // Created through the raw path bytes, since this name cannot be built as text.
  const int fd = ::open(noText.c_str(), O_WRONLY | O_CREAT, 0600);
  ASSERT_GE(fd, 0);
  ::close(fd);

  const FileListing listing = qm::ListEstimateFiles(Dir());
  EXPECT_EQ(SortedNames(listing.rows), (std::vector<std::string>{"a", "link"}));
  // Left out, not reported: none of these entries counts as unreadable.
  EXPECT_TRUE(listing.unreadable.empty());
  // Search and the path list skip the same entries: an empty word on company name finds both
  // documents, and two paths come back.
  EXPECT_EQ(SortedNames(qm::SearchEstimateFiles(Dir(), SearchField::CompanyName, "").rows),
            (std::vector<std::string>{"a", "link"}));
  EXPECT_EQ(qm::EstimateFilePaths(Dir()).size(), 2u);
}

TEST_F(ListingTest, DanglingLinkIsReportedNotHidden) {
  SaveDocument(dir_.path(), "a.QM1", {});
  // The link's target does not exist, so it is not listed but is reported under its own name.
  ASSERT_TRUE(QFile::link(dir_.filePath("missing"), dir_.filePath("gone.QM1")));
  const FileListing listing = qm::ListEstimateFiles(Dir());
  EXPECT_EQ(Names(listing.rows), (std::vector<std::string>{"a"}));
  ASSERT_EQ(listing.unreadable.size(), 1u);
  EXPECT_EQ(listing.unreadable[0].fileName, "gone.QM1");
}

TEST_F(ListingTest, MissingFolderListsNothing) {
  // A folder that does not exist gives an empty listing, not an error.
  const FileListing listing = qm::ListEstimateFiles(Dir() + "/none");
  EXPECT_TRUE(listing.rows.empty());
  EXPECT_TRUE(listing.unreadable.empty());
}

class SearchTest : public ListingTest {
 protected:
  // Three searchable documents, a hidden one, and a one-byte file that every search reports as
  // unreadable.
  void SetUp() override {
    const QString d = dir_.path();
    SaveDocument(d, "山田邸.QM1", {"株式会社山田", "外壁塗装", false, QDateTime(QDate(2026, 12, 1), QTime(9, 0))});
    SaveDocument(d, "ABC改修.qm1", {"ABC工務店", "屋根 改修", true, QDateTime(QDate(2026, 11, 30), QTime(23, 59))});
    SaveDocument(d, "abc追加.QM1", {"abc商店", "追加工事", false, QDateTime(QDate(2025, 12, 24), QTime(12, 0))});
    // Matches every condition below that it can, but hidden files are not searched.
    SaveDocument(d, ".山田ABC.QM1", {"株式会社山田 ABC", "外壁 屋根", true, QDateTime(QDate(2026, 12, 2), QTime(1, 0))});
    WriteBytes(d, "broken.QM1", "\x01");
  }
};

// Company name search is case-sensitive ("ABC" and "abc" find different files), file names are
// searched without their extension ("QM1" finds nothing), and saved-at matches its shown text, so
// "2026/12" misses ABC改修, saved in November, while "/12/" finds both December saves.
TEST_F(SearchTest, EachFieldNarrowsTheListing) {
  const struct {
    SearchField field;
    const char* word;
    std::vector<std::string> names;
  } cases[] = {
      {SearchField::CompanyName, "山田", {"山田邸"}},
      {SearchField::CompanyName, "ABC", {"ABC改修"}},
      {SearchField::CompanyName, "abc", {"abc追加"}},
      {SearchField::CompanyName, "", {"ABC改修", "abc追加", "山田邸"}},
      {SearchField::Comment, "改修", {"ABC改修"}},
      {SearchField::Comment, "工事", {"abc追加"}},
      {SearchField::FileName, "邸", {"山田邸"}},
      {SearchField::FileName, "QM1", {}},
      {SearchField::FileName, "abc", {"abc追加"}},
      {SearchField::Mode, "通常", {"abc追加", "山田邸"}},
      {SearchField::Mode, "合計", {"ABC改修"}},
      {SearchField::Mode, "", {"ABC改修"}},
      {SearchField::SavedAt, "2026/12", {"山田邸"}},
      {SearchField::SavedAt, "/12/", {"abc追加", "山田邸"}},
      {SearchField::SavedAt, "23:59", {"ABC改修"}},
  };
  // Unlike company name, an empty word under Mode finds only the total-claim document, not all
  // three.
  for (const auto& c : cases) {
    const FileListing found = qm::SearchEstimateFiles(Dir(), c.field, c.word);
    EXPECT_EQ(SortedNames(found.rows), c.names) << static_cast<int>(c.field) << " " << c.word;
    // The broken file is reported whatever field is searched.
    ASSERT_EQ(found.unreadable.size(), 1u);
    EXPECT_EQ(found.unreadable[0].fileName, "broken.QM1");
  }
}

TEST_F(SearchTest, HiddenFileIsListedButNotSearched) {
  EXPECT_NE(Find(qm::ListEstimateFiles(Dir()), ".山田ABC"), nullptr);
  // Every field from 0 to 4, each with an empty word, leaves out the hidden file the plain listing
  // shows.
  for (int field = 0; field <= 4; ++field)
    EXPECT_EQ(Find(qm::SearchEstimateFiles(Dir(), static_cast<SearchField>(field), ""), ".山田ABC"), nullptr);
}

// Fields in FileListRow order: marker, file name, company, comment, saved-at.
FileListRow Row(const char* marker, const char* name, const char* company, const char* comment, const char* at) {
  return {marker, name, company, comment, at};
}

// Column 0 is the marker, 1 the name, 2 the company, 3 the comment and 4 the saved-at text. Equal
// keys keep their input order in both directions: A and a fold equal and stay A before a, and the
// two rows with the same saved-at stay b before _ ascending and descending.
TEST(SortFileList, OrdersByColumnFoldingOnlyAsciiLetters) {
  const std::vector<FileListRow> rows = {
      Row("", "b", "Zeta", "いろは", "2026/01/02 00:00"),  Row("合", "A", "alpha", "abc", "2025/12/31 23:59"),
      Row("", "_", "ｂ", "ABD", "2026/01/02 00:00"),       Row("合", "a_", "Beta", "", "2024/06/01 12:00"),
      Row("", "a", "ALPHA", "abc", "2026/01/01 00:00"),
  };
  const struct {
    int column;
    bool ascending;
    std::vector<std::string> names;
  } cases[] = {
      // '_' lies between 'Z' and 'a': folding puts it before every letter.
      {1, true, {"_", "A", "a", "a_", "b"}},
      {1, false, {"b", "a_", "A", "a", "_"}},
      {0, true, {"b", "_", "a", "A", "a_"}},
      {0, false, {"A", "a_", "b", "_", "a"}},
      // Full-width letters are not folded and follow every ASCII text.
      {2, true, {"A", "a", "a_", "b", "_"}},
      {2, false, {"_", "b", "a_", "A", "a"}},
      {3, true, {"a_", "A", "a", "_", "b"}},
      {4, true, {"a_", "A", "a", "b", "_"}},
      {4, false, {"b", "_", "a", "A", "a_"}},
  };
  // By marker, the empty-marker rows b, _, a come before 合 ascending and after it descending, each
  // group in input order; an empty comment sorts before any other.
  for (const auto& c : cases) {
    std::vector<FileListRow> sorted = rows;
    qm::SortFileList(sorted, c.column, c.ascending);
    EXPECT_EQ(Names(sorted), c.names) << "column " << c.column << (c.ascending ? " asc" : " desc");
  }
}

TEST(EstimateFilePath, AddsTheUpperCaseExtension) {
  // The folder may end in a slash or not, and a dot in the name is kept, since the extension is
  // added rather than replaced.
  EXPECT_EQ(qm::EstimateFilePath("/x/data", "見積"), "/x/data/見積.QM1");
  EXPECT_EQ(qm::EstimateFilePath("/x/data/", "a.b"), "/x/data/a.b.QM1");
}

}  // namespace
