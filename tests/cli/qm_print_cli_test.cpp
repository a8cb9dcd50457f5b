// qm pages and qm render against a temporary data folder.
#include <QImage>
#include <QJsonArray>

#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include "cli_test_support.h"
#include "base/amount_text.h"
#include "base/cp932.h"
#include "support/pdf_tools.h"

namespace qmtest {
namespace {

// Fixture for the printing commands; Document writes a small photo and a JSON of `lines` lines,
// builds it into doc.QM1 and returns that name, so each test starts from a fresh document in the
// temporary data folder.
class QmPrintTest : public CliTest {
 protected:
  // A document of `lines` priced lines, the first `pictures` of them with a photo.
  QString Document(int lines, int pictures = 0) {
    // The photo is written again on every call at the same path, and every line with a picture
    // refers to that one file by name.
    QImage photo(40, 30, QImage::Format_RGB32);
    photo.fill(Qt::darkGreen);
    photo.save(Path("photo.png"), "PNG");
    QByteArray json = R"({"CustomerInfo": {"CustomerName1": "山田建設", "CustomerNameTitle": "御中"}, "Lines": [)";
    for (int i = 0; i < lines; ++i) {
      if (i > 0) json += ",";
      // Each line costs 100 and is named 品 plus its 1-based number, so the last line of
      // Document(30) is 品30.
      json += R"({"Name": "品)" + QByteArray::number(i + 1) + R"(", "Num": 1, "Price": 100, "TotalPrice": 100)";
      // Only the first `pictures` lines reference the photo; a `pictures` larger than `lines` adds
      // nothing.
      if (i < pictures) json += R"(, "Pic": {"file": "photo.png"})";
      json += "}";
    }
    json += "]}";
    Write("doc.json", json);
    // No --calc: the document keeps the totals it states.
    EXPECT_EQ(Run({"build", "doc.json", "doc.QM1"}).exit, 0);
    return "doc.QM1";
  }
};

TEST_F(QmPrintTest, PageSequenceWithPicturesAndTheCopy) {
  const QString doc = Document(61, 3);
  // No --set: the print settings' defaults, here without photos or the copy.
  const CliResult plain = Run({"pages", "tcMitumori", doc});
  ASSERT_EQ(plain.exit, 0) << plain.err.toStdString();
  // Without PRINT_PIC the photos make no picture pages, so the sequence is the three item pages
  // alone.
  EXPECT_EQ(plain.json().value("ItemPages").toInt(), 3);
  EXPECT_EQ(plain.json().value("PicturePages").toInt(), 0);
  EXPECT_EQ(plain.json().value("Sequence").toArray().size(), 3);

  // --set takes its value either as the next argument or after an equals sign.
  const CliResult full = Run({"pages", "0", doc, "--set", "PRINT_PIC=1", "--set=PRINT_COPY=1"});
  ASSERT_EQ(full.exit, 0) << full.err.toStdString();
  // The three photos take two picture pages, so one set is 3 item pages + 2 picture pages = 5, and
  // the copy repeats it: 10 jobs.
  EXPECT_EQ(full.json().value("PicturePages").toInt(), 2);
  const QJsonArray seq = full.json().value("Sequence").toArray();
  ASSERT_EQ(seq.size(), 10);
  // The PageKind of each position in a set of five: the item pages report numbers, the picture
  // pages the string "picture".
  const QJsonValue kinds[] = {2, 3, 4, "picture", "picture"};
  // Job counts 1 to 10 across both sets while NowPage restarts at 1 for the copy, which is flagged
  // from the sixth job on.
  for (int i = 0; i < 10; ++i) {
    const QJsonObject p = seq[i].toObject();
    EXPECT_EQ(p.value("Job").toInt(), i + 1);
    EXPECT_EQ(p.value("Copy").toBool(), i >= 5) << i;
    EXPECT_EQ(p.value("NowPage").toInt(), i % 5 + 1) << i;
    EXPECT_EQ(p.value("MaxPage").toInt(), 5);
    EXPECT_EQ(p.value("PageKind"), kinds[i % 5]) << i;
  }

  // Landscape holds fewer lines: 61 lines need 2 + ceil(21 / 30) = 3 pages; 41 lines need 2.
  EXPECT_EQ(Run({"pages", "tcTankaMitumori", doc, "--set", "PRINT_DIRECTION=1"}).json().value("ItemPages").toInt(), 3);
  // Portrait: 61 lines fit two item pages for this kind.
  EXPECT_EQ(Run({"pages", "tcTankaMitumori", doc}).json().value("ItemPages").toInt(), 2);
}

TEST_F(QmPrintTest, SavedPrintSettingsApplyAndSetOverridesThem) {
  const QString doc = Document(15);
  // print.ini as the program writes it, with CRLF line ends; the section name selects the estimate
  // kind.
  Write("print.ini", "[MITSU]\r\nPRINT_DIRECTION=1\r\n");
  // Landscape from the file: 15 lines no longer fit one page.
  EXPECT_EQ(Run({"pages", "tcMitumori", doc}).json().value("ItemPages").toInt(), 2);
  // --set wins over the saved value: portrait again, one page.
  EXPECT_EQ(Run({"pages", "tcMitumori", doc, "--set", "PRINT_DIRECTION=0"}).json().value("ItemPages").toInt(), 1);
  // Another kind's section is its own.
  EXPECT_EQ(Run({"pages", "tcNouhin", doc}).json().value("ItemPages").toInt(), 1);
}

TEST_F(QmPrintTest, RenderWritesTheA4PageAtTheResolution) {
  const QString doc = Document(3);
  // --out writes the page as a PNG instead of listing its drawing operations.
  const CliResult r = Run({"render", "tcMitumori", doc, "--page", "1", "--out", "p.png"});
  ASSERT_EQ(r.exit, 0) << r.err.toStdString();
  QImage image(Path("p.png"));
  // The default resolution gives A4 at 150 dpi: 210 mm → 1240 and 297 mm → 1754 pixels.
  ASSERT_EQ(image.size(), QSize(1240, 1754));
  // The title row is not blank; the margin above it is.
  auto darkIn = [&](int top, int bottom) {
    int dark = 0;
    for (int y = top; y < bottom; ++y)
      for (int x = 0; x < image.width(); ++x)
        if (qGray(image.pixel(x, y)) < 128) ++dark;
    return dark;
  };
  // The band of rows where the title is drawn must hold more than 200 dark pixels, while the rows
  // above it are entirely light.
  EXPECT_GT(darkIn(89, 136), 200);
  EXPECT_EQ(darkIn(0, 80), 0);

  ASSERT_EQ(Run({"render", "tcMitumori", doc, "--page", "1", "--out", "l.png", "--dpi", "100", "--set",
                 "PRINT_DIRECTION=1"})
                .exit,
            0);
  // Landscape at 100 dpi swaps the sides: 297 mm → 1169 and 210 mm → 827 pixels.
  EXPECT_EQ(QImage(Path("l.png")).size(), QSize(1169, 827));
}

TEST_F(QmPrintTest, OpsShowHowALongTextWasFittedIntoItsCell) {
  // A name of 60 and a remark of 100 full-width characters with every column shown (free
  // item, cost and remarks): each on two lines in its row; the name whole, the remark cut
  // at the smallest lettering, its second line ending in "…".
  QByteArray json = R"({"Lines": [{"Name": ")";
  for (int i = 0; i < 60; ++i) json += "工";
  json += R"(", "Num": 1, "Price": 100, "TotalPrice": 100, "Note": ")";
  for (int i = 0; i < 100; ++i) json += "備";
  json += R"("}, {"Name": "短い", "Num": 1, "Price": 100, "TotalPrice": 100}]})";
  Write("long.json", json);
  ASSERT_EQ(Run({"build", "long.json", "long.QM1"}).exit, 0);
  // --ops prints the page's drawing operations as text, one per line; PRINT_COST=1 adds the cost
  // column and narrows the other cells.
  const CliResult r = Run({"render", "tcMitumori", "long.QM1", "--page", "1", "--ops", "--set", "PRINT_COST=1"});
  ASSERT_EQ(r.exit, 0) << r.err.toStdString();
  const QStringList lines = QString::fromUtf8(r.out).split('\n');
  QStringList name, remark;
  for (const QString& line : lines) {
    // Each drawn text is quoted, so a quote followed by the first characters picks out the pieces
    // of the long name and the long remark.
    if (line.contains("\"工工工")) name << line;
    if (line.contains("\"備備備")) remark << line;
    if (line.contains("\"短い\"")) {
      // The short name fits as it is, so its line carries no fit= note.
      EXPECT_FALSE(line.contains(" fit=")) << line.toStdString();
    }
  }
  // Each long text is split over exactly two drawn lines in its row.
  ASSERT_EQ(name.size(), 2);
  ASSERT_EQ(remark.size(), 2);
  for (const QString& line : name + remark) EXPECT_TRUE(line.contains(" fit=")) << line.toStdString();
  // The text of both pieces together holds all 60 characters: nothing of the name is lost.
  EXPECT_EQ(QString(name[0].section('"', 1, 1) + name[1].section('"', 1, 1)).count("工"), 60);
  EXPECT_FALSE(name[1].endsWith(" cut")) << name[1].toStdString();
  // Only the remark is truncated: its last piece ends with the cut marker and its text with an
  // ellipsis.
  EXPECT_TRUE(remark[1].endsWith(" cut")) << remark[1].toStdString();
  EXPECT_TRUE(remark[1].section('"', 1, 1).endsWith("…")) << remark[1].toStdString();
}

