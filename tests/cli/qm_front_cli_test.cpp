// qm answers ls and the postal lookups itself, without Qt; qm-core holds the same
// commands. Both must answer alike: output, errors and exit code, on the same folder.
#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include "base/cp932.h"
#include "cli_test_support.h"
#include "support/bytes.h"

namespace qmtest {
namespace {

// The fixture runs the same arguments through qm and through qm-core, both on one temporary
// folder.
class FrontCliTest : public CliTest {
 protected:
  // The data files cover an ordinary header, a lower-case extension, a comment with a quote and a
  // backslash, a hidden name, a file cut short and a mode that is no number. zip.dat mixes CRLF,
  // LF and lone CR line ends with an empty line and a full-width address.
  void SetUp() override {
    QDir(dir_.path()).mkpath("data");
    QDir(dir_.path()).mkpath("zip");
    const auto head = [](const char* tag, const std::string& mode, const std::string& comment,
                         const std::string& company) {
      FileBytes f;
      // A header is tag, date, mode, comment and company written as FileBytes strings, with the
      // comment and company in CP932 and raw "body" after them.
      f.Str(tag).Str("2025/01/02 03:04").Str(mode).Str(qm::cp932::EncodeOrThrow(comment));
      return QByteArray::fromStdString(f.Str(qm::cp932::EncodeOrThrow(company)).Raw("body").str());
    };
    Write("data/山田邸.QM1", head("KESTRELDOC5_100", "-1", "外壁", "株式会社山田"));
    Write("data/abc.qm1", head("KESTRELDOC5_100", "0", "\"引用\"\\", "ABC工務店"));
    Write("data/.hidden.QM1", head("KESTRELDOC2_100", "2", "", "隠し"));
    Write("data/broken.QM1", "\x05\x00\x00\x00KES");
    Write("data/badmode.QM1", head("KESTRELDOC4_100", "yes", "", ""));
    Write("zip/zip.dat", QByteArray::fromStdString(qm::cp932::EncodeOrThrow(
                             "1000001,東京都千代田区千代田\r\n1500001,東京都渋谷区神宮前\r\n\r\n1070061,東京都港区北青山"
                             "表参道\n5300001,大阪府大阪市北区梅田ＢＬＤＧ\r")));
  }
  // Prepends --data with the test folder and starts qm-core from the same directory as the qm
  // binary. A run that does not exit normally gives -1, which no normal exit code matches.
  CliResult RunCore(QStringList args) const {
    args.prepend(dir_.path());
    args.prepend("--data");
    QProcess p;
    p.setWorkingDirectory(dir_.path());
    p.start(QFileInfo(QM_CLI_PATH).dir().filePath("qm-core"), args);
    EXPECT_TRUE(p.waitForFinished(30000));
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
            p.readAllStandardError()};
  }
};

TEST_F(FrontCliTest, AnswersAsQmCoreDoes) {
  const QStringList cases[] = {
      {"ls"},
      {"ls", "--sort", "name", "--desc"},
      {"ls", "--sort=company"},
      {"ls", "--search", "company=山田"},
      {"ls", "--search", "mode=合計請求", "--sort", "date"},
      {"ls", "--sort", "size"},
      {"ls", "--search", "owner=x"},
      {"ls", "extra"},
      {"zip", "1000001"},
      {"zip", "100-00-01"},
      {"zip", "10"},
      {"zip", "---"},
      {"zip", "--address", "東京都"},
      {"zip", "--address", "ｂｌｄｇ"},
      {"zip", "--address", "表"},
      {"zip", "--address", ""},
      {"zip"},
  };
  // Exit code, stdout and stderr are compared byte for byte, so messages must match exactly as
  // well.
  for (const QStringList& args : cases) {
    const CliResult front = Run(args), core = RunCore(args);
    const std::string what = args.join(' ').toStdString();
    EXPECT_EQ(front.exit, core.exit) << what;
    EXPECT_EQ(front.out, core.out) << what;
    EXPECT_EQ(front.err, core.err) << what;
  }
  // Not one of them passes by both failing alike.
  EXPECT_EQ(Run({"ls"}).exit, 0);
  // A file cut short is named on stderr while ls still exits 0.
  EXPECT_TRUE(Run({"ls"}).err.contains("broken.QM1"));
  // "表" matches part of the 表参道 address, which comes back with its postal code written as
  // 107-0061.
  EXPECT_TRUE(Run({"zip", "--address", "表"}).out.contains("107-0061"));
}

// A data folder that is not there is an error before anything is read.
TEST_F(FrontCliTest, AMissingDataFolderIsAnError) {
  // Both commands that qm answers without Qt must check the folder first.
  for (const QStringList& args : {QStringList{"ls"}, QStringList{"zip", "1000001"}}) {
    QProcess p;
    // qm is started directly, so --data points at a folder that was never made.
    p.start(QM_CLI_PATH, QStringList{"--data", Path("none")} + args);
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 1);
    EXPECT_TRUE(p.readAllStandardError().startsWith("qm: ")) << args.join(' ').toStdString();
  }
}

}  // namespace
}  // namespace qmtest
