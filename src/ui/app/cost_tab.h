#pragma once
// The tab 「材料費等」: what each priced line is made of (trade, cost item, material and
// labour unit prices, worker-days per unit), the figures per trade with the notes on
// them, the document's rates and its work schedule. Everything is read from the session's
// document and every change is one of its edits; the tab shows the document anew after
// each step, whichever tab or command made it. Total-claim documents have no breakdown.
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

#include "model/cost_figures.h"
#include "session/session.h"

class QLabel;
class QTableView;
class QToolButton;
class QPushButton;

namespace qm::ui {

class CommandTable;
class CostRatesEditor;
class CostTableModel;
class DocumentView;

class TCostTab : public QWidget {
  Q_OBJECT
 public:
  // `view` shows the document anew after 「法定福利費等を計算して反映」.
  TCostTab(AppSession& session, DocumentView& view, QWidget* parent = nullptr);
  ~TCostTab() override;

  // Adds 「法定福利費等を計算して反映」 to the commands; the tab's button is its action.
  void Install(CommandTable& commands);
  // The lines, figures, notes, rates and schedule from the document.
  void Refresh();
  // The cell or field being edited is taken into the document.
  void CommitCurrentEdit();

  void ApplyCostsClick();
  void ResetRatesClick();
  void AddScheduleClick();
  void RemoveScheduleClick();
  void MoveScheduleClick(int delta);

  QTableView* LinesView() const { return linesView_; }
  QTableView* SummaryView() const { return summaryView_; }
  QTableView* ScheduleView() const { return scheduleView_; }
  CostRatesEditor& Rates() const { return *rates_; }
  QLabel* Notes() const { return notes_; }
  QLabel* ScheduleSums() const { return scheduleSums_; }
  // The document line shown in row `row` of the lines table.
  int LineOfRow(int row) const { return lines_.at(static_cast<std::size_t>(row)); }

 private:
  QWidget* BuildLines();
  QWidget* BuildSummary();
  QWidget* BuildRates();
  QWidget* BuildSchedule();
  // Line `row` of the lines table with `change` made to its breakdown, as one step.
  void ChangeLineCost(int row, const char* caption, const std::function<void(LineCost&)>& change);
  void ChangeScheduleRow(int row, const char* caption, const std::function<void(ScheduleRow&)>& change);
  void RatesEdited();
  void Refused(const QString& message);
  QString Amount(Currency value) const;
  const TradeFigures& FiguresOfRow(int row) const;

  AppSession& session_;
  DocumentView& view_;
  std::vector<int> lines_;      // the document line of each row of the lines table
  std::vector<std::string> trades_;  // TradesOfLines
  CostFigures figures_;
  bool readingRates_ = false;

  CostTableModel *linesModel_ = nullptr, *summaryModel_ = nullptr, *scheduleModel_ = nullptr;
  QTableView *linesView_ = nullptr, *summaryView_ = nullptr, *scheduleView_ = nullptr;
  CostRatesEditor* rates_ = nullptr;
  QLabel* notes_ = nullptr;
  QLabel* scheduleSums_ = nullptr;
  QPushButton* resetRates_ = nullptr;
  QToolButton* applyButton_ = nullptr;
};

}  // namespace qm::ui
