// Temporaries that writes killed half-way left behind, found by the name
// WriteFileAtomically gives them and removed once nothing holds them.
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <string>
#include <string_view>

#include "base/atomic_file.h"
#include "base/data_folders.h"

namespace qm {
namespace {

// The name of a temporary of WriteFileAtomically: "." + the target's name + "." + the
// unique suffix in lower-case hexadecimal digits + ".tmp".
bool IsTemporaryName(const std::string& name) {
  constexpr std::string_view kEnd = ".tmp";
  if (name.size() < 1 + 1 + 1 + 3 + kEnd.size() || name.front() != '.' || !name.ends_with(kEnd)) return false;
  const std::size_t end = name.size() - kEnd.size();
  const std::size_t dot = name.rfind('.', end - 1);
  if (dot == std::string::npos || dot < 2 || end - dot - 1 < 3) return false;
  for (std::size_t i = dot + 1; i < end; ++i)
    if (!std::isxdigit(static_cast<unsigned char>(name[i])) || std::isupper(static_cast<unsigned char>(name[i])))
      return false;
  return true;
}

}  // namespace

int RemoveStaleTemporaries(const std::string& folder, std::chrono::seconds age) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return 0;
  const auto now = std::chrono::system_clock::now();
  int removed = 0;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (!IsTemporaryName(name)) continue;
    const std::string path = JoinPath(folder, name);
    // Not a link, not a folder; and no write may hold it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) continue;
    struct stat st {};
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    const auto modified = std::chrono::system_clock::from_time_t(st.st_mtim.tv_sec);
    if (regular && now - modified > age && ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::unlink(path.c_str()) == 0)
      ++removed;
    ::close(fd);
  }
  ::closedir(dir);
  return removed;
}

}  // namespace qm
