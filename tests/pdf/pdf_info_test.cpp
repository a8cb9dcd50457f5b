// The information dictionary. The embedded form says when it was written (the injected
// clock, with its offset from universal time), by which program and version, and what
// the document is (its title and customer), in strings every reader shows; the first form
// keeps its fixed entries byte for byte.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTimeZone>

#include <map>

#include "base/version.h"
#include "pdf/report.h"
#include "support/pdf_documents.h"
#include "support/pdf_tools.h"

namespace qm::pdf {
namespace {

// 2026-12-09 09:30:15 in Tokyo, whatever the machine's zone.
const FixedClock& TokyoClock() {
  static const FixedClock clock(QDateTime(QDate(2026, 12, 9), QTime(9, 30, 15), QTimeZone(9 * 3600)));
  return clock;
}

// The information dictionary of a file as written.
std::string InfoObject(const std::string& bytes) {
  const std::size_t at = bytes.find("\r\n2 0 obj\r\n");
  return at == std::string::npos ? std::string() : bytes.substr(at + 2, bytes.find("endobj", at) - at - 2);
}

// One "Key: value" of pdfinfo (dates as ISO 8601).
QString PdfInfoField(const QString& pdf, const QString& key) {
  const QString out = qmtest::RunTool("pdfinfo", {"-isodates", "-enc", "UTF-8", pdf}).out;
  const QRegularExpression line("^" + key + ":\\s*(.*)$", QRegularExpression::MultilineOption);
  return line.match(out).captured(1).trimmed();
}

// The document information as qpdf reads it: text strings decoded, prefixed "u:".
QJsonObject QpdfInfo(const QString& pdf) {
  const QString json = qmtest::RunTool("qpdf", {"--json=2", "--json-key=qpdf", pdf}).out;
  const QJsonObject objects = QJsonDocument::fromJson(json.toUtf8()).object().value("qpdf").toArray()[1].toObject();
  return objects.value("obj:2 0 R").toObject().value("value").toObject();
}

}  // namespace

TEST(PdfInfoStrings, TitlesTextStringsAndZonedDates) {
  const struct {
    const char* title;
    const char* customer;
    const char* shown;
  } titles[] = {
      {"御 見 積 書", "山田建設株式会社", "御見積書 山田建設株式会社"},
      {" 請　求　書 ", "  髙橋 工務店 ", "請求書 髙橋 工務店"},  // full-width blanks too; the name's kept
      {"FAX送信のご案内", "", "FAX送信のご案内"},
      {"Invoice No 1", "ACME Ltd", "Invoice No 1 ACME Ltd"},  // ASCII words keep their blanks
      {"品名リスト", "", "品名リスト"},
  };
  for (const auto& t : titles) EXPECT_EQ(DocumentTitle(t.title, t.customer), t.shown) << t.title;

  const struct {
    const char* utf8;
    const char* written;
  } strings[] = {
      {"Velora Quillmark (0.1)", "(Velora Quillmark \\(0.1\\))"},
      {"御見積書 A", "<FEFF5FA1898B7A4D66F800200041>"},
      {"ｱ", "<FEFFFF71>"},   // half-width katakana is not PDFDocEncoding
      {"\xF0\x9F\x98\x80", "<FEFFD83DDE00>"},  // outside the basic plane: a surrogate pair
      {"", "()"},
  };
  for (const auto& s : strings) {
    std::string out;
    TPdfUnicodeText(s.utf8).WriteToStream(out);
    EXPECT_EQ(out, s.written) << s.utf8;
  }

  const QDate day(2026, 12, 9);
  const QTime time(9, 30, 15);
  EXPECT_EQ(PdfZonedDateText(QDateTime(day, time, QTimeZone(9 * 3600))), "D:20261209093015+09'00'");
  EXPECT_EQ(PdfZonedDateText(QDateTime(day, time, QTimeZone(-(5 * 3600 + 30 * 60)))),
            "D:20261209093015-05'30'");
  EXPECT_EQ(PdfZonedDateText(QDateTime(day, time, QTimeZone::utc())), "D:20261209093015Z");
}

TEST(PdfInfoReport, ADocumentTitleServesTheNextDocumentOnly) {
  TPReport report(TokyoClock());
  report.SetFonts(PdfFonts::Embed);
  report.FileName.clear();
  TPRPage page;
  report.SetDocumentTitle("御見積書 山田建設株式会社");
  report.BeginDoc();
  EXPECT_THROW(report.SetDocumentTitle("x"), EPdfInvalidOperation);
  report.Print(page);
  EXPECT_NE(InfoObject(report.EndDoc()).find("/Title <FEFF"), std::string::npos);
  report.BeginDoc();
  report.Print(page);
  const std::string next = InfoObject(report.EndDoc());
  EXPECT_EQ(next.find("/Title"), std::string::npos) << next;
  // Nothing the program does not know: no empty author, subject or keywords.
  EXPECT_EQ(next,
            "2 0 obj\r\n<<\r\n/Producer (Velora Quillmark " + std::string(kAppVersion) +
                ")\r\n/CreationDate (D:20261209093015+09'00')\r\n/ModDate (D:20261209093015+09'00')\r\n>>\r\n");
}

class PdfInfoTest : public ::testing::Test {
 protected:
  qmtest::PdfDocuments docs_{3};
};

TEST_F(PdfInfoTest, EveryKindSaysWhenItWasWrittenByWhatAndWhatItIs) {
  const std::map<std::string, std::string> titles = {
      {"tcMitumori portrait", "御見積書 山田建設株式会社"},
      {"tcTankaMitumori portrait", "単価見積書 山田建設株式会社"},
      {"tcNouhin portrait", "納品書 山田建設株式会社"},
      {"tcSeikyu portrait", "請求書 山田建設株式会社"},
      {"tcJyuryou portrait", "物品受領書 山田建設株式会社"},
      {"tcSeikyuMeisai portrait", "請求明細書 山田建設株式会社"},
      {"tcKoujiUtiwake portrait", "内訳書 山田建設株式会社"},
      {"estimate landscape", "御見積書 山田建設株式会社"},
      {"receipt", "領収書 山田建設株式会社"},
      {"total invoice", "合計請求書 山田建設株式会社"},
      {"FAX cover sheet", "FAX送信のご案内 山田建設株式会社"},
      {"item list", "品名リスト"},
      {"customer list", "お客様一覧"},
  };
  const std::string producer = std::string("Velora Quillmark ") + kAppVersion;
  int checked = 0;
  for (const auto& kind : docs_.Kinds()) {
    const auto title = titles.find(kind.name);
    if (title == titles.end()) continue;
    ++checked;
    const QString pdf = docs_.Write(kind.job, QString::fromStdString(kind.name) + ".pdf", PdfFonts::Embed, TokyoClock());
    qmtest::ExpectValidPdf(pdf);
    // As a reader shows them.
    EXPECT_EQ(PdfInfoField(pdf, "Title").toStdString(), title->second) << kind.name;
    EXPECT_EQ(PdfInfoField(pdf, "Producer").toStdString(), producer) << kind.name;
    EXPECT_EQ(PdfInfoField(pdf, "CreationDate"), "2026-12-09T09:30:15+09") << kind.name;
    EXPECT_EQ(PdfInfoField(pdf, "ModDate"), "2026-12-09T09:30:15+09") << kind.name;
    const QJsonObject info = QpdfInfo(pdf);
    EXPECT_EQ(info.value("/Title").toString().toStdString(), "u:" + title->second) << kind.name;
    EXPECT_EQ(info.value("/Producer").toString().toStdString(), "u:" + producer) << kind.name;
    // As written: the dates as plain strings, the title in UTF-16 behind its mark.
    const std::string written = InfoObject(qmtest::ReadFileBytes(pdf));
    EXPECT_NE(written.find("/CreationDate (D:20261209093015+09'00')\r\n"), std::string::npos) << written;
    EXPECT_NE(written.find("/ModDate (D:20261209093015+09'00')\r\n"), std::string::npos) << written;
    EXPECT_NE(written.find("/Title <FEFF"), std::string::npos) << written;
    EXPECT_EQ(written.find("001B"), std::string::npos) << "no language escape: " << written;
  }
  EXPECT_EQ(checked, static_cast<int>(titles.size()));
}

TEST_F(PdfInfoTest, TheFirstFormKeepsItsFixedEntries) {
  for (const auto& kind : docs_.Kinds()) {
    const QString pdf = docs_.Write(kind.job, QString::fromStdString(kind.name) + "-system.pdf", PdfFonts::System,
                                    qmtest::PinnedClock());
    EXPECT_EQ(InfoObject(qmtest::ReadFileBytes(pdf)),
              "2 0 obj\r\n<<\r\n/Producer (Velora Quillmark PDF version 0.9)\r\n/Author ()\r\n"
              "/CreationDate (D:20100708102141)\r\n/Creator ()\r\n/Keywords ()\r\n/Subject ()\r\n/Title ()\r\n"
              "/ModDate (D:20261209093015)\r\n>>\r\n")
        << kind.name;
  }
}

}  // namespace qm::pdf
