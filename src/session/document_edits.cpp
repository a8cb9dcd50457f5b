/*
 * Keeps an undo history for an estimate document by snapshot and diff. A shadow copy of the header
 * and lines holds the state as of the last step. Apply runs a change on the live document,
 * restores it from the shadow if the change throws, and diffs the lines into hunks. It records the
 * header before and after only when the header changed, brings the shadow up to date and pushes a
 * DocumentStep. Undo and redo replay the hunks on both the document and the shadow, so the two
 * stay equal. The edit methods below only name the step and call the model's operations through
 * Apply.
 */
#include "session/document_edits.h"

#include <algorithm>

#include "model/cost_figures.h"

namespace qm {

// One step: the header before and after when it changed, and the changed runs of lines.
class DocumentStep : public QUndoCommand {
 public:
  // headerBefore and headerAfter are null when the step left the header alone; the step owns both,
  // together with the hunks.
  DocumentStep(DocumentEdits& edits, const std::string& caption, int joinKey, int generation,
               std::unique_ptr<TMxEstimateObjectList> headerBefore, std::unique_ptr<TMxEstimateObjectList> headerAfter,
               std::vector<DocumentEdits::Hunk> hunks)
      : QUndoCommand(QString::fromStdString(caption)),
        edits_(edits),
        joinKey_(joinKey),
        generation_(generation),
        headerBefore_(std::move(headerBefore)),
        headerAfter_(std::move(headerAfter)),
        hunks_(std::move(hunks)) {}

  // Undo reverses the hunks first and then restores the earlier header, if one was recorded.
  void undo() override {
    edits_.ApplyHunks(hunks_, false);
    if (headerBefore_) edits_.TakeHeader(*headerBefore_);
    emit edits_.restored();
  }

  void redo() override {
    // Pushing the step runs redo once: the document already is in that state.
    if (pushing_) {
      pushing_ = false;
      return;
    }
    edits_.ApplyHunks(hunks_, true);
    if (headerAfter_) edits_.TakeHeader(*headerAfter_);
    emit edits_.restored();
  }

  // A join key of 0 maps to -1, which QUndoStack treats as never merging.
  int id() const override { return joinKey_ != 0 ? joinKey_ : -1; }

  // Counts removed plus added lines over all hunks, so a replaced line counts twice.
  int LineCount() const {
    std::size_t n = 0;
    for (const DocumentEdits::Hunk& h : hunks_) n += h.removed.size() + h.added.size();
    return static_cast<int>(n);
  }

  // Only header steps join: their later header is the joined step's later header.
  bool mergeWith(const QUndoCommand* other) override {
    // QUndoStack offers mergeWith only for a command whose id() equals this step's.
    const auto* next = static_cast<const DocumentStep*>(other);
    // The generations differ once any undo or redo has moved the stack index, which ends joining.
    // Steps that touch lines never join.
    if (next->generation_ != generation_ || !hunks_.empty() || !next->hunks_.empty()) return false;
    if (!headerBefore_ || !next->headerAfter_) return false;
    // The joined step keeps its own earlier header and takes a fresh copy of the newer later
    // header.
    headerAfter_ = std::make_unique<TMxEstimateObjectList>();
    headerAfter_->AssignHeader(*next->headerAfter_);
    // Edits that bring the header back to where the step began make it obsolete, and QUndoStack
    // then drops it.
    setObsolete(headerBefore_->SameHeader(*headerAfter_));
    return true;
  }

