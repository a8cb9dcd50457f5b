// Texts wider than their label in the PDF: condensed with Tz, set smaller and cut like the
// printed pages; figures whole; the right margin of every page white when rendered.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QRectF>
#include <QTemporaryDir>

#include "pdf/chart_pdf.h"
#include "pdf/report.h"
#include "pdf/slip_pdf.h"
#include "print/document_kinds.h"
#include "support/golden.h"
#include "support/pdf_tools.h"
#include "support/random_documents.h"

namespace qm::pdf {
namespace {

using qmtest::ExpectValidPdf;
using qmtest::PdfText;
using qmtest::RunTool;

std::string Repeat(const std::string& unit, int times) {
  std::string s;
  for (int i = 0; i < times; ++i) s += unit;
  return s;
}

// The content stream of the first page of a file this writer made (streams are stored as
// they are).
std::string FirstStream(const QString& path) {
  const std::string bytes = qmtest::ReadFileBytes(path);
  const std::size_t start = bytes.find("stream\r\n") + 8;
  return bytes.substr(start, bytes.find("endstream", start) - start);
}

class PdfFittingTest : public ::testing::Test {
 protected:
  // One label of `width` points at 10 points, as wide as need be for nothing else.
  // Operating settings and company profiles as a fresh data folder has them.
  struct Settings {
    explicit Settings(const QTemporaryDir& dir)
        : config(dir.filePath("img").toStdString()), companies(dir.filePath("img").toStdString()) {
      QDir(dir.path()).mkdir("img");
      config.LoadConfig(dir.filePath("conf.ini").toStdString());
      companies.LoadConfig(dir.filePath("conf.ini").toStdString());
    }
    TMxConfigInfo config;
    TMxCampanyInfoManager companies;
  };

  QString WriteLabel(const std::string& caption, int width, TPdfAlignment alignment = TPdfAlignment::taLeftJustify,
                     int lineRoom = 0) {
    TPRPage page("Page", 595, 842);
    auto& panel = page.Add(std::make_unique<TPRLayoutPanel>("Panel"));
    panel.Width = 595, panel.Height = 842;
    auto& label = panel.Add(std::make_unique<TPRLabel>("L"));
    label.Left = 100, label.Top = 100, label.Width = width, label.Height = 12;
    label.FontSize = 10;
    label.Alignment = alignment;
    label.Caption = caption;
    label.LineRoom = lineRoom;
    TPReport report(qmtest::PinnedClock());
    report.FileName = dir_.filePath("label.pdf").toStdString();
    report.BeginDoc();
    report.Print(page);
    report.EndDoc();
    return QString::fromStdString(report.FileName);
  }

