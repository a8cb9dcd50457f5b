// Fuzz target for the PDF writer in the embedded form. The input chooses a document
// (fuzz_document.h), the seller's profile and an estimate-family print job — kind,
// landscape or portrait, the optional columns and the print dialog's other choices —
// which is written with a fixed clock into memory. The writer may refuse it with
// qm::Error; a file it writes must keep every rule of BrokenPdfStructure (xref,
// lengths, streams, and a glyph and a Unicode mapping for every code shown in an
// embedded font). Anything else aborts.
//
// An input counts as a whole one when bytes are left after the last choice: one that
// the choices use up is taken as cut off (completed with zeros, still written and
// checked), which is what the replay runner's truncations expect of a cut input.
#include <QDateTime>
#include <QTemporaryDir>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>

#include "base/clock.h"
#include "base/error.h"
#include "fuzz_document.h"
#include "fuzz_target.h"
#include "pdf/slip_pdf.h"
#include "print/print_job.h"
#include "support/pdf_structure.h"

namespace {

constexpr int kMaxLines = 60;

const qm::TChartType kKinds[] = {qm::TChartType::tcMitumori, qm::TChartType::tcTankaMitumori,
                                 qm::TChartType::tcNouhin,   qm::TChartType::tcSeikyu,
                                 qm::TChartType::tcJyuryou,  qm::TChartType::tcSeikyuMeisai,
                                 qm::TChartType::tcKoujiUtiwake};

bool g_accepted = false;

// The settings and company profiles of a fresh data folder, read once.
struct Setup {
  QTemporaryDir dir;
  qm::TMxConfigInfo config{dir.filePath("img").toStdString()};
  qm::TMxCampanyInfoManager companies{dir.filePath("img").toStdString()};
  Setup() {
    config.LoadConfig(dir.filePath("conf.ini").toStdString());
    companies.LoadConfig(dir.filePath("conf.ini").toStdString());
  }
};
Setup* g_setup = nullptr;

const qm::Clock& WriteClock() {
  static const qm::FixedClock clock(QDateTime(QDate(2026, 12, 9), QTime(10, 30)));
  return clock;
}

void Quiet(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtFatalMsg) {
    std::fprintf(stderr, "%s\n", qPrintable(message));
    std::abort();
  }
}

// The print dialog's choices, one bit each.
qm::TPrintMitsuOptions Options(qmfuzz::FuzzBytes& in) {
  qm::TPrintMitsuOptions o;
  o.PrintDirection = in.Flag();
  const std::uint8_t a = in.Byte();
  o.PrintFreeEdit = a & 1;
  o.PrintCost = a & 2;
  o.PrintNote = a & 4;
  o.PrintGrandTotal = a & 8;
  o.PrintSubtotalTotal = a & 16;
  o.PrintBunrui = a & 32;
  o.PrintName = a & 64;
  o.PrintStampArea = a & 128;
  const std::uint8_t b = in.Byte();
  o.ChangeSR = b & 1;
  o.StoredPrintBank = (b & 2) != 0;
  o.PrintBank = b & 2;
  o.GrandTotalIncludeTax = b & 4;
  o.PrintRegistNo = (b & 8) != 0;
  o.PrintGrandTotalFrame = b & 16;
  o.PrintCopy = b & 32;
  if (b & 64) o.PaperSize = "B5";
  return o;
}

}  // namespace

bool FuzzLastInputAccepted() { return g_accepted; }

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (!std::getenv("QM_FUZZ_VERBOSE")) qInstallMessageHandler(Quiet);
  g_setup = new Setup;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  g_accepted = false;
  qmfuzz::FuzzBytes in(data, size);
  qm::TMxEstimateObjectList doc;
  try {
    qmfuzz::FillDocument(in, doc, kMaxLines);
  } catch (const qm::Error&) {
    return 0;  // amounts whose sums leave the range are refused as they are typed
  }
  qm::TMxCampanyInfoManager companies = g_setup->companies;
  qmfuzz::FillCompany(in, companies.CampanyInfoArray(0));
  const qm::TChartType kind = kKinds[in.Byte() % std::size(kKinds)];
  const qm::TPrintMitsuOptions options = Options(in);
  const bool whole = !in.AtEnd();

  qm::ChartPageSources src;
  src.doc = &doc;
  src.config = &g_setup->config;
  src.companies = &companies;
  src.settings = qm::ResolveChartSettings(options, g_setup->config, doc);
  std::string pdf;
  try {
    const qm::PrintJob job = qm::PrintJob::Chart(src, kind);
    qm::pdf::TFormPDFBase base(WriteClock());
    qm::pdf::PdfWriteSettings settings;
    settings.fonts = qm::pdf::PdfFonts::Embed;
    settings.randomStart = [] { return 7; };
    pdf = qm::pdf::WritePdf(base, job, "", settings);
  } catch (const qm::Error& e) {
    if (std::getenv("QM_FUZZ_VERBOSE")) std::fprintf(stderr, "refused: %s\n", e.what());
    return 0;
  }
  g_accepted = whole;
  if (const char* keep = std::getenv("QM_FUZZ_PDF")) {  // the file of the last input, to look at
    if (std::FILE* f = std::fopen(keep, "wb")) {
      std::fwrite(pdf.data(), 1, pdf.size(), f);
      std::fclose(f);
    }
  }
  if (const QStringList broken = qmtest::BrokenPdfStructure(pdf); !broken.isEmpty())
    FuzzFail("pdf_document_fuzz", "the PDF written breaks its structure:\n" + broken.join("\n").toStdString());
  if (std::getenv("QM_FUZZ_VERBOSE"))
    std::fprintf(stderr, "%s, %s, %d lines: %zu bytes of PDF%s\n", qm::KindOf(kind).cliName,
                 options.PrintDirection ? "landscape" : "portrait", doc.Count(), pdf.size(),
                 whole ? "" : " (input used up)");
  return 0;
}
