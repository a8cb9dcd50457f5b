#include "files/companion_files.h"

namespace qm {

std::string CostFilePath(const std::string& estimatePath) {
  const std::size_t slash = estimatePath.rfind('/');
  const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  const std::size_t dot = estimatePath.rfind('.');
  // As the listing reads names: ".QM1" is an empty name with its extension.
  const bool hasExtension = dot != std::string::npos && dot >= nameStart;
  std::string path = (hasExtension ? estimatePath.substr(0, dot) : estimatePath) + std::string(kCostFileExtension);
  // An estimate file named like its own companion must not be written over by it.
  if (path == estimatePath) path = estimatePath + std::string(kCostFileExtension);
  return path;
}

std::vector<std::string> CompanionPaths(const std::string& estimatePath) { return {CostFilePath(estimatePath)}; }

}  // namespace qm
