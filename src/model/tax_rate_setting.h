#pragma once
// The rates of the operating settings: the consumption-tax rate (conf.ini, [SETTING]
// TAX) and the default rates of a new document's cost breakdown ([COST_RATES]).
#include <string>

#include "base/currency.h"
#include "base/ini_file.h"
#include "model/cost_breakdown.h"

namespace qm {

// Rate used when conf.ini has none or an unreadable one: the standard rate since
// October 2019.
inline const Currency kDefaultTaxRate = Currency::FromRaw(10 * Currency::kScale);

// TAX of the file's [SETTING] section, rounded to four decimals; 10 when the file, the
// key or a readable number is missing.
Currency LoadTaxRateSetting(const std::string& confIniPath);

// [COST_RATES]; a missing key or a value that is no rate keeps its default.
CostRates ReadCostRates(const IniFile& ini);
void WriteCostRates(IniFile& ini, const CostRates& rates);
CostRates LoadCostRatesSetting(const std::string& confIniPath);

}  // namespace qm
