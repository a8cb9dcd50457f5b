#pragma once
// `qm issued`: the issued-documents archive of the data folder — its records as JSON, as
// the CSV of the search dialog, and its verification.
#include <QDate>

#include <string>

#include "cli/front/invocation.h"
#include "print/document_kinds.h"

namespace qm::cli {

inline constexpr const char* kIssuedSynopsis =
    "qm issued (ls | export OUT.csv | verify) [--from YYYY-MM-DD] [--to YYYY-MM-DD] [--min N] [--max N] "
    "[--customer TEXT] [--kind KIND]";
void IssuedCommand(const Invocation& in);

class JsonWriter;
// "SlipDate", "Kind", "SlipNo", "Customer" and "CustomerCode" of an issued slip, in this order,
// as the archive's records and the receivables print them.
void SlipJson(JsonWriter& json, const QDate& slipDate, TChartType kind, const std::string& slipNo,
              const std::string& customer, const std::string& customerCode);

}  // namespace qm::cli
