/*
 * Builds the receipt, the total invoice and the FAX cover sheet as filled template pages, and
 * writes any print job as one PDF. Each Make routine first calls its Init routine to reset the
 * template. It then writes the named items of each copy through TemplateItems ("_1" for the upper
 * copy, "_2" for the lower one, titled with "(控)") and answers the template's page. WritePdf hands
 * chart and cost-sheet jobs to their own writers and prints lists one page per job page. For the
 * three slips it builds the page before it begins a report named after the document title, prints
 * that single page and ends the document.
 */
#include "pdf/slip_pdf.h"

#include <algorithm>
#include <cmath>

#include "base/amount_text.h"
#include "pdf/chart_pdf.h"
#include "pdf/cost_pdf.h"
#include "pdf/list_pdf.h"
#include "pdf/pdf_blocks.h"
#include "print/head_blocks.h"
#include "print/qualified_invoice.h"

namespace qm::pdf {
namespace {

// The lower copy of a two-copy sheet sits this far below the upper one.
constexpr int kTotalClaimCopyOffset = 326;
// FillSeal moves only the seal by these offsets; the template itself already places every other
// item of the lower copy.
constexpr int kReceiptCopyOffset = 312;
// The receipt's name is never wider than its cut line.
constexpr double kReceiptNameWidth = 508;
// The addressee label starts at 24 points and FitReceiptNameLabel never shrinks it below 6.
constexpr double kReceiptNameSize = 24, kReceiptNameSmallest = 6;

// Answers the page title of a chart kind; the message that goes with it is written through
// `message` only when a pointer is given.
std::string Title(TChartType kind, const TMxConfigInfo& config, std::string* message = nullptr) {
  std::string title, msg;
  SetPageTitleAndMessage(kind, config, title, msg);
  if (message) *message = msg;
  return title;
}

// The sender block of a sheet, or the logo at its address text.
void FillSender(const TemplateItems& items, const TMxCampanyInfo& company, bool printName, bool zipLineAlways,
                std::vector<std::string> extraContact = {}) {
  // With a logo, PlaceLogo is given the address text. The contact lines then start with two
  // full-width blanks, so the extra lines begin on the third line.
  TPRText& address = items.Text("MyAddress");
  std::vector<std::string> contact;
  if (company.ChkUseLogoImage()) {
    PlaceLogo(items.Image("CampanyLogo"), company, address);
    contact = {"　", "　"};
  } else {
    // zipLineAlways keeps a blank first line when there is no postal code, so the address lines
    // stay where they are. Otherwise a blank postal code lets the address lines move up.
    if (zipLineAlways) address.Lines = {TrimBlank(company.ZipNo()).empty() ? "　" : "〒" + company.ZipNo()};
    else if (!TrimBlank(company.ZipNo()).empty()) address.Lines = {"〒" + company.ZipNo()};
    address.Lines.push_back(company.Address1());
    address.Lines.push_back(company.Address2());
    items.Names("MyName", {company.CampanyName1(), company.CampanyName2(), company.CampanyName3()});
    // A suppressed charge name becomes a full-width blank, so tel/fax stays on the second line.
    contact = {printName ? company.ChargeName() : "　", company.TelFax()};
  }
  // With a logo and nothing extra, the text is left empty instead of holding two blank lines.
  if (company.ChkUseLogoImage() && extraContact.empty()) contact.clear();
  contact.insert(contact.end(), extraContact.begin(), extraContact.end());
  TPRText& text = items.Text("MyTelFaxChargeName");
  text.Lines = contact;
  // Lines below the text's box are not printed: it grows to hold them all.
  text.Height = std::max(text.Height, static_cast<int>(std::ceil(text.Leading * static_cast<double>(contact.size()))));
}

// PlaceCompanySeal positions the seal from the company's millimetre settings for the upper copy.
// For the lower copy, and only when there is a picture, the seal is moved down by `copyOffset`.
void FillSeal(const TemplateItems& items, const TMxCampanyInfo& company, double xMm, double yMm, int copyOffset) {
  TPRImage& seal = items.Image("CampanyStamp");
  PlaceCompanySeal(seal, items.Image("CampanyLogo"), company, xMm, yMm);
  if (copyOffset == 0 || seal.Picture().isNull()) return;
  seal.Top += copyOffset;
  // The raw stamp is set first because PDFPicTrans takes the seal item as it then stands, at its
  // moved Top, and its answer replaces that picture.
  if (company.ChkUseCampanyStampTrans()) {
    seal.SetPicture(company.CampanyStampImage().ToImage());
    seal.SetPicture(PDFPicTrans(items.Image("CampanyLogo"), seal, company));
  }
}

// Joins the slip date's parts with the given units, e.g. "年", "月", "日" give "YY年MM月DD日" from the
// three date strings.
std::string DateLine(const TMxEstimateObjectList& doc, const char* y, const char* m, const char* d) {
  return doc.SlipDateStrYY() + y + doc.SlipDateStrMM() + m + doc.SlipDateStrDD() + d;
}

}  // namespace

// Both copies' three customer-name labels take the configured sender font size after the reset
// restores their described size.
TemplatePage& InitTotalClaimPDFTemplate(TFormPDFBase& base, const TMxConfigInfo& config) {
  TemplatePage& t = base.ResetTemplate(PdfTemplate::TotalClaim, config);
  for (const char* copy : {"_1", "_2"})
    for (int k = 1; k <= 3; ++k)
      t.Must<TPRLabel>("PRLabelTotalClaimCustomerName" + std::to_string(k) + copy).FontSize = config.SenderFontSize();
  return t;
}

// Reset makes every item printable; the options then hide the personal stamp area (its two rects
// and label) and the revenue stamp area of each copy.
TemplatePage& InitReceiptPDFTemplate(TFormPDFBase& base, const TMxConfigInfo& config, const TPrintReceiptOptions& o) {
  TemplatePage& t = base.ResetTemplate(PdfTemplate::Receipt, config);
  for (const char* copy : {"_1", "_2"}) {
    const TemplateItems items(t, "Receipt", copy);
    items.Label("CustomerName").FontSize = kReceiptNameSize;
    for (const char* role : {"StampArea", "StampLine"}) items.Rect(role).Printable = o.PrintStampArea;
    items.Label("PersonalStamp").Printable = o.PrintStampArea;
    items.Rect("RevenueStamp").Printable = o.PrintRevenueStampArea;
    items.Label("RevenueStamp").Printable = o.PrintRevenueStampArea;
  }
  return t;
}

TemplatePage& InitFaxSenderPDFTemplate(TFormPDFBase& base, const TMxConfigInfo& config) {
  TemplatePage& t = base.ResetTemplate(PdfTemplate::FaxSender, config);
  for (int k = 1; k <= 3; ++k)
    t.Must<TPRLabel>("PRLabelFaxSenderCustomerName" + std::to_string(k)).FontSize = config.SenderFontSize();
  return t;
}

TPRPage& MakePDFFileTotalClaim(TFormPDFBase& base, const SlipSources& src, const TPrintTotalClaimOptions& o) {
  TemplatePage& t = InitTotalClaimPDFTemplate(base, *src.config);
  const TMxEstimateObjectList& doc = *src.doc;
  const TMxConfigInfo& config = *src.config;
  const TMxCampanyInfo& company = SelectedCompany(src);
  const TMxCustomerObject& cu = doc.CustomerInfo();
  const bool dp = config.PrintDecimalPoint();
  std::string message;
  const std::string title = Title(TChartType::tcGoukeiSeikyu, config, &message);
  // Each bank line ends with a full-width blank; these lines join the sender's contact lines below
  // the tel/fax line.
  std::vector<std::string> bank;
  if (o.PrintBank) {
    const TMxPayBankAccount& account = SelectedBank(src);
    bank = {account.BankName() + "　", account.BankNo() + "　", account.BankOwnerName() + "　"};
  }
  // Only the first line of the remarks is printed, after "備考：".
  const std::vector<std::string> remarks = SplitLines(doc.EtcStr());
  // A qualified invoice: the registration number under the sender block and its bank
  // account, the totals per rate on the greeting's line.
  const bool qualified = PrintsQualified(TChartType::tcGoukeiSeikyu, o.PrintRegistNo, company);
  // The bank lines come first and the registration number follows them, all under the sender
  // block.
  std::vector<std::string> extraContact = bank;
  if (qualified) extraContact.push_back(RegistNoLine(company));

  for (const char* copy : {"_1", "_2"}) {
    const bool lower = std::string(copy) == "_2";
    const TemplateItems items(t, "TotalClaim", copy);
    items.Caption("Title", lower ? title + "(控)" : title);
    items.Caption("Msg", message);
    if (config.PrintCheckCusCode() && !cu.CustomerCode().empty())
      items.Caption("CustomerCode", "お客様コード： " + cu.CustomerCode());
    if (!doc.SlipCodeStr().empty()) items.Caption("SlipCode", "№" + doc.SlipCodeStr());
    items.Caption("SlipDate", DateLine(doc, "年", "月", "日  締め切り分"));
    items.Text("CustomerAddress").Lines = AddressLines(cu.ZipNo(), cu.Address1(), cu.Address2());
    FillCustomerNames(items, "CustomerName", cu);
    FillSender(items, company, o.PrintName, false, extraContact);
    if (qualified) {
      const std::vector<TaxSummaryLine> lines = TaxSummaryLines(doc, config);
      // At most two summary lines are written, to TaxSummary1 and TaxSummary2; further rates are
      // not shown.
      for (std::size_t k = 0; k < lines.size() && k < 2; ++k)
        items.Caption("TaxSummary" + std::to_string(k + 1), lines[k].OneLine());
    }
    // The lower copy's seal is moved down by 326 points.
    FillSeal(items, company, company.CampanyStampPosTotalClaim_X_A4(), company.CampanyStampPosTotalClaim_Y_A4(),
             lower ? kTotalClaimCopyOffset : 0);
    items.Caption("PreClaim", o.PreClaim);
    items.Caption("PrePaid", o.PrePaid);
    items.Caption("CarryOver", o.Result);
    items.Caption("Purchase", CommaAdd(true, doc.SubTotalPrice(), dp));
    items.Caption("Tax", CommaAdd(true, doc.TotalTax(), dp));
    items.Caption("Claim", AmountNowInvoiced(src, o));
    items.Caption("Etc", "備考：" + (remarks.empty() ? std::string() : remarks.front()));
    // Run after the captions they act on have been written, once per copy.
    CentreTitle(items);
    RestackCustomerNames(items);
  }
  return t.Page();
}

// Measures with the page's own measuring document. For example, if a name is 600 points wide at 24
// points and its width scales with size, 21 points gives 525 (too wide) and 20 gives 500, so the
// loop stops at 20.
void FitReceiptNameLabel(TPRPage& page, TPRLabel& label) {
  const auto width = [&] {
    return page.TextWidth(label.Caption, label.FontName, label.FontBold, label.FontItalic, label.FontSize);
  };
  while (label.FontSize > kReceiptNameSmallest && width() > kReceiptNameWidth) label.FontSize -= 1;
  // Even the smallest size is too wide: whole characters go from the end.
  while (!label.Caption.empty() && width() > kReceiptNameWidth) {
    std::string& text = label.Caption;
    while (!text.empty() && (static_cast<unsigned char>(text.back()) & 0xC0) == 0x80) text.pop_back();
    if (!text.empty()) text.pop_back();
  }
}

TPRPage& MakePDFFileReceipt(TFormPDFBase& base, const SlipSources& src, const TPrintReceiptOptions& o) {
  TemplatePage& t = InitReceiptPDFTemplate(base, *src.config, o);
  const TMxEstimateObjectList& doc = *src.doc;
  const TMxConfigInfo& config = *src.config;
  const TMxCampanyInfo& company = SelectedCompany(src);
  const TMxCustomerObject& cu = doc.CustomerInfo();
  std::string message;
  const std::string title = Title(TChartType::tcRyosyu, config, &message);
  // The three name parts are joined directly, then one blank and the honorific.
  const std::string name = cu.CustomerName1() + cu.CustomerName2() + cu.CustomerName3() + " " + cu.CustomerNameTitle();
  // Without the grand total, full-width blanks keep the amount's width, so its underline and band
  // still have something to fit.
  const std::string amount = o.PrintGrandTotal
                                 ? config.CurrencyMark() + CommaAdd(true, doc.TotalPrice(), config.PrintDecimalPoint()) + "※"
                                 : std::string("　　　　　　　　　　");
  // A qualified invoice: the registration number under the sender block, the totals per
  // rate under the breakdown.
  const bool qualified = PrintsQualified(TChartType::tcRyosyu, o.PrintRegistNo, company);
  // Computed once and written to both copies.
  const std::vector<std::string> summary = qualified ? TaxSummaryRows(doc, config) : std::vector<std::string>();
  for (const char* copy : {"_1", "_2"}) {
    const bool lower = std::string(copy) == "_2";
    const TemplateItems items(t, "Receipt", copy);
    items.Caption("Title", lower ? title + "(控)" : title);
    TPRLabel& nameLabel = items.Label("CustomerName");
    nameLabel.Caption = name;
    // The label is fitted per copy, before CentreWithUnderline sizes its underline.
    FitReceiptNameLabel(t.Page(), nameLabel);
    items.Caption("GrandTotal", amount);
    items.Caption("Reason", o.ProvisoText);
    items.Caption("Msg", DateLine(doc, " 年 ", " 月 ", " 日 ") + message);
    if (config.PrintCheckCusCode() && !cu.CustomerCode().empty())
      items.Caption("CustomerCode", "お客様コード: " + cu.CustomerCode());
    if (!doc.SlipCodeStr().empty()) items.Caption("SlipCode", "№" + doc.SlipCodeStr());
    // The personal stamp is loaded only for a slot inside the configured range; otherwise the
    // image stays as the reset cleared it.
    if (o.PrintStampArea && src.personalStampSlot >= 0 && src.personalStampSlot < TMxConfigInfo::kImgMaxRegistCount)
      items.Image("PersonalStamp").SetPicture(config.ImgStamp(src.personalStampSlot).ToImage());
    // Four breakdown rows. A price that is blank after trimming leaves that row's price empty; any
    // other price gets the currency mark and a trailing "-".
    for (std::size_t i = 0; i < 4; ++i) {
      const std::string row = std::to_string(i + 1);
      items.Caption("ContentLine" + row, o.UchiLabel[i]);
      if (!TrimBlank(o.UchiPrice[i]).empty())
        items.Caption("PriceLine" + row, config.CurrencyMark() + o.UchiPrice[i] + "-");
    }
    FillSender(items, company, o.PrintName, true,
               qualified ? std::vector<std::string>{RegistNoLine(company)} : std::vector<std::string>());
    for (std::size_t k = 0; k < summary.size() && k < 3; ++k) items.Caption("TaxSummary" + std::to_string(k + 1), summary[k]);
    FillSeal(items, company, company.CampanyStampPosReceipt_X_A4(), company.CampanyStampPosReceipt_Y_A4(),
             lower ? kReceiptCopyOffset : 0);
    // Fitted: the title, the name and the amount with their underlines; the amount's
    // band 16 points wider than it and 8 points to its left.
    CentreTitle(items);
    CentreWithUnderline(t.Page(), t.Panel(), nameLabel, items.Rect("CustomerNameUnderLine"));
    TPRLabel& grand = items.Label("GrandTotal");
    CentreWithUnderline(t.Page(), t.Panel(), grand, items.Rect("GrandTotalUnderLine"));
    // For example, an amount at left 200 and 100 points wide gives a band from 192 that is 116
    // points wide, 8 points beyond each side.
    TPRRect& band = items.Rect("BackColor");
    band.Width = grand.Width + 16;
    band.Left = grand.Left - 8;
  }
  return t.Page();
}

TPRPage& MakePDFFileFaxSender(TFormPDFBase& base, const SlipSources& src, const TPrintFaxOptions& o) {
  TemplatePage& t = InitFaxSenderPDFTemplate(base, *src.config);
  const TMxEstimateObjectList& doc = *src.doc;
  const TMxConfigInfo& config = *src.config;
  const TMxCampanyInfo& company = SelectedCompany(src);
  const TMxCustomerObject& cu = doc.CustomerInfo();
  const TemplateItems items(t, "FaxSender");
  items.Caption("Title", Title(TChartType::tcFaxSender, config));
  if (config.PrintCheckCusCode() && !cu.CustomerCode().empty())
    items.Caption("CustomerCode", "お客様コード: " + cu.CustomerCode());
  // An empty postal code gives a full-width blank line, so the two address lines keep their
  // places.
  items.Text("CustomerAddress").Lines = {cu.ZipNo().empty() ? "　" : "〒" + cu.ZipNo(), cu.Address1(), cu.Address2()};
  FillCustomerNames(items, "CustomerName", cu);
  FillSender(items, company, o.PrintName, true);
  FillSeal(items, company, company.CampanyStampPosFaxSender_X_A4(), company.CampanyStampPosFaxSender_Y_A4(), 0);
  items.Caption("Msg", "要件：" + o.Title);
  // The date is followed by the number of sheets sent, e.g. "送付枚数：3枚".
  items.Caption("Date", "日付：" + DateLine(doc, " 年 ", " 月 ", " 日 ") + "　　送付枚数：" + std::to_string(o.PaperNum) + "枚");
  const std::pair<const char*, bool> marks[] = {
      {"Sikyu", o.Option1}, {"Sankou", o.Option2}, {"Kakunin", o.Option3}, {"Henshin", o.Option4}};
  // These check marks are not in TemplateItems' naming; each prints only when its option is on.
  for (const auto& [role, on] : marks) t.Must<TPRLabel>(std::string("PRLabelCheckMark") + role).Printable = on;
  items.Text("Content").Lines = SplitLines(o.Content);
  CentreTitle(items);
  RestackCustomerNames(items);
  return t.Page();
}

std::string WritePdf(TFormPDFBase& base, const PrintJob& job, const std::string& fileName,
                     const PdfWriteSettings& settings) {
  // The fonts are set on `base` before the job is written; the rest of the settings is only the
  // random start.
  base.SetFonts(settings.fonts);
  return WritePdf(base, job, fileName, settings.randomStart);
}

std::string WritePdf(TFormPDFBase& base, const PrintJob& job, const std::string& fileName,
                     std::function<int()> randomStart) {
  if (job.ChartSources()) return PrintPDFChart(base, job, fileName, std::move(randomStart));
  if (job.CostSheetSources()) return PrintPDFCosts(base, job, fileName, std::move(randomStart));
  // A list job takes a fixed title per kind and prints one page per job page with its page number
  // and page count.
  if (const auto* list = std::get_if<ListJobSources>(&job.Sources())) {
    TPReport& report = base.BeginReport(
        fileName, job.Kind() == TChartType::tcCustomerList ? kCustomerListTitle : kItemListTitle, std::move(randomStart));
    for (const JobPage& p : job.Pages()) {
      if (job.Kind() == TChartType::tcCustomerList)
        report.Print(MakePDFFileCustomerList(base, list->src, p.nowPage, p.maxPage));
      else
        report.Print(MakePDFFileItemList(base, list->src, p.nowPage, p.maxPage));
    }
    return report.EndDoc();
  }
  TPRPage* page = nullptr;
  std::string title;
  // For example, "御 見 積 書" with a customer named "山田建設株式会社" gives "御見積書 山田建設株式会社". Only the
  // customer's first name line is used.
  const auto titleOf = [&](const SlipSources& src) {
    return DocumentTitle(Title(job.Kind(), *src.config), src.doc->CustomerInfo().CustomerName1());
  };
  // Only the receipt, total-invoice and FAX sources set a page and a title; any other source
  // leaves `page` null.
  std::visit(
      [&](const auto& s) {
        using S = std::decay_t<decltype(s)>;
        if constexpr (std::is_same_v<S, ReceiptSources>) page = &MakePDFFileReceipt(base, s.src, s.options);
        else if constexpr (std::is_same_v<S, TotalClaimSources>) page = &MakePDFFileTotalClaim(base, s.src, s.options);
        else if constexpr (std::is_same_v<S, FaxSources>) page = &MakePDFFileFaxSender(base, s.src, s.options);
        if constexpr (std::is_same_v<S, ReceiptSources> || std::is_same_v<S, TotalClaimSources> ||
                      std::is_same_v<S, FaxSources>)
          title = titleOf(s.src);
      },
      job.Sources());
  if (!page) throw Error("この書類は PDF にできません。");
  // The page is fully built before the report begins, so a fill that throws never reaches
  // BeginReport.
  TPReport& report = base.BeginReport(fileName, title, std::move(randomStart));
  report.Print(*page);
  return report.EndDoc();
}

}  // namespace qm::pdf
