#pragma once
// Every change of the document as one undoable step. An edit runs a change on the
// document, compares the result with the state after the previous step (header and
// lines; lines by a greedy line diff) and keeps only what differs, before and after, so
// undo and redo restore the document exactly and a step costs what it changed. Windows
// and the command line call the edits; the line operations of model/ run inside them.
#include <QObject>
#include <QUndoStack>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/estimate_list.h"
#include "model/line_editing.h"

namespace qm {

class DocumentEdits : public QObject {
  Q_OBJECT
 public:
  explicit DocumentEdits(TMxEstimateObjectList& document, QObject* parent = nullptr);
  ~DocumentEdits() override;

  QUndoStack& Stack() { return stack_; }
  const QUndoStack& Stack() const { return stack_; }
  // The document differs from what was last opened, saved or created.
  bool Modified() const { return !stack_.isClean(); }

  // Runs `change` on the document and records what it changed as one step named
  // `caption`; nothing is recorded when nothing changed (then false). Edits with the
  // same non-zero `joinKey` in a row join one step, until JoinNoMore(): typing into a
  // header field is one step, not one per key. If `change` throws, the document is put
  // back as it was and the exception goes on.
  bool Apply(const std::string& caption, const std::function<void(TMxEstimateObjectList&)>& change,
             int joinKey = 0);
  // The next keyed edit starts a step of its own.
  void JoinNoMore() { ++joinGeneration_; }

  // The document was replaced (new, opened, total invoice built): no history, clean.
  void Reset();
  // The document was just saved as it is.
  void MarkSaved() { stack_.setClean(); }
  // The document differs from its file though no step was made (a restored copy).
  void MarkUnsaved() { stack_.resetClean(); }

  void Undo();
  void Redo();

  // The line operations of the window, each one step.
  LineEdit PasteLine(int current, const TMxEstimateObject& buffer);
  LineEdit MoveLine(int current, int delta);
  LineEdit InsertBlankLine(int current);
  LineEdit InsertSubTotalLine(int current);
  LineEdit DeleteLine(int current);
  void AddLineBlock();
  void RemoveLineBlock();
  // Line n becomes `line` (the cells of a row read back) and the totals follow.
  bool SetLine(int n, const TMxEstimateObject& line, const std::string& caption);
  // The four calculation settings, and the totals.
  bool SetCalculation(bool taxPerLine, TCalcDecimal taxRule, bool taxIncluded, TCalcDecimal subTotalRule);
  // A picture given to line n (an empty remark then points to the sheet), or taken away.
  bool SetPicture(int n, const TMxPicture& picture, const std::string& remarkWhenEmpty);
  bool RemovePicture(int n);
  // The settings' tax rate, and the totals.
  bool SetTaxRate(Currency rate);

  // The cost breakdown (材料費等). Line n's trade, cost item and unit prices.
  bool SetLineCost(int n, const LineCost& cost, const std::string& caption);
  // The document's rates; 「設定の料率に戻す」 passes the settings' rates under its name.
  bool SetCostRates(const CostRates& rates, const std::string& caption);
  // The work schedule: a blank row inserted at `at` (clamped to the rows), row n removed,
  // moved by `delta` or replaced; false, and no step, when there is no such row or move.
  bool InsertScheduleRow(int at);
  bool RemoveScheduleRow(int n);
  bool MoveScheduleRow(int n, int delta);
  bool SetScheduleRow(int n, const ScheduleRow& row, const std::string& caption);
  // 「法定福利費等を計算して反映」: the computed amounts into the lines, and the totals.
  bool ApplyComputedCosts();

  // The state after the last step, as the edits last saw it: what a diff compares with.
  // Exposed for tests of the diff.
  int ShadowLineCount() const { return static_cast<int>(lines_.size()); }
  // The lines step `index` of the history keeps, before and after together.
  int StepLineCount(int index) const;

 signals:
  // Undo or redo changed the document; a new step is shown by whoever made it.
  void restored();

 private:
  friend class DocumentStep;
  struct Hunk {
    int pos = 0;  // in the lines before the step
    std::vector<TMxEstimateObject> removed, added;
  };
  // What changed between the shadow and the document.
  std::vector<Hunk> DiffLines() const;
  // Applies hunks (forward: removed → added) to the document and to the shadow.
  void ApplyHunks(const std::vector<Hunk>& hunks, bool forward);
  void TakeHeader(const TMxEstimateObjectList& header);
  void ResetShadow();

  TMxEstimateObjectList& document_;
  QUndoStack stack_;
  // The document as of the last step.
  TMxEstimateObjectList header_;
  std::vector<TMxEstimateObject> lines_;
  int joinGeneration_ = 0;
};

}  // namespace qm
