// In the embedded form a text keeps the paper page's gap (0.5 mm) from the rules of its
// cell, at the left of left-aligned texts, the right of figures and both ends of centred
// and condensed ones: read from the content streams of every kind of PDF, seen in
// poppler's drawing, and placed label by label. The first form keeps its texts where
// they always were.
#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <tuple>

#include "base/cp932.h"
#include "pdf/report.h"
#include "support/pdf_content.h"
#include "support/pdf_documents.h"
#include "support/pdf_readers.h"
#include "support/pdf_tools.h"

namespace qm::pdf {
namespace {

using qmtest::PageGeometry;
using qmtest::ShownText;
using qmtest::VerticalRule;

// Written positions keep two decimals.
constexpr double kRounding = 0.01;

std::string Describe(const ShownText& t) {
  char where[64];
  std::snprintf(where, sizeof where, " at %.2f…%.2f", t.left, t.right);
  return "\"" + cp932::Decode(t.sjis) + "\"" + where;
}

// A rule of the text's cell: one along its line whose ink comes near one of its ends,
// outside or inside. A mark set over a box (the FAX sheet's check marks) has the box's
// sides well inside it.
bool RuleOfItsCell(const ShownText& t, const VerticalRule& r) {
  const auto distance = [&](double end) {
    return std::max({0.0, (r.x - r.halfWidth) - end, end - (r.x + r.halfWidth)});
  };
  return qmtest::RunsBeside(t, r) && std::min(distance(t.left), distance(t.right)) < 2 * kTextRuleGap;
}

// Every text that comes closer than the gap to a rule of its cell, with the rule: what a
// reader sees as a text touching its column's line.
std::vector<std::string> TextsOnRules(const QString& pdf, int* neighbours = nullptr) {
  std::vector<std::string> found;
  int page = 0;
  for (const std::string& content : qmtest::PageContents(pdf)) {
    ++page;
    const PageGeometry g = qmtest::ReadPageGeometry(content);
    for (const ShownText& t : g.texts)
      for (const VerticalRule& r : g.rules) {
        if (!RuleOfItsCell(t, r)) continue;
        const double clear = qmtest::Clearance(t, r);
        if (neighbours && clear < 4) ++*neighbours;
        if (clear < kTextRuleGap - kRounding)
          found.push_back("page " + std::to_string(page) + ": " + Describe(t) + ", rule at " + std::to_string(r.x) +
                          ", clear by " + std::to_string(clear));
      }
  }
  return found;
}

class RuleGapTest : public ::testing::Test {
 protected:
  qmtest::PdfDocuments docs_{70};
};

}  // namespace

TEST_F(RuleGapTest, EveryTextOfEveryKindKeepsThePaperGapFromTheRulesOfItsCell) {
  for (const auto& kind : docs_.Kinds()) {
    const QString pdf = docs_.Write(kind.job, QString::fromStdString(kind.name) + ".pdf", PdfFonts::Embed);
    qmtest::ExpectValidPdf(pdf);
    int neighbours = 0;
    const std::vector<std::string> touching = TextsOnRules(pdf, &neighbours);
    EXPECT_TRUE(touching.empty()) << kind.name << ": " << touching.size() << " texts on their rules, first "
                                  << (touching.empty() ? "" : touching.front());
    // The cells' texts do sit beside rules: the check has something to check.
    EXPECT_TRUE(!kind.table || neighbours > 20) << kind.name << ": " << neighbours << " texts beside rules";
  }
}

TEST_F(RuleGapTest, TheFirstFormKeepsItsTextsOnTheRules) {
  // Nothing moves in the first form: its cell texts still start and end on the lines.
  const QString pdf = docs_.Write(docs_.Estimate(TChartType::tcMitumori, false, true), "system.pdf", PdfFonts::System);
  EXPECT_GT(TextsOnRules(pdf).size(), 100u);
}

TEST_F(RuleGapTest, PopplerLeavesThePixelsBesideTheRulesClearInTextRows) {
  constexpr int kDpi = 144;
  constexpr double k = kDpi / 72.0;
  const auto inkBesideRules = [&](const QString& pdf, int* checked) {
    const QImage image = qmtest::RenderPdfPage(qmtest::Reader::Poppler, pdf, 1, kDpi);
    EXPECT_FALSE(image.isNull());
    const double height = image.height() / k;
    const PageGeometry g = qmtest::ReadPageGeometry(qmtest::PageContents(pdf).front());
    int ink = 0;
    for (const ShownText& t : g.texts)
      for (const VerticalRule& r : g.rules) {
        if (!RuleOfItsCell(t, r)) continue;
        // The column of pixels just outside the rule's ink, on the text's side (a
        // hairline is drawn a pixel wide).
        const double half = std::max(r.halfWidth * k, 1.0);
        const int x = r.x < (t.left + t.right) / 2 ? static_cast<int>(std::ceil(r.x * k + half))
                                   : static_cast<int>(std::floor(r.x * k - half)) - 1;
        const int top = static_cast<int>(std::ceil((height - std::min(t.top, r.top)) * k));
        const int bottom = static_cast<int>(std::floor((height - std::max(t.bottom, r.bottom)) * k));
        for (int y = top; y < bottom; ++y) {
          ++*checked;
          if (qRed(image.pixel(x, y)) < 192 && qGreen(image.pixel(x, y)) < 192 && qBlue(image.pixel(x, y)) < 192) ++ink;
        }
      }
    return ink;
  };
  for (const auto& [name, job] :
       {std::pair{"estimate", docs_.Estimate(TChartType::tcMitumori, false, true)},
        std::pair{"estimate landscape", docs_.Estimate(TChartType::tcMitumori, true, false)}}) {
    int checked = 0;
    const QString embedded = docs_.Write(job, QString(name) + ".pdf", PdfFonts::Embed);
    EXPECT_EQ(inkBesideRules(embedded, &checked), 0) << name;
    EXPECT_GT(checked, 500) << name;
    // The same pixels of the first form, whose texts touch the rules, hold ink.
    const QString system = docs_.Write(job, QString(name) + "-system.pdf", PdfFonts::System);
    checked = 0;
    EXPECT_GT(inkBesideRules(system, &checked), 100) << name;
  }
}

// One label at a time beside two rules 60 points apart, in both forms.
class LabelBesideRulesTest : public ::testing::Test {
 protected:
  // The caption's text as written: in the embedded form, and the first form's.
  std::pair<ShownText, ShownText> Written(const std::string& caption, TPdfAlignment alignment, int left = 100,
                                          int width = 60) {
    ShownText shown[2];
    for (const PdfFonts form : {PdfFonts::Embed, PdfFonts::System}) {
      TPRPage page("Page", 595, 842);
      auto& panel = page.Add(std::make_unique<TPRLayoutPanel>("Panel"));
      panel.Width = 595, panel.Height = 842;
      for (const int x : {100, 160}) {
        auto& rule = panel.Add(std::make_unique<TPRRect>("Rule" + std::to_string(x)));
        rule.Left = x, rule.Top = 100, rule.Width = 1, rule.Height = 40, rule.LineWidth = 1;
      }
      auto& label = panel.Add(std::make_unique<TPRLabel>("Label"));
      label.Left = left, label.Top = 110, label.Width = width, label.Height = 10, label.FontSize = 10;
      label.Alignment = alignment;
      label.Caption = caption;
      TPReport report(qmtest::PinnedClock());
      report.SetFonts(form);
      report.FileName.clear();
      report.BeginDoc();
      report.Print(page);
      const std::string pdf = report.EndDoc();
      const std::size_t start = pdf.find("stream\r\n", pdf.find("/Contents")) + 8;
      const PageGeometry g = qmtest::ReadPageGeometry(pdf.substr(start, pdf.find("endstream", start) - start));
      EXPECT_EQ(g.texts.size(), 1u) << caption;
      if (!g.texts.empty()) shown[form == PdfFonts::Embed ? 0 : 1] = g.texts.front();
    }
    return {shown[0], shown[1]};
  }
  // The room between the rules' ink, less the gap.
  const double lo_ = 100.5 + kTextRuleGap, hi_ = 159.5 - kTextRuleGap;
};

TEST_F(LabelBesideRulesTest, TextsMoveOffTheirRulesAndNoFurther) {
  const struct {
    const char* caption;
    TPdfAlignment alignment;
    double left;  // where the embedded form starts the text
  } cases[] = {
      {"付帯部塗装", TPdfAlignment::taLeftJustify, 100.5 + kTextRuleGap},        // was on the left rule
      {"185,000", TPdfAlignment::taRightJustify, 159.5 - kTextRuleGap - 35},    // was on the right rule
      {"1", TPdfAlignment::taRightJustify, 159.5 - kTextRuleGap - 5},
      {"数量", TPdfAlignment::taCenter, 120},                                     // clear already: stays
  };
  for (const auto& c : cases) {
    const auto [embedded, system] = Written(c.caption, c.alignment);
    EXPECT_NEAR(embedded.left, c.left, kRounding) << c.caption;
    EXPECT_NEAR(embedded.right - embedded.left, system.right - system.left, kRounding) << c.caption << ": not condensed";
  }
  // The first form writes them as it always did: on the rules.
  EXPECT_EQ(Written("付帯部塗装", TPdfAlignment::taLeftJustify).second.left, 100);
  EXPECT_EQ(Written("185,000", TPdfAlignment::taRightJustify).second.right, 160);
}

TEST_F(LabelBesideRulesTest, ATextThatFilledItsCellIsCondensedBetweenTheGaps) {
  // Six full-width characters fill the 60 points exactly; twelve overflow them.
  for (const char* caption : {"外壁塗装工事", "外壁高圧洗浄および下地調整"})
    for (const TPdfAlignment a : {TPdfAlignment::taLeftJustify, TPdfAlignment::taRightJustify, TPdfAlignment::taCenter}) {
      const ShownText t = Written(caption, a).first;
      EXPECT_GE(t.left, lo_ - kRounding) << caption << " " << static_cast<int>(a);
      EXPECT_LE(t.right, hi_ + kRounding) << caption << " " << static_cast<int>(a);
      EXPECT_GT(t.right - t.left, (hi_ - lo_) * 0.9) << caption << ": condensed, not cut short";
    }
}

TEST_F(LabelBesideRulesTest, LabelsAwayFromRulesStayWhereTheyWere) {
  // A label between the rules that touches neither, and a centred title fitted to its
  // text elsewhere: both written as in the first form.
  for (const auto& [left, width, alignment] :
       {std::tuple{110, 40, TPdfAlignment::taLeftJustify}, std::tuple{300, 50, TPdfAlignment::taCenter}}) {
    const auto [embedded, system] = Written("御見積書", alignment, left, width);
    EXPECT_EQ(embedded.left, system.left) << left;
    EXPECT_EQ(embedded.right, system.right) << left;
  }
}

}  // namespace qm::pdf
