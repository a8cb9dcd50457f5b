// The data and configuration folders named without Qt, against what Qt names.
#include <QDir>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <random>

#include "base/data_folders.h"

namespace {

// CleanPath is checked against QDir::cleanPath, first over fixed paths and then over random ones.
// The fixed paths mix roots, runs of slashes, and "." and ".." steps that climb above the start.
// They also include names that only begin with dots and steps that are not ASCII.
TEST(CleanPath, WritesPathsAsQtDoes) {
  for (const char* path : {"", ".", "..", "/", "//", "///a//b/", "a/./b", "a/../b", "../a", "/..", "/../a", "a/..",
                           "./", "./a", "a/b/../../..", "~/x", "/a/./../b/.", "a//", "//a", "/./", "a/b/..",
                           "../../x/..", "a/.../b", ".a/..b", "/a/b/../../../c", "/tmp//x/", "データ/../保存"})
    EXPECT_EQ(qm::CleanPath(path), QDir::cleanPath(QString::fromUtf8(path)).toStdString()) << path;
  // Paths put together from every kind of step.
  std::mt19937 random(11);
  // The empty step makes a doubled slash, while "..." and ".x" are ordinary names that begin with
  // a dot. A cleaner that treats any leading dot as special would differ from Qt on them.
  const char* const steps[] = {"a", "bc", ".", "..", "", "...", ".x"};
  // The fixed seed 11 makes the 5000 paths the same on every run, so a path printed by a failing
  // assertion can be tried again.
  for (int round = 0; round < 5000; ++round) {
    // Half the paths start at the root, where a ".." above the top is handled differently from one
    // in a relative path.
    std::string path = random() % 2 ? "/" : "";
    const int count = static_cast<int>(random() % 7);
    for (int i = 0; i < count; ++i)
      path += std::string(steps[random() % std::size(steps)]) + (random() % 3 ? "/" : "//");
    // Half the time the last character goes, which removes a trailing slash or cuts the final step
    // short. The empty check keeps pop_back off a path that drew no root and no steps.
    if (random() % 2 && !path.empty()) path.pop_back();
    ASSERT_EQ(qm::CleanPath(path), QDir::cleanPath(QString::fromStdString(path)).toStdString()) << path;
  }
}

// Sets or unsets environment variables for one test and puts them back after it.
class Environment {
 public:
  // Puts back every variable ever passed to Set, either to its saved value or unset if it was
  // unset at that first Set.
  ~Environment() {
    for (const auto& [name, value] : saved_)
      value ? ::setenv(name.c_str(), value->c_str(), 1) : ::unsetenv(name.c_str());
  }
  void Set(const char* name, std::optional<std::string> value) {
    // Only the first Set of a name saves the old value, so several Sets in one test still restore
    // what was there before the test.
    if (saved_.count(name) == 0) {
      const char* now = std::getenv(name);
      saved_[name] = now ? std::optional<std::string>(now) : std::nullopt;
    }
    value ? ::setenv(name, value->c_str(), 1) : ::unsetenv(name);
  }

 private:
  // Keyed by variable name; nullopt records a variable that was unset.
  std::map<std::string, std::optional<std::string>> saved_;
};

// Qt's writable location with the program's subfolder appended and then cleaned, the form
// DefaultDataDir and DefaultConfigDir are expected to return.
std::string QtFolder(QStandardPaths::StandardLocation location) {
  return QDir::cleanPath(QStandardPaths::writableLocation(location) + "/Norvel/Brevik").toStdString();
}

TEST(DefaultFolders, NamedAsQtNamesThem) {
  using Value = std::optional<std::string>;
  const Value unset;
  // The cases cover a HOME that is unset, empty or written with extra slashes. They also cover XDG
  // values that are absolute, relative, empty or unclean.
  const struct {
    Value home, dataHome, configHome;
  } cases[] = {
      {"/home/user", unset, unset}, {"/home//user/", unset, unset},  {"", unset, unset},
      {unset, unset, unset},        {"/h", "/xdg/data", "/xdg/cfg"}, {"/h", "relative/data", ""},
      {"/h", "", "/c//d/../e"},     {"/h/./x", "/d/.", unset},
  };
  Environment env;
  // The program's own variables are unset first, so the loop compares only the HOME and XDG naming
  // with Qt's.
  env.Set("QUILLMARK_DATA_DIR", unset);
  env.Set("QUILLMARK_CONFIG_DIR", unset);
  for (const auto& c : cases) {
    env.Set("HOME", c.home);
    env.Set("XDG_DATA_HOME", c.dataHome);
    env.Set("XDG_CONFIG_HOME", c.configHome);
    const std::string what = c.home.value_or("(unset)") + " " + c.dataHome.value_or("(unset)");
    EXPECT_EQ(qm::DefaultDataDir(), QtFolder(QStandardPaths::GenericDataLocation)) << what;
    EXPECT_EQ(qm::DefaultConfigDir(), QtFolder(QStandardPaths::GenericConfigLocation)) << what;
  }
  // The program's own variables win, in their clean form.
  env.Set("QUILLMARK_DATA_DIR", "/srv//qm/./data/");
  env.Set("QUILLMARK_CONFIG_DIR", "conf/../cfg");
  // The program's variables are used as given once cleaned, with no subfolder added. So
  // "/srv//qm/./data/" becomes "/srv/qm/data", and "conf/../cfg" stays relative as "cfg".
  EXPECT_EQ(qm::DefaultDataDir(), "/srv/qm/data");
  EXPECT_EQ(qm::DefaultConfigDir(), "cfg");
}

}  // namespace
