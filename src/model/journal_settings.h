#pragma once
// What the journal files for the accountant name: accounts, sub-accounts and tax-category
// texts as registered in the user's books. Kept in conf.ini [JOURNAL]; every value is a
// setting because the books decide them, the defaults are the usual ones.
#include <string>
#include <string_view>
#include <vector>

namespace qm {

class IniFile;

struct JournalSettings {
  std::string salesDebit = "売掛金";
  std::string salesCredit = "売上高";
  std::string depositAccount = "普通預金";   // a transfer or other payment
  std::string cashAccount = "現金";          // a payment in cash
  std::string offsetAccount = "買掛金";      // a payment by offset against what we owe the customer
  std::string feeAccount = "支払手数料";     // a transfer fee the customer deducted
  bool customerSubAccount = true;            // the customer (company name 1) is the sub-account
  std::string taxStandard = "課税売上10%";
  std::string taxReduced = "課税売上8%(軽)";
  std::string taxTaxless = "非課税売上";
  std::string taxOutside = "対象外";         // the lines that bear no tax: deposits, receivables
  std::string taxFee = "課対仕入10%";
  bool taxIncludedBooks = true;              // 税込経理; off: 税抜経理
  std::string freeeSettlement = "普通預金";  // freee's 決済口座 of a transfer or other payment
  std::string freeeCashSettlement = "現金";  // freee's 決済口座 of a payment in cash

  friend bool operator==(const JournalSettings&, const JournalSettings&) = default;
};

// The construction books' pair: 完成工事未収入金 / 完成工事高.
inline constexpr const char* kConstructionDebit = "完成工事未収入金";
inline constexpr const char* kConstructionCredit = "完成工事高";
void UseConstructionAccounts(JournalSettings& settings);
// The usual pair: 売掛金 / 売上高.
void UseGeneralAccounts(JournalSettings& settings);
bool UsesConstructionAccounts(const JournalSettings& settings);

// The keys of [JOURNAL] in file order; each value as the file holds it.
const std::vector<std::string>& JournalSettingKeys();
std::string JournalSettingText(const JournalSettings& settings, std::string_view key);
// Whether the key holds a flag ("0" or "1") rather than a text.
bool IsJournalFlag(std::string_view key);
// False for an unknown key or a flag that is neither "0" nor "1".
bool SetJournalSettingText(JournalSettings& settings, std::string_view key, std::string_view text);

// A missing key or a value that does not read keeps its default.
JournalSettings ReadJournalSettings(const IniFile& ini);
void WriteJournalSettings(IniFile& ini, const JournalSettings& settings);
JournalSettings LoadJournalSettings(const std::string& confIniPath);

}  // namespace qm
