// Every PDF the program writes, in the embedded-font form it writes by default, opened in
// the readers its users' customers use: poppler, MuPDF and Ghostscript draw each page
// alike (their black ink compared pixel by pixel, one pixel of tolerance), extract
// exactly the text that was written, find every font embedded with a Unicode map and
// every shown character with a glyph; pictures and seals look right in all three.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "pdf/chart_pdf.h"
#include "pdf/slip_pdf.h"
#include "print/slip_options.h"
#include "support/cost_documents.h"
#include "support/images.h"
#include "support/pdf_readers.h"
#include "support/pdf_tools.h"

namespace qm::pdf {
namespace {

using qmtest::Reader;

// Every drawing, ink count and colour count in this file uses this one resolution, so counts from
// the three readers can be compared directly; at 144 dpi one point is two pixels.
constexpr int kDpi = 144;

// Texts that readers have mangled: ASCII blanks, a minus sign, a registration number,
// half-width katakana, the NEC row 13 and the IBM rows.
constexpr const char* kSpacedName = "足場 組立 A-1";
constexpr const char* kKatakanaName = "ｶﾞｲﾍｷ ﾄｿｳ";
constexpr const char* kNecIbmName = "①㈱㍻ 髙﨑ⅰ纊";
// The number after the label is the one the fixture sets on company 0, so this text can appear
// only where a kind prints the company's registration number.
constexpr const char* kRegistration = "登録番号 T1234567890123";
// Set on the fixture's customer and looked for in the total-claim sheet.
constexpr const char* kCustomerCode = "C-0012";

// Encodes in memory at quality 90 and returns the raw bytes. The photo test later searches the PDF
// for exactly these bytes, so the same string must be both assigned to the item and searched for.
std::string Encoded(const QImage& image, const char* format) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, format, 90);
  return bytes.toStdString();
}

// Four quadrants of clear colours, so each reader's drawing of it can be told apart.
QImage Quadrants(int w, int h) {
  // The right and bottom quadrants take w - w / 2 and h - h / 2, so odd sizes are covered with no
  // gap: for w = 301 the left half is 150 wide and the right half 151.
  QImage image(w, h, QImage::Format_RGB32);
  QPainter p(&image);
  p.fillRect(0, 0, w / 2, h / 2, QColor(220, 20, 20));
  p.fillRect(w / 2, 0, w - w / 2, h / 2, QColor(20, 180, 20));
  p.fillRect(0, h / 2, w / 2, h - h / 2, QColor(20, 20, 220));
  p.fillRect(w / 2, h / 2, w - w / 2, h - h / 2, QColor(230, 210, 20));
  return image;
}

