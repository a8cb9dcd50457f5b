#include "postal/zip_table.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

#include "base/cp932.h"
#include "base/error.h"
#include "postal/address_key.h"
#include "postal/byte_scan.h"

namespace qm::postal {
namespace {

constexpr std::size_t kZipCodeLimit = 128;
constexpr std::size_t kAddressLimit = 512;

// Numbers the lines a search visits, counting the lines that begin between one hit and
// the next; the hits come in file order.
class LineNumbers {
 public:
  explicit LineNumbers(std::string_view data) : data_(data) {}
  // The number of the line that begins at `start`.
  std::size_t At(std::size_t start) {
    counted_ += scan::CountLineStarts(data_, at_, start);
    at_ = start;
    return counted_;
  }

 private:
  std::string_view data_;
  std::size_t at_ = 0;       // lines that begin before here are counted
  std::size_t counted_ = 0;  // how many
};

// Every line in turn with its number: for the index, and for the searches that have
// nothing to look for first.
void ForEachLine(std::string_view data, const std::function<void(std::size_t, std::string_view)>& visit) {
  std::size_t number = 0;
  for (std::size_t at = 0; at < data.size(); ++at) {
    if (scan::IsLineEnd(data[at])) continue;
    const std::size_t end = scan::LineEnd(data, at);
    visit(number++, data.substr(at, end - at));
    at = end;
  }
}

}  // namespace

std::string_view CutAtCharacter(std::string_view cp932, std::size_t limit) {
  if (cp932.size() <= limit) return cp932;
  std::size_t i = 0;
  while (i < cp932.size()) {
    const std::size_t n = cp932::IsLeadByte(static_cast<unsigned char>(cp932[i])) && i + 1 < cp932.size() ? 2 : 1;
    if (i + n > limit) break;
    i += n;
  }
  return cp932.substr(0, i);
}

std::string DisplayedZipCode(std::string_view codeField) {
  const std::string_view head = CutAtCharacter(codeField, 3);
  std::string shown(head);
  shown += '-';
  shown += codeField.substr(head.size());
  return cp932::Decode(CutAtCharacter(shown, kZipCodeLimit));
}

ZipTable ZipTable::FromBytes(std::string bytes) {
  if (bytes.size() > std::numeric_limits<std::uint32_t>::max()) throw Error("郵便番号データが大きすぎます。");
  ZipTable t;
  auto owned = std::make_shared<const std::string>(std::move(bytes));
  t.data_ = *owned;
  t.owner_ = std::move(owned);
  return t;
}

const ZipTable::LineIndex& ZipTable::Index() const {
  std::call_once(lazy_->once, [this] {
    // About 40 bytes a line in the national table.
    LineIndex& index = lazy_->index;
    index.starts.reserve(data_.size() / 32 + 1);
    index.ends.reserve(data_.size() / 32 + 1);
    ForEachLine(data_, [&](std::size_t, std::string_view line) {
      const auto start = static_cast<std::uint32_t>(line.data() - data_.data());
      index.starts.push_back(start);
      index.ends.push_back(start + static_cast<std::uint32_t>(line.size()));
    });
  });
  return lazy_->index;
}

namespace {

// Opens the file and answers its descriptor and size; throws naming it.
std::pair<int, std::size_t> OpenForReading(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw Error("ファイル " + path + " を開けません（" + std::strerror(errno) + "）");
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    throw Error("ファイル " + path + " を開けません（通常のファイルではありません）");
  }
  if (static_cast<std::uint64_t>(st.st_size) > std::numeric_limits<std::uint32_t>::max()) {
    ::close(fd);
    throw Error("郵便番号データが大きすぎます。");
  }
  return {fd, static_cast<std::size_t>(st.st_size)};
}

}  // namespace

ZipTable ZipTable::Load(const std::string& path) {
  const auto [fd, size] = OpenForReading(path);
  // One allocation of the file's size, filled straight from the file.
  std::string bytes(size, '\0');
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::read(fd, bytes.data() + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      const std::string why = n < 0 ? std::strerror(errno) : "途中で終わっています";
      ::close(fd);
      throw Error("ファイル " + path + " を読み込めません（" + why + "）");
    }
    done += static_cast<std::size_t>(n);
  }
  ::close(fd);
  return FromBytes(std::move(bytes));
}

ZipTable ZipTable::Map(const std::string& path) {
  const auto [fd, size] = OpenForReading(path);
  if (size == 0) {
    ::close(fd);
    return FromBytes({});
  }
  void* mapped = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
  ::close(fd);
  if (mapped == MAP_FAILED) return Load(path);
  ZipTable t;
  t.data_ = std::string_view(static_cast<const char*>(mapped), size);
  t.owner_ = std::shared_ptr<const void>(mapped, [length = size](const void* p) { ::munmap(const_cast<void*>(p), length); });
  return t;
}