TEST_F(QmPrintTest, OpsListThePageAndFollowTheOptions) {
  const QString doc = Document(2);
  // --tax inclusive labels the amount as tax included.
  const CliResult r = Run({"render", "tcMitumori", doc, "--page", "1", "--ops", "--tax", "inclusive"});
  ASSERT_EQ(r.exit, 0) << r.err.toStdString();
  const QString ops = QString::fromUtf8(r.out);
  // The title is drawn underlined in #000080 with spaces between its characters.
  EXPECT_TRUE(ops.contains("underline #000080 \"御 見 積 書\"")) << ops.left(300).toStdString();
  EXPECT_TRUE(ops.contains("(消費税込)"));
  // The customer name and its title are joined with one space.
  EXPECT_TRUE(ops.contains("\"山田建設 御中\""));
  const QString copy = QString::fromUtf8(
      Run({"render", "tcMitumori", doc, "--page", "2", "--ops", "--set", "PRINT_COPY=1"}).out);
  EXPECT_TRUE(copy.contains("\"御 見 積 書(控)\""));
  const QString noFrame = QString::fromUtf8(
      Run({"render", "tcMitumori", doc, "--page", "1", "--ops", "--set", "PRINT_GRAND_TOTAL_FRAME=0"}).out);
  // Without the grand-total frame its caption is not drawn at all.
  EXPECT_FALSE(noFrame.contains("御見積金額"));
  EXPECT_TRUE(ops.contains("御見積金額"));
}