// A red ring on white: white is the seal's transparent colour.
QImage Seal() {
  // The pen is 8 wide and the circle is inset by 8 on each side, so the ring stays clear of the
  // picture's edges and everything outside the ring stays white.
  QImage image(80, 80, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter p(&image);
  p.setPen(QPen(QColor(255, 0, 0), 8));
  p.drawEllipse(8, 8, 64, 64);
  return image;
}

// Loose bounds let antialiased and rescaled ring pixels still count as red. Black text, with every
// channel low, and white paper never pass.
bool IsSealRed(QRgb c) { return qRed(c) > 200 && qGreen(c) < 90 && qBlue(c) < 90; }

class ReadersTest : public ::testing::Test {
 protected:
  // dir_ is declared before config_ and companies_, so it already exists when their initialisers
  // take the img path from it. The folder itself is made afterwards, and both objects load the
  // same conf.ini from the fresh temporary directory.
  ReadersTest() : config_(dir_.filePath("img").toStdString()), companies_(dir_.filePath("img").toStdString()) {
    QDir(dir_.path()).mkdir("img");
    config_.LoadConfig(dir_.filePath("conf.ini").toStdString());
    companies_.LoadConfig(dir_.filePath("conf.ini").toStdString());
    // Company 0 carries what the sheets print: name, address, bank account and the registration
    // number that kRegistration expects.
    TMxCampanyInfo& co = companies_.CampanyInfoArray(0);
    co.SetZipNo("150-0001");
    co.SetAddress1("東京都渋谷区神宮前1-2-3");
    co.SetCampanyName1("ベロラ工務店");
    co.SetChargeName("鈴木");
    co.SetTelFax("TEL 03-1111-2222");
    co.SetRegistNo("T1234567890123");
    co.PayBankAccount(0).SetBankName("みずほ銀行 渋谷支店");
    co.PayBankAccount(0).SetBankNo("普通 1234567");
    // Half-width katakana again, this time in the bank account owner, so the sheets that print the
    // account also exercise it.
    co.PayBankAccount(0).SetBankOwnerName("ﾍﾞﾛﾗｺｳﾑﾃﾝ");
    TMxCustomerObject& cu = doc_.CustomerInfo();
    cu.SetCustomerCode(kCustomerCode);
    cu.SetCustomerName1("山田建設株式会社");
    cu.SetCustomerNameTitle("御中");
    cu.SetZipNo("100-0001");
    cu.SetAddress1("千代田区丸の内 1-1");
    doc_.SetSlipDateStrYY("令和08");
    doc_.SetSlipDateStrMM("12");
    doc_.SetSlipDateStrDD("10");
    doc_.SetKoujiNameStr("外壁塗装 工事");
    doc_.SetTaxRate(Currency::FromYen(10));
    // Four lines carry the texts readers have mangled. The last line has a negative price, which
    // the estimate test expects to find printed as -18,000.
    const struct {
      const char* name;
      int num;
      const char* unit;
      int price;
    } lines[] = {{kSpacedName, 1, "式", 105000}, {kKatakanaName, 12, "㎡", 5300}, {kNecIbmName, 2, "m3", 800},
                 {"値引き", 1, "式", -18000}};
    for (const auto& l : lines) {
      auto line = std::make_unique<TMxEstimateObject>();
      line->SetName(l.name);
      line->SetNum(Currency::FromYen(l.num));
      line->SetItemUnit(l.unit);
      line->SetPrice(Currency::FromYen(l.price));
      // Each line computes its own amount before it is added, and the document totals are computed
      // only after all four lines are in.
      line->DoCalc();
      doc_.Add(std::move(line));
    }
    doc_.DoCalc();
    src_.doc = &doc_;
    src_.config = &config_;
    src_.companies = &companies_;
    // Settings are resolved from default options. Registration printing is then switched on, so
    // every kind that can print the number does.
    src_.settings = ResolveChartSettings(TPrintMitsuOptions{}, config_, doc_);
    src_.settings.options.PrintRegistNo = true;
  }

  // The seal over the slip date (drawn before the seal), white as its transparent colour.
  void UseSeal() {
    // The seal is stored as a BMP with white named as its transparent colour, and it is switched
    // on for use. The size and position keep the ring over the slip date, because the transparency
    // test counts date ink inside the ring.
    TMxCampanyInfo& co = companies_.CampanyInfoArray(0);
    co.CampanyStampImage().Assign(PictureKind::Bmp, Encoded(Seal(), "BMP"));
    co.SetChkUseCampanyStamp(true);
    co.SetChkUseCampanyStampTrans(true);
    co.SetCampanyStampTransColor("clWhite");
    co.SetCampanyStampSizeWidth_A4(18);
    co.SetCampanyStampSizeHeight_A4(18);
    co.SetCampanyStampPosDetail_X_A4(166);
    co.SetCampanyStampPosDetail_Y_A4(20);
  }

  // base_ is shared by every file a test writes. Files land in the temporary directory and use the
  // embedded-font form unless another form is passed.
  QString Write(const PrintJob& job, const QString& name, PdfFonts fonts = PdfFonts::Embed) {
    const QString path = dir_.filePath(name);
    PdfWriteSettings settings;
    settings.fonts = fonts;
    WritePdf(base_, job, path.toStdString(), settings);
    return path;
  }

  // The sources point at the fixture's own members, so they are valid only while the fixture
  // lives.
  SlipSources Slip() const {
    SlipSources s;
    s.doc = &doc_;
    s.config = &config_;
    s.companies = &companies_;
    return s;
  }

  // Declared first on purpose: the members after it build their paths from it.
  QTemporaryDir dir_;
  TMxConfigInfo config_;
  TMxCampanyInfoManager companies_;
  TMxEstimateObjectList doc_;
  // Points at doc_, config_ and companies_. Tests change src_.settings.options before each write,
  // and each change stays in force for later writes in the same test.
  ChartPageSources src_;
  TFormPDFBase base_;
};

// The drawings of every page of `pdf` by the three readers, which must agree.
void ExpectReadersDrawAlike(const QString& pdf, const std::string& what) {
  // poppler is the reference. Each page is drawn by poppler once and compared in turn with MuPDF
  // and Ghostscript.
  const int pages = qmtest::PdfPageCount(pdf);
  ASSERT_GT(pages, 0) << what;
  for (int page = 1; page <= pages; ++page) {
    const QImage poppler = qmtest::RenderPdfPage(Reader::Poppler, pdf, page, kDpi);
    ASSERT_FALSE(poppler.isNull()) << what << " page " << page;
    for (const Reader other : {Reader::MuPdf, Reader::Ghostscript}) {
      const QImage image = qmtest::RenderPdfPage(other, pdf, page, kDpi);
      ASSERT_FALSE(image.isNull()) << what << " page " << page << " " << qmtest::ReaderName(other);
      const qmtest::InkComparison c = qmtest::CompareBlackInk(poppler, image);
      ASSERT_TRUE(c.SameSize) << what;
      // More than 300 ink pixels in poppler's drawing, so two blank drawings cannot agree by
      // accident.
      EXPECT_GT(c.inkA, 300) << what << " page " << page;
      EXPECT_EQ(c.onlyA, 0) << what << " page " << page << ": drawn by poppler, not by "
                                  << qmtest::ReaderName(other) << " (of " << c.inkA << " ink pixels)";
      EXPECT_EQ(c.onlyB, 0) << what << " page " << page << ": drawn by " << qmtest::ReaderName(other)
                                  << ", not by poppler (of " << c.inkB << " ink pixels)";
    }
  }
}

// Every font embedded with its Unicode map, none left to the reader.
void ExpectEveryFontEmbedded(const QString& pdf, const std::string& what) {
  // An empty list fails the test, so a file whose fonts cannot be listed does not pass by having
  // nothing to check.
  const std::vector<qmtest::PdfFontRow> fonts = qmtest::ListPdfFonts(pdf);
  EXPECT_FALSE(fonts.empty()) << what;
  for (const qmtest::PdfFontRow& f : fonts) {
    EXPECT_TRUE(f.embedded && f.subset && f.unicode) << what << ": " << f.name;
    EXPECT_EQ(f.type, "CID TrueType") << what << ": " << f.name;
    // Position 7 is right after the six-letter subset tag and the plus sign, so the name must
    // start with IPAGothic rather than merely contain it.
    EXPECT_EQ(f.name.find("IPAGothic"), 7u) << what << ": " << f.name;  // "ABCDEF+IPAGothic"
  }
}

// Collects every object number referred to as "/Key n 0 R", generation 0 only, in order of first
// appearance and without duplicates. A map referred to by two fonts therefore counts once.
std::vector<int> References(const std::string& qdf, const char* key) {
  std::vector<int> numbers;
  const QRegularExpression re(QString("/%1 (\\d+) 0 R").arg(key));
  for (auto it = re.globalMatch(QString::fromStdString(qdf)); it.hasNext();) {
    const int n = it.next().captured(1).toInt();
    if (std::find(numbers.begin(), numbers.end(), n) == numbers.end()) numbers.push_back(n);
  }
  return numbers;
}

// No box: every character code the file maps to Unicode has a glyph of its own.
void ExpectEveryShownCodeHasAGlyph(const QString& pdf, const std::string& what) {
  // Object references are searched as text in the copy that qmtest::QdfCopy makes; the streams are
  // then read from that same copy.
  const QString copy = qmtest::QdfCopy(pdf);
  const std::string qdf = qmtest::ReadFileBytes(copy);
  const std::vector<int> maps = References(qdf, "CIDToGIDMap");
  const std::vector<int> toUnicode = References(qdf, "ToUnicode");
  // Exactly one map of each kind: with two subsets the codes could not be checked against a single
  // map.
  ASSERT_EQ(maps.size(), 1u) << what << ": one subset of the page font per file";
  ASSERT_EQ(toUnicode.size(), 1u) << what;
  // The CIDToGIDMap holds two bytes per code, big-endian, so the glyph for code c sits at bytes 2c
  // and 2c + 1.
  const std::string map = qmtest::DecodedStream(copy, maps[0]);
  const std::string cmap = qmtest::DecodedStream(copy, toUnicode[0]);
  const QRegularExpression entry("<([0-9A-F]{2,4})> <([0-9A-F]{4})>");
  // Only the text after endcodespacerange is searched, so the code-space range, which also looks
  // like hex pairs, is not taken for mappings. If the word is missing, find returns npos, min
  // clamps the start to the size, and nothing is searched.
  const QString mappings = QString::fromStdString(cmap.substr(std::min(cmap.size(), cmap.find("endcodespacerange"))));
  int codes = 0;
  for (auto it = entry.globalMatch(mappings); it.hasNext();) {
    const auto m = it.next();
    const int code = m.captured(1).toInt(nullptr, 16);
    const std::size_t at = static_cast<std::size_t>(code) * 2;
    // For example, code 0x41 reads bytes 0x82 and 0x83 of the map. A code that lies past the end
    // of the map counts as glyph 0 and fails.
    const int glyph = at + 1 < map.size() ? static_cast<unsigned char>(map[at]) << 8 | static_cast<unsigned char>(map[at + 1]) : 0;
    EXPECT_NE(glyph, 0) << what << ": code " << m.captured(1).toStdString() << " (U+" << m.captured(2).toStdString()
                        << ") has no glyph";
    ++codes;
  }
  // More than 20 mappings must have been seen, so an empty or unparsed map cannot pass.
  EXPECT_GT(codes, 20) << what;
}

void ExpectTexts(const QString& pdf, const std::vector<std::string>& texts, const std::string& what) {
  for (const Reader r : qmtest::kReaders) {
    const QString text = qmtest::ExtractPdfText(r, pdf);
    // U+FFFD is the replacement character a reader produces when it cannot map a code, so it must
    // not appear in any reader's text.
    EXPECT_FALSE(text.contains(QChar(0xFFFD))) << what << " " << qmtest::ReaderName(r);
    for (const std::string& want : texts)
      EXPECT_TRUE(text.contains(QString::fromStdString(want)))
          << what << ": " << qmtest::ReaderName(r) << " does not read \"" << want << "\" in\n"
          << text.toStdString();
  }
}

void ExpectTheEmbeddedForm(const QString& pdf, const std::string& what) {
  qmtest::ExpectValidPdf(pdf);
  // The file must begin with this exact header, trailing space and CRLF included. rfind from
  // position 0 checks only the start of the file.
  EXPECT_EQ(qmtest::ReadFileBytes(pdf).rfind("%PDF-1.3 \r\n", 0), 0u) << what;
  ExpectEveryFontEmbedded(pdf, what);
  ExpectEveryShownCodeHasAGlyph(pdf, what);
  ExpectReadersDrawAlike(pdf, what);
}

// Seven chart kinds, each written in both orientations. The cost breakdown is checked separately.
const TChartType kEstimateKinds[] = {TChartType::tcMitumori,     TChartType::tcTankaMitumori, TChartType::tcNouhin,
                                     TChartType::tcSeikyu,       TChartType::tcJyuryou,       TChartType::tcSeikyuMeisai,
                                     TChartType::tcKoujiUtiwake};

}  // namespace

