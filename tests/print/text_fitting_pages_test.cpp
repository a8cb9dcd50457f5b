// Every text of every printed page stays inside its cell and the printable width: goldens
// of the estimate with long texts in both orientations and every column choice, a seeded
// property test over all page kinds, and the rendered page.
#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>

#include "print/chart_page.h"
#include "print/document_kinds.h"
#include "print/list_pages.h"
#include "print/page_canvas.h"
#include "print/page_renderer.h"
#include "print/slip_options.h"
#include "print/slip_pages.h"
#include "print/text_fit.h"
#include "support/images.h"
#include "support/golden.h"
#include "support/page_ops.h"
#include "support/random_documents.h"

namespace qm {
namespace {

using qmtest::TextsOutsideTheirCells;

constexpr int kDpi = 254;  // ten dots a millimetre

std::string Repeat(const std::string& unit, int times) {
  std::string s;
  for (int i = 0; i < times; ++i) s += unit;
  return s;
}

class FittingPagesTest : public ::testing::Test {
 protected:
  FittingPagesTest() : config_(dir_.path().toStdString()), companies_(dir_.path().toStdString()) {
    config_.LoadConfig(dir_.filePath("conf.ini").toStdString());  // no file: every default
    config_.SetCurrencyMark("￥");
    config_.SetSenderFontSize(12);
    config_.SetPrintDecimalPoint(false);
    config_.SetPrintCheckCusCode(true);
    doc_.SetTaxRate(Currency::FromYen(10));
    doc_.SetSlipDateStrYY("令和8");
    doc_.SetSlipDateStrMM("12");
    doc_.SetSlipDateStrDD("9");
    chart_.doc = slip_.doc = lists_.doc = &doc_;
    chart_.config = slip_.config = lists_.config = &config_;
    chart_.companies = slip_.companies = &companies_;
    lists_.items = &items_;
    lists_.customers = &customers_;
    chart_.printerDpiX = chart_.printerDpiY = slip_.printerDpiX = slip_.printerDpiY = kDpi;
    lists_.printerDpiX = lists_.printerDpiY = kDpi;
    chart_.settings.tax = TTaxChoice::Exclusive;
  }

  void AddLine(const std::string& name, long long num, long long price, const std::string& note = "",
               const std::string& freeEdit = "", long long cost = 0) {
    auto line = std::make_unique<TMxEstimateObject>();
    line->SetName(name);
    line->SetNum(Currency::FromYen(num));
    line->SetPrice(Currency::FromYen(price));
    line->SetCost(Currency::FromYen(cost));
    line->SetItemUnit("式");
    line->SetNote(note);
    line->SetFreeEdit(freeEdit);
    line->DoCalc();
    doc_.Add(std::move(line));
  }

  // The cases of the estimate goldens: names of 11, 20 and 60 full-width characters, a
  // remark of 100 characters, a long free item, an amount of 15 digits, and a head with
  // a 40-character company name.
  void LongTextsDocument() {
    AddLine(Repeat("基", 11), 1, 1000);
    AddLine(Repeat("礎", 20), 2, 3000);
    AddLine(Repeat("工", 60), 3, 5000);
    AddLine("備考の長い行", 1, 100, Repeat("備", 50) + Repeat("k", 50));
    AddLine("自由項目の長い行", 1, 100, "", Repeat("自", 12));
    AddLine("大きな金額", 1, 123456789012345, "", "", 123456789012345);
    doc_.DoCalc();
    doc_.SetEtcStr(Repeat("備考欄", 40));
    TMxCustomerObject& cu = doc_.CustomerInfo();
    cu.SetCustomerName1(Repeat("顧", 40));
    cu.SetCustomerNameTitle("御中");
    cu.SetCustomerCode("C01");
    cu.SetAddress1(Repeat("住", 30));
    TMxCampanyInfo& co = companies_.CampanyInfoArray(0);
    co.SetCampanyName1(Repeat("会", 40));
    co.SetAddress1(Repeat("所", 30));
    co.SetTelFax("TEL 03-0000-0000 FAX 03-0000-0001");
  }

