// Fuzz target for the cost-file reader (.QMC). Any bytes either read or throw qm::Error;
// a file that reads puts a breakdown only on a line of its index with its item name;
// written back, directly or through a document, it reads as the same breakdown, and a
// second write gives the same bytes. Anything else aborts.
#include <algorithm>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.h"
#include "files/cost_file.h"
#include "fuzz_target.h"

namespace {

using qm::CostFile;
using qm::CostFileLine;
using qm::TMxEstimateObjectList;

bool g_accepted = false;
// Lines of the documents made to apply a file to; indices beyond are dropped.
constexpr int kMaxLines = 2048;

[[noreturn]] void Fail(const std::string& what) { FuzzFail("cost_file_fuzz", what); }

CostFile Read(std::string_view bytes, const char* what) {
  try {
    return qm::ReadCostFile(bytes, qm::CostRates::Defaults());
  } catch (const qm::Error& e) {
    Fail(std::string(what) + " does not read: " + e.what());
  }
}

std::string Write(const CostFile& file, const char* what) {
  try {
    return qm::WriteCostFile(file);
  } catch (const qm::Error& e) {
    Fail(std::string(what) + " does not write: " + e.what());
  }
}

// A document with a line for every index the file names (up to kMaxLines): the item name
// of the file's record, or another one where `rename` says so.
TMxEstimateObjectList DocumentFor(const CostFile& file, bool (*rename)(const CostFileLine&)) {
  TMxEstimateObjectList doc;
  const int count = file.lines.empty() ? 0 : std::min(file.lines.back().index + 1, kMaxLines);
  for (int i = 0; i < count; ++i) doc.Add(std::make_unique<qm::TMxEstimateObject>());
  for (const CostFileLine& line : file.lines)
    if (line.index < count) doc.Items(line.index).SetName(rename(line) ? line.name + "別" : line.name);
  return doc;
}

bool EveryThird(const CostFileLine& line) { return line.index % 3 == 1; }
bool None(const CostFileLine&) { return false; }

void CheckApplied(const CostFile& file) {
  TMxEstimateObjectList doc = DocumentFor(file, EveryThird);
  const qm::CostFileMatch match = qm::ApplyCostFile(file, doc);
  if (match.kept + match.dropped != static_cast<int>(file.lines.size())) Fail("lines neither kept nor dropped");
  int kept = 0;
  std::size_t next = 0;
  for (int i = 0; i < doc.Count(); ++i) {
    while (next < file.lines.size() && file.lines[next].index < i) ++next;
    const bool named = next < file.lines.size() && file.lines[next].index == i;
    const bool fits = named && file.lines[next].name == doc.Items(i).Name();
    const qm::LineCost expected = fits ? file.lines[next].cost : qm::LineCost();
    if (doc.Items(i).Breakdown() != expected)
      Fail(fits ? "a breakdown did not go on the line it names" : "a breakdown went on a line of another item name");
    kept += fits ? 1 : 0;
  }
  if (kept != match.kept) Fail("the count of kept lines is not what was put on lines");
  if (doc.Costs().rates != file.rates || doc.Costs().schedule != file.schedule) Fail("rates or schedule not applied");
}

// Through a document whose names all fit: what comes out is what went in, less the lines
// beyond the document and those whose breakdown is empty (nothing to keep).
void CheckThroughDocument(const CostFile& file) {
  TMxEstimateObjectList doc = DocumentFor(file, None);
  qm::ApplyCostFile(file, doc);
  CostFile expected = file;
  std::erase_if(expected.lines, [&](const CostFileLine& l) { return l.index >= doc.Count() || l.cost.Empty(); });
  const CostFile out = qm::CostFileOf(doc, file.estimateHash);
  if (out != expected) Fail("a document gave back another breakdown than was put on it");
  if (Read(Write(out, "a document's breakdown"), "a document's written breakdown") != expected)
    Fail("a document's breakdown written and read is another");
}

}  // namespace

bool FuzzLastInputAccepted() { return g_accepted; }

extern "C" int LLVMFuzzerInitialize(int*, char***) { return 0; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  CostFile file;
  try {
    file = qm::ReadCostFile(bytes, qm::CostRates::Defaults());
    g_accepted = true;
  } catch (const qm::Error&) {
    g_accepted = false;
    return 0;
  } catch (const std::exception& e) {
    Fail(std::string("refused with something other than qm::Error: ") + e.what());
  }
  const std::string written = Write(file, "a file that read");
  if (Read(written, "a file written back") != file) Fail("a file written back reads as another breakdown");
  if (Write(Read(written, "a file written back"), "a file read twice") != written)
    Fail("a second write gave other bytes than the first");
  CheckApplied(file);
  CheckThroughDocument(file);
  return 0;
}
