/*
 * Builds a PrintJob for each document kind. Each factory fills in the page list, paper size and
 * resolution, keeps its sources in a variant for callers, and stores a builder closure holding its
 * own copies of what it needs. MakePage checks the index and calls that closure with the JobPage
 * and a resolution, so any page can be rebuilt later at a printer's resolution. Chart hands the
 * cost-breakdown family to Costs. Single sheets go through Sheet and master lists through List.
 */
#include "print/print_job.h"

#include "base/error.h"
#include "print/cost_page.h"

namespace qm {

PrintJob PrintJob::Chart(const ChartPageSources& src, TChartType kind, PageNumbering numbering) {
  // The cost family is routed away before the estimate check, so Chart never rejects it.
  if (KindOf(kind).family == KindFamily::Costs) return Costs(src);
  // Any other kind outside the estimate family throws an Error that names the kind.
  if (!IsEstimateFamily(kind)) throw Error(std::string(KindOf(kind).name) + "は見積書の形式で印刷できません。");
  const TPrintMitsuOptions& o = src.settings.options;
  PrintJob job;
  job.kind_ = kind;
  job.landscape_ = o.PrintDirection;
  job.b5_ = o.B5();
  job.copy_ = o.PrintCopy;
  job.dpiX_ = src.printerDpiX;
  job.dpiY_ = src.printerDpiY;
  job.itemPages_ = GetNecPage(*src.doc, kind, job.landscape_);
  // Picture pages count only when pictures are printed; otherwise there are none.
  job.picturePages_ = o.PrintPic ? GetPicPage(*src.doc) : 0;
  job.pages_ = PrintJobPages(job.itemPages_, job.picturePages_, o.PrintCopy);
  // For preview numbering, every page's maximum, picture and copy pages included, becomes the item
  // page count.
  if (numbering == PageNumbering::ItemPagesOnly)
    for (JobPage& p : job.pages_) p.maxPage = job.itemPages_;
  job.sources_ = src;
  const int itemPages = job.itemPages_;
  // The closure copies src and the item page count because job is returned by value and cannot be
  // referred to later.
  job.build_ = [src, kind, itemPages](const JobPage& p, int dpiX, int dpiY) {
    ChartPageSources at = src;
    at.printerDpiX = dpiX;
    at.printerDpiY = dpiY;
    const TPrintMitsuOptions& opt = at.settings.options;
    // Orientation is passed as 1 for landscape and 0 for portrait.
    const int orient = opt.PrintDirection ? 1 : 0;
    if (p.picture)
      return MakeMetaFilePicPrinter(at, kind, p.pageKind, orient, p.maxPage, p.nowPage, itemPages, p.hikae, !opt.B5());
    return MakeMetaFileChartPrinter(at, kind, p.pageKind, orient, p.maxPage, p.nowPage, p.hikae, !opt.B5());
  };
  return job;
}

PrintJob PrintJob::Costs(const ChartPageSources& src) {
  // Total-claim documents are rejected before any sheet is built.
  if (src.doc->TotalClaimMode()) throw Error("材料費等内訳書は合計請求モードでは印刷できません。");
  // What the sheet does not offer is off, whatever print.ini or --set say.
  ChartPageSources offered = src;
  TPrintMitsuOptions& o = offered.settings.options;
  o.PrintBank = false;
  o.PrintGrandTotalFrame = false;
  o.PrintPic = false;
  PrintJob job;
  job.kind_ = TChartType::tcZairyouhiUtiwake;
  job.landscape_ = o.PrintDirection;
  job.b5_ = o.B5();
  job.copy_ = o.PrintCopy;
  job.dpiX_ = src.printerDpiX;
  job.dpiY_ = src.printerDpiY;
  // The sheet is built once and shared by pointer between the variant and the closure, so every
  // MakePage reuses it; its page count sets itemPages.
  auto sheet = std::make_shared<const CostSheet>(MakeCostSheet(*src.doc, *src.config, job.landscape_));
  job.itemPages_ = static_cast<int>(sheet->pages.size());
  job.pages_ = PrintJobPages(job.itemPages_, 0, job.copy_);
  job.sources_ = CostSources{offered, sheet};
  job.build_ = [offered, sheet](const JobPage& p, int dpiX, int dpiY) {
    ChartPageSources at = offered;
    at.printerDpiX = dpiX;
    at.printerDpiY = dpiY;
    const TPrintMitsuOptions& opt = at.settings.options;
    // nowPage counts from 1 and the sheet's pages from 0: page 1 draws sheet page 0.
    return MakeMetaFileCostPrinter(at, *sheet, p.nowPage - 1, opt.PrintDirection, p.hikae, !opt.B5());
  };
  return job;
}

PrintJob PrintJob::Sheet(TChartType kind, const SlipSources& src, bool b5, JobSources sources, Builder build) {
  PrintJob job;
  job.kind_ = kind;
  job.b5_ = b5;
  job.dpiX_ = src.printerDpiX;
  job.dpiY_ = src.printerDpiY;
  job.itemPages_ = 1;
  // One page, no pictures and no copy; landscape_ keeps its false default, so these sheets are
  // portrait.
  job.pages_ = PrintJobPages(1, 0, false);
  job.sources_ = std::move(sources);
  job.build_ = std::move(build);
  return job;
}

namespace {
// Takes the sources by value and returns them with the new resolution, leaving the closure's
// captured copy unchanged.
SlipSources AtDpi(SlipSources src, int dpiX, int dpiY) {
  src.printerDpiX = dpiX;
  src.printerDpiY = dpiY;
  return src;
}
}  // namespace

PrintJob PrintJob::Receipt(const SlipSources& src, const TPrintReceiptOptions& o) {
  return Sheet(TChartType::tcRyosyu, src, o.B5(), ReceiptSources{src, o}, [src, o](const JobPage&, int x, int y) {
    return MakeMetaFileReceiptPrinter(AtDpi(src, x, y), o, !o.B5());
  });
}

PrintJob PrintJob::TotalClaim(const SlipSources& src, const TPrintTotalClaimOptions& o) {
  return Sheet(TChartType::tcGoukeiSeikyu, src, o.B5(), TotalClaimSources{src, o},
               [src, o](const JobPage&, int x, int y) { return MakeMetaFileTotalClaimPrinter(AtDpi(src, x, y), o, !o.B5()); });
}

PrintJob PrintJob::FaxSender(const SlipSources& src, const TPrintFaxOptions& o) {
  return Sheet(TChartType::tcFaxSender, src, o.B5(), FaxSources{src, o},
               [src, o](const JobPage&, int x, int y) { return MakeMetaFileFaxSenderPrinter(AtDpi(src, x, y), o, !o.B5()); });
}

PrintJob PrintJob::ItemList(const ListSources& src, const TPrintListOptions& o) {
  // The page count is fixed from the item count when the job is made.
  return List(TChartType::tcItemList, src, o, ItemListPages(src.items->Count()), &MakeMetaFileItemListPrinter);
}

PrintJob PrintJob::CustomerList(const ListSources& src, const TPrintListOptions& o) {
  return List(TChartType::tcCustomerList, src, o, CustomerListPages(src.customers->Count()),
              &MakeMetaFileCustomerListPrinter);
}

PrintJob PrintJob::List(TChartType kind, const ListSources& src, const TPrintListOptions& o, int pages,
                        PageImage (*make)(const ListSources&, int, int)) {
  PrintJob job;
  job.kind_ = kind;
  job.b5_ = o.B5();
  job.dpiX_ = src.printerDpiX;
  job.dpiY_ = src.printerDpiY;
  job.itemPages_ = pages;
  job.pages_ = PrintJobPages(pages, 0, false);
  job.sources_ = ListJobSources{src, o};
  // make is a plain function pointer; the copied sources keep whatever pointers they hold.
  job.build_ = [src, make](const JobPage& p, int x, int y) {
    ListSources at = src;
    at.printerDpiX = x;
    at.printerDpiY = y;
    return make(at, p.nowPage, p.maxPage);
  };
  return job;
}

PageImage PrintJob::MakePage(int index) const { return MakePage(index, dpiX_, dpiY_); }

PageImage PrintJob::MakePage(int index, int dpiX, int dpiY) const {
  // Worked example: with 3 pages, index 3 throws a message about page 4 out of 3.
  if (index < 0 || index >= PageCount())
    throw Error("ページ " + std::to_string(index + 1) + " はありません（全 " + std::to_string(PageCount()) + " ページ）。");
  return build_(pages_[static_cast<std::size_t>(index)], dpiX, dpiY);
}

}  // namespace qm