  PageImage Chart(TChartType kind, int pageType, bool landscape, int maxPage = 1, int nowPage = 1) {
    return MakeMetaFileChartPrinter(chart_, kind, pageType, landscape ? 1 : 0, maxPage, nowPage, false, true);
  }

  QTemporaryDir dir_;
  TMxConfigInfo config_;
  TMxCampanyInfoManager companies_;
  TMxEstimateObjectList doc_;
  TMxItemObjectList items_;
  TMxCustomerObjectList customers_;
  ChartPageSources chart_;
  SlipSources slip_;
  ListSources lists_;
};

TEST_F(FittingPagesTest, EstimateGoldensInBothOrientationsAndEveryColumnChoice) {
  LongTextsDocument();
  std::string all;
  for (const auto& [kind, landscape] : {std::pair{TChartType::tcMitumori, false}, std::pair{TChartType::tcMitumori, true},
                                       std::pair{TChartType::tcTankaMitumori, false},
                                       std::pair{TChartType::tcTankaMitumori, true}}) {
    for (int columns = 0; columns < 8; ++columns) {
      TPrintMitsuOptions& o = chart_.settings.options;
      o.PrintFreeEdit = columns & 1;
      o.PrintCost = columns & 2;
      o.PrintNote = columns & 4;
      const PageImage page = Chart(kind, kOnlyPage, landscape);
      all += std::string("== ") + KindOf(kind).cliName + (landscape ? " landscape" : " portrait") + " freeedit=" + std::to_string(o.PrintFreeEdit) +
             " cost=" + std::to_string(o.PrintCost) + " note=" + std::to_string(o.PrintNote) + "\n";
      all += qmtest::Joined(qmtest::OpsWith(page, "text "));
      EXPECT_EQ(TextsOutsideTheirCells(page, "estimate"), std::vector<std::string>{});
    }
  }
  qmtest::ExpectGolden(all, "print/fitting_estimate.ops");
}

TEST_F(FittingPagesTest, WhatFitsIsUntouchedAndWhatDoesNotIsCondensedInItsColumn) {
  LongTextsDocument();
  chart_.settings.options.PrintFreeEdit = false;
  chart_.settings.options.PrintCost = false;
  const PageImage page = Chart(TChartType::tcMitumori, kOnlyPage, false);
  // The name column of the default portrait layout is 40 mm from 15 mm: eleven
  // full-width characters (385 dots) fit between 155 and 545.
  EXPECT_EQ(qmtest::OpsWith(page, Repeat("基", 11)), std::vector<std::string>{"text 155,1165 h=35 #000000 \"" +
                                                                               Repeat("基", 11) + "\""});
  // Twenty (700 dots) would need 56 %, below the 60 % floor: the row (55 dots, less a
  // quarter millimetre at each rule) takes them on two lines of 25-dot lettering, ten
  // characters (250 dots) each, about the row's middle (row 2 from 1210 to 1265).
  EXPECT_EQ(qmtest::OpsWith(page, Repeat("礎", 10)),
            (std::vector<std::string>{"text 155,1212 h=25 #000000 \"" + Repeat("礎", 10) + "\" fit=100% cell=155-545",
                                      "text 155,1237 h=25 #000000 \"" + Repeat("礎", 10) + "\" fit=100% cell=155-545"}));
  // Sixty are two lines at the smallest lettering two lines may take, and whole.
  const std::vector<std::string> sixty = qmtest::OpsWith(page, Repeat("工", 10));
  ASSERT_EQ(sixty.size(), 2u);
  std::string joined;
  for (const std::string& op : sixty) {
    EXPECT_EQ(op.find(" cut"), std::string::npos) << op;
    joined += op.substr(op.find('"') + 1, op.rfind('"') - op.find('"') - 1);
  }
  EXPECT_EQ(joined, Repeat("工", 60));
  // The 15-digit figure, as unit price and as amount, is whole and condensed in its
  // column: 19 bytes (332 dots) into the 240 between the column's rules, half a
  // millimetre in (unit price 82–107 mm, amount 107–132 mm without cost and free item).
  EXPECT_EQ(qmtest::OpsWith(page, "\"123,456,789,012,345\""),
            (std::vector<std::string>{"text 825,1440 h=35 #000000 \"123,456,789,012,345\" fit=72% cell=825-1065",
                                      "text 1075,1440 h=35 #000000 \"123,456,789,012,345\" fit=72% cell=1075-1315"}));
}

// A contractor's long item name and remark, a long construction name, payment condition
// and company name: every character on the page, two lines in the cell, in both
// orientations (the golden holds the operations).
TEST_F(FittingPagesTest, LongNamesRemarksAndHeadFieldsTakeTwoLinesAndKeepEveryCharacter) {
  const std::string name = "付帯部塗装（雨樋・破風板・軒天・水切り）ウレタン3回塗り";
  const std::string remark = "既存塗膜の状態により下塗り材を変更する場合があります";
  const std::string kCompany = "株式会社ベロラ塗装工業 本社営業部 外装リフォーム事業課 施工管理第二グループ 担当 山田";
  AddLine(name, 1, 185000, remark);
  doc_.DoCalc();
  doc_.SetKoujiNameStr("山田様邸外壁屋根塗装工事（足場仮設・高圧洗浄・下地補修・付帯部塗装・シーリング打ち替え・"
                       "ベランダ防水トップコート・雨樋交換・破風板金巻き・産業廃棄物処理を含む）一式");
  doc_.SetKoujiNamePrintCheck(true);
  doc_.SetPayConditionStr("月末締め翌月末日までに銀行振込にてお支払いください。振込手数料は貴社にてご負担願います。");
  doc_.SetPayConditionPrintCheck(true);
  config_.SetPrintHeadKoujiName("工事名称");
  config_.SetPrintHeadCondition("支払条件");
  companies_.CampanyInfoArray(0).SetCampanyName1(kCompany);
  chart_.settings.options.PrintFreeEdit = false;
  chart_.settings.options.PrintCost = false;
  std::string all;
  for (bool landscape : {false, true}) {
    const PageImage page = Chart(TChartType::tcMitumori, kOnlyPage, landscape);
    EXPECT_EQ(TextsOutsideTheirCells(page, "two lines"), std::vector<std::string>{});
    std::string texts;
    for (const PageOp& op : page.Ops())
      if (op.kind == PageOpKind::Text) {
        texts += op.text;
        EXPECT_FALSE(op.cut) << op.text;
      }
    for (const std::string& whole : {name, remark, kCompany})
      EXPECT_NE(texts.find(whole), std::string::npos) << whole << (landscape ? " landscape" : " portrait");
    all += landscape ? "== landscape\n" : "== portrait\n";
    all += qmtest::Joined(qmtest::OpsWith(page, "text "));
  }
  qmtest::ExpectGolden(all, "print/two_line_texts.ops");
}

TEST_F(FittingPagesTest, NoTextOfAnyPageKindLeavesItsCellOrThePrintableWidth) {
  for (unsigned seed = 1; seed <= 12; ++seed) {
    qmtest::RandomTexts r(seed);
    qmtest::FillDocument(r, doc_, companies_);
    qmtest::FillMasters(r, items_, customers_);
    config_.SetPrintDecimalPoint(r.Flip());
    chart_.settings.options = qmtest::RandomChartOptions(r);
    const std::string where = "seed " + std::to_string(seed);
    const auto expectInside = [&](const PageImage& page, const std::string& what) {
      EXPECT_EQ(TextsOutsideTheirCells(page, where + " " + what), std::vector<std::string>{});
    };

    for (const DocumentKind& kind : DocumentKinds()) {
      if (kind.family != KindFamily::Estimate) continue;
      for (bool landscape : {false, true})
        for (int pageType = kOnlyPage; pageType <= kLastPage; ++pageType)
          expectInside(Chart(kind.kind, pageType, landscape, 3, 2),
                       std::string(kind.cliName) + " page " + std::to_string(pageType));
    }
    expectInside(MakeMetaFileReceiptPrinter(slip_, qmtest::RandomReceiptOptions(r), true), "receipt");
    expectInside(MakeMetaFileTotalClaimPrinter(slip_, qmtest::RandomTotalClaimOptions(r), true), "total invoice");
    expectInside(MakeMetaFileFaxSenderPrinter(slip_, qmtest::RandomFaxOptions(r), true), "fax");
    expectInside(MakeMetaFileItemListPrinter(lists_, 1, 1), "item list");
    expectInside(MakeMetaFileCustomerListPrinter(lists_, 1, 1), "customer list");

    // A picture page with its captions.
    doc_.Items(0).Pic().Assign(PictureKind::Png, qmtest::EncodedImage("png", 40, 30));
    doc_.Items(0).SetNote(r.Text(120));
    for (bool landscape : {false, true})
      expectInside(MakeMetaFilePicPrinter(chart_, TChartType::tcMitumori, kOnlyPage, landscape ? 1 : 0, 1, 2, 1, false,
                                          true),
                   "picture page");
  }
}

// The right margin of a rendered page holds no ink.
void ExpectBlankRightOfPrintable(const QImage& image, double printableFraction, const std::string& what) {
  const int from = static_cast<int>(image.width() * printableFraction) + 1;
  int inked = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = from; x < image.width(); ++x)
      if (qGray(image.pixel(x, y)) < 250) ++inked;
  EXPECT_EQ(inked, 0) << what << ": pixels with ink right of the printable width";
}

TEST_F(FittingPagesTest, RenderedPagesKeepTheRightMarginWhite) {
  LongTextsDocument();
  doc_.Items(3).SetNote(Repeat("長い備考", 40));
  chart_.settings.options.PrintFreeEdit = true;
  chart_.settings.options.PrintCost = true;  // the remarks column starts at 177 mm
  for (bool landscape : {false, true}) {
    const PageImage page = Chart(TChartType::tcMitumori, kOnlyPage, landscape);
    const double printable = 1.0 - kPrintMarginMm / (landscape ? 297.0 : 210.0);
    ExpectBlankRightOfPrintable(RenderToImage(page, 0.5), printable, landscape ? "landscape" : "portrait");
  }
}

TEST(FittedTextRendering, EveryCharacterOfACondensedTextShowsInsideItsCell) {
  // Ten "1"s and their blanks, 19 bytes (332 dots at 10 points) in a cell of 250 dots:
  // condensed to 75 %.
  const PageGeometry g = A4Page(kDpi, kDpi, false);
  PageImage page = BlankPage(g);
  Canvas canvas(page, g);
  canvas.TextIn(10, 300, 300, "1 1 1 1 1 1 1 1 1 1", {300, 550, TextAlign::Left, 0});
  ASSERT_EQ(page.Ops().back().scalePercent, 75);
  const QImage image = RenderToImage(page, 1.0);
  // The runs of inked columns along the line: one a digit.
  int runs = 0, firstInk = -1, lastInk = -1;
  bool inRun = false;
  for (int x = 0; x < image.width(); ++x) {
    bool ink = false;
    for (int y = 300; y < 335 && !ink; ++y) ink = qGray(image.pixel(x, y)) < 128;
    if (ink && !inRun) ++runs;
    if (ink) {
      if (firstInk < 0) firstInk = x;
      lastInk = x;
    }
    inRun = ink;
  }
  EXPECT_EQ(runs, 10);
  EXPECT_GE(firstInk, 300);
  EXPECT_LE(lastInk, 550);
}

}  // namespace
}  // namespace qm
