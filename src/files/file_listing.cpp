// Listing reads only the head of each file: the five fields a list shows. The rest of a
// document may be large (pictures) or damaged without affecting the list. A save folder
// may hold thousands of documents, so the folder is read once with the kinds of its
// entries, each file is opened by its name within the folder and read with one system
// call where its head allows, and nothing else is asked of the file system.
#include "files/file_listing.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <functional>

#include "base/bool_text.h"
#include "base/cp932.h"
#include "base/data_folders.h"
#include "base/error.h"
#include "base/utf8.h"
#include "files/file_messages.h"

namespace qm {
namespace {

constexpr const char* kMarkerTotalClaim = "合";
constexpr const char* kModeNormal = "通常";
// Versions whose field 3 is a Boolean; older ones write a kind, "2" for a total claim.
constexpr const char* kBooleanModeTags[] = {"KESTRELDOC5_100", "KESTRELDOC4_100", "KESTRELDOC3_100"};
constexpr const char* kTotalClaimKind = "2";
constexpr std::string_view kExtension = ".QM1";
// The five fields of a document fit in the first read in all but odd cases.
constexpr std::size_t kFirstRead = 256;

// Which entries a list takes: the full listing every file, hidden ones and dangling links
// included (those are reported, not hidden); the search plain files only.
enum class Entries { Every, Plain };

// The extension after the last dot is QM1 in any letter case; the name before it may be
// empty (".QM1").
bool IsEstimateFileName(std::string_view name) {
  if (name.size() < kExtension.size()) return false;
  const std::string_view ext = name.substr(name.size() - kExtension.size());
  return ext[0] == '.' && (ext[1] | 0x20) == 'q' && (ext[2] | 0x20) == 'm' && ext[3] == '1';
}

// A name that is not UTF-8 has no text form the rest of the program could open the file
// by; such a file is not listed.
bool HasTextName(std::string_view name) { return utf8::IsValid(name); }

// Pipes, devices and folders are never listed, whatever their name.
bool IsListable(int folder, const dirent& entry, Entries which) {
  if (entry.d_type == DT_REG) return true;
  if (entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN) return false;
  struct stat st {};
  if (::fstatat(folder, entry.d_name, &st, 0) == 0) return S_ISREG(st.st_mode);
  if (which == Entries::Plain) return false;
  return ::fstatat(folder, entry.d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode);
}

// The reason an open failed, worded as the program's reads through Qt's file classes
// word it.
std::string OpenFailure(int error) {
  switch (error) {
    case EACCES: return "Permission denied";
    case EMFILE: return "Too many open files";
    case ENOENT: return "No such file or directory";
    case ENOSPC: return "No space left on device";
    default: return std::strerror(error);
  }
}

// An open folder and the estimate files it lists, in the order it lists them.
class Folder {
 public:
  Folder(const std::string& path, Entries which) : dir_(::opendir(path.c_str())) {
    if (!dir_) return;
    const int fd = ::dirfd(dir_);
    while (const dirent* entry = ::readdir(dir_)) {
      const std::string_view name = entry->d_name;
      if (!IsEstimateFileName(name) || (which == Entries::Plain && name.front() == '.')) continue;
      if (HasTextName(name) && IsListable(fd, *entry, which)) names_.emplace_back(name);
    }
  }
  ~Folder() {
    if (dir_) ::closedir(dir_);
  }
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;

  int Fd() const { return dir_ ? ::dirfd(dir_) : AT_FDCWD; }
  const std::vector<std::string>& Names() const { return names_; }

 private:
  DIR* dir_;
  std::vector<std::string> names_;
};

// An open file, closed at the end of the scope.
class OpenFile {
 public:
  OpenFile(int folder, const char* name) : fd_(::openat(folder, name, O_RDONLY | O_CLOEXEC)) {
    if (fd_ < 0) throw Error(files_msg::CannotOpen(OpenFailure(errno)));
  }
  ~OpenFile() { ::close(fd_); }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  int Fd() const { return fd_; }

 private:
  int fd_;
};

// Reads length-prefixed fields from the start of a file: one read for the usual head,
// more only for a field that runs past what was read. A field longer than the rest of
// the file is told apart from a file cut short by the file's size.
class HeadReader {
 public:
  HeadReader(int fd, std::string& buffer) : fd_(fd), bytes_(buffer) { bytes_.clear(); }

  // The field's bytes, valid until the next call.
  std::string_view Field() {
    const std::size_t at = pos_;
    if (!Fill(at + 4)) throw Error(files_msg::Truncated(at));
    const auto* p = reinterpret_cast<const unsigned char*>(bytes_.data() + at);
    const auto length = static_cast<std::int32_t>(std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 |
                                                  std::uint32_t{p[2]} << 16 | std::uint32_t{p[3]} << 24);
    pos_ = at + 4;
    if (length <= 0) return {};
    const auto n = static_cast<std::size_t>(length);
    if (bytes_.size() - pos_ < n && static_cast<std::int64_t>(length) > FileSize() - static_cast<std::int64_t>(pos_))
      throw Error(files_msg::BadLength(length, at));
    if (!Fill(pos_ + n)) throw Error(files_msg::Truncated(at));
    const std::string_view field(bytes_.data() + pos_, n);
    pos_ += n;
    return field;
  }