TEST_F(ReadersTest, EveryEstimateKindInBothOrientations) {
  for (const TChartType kind : kEstimateKinds)
    for (const bool landscape : {false, true}) {
      // Set on the shared settings before every write; each pass overrides the one before it.
      src_.settings.options.PrintDirection = landscape;
      const std::string what = std::string(KindOf(kind).cliName) + (landscape ? " landscape" : " portrait");
      const QString pdf = Write(PrintJob::Chart(src_, kind), QString::fromStdString(what + ".pdf"));
      ExpectTheEmbeddedForm(pdf, what);
      std::vector<std::string> texts = {kSpacedName, kKatakanaName, kNecIbmName, "-18,000", "ベロラ工務店"};
      // Only the invoice, detailed invoice and delivery kinds are expected to print the
      // registration number.
      if (kind == TChartType::tcSeikyu || kind == TChartType::tcSeikyuMeisai || kind == TChartType::tcNouhin)
        texts.push_back(kRegistration);
      ExpectTexts(pdf, texts, what);
    }
}

// The 材料費等内訳書 on two pages of trades and more, in both orientations.
TEST_F(ReadersTest, TheCostBreakdownOnSeveralPages) {
  for (const bool landscape : {false, true}) {
    qmtest::CostDocument d(40, kDpi);
    d.Sources().settings.options.PrintDirection = landscape;
    const std::string what = std::string("cost breakdown") + (landscape ? " landscape" : " portrait");
    const PrintJob job = PrintJob::Chart(d.Sources(), TChartType::tcZairyouhiUtiwake);
    // The document must really span two pages or more, or the page-by-page checks would prove
    // nothing about later pages.
    ASSERT_GE(job.PageCount(), 2);
    const QString pdf = Write(job, QString::fromStdString(what + ".pdf"));
    ExpectTheEmbeddedForm(pdf, what);
    ExpectTexts(pdf, {"材料費等内訳書", "山田邸外壁改修工事", "工種40", "子ども・子育て拠出金", "労務費の100%"}, what);
    // Each reader's extracted text is checked against every figure of the sheet the job was built
    // from.
    for (const Reader r : qmtest::kReaders)
      qmtest::ExpectEveryFigure(*job.CostSheetSources()->sheet, qmtest::ExtractPdfText(r, pdf),
                                what + " " + qmtest::ReaderName(r));
  }
}

