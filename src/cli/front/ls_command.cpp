/*
 * Implements qm ls. It checks --sort and --search before reading anything, then either lists the
 * save folder or searches it, sorts the rows when a column was chosen, reports each unreadable
 * file on the error stream, and prints the rows as a JSON array.
 */
#include "cli/front/ls_command.h"

#include <array>
#include <utility>

#include "base/error.h"
#include "cli/front/json_writer.h"
#include "cli/front/messages.h"
#include "cli/front/output.h"
#include "files/file_listing.h"

namespace qm::cli {
namespace {

// Column names in the order of the list's columns.
constexpr std::array<const char*, 5> kColumns = {"marker", "name", "company", "comment", "date"};

// The field names accepted before "=" in --search, each paired with the listing's search field.
constexpr std::array<std::pair<const char*, SearchField>, 5> kSearchFields = {{
    {"company", SearchField::CompanyName},
    {"comment", SearchField::Comment},
    {"name", SearchField::FileName},
    {"mode", SearchField::Mode},
    {"date", SearchField::SavedAt},
}};

// Position of the name in kColumns, so "company" gives 2. Any other text raises BadSortColumn.
int SortColumn(const std::string& text) {
  for (std::size_t i = 0; i < kColumns.size(); ++i)
    if (text == kColumns[i]) return static_cast<int>(i);
  throw Error(msg::BadSortColumn(text));
}

// Splits at the first "=", so "comment=a=b" searches comment for "a=b", and the word may be empty.
// Text without "=", or with an unknown field, raises BadSearch.
std::pair<SearchField, std::string> SearchCondition(const std::string& text) {
  const std::size_t eq = text.find('=');
  if (eq != std::string::npos) {
    const std::string field = text.substr(0, eq);
    for (const auto& [name, value] : kSearchFields)
      if (field == name) return {value, text.substr(eq + 1)};
  }
  throw Error(msg::BadSearch(text));
}

// Writes one object per row, with its keys in this fixed order.
std::string RowsToJson(const std::vector<FileListRow>& rows) {
  JsonWriter w;
  w.BeginArray();
  for (const FileListRow& row : rows) {
    w.BeginObject();
    w.Key("Marker");
    w.String(row.marker);
    w.Key("FileName");
    w.String(row.fileName);
    w.Key("CompanyName");
    w.String(row.companyName);
    w.Key("Comment");
    w.String(row.comment);
    w.Key("SavedAt");
    w.String(row.savedAt);
    w.EndObject();
  }
  w.EndArray();
  return w.Take();
}

}  // namespace

void LsCommand(const Invocation& in) {
  // Arguments are checked before the folder is read.
  const auto sort = in.args.Value("--sort");
  // -1 means no sorting.
  const int column = sort ? SortColumn(*sort) : -1;
  const auto search = in.args.Value("--search");
  FileListing listing;
  if (search) {
    const auto [field, word] = SearchCondition(*search);
    listing = SearchEstimateFiles(in.data.SaveDir(), field, word);
  } else {
    listing = ListEstimateFiles(in.data.SaveDir());
  }
  // Ascending unless --desc is present.
  if (column >= 0) SortFileList(listing.rows, column, !in.args.Has("--desc"));
  // Unreadable files do not stop the listing; each one gets its own error line.
  for (const UnreadFile& f : listing.unreadable) std::fprintf(in.err, "qm: %s\n", f.message.c_str());
  WriteOutput(in.out, RowsToJson(listing.rows));
}

}  // namespace qm::cli