  QTemporaryDir dir_;
};

TEST_F(PdfFittingTest, ALabelThatFitsHasNoScalingAndOneThatDoesNotIsCondensedThenRestored) {
  const QString fits = WriteLabel("見積", 100);
  EXPECT_EQ(FirstStream(fits).find(" Tz\n"), std::string::npos);

  // 20 full-width characters at 10 points are 200 points; in 150 they are condensed
  // to 75 % at the same size, and the scaling is set back after the text.
  const QString path = WriteLabel(Repeat("工", 20), 150);
  ExpectValidPdf(path);
  const std::string stream = FirstStream(path);
  const std::size_t condensed = stream.find("75 Tz\n");
  ASSERT_NE(condensed, std::string::npos) << stream;
  const std::size_t shown = stream.find("Tj\n", condensed);
  ASSERT_NE(shown, std::string::npos);
  EXPECT_NE(stream.find("100 Tz\n", shown), std::string::npos) << stream;
  EXPECT_TRUE(PdfText(path).contains(QString::fromStdString(Repeat("工", 20))));
}

TEST_F(PdfFittingTest, AFigureIsNeverCutAndATextIsCutAtACharacter) {
  // The figure needs more than the floors give (19 bytes at 7 points and 60 %: 40
  // points into 30): whole, smaller, ending at the label's right edge.
  const QString figure = WriteLabel("123,456,789,012,345", 30, TPdfAlignment::taRightJustify);
  ExpectValidPdf(figure);
  EXPECT_TRUE(PdfText(figure).contains("123,456,789,012,345")) << PdfText(figure).toStdString();
  EXPECT_NE(FirstStream(figure).find("60 Tz\n"), std::string::npos);

  // 60 full-width characters into 150 points of a one-line label: at 7 points and 60 %,
  // 35 fit, the last of them the "…" that says the text is cut.
  const QString text = WriteLabel(Repeat("基", 30) + Repeat("礎", 30), 150);
  ExpectValidPdf(text);
  const QString read = PdfText(text);
  EXPECT_TRUE(read.contains(QString::fromStdString(Repeat("基", 30) + Repeat("礎", 4) + "…"))) << read.toStdString();
  EXPECT_FALSE(read.contains(QString::fromStdString(Repeat("礎", 5)))) << read.toStdString();
}

// Ink in the last `marginMm` of the first page of a PDF, rendered by pdftoppm.
int InkInRightMargin(const QString& pdf, double marginMm, const QString& workDir) {
  const QString prefix = workDir + "/render";
  const qmtest::ToolResult r = RunTool("pdftoppm", {"-r", "50", "-f", "1", "-l", "1", "-png", "-singlefile", pdf, prefix});
  EXPECT_EQ(r.exit, 0) << r.out.toStdString();
  const QImage image(prefix + ".png");
  EXPECT_FALSE(image.isNull());
  const int from = image.width() - static_cast<int>(marginMm / 25.4 * 50);
  int inked = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = from; x < image.width(); ++x)
      if (qGray(image.pixel(x, y)) < 250) ++inked;
  return inked;
}

TEST_F(PdfFittingTest, LongTextsOfAnEstimateStayInsideThePrintableWidth) {
  TMxConfigInfo config(dir_.filePath("img").toStdString());
  TMxCampanyInfoManager companies(dir_.filePath("img").toStdString());
  QDir(dir_.path()).mkdir("img");
  config.LoadConfig(dir_.filePath("conf.ini").toStdString());
  companies.LoadConfig(dir_.filePath("conf.ini").toStdString());
  companies.CampanyInfoArray(0).SetCampanyName1(Repeat("会", 40));
  companies.CampanyInfoArray(0).SetAddress1(Repeat("所", 30));
  TMxEstimateObjectList doc;
  doc.SetTaxRate(Currency::FromYen(10));
  doc.CustomerInfo().SetCustomerName1(Repeat("顧", 40));
  doc.CustomerInfo().SetAddress1(Repeat("住", 30));
  const struct {
    std::string name, note;
    long long price;
  } lines[] = {{Repeat("工", 60), Repeat("備考", 50), 1000}, {"大きな金額", "", 123456789012345}};
  for (const auto& l : lines) {
    auto line = std::make_unique<TMxEstimateObject>();
    line->SetName(l.name);
    line->SetNote(l.note);
    line->SetFreeEdit(Repeat("自", 15));
    line->SetNum(Currency::FromYen(1));
    line->SetPrice(Currency::FromYen(l.price));
    line->SetCost(Currency::FromYen(l.price));
    line->DoCalc();
    doc.Add(std::move(line));
  }
  doc.DoCalc();
  doc.SetEtcStr(Repeat("備考欄", 40));
  ChartPageSources src;
  src.doc = &doc;
  src.config = &config;
  src.companies = &companies;
  src.settings.tax = DeriveTaxChoice(doc);
  for (bool landscape : {false, true}) {
    src.settings.options.PrintDirection = landscape;
    const QString path = dir_.filePath(landscape ? "wide.pdf" : "tall.pdf");
    PrintPDFChart(PrintJob::Chart(src, TChartType::tcMitumori), path.toStdString());
    ExpectValidPdf(path);
    EXPECT_NE(FirstStream(path).find(" Tz\n"), std::string::npos);
    const QString text = PdfText(path);
    EXPECT_TRUE(text.contains("123,456,789,012,345")) << text.toStdString();
    EXPECT_EQ(InkInRightMargin(path, 10, dir_.path()), 0) << (landscape ? "landscape" : "portrait");
  }
}

// A label with the room of two lines: the golden content stream of a name on two lines,
// and of one cut on two lines.
TEST_F(PdfFittingTest, ALabelWithRoomForTwoLinesWritesThemAboutItsMiddle) {
  std::string streams;
  for (const std::string& caption : {Repeat("工", 20), Repeat("工", 100)}) {
    const QString path = WriteLabel(caption, 111, TPdfAlignment::taLeftJustify, 13);
    ExpectValidPdf(path);
    streams += FirstStream(path) + "==\n";
  }
  qmtest::ExpectGolden(streams, "pdf/two_line_label.stream");
  const QString whole = WriteLabel(Repeat("工", 20), 111, TPdfAlignment::taLeftJustify, 13);
  EXPECT_TRUE(PdfText(whole).remove('\n').contains(QString::fromStdString(Repeat("工", 20))));
}

// Names of every length from 1 to 90 characters in the item name column of a PDF: each
// either reads whole (on one or two lines, in the order written) or is cut and says so
// with "…"; every name that two lines at the smallest lettering hold is whole.
TEST_F(PdfFittingTest, NoCharacterOfANameThatFitsInTwoLinesIsLost) {
  Settings settings(dir_);
  TMxConfigInfo& config = settings.config;
  TMxCampanyInfoManager& companies = settings.companies;
  const std::string unit = "付帯部塗装雨樋破風板軒天水切り";  // 15 characters
  const auto nameOf = [&](int length) {
    std::string name;
    for (int i = 0; i < length; ++i) name += unit.substr(static_cast<std::size_t>(i % 15) * 3, 3);
    return name;
  };
  ChartPageSources src;
  TMxEstimateObjectList doc;
  src.doc = &doc;
  src.config = &config;
  src.companies = &companies;
  src.settings.options.PrintFreeEdit = false;
  src.settings.options.PrintCost = false;
  const QString path = dir_.filePath("names.pdf");
  // Twenty names a document, one a line, each behind a marker line.
  for (int from = 1; from <= 90; from += 20) {
    doc.Clear();
    for (int length = from; length < from + 20 && length <= 90; ++length) {
      auto line = std::make_unique<TMxEstimateObject>();
      line->SetName(nameOf(length));
      line->SetNum(Currency::FromYen(1));
      line->SetPrice(Currency::FromYen(length));
      line->DoCalc();
      doc.Add(std::move(line));
    }
    doc.DoCalc();
    src.settings.tax = DeriveTaxChoice(doc);
    PrintPDFChart(PrintJob::Chart(src, TChartType::tcMitumori), path.toStdString());
    const qmtest::ToolResult raw = RunTool("pdftotext", {"-raw", path, "-"});
    ASSERT_EQ(raw.exit, 0);
    QString text = raw.out;
    text.remove(QRegularExpression("\\s"));
    for (int length = from; length < from + 20 && length <= 90; ++length) {
      const QString name = QString::fromStdString(nameOf(length));
      // Two lines of 111 points at 5 points (the last size two lines take in a label with
      // 13 points of room) and 60 % hold 74 characters; a split may leave one unused.
      if (length <= 72) {
        EXPECT_TRUE(text.contains(name)) << length;
      } else if (!text.contains(name)) {
        EXPECT_TRUE(text.contains(name.left(20))) << length;
        EXPECT_TRUE(text.contains("…")) << length;
      }
    }
  }
}

// The contractor's long item name on the customer's copy: two lines in its cell, read
// whole by poppler (in the order written), MuPDF and Ghostscript, in both orientations.
TEST_F(PdfFittingTest, ALongItemNameReadsWholeInEveryReader) {
  Settings settings(dir_);
  TMxConfigInfo& config = settings.config;
  TMxCampanyInfoManager& companies = settings.companies;
  const std::string name = "付帯部塗装（雨樋・破風板・軒天・水切り）ウレタン3回塗り";
  const std::string remark = "既存塗膜の状態により下塗り材を変更する場合があります";
  TMxEstimateObjectList doc;
  doc.SetTaxRate(Currency::FromYen(10));
  auto line = std::make_unique<TMxEstimateObject>();
  line->SetName(name);
  line->SetNote(remark);
  line->SetNum(Currency::FromYen(1));
  line->SetItemUnit("式");
  line->SetPrice(Currency::FromYen(185000));
  line->DoCalc();
  doc.Add(std::move(line));
  doc.DoCalc();
  ChartPageSources src;
  src.doc = &doc;
  src.config = &config;
  src.companies = &companies;
  src.settings.tax = DeriveTaxChoice(doc);
  src.settings.options.PrintFreeEdit = false;
  src.settings.options.PrintCost = false;
  const auto squeezed = [](QString text) { return text.remove(QRegularExpression("\\s")); };
  for (bool landscape : {false, true}) {
    SCOPED_TRACE(landscape ? "landscape" : "portrait");
    src.settings.options.PrintDirection = landscape;
    const QString path = dir_.filePath("name.pdf");
    PdfWriteSettings embedded;
    embedded.fonts = PdfFonts::Embed;
    PrintPDFChart(PrintJob::Chart(src, TChartType::tcMitumori), path.toStdString(), embedded);
    ExpectValidPdf(path);
    const qmtest::ToolResult raw = RunTool("pdftotext", {"-raw", path, "-"});
    ASSERT_EQ(raw.exit, 0);
    for (const std::string& whole : {name, remark})
      EXPECT_TRUE(squeezed(raw.out).contains(QString::fromStdString(whole))) << raw.out.toStdString();
    const qmtest::ToolResult mupdf = RunTool("mutool", {"draw", "-F", "txt", "-o", "-", path});
    const qmtest::ToolResult gs =
        RunTool("gs", {"-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=txtwrite", "-sOutputFile=-", path});
    for (const auto* reader : {&mupdf, &gs}) {
      ASSERT_EQ(reader->exit, 0) << reader->out.toStdString();
      const QString text = squeezed(reader->out);
      // The two lines of each cell, wherever the reader puts them.
      for (const char* part : {"付帯部塗装（雨樋", "ウレタン3回塗り", "既存塗膜", "場合があります"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(part))) << part << "\n" << reader->out.toStdString();
    }
  }
}

// The words of every page as a PDF reader places them (pdftotext -bbox), checked against
// the printable width and against each other. Returns a description of each fault.
std::vector<std::string> WordFaults(const QString& pdf, const std::string& where) {
  const qmtest::ToolResult r = RunTool("pdftotext", {"-bbox", pdf, "-"});
  EXPECT_EQ(r.exit, 0) << r.out.toStdString();
  constexpr double kMargin = 10 / 25.4 * 72, kTolerance = 1;
  static const QRegularExpression pageRe(R"re(<page width="([\d.]+)")re");
  static const QRegularExpression wordRe(
      R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
  std::vector<std::string> faults;
  int pageNo = 0;
  for (const QString& pageText : r.out.split("</page>")) {
    const QRegularExpressionMatch page = pageRe.match(pageText);
    if (!page.hasMatch()) continue;
    ++pageNo;
    const double width = page.captured(1).toDouble();
    std::vector<std::pair<QRectF, QString>> words;
    for (auto it = wordRe.globalMatch(pageText); it.hasNext();) {
      const QRegularExpressionMatch w = it.next();
      const QRectF box(QPointF(w.captured(1).toDouble(), w.captured(2).toDouble()),
                       QPointF(w.captured(3).toDouble(), w.captured(4).toDouble()));
      const std::string at = where + " page " + std::to_string(pageNo) + ": \"" + w.captured(5).left(12).toStdString() +
                             "\" " + std::to_string(box.left()) + "-" + std::to_string(box.right());
      if (box.left() < kMargin - kTolerance || box.right() > width - kMargin + kTolerance)
        faults.push_back(at + " outside the printable width");
      // The tick of a FAX request is drawn large over its box, by design touching the
      // caption beside it.
      if (w.captured(5) == "Ｖ") continue;
      for (const auto& [other, text] : words) {
        const QRectF shared = other.intersected(box);
        if (shared.width() > kTolerance && shared.height() > std::min(other.height(), box.height()) / 2)
          faults.push_back(at + " over \"" + text.left(12).toStdString() + "\"");
      }
      words.emplace_back(box, w.captured(5));
    }
  }
  EXPECT_GT(pageNo, 0) << where;
  return faults;
}

TEST_F(PdfFittingTest, NoWordOfAnyPdfKindLeavesThePrintableWidthOrLiesOverAnother) {
  Settings settings(dir_);
  TMxConfigInfo& config = settings.config;
  TMxCampanyInfoManager& companies = settings.companies;
  config.SetCurrencyMark("￥");
  TMxEstimateObjectList doc;
  TMxItemObjectList items;
  TMxCustomerObjectList customers;
  TFormPDFBase base;
  for (unsigned seed = 1; seed <= 4; ++seed) {
    qmtest::RandomTexts r(seed);
    qmtest::FillDocument(r, doc, companies);
    qmtest::FillMasters(r, items, customers);
    ChartPageSources chart;
    chart.doc = &doc;
    chart.config = &config;
    chart.companies = &companies;
    chart.settings.options = qmtest::RandomChartOptions(r);
    chart.settings.tax = DeriveTaxChoice(doc);
    SlipSources slip;
    slip.doc = &doc;
    slip.config = &config;
    slip.companies = &companies;
    ListSources lists;
    lists.doc = &doc;
    lists.config = &config;
    lists.items = &items;
    lists.customers = &customers;
    const std::string where = "seed " + std::to_string(seed);
    const QString path = dir_.filePath("random.pdf");
    const auto check = [&](const PrintJob& job, const std::string& what) {
      WritePdf(base, job, path.toStdString());
      EXPECT_EQ(WordFaults(path, where + " " + what), std::vector<std::string>{});
    };
    for (const DocumentKind& kind : DocumentKinds()) {
      if (kind.family != KindFamily::Estimate) continue;
      for (bool landscape : {false, true}) {
        chart.settings.options.PrintDirection = landscape;
        check(PrintJob::Chart(chart, kind.kind), std::string(kind.cliName) + (landscape ? " landscape" : ""));
      }
    }
    check(PrintJob::Receipt(slip, qmtest::RandomReceiptOptions(r)), "receipt");
    check(PrintJob::TotalClaim(slip, qmtest::RandomTotalClaimOptions(r)), "total invoice");
    check(PrintJob::FaxSender(slip, qmtest::RandomFaxOptions(r)), "fax");
    check(PrintJob::ItemList(lists, TPrintListOptions{}), "item list");
    check(PrintJob::CustomerList(lists, TPrintListOptions{}), "customer list");
  }
}

}  // namespace
}  // namespace qm::pdf