TEST_F(QmPrintTest, MistakesAreReportedAndWriteNothing) {
  const QString doc = Document(2);
  struct Case {
    QStringList args;
    QString message;
  };
  // Each case names a fragment its error must contain; a zero exit, a missing fragment or any
  // standard output fails it.
  const Case cases[] = {
      {{"pages", "tcItemList", doc}, "余分な引数「doc.QM1」"},  // a list needs no document
      {{"pages", "13", doc}, "13"},
      {{"pages", "tcGoukeiSeikyu", doc}, "合計請求モード以外"},
      {{"render", "tcRyosyu", doc, "--page", "1", "--ops", "--tax", "exclusive"}, "--tax"},
      {{"pages", "99", doc}, "99"},
      {{"pages", "tcMitumori", doc, "--set", "PRINT_NOTHING=1"}, "PRINT_NOTHING"},
      {{"pages", "tcMitumori", doc, "--set", "PRINT_NOTE=yes"}, "PRINT_NOTE"},
      {{"pages", "tcMitumori", doc, "--set", "PRINT_NOTE"}, "KEY=値"},
      {{"render", "tcMitumori", doc, "--page", "2", "--out", "x.png"}, "1 から 1"},
      {{"render", "tcMitumori", doc, "--page", "1", "--out", "x.png", "--dpi", "0"}, "1200"},
      {{"render", "tcMitumori", doc, "--page", "1", "--out", "x.png", "--tax", "some"}, "exclusive"},
      {{"render", "tcMitumori", doc, "--page", "1"}, "--ops"},
      {{"render", "tcMitumori", "missing.QM1", "--page", "1", "--ops"}, "missing.QM1"},
  };
  // Several cases name x.png as output; after all of them the file must still not exist.
  for (const Case& c : cases) {
    const CliResult r = Run(c.args);
    EXPECT_NE(r.exit, 0) << c.args.join(' ').toStdString();
    EXPECT_TRUE(QString::fromUtf8(r.err).contains(c.message)) << r.err.toStdString();
    EXPECT_TRUE(r.out.isEmpty());
  }
  EXPECT_FALSE(QFile::exists(Path("x.png")));
}

TEST_F(QmPrintTest, PdfOfEveryEstimateKindInBothOrientations) {
  const QString doc = Document(30, 3);
  // qm calc computes the totals the PDFs must show.
  const CliResult calc = Run({"calc", doc});
  ASSERT_EQ(calc.exit, 0) << calc.err.toStdString();
  const char* kinds[] = {"tcMitumori", "tcTankaMitumori", "tcNouhin", "tcSeikyu",
                         "tcJyuryou",  "tcSeikyuMeisai",  "tcKoujiUtiwake"};
  // Seven kinds in portrait ("0") and landscape ("1"), each with pictures, the copy and exclusive
  // tax.
  for (const char* kind : kinds) {
    for (const char* direction : {"0", "1"}) {
      const QString out = Path(QString("%1_%2.pdf").arg(kind, direction));
      const CliResult r = Run({"pdf", kind, doc, out, "--set", QString("PRINT_DIRECTION=") + direction, "--set",
                               "PRINT_PIC=1", "--set", "PRINT_COPY=1", "--tax", "exclusive"});
      ASSERT_EQ(r.exit, 0) << kind << " " << r.err.toStdString();
      // pdf prints nothing on success.
      EXPECT_TRUE(r.out.isEmpty());
      ExpectValidPdf(out);
      // The item pages of `qm pages` and the picture pages; the copy set stays on paper.
      const CliResult pages = Run({"pages", kind, doc, "--set", QString("PRINT_DIRECTION=") + direction});
      // The PDF holds the item pages plus two picture pages for the three photos; the copy set is
      // not written to it.
      EXPECT_EQ(PdfPageCount(out), pages.json().value("ItemPages").toInt() + 2) << kind << " " << direction;
      // Page size in points: A4 is 595 × 842, and landscape swaps them.
      EXPECT_EQ(PdfPageSize(out, 1), QString(direction) == "1" ? "842 x 595" : "595 x 842");
      // PdfText extracts the text so the customer, the last line's name and the totals can be
      // searched for.
      const QString text = PdfText(out);
      EXPECT_TRUE(text.contains("山田建設 御中")) << kind;
      EXPECT_TRUE(text.contains("品30")) << kind;
      // The totals as `qm calc` computes them, with their thousands separators.
      const bool totals = QString(kind) != "tcTankaMitumori";
      for (const char* key : {"SubTotalPrice", "TotalTax", "TotalPrice"}) {
        const QString amount = calc.json().value(key).toString();
        const QString shown = QString::fromStdString(
            qm::CommaAdd(true, *qm::Currency::TryParseDecimal(amount.toStdString()), false));
        EXPECT_EQ(text.contains(shown), totals) << kind << " " << key << " " << shown.toStdString();
      }
    }
  }
  // Bad input: a clear message and no file.
  const struct {
    QStringList args;
    const char* says;
  } bad[] = {
      {{"pdf", "tcCustomerList", doc, Path("r.pdf")}, "r.pdf"},
      {{"pdf", "tcGoukeiSeikyu", doc, Path("r.pdf")}, "合計請求モード以外"},
      {{"pdf", "tcMitumori", "missing.QM1", Path("m.pdf")}, "missing.QM1"},
      {{"pdf", "tcMitumori", doc, Path("no/folder/x.pdf")}, "x.pdf"},
      {{"pdf", "tcMitumori", doc}, "qm pdf"},
      {{"pdf", "tcMitumori", doc, Path("t.pdf"), "--tax", "some"}, "some"},
  };
  // Each refusal exits 1 and names the bad input: a list kind, the total invoice on an ordinary
  // document, a missing document, an output folder that does not exist, a missing output argument
  // and an unknown --tax value.
  for (const auto& b : bad) {
    const CliResult r = Run(b.args);
    EXPECT_EQ(r.exit, 1) << b.args.join(' ').toStdString();
    EXPECT_TRUE(r.err.contains(b.says)) << r.err.toStdString();
  }
  // The refused outputs are never created.
  EXPECT_FALSE(QFile::exists(Path("r.pdf")));
  EXPECT_FALSE(QFile::exists(Path("t.pdf")));
}

