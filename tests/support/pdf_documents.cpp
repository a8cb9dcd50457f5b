/*
 * Builds one estimate, a company, a customer and lists of items and customers in a temporary
 * folder, then turns them into print jobs for every document kind. The constructor fills the data
 * once; Estimate and Kinds make jobs whose sources point at these members, and Write renders a job
 * to a PDF in the same folder. Estimate keeps each job's sources in charts_, so the object must
 * outlive every job it hands out, and each call adds an entry rather than replacing one.
 */
#include "support/pdf_documents.h"

#include <QDir>

#include "print/chart_page.h"
#include "print/slip_options.h"

namespace qmtest {

using namespace qm;

// dir_ is declared first, so the temporary folder exists when the configuration and the company
// manager are built from its img path.
PdfDocuments::PdfDocuments(int lines)
    : config_(dir_.filePath("img").toStdString()), companies_(dir_.filePath("img").toStdString()) {
  // The img subfolder is made before either configuration loads conf.ini from the folder.
  QDir(dir_.path()).mkdir("img");
  config_.LoadConfig(dir_.filePath("conf.ini").toStdString());
  companies_.LoadConfig(dir_.filePath("conf.ini").toStdString());
  // Company, customer, slip date, tax rate and remarks are set so the header and footer cells have
  // text to print.
  companies_.CampanyInfoArray(0).SetCampanyName1("ベロラ工務店");
  doc_.CustomerInfo().SetCustomerName1("山田建設株式会社");
  doc_.CustomerInfo().SetCustomerNameTitle("御中");
  doc_.SetSlipDateStrYY("令和08");
  doc_.SetSlipDateStrMM("12");
  doc_.SetSlipDateStrDD("10");
  doc_.SetTaxRate(Currency::FromYen(10));
  doc_.SetEtcStr("工期は三十日です。");
  // Names and remarks that fill their cells or overflow them, amounts of every width.
  const char* names[] = {"付帯部塗装", "外壁高圧洗浄および下地調整一式（北面・東面）", "ｶﾞｲﾍｷ ﾄｿｳ"};
  const char* units[] = {"式", "㎡", "ｍ"};
  for (int i = 0; i < lines; ++i) {
    auto line = std::make_unique<TMxEstimateObject>();
    line->SetFreeEdit(i % 2 ? "自由項目あいうえおか" : "A-1");
    line->SetName(names[i % 3]);
    line->SetNum(Currency::FromYen(i % 4 == 0 ? 1 : 1234));
    line->SetItemUnit(units[i % 3]);
    line->SetPrice(Currency::FromYen(i % 2 ? 185000 : 9876543));
    line->SetCost(Currency::FromYen(i % 2 ? 120000 : 7654321));
    line->SetNote(i % 2 ? "備考の長い説明文です" : "雨天順延");
    // Each line computes its own amounts before it is added, and the document computes its totals
    // once all are in.
    line->DoCalc();
    doc_.Add(std::move(line));
  }
  doc_.DoCalc();
  // slip_ feeds the receipt, total invoice and FAX jobs; lists_ feeds the item and customer lists.
  slip_.doc = &doc_;
  slip_.config = &config_;
  slip_.companies = &companies_;
  // Twenty items and customers with codes K-100001 upward, prices up to 1234567×20 and long names
  // and addresses, so the list cells fill up.
  for (int i = 1; i <= 20; ++i) {
    auto item = std::make_unique<TMxItemObject>();
    item->SetItemName(std::string(names[i % 3]) + std::to_string(i));
    item->SetItemUnit(units[i % 3]);
    item->SetItemPrice(Currency::FromYen(1234567 * i));
    item->SetItemCost(Currency::FromYen(987654 * i));
    items_.Add(std::move(item));
    auto c = std::make_unique<TMxCustomerObject>();
    c->SetCustomerCode("K-" + std::to_string(100000 + i));
    c->SetCustomerName1("株式会社髙橋建設工業所第" + std::to_string(i) + "営業部");
    c->SetZipNo("100-0001");
    c->SetAddress1("東京都千代田区丸の内一丁目二番三号　丸の内ビルディング二十階");
    c->SetTelNo("03-1111-" + std::to_string(1000 + i));
    c->SetFaxNo("03-2222-" + std::to_string(1000 + i));
    customers_.Add(std::move(c));
  }
  lists_.doc = &doc_;
  lists_.config = &config_;
  lists_.items = &items_;
  lists_.customers = &customers_;
}

PrintJob PdfDocuments::Estimate(TChartType kind, bool landscape, bool optionalColumns) {
  auto src = std::make_unique<ChartPageSources>();
  src->doc = &doc_;
  src->config = &config_;
  src->companies = &companies_;
  // Settings come from default options and the configuration, then orientation and the free-edit,
  // cost and note columns are forced; every call allocates its own sources, so earlier jobs keep
  // their settings.
  src->settings = ResolveChartSettings(TPrintMitsuOptions{}, config_, doc_);
  src->settings.options.PrintDirection = landscape;
  src->settings.options.PrintFreeEdit = optionalColumns;
  src->settings.options.PrintCost = optionalColumns;
  src->settings.options.PrintNote = optionalColumns;
  charts_.push_back(std::move(src));
  return PrintJob::Chart(*charts_.back(), kind);
}

// Table kinds set the third field; the receipt, total invoice and FAX sheet leave it false.
std::vector<PdfDocuments::Kind> PdfDocuments::Kinds() {
  std::vector<Kind> kinds;
  // Seven chart types, each in portrait with every optional column, named by its command-line
  // name.
  for (const TChartType kind : {TChartType::tcMitumori, TChartType::tcTankaMitumori, TChartType::tcNouhin,
                                TChartType::tcSeikyu, TChartType::tcJyuryou, TChartType::tcSeikyuMeisai,
                                TChartType::tcKoujiUtiwake})
    kinds.push_back({std::string(KindOf(kind).cliName) + " portrait", Estimate(kind, false, true), true});
  kinds.push_back({"estimate landscape", Estimate(TChartType::tcMitumori, true, true), true});
  kinds.push_back({"estimate portrait, no optional column", Estimate(TChartType::tcMitumori, false, false), true});
  kinds.push_back({"estimate landscape, no optional column", Estimate(TChartType::tcMitumori, true, false), true});
  TPrintReceiptOptions receipt;
  receipt.ProvisoText = "工事代金として";
  receipt.UchiLabel = {"税抜き", "消費税", "現　金", "小切手"};
  receipt.UchiPrice = {"123,456,789", "12,345,678", "1,000", ""};
  kinds.push_back({"receipt", PrintJob::Receipt(slip_, receipt)});
  TPrintTotalClaimOptions total;
  total.PreClaim = "123,456,789";
  total.PrePaid = "100,000,000";
  CalcResult(total);
  kinds.push_back({"total invoice", PrintJob::TotalClaim(slip_, total)});
  TPrintFaxOptions fax;
  fax.Title = "御見積書の件";
  fax.Option1 = fax.Option3 = true;
  // Two content lines separated by CR LF.
  fax.Content = "一行目\r\n二行目";
  kinds.push_back({"FAX cover sheet", PrintJob::FaxSender(slip_, fax)});
  kinds.push_back({"item list", PrintJob::ItemList(lists_, TPrintListOptions{}), true});
  kinds.push_back({"customer list", PrintJob::CustomerList(lists_, TPrintListOptions{}), true});
  return kinds;
}

// The file goes into the temporary folder and is removed with it; randomStart returns the constant
// 7 on every call and every run.
QString PdfDocuments::Write(const PrintJob& job, const QString& name, pdf::PdfFonts form, const Clock& clock) {
  const QString path = dir_.filePath(name);
  pdf::TFormPDFBase base(clock);
  pdf::PdfWriteSettings settings;
  settings.fonts = form;
  settings.randomStart = [] { return 7; };
  pdf::WritePdf(base, job, path.toStdString(), settings);
  return path;
}

}  // namespace qmtest
