/*
 * Draws one page of the cost breakdown into a page image: the estimate head on the first page
 * only, then the rows MakeCostSheet laid out for that page, and a centred page number when the
 * sheet spans several pages. RowsBuilder holds the canvas and the table's left edge, width and top
 * for the page. It turns each row's index on the page into millimetre positions, so a row's place
 * comes from its position in the page's vector, blank rows included.
 */
#include "print/cost_page.h"

#include "print/page_canvas.h"

namespace qm {
namespace {

// Where the rows start: below the head on the first page, at the top on the others.
constexpr double TCOSTTOP1 = 100, TCOSTTOP2 = 30;
constexpr double YCOSTTOP1 = 84, YCOSTTOP2 = 10;
constexpr double LINEHIG = 5.5;
constexpr int FONT_NOMAL = 10, FONT_PAGENO = 12;
constexpr double kCellInsetMm = 0.5;  // texts keep this far from the rules of their cells
constexpr double kRowInsetMm = 0.25;  // two lines of a long text keep this far from a row's rules
constexpr double kPageNoBelowMm = 2;

double SheetWidthMm(bool landscape) { return landscape ? 297 : 210; }

double TableTop(bool landscape, bool first) {
  if (landscape) return first ? YCOSTTOP1 : YCOSTTOP2;
  return first ? TCOSTTOP1 : TCOSTTOP2;
}

class RowsBuilder {
 public:
  // The table is centred on the sheet: portrait 210/2 − 180/2 puts its left edge at 15 mm,
  // landscape 297/2 − 260/2 puts it at 18.5 mm.
  RowsBuilder(Canvas& c, const TMxConfigInfo& config, bool landscape, bool first)
      : c_(c),
        config_(config),
        landscape_(landscape),
        width_(CostTableWidth(landscape)),
        left_(SheetWidthMm(landscape) / 2 - width_ / 2),
        top_(TableTop(landscape, first)) {}

  void Build(const std::vector<CostRow>& rows) {
    for (std::size_t r = 0; r < rows.size(); ++r) {
      const CostRow& row = rows[r];
      const int index = static_cast<int>(r);
      // Blank rows draw nothing but still advance the index, leaving a gap of one row height. A
      // ruled row skips its top rule when the row before is ruled in the same block, because that
      // row's bottom rule already lies there.
      if (row.kind == CostRowKind::Heading || row.kind == CostRowKind::Note) Across(index, row.cells.front());
      else if (row.Ruled()) Ruled(index, row, r > 0 && rows[r - 1].Ruled() && rows[r - 1].block == row.block);
    }
  }

  // Centred under `rows` rows, whatever the page holds.
  void PageNumber(int rows, int nowPage, int maxPage) {
    // The number goes below the page's full row capacity, not below the rows it holds: on later
    // portrait pages, 30 + 5.5 × 44 + 2 gives 274 mm.
    const std::string text = CostPageNumber(nowPage, maxPage);
    c_.TextAt(FONT_PAGENO, c_.Geometry().widthDots / 2 - c_.Width(text, FONT_PAGENO) / 2,
              c_.Y(RowTopMm(rows) + kPageNoBelowMm), text);
  }

 private:
  double RowTopMm(int r) const { return top_ + LINEHIG * r; }
  // Text sits 1 mm below its row's top; the table top and the offset are converted to dots
  // separately.
  int TextTop(int r) const { return c_.Y(top_) + c_.Y(1 + LINEHIG * r); }

  // A long text takes two lines in its row.
  TextCell LongCell(double leftMm, double rightMm, int r) const {
    return c_.TwoLineCellMm(c_.CellMm(leftMm, rightMm), RowTopMm(r) + kRowInsetMm, RowTopMm(r + 1) - kRowInsetMm);
  }

  void Across(int r, const std::string& text) {
    c_.TextIn(FONT_NOMAL, c_.X(left_ + kCellInsetMm), TextTop(r), text,
              LongCell(left_ + kCellInsetMm, left_ + width_ - kCellInsetMm, r));
  }

