#pragma once
// `qm receivables`, `qm payments` and `qm journal`: the receivables of the issued invoices,
// the payments received against them, and the accountant's journal file.
#include "cli/front/invocation.h"

namespace qm::cli {

inline constexpr const char* kReceivablesSynopsis =
    "qm receivables [--customer TEXT] [--status unpaid|partial|paid|overpaid|closed|open|all] [--overdue] "
    "[--asof YYYY-MM-DD] | qm receivables due ID YYYY-MM-DD | qm receivables close ID --reason TEXT";
inline constexpr const char* kPaymentsSynopsis =
    "qm payments add ID --date YYYY-MM-DD --amount N [--fee N] [--method transfer|cash|offset|other] "
    "[--memo TEXT] | qm payments reverse PAYMENT_ID [--date YYYY-MM-DD] | "
    "qm payments ls [--customer TEXT] [--from YYYY-MM-DD] [--to YYYY-MM-DD]";
inline constexpr const char* kJournalSynopsis =
    "qm journal (yayoi|freee|mf) OUT.csv --from YYYY-MM-DD --to YYYY-MM-DD [--only sales|payments] [--again]";

void ReceivablesCommand(const Invocation& in);
void PaymentsCommand(const Invocation& in);
void JournalCommand(const Invocation& in);

}  // namespace qm::cli
