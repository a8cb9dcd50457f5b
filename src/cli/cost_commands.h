#pragma once
// `qm costs`: the cost breakdown's figures of a document as JSON, and with --apply the
// computed welfare, safety and stamp amounts written into its lines and saved.
#include <string>

#include "cli/front/invocation.h"
#include "model/cost_figures.h"

namespace qm::cli {

// {"Trades": [...], "Total": {...}, "Schedule": [...], "ScheduleDays": {"Prep", "Work"}}
// with every amount as a decimal string.
std::string CostsToJson(const CostFigures& figures, const std::vector<ScheduleRow>& schedule);

void CostsCommand(const Invocation& in);

}  // namespace qm::cli