 private:
  // At least `size` bytes from the start; false when the file ends before.
  bool Fill(std::size_t size) {
    while (bytes_.size() < size && !ended_) {
      const std::size_t had = bytes_.size();
      bytes_.resize(had + std::max(size - had, kFirstRead));
      const ssize_t n = ::read(fd_, bytes_.data() + had, bytes_.size() - had);
      if (n < 0 && errno == EINTR) {
        bytes_.resize(had);
        continue;
      }
      ended_ = n <= 0;
      bytes_.resize(had + static_cast<std::size_t>(std::max<ssize_t>(n, 0)));
    }
    return bytes_.size() >= size;
  }

  std::int64_t FileSize() const {
    struct stat st {};
    return ::fstat(fd_, &st) == 0 ? static_cast<std::int64_t>(st.st_size) : static_cast<std::int64_t>(bytes_.size());
  }

  int fd_;
  std::string& bytes_;
  std::size_t pos_ = 0;
  bool ended_ = false;
};

bool IsTotalClaim(std::string_view versionTag, std::string_view modeText) {
  const bool boolean = std::any_of(std::begin(kBooleanModeTags), std::end(kBooleanModeTags),
                                   [&](const char* tag) { return versionTag == tag; });
  if (!boolean) return modeText == kTotalClaimKind;
  // Field 3 of the versions that write a Boolean, by the estimate file's own rule.
  if (const std::optional<bool> value = ParseBoolText(modeText)) return *value;
  throw Error(files_msg::BadMode(cp932::Decode(modeText)));
}

// The row of the file `name` in the folder `folder`, all but its name; `buffer` is
// reused from file to file.
FileListRow ReadHead(int folder, const char* name, std::string& buffer) {
  const OpenFile file(folder, name);
  HeadReader head(file.Fd(), buffer);
  const std::string version(head.Field());
  FileListRow row;
  row.savedAt = cp932::Decode(head.Field());
  row.marker = IsTotalClaim(version, head.Field()) ? kMarkerTotalClaim : "";
  row.comment = cp932::Decode(head.Field());
  row.companyName = cp932::Decode(head.Field());
  return row;
}

FileListing ListWhere(const std::string& dir, Entries which, const std::function<bool(const FileListRow&)>& keep) {
  FileListing listing;
  const Folder folder(dir, which);
  std::string buffer;
  for (const std::string& name : folder.Names()) {
    try {
      FileListRow row = ReadHead(folder.Fd(), name.c_str(), buffer);
      row.fileName = name.substr(0, name.size() - kExtension.size());
      if (!keep || keep(row)) listing.rows.push_back(std::move(row));
    } catch (const Error& e) {
      listing.unreadable.push_back({name, files_msg::Unreadable(name, e.what())});
    }
  }
  return listing;
}

const std::string& SortKey(const FileListRow& row, int column) {
  switch (column) {
    case 0: return row.marker;
    case 1: return row.fileName;
    case 2: return row.companyName;
    case 3: return row.comment;
    default: return row.savedAt;
  }
}

char FoldAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool FoldedLess(const std::string& a, const std::string& b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return static_cast<unsigned char>(FoldAscii(x)) < static_cast<unsigned char>(FoldAscii(y));
  });
}

}  // namespace

FileListRow ReadFileListRow(const std::string& path) {
  const std::string name = path.substr(path.rfind('/') + 1);
  std::string buffer;
  try {
    FileListRow row = ReadHead(AT_FDCWD, path.c_str(), buffer);
    row.fileName = name.substr(0, name.rfind('.'));
    return row;
  } catch (const Error& e) {
    throw Error(files_msg::Unreadable(name, e.what()));
  }
}

FileListing ListEstimateFiles(const std::string& saveDir) { return ListWhere(saveDir, Entries::Every, nullptr); }

bool MatchesSearch(const FileListRow& row, SearchField field, const std::string& word) {
  const auto contains = [&](const std::string& text) { return text.find(word) != std::string::npos; };
  switch (field) {
    case SearchField::CompanyName: return contains(row.companyName);
    case SearchField::Comment: return contains(row.comment);
    case SearchField::FileName: return contains(row.fileName);
    case SearchField::Mode: return word == kModeNormal ? row.marker.empty() : row.marker == kMarkerTotalClaim;
    case SearchField::SavedAt: return contains(row.savedAt);
  }
  return false;
}

FileListing SearchEstimateFiles(const std::string& saveDir, SearchField field, const std::string& word) {
  return ListWhere(saveDir, Entries::Plain, [&](const FileListRow& row) { return MatchesSearch(row, field, word); });
}

void SortFileList(std::vector<FileListRow>& rows, int column, bool ascending) {
  if (column < 0 || column > 4) return;
  std::stable_sort(rows.begin(), rows.end(), [&](const FileListRow& a, const FileListRow& b) {
    return ascending ? FoldedLess(SortKey(a, column), SortKey(b, column))
                     : FoldedLess(SortKey(b, column), SortKey(a, column));
  });
}

std::vector<std::string> EstimateFilePaths(const std::string& dir) {
  std::vector<std::string> paths;
  const Folder folder(dir, Entries::Every);
  for (const std::string& name : folder.Names()) paths.push_back(JoinPath(dir, name));
  return paths;
}

std::string EstimateFilePath(const std::string& saveDir, const std::string& name) {
  // A listed file may carry its extension in any letter case ("x.qm1"); use the one
  // that is there, and ".QM1" for a new file.
  for (const char* ext : {".QM1", ".qm1", ".Qm1", ".qM1"}) {
    const std::string path = JoinPath(saveDir, name + ext);
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) return path;
  }
  return JoinPath(saveDir, name + ".QM1");
}

}  // namespace qm
