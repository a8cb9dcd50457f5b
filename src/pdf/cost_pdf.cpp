#include "pdf/cost_pdf.h"

#include <cmath>

#include "pdf/chart_pdf.h"
#include "pdf/pdf_blocks.h"

namespace qm::pdf {
namespace {

// Rules between the columns of a row: one fewer than the widest table has columns.
constexpr int kRules = 8;
constexpr int kCells = 9;
// Texts keep this far from the rules of their cells, in both forms (points).
constexpr int kCellInset = 2;

std::string Part(bool landscape, bool first) {
  return std::string(landscape ? "Yoko" : "Tate") + "Zairyouhi" + (first ? "FirstPage" : "Page");
}

PdfTemplate TemplateOf(bool landscape, bool first) {
  if (landscape) return first ? PdfTemplate::YokoZairyouhiFirstPage : PdfTemplate::YokoZairyouhiPage;
  return first ? PdfTemplate::TateZairyouhiFirstPage : PdfTemplate::TateZairyouhiPage;
}

TPdfAlignment AlignmentOf(TextAlign align) {
  switch (align) {
    case TextAlign::Left: return TPdfAlignment::taLeftJustify;
    case TextAlign::Right: return TPdfAlignment::taRightJustify;
    case TextAlign::Centre: return TPdfAlignment::taCenter;
  }
  return TPdfAlignment::taLeftJustify;
}

// Millimetres from the table's left edge to points from the panel's.
int Points(int tableLeft, double mm) { return tableLeft + static_cast<int>(std::lround(TFormPDFBase::MM2Dot(mm))); }

// Row `n` of the page: its band, rules and cells placed for the row's block, or hidden.
class RowItems {
 public:
  RowItems(const TemplateItems& items, int n, bool landscape)
      : items_(items), n_(std::to_string(n)), landscape_(landscape) {}

  void Lay(const CostRow* row) {
    // The band in the even colour or the shaded one in the odd colour, as described.
    TPRRect& plain = items_.Rect("Row" + n_);
    TPRRect& shaded = items_.Rect("ShadedRow" + n_);
    const int tableLeft = plain.Left;
    plain.Printable = row && row->Ruled() && !row->shaded;
    shaded.Printable = row && row->Ruled() && row->shaded;
    for (int k = 1; k <= kRules; ++k) Rule(k).Printable = false;
    for (int c = 1; c <= kCells; ++c) Cell(c).Printable = false;
    if (!row || row->kind == CostRowKind::Blank) return;
    if (!row->Ruled()) {
      Place(Cell(1), tableLeft, Points(tableLeft, CostTableWidth(landscape_)), TPdfAlignment::taLeftJustify,
            row->cells.front());
      return;
    }
    const std::vector<CostColumn> cols = CostColumns(row->block, landscape_);
    for (std::size_t i = 0; i < cols.size() && i < row->cells.size(); ++i) {
      const int left = Points(tableLeft, cols[i].left);
      const TextAlign align = row->kind == CostRowKind::Captions ? TextAlign::Centre : cols[i].align;
      Place(Cell(static_cast<int>(i) + 1), left, Points(tableLeft, cols[i].left + cols[i].width), AlignmentOf(align),
            row->cells[i]);
      if (i == 0) continue;
      TPRRect& rule = Rule(static_cast<int>(i));
      rule.Left = left;
      rule.Printable = true;
    }
    plain.Width = shaded.Width = Points(tableLeft, cols.back().left + cols.back().width) - tableLeft;
  }

 private:
  TPRRect& Rule(int k) const { return items_.Rect("Rule" + n_ + "_" + std::to_string(k)); }
  TPRLabel& Cell(int c) const { return items_.Label("Cell" + n_ + "_" + std::to_string(c)); }

  static void Place(TPRLabel& label, int left, int right, TPdfAlignment align, const std::string& text) {
    label.Left = left + kCellInset;
    label.Width = right - left - 2 * kCellInset;
    label.Alignment = align;
    label.Caption = text;
    label.Printable = true;
  }

  const TemplateItems& items_;
  std::string n_;
  bool landscape_;
};

}  // namespace

TPRPage& MakePDFFileCosts(TFormPDFBase& base, const CostSources& src, int pageIndex, bool landscape) {
  const bool first = pageIndex == 0;
  const TMxConfigInfo& config = *src.src.config;
  TemplatePage& t = base.ResetTemplate(TemplateOf(landscape, first), config);
  const std::string part = Part(landscape, first);
  const TemplateItems items(t, part);
  if (first) {
    PrepareMitsuHead(t, part, src.src.settings.options, config);
    FillChartHead(items, src.src, TChartType::tcZairyouhiUtiwake, landscape);
    CentreTitle(items);
    RestackCustomerNames(items);
  }
  const std::vector<CostRow>& rows = src.sheet->pages.at(static_cast<std::size_t>(pageIndex));
  // Every row the template holds is laid out; those past the page's rows are hidden.
  for (int n = 1; t.Find<TPRRect>("PRRect" + part + "Row" + std::to_string(n)); ++n) {
    const std::size_t r = static_cast<std::size_t>(n - 1);
    RowItems(items, n, landscape).Lay(r < rows.size() ? &rows[r] : nullptr);
  }
  const int maxPage = static_cast<int>(src.sheet->pages.size());
  if (maxPage > 1) items.Caption("PageNo", CostPageNumber(pageIndex + 1, maxPage));
  return t.Page();
}

std::string PrintPDFCosts(TFormPDFBase& base, const PrintJob& job, const std::string& fileName,
                          std::function<int()> randomStart) {
  const CostSources* src = job.CostSheetSources();
  if (!src) throw Error("この書類は材料費等内訳書の形式で PDF にできません。");
  TPReport& report = base.BeginReport(fileName, ReaderTitle(job.Kind(), src->src), std::move(randomStart));
  for (const JobPage& p : job.Pages()) {
    if (p.hikae) break;  // the copy set is for paper
    report.Print(MakePDFFileCosts(base, *src, p.nowPage - 1, job.Landscape()));
  }
  return report.EndDoc();
}

}  // namespace qm::pdf
