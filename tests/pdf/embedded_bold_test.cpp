// Bold in the embedded form: the regular glyphs as text, grown by a filled form per glyph
// instead of a stroke. The forms grow an outline by half the bold stroke on every side,
// are made once per glyph and document, and every reader draws the bold lines of a page
// with the same weight and reads their text once.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QPainterPath>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <tuple>

#include "base/cp932.h"
#include "pdf/pdf_bold.h"
#include "pdf/report.h"
#include "print/page_font.h"
#include "support/pdf_content.h"
#include "support/pdf_documents.h"
#include "support/pdf_readers.h"
#include "support/pdf_tools.h"

namespace qm::pdf {
namespace {

// A path of m, l, c and h operators, filled by the nonzero rule as the form fills it.
QPainterPath PathOf(const std::string& ops) {
  QPainterPath path;
  path.setFillRule(Qt::WindingFill);
  std::vector<double> n;
  for (const QString& word : QString::fromStdString(ops).split(QRegularExpression("\\s+"), Qt::SkipEmptyParts)) {
    bool number = false;
    const double v = word.toDouble(&number);
    if (number) {
      n.push_back(v);
      continue;
    }
    if (word == "m" && n.size() == 2) path.moveTo(n[0], n[1]);
    else if (word == "l" && n.size() == 2) path.lineTo(n[0], n[1]);
    else if (word == "c" && n.size() == 6) path.cubicTo(n[0], n[1], n[2], n[3], n[4], n[5]);
    else if (word == "h") path.closeSubpath();
    n.clear();
  }
  return path;
}

}  // namespace

TEST(EmbeddedBold, AGlyphGrowsByHalfTheBoldStrokeOnEverySide) {
  // The black square: an outline with straight sides.
  const std::uint32_t glyph = PageFont().Glyph(U'\u25A0');
  ASSERT_NE(glyph, 0u);
  const std::string plain = GlyphOutlinePath(PageFont(), glyph, {{0, 0}});
  const std::string bold = GlyphOutlinePath(PageFont(), glyph, BoldOffsets());
  ASSERT_FALSE(plain.empty());
  const auto count = [](const std::string& s, const std::string& op) {
    int n = 0;
    for (std::size_t at = s.find(op); at != std::string::npos; at = s.find(op, at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count(bold, " m\n"), 4 * count(plain, " m\n")) << "four copies of every contour";
  EXPECT_TRUE(bold.ends_with("h\nf\n")) << "one path filled once, by the nonzero rule";
  // The square grown by half the stroke on every side: every corner of the larger square
  // is filled, and nothing beyond it.
  const QRectF square = PathOf(plain).boundingRect();
  EXPECT_GT(square.width(), 500);  // a real glyph, in thousandths of an em
  const double half = 1000 * kBoldStrokeEm / 2;  // 1/48 em
  const QPainterPath grown = PathOf(bold);
  const QRectF outer = square.adjusted(-half, -half, half, half);
  for (const QPointF corner : {outer.topLeft(), outer.topRight(), outer.bottomLeft(), outer.bottomRight()}) {
    const QPointF inside = corner + QPointF(corner.x() < outer.center().x() ? 1 : -1, corner.y() < outer.center().y() ? 1 : -1);
    const QPointF beyond = corner - (inside - corner) * 2;
    EXPECT_TRUE(grown.contains(inside)) << inside.x() << "," << inside.y();
    EXPECT_FALSE(grown.contains(beyond)) << beyond.x() << "," << beyond.y();
  }
  EXPECT_TRUE(grown.contains(square.center()));
  // A blank has nothing to grow.
  EXPECT_EQ(GlyphOutlinePath(PageFont(), PageFont().Glyph(U' '), BoldOffsets()), "");
}

TEST(EmbeddedBold, OneFormPerGlyphAndDocumentDrawnWhereEachGlyphWent) {
  TPdfDoc doc(qmtest::PinnedClock());
  doc.SetFonts(PdfFonts::Embed);
  doc.NewDoc();
  doc.AddPage();
  TPdfCanvas& c = doc.Canvas();
  c.SetFont("Gothic,Bold", 20);
  c.SetCharSpace(2);
  c.SetHorizontalScaling(50);
  c.BeginText();
  c.MoveTextPoint(100, 700);
  c.ShowText(cp932::Encode("見 見").bytes);  // 見, a blank and 見 again
  c.MoveTextPoint(0, -30);
  c.ShowText(cp932::Encode("A").bytes);
  c.EndText();
  const std::string& contents = static_cast<TPdfStream*>(c.Page()->ValueByName("Contents"))->Stream();
  const std::string mi = "/Bold0-" + std::to_string(PageFont().Glyph(U'\u898B')) + " Do";
  const std::string a = "/Bold0-" + std::to_string(PageFont().Glyph(U'A')) + " Do";
  // Advances are scaled with the spacing: (20 + 2) × 0.5 = 11 for 見, (10 + 2) × 0.5 = 6
  // for the blank, which has no form.
  EXPECT_NE(contents.find("ET\nq\n10 0 0 20 100 700 cm\n" + mi + "\nQ\nq\n10 0 0 20 117 700 cm\n" + mi +
                          "\nQ\nq\n10 0 0 20 100 670 cm\n" + a + "\nQ\n"),
            std::string::npos)
      << contents;
  const TPdfDictionary* forms = c.Page()->PdfDictionaryByName("Resources")->PdfDictionaryByName("XObject");
  const auto* form = dynamic_cast<const TPdfStream*>(forms->ValueByName(mi.substr(1, mi.size() - 4)));
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->Attributes().PdfNameByName("Subtype")->Value(), "Form");
  std::string matrix;
  form->Attributes().ValueByName("Matrix")->WriteToStream(matrix);
  EXPECT_EQ(matrix, "[0.001 0 0 0.001 0 0 ]");
  EXPECT_EQ(&doc.BoldGlyphs().Form(PageFont(), 0x8CA9), &doc.BoldGlyphs().Form(PageFont(), 0x8CA9));
  EXPECT_EQ(doc.BoldGlyphs().Form(PageFont(), 0x8CA9).second, form) << "見 once, though shown twice";
  // A regular face draws no form.
  c.SetFont("Gothic", 20);
  const std::size_t before = contents.size();
  c.BeginText();
  c.ShowText("A");
  c.EndText();
  EXPECT_EQ(contents.substr(before), "BT\n(A) Tj\nET\n");
}

// Slow: three readers draw whole pages at 200 dpi.
TEST(EmbeddedBoldSlow, EveryReaderDrawsTheBoldLinesWithOneWeightAndReadsThemOnce) {
  constexpr int kDpi = 200;
  qmtest::PdfDocuments docs(3);
  const QString pdf = docs.Write(docs.Estimate(TChartType::tcMitumori, false, true), "bold.pdf", PdfFonts::Embed);
  const qmtest::PageGeometry g = qmtest::ReadPageGeometry(qmtest::PageContents(pdf).front());
  // The title: 24 points, navy.
  std::vector<qmtest::ShownText> lines;
  for (const qmtest::ShownText& t : g.texts)
    if (t.size == 24) lines.push_back(t);
  ASSERT_EQ(lines.size(), 1u);
  for (const qmtest::ShownText& line : lines) {
    int ink[3] = {};
    for (const qmtest::Reader r : qmtest::kReaders) {
      const QImage page = qmtest::RenderPdfPageSmooth(r, pdf, 1, kDpi);
      ASSERT_FALSE(page.isNull()) << qmtest::ReaderName(r);
      const double k = kDpi / 72.0, height = page.height() / k;
      // The line's box with room for the grown glyphs.
      const QRect box(QPoint(static_cast<int>((line.left - 2) * k), static_cast<int>((height - line.top - 2) * k)),
                      QPoint(static_cast<int>((line.right + 2) * k), static_cast<int>((height - line.bottom + 2) * k)));
      int& dark = ink[static_cast<int>(r)];
      for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x) dark += qGray(page.pixel(x, y)) < 96;
    }
    const std::string what = std::to_string(static_cast<int>(line.size)) + "-point line \"" + cp932::Decode(line.sjis) +
                             "\": poppler " + std::to_string(ink[0]) + ", MuPDF " + std::to_string(ink[1]) +
                             ", Ghostscript " + std::to_string(ink[2]);
    std::printf("ink of the %s\n", what.c_str());
    const auto [least, most] = std::minmax({ink[0], ink[1], ink[2]});
    EXPECT_GT(least, 1000) << what;
    EXPECT_LE(most, least * 1.10) << what;
    EXPECT_NEAR(ink[2], ink[0], ink[0] * 0.10) << what;
  }
  // The bold lines are read once, by every extractor.
  for (const qmtest::Reader r : qmtest::kReaders) {
    const QString text = qmtest::ExtractPdfText(r, pdf);
    EXPECT_EQ(text.count("御見積金額"), 1) << qmtest::ReaderName(r) << "\n" << text.toStdString();
    EXPECT_EQ(text.count(QRegularExpression("御\\s*見\\s*積\\s*書")), 1) << qmtest::ReaderName(r);
    EXPECT_EQ(text.count("山田建設株式会社"), 1) << qmtest::ReaderName(r);
  }
}

TEST(EmbeddedBoldSlow, EveryReaderAddsTheSameWeightToBold) {
  // The same line set bold and regular, on two pages.
  const auto write = [](bool bold) {
    TPRPage page("Page", 595, 842);
    auto& panel = page.Add(std::make_unique<TPRLayoutPanel>("Panel"));
    panel.Width = 595, panel.Height = 842;
    auto& label = panel.Add(std::make_unique<TPRLabel>("Line"));
    label.Left = 50, label.Top = 100, label.Width = 500, label.Height = 24, label.FontSize = 24, label.FontBold = bold;
    label.Caption = "御見積金額 ￥1,234,567-";
    TPReport report(qmtest::PinnedClock());
    report.SetFonts(PdfFonts::Embed);
    report.FileName.clear();
    report.BeginDoc();
    report.Print(page);
    return report.EndDoc();
  };
  QTemporaryDir dir;
  const QString regular = dir.filePath("regular.pdf"), bold = dir.filePath("bold.pdf");
  for (const auto& [path, isBold] : {std::pair{regular, false}, std::pair{bold, true}}) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    const std::string bytes = write(isBold);
    f.write(bytes.data(), static_cast<qint64>(bytes.size()));
  }
  // Each reader draws a little heavier or lighter than another; what bold adds to its own
  // regular drawing is the same in all of them.
  std::vector<double> ratios;
  std::string figures;
  for (const qmtest::Reader r : qmtest::kReaders) {
    int ink[2] = {};
    for (int i = 0; i < 2; ++i) {
      const QImage page = qmtest::RenderPdfPageSmooth(r, i ? bold : regular, 1, 200);
      ASSERT_FALSE(page.isNull()) << qmtest::ReaderName(r);
      for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) ink[i] += qmtest::IsBlackInk(page.pixel(x, y));
    }
    ratios.push_back(static_cast<double>(ink[1]) / std::max(1, ink[0]));
    figures += std::string(qmtest::ReaderName(r)) + ": regular " + std::to_string(ink[0]) + ", bold " +
               std::to_string(ink[1]) + "; ";
  }
  std::printf("%s\n", figures.c_str());
  const auto [least, most] = std::minmax_element(ratios.begin(), ratios.end());
  // The grown outlines add a 24th of an em to strokes of about a tenth.
  EXPECT_GT(*least, 1.25) << figures;
  EXPECT_LT(*most, 2.2) << figures;
  EXPECT_LE(*most, *least * 1.05) << figures;
}

}  // namespace qm::pdf
