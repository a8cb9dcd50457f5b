#pragma once
// What a price is made of (材料費等): per line the kind of work (工種), the cost item
// (費目) and, for material-and-labour lines, the material and labour unit prices and the
// worker-days per unit (歩掛); per document the rates the welfare, safety and retirement
// stamp costs are computed with, and the work schedule (工程表).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/currency.h"

namespace qm {

// 費目 of a line. Material and labour (材工) is what every line is unless marked.
enum class CostKind { MaterialLabor = 0, Welfare = 1, Safety = 2, Kentaikyo = 3 };
inline constexpr CostKind kCostKinds[] = {CostKind::MaterialLabor, CostKind::Welfare, CostKind::Safety,
                                          CostKind::Kentaikyo};
// "材工", "法定福利費", "安全衛生経費", "建退共掛金".
const char* CostKindCaption(CostKind kind);
// "", "welfare", "safety", "kentaikyo": how the files and qm name it.
const char* CostKindKey(CostKind kind);
std::optional<CostKind> CostKindFromKey(std::string_view key);
// The name of the line 「法定福利費等を計算して反映」 adds for a kind.
const char* CostKindLineName(CostKind kind);

// The trade of lines without one above them.
inline constexpr const char* kNoTrade = "（工種なし）";

struct LineCost {
  std::string trade;  // empty: the trade of the nearest line above that has one
  CostKind kind = CostKind::MaterialLabor;
  std::optional<Currency> materialPrice, laborPrice, laborDays;  // per unit; 材工 lines

  bool Empty() const { return *this == LineCost(); }
  friend bool operator==(const LineCost&, const LineCost&) = default;
};

enum class SafetyBase { Labor = 0, Amount = 1 };

// The rates of a document, in percent (the nursing-care share: of the labour cost).
struct CostRates {
  Currency health, nursingCare, nursingCareShare, pension, childContribution, childSupport, employment, accident;
  Currency kentaikyoDaily;  // yen per worker-day
  bool kentaikyo = true;
  Currency safetyRate;
  SafetyBase safetyBase = SafetyBase::Labor;

  // FY2026, Tokyo: the defaults of a new installation.
  static CostRates Defaults();
  friend bool operator==(const CostRates&, const CostRates&) = default;
};

// The social insurances of the employer's share, in the order they are listed.
enum class Insurance { Health, NursingCare, Pension, ChildContribution, ChildSupport, Employment, Accident };
inline constexpr Insurance kInsurances[] = {Insurance::Health,     Insurance::NursingCare, Insurance::Pension,
                                            Insurance::ChildContribution, Insurance::ChildSupport,
                                            Insurance::Employment, Insurance::Accident};
const char* InsuranceCaption(Insurance insurance);  // "健康保険", …
const char* InsuranceKey(Insurance insurance);      // "HealthInsurance", … as in CostRateKeys
Currency RateOf(const CostRates& rates, Insurance insurance);

// Every rate under its key, as conf.ini's [COST_RATES], the companion file and qm's JSON
// name them: the insurances, "NursingCareShare", "KentaikyoDaily", "Kentaikyo",
// "SafetyRate", "SafetyBase".
const std::vector<std::string>& CostRateKeys();
// The value as text: a decimal, "1"/"0" for Kentaikyo, "labor"/"amount" for SafetyBase.
std::string CostRateText(const CostRates& rates, std::string_view key);
// Sets one rate from its text; false (and nothing changed) for an unknown key or a value
// that is not one (a negative or unreadable number, a rate above 100 %).
bool SetCostRateText(CostRates& rates, std::string_view key, std::string_view text);

// A row of the work schedule.
struct ScheduleRow {
  std::string step;
  Currency prepDays, workDays;
  friend bool operator==(const ScheduleRow&, const ScheduleRow&) = default;
};

// What a document keeps besides its lines.
struct DocumentCosts {
  CostRates rates = CostRates::Defaults();
  std::vector<ScheduleRow> schedule;
  friend bool operator==(const DocumentCosts&, const DocumentCosts&) = default;
};

}  // namespace qm
