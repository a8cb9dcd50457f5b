#pragma once
// The files that go with an estimate file: what its format has no field for lies beside
// it under the same name with an extension of its own. Saving, opening, listing, backup,
// restore, deleting and saving under another name all name them through here.
#include <string>
#include <string_view>
#include <vector>

namespace qm {

// The cost breakdown (材料費等) of a document.
inline constexpr std::string_view kCostFileExtension = ".QMC";

// Every companion of the estimate file `estimatePath`, in the order a save writes them:
// the same folder and name, the extension replaced (or added to a name without one).
std::vector<std::string> CompanionPaths(const std::string& estimatePath);

// The companion that holds the cost breakdown.
std::string CostFilePath(const std::string& estimatePath);

}  // namespace qm
