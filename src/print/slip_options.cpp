/*
 * Maps the print.ini keys of each dialog's section onto fields of its options struct through
 * constexpr tables of PrintKey entries. The shared LoadPrintSection, SavePrintSection and
 * SetPrintKey templates do the loading, saving and single-key setting from those tables. The
 * receipt first tries its numbered breakdown keys, which no table lists, so they are never loaded
 * or saved. The total invoice derives PrintBank from the stored value and recomputes its amounts
 * after every key. The item list and the customer list share one key table but write to separate
 * sections.
 */
#include "print/slip_options.h"

#include "base/amount_text.h"
#include "print/print_keys.h"

namespace qm {
namespace {

using R = TPrintReceiptOptions;
using T = TPrintTotalClaimOptions;
using F = TPrintFaxOptions;

constexpr PrintKey<R> kReceiptKeys[] = {
    {"PRINTER", &R::Printer},
    {"PERSONAL_STAMP", &R::PersonalStamp},
    {"CUSTOMER_INFO", &R::CustomerInfo},
    {"PAPER_SIZE", &R::PaperSize},
    {"PRINT_NAME", &R::PrintName},
    {"PRINT_STAMP_AREA", &R::PrintStampArea},
    {"PRINT_REVENUE_STAMP_AREA", &R::PrintRevenueStampArea},
    {"PROVISO_TEXT", &R::ProvisoText},
    {"PRINT_GRAND_TOTAL", &R::PrintGrandTotal},
    {"PRINT_REGIST_NO", &R::PrintRegistNo},
};

// PRE_CLAIM and PRE_PAID are the only entries given a third argument, false, matching the header's
// note that these typed amounts are not kept.
constexpr PrintKey<T> kTotalClaimKeys[] = {
    {"PRINTER", &T::Printer},     {"CUSTOMER_INFO", &T::CustomerInfo}, {"PAY_BANK", &T::PayBank},
    {"PAPER_SIZE", &T::PaperSize}, {"PRINT_NAME", &T::PrintName},       {"PRINT_BANK", &T::StoredPrintBank},
    {"PRE_CLAIM", &T::PreClaim, false}, {"PRE_PAID", &T::PrePaid, false},
    {"PRINT_REGIST_NO", &T::PrintRegistNo},
};

// CONTENT goes through LinesField instead of a plain member pointer; the header says its CR LF is
// kept as "#CRLF#".
constexpr PrintKey<F> kFaxKeys[] = {
    {"PRINTER", &F::Printer},   {"CUSTOMER_INFO", &F::CustomerInfo}, {"PAPER_SIZE", &F::PaperSize},
    {"TITLE", &F::Title},       {"PAPER_NUM", &F::PaperNum},         {"PRINT_NAME", &F::PrintName},
    {"OPTION1", &F::Option1},   {"OPTION2", &F::Option2},            {"OPTION3", &F::Option3},
    {"OPTION4", &F::Option4},   {"CONTENT", LinesField<F>{&F::Content}},
};

using L = TPrintListOptions;
constexpr PrintKey<L> kListKeys[] = {{"PRINTER", &L::Printer}, {"PAPER_SIZE", &L::PaperSize}};
// false selects ITEM_LIST, true selects CUSTOMER_LIST.
const char* ListSection(bool customers) { return customers ? "CUSTOMER_LIST" : "ITEM_LIST"; }

constexpr const char* kReceiptSection = "RYOSYU";
constexpr const char* kTotalClaimSection = "GOUKEI_SEIKYU";
constexpr const char* kFaxSection = "FAX";

// The breakdown rows of the receipt are given by number: UCHI1 … UCHI4, UCHI_PRICE1 … 4.
bool SetBreakdown(R& o, const std::string& key, const std::string& value) {
  // Each index is tried against both key forms, so "UCHI3" sets UchiLabel[2] and "UCHI_PRICE3"
  // sets UchiPrice[2]. "UCHI5" matches nothing and returns false.
  for (std::size_t i = 0; i < 4; ++i) {
    if (key == "UCHI" + std::to_string(i + 1)) {
      o.UchiLabel[i] = value;
      return true;
    }
    if (key == "UCHI_PRICE" + std::to_string(i + 1)) {
      o.UchiPrice[i] = value;
      return true;
    }
  }
  return false;
}

}  // namespace

TPrintReceiptOptions LoadReceiptConfig(const IniFile& ini) { return LoadPrintSection<R>(ini, kReceiptSection, kReceiptKeys); }
void SaveReceiptConfig(IniFile& ini, const TPrintReceiptOptions& o) { SavePrintSection<R>(ini, kReceiptSection, o, kReceiptKeys); }
void SetReceiptOption(TPrintReceiptOptions& o, const std::string& key, const std::string& value) {
  // A breakdown key never reaches the table; any other key goes to SetPrintKey.
  if (!SetBreakdown(o, key, value)) SetPrintKey<R>(o, key, value, kReceiptKeys);
}

TPrintTotalClaimOptions LoadTotalClaimConfig(const IniFile& ini) {
  T o = LoadPrintSection<T>(ini, kTotalClaimSection, kTotalClaimKeys);
  // A stored choice holds before the profile is known; PrintBankOn adds the default.
  o.PrintBank = o.StoredPrintBank.value_or(false);
  return o;
}
void SaveTotalClaimConfig(IniFile& ini, const TPrintTotalClaimOptions& o) {
  SavePrintSection<T>(ini, kTotalClaimSection, o, kTotalClaimKeys);
}
void SetTotalClaimOption(TPrintTotalClaimOptions& o, const std::string& key, const std::string& value) {
  SetPrintKey<T>(o, key, value, kTotalClaimKeys);
  // Only a stored value overrides PrintBank, so with StoredPrintBank unset the previous PrintBank
  // stays. CalcResult then reformats the amounts after any key, not just PRE_CLAIM or PRE_PAID.
  o.PrintBank = o.StoredPrintBank.value_or(o.PrintBank);
  CalcResult(o);
}

TPrintFaxOptions LoadFaxConfig(const IniFile& ini) { return LoadPrintSection<F>(ini, kFaxSection, kFaxKeys); }
void SaveFaxConfig(IniFile& ini, const TPrintFaxOptions& o) { SavePrintSection<F>(ini, kFaxSection, o, kFaxKeys); }
void SetFaxOption(TPrintFaxOptions& o, const std::string& key, const std::string& value) {
  SetPrintKey<F>(o, key, value, kFaxKeys);
}

TPrintListOptions LoadListConfig(const IniFile& ini, bool customers) {
  return LoadPrintSection<L>(ini, ListSection(customers), kListKeys);
}
void SaveListConfig(IniFile& ini, bool customers, const TPrintListOptions& o) {
  SavePrintSection<L>(ini, ListSection(customers), o, kListKeys);
}
void SetListOption(TPrintListOptions& o, const std::string& key, const std::string& value) {
  SetPrintKey<L>(o, key, value, kListKeys);
}

// Parentheses are dropped, not read as a sign: "(1,234)" becomes "1234", then "1,234". Text that
// still fails to parse gives an empty string.
std::string SetComma(const std::string& text) {
  std::string digits;
  for (char ch : text)
    if (ch != ',' && ch != '(' && ch != ')') digits += ch;
  const auto value = Currency::TryParseDecimal(digits);
  return value ? CommaAdd(true, *value, false) : std::string();
}

void CalcResult(TPrintTotalClaimOptions& o) {
  const auto read = [](std::string& text) {
    // Text that does not parse counts as 0, and the field is rewritten with the formatted 0.
    const Currency value = TryCommaDel(text).value_or(Currency());
    text = CommaAdd(true, value, false);
    return value;
  };
  const Currency pre = read(o.PreClaim), paid = read(o.PrePaid);
  // The raw scaled values are subtracted in long double, so the difference cannot overflow the
  // integer. A result that TryFromScaled rejects shows as 0. For example, "10,000" less "3,000"
  // gives Result "7,000".
  const auto balance = Currency::TryFromScaled(static_cast<long double>(pre.Raw()) - static_cast<long double>(paid.Raw()));
  o.Result = CommaAdd(true, balance.value_or(Currency()), false);
}

}  // namespace qm
