#pragma once
// The 材料費等内訳書 as rows of text: the figures of the cost breakdown, computed once and
// formatted once, in the blocks the sheet prints (the trades, the basis of the welfare
// cost, the work schedule, the notes), laid out on pages of the rows its document kind
// gives. The page image and the PDF form draw the same rows, each in its own units.
#include <string>
#include <vector>

#include "model/config_info.h"
#include "model/cost_figures.h"
#include "print/page_canvas.h"

namespace qm {

enum class CostBlock { Trades, Welfare, Schedule, Notes };

enum class CostRowKind {
  Blank,     // between two blocks
  Heading,   // "■…" across the table
  Captions,  // the column captions, again at the top of each page a block goes on to
  Figures,
  Total,
  Note,      // a line of text across the table
};

struct CostRow {
  CostBlock block = CostBlock::Trades;
  CostRowKind kind = CostRowKind::Blank;
  std::vector<std::string> cells;  // one a column; one across for a heading or a note
  // Banded in the settings' odd colour, as captions and totals are, and every other row of
  // figures from the second; the rest take the even colour.
  bool shaded = false;
  // Captions, figures and totals are ruled cells; the other rows are free text.
  bool Ruled() const;
};

// A column of a block's table, in millimetres from the table's left edge; captions are
// centred, the rest aligned as `align` says.
struct CostColumn {
  double left = 0, width = 0;
  TextAlign align = TextAlign::Left;
};
// The table's width (180 mm portrait, 260 mm landscape) and the columns of a block;
// headings and notes take the whole width.
double CostTableWidth(bool landscape);
std::vector<CostColumn> CostColumns(CostBlock block, bool landscape);

struct CostSheet {
  CostFigures figures;
  std::vector<std::vector<CostRow>> pages;  // the rows of each page, from its table's top
};

// The sheet of a document: ComputeCosts, then every row, laid out for the orientation.
// A block starts on a new page when its heading, captions and first row do not fit below
// the one before (a blank row apart).
CostSheet MakeCostSheet(const TMxEstimateObjectList& doc, const TMxConfigInfo& config, bool landscape);

// The page number "( n / max )", printed when there is more than one page.
std::string CostPageNumber(int nowPage, int maxPage);

}  // namespace qm
