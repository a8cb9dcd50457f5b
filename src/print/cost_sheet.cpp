/*
 * Turns the computed cost figures into text rows and flows them onto pages. MakeCostSheet computes
 * the figures once. Formatter words each block as a heading, captions and banded rows. PageFlow
 * appends the blocks in order (trades, welfare, schedule, then notes when there are any), starting
 * new pages at the capacities RowsOf gives. CostColumns maps a block to its column positions for
 * whichever drawer renders the rows.
 */
#include "print/cost_sheet.h"

#include <span>

#include "base/amount_text.h"
#include "print/document_kinds.h"

namespace qm {
namespace {

constexpr double TCOSTWID = 180, YCOSTWID = 260;

using A = TextAlign;

// Widths in millimetres, portrait and landscape; each table starts at the left edge.
struct ColumnWidth {
  double portrait, landscape;
  TextAlign align;
};
// Only the trade columns sum to the table width: 33 + 20 + 5 × 19 + 18 + 14 = 180 portrait, and 58
// + 27 + 7 × 25 = 260 landscape. The welfare and schedule tables are narrower.
constexpr ColumnWidth kTradeColumns[] = {
    {33, 58, A::Left},   // 工種
    {20, 27, A::Right},  // 工事金額
    {19, 25, A::Right},  // 材料費
    {19, 25, A::Right},  // 労務費
    {19, 25, A::Right},  // 法定福利費
    {19, 25, A::Right},  // 安全衛生経費
    {18, 25, A::Right},  // 建退共掛金
    {19, 25, A::Right},  // その他経費
    {14, 25, A::Right},  // 人工
};
constexpr ColumnWidth kWelfareColumns[] = {
    {45, 55, A::Left}, {20, 25, A::Right}, {45, 55, A::Left}, {25, 30, A::Right}};
constexpr ColumnWidth kScheduleColumns[] = {{70, 110, A::Left}, {25, 30, A::Right}, {25, 30, A::Right}};

// The captions follow the order of the column tables, one per column.
const std::vector<std::string> kTradeCaptions = {"工種",         "工事金額",   "材料費",     "労務費", "法定福利費",
                                                 "安全衛生経費", "建退共掛金", "その他経費", "人工"};
const std::vector<std::string> kWelfareCaptions = {"項目", "料率", "算定基礎", "金額"};
const std::vector<std::string> kScheduleCaptions = {"工程", "準備日数", "作業日数"};

// A block as it flows onto the pages: heading, captions (none for the notes), the rows.
struct Block {
  CostBlock block;
  std::string heading;
  std::vector<std::string> captions;
  std::vector<CostRow> rows;
};

// Keeps references to the figures and rates, so they must outlive it; MakeCostSheet points it at
// the sheet's own figures and uses it before returning.
class Formatter {
 public:
  Formatter(const CostFigures& f, const CostRates& rates, bool decimals) : f_(f), rates_(rates), dp_(decimals) {}

  Block Trades() const {
    Block b{CostBlock::Trades, "■工種別内訳", kTradeCaptions, {}};
    for (const TradeFigures& t : f_.trades) b.rows.push_back(TradeRow(t, CostRowKind::Figures));
    b.rows.push_back(TradeRow(f_.total, CostRowKind::Total));
    return Banded(std::move(b));
  }

  Block Welfare() const {
    Block b{CostBlock::Welfare, "■法定福利費（事業主負担分）の内訳", kWelfareCaptions, {}};
    // Rows follow kInsurances, and welfareByInsurance is read at the same index, so the two must
    // stay in the same order.
    for (std::size_t i = 0; i < std::size(kInsurances); ++i) {
      const Insurance ins = kInsurances[i];
      const std::string base = ins == Insurance::NursingCare
                                   ? "労務費の" + rates_.nursingCareShare.ToDecimalText() + "%"
                                   : std::string("労務費");
      b.rows.push_back({CostBlock::Welfare, CostRowKind::Figures,
                        {InsuranceCaption(ins), RateOf(rates_, ins).ToDecimalText() + "%", base,
                         Amount(f_.total.welfareByInsurance[i])}});
    }
    // The total row leaves the rate and base cells empty.
    b.rows.push_back({CostBlock::Welfare, CostRowKind::Total, {"計", "", "", Amount(f_.total.welfareComputed)}});
    return Banded(std::move(b));
  }

  Block Schedule(const std::vector<ScheduleRow>& schedule) const {
    Block b{CostBlock::Schedule, "■工程表", kScheduleCaptions, {}};
    for (const ScheduleRow& s : schedule)
      b.rows.push_back({CostBlock::Schedule, CostRowKind::Figures, {s.step, Days(s.prepDays), Days(s.workDays)}});
    b.rows.push_back({CostBlock::Schedule, CostRowKind::Total, {"計", Days(f_.schedulePrep), Days(f_.scheduleWork)}});
    return Banded(std::move(b));
  }

  Block Notes() const {
    Block b{CostBlock::Notes, "■注記", {}, {}};
    for (const std::string& note : CostNotes(f_)) b.rows.push_back({CostBlock::Notes, CostRowKind::Note, {note}});
    return b;
  }

