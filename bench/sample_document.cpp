/*
 * Builds a sample estimate that comes out the same from the same options. It sets a fixed header,
 * then draws lines from a seeded generator out of a table of building items, adding a taxless fee
 * line now and then, subtotal lines closing blocks and synthetic photos encoded once and attached
 * at even steps. SamplePrint wraps that document with a configuration and company profile in its
 * temporary folder and points its ChartPageSources at its own members, so a SamplePrint must stay
 * where it was built while src is used. PaintWithQPdfWriter draws a job's pages through QPainter
 * onto QPdfWriter.
 */
#include "sample_document.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "print/page_renderer.h"

namespace qmbench {
namespace {

using qm::Currency;

// Small deterministic generator, so that every run measures the same document.
class Lcg {
 public:
  explicit Lcg(std::uint32_t seed) : state_(seed) {}
  std::uint32_t Next() {
    // Unsigned arithmetic wraps modulo 2^32; Next drops the low 8 bits, which repeat with short
    // periods in a generator of this form, and answers a 24-bit value.
    state_ = state_ * 1664525u + 1013904223u;
    return state_ >> 8;
  }
  // n must be positive; the result lies in 0..n-1, so Below(5) gives 0 to 4.
  int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint32_t>(n)); }

 private:
  std::uint32_t state_;
};

// A catalogue entry: MakeLine draws a price between minPrice and maxPrice inclusive, and
// fractionalQuantity chooses up to 300 units with a fraction or up to 20 whole units.
struct Item {
  const char* name;
  const char* unit;
  int minPrice;  // yen
  int maxPrice;
  bool fractionalQuantity;
};

constexpr std::array<Item, 24> kItems{{
    {"仮設足場架設・解体", "㎡", 600, 1200, true},
    {"飛散防止養生ネット", "㎡", 150, 400, true},
    {"高圧洗浄（バイオ洗浄）", "㎡", 200, 450, true},
    {"下地補修 クラック処理", "ｍ", 800, 2500, true},
    {"シーリング打替え 変成シリコン", "ｍ", 900, 1500, true},
    {"外壁塗装 シリコン系 3回塗り", "㎡", 2200, 3800, true},
    {"付帯部塗装 雨樋", "ｍ", 700, 1400, true},
    {"屋根塗装 遮熱塗料", "㎡", 2500, 4200, true},
    {"タスペーサー挿入", "式", 15000, 40000, false},
    {"ベランダ防水 ウレタン通気緩衝工法", "㎡", 5500, 8800, true},
    {"既存防水層撤去", "㎡", 1200, 2500, true},
    {"鉄骨階段 錆止め・上塗り", "段", 1800, 3500, false},
    {"土間コンクリート打設 t=100", "㎡", 7500, 12000, true},
    {"ワイヤーメッシュ φ6-150", "枚", 900, 1600, false},
    {"生コンクリート 21-18-20", "m3", 18000, 24000, true},
    {"型枠工", "㎡", 4500, 7000, true},
    {"クロス張替え 量産品", "㎡", 900, 1400, true},
    {"石膏ボード 12.5mm 張り", "枚", 1800, 2600, false},
    {"大工手間", "人工", 25000, 32000, true},
    {"電気配線工事 コンセント増設", "箇所", 8000, 15000, false},
    {"給排水配管 VP50", "ｍ", 3500, 6000, true},
    {"産業廃棄物処分費 混合", "ｔ", 28000, 45000, true},
    {"運搬費 4t車", "台", 25000, 40000, false},
    {"現場管理費", "式", 50000, 150000, false},
}};

// About one ordinary line in six takes one of these.
constexpr std::array<const char*, 6> kNotes{{
    "既存撤去含む", "北面のみ", "色番号 N-85", "夜間作業", "別途協議", "メーカー保証10年",
}};

// Taxless lines: stamps and fees passed on at cost.
constexpr std::array<const char*, 3> kTaxless{{"収入印紙代", "道路使用許可申請手数料", "確認申請手数料"}};

Currency Yen(int yen) { return Currency::FromYen(yen); }

// With whole 12 and the third fraction, the raw value is 12 * kScale + 5000; the zero entry leaves
// a whole quantity.
Currency Quantity(Lcg& rng, bool fractional) {
  const int whole = 1 + rng.Below(fractional ? 300 : 20);
  if (!fractional) return Currency::FromYen(whole);
  static constexpr std::array<int, 5> kFractions{{0, 2500, 5000, 7500, 3000}};
  return Currency::FromRaw(whole * Currency::kScale + kFractions[static_cast<std::size_t>(rng.Below(5))]);
}