// ---------------------------------------------------------------------------------------
// qm totalclaim and the single sheets

class QmSheetTest : public QmPrintTest {
 protected:
  // A saved document of the data folder: priced lines at a 5 % rate.
  void Saved(const QString& name, const QString& company, const std::vector<std::pair<QString, int>>& items) {
    // The lines carry only a name and a TotalPrice; the rate is not in the JSON but comes from
    // --rate.
    QByteArray json = R"({"CustomerInfo": {"CustomerName1": ")" + company.toUtf8() + R"(", "CustomerNameTitle": "様"}, "Lines": [)";
    for (std::size_t i = 0; i < items.size(); ++i) {
      if (i > 0) json += ",";
      json += R"({"Name": ")" + items[i].first.toUtf8() + R"(", "TotalPrice": )" + QByteArray::number(items[i].second) + "}";
    }
    json += "]}";
    Write("in.json", json);
    // As the program saves a document: calculated, into the save folder.
    const CliResult r = Run({"save", "in.json", name, "--calc", "--rate", "5"});
    ASSERT_EQ(r.exit, 0) << r.err.toStdString();
  }
};

TEST_F(QmSheetTest, TotalClaimPerFileAndPerLine) {
  Saved("4月分", "山田建設", {{"基礎", 6000}, {"型枠", 4000}});
  Saved("5月分", "別の会社", {{"塗装", 5000}});
  // Per file: each saved document becomes one line of the bill, named after the file.
  const CliResult perFile = Run({"totalclaim", "--per-file", "bill.QM1", "4月分", "5月分", "--comment", "まとめ"});
  ASSERT_EQ(perFile.exit, 0) << perFile.err.toStdString();
  EXPECT_TRUE(perFile.out.isEmpty());
  // dump prints the saved document as JSON, with amounts as strings.
  const QJsonObject bill = Run({"dump", "bill.QM1"}).json();
  EXPECT_EQ(bill.value("TotalClaimMode"), QJsonValue(true));
  // 10000 and 5000 at 5 %: 15000 subtotal, 750 tax, 15750 total.
  EXPECT_EQ(bill.value("SubTotalPrice"), QJsonValue("15000"));
  EXPECT_EQ(bill.value("TotalTax"), QJsonValue("750"));
  EXPECT_EQ(bill.value("TotalPrice"), QJsonValue("15750"));
  // The customer comes from the first document listed.
  EXPECT_EQ(bill.value("CustomerInfo").toObject().value("CustomerName1"), QJsonValue("山田建設"));
  const QJsonArray lines = bill.value("Lines").toArray();
  // The bill holds 100 line slots, two of them filled.
  ASSERT_EQ(lines.size(), 100);
  EXPECT_EQ(lines[0].toObject().value("Name"), QJsonValue("4月分"));
  // Each line carries its document's taxed total: 10000 × 1.05 = 10500 and 5000 × 1.05 = 5250.
  EXPECT_EQ(lines[0].toObject().value("TotalPrice"), QJsonValue("10500"));
  EXPECT_EQ(lines[1].toObject().value("Name"), QJsonValue("5月分"));
  EXPECT_EQ(lines[1].toObject().value("TotalPrice"), QJsonValue("5250"));
  // Recalculating the saved bill gives the same total.
  EXPECT_EQ(Run({"calc", "bill.QM1"}).json().value("TotalPrice"), QJsonValue("15750"));

  // Per line, in the given order; the reopened bill keeps the creation total.
  ASSERT_EQ(Run({"totalclaim", "--per-line", "lines.QM1", "5月分", "4月分"}).exit, 0);
  const QJsonObject perLine = Run({"dump", "lines.QM1"}).json();
  const QJsonArray items = perLine.value("Lines").toArray();
  EXPECT_EQ(items[0].toObject().value("Name"), QJsonValue("塗装"));
  EXPECT_EQ(items[1].toObject().value("Name"), QJsonValue("基礎"));
  EXPECT_EQ(items[2].toObject().value("Name"), QJsonValue("型枠"));
  // The slot after the last copied line is empty.
  EXPECT_EQ(items[3].toObject().value("Name"), QJsonValue(""));
  EXPECT_EQ(perLine.value("TotalPrice"), QJsonValue("15750"));
  // The customer again comes from the first listed document, now the other company.
  EXPECT_EQ(perLine.value("CustomerInfo").toObject().value("CustomerName1"), QJsonValue("別の会社"));

  // The total invoice of the bill: 15,750 purchased with nothing carried over.
  const QString pdf = Path("bill.pdf");
  // PRE_CLAIM accepts a comma in the number; 20000 claimed less 5000 paid leaves 15000 carried
  // over, and with the 15750 of purchases the amount due is 30750.
  const CliResult written = Run({"pdf", "tcGoukeiSeikyu", "lines.QM1", pdf, "--set", "PRE_CLAIM=20,000",
                                 "--set", "PRE_PAID=5000"});
  ASSERT_EQ(written.exit, 0) << written.err.toStdString();
  ExpectValidPdf(pdf);
  const QString text = PdfText(pdf);
  EXPECT_TRUE(text.contains("15,000")) << text.toStdString();  // carried over, and the purchases
  EXPECT_TRUE(text.contains("￥30,750")) << text.toStdString();
}

