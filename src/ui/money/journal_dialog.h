#pragma once
// 仕訳データ出力: the sales and payments of a period written as the import file of an
// accounting program. What an export of a format has written is left out the next time
// unless 出力済みの仕訳も出力する is on; nothing is marked when the file was not written.
#include <QDate>
#include <QDialog>

#include "base/clock.h"
#include "session/session.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace qm::ui {

class TFormJournalExport : public QDialog {
  Q_OBJECT
 public:
  // The clock says what 'today' is: the period proposed is the month before it.
  TFormJournalExport(AppSession& session, QWidget* parent = nullptr, const Clock& clock = SystemClock());

  // Opens with the previous calendar month, a file name proposed for it and
  // 出力済みの仕訳も出力する off; the format and the kinds stay as last chosen.
  void ShowModal();
  void BrowseClick();
  // Writes the file and marks what it holds; true when the dialog may close.
  bool OkClick();

  QComboBox* CBFormat = nullptr;
  QLineEdit *EdtFrom = nullptr, *EdtTo = nullptr, *EdtTarget = nullptr;
  QCheckBox *ChkSales = nullptr, *ChkPayments = nullptr, *ChkAgain = nullptr;
  QPushButton *BtnBrowse = nullptr, *BtnOk = nullptr, *BtnCancel = nullptr;

 private:
  // 仕訳_弥生会計_202611.csv in the last folder written to, or on the desktop.
  void ProposeTarget();
  QString Folder() const;

  AppSession& session_;
  const Clock& clock_;
};

}  // namespace qm::ui
