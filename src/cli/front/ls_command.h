#pragma once
// qm ls: the documents of the save folder as the file lists show them, printed as JSON.
#include "cli/front/invocation.h"

namespace qm::cli {

void LsCommand(const Invocation& in);

}  // namespace qm::cli