TEST_F(QmSheetTest, TotalClaimMistakesWriteNothing) {
  Saved("a", "A", {{"基礎", 1000}});
  // Refused: no mode, both modes, no input documents, and an input that was never saved; none may
  // create out.QM1.
  const struct {
    QStringList args;
    const char* says;
  } bad[] = {
      {{"totalclaim", "out.QM1", "a"}, "--per-file"},
      {{"totalclaim", "--per-file", "--per-line", "out.QM1", "a"}, "--per-file"},
      {{"totalclaim", "--per-file", "out.QM1"}, "qm totalclaim"},
      {{"totalclaim", "--per-line", "out.QM1", "a", "missing"}, "missing"},
  };
  for (const auto& b : bad) {
    const CliResult r = Run(b.args);
    EXPECT_NE(r.exit, 0) << b.args.join(' ').toStdString();
    EXPECT_TRUE(QString::fromUtf8(r.err).contains(b.says)) << r.err.toStdString();
  }
  EXPECT_FALSE(QFile::exists(Path("out.QM1")));
}

TEST_F(QmSheetTest, SheetsRenderOnePortraitPageFromTheirSections) {
  const QString doc = Document(2);
  Write("print.ini", QByteArray("[FAX]\r\nTITLE=\x8c\xa9\x90\xcf\r\nPAPER_NUM=5\r\nOPTION1=1\r\n"));  // 見積 in CP932
  const CliResult pages = Run({"pages", "tcFaxSender", doc});
  ASSERT_EQ(pages.exit, 0) << pages.err.toStdString();
  // The fax cover is one page even though the document has item lines.
  EXPECT_EQ(pages.json().value("ItemPages").toInt(), 1);
  const CliResult fax = Run({"render", "8", doc, "--page", "1", "--ops"});
  ASSERT_EQ(fax.exit, 0) << fax.err.toStdString();
  EXPECT_TRUE(fax.out.contains("要件：見積"));
  EXPECT_TRUE(fax.out.contains("送付枚数：5枚"));
  // With OPTION1 set, exactly one option mark is drawn.
  EXPECT_EQ(fax.out.count("\"Ｖ\""), 1);

  // The breakdown settings: a second row label, its amount written in parentheses, and the proviso
  // text.
  const CliResult receipt = Run({"render", "tcRyosyu", doc, "--page", "1", "--ops", "--set", "UCHI2=現　金",
                                 "--set", "UCHI_PRICE2=(1234)", "--set", "PROVISO_TEXT=工事代金"});
  ASSERT_EQ(receipt.exit, 0) << receipt.err.toStdString();
  EXPECT_TRUE(receipt.out.contains("\"￥1,234-\""));  // normalised as leaving the field does
  EXPECT_TRUE(receipt.out.contains("\"消費税\""));       // the opening breakdown
  EXPECT_TRUE(receipt.out.contains("\"工事代金\""));
  // The receipt's page also carries its copy, marked (控).
  EXPECT_TRUE(receipt.out.contains("(控)"));

  const CliResult png = Run({"render", "tcRyosyu", doc, "--page", "1", "--out", "r.png", "--dpi", "100"});
  ASSERT_EQ(png.exit, 0) << png.err.toStdString();
  const QImage image(Path("r.png"));
  EXPECT_EQ(image.width(), 827);  // 210 mm at 100 dpi
  // Portrait: taller than wide.
  EXPECT_GT(image.height(), image.width());
}

}  // namespace
}  // namespace qmtest