TEST_F(ReadersTest, TheSheetsAndTheLists) {
  TPrintReceiptOptions receipt;
  receipt.ProvisoText = "工事代金 として";
  receipt.PrintRegistNo = true;
  TPrintTotalClaimOptions total;
  total.PreClaim = "100,000";
  total.PrePaid = "60,000";
  total.PrintRegistNo = true;
  // Run on the options before the job is built from them.
  CalcResult(total);
  TPrintFaxOptions fax;
  fax.Title = "御見積書 の件";
  // The CRLF splits the content into two lines, and each line is looked for on its own.
  fax.Content = "一行目 ｶﾅ\r\n二行目 -500";
  TMxItemObjectList items;
  TMxCustomerObjectList customers;
  for (int i = 1; i <= 3; ++i) {
    auto item = std::make_unique<TMxItemObject>();
    item->SetItemName(std::string(kKatakanaName) + " " + std::to_string(i));
    item->SetItemUnit("式");
    // The prices are -1500, -3000 and -4500, so item 2 is expected to print as -3,000.
    item->SetItemPrice(Currency::FromYen(-1500 * i));
    items.Add(std::move(item));
    auto c = std::make_unique<TMxCustomerObject>();
    c->SetCustomerCode("K-" + std::to_string(i));
    c->SetCustomerName1(std::string(kNecIbmName) + std::to_string(i));
    c->SetTelNo("03-1111-" + std::to_string(1000 + i));
    customers.Add(std::move(c));
  }
  ListSources lists;
  lists.doc = &doc_;
  lists.config = &config_;
  lists.items = &items;
  lists.customers = &customers;
  // Each sheet is paired with its file name and the texts every reader must extract from it.
  const struct {
    PrintJob job;
    const char* file;
    std::vector<std::string> texts;
  } sheets[] = {
      {PrintJob::Receipt(Slip(), receipt), "receipt.pdf", {"工事代金 として", kRegistration, "ベロラ工務店"}},
      {PrintJob::TotalClaim(Slip(), total), "total.pdf", {"100,000", "60,000", kRegistration, kCustomerCode}},
      {PrintJob::FaxSender(Slip(), fax), "fax.pdf", {"要件：御見積書 の件", "一行目 ｶﾅ", "二行目 -500"}},
      {PrintJob::ItemList(lists, TPrintListOptions{}), "items.pdf", {std::string(kKatakanaName) + " 2", "-3,000"}},
      {PrintJob::CustomerList(lists, TPrintListOptions{}), "customers.pdf", {std::string(kNecIbmName) + "3", "K-2"}},
  };
  for (const auto& sheet : sheets) {
    const QString pdf = Write(sheet.job, sheet.file);
    ExpectTheEmbeddedForm(pdf, sheet.file);
    ExpectTexts(pdf, sheet.texts, sheet.file);
  }
}

