#pragma once
// The ledger of receivables (売掛金) and payments received (入金). Every issued invoice,
// invoice detail and total invoice of the archive is a receivable; a correction chain
// (records linked by `corrects`) is one, worth its latest record's total. Payments,
// due-date changes, closings and journal export marks are rows appended to the archive's
// database in its hash chain: nothing is changed or deleted, a mistaken payment is undone
// by a reversing payment that names it.
#include <QDate>
#include <QDateTime>

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "archive/issue_archive.h"
#include "base/currency.h"
#include "print/document_kinds.h"

namespace qm::money {

enum class ReceivableStatus { Unpaid, Partial, Paid, Overpaid, Closed };
const char* StatusKey(ReceivableStatus status);      // "unpaid" "partial" "paid" "overpaid" "closed"
const char* StatusCaption(ReceivableStatus status);  // 未入金 一部入金 入金済 過入金 対象外
std::optional<ReceivableStatus> FindStatus(std::string_view key);

enum class PayMethod { Transfer, Cash, Offset, Other };
const char* MethodKey(PayMethod method);      // "transfer" "cash" "offset" "other"
const char* MethodCaption(PayMethod method);  // 振込 現金 相殺 その他
std::optional<PayMethod> FindMethod(std::string_view key);

// The three invoice kinds.
bool IsReceivableKind(TChartType kind);
// 月末締め翌月末払い: the last day of the month after the slip date.
QDate DefaultDue(const QDate& slipDate);

struct Receivable {
  std::int64_t id = 0;                // the latest record of the chain
  std::vector<std::int64_t> records;  // every record of the chain, oldest first
  QDate slipDate;
  TChartType kind = TChartType::tcSeikyu;
  std::string slipNo, customer, customerCode;
  Currency total, paid, fees, balance;  // balance = total - paid - fees
  QDate due;
  ReceivableStatus status = ReceivableStatus::Unpaid;
  bool overdue = false;  // due < asOf, balance > 0, not closed
  std::string closeReason;
  std::string file;  // the latest record's PDF, relative to the data folder
};

struct Payment {
  std::int64_t id = 0;
  std::int64_t receivable = 0;  // the Id of its receivable (latest record of the chain)
  std::int64_t record = 0;      // the record it was entered on
  QDate date;
  Currency amount, fee;
  PayMethod method = PayMethod::Transfer;
  std::string memo;
  std::optional<std::int64_t> reverses;
  QDateTime enteredAt;
  std::string customer, customerCode, slipNo;  // of its receivable, for lists and the journal
};

struct PaymentInput {
  QDate date;
  Currency amount, fee;
  PayMethod method = PayMethod::Transfer;
  std::string memo;
};

struct ReceivableFilter {
  std::string customer;                    // company name 1 contains (as IssueFilter)
  std::vector<ReceivableStatus> statuses;  // empty = every status
  bool overdueOnly = false;
  std::optional<QDate> from, to;  // slip date range, ends included
};
// Unpaid, partial, overpaid.
std::vector<ReceivableStatus> OpenStatuses();

struct PaymentFilter {
  std::string customer;
  std::optional<QDate> from, to;  // payment date range, ends included
};

class Ledger {
 public:
  explicit Ledger(archive::IssueArchive& archive);

  // By slip date, then id.
  std::vector<Receivable> Receivables(const ReceivableFilter& filter, const QDate& asOf) const;
  // Throws qm::Error when the record is unknown or not an invoice kind.
  Receivable MustFindReceivable(std::int64_t anyRecordOfChain, const QDate& asOf) const;
  // By date, then id.
  std::vector<Payment> Payments(const PaymentFilter& filter) const;

  // Throws qm::Error: unknown id, not an invoice kind, amount not > 0, fee < 0, closed receivable.
  Payment AddPayment(std::int64_t anyRecordOfChain, const PaymentInput& input);
  // Throws qm::Error: unknown payment, a reversal, already reversed.
  Payment Reverse(std::int64_t paymentId, const QDate& date);
  void ChangeDue(std::int64_t anyRecordOfChain, const QDate& due);
  // `reason` must not be blank.
  void Close(std::int64_t anyRecordOfChain, const std::string& reason);

  // Journal export marks: the entry keys ("sale:<record id>", "reversal:<record id>",
  // "payment:<payment id>") an export of `format` ("yayoi", "freee", "mf") has written.
  std::set<std::string> Exported(const std::string& format) const;
  // Appends one batch row naming the keys; returns the batch number.
  std::int64_t MarkExported(const std::string& format, const std::vector<std::string>& keys);

 private:
  archive::IssueArchive& archive_;
};

// Per customer (company name 1 + code), the sum of balances (売掛金残高).
struct CustomerBalance {
  std::string customer, customerCode;
  Currency balance;
  int count = 0;
};
// By customer, then code. Closed receivables owe nothing and are left out.
std::vector<CustomerBalance> BalancesByCustomer(const std::vector<Receivable>& receivables);
// The grand total of the balances.
Currency TotalBalance(const std::vector<CustomerBalance>& balances);

}  // namespace qm::money
