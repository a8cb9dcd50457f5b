// The 材料費等内訳書 on paper: the rows of the sheet as the figures are formatted, how the
// blocks flow onto pages, the job, and the page images of both orientations against
// goldens.
#include "print/cost_page.h"

#include <gtest/gtest.h>

#include "base/error.h"
#include "print/print_job.h"
#include "support/cost_documents.h"
#include "support/golden.h"
#include "support/page_ops.h"

namespace qm {
namespace {

using Cells = std::vector<std::string>;

// The cells after the first of the row of `block` whose first cell is `first`.
std::optional<Cells> RowOf(const CostSheet& sheet, CostBlock block, const std::string& first) {
  for (const auto& page : sheet.pages)
    for (const CostRow& row : page)
      if (row.block == block && row.Ruled() && row.kind != CostRowKind::Captions && row.cells.front() == first)
        return Cells(row.cells.begin() + 1, row.cells.end());
  return std::nullopt;
}

// Worked by hand from the sample: 仮設工事 is 120 × 1,200 + 30,000 + a welfare line of
// 10,000, material 120 × 300 + 10,000, labour 120 × 800 + 15,000, 120 × 0.02 + 1.5
// worker-days; 塗装工事 is 250 × 2,300 and a safety line of 5,000, material 250 × 900,
// labour 250 × 1,100, 250 × 0.05 worker-days. Each insurance is cut to the yen per trade
// (labour 111,000 and 275,000), then summed: 健康保険 5,466 + 13,543.
TEST(CostSheetRows, EveryBlockPrintsTheFiguresAsTheyAre) {
  qmtest::CostDocument d;
  const struct {
    CostBlock block;
    const char* first;
    Cells rest;
  } cases[] = {
      {CostBlock::Trades, "仮設工事", {"184,000", "46,000", "111,000", "10,000", "0", "0", "17,000", "3.9"}},
      {CostBlock::Trades, "塗装工事", {"580,000", "225,000", "275,000", "0", "5,000", "0", "75,000", "12.5"}},
      {CostBlock::Trades, "合計", {"764,000", "271,000", "386,000", "10,000", "5,000", "0", "92,000", "16.4"}},
      {CostBlock::Welfare, "健康保険", {"4.925%", "労務費", "19,009"}},
      {CostBlock::Welfare, "介護保険", {"0.81%", "労務費の100%", "3,126"}},
      {CostBlock::Welfare, "厚生年金保険", {"9.15%", "労務費", "35,318"}},
      {CostBlock::Welfare, "子ども・子育て拠出金", {"0.36%", "労務費", "1,389"}},
      {CostBlock::Welfare, "子ども・子育て支援金", {"0%", "労務費", "0"}},
      {CostBlock::Welfare, "雇用保険", {"1.05%", "労務費", "4,052"}},
      {CostBlock::Welfare, "労災保険", {"0%", "労務費", "0"}},
      {CostBlock::Welfare, "計", {"", "", "62,894"}},
      {CostBlock::Schedule, "仮設", {"1", "2"}},
      {CostBlock::Schedule, "塗装", {"2", "10.5"}},
      {CostBlock::Schedule, "計", {"3", "12.5"}},
  };
  const CostSheet sheet = MakeCostSheet(d.Doc(), d.Config(), false);
  for (const auto& c : cases) EXPECT_EQ(RowOf(sheet, c.block, c.first), c.rest) << c.first;
  // Both trades fall short of their computed welfare and stamps: the notes, as they are.
  std::vector<std::string> notes;
  for (const CostRow& row : sheet.pages.back())
    if (row.kind == CostRowKind::Note) notes.push_back(row.cells.front());
  EXPECT_EQ(notes, CostNotes(sheet.figures));
  EXPECT_EQ(notes.size(), 4u);

  // Half the labour under 介護保険: 55,500 × 0.81 % = 449.55 and 137,500 × 0.81 % =
  // 1,113.75, each cut to the yen; amounts with decimals, worker-days without.
  d.Doc().Costs().rates.nursingCareShare = Currency::FromYen(50);
  d.Config().SetPrintDecimalPoint(true);
  const CostSheet half = MakeCostSheet(d.Doc(), d.Config(), true);
  EXPECT_EQ(RowOf(half, CostBlock::Welfare, "介護保険"), (Cells{"0.81%", "労務費の50%", "1,562.00"}));
  EXPECT_EQ(RowOf(half, CostBlock::Trades, "塗装工事")->back(), "12.5");
}

TEST(CostSheetPages, BlocksFlowOntoPagesWithTheirCaptionsRepeated) {
  // 40 more trades: 42 trade rows. Portrait, the first page holds the heading, the
  // captions and 29 of them; landscape 17, then 23 and the rest with the welfare heading
  // and two insurances, whose other five go to a third page.
  const struct {
    int trades;
    bool landscape;
    int pages;
    const char* secondOpens;
  } cases[] = {{0, false, 1, ""}, {0, true, 2, "■工程表"}, {40, false, 2, "工種"}, {40, true, 3, "工種"}};
  for (const auto& c : cases) {
    const std::string what = std::to_string(c.trades) + (c.landscape ? " landscape" : " portrait");
    qmtest::CostDocument d(c.trades);
    const CostSheet sheet = MakeCostSheet(d.Doc(), d.Config(), c.landscape);
    ASSERT_EQ(static_cast<int>(sheet.pages.size()), c.pages) << what;
    if (c.pages > 1) {
      EXPECT_EQ(sheet.pages[1].front().cells.front(), c.secondOpens) << what;
    }
    const RowsPerPage& held = RowsOf(TChartType::tcZairyouhiUtiwake, c.landscape);
    for (std::size_t p = 0; p < sheet.pages.size(); ++p) {
      const std::vector<CostRow>& rows = sheet.pages[p];
      EXPECT_LE(static_cast<int>(rows.size()), p == 0 ? held.first : held.middle) << what;
      // A heading never ends a page: its captions and a first row follow it.
      for (std::size_t r = 0; r < rows.size(); ++r)
        EXPECT_TRUE(rows[r].kind != CostRowKind::Heading || r + 2 < rows.size()) << what << " page " << p + 1;
    }
  }
}

TEST(CostSheetPages, TheJobPrintsTheSheetWithoutTheOptionsItDoesNotOffer) {
  qmtest::CostDocument d(40);
  TPrintMitsuOptions& o = d.Sources().settings.options;
  o.PrintGrandTotalFrame = o.PrintBank = o.PrintCopy = true;
  const PrintJob job = PrintJob::Chart(d.Sources(), TChartType::tcZairyouhiUtiwake);
  ASSERT_NE(job.CostSheetSources(), nullptr);
  ASSERT_EQ(job.PageCount(), 4);  // two pages, then the copy set
  const PageImage first = job.MakePage(0);
  EXPECT_EQ(qmtest::OpsWith(first, "\"材料費等内訳書\"").size(), 1u);
  EXPECT_EQ(qmtest::OpsWith(job.MakePage(2), "\"材料費等内訳書(控)\"").size(), 1u);
  EXPECT_TRUE(qmtest::OpsWith(first, "合計金額").empty());
  EXPECT_EQ(qmtest::OpsWith(first, "山田邸外壁改修工事").size(), 1u);
  EXPECT_TRUE(qmtest::OpsWith(job.MakePage(1), "材料費等内訳書").empty());
  d.Doc().SetTotalClaimMode(true);
  EXPECT_THROW(PrintJob::Chart(d.Sources(), TChartType::tcZairyouhiUtiwake), Error);
}

// Every text of every page stays in its cell, and the pages are what the goldens hold:
// the sample with a trade too long for its cell in both orientations, and 40 more trades
// on two portrait pages.
TEST(CostSheetPages, PageOperationGoldensInBothOrientations) {
  std::string all;
  for (const auto& [trades, landscape] : {std::pair{0, false}, std::pair{0, true}, std::pair{40, false}}) {
    qmtest::CostDocument d(trades);
    if (trades == 0)
      d.AddLine("解体", "1", "80000", "既存外壁材の撤去および産業廃棄物の収集運搬処分工事", CostKind::MaterialLabor, "",
                "60000", "4");
    d.Sources().settings.options.PrintDirection = landscape;
    const PrintJob job = PrintJob::Chart(d.Sources(), TChartType::tcZairyouhiUtiwake);
    for (int p = 0; p < job.PageCount(); ++p) {
      const std::string what =
          std::to_string(trades) + (landscape ? " landscape" : " portrait") + " page " + std::to_string(p + 1);
      const PageImage page = job.MakePage(p);
      EXPECT_EQ(qmtest::TextsOutsideTheirCells(page, what), std::vector<std::string>{});
      all += "== " + what + "\n" + page.Describe();
    }
  }
  qmtest::ExpectGolden(all, "print/cost_sheet.ops");
}

}  // namespace
}  // namespace qm