// Every draw from rng advances the shared sequence, so adding, removing or reordering a draw
// changes every later line. The class number steps every 100 lines through 1..9: index 250 gives
// 3, index 950 gives 1.
std::unique_ptr<qm::TMxEstimateObject> MakeLine(Lcg& rng, int index) {
  auto line = std::make_unique<qm::TMxEstimateObject>();
  line->SetClassNo(1 + index / 100 % 9);
  if (index % 41 == 40) {
    line->SetName(kTaxless[static_cast<std::size_t>(rng.Below(3))]);
    line->SetItemUnit("式");
    line->SetNum(Yen(1));
    line->SetPrice(Yen(200 + 100 * rng.Below(40)));
    line->SetCost(line->Price());
    line->SetTaxless(true);
  } else {
    const Item& item = kItems[static_cast<std::size_t>(rng.Below(static_cast<int>(kItems.size())))];
    line->SetName(item.name);
    line->SetItemUnit(item.unit);
    line->SetNum(Quantity(rng, item.fractionalQuantity));
    // For 600..1200, Below(601) giving 357 makes 957, rounded down to 950.
    const int price = (item.minPrice + rng.Below(item.maxPrice - item.minPrice + 1)) / 10 * 10;
    line->SetPrice(Yen(price));
    // Cost is 60 to 84 percent of the price, truncated: 950 at 70 gives 665.
    line->SetCost(Yen(price * (60 + rng.Below(25)) / 100));
    if (rng.Below(6) == 0) line->SetNote(kNotes[static_cast<std::size_t>(rng.Below(static_cast<int>(kNotes.size())))]);
    if (index % 97 == 13) line->SetFreeEdit("※");
  }
  // Computes the line's amounts before it joins the document.
  line->DoCalc();
  return line;
}

void FillHeader(qm::TMxEstimateObjectList& doc, const SampleOptions& o) {
  doc.SetTaxRate(Yen(10));
  doc.SetTaxCalcLine(o.taxPerLine);
  doc.SetTaxInputModeIncludeTax(o.includeTax);
  doc.SetTaxDecimalMode(qm::TCalcDecimal::cdRoundDown);
  doc.SetSubTotalDecimalMode(qm::TCalcDecimal::cdRoundDown);
  qm::TMxCustomerObject& c = doc.CustomerInfo();
  c.SetCustomerCode("C-20417");
  c.SetCustomerName1("株式会社 北斗ハウジング");
  c.SetCustomerName2("工事部 第二課");
  c.SetCustomerName3("高橋 誠一");
  c.SetCustomerNameTitle("様");
  c.SetZipNo("060-0042");
  c.SetAddress1("北海道札幌市中央区大通西１０丁目４番地");
  c.SetAddress2("南大通ビル　７階");
  c.SetTelNo("011-231-4567");
  c.SetFaxNo("011-231-4568");
  doc.SetSlipCodeStr("2026-01187");
  doc.SetSlipDateStrYY("2026");
  doc.SetSlipDateStrMM("12");
  doc.SetSlipDateStrDD("9");
  doc.SetKoujiNameStr("北斗ハウジング様 集合住宅 外壁・屋根改修工事");
  doc.SetKoujiNamePrintCheck(true);
  doc.SetDeliveryPlaceStr("札幌市白石区本通３丁目 現場");
  doc.SetDeliveryPlacePrintCheck(true);
  doc.SetPayConditionStr("月末締め 翌月末 銀行振込");
  doc.SetPayConditionPrintCheck(true);
  doc.SetSlipLimitStr("見積提出後３０日");
  doc.SetSlipLimitPrintCheck(true);
  doc.SetEtcStr("足場設置期間中の駐車場使用について別途協議。");
  doc.SetMemoStr("担当：佐藤　現調 11/28 済");
}

}  // namespace

