#pragma once
// Journal entries for the accountant: a sale per issued invoice record, the reversal of a
// corrected record, a payment with its fee line. One set of entries, one writer per
// accounting program's import file; the writers only format what the entries hold.
#include <QDate>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "archive/issue_archive.h"
#include "base/currency.h"
#include "model/invoice_figures.h"
#include "model/journal_settings.h"
#include "money/ledger.h"

namespace qm::money {

using qm::JournalSettings;

enum class JournalFormat { Yayoi, Freee, MoneyForward };
const char* FormatKey(JournalFormat format);      // "yayoi" "freee" "mf"
const char* FormatCaption(JournalFormat format);  // the program's name as the dialog offers it
std::optional<JournalFormat> FindFormat(std::string_view key);
const std::vector<JournalFormat>& JournalFormats();

enum class EntryKind { Sale, Reversal, Payment };

// One side of a journal line. A side without an account is empty (the other side of a
// line of a compound entry).
struct JournalSide {
  std::string account, sub, taxCategory;
  Currency amount;             // whole yen, tax-included
  std::optional<Currency> tax; // the tax inside `amount`; none: the program computes it, or there is none
  bool qualified = false;      // a sale stated on a qualified invoice
  bool Empty() const { return account.empty(); }
};
struct JournalLine {
  JournalSide debit, credit;
};

struct JournalEntry {
  std::string key;   // "sale:<record>", "reversal:<record>", "payment:<payment>"
  EntryKind kind = EntryKind::Sale;
  QDate date;
  std::string memo;  // 摘要
  std::vector<JournalLine> lines;
  std::string customer, customerCode;

  // What a format without debit and credit (freee) needs.
  std::vector<RateFigures> parts;  // a sale's parts; a reversal's are the reversed sale's
  std::int64_t sale = 0;           // the record of the sale (a payment's: its receivable's latest record)
  QDate saleDate;                  // that sale's date
  std::int64_t payment = 0;        // a payment's id
  Currency amount, fee;            // a payment's, positive
  PayMethod method = PayMethod::Transfer;
  bool reversing = false;          // a reversal, or a payment that undoes an earlier one
};

// The parts a record's sale is booked with: its stored figures, or for a record kept
// before they were, one part of its total (at the standard rate when it bears tax).
std::vector<RateFigures> SalePartsOf(const archive::IssuedRecord& record);
// The date a record books on: its slip date, or the day it was issued.
QDate BookingDate(const archive::IssuedRecord& record);

JournalEntry SaleEntry(const archive::IssuedRecord& record, const JournalSettings& settings);
// The earlier record's sale with debit and credit swapped, dated by the correcting record.
JournalEntry ReversalEntry(const archive::IssuedRecord& earlier, const archive::IssuedRecord& correcting,
                           const JournalSettings& settings);
// `saleDate`: the slip date of the payment's receivable.
JournalEntry PaymentEntry(const Payment& payment, const QDate& saleDate, const JournalSettings& settings);

// The sum of the debit sides and of the credit sides of an entry (equal for every entry made here).
struct EntryTotals {
  Currency debit, credit;
};
EntryTotals TotalsOf(const JournalEntry& entry);

// The import file of `format`: CP932, CR LF. Throws qm::Error when a text has no CP932 form.
std::string WriteJournal(JournalFormat format, const std::vector<JournalEntry>& entries,
                         const JournalSettings& settings);

// Field limits of the import files, in CP932 bytes: longer texts are cut at a character boundary.
inline constexpr std::size_t kYayoiMemoBytes = 64;      // 摘要
inline constexpr std::size_t kYayoiNoteBytes = 180;     // 仕訳メモ
inline constexpr std::size_t kYayoiNameBytes = 24;      // 勘定科目, 補助科目
inline constexpr std::size_t kFreeeMemoBytes = 255;     // 備考
inline constexpr std::size_t kFreeePartnerBytes = 255;  // 取引先
inline constexpr std::size_t kMfMemoBytes = 200;        // 摘要
inline constexpr std::size_t kMfNameBytes = 64;         // 勘定科目, 補助科目
// `text` cut to at most `bytes` CP932 bytes without splitting a character.
std::string CutToBytes(const std::string& text, std::size_t bytes);

}  // namespace qm::money