std::string_view ZipTable::Line(std::size_t line) const {
  const LineIndex& index = Index();
  return data_.substr(index.starts[line], index.ends[line] - index.starts[line]);
}

void ZipTable::ForEachLineStartingWith(std::string_view key, const LineVisitor& visit) const {
  if (key.empty()) return ForEachLine(data_, visit);
  // A line holds no line end, so neither can a key it starts with.
  if (std::any_of(key.begin(), key.end(), scan::IsLineEnd)) return;
  LineNumbers numbers(data_);
  for (std::size_t at = scan::Find(data_, key, false, 0); at < data_.size();) {
    if (at == 0 || scan::IsLineEnd(data_[at - 1])) {
      const std::size_t end = scan::LineEnd(data_, at);
      visit(numbers.At(at), data_.substr(at, end - at));
      at = scan::Find(data_, key, false, end);
    } else {
      at = scan::Find(data_, key, false, at + 1);
    }
  }
}

void ZipTable::ForEachLineContaining(std::string_view key, const LineVisitor& visit) const {
  const AddressKey address(key);
  if (address.FindsNothing()) return;
  if (address.Needle().empty()) {
    // Nothing certain to look for: every line is decoded.
    return ForEachLine(data_, [&](std::size_t number, std::string_view line) {
      if (address.Matches(line)) visit(number, line);
    });
  }
  // The needle holds no line end, so where it occurs lies within one line, which is then
  // compared as a whole and passed.
  LineNumbers numbers(data_);
  const bool caseless = address.NeedleIgnoresAsciiCase();
  for (std::size_t at = scan::Find(data_, address.Needle(), caseless, 0); at < data_.size();) {
    const std::size_t start = scan::LineStart(data_, at), end = scan::LineEnd(data_, at);
    const std::string_view line = data_.substr(start, end - start);
    if (address.Matches(line)) visit(numbers.At(start), line);
    at = scan::Find(data_, address.Needle(), caseless, end);
  }
}

std::vector<std::size_t> ZipTable::LinesStartingWith(std::string_view key) const {
  std::vector<std::size_t> hits;
  ForEachLineStartingWith(key, [&](std::size_t line, std::string_view) { hits.push_back(line); });
  return hits;
}

std::vector<std::size_t> ZipTable::LinesContaining(std::string_view key) const {
  std::vector<std::size_t> hits;
  ForEachLineContaining(key, [&](std::size_t line, std::string_view) { hits.push_back(line); });
  return hits;
}

ZipHit HitOfLine(std::string_view text) {
  const std::size_t comma = text.find(',');
  const std::string_view code = comma == std::string_view::npos ? std::string_view() : text.substr(0, comma);
  const std::string_view address = comma == std::string_view::npos ? text : text.substr(comma + 1);
  return {DisplayedZipCode(code), cp932::Decode(CutAtCharacter(address, kAddressLimit))};
}

ZipHit ZipTable::Hit(std::size_t line) const { return HitOfLine(Line(line)); }

std::shared_ptr<const ZipTable> ZipTableCache::Get() {
  const std::lock_guard lock(mutex_);
  struct stat st {};
  const bool exists = ::stat(path_.c_str(), &st) == 0;
  const std::int64_t size = exists ? static_cast<std::int64_t>(st.st_size) : -1;
  const std::int64_t modified = exists ? st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec : -1;
  if (table_ && size == size_ && modified == modified_) return table_;
  table_ = std::make_shared<const ZipTable>(ZipTable::Load(path_));
  size_ = size;
  modified_ = modified;
  return table_;
}

void ZipTableCache::Invalidate() {
  const std::lock_guard lock(mutex_);
  table_.reset();
}

std::optional<std::string> ZipKey(std::string_view typed) {
  // At least three bytes as typed, at most eight without the hyphens: 100-00-01 is the
  // key 1000001 like 100-0001, and three hyphens are the empty key that lists every line.
  if (cp932::ByteLength(typed) < 3) return std::nullopt;
  std::string withoutHyphens;
  for (char c : typed)
    if (c != '-') withoutHyphens += c;
  std::string key = cp932::Encode(withoutHyphens).bytes;
  if (cp932::ByteLength(withoutHyphens) > 8) return std::nullopt;
  return key;
}

std::vector<std::size_t> FindByZip(const ZipTable& table, std::string_view typed) {
  const std::optional<std::string> key = ZipKey(typed);
  return key ? table.LinesStartingWith(*key) : std::vector<std::size_t>{};
}

std::vector<std::size_t> FindByAddress(const ZipTable& table, std::string_view typed) {
  return table.LinesContaining(typed);
}

}  // namespace qm::postal
