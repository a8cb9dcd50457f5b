/*
 * Edits a document's lines in place and returns a LineEdit code rather than throwing. Most
 * operations refuse a total-claim document and check the index against the current line count.
 * Inserting never adds a line: PullLastLineTo takes the empty last line out and puts it back at
 * the current index, so a filled last line means there is no room. Deleting removes one line and
 * appends an empty one. The operations that change content or order end with DoCalc, so the totals
 * follow.
 */
#include "model/line_editing.h"

#include <memory>

namespace qm {
namespace {

bool IsLine(const TMxEstimateObjectList& doc, int index) { return index >= 0 && index < doc.Count(); }

// The insert test and move shared by both inserts.
LineEdit PullLastLineTo(TMxEstimateObjectList& doc, int current) {
  // Total-claim refusal is checked before the index, in the same order as CopyLine, PasteLine and
  // DeleteLine.
  if (doc.TotalClaimMode()) return LineEdit::TotalClaim;
  if (!IsLine(doc, current)) return LineEdit::NoCurrentLine;
  const int last = doc.Count() - 1;
  // A last line that holds only a breakdown is no empty line to pull.
  if (!doc.Items(last).Uninput() || !doc.Items(last).Breakdown().Empty() || current == last) return LineEdit::NoRoom;
  doc.Insert(current, doc.Extract(last));
  return LineEdit::Done;
}

}  // namespace

void CopyLineContent(const TMxEstimateObject& from, TMxEstimateObject& to) {
  if (&from != &to) to = from;  // the picture's bytes are shared: they never change
}

LineEdit CopyLine(const TMxEstimateObjectList& doc, int current, TMxEstimateObject& buffer) {
  if (doc.TotalClaimMode()) return LineEdit::TotalClaim;
  if (!IsLine(doc, current)) return LineEdit::NoCurrentLine;
  CopyLineContent(doc.Items(current), buffer);
  return LineEdit::Done;
}

LineEdit PasteLine(TMxEstimateObjectList& doc, int current, const TMxEstimateObject& buffer) {
  if (doc.TotalClaimMode()) return LineEdit::TotalClaim;
  if (!IsLine(doc, current)) return LineEdit::NoCurrentLine;
  // Recalculates because the pasted amounts replace the line's own.
  CopyLineContent(buffer, doc.Items(current));
  doc.DoCalc();
  return LineEdit::Done;
}

LineEdit MoveLine(TMxEstimateObjectList& doc, int current, int delta) {
  if (!IsLine(doc, current)) return LineEdit::NoCurrentLine;
  // `delta` is not limited to ±1. Any target inside the document is accepted: current 3 with delta
  // −2 moves the line to index 1.
  const int to = current + delta;
  if (!IsLine(doc, to)) return LineEdit::CannotMove;
  // Extracting first shifts the later lines up, yet the line still ends at index `to`. For lines A
  // B C D with current 1 and delta +1, extracting B leaves A C D, and inserting at 2 gives A C B
  // D.
  doc.Insert(to, doc.Extract(current));
  doc.DoCalc();
  return LineEdit::Done;
}

LineEdit InsertBlankLine(TMxEstimateObjectList& doc, int current) { return PullLastLineTo(doc, current); }

LineEdit InsertSubTotalLine(TMxEstimateObjectList& doc, int current) {
  const LineEdit result = PullLastLineTo(doc, current);
  if (result != LineEdit::Done) return result;
  // The pulled blank line now sits at `current`, so that index is the one turned into a subtotal
  // line.
  doc.ToSubTotalLine(current);
  doc.DoCalc();
  return LineEdit::Done;
}

LineEdit DeleteLine(TMxEstimateObjectList& doc, int current) {
  if (doc.TotalClaimMode()) return LineEdit::TotalClaim;
  if (!IsLine(doc, current)) return LineEdit::NoCurrentLine;
  // The extracted line is dropped. Appending a fresh empty line keeps the line count unchanged.
  doc.Extract(current);
  doc.Add(std::make_unique<TMxEstimateObject>());
  doc.DoCalc();
  return LineEdit::Done;
}

bool AnyFilled(const TMxEstimateObjectList& doc, int first, int end) {
  // Clamps `first` to 0 and stops at the line count, so a range running past the document only
  // checks the lines that exist.
  for (int i = std::max(first, 0); i < end && i < doc.Count(); ++i)
    if (!doc.Items(i).Uninput() || !doc.Items(i).Breakdown().Empty()) return true;
  return false;
}

void AddBlankLines(TMxEstimateObjectList& doc, int count) {
  for (int i = 0; i < count; ++i) doc.Add(std::make_unique<TMxEstimateObject>());
}

void RemoveLastLines(TMxEstimateObjectList& doc, int count) {
  // Removes lines whether or not they are filled; AnyFilled can tell beforehand whether they hold
  // anything. The loop stops early once the document is empty.
  for (int i = 0; i < count && doc.Count() > 0; ++i) doc.Extract(doc.Count() - 1);
}

void SetNewHeader(TMxEstimateObjectList& doc, const EraDate& today) {
  // A default customer object with only the honorific set replaces the whole customer block.
  TMxCustomerObject customer;
  customer.SetCustomerNameTitle("御中");
  doc.CustomerInfo() = customer;
  doc.SetSlipCodeStr({});
  doc.SetSlipDateStrYY(today.yy);
  doc.SetSlipDateStrMM(today.mm);
  doc.SetSlipDateStrDD(today.dd);
  doc.SetKoujiNameStr({});
  doc.SetSlipLimitStr({});
  doc.SetDeliveryPlaceStr({});
  doc.SetPayConditionStr({});
  doc.SetEtcStr({});
  doc.SetMemoStr({});
}

void SetDefaultCalculation(TMxEstimateObjectList& doc) {
  doc.SetTaxCalcLine(false);
  doc.SetTaxDecimalMode(TCalcDecimal::cdRoundDown);
  doc.SetTaxInputModeIncludeTax(false);
  doc.SetSubTotalDecimalMode(TCalcDecimal::cdRoundDown);
}

void ResetToNewDocument(TMxEstimateObjectList& doc) {
  doc.SetFileName("");
  doc.SetTotalClaimMode(false);
  // Clears the lines before adding kMinimumLines fresh ones, then zeroes the stored totals. DoCalc
  // runs last, so the totals match the empty lines.
  doc.Clear();
  doc.Costs() = DocumentCosts();
  AddBlankLines(doc, kMinimumLines);
  SetDefaultCalculation(doc);
  doc.SetSubTotalPrice(Currency());
  doc.SetTotalTax(Currency());
  doc.SetTotalPrice(Currency());
  doc.DoCalc();
}

}  // namespace qm