// The generator is seeded from seed, so equal arguments give equal bytes. The horizon row is (70 +
// seed * 13 % 60) / 240 of the height: seed 3 gives 109 rows at height 240.
std::string EncodedPhoto(const char* format, int seed, int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  Lcg rng(static_cast<std::uint32_t>(seed) * 7919u + 17u);
  const int horizon = (70 + seed * 13 % 60) * height / 240;
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < width; ++x) {
      const int grain = rng.Below(24) - 12;  // sensor noise keeps it from compressing to nothing
      int r, g, b;
      if (y < horizon) {  // sky
        // Rows map onto a 240-row scale, so the sky gradient looks the same at any height.
        const int sy = y * 240 / height;
        r = 120 + sy / 2;
        g = 160 + sy / 3;
        b = 230 - sy / 4;
      } else {  // a wall with courses of siding
        // Coordinates map onto a 320 x 240 grid; a course flips every 12 scaled rows and every 80
        // scaled columns, and red and green fall off to the right.
        const int course = ((y - horizon) * 240 / height / 12 + x * 320 / width / 80) % 2;
        r = 170 + course * 25 - x * 320 / width / 16;
        g = 150 + course * 20 - x * 320 / width / 20;
        b = 120 + course * 10;
      }
      // Clamping keeps the noise from wrapping past 0 or 255.
      row[x] = qRgb(std::clamp(r + grain, 0, 255), std::clamp(g + grain, 0, 255), std::clamp(b + grain, 0, 255));
    }
  }
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  // Quality 85 for JPEG; -1 leaves other formats at Qt's default.
  image.save(&buffer, format, std::string_view(format) == "jpeg" ? 85 : -1);
  // Copies by size, so zero bytes in the encoding survive.
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

qm::TMxEstimateObjectList MakeSampleDocument(const SampleOptions& o) {
  qm::TMxEstimateObjectList doc;
  FillHeader(doc, o);
  Lcg rng(20261209u);
  // Encode each picture once; a real document holds different photos, so do we.
  std::vector<std::pair<qm::PictureKind, std::string>> photos;
  for (int i = 0; i < o.pictures; ++i) {
    // PNG and JPEG alternate unless jpegOnly, so 20 pictures give 10 of each.
    const bool png = !o.jpegOnly && i % 2 == 0;
    photos.emplace_back(png ? qm::PictureKind::Png : qm::PictureKind::Jpeg,
                        EncodedPhoto(png ? "png" : "jpeg", i, o.photoWidth, o.photoHeight));
  }
  const int pictureStep = o.pictures > 0 ? std::max(1, o.lines / o.pictures) : 0;
  for (int i = 0; i < o.lines; ++i) {
    const int index = doc.Add(MakeLine(rng, i));
    if (o.subtotalEvery > 0 && i % o.subtotalEvery == o.subtotalEvery - 1) {
      doc.ToSubTotalLine(index);
      continue;
    }
    if (pictureStep > 0 && i % pictureStep == 0 && i / pictureStep < o.pictures) {
      auto& [kind, bytes] = photos[static_cast<std::size_t>(i / pictureStep)];
      doc.Items(index).Pic().Assign(kind, bytes);
    }
  }
  // Totals are worked out once all lines and subtotals are in place.
  doc.DoCalc();
  return doc;
}

// Default options with only the picture count changed.
SamplePrint::SamplePrint(int dpi, int pictures) : SamplePrint(dpi, [pictures] {
  SampleOptions options;
  options.pictures = pictures;
  return options;
}()) {}

SamplePrint::SamplePrint(int dpi, const SampleOptions& options) {
  doc = MakeSampleDocument(options);
  // Both read the same conf.ini path in the fresh temporary folder; company 0 then gets fixed
  // details.
  config.LoadConfig(dir.filePath("conf.ini").toStdString());
  companies.LoadConfig(dir.filePath("conf.ini").toStdString());
  qm::TMxCampanyInfo& co = companies.CampanyInfoArray(0);
  co.SetZipNo("150-0001");
  co.SetAddress1("東京都渋谷区神宮前1-2-3");
  co.SetCampanyName1("ベロラ工務店");
  co.SetTelFax("TEL 03-0000-0000 FAX 03-0000-0001");
  src.doc = &doc;
  src.config = &config;
  src.companies = &companies;
  src.settings = qm::ResolveChartSettings(qm::TPrintMitsuOptions{}, config, doc);
  // Set after resolving, so pictures print whatever the configuration says.
  src.settings.options.PrintPic = true;
  src.printerDpiX = src.printerDpiY = dpi;
}

void PaintWithQPdfWriter(const qm::PrintJob& job, const QString& path) {
  QPdfWriter writer(path);
  writer.setPageSize(QPageSize(QPageSize::A4));
  // Pages are made at 300 dpi as well, so one page-image pixel is one device unit; with zero
  // margins the image covers the A4 page.
  writer.setResolution(300);
  writer.setPageMargins(QMarginsF(0, 0, 0, 0));
  QPainter painter(&writer);
  for (int i = 0; i < job.PageCount(); ++i) {
    // QPdfWriter starts with a page open, so only later pages need newPage.
    if (i > 0) writer.newPage();
    const qm::PageImage page = job.MakePage(i, 300, 300);
    qm::RenderPage(page, painter, QRectF(0, 0, page.Width(), page.Height()));
  }
  painter.end();
}

}  // namespace qmbench
