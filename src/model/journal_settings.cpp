/*
 * Maps each [JOURNAL] key of the ini file to a JournalSettings member through one table, kFields,
 * whose entries point to either a string member or a bool member. Every accessor goes through
 * FieldOf, so reading, writing, listing keys and telling flags from texts all follow the table's
 * order and contents. Flags travel as the texts "0" and "1". ReadJournalSettings passes each
 * member's current text as the ini fallback, so a missing key leaves its default in place.
 */
#include "model/journal_settings.h"

#include <variant>

#include "base/ini_file.h"

namespace qm {
namespace {

constexpr const char* kSection = "JOURNAL";

// One table for every mapping of the section: key and member.
struct Field {
  const char* key;
  std::variant<std::string JournalSettings::*, bool JournalSettings::*> member;
};

// The order here is the order of JournalSettingKeys and so the order in which WriteJournalSettings
// writes the keys. A member left out of this table is neither read nor written.
const Field kFields[] = {
    {"SalesDebit", &JournalSettings::salesDebit},
    {"SalesCredit", &JournalSettings::salesCredit},
    {"DepositAccount", &JournalSettings::depositAccount},
    {"CashAccount", &JournalSettings::cashAccount},
    {"OffsetAccount", &JournalSettings::offsetAccount},
    {"FeeAccount", &JournalSettings::feeAccount},
    {"CustomerSubAccount", &JournalSettings::customerSubAccount},
    {"TaxStandard", &JournalSettings::taxStandard},
    {"TaxReduced", &JournalSettings::taxReduced},
    {"TaxTaxless", &JournalSettings::taxTaxless},
    {"TaxOutside", &JournalSettings::taxOutside},
    {"TaxFee", &JournalSettings::taxFee},
    {"TaxIncludedBooks", &JournalSettings::taxIncludedBooks},
    {"FreeeSettlement", &JournalSettings::freeeSettlement},
    {"FreeeCashSettlement", &JournalSettings::freeeCashSettlement},
};

// Linear search over the table. It returns null for an unknown key, and each caller turns that
// into its own result: an empty text, false, or not a flag.
const Field* FieldOf(std::string_view key) {
  for (const Field& f : kFields)
    if (key == f.key) return &f;
  return nullptr;
}

}  // namespace

void UseConstructionAccounts(JournalSettings& settings) {
  settings.salesDebit = kConstructionDebit;
  settings.salesCredit = kConstructionCredit;
}

void UseGeneralAccounts(JournalSettings& settings) {
  // A default-constructed value supplies the usual pair, so those two texts are stated only once,
  // in the struct's initializers.
  const JournalSettings defaults;
  settings.salesDebit = defaults.salesDebit;
  settings.salesCredit = defaults.salesCredit;
}

bool IsJournalFlag(std::string_view key) {
  const Field* f = FieldOf(key);
  return f && std::holds_alternative<bool JournalSettings::*>(f->member);
}

bool UsesConstructionAccounts(const JournalSettings& settings) {
  return settings.salesDebit == kConstructionDebit && settings.salesCredit == kConstructionCredit;
}

const std::vector<std::string>& JournalSettingKeys() {
  // Built from the table on the first call and reused after that.
  static const std::vector<std::string> keys = [] {
    std::vector<std::string> k;
    for (const Field& f : kFields) k.push_back(f.key);
    return k;
  }();
  return keys;
}

std::string JournalSettingText(const JournalSettings& settings, std::string_view key) {
  const Field* f = FieldOf(key);
  if (!f) return "";
  // A string member is returned as held. Otherwise the member is a flag and reads as "1" or "0".
  if (const auto* text = std::get_if<std::string JournalSettings::*>(&f->member)) return settings.**text;
  return settings.*std::get<bool JournalSettings::*>(f->member) ? "1" : "0";
}

bool SetJournalSettingText(JournalSettings& settings, std::string_view key, std::string_view text) {
  const Field* f = FieldOf(key);
  if (!f) return false;
  if (const auto* member = std::get_if<std::string JournalSettings::*>(&f->member)) {
    settings.**member = std::string(text);
    return true;
  }
  // A flag accepts exactly "0" or "1". Anything else returns false and leaves the member
  // unchanged, so ReadJournalSettings keeps the default for an unreadable flag.
  if (text != "0" && text != "1") return false;
  settings.*std::get<bool JournalSettings::*>(f->member) = text == "1";
  return true;
}

JournalSettings ReadJournalSettings(const IniFile& ini) {
  JournalSettings s;
  // The member's current text is the fallback, so a missing key sets the default text back to
  // itself.
  for (const std::string& key : JournalSettingKeys())
    SetJournalSettingText(s, key, ini.ReadString(kSection, key, JournalSettingText(s, key)));
  return s;
}

void WriteJournalSettings(IniFile& ini, const JournalSettings& settings) {
  for (const std::string& key : JournalSettingKeys())
    ini.WriteString(kSection, key, JournalSettingText(settings, key));
}

JournalSettings LoadJournalSettings(const std::string& confIniPath) {
  return ReadJournalSettings(IniFile::Load(confIniPath));
}

}  // namespace qm