namespace qmtest {
namespace {

// Adds a conf.ini writer for the registration-number tests: profile 0 gets a company name and the
// given number.
class QmQualifiedTest : public QmPrintTest {
 protected:
  void CompanyWithNumber(const char* number) {
    // Written with CRLF line ends and only ASCII, so no CP932 encoding is needed.
    Write("conf.ini", QByteArray("[CAMPANY_INFO0]\r\nCampanyName1=Velora\r\nRegistNo=") + number + "\r\n");
  }
};

TEST_F(QmQualifiedTest, ConfigShowsTheNumberAndTheBillsPrintIt) {
  CompanyWithNumber("T1234567890123");
  const QJsonObject config = Run({"config"}).json();
  // config lists the profiles; the second has no number, so its RegistNo is an empty string.
  EXPECT_EQ(config.value("Company").toArray().at(0).toObject().value("RegistNo"), QJsonValue("T1234567890123"));
  EXPECT_EQ(config.value("Company").toArray().at(1).toObject().value("RegistNo"), QJsonValue(""));

  const QString doc = Document(2);
  // On by default for a profile with a number, off with --set, and never on an estimate.
  const CliResult invoice = Run({"render", "tcSeikyu", doc, "--page", "1", "--ops"});
  ASSERT_EQ(invoice.exit, 0) << invoice.err.toStdString();
  // Printed exactly once, with the taxable amount of the two 100 lines: 200.
  EXPECT_EQ(invoice.out.count("\"登録番号 T1234567890123\""), 1);
  EXPECT_EQ(invoice.out.count("対象 ￥200\""), 1);
  // PRINT_REGIST_NO=0 removes both the number and the taxable-amount line.
  const CliResult off = Run({"render", "tcSeikyu", doc, "--page", "1", "--ops", "--set", "PRINT_REGIST_NO=0"});
  EXPECT_FALSE(off.out.contains("登録番号"));
  EXPECT_FALSE(off.out.contains("対象 ￥"));
  // Even when asked for explicitly, an estimate prints no number.
  const CliResult estimate = Run({"render", "tcMitumori", doc, "--page", "1", "--ops", "--set", "PRINT_REGIST_NO=1"});
  EXPECT_FALSE(estimate.out.contains("登録番号"));
  const CliResult receipt = Run({"render", "tcRyosyu", doc, "--page", "1", "--ops", "--set", "PRINT_REGIST_NO=1"});
  // Twice on the receipt: the receipt and its copy share the page.
  EXPECT_EQ(receipt.out.count("\"登録番号 T1234567890123\""), 2);

  ASSERT_EQ(Run({"pdf", "tcNouhin", doc, "bill.pdf", "--set", "PRINT_REGIST_NO=1"}).exit, 0);
  ExpectValidPdf(Path("bill.pdf"));
  // simplified() collapses the breaks and spacing of the extracted text so the phrase can match.
  EXPECT_TRUE(PdfText(Path("bill.pdf")).simplified().contains("登録番号 T1234567890123"));

  const CliResult bad = Run({"render", "tcSeikyu", doc, "--page", "1", "--ops", "--set", "PRINT_REGIST_NO=yes"});
  // A non-numeric value is refused and the message names the setting.
  EXPECT_NE(bad.exit, 0);
  EXPECT_TRUE(QString::fromUtf8(bad.err).contains("PRINT_REGIST_NO")) << bad.err.toStdString();
}

TEST_F(QmQualifiedTest, WithoutANumberTheOptionChangesNothing) {
  const QString doc = Document(2);
  const QByteArray plain = Run({"render", "tcSeikyu", doc, "--page", "1", "--ops"}).out;
  const QByteArray asked = Run({"render", "tcSeikyu", doc, "--page", "1", "--ops", "--set", "PRINT_REGIST_NO=1"}).out;
  EXPECT_FALSE(plain.isEmpty());
  // Byte-identical operations: with no number in the profile the setting changes nothing.
  EXPECT_EQ(plain, asked);
  EXPECT_FALSE(plain.contains("登録番号"));
}

}  // namespace
}  // namespace qmtest

// ---------------------------------------------------------------------------------------
// The two forms of qm pdf, and the page font whatever the system's font matching says

namespace qmtest {
namespace {

// A file's bytes without its dates, which are the time of writing (the same length for
// every time, so nothing else moves).
QByteArray Undated(const QByteArray& pdf) {
  static const QRegularExpression date(QStringLiteral("/(Creation|Mod)Date \\(D:[0-9+\\-Z']*\\)"));
  // Latin-1 maps each byte to one character and back, so the bytes round-trip unchanged apart from
  // the removed dates.
  return QString::fromLatin1(pdf).remove(date).toLatin1();
}

bool AllEmbedded(const QString& pdf) {
  const QString fonts = RunTool("pdffonts", {pdf}).out;
  // pdffonts prints two header lines before one row per font; those are skipped.
  const QStringList rows = fonts.split('\n', Qt::SkipEmptyParts).mid(2);
  // No rows means no fonts at all, which does not count as embedded.
  if (rows.isEmpty()) return false;
  for (const QString& row : rows)
    if (!row.contains(QRegularExpression("CID TrueType\\s+Custom\\s+yes\\s+yes\\s+yes"))) return false;
  return true;
}

}  // namespace

TEST_F(QmPrintTest, PdfIsTheEmbeddedFormUnlessTheSettingOrFontsSaySystem) {
  const QString doc = Document(3);
  // Three PDFs: the default, an explicit embed and the system form.
  ASSERT_EQ(Run({"pdf", "tcSeikyu", doc, "default.pdf"}).exit, 0);
  ASSERT_EQ(Run({"pdf", "tcSeikyu", doc, "embed.pdf", "--fonts", "embed"}).exit, 0);
  ASSERT_EQ(Run({"pdf", "tcSeikyu", doc, "system.pdf", "--fonts", "system"}).exit, 0);
  EXPECT_TRUE(Read("default.pdf").startsWith("%PDF-1.3 \r\n"));
  EXPECT_TRUE(AllEmbedded(Path("default.pdf")));
  // --fonts embed writes the same bytes as the default apart from the dates.
  EXPECT_EQ(Undated(Read("embed.pdf")), Undated(Read("default.pdf")));
  // The first form: fonts by name, Helvetica among them, PDF 1.2, nothing compressed.
  const QByteArray system = Read("system.pdf");
  EXPECT_TRUE(system.startsWith("%PDF-1.2 \r\n"));
  EXPECT_TRUE(system.contains("/BaseFont /Helvetica"));
  // Text in this form goes through a named CMap encoding instead of embedded glyphs.
  EXPECT_TRUE(system.contains("/Encoding /90ms-RKSJ-H"));
  EXPECT_FALSE(system.contains("FontFile2"));
  EXPECT_FALSE(system.contains("FlateDecode"));

  // PDF_EMBED_FONTS=0 asks for the first form, byte for byte what --fonts system writes;
  // --fonts embed still embeds.
  Write("conf.ini", "[SETTING]\r\nPDF_EMBED_FONTS=0\r\n");
  ASSERT_EQ(Run({"pdf", "tcSeikyu", doc, "setting.pdf"}).exit, 0);
  // The setting's output equals the system form's apart from the dates.
  EXPECT_EQ(Undated(Read("setting.pdf")), Undated(system));
  // The command-line option still decides over the conf.ini setting.
  ASSERT_EQ(Run({"pdf", "tcSeikyu", doc, "asked.pdf", "--fonts", "embed"}).exit, 0);
  EXPECT_EQ(Undated(Read("asked.pdf")), Undated(Read("default.pdf")));

  // Any other value is one line and writes nothing, not even over an existing file.
  Write("kept.pdf", "old");
  // Matching is exact: wrong case, an empty value and an unknown word are all refused.
  for (const char* bad : {"Embed", "", "none"}) {
    const CliResult r = Run({"pdf", "tcSeikyu", doc, "kept.pdf", "--fonts", bad});
    EXPECT_EQ(r.exit, 1) << bad;
    EXPECT_EQ(r.err.count('\n'), 1) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("embed か system")) << r.err.toStdString();
    // The earlier contents remain after each refusal.
    EXPECT_EQ(Read("kept.pdf"), "old");
  }
  // The help text lists the option with its two values.
  EXPECT_TRUE(Run({"pdf", "--help"}).out.contains("--fonts embed|system"));
}

