/*
 * Runs the external PDF tools as child processes and turns their output into values the tests
 * compare: page images, extracted text, font rows, decoded streams and a QDF copy. Every call goes
 * through RunProgram, which waits up to two minutes and reports exit -1 with no output on a
 * timeout or crash. Render and ExtractPdfText give an empty result on any nonzero exit, QdfCopy
 * also accepts exit 3, and the others read whatever output there is. CompareBlackInk then matches
 * two renderings pixel by pixel, allowing a one-pixel shift and lighter antialiased edges.
 */
#include "support/pdf_readers.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>

namespace qmtest {
namespace {

// exit starts at -1, so a default Run reads as failed.
struct Run {
  int exit = -1;
  QByteArray out;
};

Run RunProgram(const QString& program, const QStringList& args) {
  QProcess p;
  // Separate channels keep the tools' warnings on stderr out of the stdout that is parsed.
  p.setProcessChannelMode(QProcess::SeparateChannels);
  p.start(program, args);
  // Two minutes; on timeout the process is killed and waited for so it does not outlive the call,
  // and a failed Run is returned.
  if (!p.waitForFinished(120000)) {
    p.kill();
    p.waitForFinished();
    return {};
  }
  // A crash also reads as -1, whatever exit code the process left.
  return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput()};
}

}  // namespace

const char* ReaderName(Reader r) {
  switch (r) {
    case Reader::Poppler: return "poppler";
    case Reader::MuPdf: return "MuPDF";
    case Reader::Ghostscript: return "Ghostscript";
  }
  // Reached only for a value outside the enum.
  return "?";
}

namespace {
// Each call uses its own temporary folder, removed on return after the image has been loaded from
// it.
QImage Render(Reader r, const QString& pdf, int page, int dpi, bool smoothShapes) {
  QTemporaryDir dir;
  const QString out = dir.filePath("page.png");
  const QString p = QString::number(page), res = QString::number(dpi);
  Run run;
  switch (r) {
    case Reader::Poppler:
      // With -singlefile pdftoppm writes the root plus .png, so it produces the same page.png the
      // other tools are told to write; -aaVector no leaves its lines and shapes unantialiased.
      run = RunProgram("pdftoppm", {"-png", "-singlefile", "-aaVector", smoothShapes ? "yes" : "no", "-r", res, "-f", p,
                                    "-l", p, pdf, dir.filePath("page")});
      break;
    case Reader::MuPdf:
      // -l 1 makes mutool draw every line at least one pixel wide.
      run = RunProgram("mutool", {"draw", "-q", "-l", "1", "-r", res, "-o", out, pdf, p});
      break;
    case Reader::Ghostscript:
      run = RunProgram("gs", {"-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=png16m", "-dTextAlphaBits=4",
                              "-dGraphicsAlphaBits=4", "-r" + res, "-dFirstPage=" + p, "-dLastPage=" + p,
                              "-sOutputFile=" + out, pdf});
      break;
  }
  if (run.exit != 0) return {};
  // RGB32 so pixel() sees one format whichever tool wrote the PNG.
  return QImage(out).convertToFormat(QImage::Format_RGB32);
}
}  // namespace

QImage RenderPdfPage(Reader r, const QString& pdf, int page, int dpi) { return Render(r, pdf, page, dpi, false); }
QImage RenderPdfPageSmooth(Reader r, const QString& pdf, int page, int dpi) { return Render(r, pdf, page, dpi, true); }

QString ExtractPdfText(Reader r, const QString& pdf) {
  Run run;
  switch (r) {
    case Reader::Poppler: run = RunProgram("pdftotext", {"-enc", "UTF-8", pdf, "-"}); break;
    case Reader::MuPdf: run = RunProgram("mutool", {"draw", "-q", "-F", "txt", "-o", "-", pdf}); break;
    case Reader::Ghostscript:
      run = RunProgram("gs", {"-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=txtwrite", "-sOutputFile=-", pdf});
      break;
  }
  return run.exit == 0 ? QString::fromUtf8(run.out) : QString();
}

// All three channels strictly below 96: dark grey counts, mid grey does not.
bool IsBlackInk(QRgb pixel) { return qRed(pixel) < 96 && qGreen(pixel) < 96 && qBlue(pixel) < 96; }

namespace {
// Any ink at all, however light: the readers' antialiasing differs in how grey the
// edge of a thin stroke comes out, not in where the stroke is.
bool IsAnyInk(QRgb pixel) { return qRed(pixel) < 192 && qGreen(pixel) < 192 && qBlue(pixel) < 192; }
}  // namespace

InkComparison CompareBlackInk(const QImage& a, const QImage& b) {
  InkComparison c;
  // Images of different sizes are reported as such and nothing is counted.
  if (a.size() != b.size()) {
    c.SameSize = false;
    return c;
  }
  const int w = a.width(), h = a.height();
  // Looks at the pixel and its eight neighbours, clipped at the image edge, for any ink darker
  // than 192.
  const auto inkNear = [&](const QImage& img, int x, int y) {
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        const int nx = x + dx, ny = y + dy;
        if (nx >= 0 && ny >= 0 && nx < w && ny < h && IsAnyInk(img.pixel(nx, ny))) return true;
      }
    return false;
  };
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Black ink in a with no ink near it in b counts for onlyA, and the same the other way
      // round; a stroke shifted by one pixel, or drawn lighter by the other reader, counts in
      // neither.
      if (IsBlackInk(a.pixel(x, y))) {
        ++c.inkA;
        if (!inkNear(b, x, y)) ++c.onlyA;
      }
      if (IsBlackInk(b.pixel(x, y))) {
        ++c.inkB;
        if (!inkNear(a, x, y)) ++c.onlyB;
      }
    }
  return c;
}

std::vector<PdfFontRow> ListPdfFonts(const QString& pdf) {
  const Run run = RunProgram("pdffonts", {pdf});
  std::vector<PdfFontRow> rows;
  const QStringList lines = QString::fromUtf8(run.out).split('\n', Qt::SkipEmptyParts);
  // name, type (may hold blanks), encoding, emb, sub, uni, object number, generation
  static const QRegularExpression row("^(\\S+)\\s+(.+?)\\s+(\\S+)\\s+(yes|no)\\s+(yes|no)\\s+(yes|no)\\s+\\d+\\s+\\d+\\s*$");
  // pdffonts prints a heading line and a rule line before the rows; mid(2) skips both.
  for (const QString& line : lines.mid(2)) {
    const QRegularExpressionMatch m = row.match(line);
    // Lines that do not fit the pattern are skipped.
    if (!m.hasMatch()) continue;
    // The type is matched lazily, so a type with blanks stops before the encoding; object and
    // generation numbers are matched but not kept.
    rows.push_back({m.captured(1).toStdString(), m.captured(2).toStdString(), m.captured(3).toStdString(),
                    m.captured(4) == "yes", m.captured(5) == "yes", m.captured(6) == "yes"});
  }
  return rows;
}

std::string DecodedStream(const QString& pdf, int object) {
  const Run run =
      RunProgram("qpdf", {"--show-object=" + QString::number(object), "--filtered-stream-data", pdf});
  return run.out.toStdString();
}

QString QdfCopy(const QString& pdf) {
  const QString out = pdf + ".qdf";
  const Run run = RunProgram("qpdf", {"--qdf", "--object-streams=disable", pdf, out});
  // qpdf exits 3 when it succeeded with warnings, so that copy is still used.
  return run.exit == 0 || run.exit == 3 ? out : QString();
}

}  // namespace qmtest