 private:
  static Block Banded(Block b) {
    int figures = 0;
    // Non-figure rows are always shaded, while figure rows alternate starting unshaded. Figures,
    // figures, figures, total gives even, shaded, even, shaded.
    for (CostRow& row : b.rows) row.shaded = row.kind != CostRowKind::Figures || figures++ % 2 == 1;
    return b;
  }

  std::string Amount(Currency v) const { return CommaAdd(false, v, dp_); }
  // Day counts never show decimals, whatever the decimal setting that amounts follow.
  static std::string Days(Currency v) { return CommaAdd(true, v, false); }

  CostRow TradeRow(const TradeFigures& t, CostRowKind kind) const {
    return {CostBlock::Trades, kind,
            {t.trade, Amount(t.amount), Amount(t.material), Amount(t.labor), Amount(t.welfare), Amount(t.safety),
             Amount(t.kentaikyo), Amount(t.other), Days(t.laborDays)}};
  }

  const CostFigures& f_;
  const CostRates& rates_;
  bool dp_;
};

// Fills pages of `first` rows, then of `next` rows.
class PageFlow {
 public:
  // The first page exists from the start, so Current() always has a page to return.
  PageFlow(int first, int next) : first_(first), next_(next) { pages_.emplace_back(); }

  void Add(const Block& b) {
    // A block's opening is its heading, plus its captions when it has them, plus one row when it
    // has any. Welfare needs 3, so with the blank row before it 4 must remain; otherwise it starts
    // a new page with no blank row.
    const int opening = (b.captions.empty() ? 1 : 2) + (b.rows.empty() ? 0 : 1);
    if (!Current().empty()) {
      if (Room() < opening + 1) NewPage();
      else Current().push_back({b.block, CostRowKind::Blank, {}});
    }
    Current().push_back({b.block, CostRowKind::Heading, {b.heading}});
    Captions(b);
    for (const CostRow& row : b.rows) {
      // A block that runs over continues on a new page with its captions again, but without its
      // heading.
      if (Room() == 0) {
        NewPage();
        Captions(b);
      }
      Current().push_back(row);
    }
  }

  // Moves the pages out; the flow holds nothing afterwards.
  std::vector<std::vector<CostRow>> Take() { return std::move(pages_); }

 private:
  std::vector<CostRow>& Current() { return pages_.back(); }
  // Only the first page uses the first capacity; every page after it uses the second.
  int Room() { return (pages_.size() == 1 ? first_ : next_) - static_cast<int>(Current().size()); }
  void NewPage() { pages_.emplace_back(); }
  void Captions(const Block& b) {
    if (!b.captions.empty()) Current().push_back({b.block, CostRowKind::Captions, b.captions, true});
  }

  int first_, next_;
  std::vector<std::vector<CostRow>> pages_;
};

}  // namespace

bool CostRow::Ruled() const {
  return kind == CostRowKind::Captions || kind == CostRowKind::Figures || kind == CostRowKind::Total;
}

double CostTableWidth(bool landscape) { return landscape ? YCOSTWID : TCOSTWID; }

std::vector<CostColumn> CostColumns(CostBlock block, bool landscape) {
  std::span<const ColumnWidth> widths;
  switch (block) {
    case CostBlock::Trades: widths = kTradeColumns; break;
    case CostBlock::Welfare: widths = kWelfareColumns; break;
    case CostBlock::Schedule: widths = kScheduleColumns; break;
    case CostBlock::Notes: return {{0, CostTableWidth(landscape), TextAlign::Left}};
  }
  std::vector<CostColumn> columns;
  // Column lefts accumulate from 0; the portrait trade columns start at 0, 33, 53, 72 and so on.
  double left = 0;
  for (const ColumnWidth& w : widths) {
    const double width = landscape ? w.landscape : w.portrait;
    columns.push_back({left, width, w.align});
    left += width;
  }
  return columns;
}

CostSheet MakeCostSheet(const TMxEstimateObjectList& doc, const TMxConfigInfo& config, bool landscape) {
  CostSheet sheet;
  sheet.figures = ComputeCosts(doc);
  const Formatter format(sheet.figures, doc.Costs().rates, config.PrintDecimalPoint());
  // Page kinds 1 and 2 hold the same rows, as do 3 and 4.
  const RowsPerPage& rows = RowsOf(TChartType::tcZairyouhiUtiwake, landscape);
  // Only the first and middle capacities are used, and the equal pairs make them serve for the
  // only and last pages too.
  PageFlow flow(rows.first, rows.middle);
  flow.Add(format.Trades());
  flow.Add(format.Welfare());
  flow.Add(format.Schedule(doc.Costs().schedule));
  // The notes block is added only when there are notes, so no heading stands alone.
  if (const Block notes = format.Notes(); !notes.rows.empty()) flow.Add(notes);
  sheet.pages = flow.Take();
  return sheet;
}

// Page 2 of 5 reads "( 2 / 5 )".
std::string CostPageNumber(int nowPage, int maxPage) {
  return "( " + std::to_string(nowPage) + " / " + std::to_string(maxPage) + " )";
}

}  // namespace qm
