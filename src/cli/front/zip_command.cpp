#include "cli/front/zip_command.h"

#include <optional>
#include <string>

#include "base/error.h"
#include "cli/front/json_writer.h"
#include "cli/front/messages.h"
#include "cli/front/output.h"
#include "postal/zip_table.h"

namespace qm::cli {

void ZipCommand(const Invocation& in) {
  const auto address = in.args.Value("--address");
  if (address ? !in.args.operands.empty() : in.args.operands.size() != 1) throw Error(msg::ZipUsage());
  std::optional<std::string> codeKey;
  if (!address) {
    codeKey = postal::ZipKey(in.args.operands.front());
    if (!codeKey) throw Error(postal::kUnknownZip);
  }
  // Read only when the key is good: a refused code never touches the file.
  // Mapped: this process only reads and ends.
  const postal::ZipTable table = postal::ZipTable::Map(in.data.ZipFile());
  JsonWriter w;
  w.BeginArray();
  // Each hit is written as it is found.
  const auto write = [&](std::size_t, std::string_view line) {
    const postal::ZipHit hit = postal::HitOfLine(line);
    w.BeginObject();
    w.Key("ZipCode");
    w.String(hit.zipCode);
    w.Key("Address");
    w.String(hit.address);
    w.EndObject();
  };
  if (address)
    table.ForEachLineContaining(*address, write);
  else
    table.ForEachLineStartingWith(*codeKey, write);
  w.EndArray();
  WriteOutput(in.out, w.Take());
}

}  // namespace qm::cli
