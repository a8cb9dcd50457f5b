/*
 * Keeps a document's lines as owned pointers in a vector, with its header values beside them.
 * Every index-taking method checks the index first, so a bad index throws qm::Error before
 * anything changes. Lines are handed in through Add, Insert and SetItems, and handed back out
 * through SetItems and Extract. AssignHeader and SameHeader cover the same fields, so a new header
 * field must be added to both.
 */
#include "model/estimate_list.h"

#include <tuple>

#include "base/error.h"

namespace qm {

namespace {
// Valid indices run from 0 to count - 1, so a list with no lines rejects every index; the message
// gives both the index and the count.
void CheckIndex(int index, int count) {
  if (index < 0 || index >= count)
    throw Error("行番号 " + std::to_string(index) + " は範囲外です (行数 " + std::to_string(count) + ")。");
}
}  // namespace

// The customer block is created here so its accessors can dereference it; a list that has been
// moved from no longer owns one.
TMxEstimateObjectList::TMxEstimateObjectList() : FCustomerInfo(std::make_unique<TMxCustomerObject>()) {}
TMxEstimateObjectList::~TMxEstimateObjectList() = default;
TMxEstimateObjectList::TMxEstimateObjectList(TMxEstimateObjectList&&) noexcept = default;
TMxEstimateObjectList& TMxEstimateObjectList::operator=(TMxEstimateObjectList&&) noexcept = default;

// Returns the new line's index: a list of 3 lines gives 3.
int TMxEstimateObjectList::Add(std::unique_ptr<TMxEstimateObject> line) {
  FItems.push_back(std::move(line));
  return Count() - 1;
}

TMxEstimateObject& TMxEstimateObjectList::Items(int index) {
  CheckIndex(index, Count());
  return *FItems[static_cast<std::size_t>(index)];
}

const TMxEstimateObject& TMxEstimateObjectList::Items(int index) const {
  CheckIndex(index, Count());
  return *FItems[static_cast<std::size_t>(index)];
}

std::unique_ptr<TMxEstimateObject> TMxEstimateObjectList::SetItems(int index,
                                                                   std::unique_ptr<TMxEstimateObject> line) {
  CheckIndex(index, Count());
  // The swap leaves the new line in the slot and the replaced one in the parameter, which goes
  // back to the caller to keep or drop.
  std::swap(FItems[static_cast<std::size_t>(index)], line);
  return line;
}

void TMxEstimateObjectList::Insert(int index, std::unique_ptr<TMxEstimateObject> line) {
  // An index equal to Count() is allowed and appends; outside 0..Count() the range check is
  // certain to throw, so the insert never runs.
  if (index < 0 || index > Count()) CheckIndex(index, Count());
  FItems.insert(FItems.begin() + index, std::move(line));
}

std::unique_ptr<TMxEstimateObject> TMxEstimateObjectList::Extract(int index) {
  CheckIndex(index, Count());
  // The line is moved out before the erase, so the erase removes only an empty pointer; later
  // lines shift down by one.
  auto line = std::move(FItems[static_cast<std::size_t>(index)]);
  FItems.erase(FItems.begin() + index);
  return line;
}

void TMxEstimateObjectList::Clear() { FItems.clear(); }

void TMxEstimateObjectList::ToSubTotalLine(int index) {
  // Going through Items means a bad index throws before any field is touched.
  TMxEstimateObject& line = Items(index);
  line.SetName(kSubTotalLineName);
  line.SetNum(Currency());
  line.SetItemUnit("");
  line.SetPrice(Currency());
  line.SetTotalPrice(Currency());
  line.SetNote("");
  line.SetTaxless(false);
  line.SetSubTotalLineFlg(true);
}

void TMxEstimateObjectList::AssignHeader(const TMxEstimateObjectList& o) {
  FTaxRate = o.FTaxRate;
  FSubTotalPrice = o.FSubTotalPrice;
  FTotalPrice = o.FTotalPrice;
  FTotalTax = o.FTotalTax;
  FTotalClaimMode = o.FTotalClaimMode;
  FTaxCalcLine = o.FTaxCalcLine;
  FTaxDecimalMode = o.FTaxDecimalMode;
  FTaxInputModeIncludeTax = o.FTaxInputModeIncludeTax;
  FSubTotalDecimalMode = o.FSubTotalDecimalMode;
  *FCustomerInfo = *o.FCustomerInfo;
  FSlipDateStrYY = o.FSlipDateStrYY;
  FSlipDateStrMM = o.FSlipDateStrMM;
  FSlipDateStrDD = o.FSlipDateStrDD;
  FSlipCodeStr = o.FSlipCodeStr;
  FDeliveryPlaceStr = o.FDeliveryPlaceStr;
  FDeliveryPlacePrintCheck = o.FDeliveryPlacePrintCheck;
  FPayConditionStr = o.FPayConditionStr;
  FPayConditionPrintCheck = o.FPayConditionPrintCheck;
  FSlipLimitStr = o.FSlipLimitStr;
  FSlipLimitPrintCheck = o.FSlipLimitPrintCheck;
  FKoujiNameStr = o.FKoujiNameStr;
  FKoujiNamePrintCheck = o.FKoujiNamePrintCheck;
  FEtcStr = o.FEtcStr;
  FMemoStr = o.FMemoStr;
  FFileTexts = o.FFileTexts;
  FCosts = o.FCosts;
}

bool TMxEstimateObjectList::SameHeader(const TMxEstimateObjectList& o) const {
  // std::tie builds tuples of references, so nothing is copied; they compare field by field in
  // this order, the customer block by its own ==.
  const auto fields = [](const TMxEstimateObjectList& d) {
    return std::tie(d.FTaxRate, d.FSubTotalPrice, d.FTotalPrice, d.FTotalTax, d.FTotalClaimMode, d.FTaxCalcLine,
                    d.FTaxDecimalMode, d.FTaxInputModeIncludeTax, d.FSubTotalDecimalMode, *d.FCustomerInfo,
                    d.FSlipDateStrYY, d.FSlipDateStrMM, d.FSlipDateStrDD, d.FSlipCodeStr, d.FDeliveryPlaceStr,
                    d.FDeliveryPlacePrintCheck, d.FPayConditionStr, d.FPayConditionPrintCheck, d.FSlipLimitStr,
                    d.FSlipLimitPrintCheck, d.FKoujiNameStr, d.FKoujiNamePrintCheck, d.FEtcStr, d.FMemoStr,
                    d.FFileTexts, d.FCosts);
  };
  return fields(*this) == fields(o);
}

}  // namespace qm
