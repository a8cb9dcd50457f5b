#pragma once
// The pages of the 材料費等内訳書 as page images: the estimate family's head on the first
// page, then the rows of the cost sheet in ruled tables, the page number under them
// when there is more than one page.
#include "print/chart_page.h"
#include "print/cost_sheet.h"

namespace qm {

// Page `pageIndex` (from 0) of `sheet`; hikae appends "(控)" to the title, a4 selects the
// A4 position of the company seal.
PageImage MakeMetaFileCostPrinter(const ChartPageSources& src, const CostSheet& sheet, int pageIndex, bool landscape,
                                  bool hikae, bool a4);

}  // namespace qm
