/*
 * Reads the consumption-tax rate and the cost-breakdown rates from conf.ini. The cost rates are
 * also written back through the same key list.
 */
#include "model/tax_rate_setting.h"

#include "base/ini_file.h"

namespace qm {

Currency LoadTaxRateSetting(const std::string& confIniPath) {
  const IniFile ini = IniFile::Load(confIniPath);
  // The empty fallback makes a missing key fail TryParseFloat, so kDefaultTaxRate applies.
  if (auto rate = Currency::TryParseFloat(ini.ReadString("SETTING", "TAX", ""))) return *rate;
  return kDefaultTaxRate;
}

namespace {
constexpr const char* kCostRatesSection = "COST_RATES";
}

CostRates ReadCostRates(const IniFile& ini) {
  CostRates rates = CostRates::Defaults();
  // Each key's default text is the fallback, so a missing key keeps CostRates::Defaults().
  for (const std::string& key : CostRateKeys())
    SetCostRateText(rates, key, ini.ReadString(kCostRatesSection, key, CostRateText(rates, key)));
  return rates;
}

void WriteCostRates(IniFile& ini, const CostRates& rates) {
  for (const std::string& key : CostRateKeys()) ini.WriteString(kCostRatesSection, key, CostRateText(rates, key));
}

CostRates LoadCostRatesSetting(const std::string& confIniPath) { return ReadCostRates(IniFile::Load(confIniPath)); }

}  // namespace qm
