// The 材料費等内訳書 as PDF: both forms carry every figure of the sheet on the pages it
// lays out, and an issued sheet is kept in the archive.
#include "pdf/cost_pdf.h"

#include <gtest/gtest.h>

#include <QFile>

#include "archive/issue_facts.h"
#include "pdf/slip_pdf.h"
#include "support/cost_documents.h"
#include "support/pdf_tools.h"

namespace qm::pdf {
namespace {

constexpr TChartType kKind = TChartType::tcZairyouhiUtiwake;

// Every template row is filled: 40 more trades fill the first page of both orientations
// and the second landscape one to their last row.
TEST(CostPdf, BothFormsCarryEveryFigureOnEveryPage) {
  for (const bool landscape : {false, true})
    for (const PdfFonts form : {PdfFonts::Embed, PdfFonts::System}) {
      qmtest::CostDocument d(40);
      d.Sources().settings.options.PrintDirection = landscape;
      const PrintJob job = PrintJob::Chart(d.Sources(), kKind);
      const std::string what = std::string(landscape ? "landscape" : "portrait") +
                               (form == PdfFonts::Embed ? " embedded" : " original");
      const QString path = d.Path("cost.pdf");
      TFormPDFBase base;
      PdfWriteSettings settings;
      settings.fonts = form;
      const std::string bytes = WritePdf(base, job, path.toStdString(), settings);
      EXPECT_EQ(bytes, qmtest::ReadFileBytes(path)) << what;
      qmtest::ExpectValidPdf(path);
      EXPECT_EQ(bytes.rfind(form == PdfFonts::Embed ? "%PDF-1.3" : "%PDF-1.2", 0), 0u) << what;
      ASSERT_EQ(qmtest::PdfPageCount(path), job.PageCount()) << what;
      EXPECT_EQ(qmtest::PdfPageSize(path, 1), landscape ? "842 x 595" : "595 x 842") << what;
      qmtest::ExpectEveryFigure(*job.CostSheetSources()->sheet, qmtest::PdfText(path), what);
      // The head on the first page only, the page numbers on both.
      EXPECT_TRUE(qmtest::PdfText(path, 1).contains("山田邸外壁改修工事")) << what;
      EXPECT_FALSE(qmtest::PdfText(path, 2).contains("山田建設株式会社")) << what;
      EXPECT_TRUE(qmtest::PdfText(path, job.PageCount()).contains(
          QString("( %1 / %1 )").arg(job.PageCount())))
          << what;
    }
}

// Written by PDF出力 or printed, the sheet is an issued document: its PDF and a record of
// the sheet's total of the trades, without tax.
TEST(CostPdf, AnIssuedSheetIsKeptWithItsTotal) {
  qmtest::CostDocument d;
  const PrintJob job = PrintJob::Chart(d.Sources(), kKind);
  TFormPDFBase base;
  const std::string pdf = WritePdf(base, job, std::string());
  archive::IssueArchive archive{DataFolder(d.Path("data").toStdString() + "/")};
  d.Config().SetIssueArchive(true);
  ASSERT_TRUE(archive::IsKept(d.Config(), job));
  const auto record =
      archive::KeepIssued(archive, d.Config(), job, archive::IssueVia::Pdf, "/tmp/内訳.pdf", "/data/山田邸.QM1", pdf);
  ASSERT_TRUE(record.has_value());
  EXPECT_EQ(record->kind, kKind);
  EXPECT_EQ(record->total, Currency::FromYen(764000));
  EXPECT_TRUE(record->tax.IsZero());
  EXPECT_EQ(record->slipNo, "2026-118");
  EXPECT_EQ(record->source, "山田邸.QM1");
  EXPECT_NE(record->file.find("材料費等内訳書"), std::string::npos) << record->file;
  QFile kept(QString::fromStdString(d.Path("data").toStdString() + "/" + record->file));
  ASSERT_TRUE(kept.open(QIODevice::ReadOnly)) << record->file;
  EXPECT_EQ(kept.readAll().toStdString(), pdf);
  EXPECT_TRUE(archive.Verify().bad.empty());
}

}  // namespace
}  // namespace qm::pdf
