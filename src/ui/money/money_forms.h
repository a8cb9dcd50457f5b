#pragma once
// The small forms of 入金管理, each over one receivable: 入金登録, 入金の取消, 期日変更 and
// 対象外にする. OK appends the row through the ledger; a refusal is shown with the
// ledger's own text and the form stays open with everything typed.
#include <QDate>
#include <QDialog>

#include <optional>
#include <vector>

#include "base/currency.h"
#include "money/ledger.h"

class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace qm::ui {

// The frame the forms share: what they are about on top, captioned fields, OK and キャンセル.
class MoneyForm : public QDialog {
  Q_OBJECT
 public:
  QLabel* LblSubject = nullptr;
  QPushButton *BtnOk = nullptr, *BtnCancel = nullptr;

 protected:
  MoneyForm(money::Ledger& ledger, const money::Receivable& subject, const char* name, const QString& title,
            QWidget* parent);
  QLineEdit* AddLine(const char* name, const QString& caption, const QString& text);
  void AddRow(const QString& caption, QWidget* field);
  // The typed value; nullopt (said, the field focused) when it does not read.
  std::optional<QDate> ReadDate(QLineEdit* edit, const QString& caption);
  std::optional<Currency> ReadAmount(QLineEdit* edit, const QString& caption);
  // Appends what was typed; false keeps the form open.
  virtual bool Commit() = 0;

  money::Ledger& ledger_;
  const money::Receivable subject_;

 private:
  QFormLayout* fields_ = nullptr;
};

// 入金登録: 入金日 (today), 入金額 (the balance), 振込手数料 (0), 方法, メモ.
class TFormPayment final : public MoneyForm {
  Q_OBJECT
 public:
  TFormPayment(money::Ledger& ledger, const money::Receivable& receivable, const QDate& today,
               QWidget* parent = nullptr);
  QLineEdit *EdtDate = nullptr, *EdtAmount = nullptr, *EdtFee = nullptr, *EdtMemo = nullptr;
  QComboBox* CBMethod = nullptr;

 private:
  bool Commit() override;
};

// 入金の取消: the receivable's payments that can still be reversed; the chosen one is
// reversed on 取消日 after a confirmation.
class TFormReversePayment final : public MoneyForm {
  Q_OBJECT
 public:
  TFormReversePayment(money::Ledger& ledger, const money::Receivable& receivable,
                      std::vector<money::Payment> reversible, const QDate& today, QWidget* parent = nullptr);
  QTableWidget* LVPayments = nullptr;
  QLineEdit* EdtDate = nullptr;

 private:
  bool Commit() override;
  std::vector<money::Payment> payments_;
};

// 期日変更.
class TFormDueDate final : public MoneyForm {
  Q_OBJECT
 public:
  TFormDueDate(money::Ledger& ledger, const money::Receivable& receivable, QWidget* parent = nullptr);
  QLineEdit* EdtDue = nullptr;

 private:
  bool Commit() override;
};

// 対象外にする: the reason chosen, with a text of its own (required for その他).
class TFormCloseReceivable final : public MoneyForm {
  Q_OBJECT
 public:
  TFormCloseReceivable(money::Ledger& ledger, const money::Receivable& receivable, QWidget* parent = nullptr);
  QComboBox* CBReason = nullptr;
  QLineEdit* EdtReason = nullptr;
  // The reason as it is recorded: "貸倒れ", "貸倒れ：倒産", or the text alone for その他.
  std::string Reason() const;

 private:
  bool Commit() override;
};

// Columns as wide as their texts and a little more, so that nothing touches the grid.
void FitColumns(QTableWidget* table);

// The payments of `receivable` that can be reversed: not reversals and not reversed yet.
std::vector<money::Payment> ReversiblePayments(const money::Ledger& ledger, const money::Receivable& receivable);

}  // namespace qm::ui
