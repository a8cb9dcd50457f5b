#pragma once
// The Boolean texts of the estimate file's fields.
#include <optional>
#include <string_view>

namespace qm {

// A number (any but zero is true) or the word True or False in any letter case; nothing
// for any other text.
std::optional<bool> ParseBoolText(std::string_view text);

}  // namespace qm
