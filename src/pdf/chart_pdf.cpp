/*
 * Fills the named items of template pages to make estimate-family documents as PDF pages.
 * PrintPDFChart walks the job's pages until the copy set begins. Each page goes into the report
 * opened by BeginReport, either as an item page from MakePDFFileChart or as a picture page from
 * MakePDFPicChart, and EndDoc gives the bytes. An item page gets the head (FillChartHead) on the
 * first or only page, then column headings, its slice of lines, totals, remarks, the bank box and
 * the page number. The picture templates belong to `base` and are reset after each document, so
 * one document's pictures do not reach the next.
 */
#include "pdf/chart_pdf.h"

#include <QPainter>

#include <cmath>

#include "base/amount_text.h"
#include "pdf/pdf_blocks.h"
#include "print/chart_texts.h"
#include "print/head_blocks.h"
#include "print/print_geometry.h"
#include "print/qualified_invoice.h"

namespace qm::pdf {
namespace {

// Unit-price estimates get no totals and no grand-total line; see FillTotals' call and both
// grand-total checks.
bool IsTanka(TChartType kind) { return kind == TChartType::tcTankaMitumori; }

// Between a text and the block beside it, in points (2 mm).
constexpr int kPdfGap = 6;

// Only and first pages share the FirstPage part; any kind not first, only or middle gives
// FinalPage. For example, a landscape middle page gives "YokoMitsuMiddlePage".
std::string Part(bool landscape, int pageKind) {
  std::string part = landscape ? "YokoMitsu" : "TateMitsu";
  if (pageKind == kOnlyPage || pageKind == kFirstPage) return part + "FirstPage";
  return part + (pageKind == kMiddlePage ? "MiddlePage" : "FinalPage");
}

// The items of one estimate-family page by role, and its table cells.
class Page : public TemplateItems {
 public:
  using TemplateItems::TemplateItems;
  // Rows count from 1 on each page, so row 3 of the Name column is the role "Item" +
  // ColumnName(Name) + "3".
  void Cell(MitsuColumn column, int row, const std::string& text) const {
    Caption(std::string("Item") + ColumnName(column) + std::to_string(row), text);
  }
};

// Without ChangeSR, the customer is addressed and the selected company signs; with it, the roles
// swap. A logo replaces the sender's address, names and contact lines. The registration number is
// added only in the unswapped case.
void FillAddresseeAndSender(const TemplateItems& page, const ChartPageSources& src, bool qualified) {
  const TPrintMitsuOptions& o = src.settings.options;
  const TMxCampanyInfo& company = SelectedCompany(src);
  const TMxCustomerObject& cu = src.doc->CustomerInfo();
  TPRText& customerAddress = page.Text("CustomerAddress");
  TPRText& myAddress = page.Text("MyAddress");
  TPRImage& logo = page.Image("CampanyLogo");
  if (!o.ChangeSR) {
    customerAddress.Lines = AddressLines(cu.ZipNo(), cu.Address1(), cu.Address2());
    FillCustomerNames(page, "CustomerName", cu);
    TPRText& contact = page.Text("MyTelFaxChargeName1");
    if (company.ChkUseLogoImage()) {
      PlaceLogo(logo, company, myAddress);
    } else {
      myAddress.Lines = AddressLines(company.ZipNo(), company.Address1(), company.Address2());
      page.Names("MyName", {company.CampanyName1(), company.CampanyName2(), company.CampanyName3()});
      contact.Lines = ContactLines(company, o.PrintName);
    }
    // The registration number on the line under the sender block.
    if (qualified) {
      // resize pads a shorter contact list with full-width spaces and cuts a longer one to two
      // lines, so the number is always the third line. The text then grows by one leading to hold
      // it.
      contact.Lines.resize(2, "　");
      contact.Lines.push_back(RegistNoLine(company));
      contact.Height += static_cast<int>(contact.Leading);
    }
    return;
  }
  // The company addressed to itself, the customer in the sender's place.
  if (company.ChkUseLogoImage()) {
    PlaceLogo(logo, company, customerAddress);
  } else {
    const std::string& zip = company.ZipNo();
    // An empty zip still takes a line, as a lone full-width space, so the address lines keep their
    // places.
    customerAddress.Lines = {zip.empty() ? "　" : zip + "　", company.Address1() + "　", company.Address2() + "　"};
    page.Names("CustomerName", NameLines(company.CampanyName1(), company.CampanyName2(), company.CampanyName3(), " 行き"));
    page.Text("MyTelFaxChargeName2").Lines = ContactLines(company, o.PrintName);
  }
  // In the swapped case the customer fills the sender's address and name blocks.
  myAddress.Lines = AddressLines(cu.ZipNo(), cu.Address1(), cu.Address2());
  page.Names("MyName", {cu.CustomerName1(), cu.CustomerName2(), cu.CustomerName3()});
}

void FillRows(Page& page, const ChartPageSources& src, int first, int end) {
  const TMxEstimateObjectList& doc = *src.doc;
  const TPrintMitsuOptions& o = src.settings.options;
  const bool dp = src.config->PrintDecimalPoint();
  // Zero prints as an empty cell rather than "0", so lines that hold only text show no figures.
  const auto amount = [dp](Currency v) { return v.IsZero() ? std::string() : CommaAdd(false, v, dp); };
  for (int i = first; i < end; ++i) {
    const TMxEstimateObject& line = doc.Items(i);
    const int row = i - first + 1;
    if (o.PrintFreeEdit) page.Cell(MitsuColumn::FreeEdit, row, line.FreeEdit());
    page.Cell(MitsuColumn::Name, row, IndentedName(line, o.PrintBunrui));
    page.Cell(MitsuColumn::Num, row, amount(line.Num()));
    page.Cell(MitsuColumn::Unit, row, line.ItemUnit());
    page.Cell(MitsuColumn::UnitPrice, row, amount(line.Price()));
    if (o.PrintCost) page.Cell(MitsuColumn::Cost, row, amount(line.Cost()));
    page.Cell(MitsuColumn::TotalPrice, row, amount(line.TotalPrice()));
    if (o.PrintNote) page.Cell(MitsuColumn::Etc, row, line.Note());
  }
}

// First and middle pages carry only the page sum, in the table's last row. Only and last pages
// carry subtotal, tax and total on three consecutive rows.
void FillTotals(Page& page, const ChartPageSources& src, TChartType kind, int pageType, int rows, int first,
                int end) {
  const TMxEstimateObjectList& doc = *src.doc;
  const TMxConfigInfo& config = *src.config;
  const bool amounts = src.settings.options.PrintSubtotalTotal;
  const bool dp = config.PrintDecimalPoint();
  if (pageType == kFirstPage || pageType == kMiddlePage) {
    // A page whose sum leaves the amount range shows no figure rather than a wrong one.
    const std::optional<Currency> total = PageTotal(doc, first, end);
    // The sum is written only when PrintSubtotalTotal is set and PageTotal gave a value.
    if (amounts && total) page.Cell(MitsuColumn::TotalPrice, rows, CommaAdd(false, *total, dp));
    return;
  }
  // For a 30-row table, the only page uses rows 25, 26 and 27, and the last page uses rows 28, 29
  // and 30.
  const int subtotalRow = pageType == kOnlyPage ? rows - 5 : rows - 2;
  const bool noTax = src.settings.tax == TTaxChoice::NoTax;
  // The subtotal is dropped only when the config asks for that and the tax choice is NoTax.
  if (amounts && !(config.TaxLessNotPrintSubTotal() && noTax))
    page.Cell(MitsuColumn::TotalPrice, subtotalRow, CommaAdd(true, doc.SubTotalPrice(), dp));
  if (!noTax) {
    // The tax caption with its rate is written even when amounts are not printed; only the tax
    // figure depends on PrintSubtotalTotal.
    page.Caption("FindingTax", "消費税(" + CommaAdd(true, doc.TaxRate(), dp) + "%)");
    if (amounts) page.Cell(MitsuColumn::TotalPrice, subtotalRow + 1, CommaAdd(true, doc.TotalTax(), dp));
  }
  if (amounts) page.Cell(MitsuColumn::TotalPrice, subtotalRow + 2, CommaAdd(true, doc.TotalPrice(), dp));
  // The totals per rate on the same rows, left of their labels.
  if (PrintsQualified(src, kind)) {
    const std::vector<std::string> summary = TaxSummaryRows(doc, config);
    // At most three summary lines are shown, in TaxSummary1 to TaxSummary3; any beyond those are
    // dropped.
    for (std::size_t k = 0; k < summary.size() && k < 3; ++k) page.Caption("TaxSummary" + std::to_string(k + 1), summary[k]);
  }
}

// The bank account in the right of the remarks band, headed and ruled off, the remarks
// ending short of it; hidden when it is not printed.
void FillBankBox(Page& page, const ChartPageSources& src, bool shown) {
  // Visibility is set for both states before the early return, so a hidden box prints none of its
  // four items.
  for (const char* role : {"BankBoxLine", "BankBoxRule"}) page.Rect(role).Printable = shown;
  page.Label("BankBoxTitle").Printable = shown;
  page.Text("BankBox").Printable = shown;
  if (!shown) return;
  page.Caption("BankBoxTitle", kBankBoxTitle);
  for (const std::string& line : BankLines(src)) page.Text("BankBox").Lines.push_back(line + "　");
  TPRText& remarks = page.Text("Etc");
  // The remarks end half a gap (3 pt) left of the box's frame line; min leaves remarks that are
  // already narrower as they are.
  remarks.Width = std::min(remarks.Width, page.Rect("BankBoxLine").Left - kPdfGap / 2 - remarks.Left);
}

// The index just past the last line that holds anything.
int FilledLines(const TMxEstimateObjectList& doc) {
  for (int i = doc.Count() - 1; i >= 0; --i)
    if (!doc.Items(i).Uninput()) return i + 1;
  return 0;
}

}  // namespace

void FillChartHead(const TemplateItems& page, const ChartPageSources& src, TChartType kind, bool landscape) {
  const TMxEstimateObjectList& doc = *src.doc;
  const TMxConfigInfo& config = *src.config;
  const TPrintMitsuOptions& o = src.settings.options;
  const TMxCampanyInfo& company = SelectedCompany(src);
  const TMxCustomerObject& cu = doc.CustomerInfo();

  std::string title, message;
  // The message is the greeting line that goes with the title.
  SetPageTitleAndMessage(kind, config, title, message);
  page.Caption("Title", title);
  page.Caption("Msg", message);
  const bool qualified = PrintsQualified(src, kind);
  FillAddresseeAndSender(page, src, qualified);

  // The number sign and slip code are written only when the slip code is non-empty.
  if (!doc.SlipCodeStr().empty()) page.Caption("SlipCode", "№" + doc.SlipCodeStr());
  page.Caption("SlipDate", doc.SlipDateStrYY() + "年 " + doc.SlipDateStrMM() + "月 " + doc.SlipDateStrDD() + "日");
  // The customer code is printed only when the config asks for it and the code is non-empty.
  if (config.PrintCheckCusCode() && !cu.CustomerCode().empty())
    page.Caption("CustomerCode", "お客様コード: " + cu.CustomerCode());

  PlaceCompanySeal(page.Image("CampanyStamp"), page.Image("CampanyLogo"), company,
                   company.CampanyStampPosDetail_X_A4(), company.CampanyStampPosDetail_Y_A4());

  if (o.PrintStampArea) {
    page.Caption("CheckStamp", o.CheckStampMsg);
    page.Caption("PersonalStamp", kind == TChartType::tcJyuryou ? "受領印" : "担当者印");
    // Each list entry names its seal slot, so a missing slot shifts nothing.
    const std::pair<const char*, int> seals[] = {{"CheckStamp", src.settings.checkStampSlot},
                                                 {"PersonalStamp", src.settings.personalStampSlot}};
    // A slot outside [0, kImgMaxRegistCount), for example -1, leaves that seal image unset while
    // its caption still prints.
    for (const auto& [role, slot] : seals)
      if (slot >= 0 && slot < TMxConfigInfo::kImgMaxRegistCount)
        page.Image(role).SetPicture(config.ImgStamp(slot).ToImage());
  }

  // The bank lines take the header fields' place only when there are no header fields;
  // otherwise they go into their box beside the remarks.
  if (o.PrintBank && !BankInBox(src)) {
    // A landscape sheet has its own bank-account text; a portrait sheet uses the Condition text
    // for the bank lines.
    TPRText& target = landscape ? page.Template().Must<TPRText>("PRTextYokoMitsuFirstBankAccount")
                                : page.Text("Condition");
    for (const std::string& line : BankLines(src)) target.Lines.push_back(line + "　");
  } else {
    // Header fields fill Condition whenever bank lines are off or go to the box beside the
    // remarks.
    page.Text("Condition").Lines = HeaderFieldLines(doc, config);
  }
  // On a landscape sheet the registration number reaches down beside the first of these
  // lines, which then stop short of it.
  if (qualified && landscape) {
    const TPRText& contact = page.Text("MyTelFaxChargeName1");
    // Both texts end 6 pt left of the contact block; min keeps a text that already ends sooner.
    for (TPRText* text : {&page.Text("Condition"), &page.Template().Must<TPRText>("PRTextYokoMitsuFirstBankAccount")})
      text->Width = std::min(text->Width, contact.Left - kPdfGap - text->Left);
  }
  // Same condition as GrandTotalText, which gives the same wording outside a page.
  if (!IsTanka(kind) && o.PrintGrandTotalFrame) page.Caption("GrandTotal", GrandTotalWording(src, kind));
}

std::string ReaderTitle(TChartType kind, const ChartPageSources& src) {
  std::string title, message;
  // The greeting message is computed but not used; only the title goes into the reader title.
  SetPageTitleAndMessage(kind, *src.config, title, message);
  return DocumentTitle(title, src.doc->CustomerInfo().CustomerName1());
}

std::string GrandTotalText(const ChartPageSources& src, TChartType kind) {
  if (IsTanka(kind) || !src.settings.options.PrintGrandTotalFrame) return {};
  return GrandTotalWording(src, kind);
}

TPRPage& MakePDFFileChart(TFormPDFBase& base, const ChartPageSources& src, TChartType kind, int pageType,
                          int nowPage, int maxPage, int orientType) {
  // Only orientType 1 means landscape; every other value gives portrait.
  const bool landscape = orientType == 1;
  const TPrintMitsuOptions& o = src.settings.options;
  TemplatePage& t = base.InitMitsuPDFTemplate(kind, pageType, landscape, o, *src.config);
  Page page(t, Part(landscape, pageType));
  const bool first = pageType == kOnlyPage || pageType == kFirstPage;
  if (first) FillChartHead(page, src, kind, landscape);

  const TMxConfigInfo& config = *src.config;
  const std::pair<MitsuColumn, const std::string*> headings[] = {
      {MitsuColumn::FreeEdit, &config.PrintHeadFreeEdit()}, {MitsuColumn::Name, &config.PrintHeadItemName()},
      {MitsuColumn::Num, &config.PrintHeadNum()},           {MitsuColumn::Unit, &config.PrintHeadItemUnit()},
      {MitsuColumn::UnitPrice, &config.PrintHeadUnitPrice()}, {MitsuColumn::Cost, &config.PrintHeadCost()},
      {MitsuColumn::TotalPrice, &config.PrintHeadPrice()},  {MitsuColumn::Etc, &config.PrintHeadNote()},
  };
  // Every column heading is captioned, optional columns included; whether those columns print is
  // left to the template set up from the options.
  for (const auto& [column, caption] : headings)
    page.Caption(std::string("ChartFindingItem") + ColumnName(column), *caption);

  const TMxEstimateObjectList& doc = *src.doc;
  // The only page shows the lines up to the last one that holds anything.
  const int lineCount = pageType == kOnlyPage ? FilledLines(doc) : doc.Count();
  const auto [firstLine, endLine] = PageLines(kind, pageType, landscape, nowPage, lineCount);
  FillRows(page, src, firstLine, endLine);
  const int rows = MitsuTableOf(landscape, pageType).rows;
  if (!IsTanka(kind)) FillTotals(page, src, kind, pageType, rows, firstLine, endLine);
  // Only the only and last pages have the remarks band.
  const bool remarksBand = pageType == kOnlyPage || pageType == kLastPage;
  if (remarksBand) page.Text("Etc").Lines = RemarkLines(doc.EtcStr());
  // A first page reaches here with remarksBand false, so its bank box is hidden. On only and last
  // pages the box shows only when BankInBox holds.
  if (pageType != kMiddlePage) FillBankBox(page, src, remarksBand && BankInBox(src));
  // A single-page document has no page number; others show it as "( 2 / 3 )".
  if (pageType != kOnlyPage)
    page.Caption("PageNo", "( " + std::to_string(nowPage) + " / " + std::to_string(maxPage) + " )");
  if (first) {
    // Runs after every item of the head is filled.
    if (landscape) base.InitStringPosYokoMitsuFirstPage();
    else base.InitStringPosTateMitsuFirstPage();
  }
  return t.Page();
}

namespace {

// The embedded form keeps a JPEG photo as it is; any other picture goes in at its own
// resolution up to 300 dpi of the size it is printed at.
TPREmbeddedPicture EmbeddedLinePicture(const TMxPicture& pic, const TPRImage& item) {
  TPREmbeddedPicture embedded;
  // FitPicture gives the printed size in points within the item. An empty size means nothing is
  // embedded.
  embedded.size = FitPicture(pic.Width(), pic.Height(), item.Width, item.Height);
  if (embedded.size.isEmpty()) return {};
  // A JPEG is embedded as its original bytes only if its frame can be read; otherwise it is
  // decoded like any other picture.
  if (pic.Kind() == PictureKind::Jpeg && ReadJpegFrame(pic.Bytes())) {
    embedded.jpeg = pic.Bytes();
    return embedded;
  }
  const QImage picture = pic.ToImage();
  if (picture.isNull()) return {};
  // 300 dpi over 72 points per inch, about 4.17 pixels per point. A 144 × 72 pt fit allows 600 ×
  // 300 px, so a 1200 × 400 picture becomes 600 × 200 and an 800 × 200 one becomes 600 × 150.
  // Pictures within the limit are kept at their own size.
  constexpr double kPixelsPerPoint = 300.0 / 72;
  const QSize most(static_cast<int>(std::ceil(embedded.size.width() * kPixelsPerPoint)),
                   static_cast<int>(std::ceil(embedded.size.height() * kPixelsPerPoint)));
  embedded.picture = picture.width() > most.width() || picture.height() > most.height()
                         ? picture.scaled(most, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                         : picture;
  return embedded;
}

}  // namespace

TPRPage& MakePDFPicChart(TFormPDFBase& base, const ChartPageSources& src, int orientType, int documentPage,
                         int nowPage) {
  const bool landscape = orientType == 1;
  // One template per orientation is reused for every picture page; Reset clears the previous
  // page's pictures and captions.
  TemplatePage& t = base.PicTemplate(landscape);
  t.Reset();
  const std::string p = landscape ? "YokoMitsuPicPage" : "TateMitsuPicPage";
  // Each picture page holds two pictures. After 3 item pages, page 5 skips 2 pictures and shows
  // the third and fourth.
  const int skip = 2 * (nowPage - documentPage - 1);
  int seen = 0, placed = 0;
  const TMxEstimateObjectList& doc = *src.doc;
  for (int i = 0; i < doc.Count() && placed < 2; ++i) {
    const TMxEstimateObject& line = doc.Items(i);
    // Lines without a picture (width <= 0) are not counted toward the skip.
    if (line.Pic().Width() <= 0) continue;
    if (seen++ < skip) continue;
    ++placed;
    TPRImage& image = t.Must<TPRImage>("PRImage" + p + "Pic" + std::to_string(placed));
    t.Must<TPRLabel>("PRLabel" + p + "Caption" + std::to_string(placed)).Caption = line.Name();
    if (base.Fonts() == PdfFonts::Embed) {
      image.SetEmbedded(EmbeddedLinePicture(line.Pic(), image));
      continue;
    }
    const QImage picture = line.Pic().ToImage();
    // The slot is already used and captioned, so an undecodable picture leaves an empty image
    // under its caption.
    if (picture.isNull()) continue;
    // Drawn at one point per pixel, so the picture is made the size it fills.
    const QSize size = FitPicture(picture.width(), picture.height(), image.Width, image.Height);
    QImage fitted(size, QImage::Format_RGB32);
    // The white fill means transparent parts of the picture print as white.
    fitted.fill(Qt::white);
    QPainter painter(&fitted);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(QPoint(0, 0), size), picture);
    painter.end();
    image.SetPicture(fitted);
  }
  return t.Page();
}

PdfFonts PdfFontsOf(const TMxConfigInfo& config) {
  return config.PdfEmbedFonts() ? PdfFonts::Embed : PdfFonts::System;
}

std::string PrintPDFChart(TFormPDFBase& base, const PrintJob& job, const std::string& fileName,
                          const PdfWriteSettings& settings) {
  // The fonts are set on `base` before any page is built, since the picture path checks
  // base.Fonts().
  base.SetFonts(settings.fonts);
  return PrintPDFChart(base, job, fileName, settings.randomStart);
}

std::string PrintPDFChart(TFormPDFBase& base, const PrintJob& job, const std::string& fileName,
                          std::function<int()> randomStart) {
  const ChartPageSources* src = job.ChartSources();
  // Thrown before any report begins, when the job has no estimate-family sources.
  if (!src) throw Error("この書類は見積書の形式で PDF にできません。");
  TPReport& report = base.BeginReport(fileName, ReaderTitle(job.Kind(), *src), std::move(randomStart));
  // Encoded as MakePDFFileChart and MakePDFPicChart expect, 1 for landscape.
  const int orient = job.Landscape() ? 1 : 0;
  for (const JobPage& p : job.Pages()) {
    // Nothing after the first copy page is written, even pages that are not copies.
    if (p.hikae) break;  // the copy set is for paper
    // ItemPages is the number of item pages, which MakePDFPicChart uses to count which pictures a
    // page shows.
    if (p.picture) report.Print(MakePDFPicChart(base, *src, orient, job.ItemPages(), p.nowPage));
    else report.Print(MakePDFFileChart(base, *src, job.Kind(), p.pageKind, p.nowPage, p.maxPage, orient));
  }
  std::string bytes = report.EndDoc();
  // The pictures of this document are not kept with the templates.
  for (const bool landscape : {false, true}) base.PicTemplate(landscape).Reset();
  return bytes;
}

std::string PrintPDFChart(const PrintJob& job, const std::string& fileName, const PdfWriteSettings& settings) {
  // Templates made for this one file, using the settings' clock or the system clock when none is
  // given.
  TFormPDFBase base(settings.clock ? *settings.clock : SystemClock());
  return PrintPDFChart(base, job, fileName, settings);
}

}  // namespace qm::pdf
