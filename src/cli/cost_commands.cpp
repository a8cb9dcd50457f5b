/*
 * Writes a document's cost figures as JSON: each trade, then the total in the same shape but
 * without a Trade name, then the schedule rows and their day totals. Every amount goes out through
 * Decimal as a JSON string of its decimal text, not as a number. With --apply, CostsCommand first
 * writes the computed costs into the document and saves it to another file.
 */
#include "cli/cost_commands.h"

#include "cli/document_commands.h"
#include "cli/front/json_writer.h"
#include "cli/front/output.h"

namespace qm::cli {
namespace {

void Decimal(JsonWriter& w, const char* key, Currency value) {
  w.Key(key);
  w.String(value.ToDecimalText());
}

void WriteTrade(JsonWriter& w, const TradeFigures& t, bool withName) {
  w.BeginObject();
  if (withName) {
    w.Key("Trade");
    w.String(t.trade);
  }
  Decimal(w, "Amount", t.amount);
  Decimal(w, "Material", t.material);
  Decimal(w, "Labor", t.labor);
  Decimal(w, "Welfare", t.welfare);
  Decimal(w, "Safety", t.safety);
  Decimal(w, "Kentaikyo", t.kentaikyo);
  Decimal(w, "Other", t.other);
  Decimal(w, "LaborDays", t.laborDays);
  Decimal(w, "WelfareComputed", t.welfareComputed);
  w.Key("WelfareByInsurance");
  w.BeginObject();
  // One key per kInsurances entry, read from welfareByInsurance at the same index, so the two must
  // stay in the same order.
  for (std::size_t i = 0; i < std::size(kInsurances); ++i) Decimal(w, InsuranceKey(kInsurances[i]), t.welfareByInsurance[i]);
  w.EndObject();
  Decimal(w, "SafetyComputed", t.safetyComputed);
  Decimal(w, "KentaikyoComputed", t.kentaikyoComputed);
  w.EndObject();
}

}  // namespace

std::string CostsToJson(const CostFigures& figures, const std::vector<ScheduleRow>& schedule) {
  JsonWriter w;
  w.BeginObject();
  w.Key("Trades");
  w.BeginArray();
  for (const TradeFigures& t : figures.trades) WriteTrade(w, t, true);
  w.EndArray();
  w.Key("Total");
  WriteTrade(w, figures.total, false);
  w.Key("Schedule");
  w.BeginArray();
  for (const ScheduleRow& row : schedule) {
    w.BeginObject();
    w.Key("Step");
    w.String(row.step);
    Decimal(w, "PrepDays", row.prepDays);
    Decimal(w, "WorkDays", row.workDays);
    w.EndObject();
  }
  w.EndArray();
  w.Key("ScheduleDays");
  w.BeginObject();
  Decimal(w, "Prep", figures.schedulePrep);
  Decimal(w, "Work", figures.scheduleWork);
  w.EndObject();
  w.EndObject();
  return w.Take();
}

void CostsCommand(const Invocation& in) {
  TMxEstimateObjectList doc = LoadDocument(in, in.args.operands.at(0));
  // The computed costs are applied and saved before the JSON is built, so the output describes the
  // document as saved.
  if (const auto out = in.args.Value("--apply")) {
    ApplyComputedCosts(doc);
    SaveDocumentTo(doc, *out, std::string());
  }
  WriteOutput(in.out, CostsToJson(ComputeCosts(doc), doc.Costs().schedule));
}

}  // namespace qm::cli
