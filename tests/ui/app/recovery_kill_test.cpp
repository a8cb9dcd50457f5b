// The window program killed at random moments while it edits: every time the recovery
// folder holds no copy or one that reads, and a restart restores exactly that copy.
#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <random>

#include "session/recovery.h"
#include "ui/app/main_window.h"
#include "ui/support/scripted_messages.h"
#include "ui/support/window_tests.h"

namespace {

constexpr const char* kSavedAt = "2026/12/13 10:00";

unsigned Seed() {
  const QByteArray seed = qgetenv("QM_KILL_SEED");
  return seed.isEmpty() ? 20261213u : seed.toUInt();
}

TEST(RecoveryKillTest, AKilledWindowLeavesNoCopyOrOneThatRestoresExactly) {
  QTemporaryDir dir;
  const QString data = dir.filePath("data");
  const QString history = dir.filePath("history.ini");
  std::mt19937 random(Seed());
  int copies = 0;
  constexpr int kKills = 20;
  for (int run = 0; run < kKills; ++run) {
    SCOPED_TRACE("run " + std::to_string(run) + ", seed " + std::to_string(Seed()));
    QProcess victim;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    victim.setProcessEnvironment(env);
    victim.start(QM_RECOVERY_VICTIM_PATH, {data, history});
    ASSERT_TRUE(victim.waitForStarted(10000));
    QByteArray said;
    while (!said.contains("ready") && victim.waitForReadyRead(30000)) said += victim.readAllStandardOutput();
    ASSERT_TRUE(said.contains("ready")) << victim.readAllStandardError().toStdString();
    QThread::msleep(std::uniform_int_distribution<unsigned>(50, 1800)(random));
    victim.kill();
    ASSERT_TRUE(victim.waitForFinished(10000));

    const qm::RecoveryCopy copy(data.toStdString() + "/recovery");
    std::optional<qm::FoundRecovery> found = copy.Find();
    if (!found) continue;
    ++copies;
    ASSERT_TRUE(found->document) << found->error;
    EXPECT_EQ(found->document->Items(0).Pic().Empty(), false);
    EXPECT_EQ(found->document->Items(0).Name().rfind("品目 ", 0), 0u) << found->document->Items(0).Name();
    const std::string expected = found->document->Serialize("", kSavedAt);

    // Started again, 復元 gives that document, modified.
    qmtest::ScriptedMessages messages;
    messages.Reply("復元");
    qm::ui::TFormMain window(qm::ui::MainWindowSetup{data.toStdString(), history.toStdString()});
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(messages.asked.value(0), "前回、保存されずに終了した編集中のデータがあります。復元しますか？");
    EXPECT_EQ(window.Document().Serialize("", kSavedAt), expected);
    EXPECT_TRUE(window.isWindowModified());
    // Not closed: the copy stays for the next run, which restores it and goes on.
  }
  // Most kills come after a copy was written; the first ones may not.
  EXPECT_GE(copies, kKills / 2);
}

}  // namespace
