/*
 * Runs the receivables, payments and journal subcommands against the issue archive of the data
 * folder. Each command wraps the archive in a money ledger, checks its options and operands, calls
 * one ledger operation and writes the result as JSON to the invocation's output. The parsing
 * helpers turn dates, ids and amounts into typed values or throw Error with a message, so a
 * malformed line stops before the ledger is asked to change anything. ReceivableJson and
 * PaymentJson fix the key order of the printed objects. After a change, the receivable is read
 * back from the ledger rather than echoed from the input.
 */
#include "cli/money_commands.h"

#include "archive/issue_archive.h"
#include "base/clock.h"
#include "base/era_date.h"
#include "base/error.h"
#include "cli/front/json_writer.h"
#include "cli/front/messages.h"
#include "cli/front/output.h"
#include "cli/issued_commands.h"
#include "model/journal_settings.h"
#include "money/journal_export.h"
#include "money/ledger.h"

namespace qm::cli {
namespace {

using money::Payment;
using money::Receivable;

// Returns `otherwise` only when the option is absent; a given text that does not parse as a date
// throws, so with QDate() as `otherwise` an absent option and a bad one stay distinguishable.
QDate DateOption(const Invocation& in, const char* option, const QDate& otherwise) {
  const auto text = in.args.Value(option);
  if (!text) return otherwise;
  const QDate d = ParseDateText(*text);
  if (!d.isValid()) throw Error(msg::BadIssuedDate(option, *text));
  return d;
}

// Relies on DateOption returning the invalid QDate() for an absent option, which becomes nullopt
// here; a present but unreadable date still throws.
std::optional<QDate> OptionalDate(const Invocation& in, const char* option) {
  const QDate d = DateOption(in, option, QDate());
  return d.isValid() ? std::optional<QDate>(d) : std::nullopt;
}

// Accepts only a positive integer: "0", "-3", "12a" and an empty text all throw, the non-numeric
// ones through toLongLong's ok flag and the rest through the id <= 0 test.
std::int64_t IdOperand(const std::string& text) {
  bool ok = false;
  const qlonglong id = QString::fromStdString(text).toLongLong(&ok);
  if (!ok || id <= 0) throw Error(msg::BadMoneyId(text));
  return id;
}

// The operands of a subcommand: exactly `count` after its name.
void ExpectOperands(const Invocation& in, std::size_t count, const char* synopsis) {
  const auto& operands = in.args.operands;
  // operands[0] is the subcommand's own name, hence count + 1: `payments add 7` has two operands
  // for a count of 1.
  if (operands.size() < count + 1) throw Error(msg::MissingArgument(synopsis));
  // The first surplus operand is the one named in the error.
  if (operands.size() > count + 1) throw Error(msg::ExtraArgument(operands[count + 1], synopsis));
}

// Options that belong to other subcommands are refused, so that a mistyped line does
// nothing rather than something else.
void OnlyOptions(const Invocation& in, std::initializer_list<const char*> allowed, const std::string& what) {
  // --data passes for every subcommand; any other option must appear in `allowed`, compared as
  // exact text.
  for (const auto& [option, value] : in.args.options) {
    if (option == "--data") continue;
    bool ok = false;
    for (const char* a : allowed) ok = ok || option == a;
    if (!ok) throw Error(msg::OptionNotForCommand(option, what));
  }
}

// An absent optional amount is the default Currency() and an absent required one throws; a given
// text must parse as a decimal or it throws naming the option.
Currency AmountOption(const Invocation& in, const char* option, bool required) {
  const auto text = in.args.Value(option);
  if (!text) {
    if (required) throw Error(msg::MissingMoneyOption(option));
    return Currency();
  }
  const auto v = Currency::TryParseDecimal(*text);
  if (!v) throw Error(msg::BadIssuedAmount(option, *text));
  return *v;
}

// The date of the system clock, the default for --asof and for a reversal's date, and the day a
// changed receivable is read back at.
QDate Today() { return SystemClock().Now().date(); }

// Keys in a fixed order: Id, the archive record ids behind the receivable, the slip fields shared
// with `qm issued` through SlipJson, the four amounts as decimal text rather than JSON numbers,
// then due date, status key and overdue flag.
void ReceivableJson(JsonWriter& json, const Receivable& r) {
  json.BeginObject();
  json.Key("Id");
  json.Integer(r.id);
  json.Key("Records");
  json.BeginArray();
  for (const std::int64_t id : r.records) json.Integer(id);
  json.EndArray();
  SlipJson(json, r.slipDate, r.kind, r.slipNo, r.customer, r.customerCode);
  const std::pair<const char*, const Currency*> amounts[] = {
      {"Total", &r.total}, {"Paid", &r.paid}, {"Fees", &r.fees}, {"Balance", &r.balance}};
  for (const auto& [key, value] : amounts) {
    json.Key(key);
    json.String(value->ToDecimalText());
  }
  json.Key("Due");
  // An invalid due date prints as an empty string, as QDate::toString gives for it.
  json.String(r.due.toString("yyyy-MM-dd").toStdString());
  json.Key("Status");
  json.String(money::StatusKey(r.status));
  json.Key("Overdue");
  json.Bool(r.overdue);
  json.EndObject();
}

void PaymentJson(JsonWriter& json, const Payment& p) {
  json.BeginObject();
  json.Key("Id");
  json.Integer(p.id);
  json.Key("Receivable");
  json.Integer(p.receivable);
  json.Key("Date");
  json.String(p.date.toString("yyyy-MM-dd").toStdString());
  json.Key("Amount");
  json.String(p.amount.ToDecimalText());
  json.Key("Fee");
  json.String(p.fee.ToDecimalText());
  json.Key("Method");
  json.String(money::MethodKey(p.method));
  json.Key("Memo");
  json.String(p.memo);
  json.Key("Reverses");
  // Reverses holds the id of the payment this one reverses, and null for an ordinary payment.
  if (p.reverses) json.Integer(*p.reverses);
  else json.Null();
  json.EndObject();
}

std::vector<money::ReceivableStatus> StatusesOf(const Invocation& in) {
  // --status defaults to "open", the set money::OpenStatuses returns; "all" yields an empty list,
  // and any other key must name exactly one status.
  const std::string key = in.args.Value("--status").value_or("open");
  if (key == "open") return money::OpenStatuses();
  if (key == "all") return {};
  const auto status = money::FindStatus(key);
  if (!status) throw Error(msg::BadReceivableStatus(key));
  return {*status};
}

void ListReceivables(const Invocation& in, const money::Ledger& ledger) {
  money::ReceivableFilter filter;
  filter.customer = in.args.Value("--customer").value_or("");
  filter.statuses = StatusesOf(in);
  filter.overdueOnly = in.args.Has("--overdue");
  // The as-of day handed to ledger.Receivables along with the filter, today unless --asof is
  // given.
  const QDate asOf = DateOption(in, "--asof", Today());
  JsonWriter json;
  json.BeginArray();
  for (const Receivable& r : ledger.Receivables(filter, asOf)) ReceivableJson(json, r);
  json.EndArray();
  WriteOutput(in.out, json.Take());
}

}  // namespace

// With no operand the command lists; `due` and `close` change one receivable and print it read
// back as of today. Each branch checks options before operand counts, so a stray option is
// reported first even when operands are also wrong.
void ReceivablesCommand(const Invocation& in) {
  archive::IssueArchive archive(in.data);
  money::Ledger ledger(archive);
  const auto& operands = in.args.operands;
  const std::string what = operands.empty() ? std::string() : operands.at(0);
  if (what.empty()) {
    OnlyOptions(in, {"--customer", "--status", "--overdue", "--asof"}, "receivables");
    ListReceivables(in, ledger);
  } else if (what == "due") {
    OnlyOptions(in, {}, "receivables due");
    ExpectOperands(in, 2, kReceivablesSynopsis);
    // The new date is parsed before the id, so with both bad the date is reported.
    const QDate due = ParseDateText(operands.at(2));
    if (!due.isValid()) throw Error(msg::BadMoneyDate(operands.at(2)));
    const std::int64_t id = IdOperand(operands.at(1));
    // The receivable is fetched again after the change, so the JSON shows what the ledger now
    // holds.
    ledger.ChangeDue(id, due);
    JsonWriter json;
    ReceivableJson(json, ledger.MustFindReceivable(id, Today()));
    WriteOutput(in.out, json.Take());
  } else if (what == "close") {
    OnlyOptions(in, {"--reason"}, "receivables close");
    ExpectOperands(in, 1, kReceivablesSynopsis);
    // OnlyOptions allows --reason, but close also requires it.
    const auto reason = in.args.Value("--reason");
    if (!reason) throw Error(msg::MissingMoneyOption("--reason"));
    const std::int64_t id = IdOperand(operands.at(1));
    ledger.Close(id, *reason);
    JsonWriter json;
    ReceivableJson(json, ledger.MustFindReceivable(id, Today()));
    WriteOutput(in.out, json.Take());
  } else {
    throw Error(msg::BadMoneySubcommand(what, "receivables", "due, close"));
  }
}

void PaymentsCommand(const Invocation& in) {
  const auto& operands = in.args.operands;
  const std::string& what = operands.at(0);
  // The archive and ledger open before the subcommand is checked; output is written once after the
  // branches, so a branch that throws writes nothing.
  archive::IssueArchive archive(in.data);
  money::Ledger ledger(archive);
  JsonWriter json;
  if (what == "add") {
    OnlyOptions(in, {"--date", "--amount", "--fee", "--method", "--memo"}, "payments add");
    ExpectOperands(in, 1, kPaymentsSynopsis);
    const std::int64_t id = IdOperand(operands.at(1));
    money::PaymentInput input;
    // Presence is checked here because DateOption with an invalid default would return it silently
    // rather than throw.
    if (!in.args.Has("--date")) throw Error(msg::MissingMoneyOption("--date"));
    input.date = DateOption(in, "--date", QDate());
    input.amount = AmountOption(in, "--amount", true);
    input.fee = AmountOption(in, "--fee", false);
    // Without --method the input keeps its own default method.
    if (const auto method = in.args.Value("--method")) {
      const auto m = money::FindMethod(*method);
      if (!m) throw Error(msg::BadPayMethod(*method));
      input.method = *m;
    }
    input.memo = in.args.Value("--memo").value_or("");
    PaymentJson(json, ledger.AddPayment(id, input));
  } else if (what == "reverse") {
    OnlyOptions(in, {"--date"}, "payments reverse");
    ExpectOperands(in, 1, kPaymentsSynopsis);
    const std::int64_t id = IdOperand(operands.at(1));
    // The reversal is dated --date or today; the printed JSON is the payment ledger.Reverse
    // returns.
    PaymentJson(json, ledger.Reverse(id, DateOption(in, "--date", Today())));
  } else if (what == "ls") {
    OnlyOptions(in, {"--customer", "--from", "--to"}, "payments ls");
    ExpectOperands(in, 0, kPaymentsSynopsis);
    money::PaymentFilter filter;
    filter.customer = in.args.Value("--customer").value_or("");
    // Each bound is nullopt when its option is absent.
    filter.from = OptionalDate(in, "--from");
    filter.to = OptionalDate(in, "--to");
    json.BeginArray();
    for (const Payment& p : ledger.Payments(filter)) PaymentJson(json, p);
    json.EndArray();
  } else {
    throw Error(msg::BadMoneySubcommand(what, "payments", "add, reverse, ls"));
  }
  WriteOutput(in.out, json.Take());
}

void JournalCommand(const Invocation& in) {
  const auto& operands = in.args.operands;
  // operands.at(0) names the format and operands.at(1) the output file.
  const auto format = money::FindFormat(operands.at(0));
  if (!format) throw Error(msg::BadJournalFormat(operands.at(0)));
  money::JournalRequest request;
  request.format = *format;
  for (const char* option : {"--from", "--to"})
    if (!in.args.Has(option)) throw Error(msg::MissingMoneyOption(option));
  request.from = DateOption(in, "--from", QDate());
  request.to = DateOption(in, "--to", QDate());
  // Equal dates pass, giving a range of a single day.
  if (request.to < request.from) throw Error(msg::JournalRangeBackwards());
  // Without --only the request keeps its default sales and payments flags; with it, exactly one
  // becomes true and the other false.
  if (const auto only = in.args.Value("--only")) {
    if (*only != "sales" && *only != "payments") throw Error(msg::BadJournalOnly(*only));
    request.sales = *only == "sales";
    request.payments = *only == "payments";
  }
  request.again = in.args.Has("--again");
  archive::IssueArchive archive(in.data);
  money::Ledger ledger(archive);
  const money::JournalExport written = money::WriteJournalFile(
      archive, ledger, request, LoadJournalSettings(in.data.ConfIni()), operands.at(1));
  JsonWriter json;
  json.BeginObject();
  json.Key("Entries");
  json.Integer(written.entries);
  json.Key("Batch");
  // A batch number of zero or less prints as null.
  if (written.batch > 0) json.Integer(written.batch);
  else json.Null();
  json.EndObject();
  WriteOutput(in.out, json.Take());
}

}  // namespace qm::cli