TEST_F(ReadersTest, JpegPhotosGoInAsTheyAreAndPngPicturesLookTheSameEverywhere) {
  const std::string jpeg = Encoded(Quadrants(400, 300), "JPEG");
  // A one-channel JPEG. pdfimages must list it as gray with one component, still stored as jpeg.
  const std::string grey = Encoded(Quadrants(200, 200).convertToFormat(QImage::Format_Grayscale8), "JPEG");
  const std::string png = Encoded(Quadrants(300, 200), "PNG");
  doc_.Items(0).Pic().Assign(PictureKind::Jpeg, jpeg);
  doc_.Items(1).Pic().Assign(PictureKind::Png, png);
  doc_.Items(2).Pic().Assign(PictureKind::Jpeg, grey);
  // Pictures print only with this option set; items 0 to 2 now carry a colour JPEG, a PNG and a
  // grey JPEG.
  src_.settings.options.PrintPic = true;
  const QString pdf = Write(PrintJob::Chart(src_, TChartType::tcMitumori), "photos.pdf");
  ExpectTheEmbeddedForm(pdf, "photos");
  ASSERT_EQ(qmtest::PdfPageCount(pdf), 3);  // the item page and two picture pages

  // The JPEG files are in the PDF byte for byte.
  const std::string bytes = qmtest::ReadFileBytes(pdf);
  EXPECT_NE(bytes.find(jpeg), std::string::npos);
  EXPECT_NE(bytes.find(grey), std::string::npos);
  const QString list = qmtest::RunTool("pdfimages", {"-list", pdf}).out;
  // Exactly two jpeg entries, one per photo. The PNG is listed as raw image data, which is the
  // 300×200 rgb line whose encoding column reads "image".
  EXPECT_EQ(list.count(QRegularExpression(" jpeg ")), 2) << list.toStdString();
  EXPECT_TRUE(list.contains(QRegularExpression("image\\s+300\\s+200\\s+rgb\\s+3\\s+8\\s+image"))) << list.toStdString();
  EXPECT_TRUE(list.contains(QRegularExpression("image\\s+200\\s+200\\s+gray\\s+1\\s+8\\s+jpeg"))) << list.toStdString();

  // The colours of the PNG picture (page 2, the second picture) come out alike.
  std::vector<std::array<int, 4>> counts;
  for (const Reader r : qmtest::kReaders) {
    const QImage page = qmtest::RenderPdfPage(r, pdf, 2, kDpi);
    // n holds the pixel counts near each of the four quadrant colours, in the order the colours
    // were painted.
    std::array<int, 4> n{};
    for (int y = 0; y < page.height(); ++y)
      for (int x = 0; x < page.width(); ++x) {
        const QRgb c = page.pixel(x, y);
        // A pixel is near a colour when each of its channels is within 29 of it, which absorbs
        // each reader's scaling and colour rounding.
        const auto near = [&](int r0, int g0, int b0) {
          return std::abs(qRed(c) - r0) < 30 && std::abs(qGreen(c) - g0) < 30 && std::abs(qBlue(c) - b0) < 30;
        };
        if (near(220, 20, 20)) ++n[0];
        if (near(20, 180, 20)) ++n[1];
        if (near(20, 20, 220)) ++n[2];
        if (near(230, 210, 20)) ++n[3];
      }
    counts.push_back(n);
  }
  for (int q = 0; q < 4; ++q) {
    // Poppler must show more than 2000 pixels of each colour. The others must come within 5 % of
    // that count: 4000 allows ±200.
    EXPECT_GT(counts[0][q], 2000) << "quadrant " << q;
    for (std::size_t r = 1; r < counts.size(); ++r)
      EXPECT_NEAR(counts[r][q], counts[0][q], counts[0][q] / 20) << "quadrant " << q << " reader " << r;
  }
}