 private:
  DocumentEdits& edits_;
  int joinKey_;
  int generation_;
  // Set until the first redo, which is the one push performs.
  bool pushing_ = true;
  std::unique_ptr<TMxEstimateObjectList> headerBefore_, headerAfter_;
  std::vector<DocumentEdits::Hunk> hunks_;
};

DocumentEdits::DocumentEdits(TMxEstimateObjectList& document, QObject* parent)
    : QObject(parent), document_(document) {
  ResetShadow();
  // Every index change, whether push, undo or redo, starts a new join generation; Apply undoes
  // this for its own push.
  connect(&stack_, &QUndoStack::indexChanged, this, [this] { ++joinGeneration_; });
}

DocumentEdits::~DocumentEdits() = default;

// The shadow becomes a copy of the document's header and of every line.
void DocumentEdits::ResetShadow() {
  header_.AssignHeader(document_);
  lines_.clear();
  lines_.reserve(static_cast<std::size_t>(document_.Count()));
  for (int i = 0; i < document_.Count(); ++i) lines_.push_back(document_.Items(i));
}

// Clears the history, reloads the shadow from the document and marks that state clean.
void DocumentEdits::Reset() {
  stack_.clear();
  ResetShadow();
  stack_.setClean();
}

// Positions in hunks are shadow indices. For example, shadow [A,B,C] against document [A,X,B,C]
// gives one hunk {pos 1, added [X]}; against [A,C] it gives {pos 1, removed [B]}; against [A,Y,C]
// it gives {pos 1, removed [B], added [Y]}.
std::vector<DocumentEdits::Hunk> DocumentEdits::DiffLines() const {
  // Greedy with one line of look-ahead: the line operations shift lines by one, replace
  // a few and add or remove a block at the end, all of which this finds exactly.
  std::vector<Hunk> hunks;
  const int n = static_cast<int>(lines_.size());
  const int m = document_.Count();
  const auto same = [&](int i, int j) { return lines_[static_cast<std::size_t>(i)] == document_.Items(j); };
  int i = 0, j = 0;
  while (i < n || j < m) {
    if (i < n && j < m && same(i, j)) {
      ++i, ++j;
      continue;
    }
    Hunk h;
    h.pos = i;
    while ((i < n || j < m) && !(i < n && j < m && same(i, j))) {
      // The next document line matches the current shadow line, so the document line is new.
      if (i < n && j + 1 < m && same(i, j + 1)) {
        h.added.push_back(document_.Items(j++));
      } else if (i + 1 < n && j < m && same(i + 1, j)) {
        h.removed.push_back(lines_[static_cast<std::size_t>(i++)]);
      } else {
        if (i < n) h.removed.push_back(lines_[static_cast<std::size_t>(i++)]);
        if (j < m) h.added.push_back(document_.Items(j++));
      }
    }
    hunks.push_back(std::move(h));
  }
  return hunks;
}

// Hunks run from last to first, so a change never moves the position of an earlier hunk.
void DocumentEdits::ApplyHunks(const std::vector<Hunk>& hunks, bool forward) {
  // Positions are those before the step; going back they are moved by what the hunks
  // before them added and removed.
  std::vector<int> positions;
  int shift = 0;
  for (const Hunk& h : hunks) {
    // Going back, positions are in the later state. With hunks {pos 1, one added} and {pos 5, two
    // removed}, undo handles the second at 6.
    positions.push_back(forward ? h.pos : h.pos + shift);
    shift += static_cast<int>(h.added.size()) - static_cast<int>(h.removed.size());
  }
  for (std::size_t k = hunks.size(); k-- > 0;) {
    const Hunk& h = hunks[k];
    const std::vector<TMxEstimateObject>& out = forward ? h.removed : h.added;
    const std::vector<TMxEstimateObject>& in = forward ? h.added : h.removed;
    const int pos = positions[k];
    // Extracting repeatedly at the same position removes that many consecutive lines.
    for (std::size_t r = 0; r < out.size(); ++r) document_.Extract(pos);
    lines_.erase(lines_.begin() + pos, lines_.begin() + pos + static_cast<std::ptrdiff_t>(out.size()));
    for (std::size_t a = 0; a < in.size(); ++a)
      document_.Insert(pos + static_cast<int>(a), std::make_unique<TMxEstimateObject>(in[a]));
    lines_.insert(lines_.begin() + pos, in.begin(), in.end());
  }
}

void DocumentEdits::TakeHeader(const TMxEstimateObjectList& header) {
  document_.AssignHeader(header);
  header_.AssignHeader(header);
}

bool DocumentEdits::Apply(const std::string& caption, const std::function<void(TMxEstimateObjectList&)>& change,
                          int joinKey) {
  // A change that throws leaves no step: the document is rebuilt from the shadow lines and header,
  // and the exception is passed on.
  try {
    change(document_);
  } catch (...) {
    // Whatever the change had done is put back from the state of the last step.
    document_.Clear();
    for (const TMxEstimateObject& line : lines_) document_.Add(std::make_unique<TMxEstimateObject>(line));
    document_.AssignHeader(header_);
    throw;
  }
  std::vector<Hunk> hunks = DiffLines();
  const bool headerChanged = !header_.SameHeader(document_);
  // Nothing changed, so no step is pushed and the result is false.
  if (hunks.empty() && !headerChanged) return false;
  std::unique_ptr<TMxEstimateObjectList> before, after;
  if (headerChanged) {
    before = std::make_unique<TMxEstimateObjectList>();
    before->AssignHeader(header_);
    after = std::make_unique<TMxEstimateObjectList>();
    after->AssignHeader(document_);
    header_.AssignHeader(document_);
  }
  // The shadow follows the document over the changed runs only.
  {
    // Hunks are in ascending shadow order, and shift turns each position into the shadow's current
    // index as earlier hunks are applied.
    int shift = 0;
    for (const Hunk& h : hunks) {
      const auto at = lines_.begin() + h.pos + shift;
      lines_.erase(at, at + static_cast<std::ptrdiff_t>(h.removed.size()));
      lines_.insert(lines_.begin() + h.pos + shift, h.added.begin(), h.added.end());
      shift += static_cast<int>(h.added.size()) - static_cast<int>(h.removed.size());
    }
  }
  // The generation is saved before the push, because push emits indexChanged, which increments it.
  const int generation = joinGeneration_;
  stack_.push(new DocumentStep(*this, caption, joinKey, generation, std::move(before), std::move(after),
                               std::move(hunks)));
  joinGeneration_ = generation;  // the push itself does not end the joining
  return true;
}

int DocumentEdits::StepLineCount(int index) const {
  // An index holding anything but a DocumentStep counts 0 lines.
  const auto* step = dynamic_cast<const DocumentStep*>(stack_.command(index));
  return step ? step->LineCount() : 0;
}

void DocumentEdits::Undo() { stack_.undo(); }
void DocumentEdits::Redo() { stack_.redo(); }

// ---------------------------------------------------------------------------------------

namespace {
// The operation's own result is returned even when Apply pushed no step; an exception from the
// operation propagates.
LineEdit Run(DocumentEdits& edits, const char* caption, const std::function<LineEdit(TMxEstimateObjectList&)>& op) {
  LineEdit result = LineEdit::Done;
  edits.Apply(caption, [&](TMxEstimateObjectList& d) { result = op(d); });
  return result;
}
}  // namespace

LineEdit DocumentEdits::PasteLine(int current, const TMxEstimateObject& buffer) {
  return Run(*this, "貼り付け", [&](TMxEstimateObjectList& d) { return qm::PasteLine(d, current, buffer); });
}

LineEdit DocumentEdits::MoveLine(int current, int delta) {
  return Run(*this, delta < 0 ? "上へ移動" : "下へ移動",
             [&](TMxEstimateObjectList& d) { return qm::MoveLine(d, current, delta); });
}

LineEdit DocumentEdits::InsertBlankLine(int current) {
  return Run(*this, "行挿入", [&](TMxEstimateObjectList& d) { return qm::InsertBlankLine(d, current); });
}

LineEdit DocumentEdits::InsertSubTotalLine(int current) {
  return Run(*this, "小計挿入", [&](TMxEstimateObjectList& d) { return qm::InsertSubTotalLine(d, current); });
}

LineEdit DocumentEdits::DeleteLine(int current) {
  return Run(*this, "行削除", [&](TMxEstimateObjectList& d) { return qm::DeleteLine(d, current); });
}

void DocumentEdits::AddLineBlock() {
  Apply("入力欄を追加", [](TMxEstimateObjectList& d) { AddBlankLines(d, kLineBlock); });
}

void DocumentEdits::RemoveLineBlock() {
  Apply("入力欄を削除", [](TMxEstimateObjectList& d) {
    RemoveLastLines(d, kLineBlock);
    // The document is recalculated after the last lines are removed.
    d.DoCalc();
  });
}

bool DocumentEdits::SetLine(int n, const TMxEstimateObject& line, const std::string& caption) {
  // A cell left as it was changes nothing, not even totals a file held stale.
  if (document_.Items(n) == line) return false;
  return Apply(caption, [&](TMxEstimateObjectList& d) {
    d.Items(n) = line;
    d.DoCalc();
  });
}

bool DocumentEdits::SetCalculation(bool taxPerLine, TCalcDecimal taxRule, bool taxIncluded, TCalcDecimal subTotalRule) {
  return Apply("計算方法の変更", [&](TMxEstimateObjectList& d) {
    d.SetTaxCalcLine(taxPerLine);
    d.SetTaxDecimalMode(taxRule);
    d.SetTaxInputModeIncludeTax(taxIncluded);
    d.SetSubTotalDecimalMode(subTotalRule);
    d.DoCalc();
  });
}

bool DocumentEdits::SetPicture(int n, const TMxPicture& picture, const std::string& remarkWhenEmpty) {
  return Apply("画像の読込", [&](TMxEstimateObjectList& d) {
    TMxEstimateObject& line = d.Items(n);
    line.Pic() = picture;
    // A remark already written is kept; remarkWhenEmpty fills only an empty one.
    if (line.Note().empty()) line.SetNote(remarkWhenEmpty);
  });
}

bool DocumentEdits::RemovePicture(int n) {
  return Apply("画像の削除", [&](TMxEstimateObjectList& d) { d.Items(n).Pic().Clear(); });
}

bool DocumentEdits::SetTaxRate(Currency rate) {
  return Apply("消費税率の変更", [&](TMxEstimateObjectList& d) {
    d.SetTaxRate(rate);
    d.DoCalc();
  });
}

// ---------------------------------------------------------------------------------------
// The cost breakdown

bool DocumentEdits::SetLineCost(int n, const LineCost& cost, const std::string& caption) {
  // An out-of-range line returns false without running Apply.
  if (n < 0 || n >= document_.Count()) return false;
  return Apply(caption, [&](TMxEstimateObjectList& d) { d.Items(n).SetBreakdown(cost); });
}

bool DocumentEdits::SetCostRates(const CostRates& rates, const std::string& caption) {
  return Apply(caption, [&](TMxEstimateObjectList& d) { d.Costs().rates = rates; });
}

namespace {
bool IsScheduleRow(const TMxEstimateObjectList& d, int n) {
  return n >= 0 && static_cast<std::size_t>(n) < d.Costs().schedule.size();
}
}  // namespace

bool DocumentEdits::InsertScheduleRow(int at) {
  return Apply("工程の追加", [&](TMxEstimateObjectList& d) {
    std::vector<ScheduleRow>& rows = d.Costs().schedule;
    // Out-of-range positions clamp: -3 inserts first, and anything past the end appends.
    rows.insert(rows.begin() + std::clamp(at, 0, static_cast<int>(rows.size())), ScheduleRow());
  });
}

bool DocumentEdits::RemoveScheduleRow(int n) {
  if (!IsScheduleRow(document_, n)) return false;
  return Apply("工程の削除",
               [&](TMxEstimateObjectList& d) { d.Costs().schedule.erase(d.Costs().schedule.begin() + n); });
}

bool DocumentEdits::MoveScheduleRow(int n, int delta) {
  // Both rows must exist: n = 2 with delta = -1 erases row 2 and reinserts it at 1.
  if (!IsScheduleRow(document_, n) || !IsScheduleRow(document_, n + delta)) return false;
  return Apply(delta < 0 ? "工程を上へ移動" : "工程を下へ移動", [&](TMxEstimateObjectList& d) {
    std::vector<ScheduleRow>& rows = d.Costs().schedule;
    const ScheduleRow moved = rows[static_cast<std::size_t>(n)];
    rows.erase(rows.begin() + n);
    rows.insert(rows.begin() + n + delta, moved);
  });
}

bool DocumentEdits::SetScheduleRow(int n, const ScheduleRow& row, const std::string& caption) {
  if (!IsScheduleRow(document_, n)) return false;
  return Apply(caption, [&](TMxEstimateObjectList& d) { d.Costs().schedule[static_cast<std::size_t>(n)] = row; });
}

bool DocumentEdits::ApplyComputedCosts() {
  return Apply("法定福利費等を計算して反映", [](TMxEstimateObjectList& d) { qm::ApplyComputedCosts(d); });
}

}  // namespace qm
