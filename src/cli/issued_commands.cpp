/*
 * Implements qm issued over the issue archive. The first operand chooses the action. verify prints
 * the record count and each bad record, then fails if any were found. ls and export build a filter
 * from the options, fetch the matching records, and either print them as JSON or write them as CSV
 * to the second operand. SlipJson writes the slip fields and is exported for use elsewhere.
 */
#include "cli/issued_commands.h"

#include "archive/issue_archive.h"
#include "base/atomic_file.h"
#include "base/era_date.h"
#include "base/error.h"
#include "cli/front/json_writer.h"
#include "cli/front/messages.h"
#include "cli/front/output.h"

namespace qm::cli {
namespace {

using archive::IssuedRecord;

// Fills the archive filter from --from and --to (dates), --min and --max (decimal amounts),
// --customer and --kind. An absent option leaves its optional unset, or the customer text empty. A
// value that cannot be parsed raises an error naming both the option and the text.
archive::IssueFilter FilterOf(const Invocation& in) {
  archive::IssueFilter f;
  const auto date = [&](const char* option, std::optional<QDate>& into) {
    if (const auto text = in.args.Value(option)) {
      const QDate d = ParseDateText(*text);
      if (!d.isValid()) throw Error(msg::BadIssuedDate(option, *text));
      into = d;
    }
  };
  const auto amount = [&](const char* option, std::optional<Currency>& into) {
    if (const auto text = in.args.Value(option)) {
      const auto v = Currency::TryParseDecimal(*text);
      if (!v) throw Error(msg::BadIssuedAmount(option, *text));
      into = *v;
    }
  };
  date("--from", f.from);
  date("--to", f.to);
  amount("--min", f.min);
  amount("--max", f.max);
  f.customer = in.args.Value("--customer").value_or("");
  if (const auto kind = in.args.Value("--kind")) {
    // A result that tests false from FindKind raises UnknownKind.
    f.kind = FindKind(*kind);
    if (!f.kind) throw Error(msg::UnknownKind(*kind));
  }
  return f;
}

void RecordJson(JsonWriter& json, const IssuedRecord& r) {
  json.BeginObject();
  json.Key("Id");
  json.Integer(r.id);
  json.Key("IssuedAt");
  // The issue time is written to the second, while SlipJson writes the slip date to the day.
  json.String(r.issuedAt.toString("yyyy-MM-dd HH:mm:ss").toStdString());
  SlipJson(json, r.slipDate, r.kind, r.slipNo, r.customer, r.customerCode);
  json.Key("Total");
  // Amounts go out as decimal strings, not JSON numbers, so they never pass through the double
  // formatting of JsonWriter::Number.
  json.String(r.total.ToDecimalText());
  json.Key("Tax");
  json.String(r.tax.ToDecimalText());
  json.Key("RegistNo");
  json.String(r.registNo);
  json.Key("Via");
  json.String(archive::ViaName(r.via));
  json.Key("Target");
  json.String(r.target);
  json.Key("Source");
  json.String(r.source);
  json.Key("File");
  json.String(r.file);
  json.Key("Sha256");
  json.String(r.sha256);
  // Null unless the record corrects another one, in which case it holds that record's id.
  json.Key("Corrects");
  if (r.corrects) json.Integer(*r.corrects);
  else json.Null();
  json.EndObject();
}

}  // namespace

void SlipJson(JsonWriter& json, const QDate& slipDate, TChartType kind, const std::string& slipNo,
              const std::string& customer, const std::string& customerCode) {
  json.Key("SlipDate");
  json.String(slipDate.toString("yyyy-MM-dd").toStdString());
  json.Key("Kind");
  json.String(KindOf(kind).cliName);
  // Points at the three strings instead of copying them, and writes their keys in this order.
  const std::pair<const char*, const std::string*> texts[] = {
      {"SlipNo", &slipNo}, {"Customer", &customer}, {"CustomerCode", &customerCode}};
  for (const auto& [key, value] : texts) {
    json.Key(key);
    json.String(*value);
  }
}

void IssuedCommand(const Invocation& in) {
  const auto& operands = in.args.operands;
  const std::string& what = operands.at(0);
  // export also needs the output file, so "export out.csv" makes two operands; ls and verify take
  // nothing further.
  const std::size_t want = what == "export" ? 2 : 1;
  if (what != "ls" && what != "export" && what != "verify") throw Error(msg::BadIssuedCommand(what));
  // The count is checked only after the name, so an unknown subcommand is reported as such, not as
  // a count error.
  if (operands.size() < want) throw Error(msg::MissingArgument(kIssuedSynopsis));
  if (operands.size() > want) throw Error(msg::ExtraArgument(operands[want], kIssuedSynopsis));
  archive::IssueArchive archive(in.data);
  JsonWriter json;
  if (what == "verify") {
    const archive::VerifyResult result = archive.Verify();
    json.BeginObject();
    json.Key("Records");
    json.Integer(result.records);
    json.Key("Bad");
    json.BeginArray();
    for (const archive::VerifyProblem& p : result.bad) {
      json.BeginObject();
      json.Key("Id");
      json.Integer(p.id);
      json.Key("Reason");
      json.String(p.reason);
      json.EndObject();
    }
    json.EndArray();
    json.EndObject();
    WriteOutput(in.out, json.Take());
    // The report is written first, then the Error carries the number of problems.
    if (!result.bad.empty()) throw Error(msg::ArchiveNotIntact(result.bad.size()));
    return;
  }
  const std::vector<IssuedRecord> records = archive.Find(FilterOf(in));
  if (what == "export") {
    // export prints nothing; the CSV goes only to the file named by the second operand.
    WriteFileAtomically(operands.at(1), archive::IssuedCsv(records));
    return;
  }
  json.BeginArray();
  for (const IssuedRecord& r : records) RecordJson(json, r);
  json.EndArray();
  WriteOutput(in.out, json.Take());
}

}  // namespace qm::cli
