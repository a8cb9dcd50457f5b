#pragma once
// Reading a page image's operations in tests, one operation a line as Describe() gives them.
#include <string>
#include <vector>

#include "print/page_image.h"

namespace qmtest {

// The operations whose text contains `needle`, in order.
std::vector<std::string> OpsWith(const qm::PageImage& page, const std::string& needle);
// The lines joined, each ended by a newline.
std::string Joined(const std::vector<std::string>& lines);
// Whether one operation is exactly `op`.
bool HasOp(const qm::PageImage& page, const std::string& op);

// Every text operation of a page against its cell, the sheet and the printable width,
// and against every other text: a description of each fault, each starting with `where`.
std::vector<std::string> TextsOutsideTheirCells(const qm::PageImage& page, const std::string& where);

}  // namespace qmtest