TEST_F(QmPrintTest, ThePageIsTheSameWhenTheSystemRejectsItsCopiesOfThePageFont) {
  const QString doc = Document(4);
  // The test's own font configuration: the system's, with the page font rejected (its
  // files, and any file of its family such as the fonts-japanese-gothic.ttf link) and any
  // request for its family sent elsewhere.
  Write("fonts.conf", R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
  <include ignore_missing="yes">/etc/fonts/fonts.conf</include>
  <cachedir>)" + Path("fontcache").toUtf8() + R"(</cachedir>
  <selectfont><rejectfont>
    <glob>/usr/share/fonts/opentype/ipafont-gothic/*</glob>
    <pattern><patelt name="family"><string>IPAGothic</string></patelt></pattern>
  </rejectfont></selectfont>
  <match target="pattern">
    <test name="family"><string>IPAGothic</string></test>
    <edit name="family" mode="assign" binding="strong"><string>DejaVu Sans</string></edit>
  </match>
</fontconfig>
)");
  // The rejecting environment is the current one plus FONTCONFIG_FILE, so only font matching
  // differs between the two renders.
  QProcessEnvironment rejecting = QProcessEnvironment::systemEnvironment();
  rejecting.insert("FONTCONFIG_FILE", Path("fonts.conf"));
  QProcess match;
  match.setProcessEnvironment(rejecting);
  // fc-list under the same configuration must list no file for the page font's family; otherwise
  // the configuration had no effect and the comparison below would show nothing.
  match.start("fc-list", {":family=IPAGothic", "file"});
  // Waits up to 30 seconds; a timeout fails the test.
  ASSERT_TRUE(match.waitForFinished(30000));
  const QString matched = QString::fromUtf8(match.readAllStandardOutput());
  ASSERT_TRUE(matched.trimmed().isEmpty()) << "the configuration still lists " << matched.toStdString();

  for (const char* kind : {"tcMitumori", "tcSeikyu"}) {
    // The usual render inherits the test's environment; the odd one runs under the rejecting
    // configuration.
    const CliResult usual = Run({"render", kind, doc, "--page", "1", "--dpi", "100", "--out", "usual.png"});
    const CliResult odd =
        Run({"render", kind, doc, "--page", "1", "--dpi", "100", "--out", "odd.png"}, rejecting);
    ASSERT_EQ(usual.exit, 0) << usual.err.toStdString();
    ASSERT_EQ(odd.exit, 0) << odd.err.toStdString();
    const QImage a(Path("usual.png")), b(Path("odd.png"));
    // Both images must load before they are compared.
    ASSERT_FALSE(a.isNull());
    // QImage equality compares size, format and every pixel, so any change of glyph shows.
    EXPECT_EQ(a, b) << kind << ": the page changed with the system's font matching";
  }
}

}  // namespace qmtest

// ---------------------------------------------------------------------------------------
// A first print from a fresh data folder: no cost column, the bank account on the bills of
// a profile that has one, the amount due at the top of the invoice; print.ini overrides.

namespace qmtest {
namespace {

class QmFirstPrintTest : public QmSheetTest {
 protected:
  // Writes conf.ini in CP932 with one profile holding a bank account, and builds one line priced
  // 35000 with a cost of 27777 into first.QM1.
  void SetUp() override {
    Write("conf.ini", QByteArray::fromStdString(qm::cp932::Encode("[CAMPANY_INFO0]\r\nCampanyName1=Velora\r\n"
                                                                  "BankName1=みずなら銀行\r\nBankNo1=普通 7654321\r\n")
                                                    .bytes));
    Write("first.json", R"({"CustomerInfo": {"CustomerName1": "山田建設", "CustomerNameTitle": "御中"},
        "Lines": [{"Name": "足場", "Num": 1, "Price": 35000, "Cost": 27777, "TotalPrice": 35000}]})");
    ASSERT_EQ(Run({"build", "first.json", "first.QM1"}).exit, 0);
  }
  // Renders page 1 of first.QM1 as operation text for a kind, with extra options appended.
  QString Ops(const char* kind, QStringList more = {}) const {
    const CliResult r = Run(QStringList{"render", kind, "first.QM1", "--page", "1", "--ops"} + more);
    EXPECT_EQ(r.exit, 0) << r.err.toStdString();
    return QString::fromUtf8(r.out);
  }
  // Writes the kind's PDF, checks that it is valid, and returns its text with whitespace
  // collapsed.
  QString Pdf(const char* kind, const QString& out) const {
    const CliResult r = Run({"pdf", kind, "first.QM1", out});
    EXPECT_EQ(r.exit, 0) << r.err.toStdString();
    ExpectValidPdf(Path(out));
    return PdfText(Path(out)).simplified();
  }
};

TEST_F(QmFirstPrintTest, EstimateAndInvoiceOfAFreshDataFolder) {
  const QString estimate = Ops("tcMitumori");
  // By default the estimate shows the amount without tax and has no cost column; the cost 27777
  // appears nowhere.
  EXPECT_TRUE(estimate.contains("\" 御見積金額  ￥35,000- (消費税別) \"")) << estimate.toStdString();
  EXPECT_FALSE(estimate.contains("\"原価\""));
  EXPECT_FALSE(estimate.contains("27,777"));
  EXPECT_FALSE(estimate.contains("みずなら銀行"));
  for (const char* bill : {"tcSeikyu", "tcSeikyuMeisai"}) {
    const QString ops = Ops(bill);
    // Invoices default to the taxed total, 35000 × 1.10 = 38500, and print the profile's bank
    // account.
    EXPECT_TRUE(ops.contains("\" 合計金額  ￥38,500- (消費税込) \"")) << bill << ops.toStdString();
    EXPECT_TRUE(ops.contains("みずなら銀行")) << bill;
    EXPECT_FALSE(ops.contains("\"原価\"")) << bill;
  }
  const QString estimatePdf = Pdf("tcMitumori", "estimate.pdf");
  EXPECT_FALSE(estimatePdf.contains("原価")) << estimatePdf.toStdString();
  const QString invoicePdf = Pdf("tcSeikyu", "invoice.pdf");
  // simplified() has folded the double spaces of the operation text into one.
  EXPECT_TRUE(invoicePdf.contains("合計金額 ￥38,500- (消費税込)")) << invoicePdf.toStdString();
  EXPECT_TRUE(invoicePdf.contains("みずなら銀行"));
  EXPECT_TRUE(invoicePdf.contains("普通 7654321"));
  EXPECT_FALSE(invoicePdf.contains("原価"));

  // Each default gives way to --set, and a profile without an account prints none.
  EXPECT_TRUE(Ops("tcSeikyu", {"--set", "GRAND_TOTAL_INCLUDE_TAX=0"}).contains("\" 合計金額  ￥35,000- (消費税別) \""));
  EXPECT_FALSE(Ops("tcSeikyu", {"--set", "PRINT_BANK=0"}).contains("みずなら銀行"));
  // Choosing another company profile, which has no account, drops the bank lines.
  EXPECT_FALSE(Ops("tcSeikyu", {"--set", "CUSTOMER_INFO=会社情報2"}).contains("みずなら銀行"));
  EXPECT_TRUE(Ops("tcMitumori", {"--set", "PRINT_COST=1"}).contains("\"原価\""));
  const CliResult bad = Run({"render", "tcSeikyu", "first.QM1", "--page", "1", "--ops", "--set",
                             "GRAND_TOTAL_INCLUDE_TAX=yes"});
  // A non-numeric value is refused with exit 1 and the message names the key.
  EXPECT_EQ(bad.exit, 1);
  EXPECT_TRUE(QString::fromUtf8(bad.err).contains("GRAND_TOTAL_INCLUDE_TAX")) << bad.err.toStdString();
}

TEST_F(QmFirstPrintTest, APrintIniThatStatesTheOldValuesKeepsThem) {
  // The invoice section states the old values explicitly; the total invoice section only turns the
  // bank off.
  Write("print.ini", "[SEIKYU]\r\nPRINT_COST=1\r\nPRINT_BANK=0\r\nGRAND_TOTAL_INCLUDE_TAX=0\r\n"
                     "[GOUKEI_SEIKYU]\r\nPRINT_BANK=0\r\n");
  const QString ops = Ops("tcSeikyu");
  EXPECT_TRUE(ops.contains("\" 合計金額  ￥35,000- (消費税別) \"")) << ops.toStdString();
  EXPECT_TRUE(ops.contains("\"原価\""));
  EXPECT_TRUE(ops.contains("27,777"));
  EXPECT_FALSE(ops.contains("みずなら銀行"));
  const QString pdf = Pdf("tcSeikyu", "old.pdf");
  EXPECT_TRUE(pdf.contains("原価")) << pdf.toStdString();
  EXPECT_FALSE(pdf.contains("みずなら銀行"));
  // The invoice detail's section states nothing: its defaults.
  EXPECT_TRUE(Ops("tcSeikyuMeisai").contains("みずなら銀行"));
}

TEST_F(QmFirstPrintTest, TheTotalInvoiceNamesTheAccountUntilPrintIniSaysNo) {
  Saved("4月分", "山田建設", {{"基礎", 6000}});
  // A per-file total invoice built from one saved document.
  ASSERT_EQ(Run({"totalclaim", "--per-file", "bill.QM1", "4月分"}).exit, 0);
  const auto ops = [&] { return Run({"render", "tcGoukeiSeikyu", "bill.QM1", "--page", "1", "--ops"}).out; };
  EXPECT_EQ(ops().count("\"みずなら銀行\""), 2);  // the statement and its copy
  Write("print.ini", "[GOUKEI_SEIKYU]\r\nPRINT_BANK=0\r\n");
  // Once print.ini turns it off, neither the statement nor its copy names the account.
  EXPECT_FALSE(ops().contains("みずなら銀行"));
}

}  // namespace
}  // namespace qmtest
