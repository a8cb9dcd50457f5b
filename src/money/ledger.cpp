#include "money/ledger.h"

#include "base/error.h"

namespace qm::money {

const char* StatusKey(ReceivableStatus status) {
  switch (status) {
    case ReceivableStatus::Unpaid: return "unpaid";
    case ReceivableStatus::Partial: return "partial";
    case ReceivableStatus::Paid: return "paid";
    case ReceivableStatus::Overpaid: return "overpaid";
    case ReceivableStatus::Closed: return "closed";
  }
  return "unpaid";
}

const char* StatusCaption(ReceivableStatus status) {
  switch (status) {
    case ReceivableStatus::Unpaid: return "未入金";
    case ReceivableStatus::Partial: return "一部入金";
    case ReceivableStatus::Paid: return "入金済";
    case ReceivableStatus::Overpaid: return "過入金";
    case ReceivableStatus::Closed: return "対象外";
  }
  return "未入金";
}

std::optional<ReceivableStatus> FindStatus(std::string_view key) {
  for (const ReceivableStatus s : {ReceivableStatus::Unpaid, ReceivableStatus::Partial, ReceivableStatus::Paid,
                                   ReceivableStatus::Overpaid, ReceivableStatus::Closed})
    if (key == StatusKey(s)) return s;
  return std::nullopt;
}

const char* MethodKey(PayMethod method) {
  switch (method) {
    case PayMethod::Transfer: return "transfer";
    case PayMethod::Cash: return "cash";
    case PayMethod::Offset: return "offset";
    case PayMethod::Other: return "other";
  }
  return "transfer";
}

const char* MethodCaption(PayMethod method) {
  switch (method) {
    case PayMethod::Transfer: return "振込";
    case PayMethod::Cash: return "現金";
    case PayMethod::Offset: return "相殺";
    case PayMethod::Other: return "その他";
  }
  return "振込";
}

std::optional<PayMethod> FindMethod(std::string_view key) {
  for (const PayMethod m : {PayMethod::Transfer, PayMethod::Cash, PayMethod::Offset, PayMethod::Other})
    if (key == MethodKey(m)) return m;
  return std::nullopt;
}

bool IsReceivableKind(TChartType kind) {
  return kind == TChartType::tcSeikyu || kind == TChartType::tcSeikyuMeisai || kind == TChartType::tcGoukeiSeikyu;
}

QDate DefaultDue(const QDate& slipDate) {
  if (!slipDate.isValid()) return {};
  const QDate next = QDate(slipDate.year(), slipDate.month(), 1).addMonths(1);
  return QDate(next.year(), next.month(), next.daysInMonth());
}

std::vector<ReceivableStatus> OpenStatuses() {
  return {ReceivableStatus::Unpaid, ReceivableStatus::Partial, ReceivableStatus::Overpaid};
}

namespace {
[[noreturn]] void NotYet() { throw Error("not yet"); }
}  // namespace

Ledger::Ledger(archive::IssueArchive& archive) : archive_(archive) {}

std::vector<Receivable> Ledger::Receivables(const ReceivableFilter&, const QDate&) const { NotYet(); }
Receivable Ledger::MustFindReceivable(std::int64_t, const QDate&) const { NotYet(); }
std::vector<Payment> Ledger::Payments(const PaymentFilter&) const { NotYet(); }
Payment Ledger::AddPayment(std::int64_t, const PaymentInput&) { NotYet(); }
Payment Ledger::Reverse(std::int64_t, const QDate&) { NotYet(); }
void Ledger::ChangeDue(std::int64_t, const QDate&) { NotYet(); }
void Ledger::Close(std::int64_t, const std::string&) { NotYet(); }
std::set<std::string> Ledger::Exported(const std::string&) const { NotYet(); }
std::int64_t Ledger::MarkExported(const std::string&, const std::vector<std::string>&) { NotYet(); }

std::vector<CustomerBalance> BalancesByCustomer(const std::vector<Receivable>&) { NotYet(); }

}  // namespace qm::money
