#include "base/data_folders.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cstdlib>
#include <vector>

#include "base/atomic_file.h"
#include "base/utf8.h"

namespace qm {
namespace {

// An environment variable as text, bytes that are no UTF-8 read as U+FFFD; empty when
// unset.
std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? utf8::Repaired(value) : std::string();
}

// The user's home folder: $HOME, or the root when it is unset or empty.
std::string HomePath() {
  const std::string home = Environment("HOME");
  return CleanPath(home.empty() ? "/" : home);
}

// The XDG base folder of `variable`, else the home folder + `fallback`.
std::string XdgFolder(const char* variable, const char* fallback) {
  const std::string given = Environment(variable);
  return given.empty() ? HomePath() + fallback : given;
}

std::string FromEnvOr(const char* var, const char* xdgVariable, const char* xdgFallback) {
  const std::string env = Environment(var);
  if (!env.empty()) return CleanPath(env);
  return CleanPath(XdgFolder(xdgVariable, xdgFallback) + "/Norvel/Brevik");
}

}  // namespace

std::string CleanPath(std::string_view path) {
  if (path.empty()) return {};
  const bool absolute = path.front() == '/';
  std::vector<std::string_view> steps;
  for (std::size_t at = 0; at <= path.size();) {
    std::size_t slash = path.find('/', at);
    if (slash == std::string_view::npos) slash = path.size();
    const std::string_view step = path.substr(at, slash - at);
    at = slash + 1;
    if (step.empty() || step == ".") continue;
    if (step == ".." && !steps.empty() && steps.back() != "..") {
      steps.pop_back();
      continue;
    }
    steps.push_back(step);
  }
  std::string clean = absolute ? "/" : "";
  for (std::size_t i = 0; i < steps.size(); ++i) {
    if (i > 0) clean += '/';
    clean += steps[i];
  }
  return clean.empty() ? "." : clean;
}

std::string DefaultDataDir() { return FromEnvOr("QUILLMARK_DATA_DIR", "XDG_DATA_HOME", "/.local/share"); }

std::string DefaultConfigDir() { return FromEnvOr("QUILLMARK_CONFIG_DIR", "XDG_CONFIG_HOME", "/.config"); }

std::string JoinPath(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  if (folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

}  // namespace qm

namespace qm {

DataFolder::DataFolder(const std::string& root) : root_(root) {
  if (!root_.empty() && root_.back() != '/') root_ += '/';
}

int DataFolder::RemoveStaleTemporaries() const {
  int removed = 0;
  for (const std::string& folder : {root_, ImgDir(), SaveDir(), ZipDir()}) removed += qm::RemoveStaleTemporaries(folder);
  // The issued-documents archive writes its PDFs into one folder per year.
  const std::string issued = root_ + "issued/";
  DIR* dir = ::opendir(issued.c_str());
  if (!dir) return removed;
  removed += qm::RemoveStaleTemporaries(issued);
  std::vector<std::string> years;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    struct stat st {};
    // Hidden folders are none of the archive's.
    if (name.front() != '.' && ::stat((issued + name).c_str(), &st) == 0 && S_ISDIR(st.st_mode)) years.push_back(name);
  }
  ::closedir(dir);
  for (const std::string& year : years) removed += qm::RemoveStaleTemporaries(issued + year + "/");
  return removed;
}

}  // namespace qm
