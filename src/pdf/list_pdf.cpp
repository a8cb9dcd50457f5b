/*
 * Fills one page of the customer list or of the item list into its template, reset for each page
 * through the base. Pages count from 1: page nowPage shows the entries from (nowPage − 1) ×
 * rows-per-page onwards and stops at the end of the list. The title, the document's date and the
 * page number are always written, and the title is centred last. Each page is built independently
 * from the same ListSources, so any page can be made in any order.
 */
#include "pdf/list_pdf.h"

#include "base/amount_text.h"
#include "pdf/pdf_blocks.h"

namespace qm::pdf {
namespace {

// Row blocks are addressed by the suffixes 1 to this count, so the template needs blocks named up
// to it.
constexpr int kCustomersPerPage = 15;
constexpr int kItemsPerPage = 47;

// Page 2 of 5 gives "( 2 / 5 )".
std::string PageNo(int nowPage, int maxPage) {
  return "( " + std::to_string(nowPage) + " / " + std::to_string(maxPage) + " )";
}

}  // namespace

TemplatePage& InitCustomerListPDFTemplate(TFormPDFBase& base, const TMxConfigInfo& config) {
  return base.ResetTemplate(PdfTemplate::CustomerList, config);
}

TPRPage& MakePDFFileCustomerList(TFormPDFBase& base, const ListSources& src, int nowPage, int maxPage) {
  TemplatePage& t = InitCustomerListPDFTemplate(base, *src.config);
  const TemplateItems items(t, "CustomerList");
  items.Caption("Title", kCustomerListTitle);
  items.Caption("Date", ListDate(*src.doc));
  const TMxCustomerObjectList& customers = *src.customers;
  for (int n = 1; n <= kCustomersPerPage; ++n) {
    // Page 2, block 1 gives entry 15. On the last page the loop stops at the list's end, and the
    // blocks after it get no captions.
    const int index = (nowPage - 1) * kCustomersPerPage + n - 1;
    if (index >= customers.Count()) break;
    const TMxCustomerObject& c = customers.Items(index);
    const TemplateItems block(t, "CustomerList", std::to_string(n));
    block.Caption("Code", c.CustomerCode());
    block.Caption("Office1_", c.CustomerName1());
    block.Caption("Office2_", c.CustomerName2());
    block.Caption("Office3_", c.CustomerName3());
    block.Caption("Zip", c.ZipNo());
    block.Caption("Address1_", c.Address1());
    block.Caption("Address2_", c.Address2());
    block.Caption("Tel", c.TelNo());
    block.Caption("Fax", c.FaxNo());
  }
  items.Caption("PageNo", PageNo(nowPage, maxPage));
  CentreTitle(items);
  return t.Page();
}

TemplatePage& InitItemListPDFTemplate(TFormPDFBase& base, const TMxConfigInfo& config) {
  return base.ResetTemplate(PdfTemplate::ItemList, config);
}

TPRPage& MakePDFFileItemList(TFormPDFBase& base, const ListSources& src, int nowPage, int maxPage) {
  TemplatePage& t = InitItemListPDFTemplate(base, *src.config);
  const TemplateItems items(t, "ItemList");
  items.Caption("Title", kItemListTitle);
  items.Caption("Date", ListDate(*src.doc));
  const TMxItemObjectList& list = *src.items;
  // Whether prices show decimals comes from the configuration and applies to both money columns.
  const bool decimals = src.config->PrintDecimalPoint();
  for (int n = 1; n <= kItemsPerPage; ++n) {
    const int index = (nowPage - 1) * kItemsPerPage + n - 1;
    if (index >= list.Count()) break;
    const TMxItemObject& item = list.Items(index);
    const TemplateItems row(t, "ItemList", std::to_string(n));
    row.Caption("ItemName", item.ItemName());
    // An item whose unit is kNoUnit prints an empty unit cell.
    row.Caption("ItemUnit", item.ItemUnit() == kNoUnit ? std::string() : item.ItemUnit());
    row.Caption("ItemUnitPrice", CommaAdd(false, item.ItemPrice(), decimals));
    row.Caption("ItemUnitCost", CommaAdd(false, item.ItemCost(), decimals));
  }
  items.Caption("PageNo", PageNo(nowPage, maxPage));
  CentreTitle(items);
  return t.Page();
}

}  // namespace qm::pdf
