#pragma once
// The tables of the tab 「材料費等」 (the priced lines, the figures per trade, the work
// schedule): one model whose rows and columns the tab describes, and the delegate that
// edits its cells with the controls of the line area. The model shows what the column
// functions give and hands them what was typed; they read the document through the
// session and write it only through its edits.
#include <QAbstractTableModel>
#include <QColor>
#include <QStringList>
#include <QStyledItemDelegate>

#include <functional>
#include <optional>
#include <vector>

#include "base/currency.h"

class QTableView;

namespace qm::ui {

enum class CellKind { Text, Number, Choice };

struct CostColumn {
  QString caption;
  CellKind kind = CellKind::Text;
  std::function<QString(int row)> show;
  // Cells of a column without `editable` are read-only.
  std::function<bool(int row)> editable = {};
  // What an editor starts with; by default what is shown (a number without separators).
  std::function<QString(int row)> editText = {};
  // What was typed or chosen: Text and Choice cells give the text, Number cells the
  // number read by the line area's rules (none for an empty cell).
  std::function<void(int row, const QString& text)> setText = {};
  std::function<void(int row, std::optional<Currency> value)> setNumber = {};
  QStringList choices = {};
  // The cell's text colour; an invalid colour for the usual one.
  std::function<QColor(int row)> colour = {};
};

class CostTableModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  CostTableModel(std::function<int()> rows, std::vector<CostColumn> columns, QObject* parent = nullptr);

  const CostColumn& Column(int column) const { return columns_.at(static_cast<std::size_t>(column)); }
  // Rows shown in bold (a total).
  void SetBoldRows(std::function<bool(int row)> bold) { bold_ = std::move(bold); }
  // Shows the rows anew; rows come and go at the end, so the current cell stays.
  void Refresh();
  // Nothing typed reaches the document any more (the window is closing).
  void Detach();

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

 signals:
  // A typed number was refused; the cell keeps its value.
  void refused(const QString& message);

 private:
  bool Editable(const QModelIndex& index) const;

  std::function<int()> rows_;
  std::vector<CostColumn> columns_;
  std::function<bool(int)> bold_;
  bool anyEditable_ = false;
  bool detached_ = false;
  int shown_ = 0;
};

// Number cells are edited in the line area's number field, text cells in a field that
// takes CP932 only, choices in a box that commits when one is chosen. An editor left as
// it started commits nothing.
class CostCellDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
};

// A view of `model` as the tab shows its tables: compact rows, no row numbers, one
// cell selected at a time, typing starts editing; columns `widths` wide, the last one
// taking the rest.
QTableView* MakeCostTable(CostTableModel* model, const char* name, const std::vector<int>& widths, QWidget* parent);

}  // namespace qm::ui
