/*
 * Maps cost items and insurances to their captions, file keys and generated line names, and turns
 * a document's rates into keyed text and back. One table of percent fields ties each key to its
 * CostRates member and, where it is one, its insurance. InsuranceKey, RateOf, CostRateText and
 * SetCostRateText all read that table, and the rates that are not percentages are handled by name
 * beside it.
 */
#include "model/cost_breakdown.h"

namespace qm {

const char* CostKindCaption(CostKind kind) {
  switch (kind) {
    case CostKind::MaterialLabor: return "材工";
    case CostKind::Welfare: return "法定福利費";
    case CostKind::Safety: return "安全衛生経費";
    case CostKind::Kentaikyo: return "建退共掛金";
  }
  // Reached only for a value outside the four enumerators, which falls back to the
  // material-and-labour caption.
  return "材工";
}

const char* CostKindKey(CostKind kind) {
  switch (kind) {
    // Material and labour is keyed by the empty string, so CostKindFromKey("") yields
    // MaterialLabor and an unmarked line needs no key.
    case CostKind::MaterialLabor: return "";
    case CostKind::Welfare: return "welfare";
    case CostKind::Safety: return "safety";
    case CostKind::Kentaikyo: return "kentaikyo";
  }
  return "";
}

std::optional<CostKind> CostKindFromKey(std::string_view key) {
  // A search over the four kinds, so any other text, a differently cased key among them, yields
  // nullopt.
  for (const CostKind kind : kCostKinds)
    if (key == CostKindKey(kind)) return kind;
  return std::nullopt;
}

const char* CostKindLineName(CostKind kind) {
  switch (kind) {
    case CostKind::Welfare: return "法定福利費（事業主負担分）";
    case CostKind::Safety: return "安全衛生経費";
    case CostKind::Kentaikyo: return "建退共掛金";
    case CostKind::MaterialLabor: break;
  }
  return "";
}

CostRates CostRates::Defaults() {
  CostRates r;
  r.health = Currency::ParseDecimal("4.925");
  r.nursingCare = Currency::ParseDecimal("0.81");
  // Percent of the labour cost the nursing-care rate is charged on; 100 charges it on the whole
  // labour cost.
  r.nursingCareShare = Currency::FromYen(100);
  r.pension = Currency::ParseDecimal("9.15");
  r.childContribution = Currency::ParseDecimal("0.36");
  r.childSupport = Currency();  // counted only when the user chooses to
  r.employment = Currency::ParseDecimal("1.05");
  r.accident = Currency();  // usually the main contractor's site insurance
  r.kentaikyoDaily = Currency::FromYen(320);
  r.kentaikyo = true;
  r.safetyRate = Currency();
  r.safetyBase = SafetyBase::Labor;
  return r;
}

const char* InsuranceCaption(Insurance insurance) {
  switch (insurance) {
    case Insurance::Health: return "健康保険";
    case Insurance::NursingCare: return "介護保険";
    case Insurance::Pension: return "厚生年金保険";
    case Insurance::ChildContribution: return "子ども・子育て拠出金";
    case Insurance::ChildSupport: return "子ども・子育て支援金";
    case Insurance::Employment: return "雇用保険";
    case Insurance::Accident: return "労災保険";
  }
  return "";
}

namespace {

// Each percent rate with its key and member: one table for every mapping of the rates.
struct PercentField {
  const char* key;
  Currency CostRates::*member;
  // Empty for the two percent rates that are not insurances (NursingCareShare, SafetyRate), so the
  // insurance lookups never match them.
  std::optional<Insurance> insurance;
};

const PercentField kPercentFields[] = {
    {"HealthInsurance", &CostRates::health, Insurance::Health},
    {"NursingCare", &CostRates::nursingCare, Insurance::NursingCare},
    {"NursingCareShare", &CostRates::nursingCareShare, std::nullopt},
    {"Pension", &CostRates::pension, Insurance::Pension},
    {"ChildContribution", &CostRates::childContribution, Insurance::ChildContribution},
    {"ChildSupport", &CostRates::childSupport, Insurance::ChildSupport},
    {"Employment", &CostRates::employment, Insurance::Employment},
    {"Accident", &CostRates::accident, Insurance::Accident},
    {"SafetyRate", &CostRates::safetyRate, std::nullopt},
};

const PercentField* PercentFieldOf(std::string_view key) {
  for (const PercentField& f : kPercentFields)
    if (key == f.key) return &f;
  return nullptr;
}

}  // namespace

const char* InsuranceKey(Insurance insurance) {
  for (const PercentField& f : kPercentFields)
    if (f.insurance == insurance) return f.key;
  return "";
}

Currency RateOf(const CostRates& rates, Insurance insurance) {
  for (const PercentField& f : kPercentFields)
    if (f.insurance == insurance) return rates.*f.member;
  return Currency();
}

const std::vector<std::string>& CostRateKeys() {
  // Built once, on the first call: the table's keys without SafetyRate, then KentaikyoDaily,
  // Kentaikyo, SafetyRate and SafetyBase, so SafetyRate sits beside SafetyBase.
  static const std::vector<std::string> keys = [] {
    std::vector<std::string> k;
    for (const PercentField& f : kPercentFields)
      if (std::string_view(f.key) != "SafetyRate") k.push_back(f.key);
    k.insert(k.end(), {"KentaikyoDaily", "Kentaikyo", "SafetyRate", "SafetyBase"});
    return k;
  }();
  return keys;
}

std::string CostRateText(const CostRates& rates, std::string_view key) {
  // SafetyRate is found here through the table; an unknown key falls through to the empty string.
  if (const PercentField* f = PercentFieldOf(key)) return (rates.*f->member).ToDecimalText();
  if (key == "KentaikyoDaily") return rates.kentaikyoDaily.ToDecimalText();
  if (key == "Kentaikyo") return rates.kentaikyo ? "1" : "0";
  if (key == "SafetyBase") return rates.safetyBase == SafetyBase::Amount ? "amount" : "labor";
  return "";
}

bool SetCostRateText(CostRates& rates, std::string_view key, std::string_view text) {
  // The two keys that are not numbers are matched first and take only their exact texts, so "true"
  // or "Labor" is refused.
  if (key == "Kentaikyo") {
    if (text != "0" && text != "1") return false;
    rates.kentaikyo = text == "1";
    return true;
  }
  if (key == "SafetyBase") {
    if (text != "labor" && text != "amount") return false;
    rates.safetyBase = text == "amount" ? SafetyBase::Amount : SafetyBase::Labor;
    return true;
  }
  const std::optional<Currency> value = Currency::TryParseDecimal(text);
  // A negative number is refused for every numeric key before the key is looked at; a readable
  // number under an unknown key is refused at the table lookup below.
  if (!value || value->Raw() < 0) return false;
  if (key == "KentaikyoDaily") {
    if (*value > Currency::FromYen(1000000)) return false;
    rates.kentaikyoDaily = *value;
    return true;
  }
  const PercentField* f = PercentFieldOf(key);
  // Example: "4.925" for HealthInsurance sets 4.925, while "100.5" for Pension returns false and
  // leaves the rate as it was.
  if (!f || *value > Currency::FromYen(100)) return false;
  rates.*f->member = *value;
  return true;
}

}  // namespace qm
