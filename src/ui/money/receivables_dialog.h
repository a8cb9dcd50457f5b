#pragma once
// 入金管理: the receivables of the issued-documents archive found by customer, state,
// overdue and invoice date, in a list sortable by every column, with the balances per
// customer and their total below. Payments, reversals, due dates and closings are
// appended through the ledger from here; after each the list is read again and keeps
// the chosen receivable.
#include <QDate>
#include <QDialog>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/clock.h"
#include "money/ledger.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace qm::ui {

class TFormReceivables : public QDialog {
  Q_OBJECT
 public:
  // The clock says what 'today' is: overdue, and the dates the forms propose.
  TFormReceivables(archive::IssueArchive& archive, std::string dataRoot, const Clock& clock = SystemClock(),
                   QWidget* parent = nullptr);

  // Opens with the last filters and shows what they find.
  void ShowModal();

  void SearchClick();
  void PayClick();
  void ReverseClick();
  void DueClick();
  void CloseReceivableClick();
  void OpenClick();
  void CsvClick();

  // What the list holds, in the ledger's order.
  const std::vector<money::Receivable>& Rows() const { return rows_; }
  // The receivable of the selected line, if one is.
  const money::Receivable* Selected() const;
  // Opens a file in the desktop's viewer (tests look instead).
  std::function<bool(const QString& path)> OpenFile;

  QLineEdit *EdtCustomer = nullptr, *EdtFrom = nullptr, *EdtTo = nullptr;
  QComboBox* CBStatus = nullptr;
  QCheckBox* ChkOverdue = nullptr;
  QTableWidget *LVReceivables = nullptr, *LVBalances = nullptr;
  QLabel* LblCount = nullptr;
  QPushButton *BtnSearch = nullptr, *BtnPay = nullptr, *BtnReverse = nullptr, *BtnDue = nullptr,
              *BtnExclude = nullptr, *BtnOpen = nullptr, *BtnCsv = nullptr, *BtnClose = nullptr;

 private:
  QDate Today() const { return clock_.Now().date(); }
  std::optional<money::ReceivableFilter> Filter();
  // Reads the list again and selects `keep` when it is still listed.
  void Reload(std::optional<std::int64_t> keep);
  void Fill();
  void FillBalances();
  // Runs the form `make` builds over the selected receivable, and reloads after OK.
  template <class MakeForm>
  void OnSelected(MakeForm make);
  // The listed receivables in the order the list shows them.
  std::vector<const money::Receivable*> Shown() const;

  money::Ledger ledger_;
  std::string dataRoot_;
  const Clock& clock_;
  std::vector<money::Receivable> rows_;
};

// The rows as a file: CP932, CR LF, the list's column names as the heading line, amounts
// as plain numbers and dates as yyyy-mm-dd.
std::string ReceivablesCsv(const std::vector<const money::Receivable*>& rows);

}  // namespace qm::ui