TEST_F(ReadersTest, ASealWithATransparentColourShowsWhatLiesUnderIt) {
  UseSeal();
  const QString embedded = Write(PrintJob::Chart(src_, TChartType::tcSeikyu), "seal.pdf");
  // The same invoice written again in the system-font form, which handles the seal differently.
  const QString system = Write(PrintJob::Chart(src_, TChartType::tcSeikyu), "seal-system.pdf", PdfFonts::System);
  ExpectTheEmbeddedForm(embedded, "seal");
  // The ring's box and the black ink inside it, in each drawing.
  const auto inkUnderTheSeal = [](const QImage& page, int* red) {
    QRect box;
    *red = 0;
    for (int y = 0; y < page.height(); ++y)
      for (int x = 0; x < page.width(); ++x)
        if (IsSealRed(page.pixel(x, y))) {
          box |= QRect(x, y, 1, 1);
          ++*red;
        }
    int ink = 0;
    for (int y = box.top() + 8; y < box.bottom() - 8; ++y)
      for (int x = box.left() + 8; x < box.right() - 8; ++x) ink += qmtest::IsBlackInk(page.pixel(x, y));
    return ink;
  };
  int redPoppler = 0;
  const int underPoppler = inkUnderTheSeal(qmtest::RenderPdfPage(Reader::Poppler, embedded, 1, kDpi), &redPoppler);
  EXPECT_GT(redPoppler, 200);
  EXPECT_GT(underPoppler, 30) << "the slip date shows through the seal";
  for (const Reader r : {Reader::MuPdf, Reader::Ghostscript}) {
    int red = 0;
    const int under = inkUnderTheSeal(qmtest::RenderPdfPage(r, embedded, 1, kDpi), &red);
    EXPECT_NEAR(red, redPoppler, redPoppler / 5) << qmtest::ReaderName(r);  // each scales the picture its own way
    // The + 5 keeps some slack when counts are low: with 30 ink pixels the allowed difference is
    // 30 / 5 + 5 = 11.
    EXPECT_NEAR(under, underPoppler, underPoppler / 5 + 5) << qmtest::ReaderName(r);
  }
  // The first form lays the seal on white, so the date is covered.
  int red = 0;
  // No ink at all under the ring in the system-font drawing, although the ring itself is still
  // drawn.
  EXPECT_EQ(inkUnderTheSeal(qmtest::RenderPdfPage(Reader::Poppler, system, 1, kDpi), &red), 0);
  EXPECT_GT(red, 200);
}

}  // namespace qm::pdf