  void Ruled(int r, const CostRow& row, bool ruledAbove) {
    const std::vector<CostColumn> cols = CostColumns(row.block, landscape_);
    // The ruled width comes from the block's columns and can be narrower than the table. Portrait
    // welfare columns end at 135 mm and schedule columns at 120 mm, while headings span all 180
    // mm.
    const double right = left_ + cols.back().left + cols.back().width;
    PageImage& page = c_.Page();
    // The band is filled first and the brush cleared, so the navy rules drawn next lie on top of
    // the fill.
    page.SetBrushSolid(row.shaded ? config_.LineColorOdd() : config_.LineColorEven());
    page.FillRect(c_.BoxMm(left_, RowTopMm(r), right, RowTopMm(r + 1)));
    page.SetBrushClear();
    page.SetPen(kNavy, 2);
    if (!ruledAbove) c_.LineMm(left_, RowTopMm(r), right, RowTopMm(r));
    c_.LineMm(left_, RowTopMm(r + 1), right, RowTopMm(r + 1));
    for (const CostColumn& col : cols) c_.LineMm(left_ + col.left, RowTopMm(r), left_ + col.left, RowTopMm(r + 1));
    c_.LineMm(right, RowTopMm(r), right, RowTopMm(r + 1));
    page.SetPen(kBlack, 2);
    // Cells beyond the block's columns, and columns without a cell, are left out. Captions are
    // centred whatever the column's own alignment.
    for (std::size_t i = 0; i < cols.size() && i < row.cells.size(); ++i)
      Cell(cols[i], r, row.cells[i], row.kind == CostRowKind::Captions ? TextAlign::Centre : cols[i].align);
  }

  void Cell(const CostColumn& col, int r, const std::string& text, TextAlign align) {
    const double l = left_ + col.left, rt = l + col.width;
    const int w = c_.Width(text, FONT_NOMAL);
    switch (align) {
      case TextAlign::Left:
        c_.TextIn(FONT_NOMAL, c_.X(l + kCellInsetMm), TextTop(r), text, LongCell(l + kCellInsetMm, rt - kCellInsetMm, r));
        break;
      // Right-aligned text starts its own width in dots left of the inset right edge and stays on
      // one line, while left-aligned text may take two.
      case TextAlign::Right:
        c_.TextIn(FONT_NOMAL, c_.X(rt - kCellInsetMm) - w, TextTop(r), text,
                  c_.CellMm(l + kCellInsetMm, rt - kCellInsetMm, TextAlign::Right, kCellInsetMm));
        break;
      case TextAlign::Centre:
        c_.TextIn(FONT_NOMAL, c_.X(l) + RoundEven(col.width * c_.Geometry().dotsPerMmX / 2 - w / 2), TextTop(r), text,
                  c_.CellMm(l + kCellInsetMm, rt - kCellInsetMm, TextAlign::Centre));
        break;
    }
  }

  Canvas& c_;
  const TMxConfigInfo& config_;
  bool landscape_;
  double width_;
  double left_;
  double top_;
};

}  // namespace

PageImage MakeMetaFileCostPrinter(const ChartPageSources& src, const CostSheet& sheet, int pageIndex, bool landscape,
                                  bool hikae, bool a4) {
  const PageGeometry g = A4Page(src.printerDpiX, src.printerDpiY, landscape);
  PageImage page = BlankPage(g);
  Canvas canvas(page, g);
  const bool first = pageIndex == 0;
  if (first) DrawChartHead(canvas, src, TChartType::tcZairyouhiUtiwake, landscape, hikae, a4);
  RowsBuilder rows(canvas, *src.config, landscape, first);
  rows.Build(sheet.pages.at(static_cast<std::size_t>(pageIndex)));
  const int maxPage = static_cast<int>(sheet.pages.size());
  // With several pages, the number goes below the first-page capacity on page one and below the
  // middle capacity on every later page, the last included.
  if (maxPage > 1) {
    const RowsPerPage& held = RowsOf(TChartType::tcZairyouhiUtiwake, landscape);
    rows.PageNumber(first ? held.first : held.middle, pageIndex + 1, maxPage);
  }
  return page;
}

}  // namespace qm
