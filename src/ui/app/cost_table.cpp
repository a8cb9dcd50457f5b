/*
 * Shows rows and cells that the column callbacks describe, edits them with an editor chosen by
 * cell kind, and builds the views that hold them. A cell is drawn from the column's `show` or
 * `editText`; an edit runs `createEditor`, then `setEditorData`, which records the start text,
 * then `setModelData`, which skips unchanged text, then `setData`. `setData` hands text to
 * `setText` or a read number to `setNumber`, or emits `refused`. `shown_` is the row count the
 * view was last told, and `Refresh` brings it in step with `rows_()`.
 */
#include "ui/app/cost_table.h"

#include <QComboBox>
#include <QFont>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>

#include "ui/controls/cp932_input.h"
#include "ui/controls/number_cell.h"
#include "ui/controls/ss_edit.h"

namespace qm::ui {
namespace {

const QColor kReadOnlyBackground(244, 244, 240);
constexpr int kRowHeight = 22;
// Where an editor keeps the text it started with.
constexpr const char* kStartText = "startText";

}  // namespace

// `anyEditable_` becomes true when any column has an `editable` function set, even one that
// returns false for every row; `shown_` starts at the current row count so the view and the model
// agree before the first Refresh.
CostTableModel::CostTableModel(std::function<int()> rows, std::vector<CostColumn> columns, QObject* parent)
    : QAbstractTableModel(parent), rows_(std::move(rows)), columns_(std::move(columns)) {
  for (const CostColumn& c : columns_) anyEditable_ = anyEditable_ || static_cast<bool>(c.editable);
  shown_ = rows_();
}

// Rows are added or removed only at the end. For example, with `shown_` at 5 and `rows_()` now 3,
// rows 3 to 4 are removed and rows 0 to 2 are then reported changed across all columns.
void CostTableModel::Refresh() {
  const int rows = rows_();
  if (rows > shown_) {
    beginInsertRows(QModelIndex(), shown_, rows - 1);
    shown_ = rows;
    endInsertRows();
  } else if (rows < shown_) {
    beginRemoveRows(QModelIndex(), rows, shown_ - 1);
    shown_ = rows;
    endRemoveRows();
  }
  // Kept rows may show new content, so every remaining row is reported changed; with zero rows
  // there is no valid range to report.
  if (rows > 0) emit dataChanged(index(0, 0), index(rows - 1, columnCount() - 1));
}

// After this, Editable is false for every cell, so `flags` drops ItemIsEditable and `setData`
// returns false.
void CostTableModel::Detach() { detached_ = true; }

// Reports `shown_` and not `rows_()`, so the view keeps the count it was last told until Refresh
// signals the change.
int CostTableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : shown_; }

int CostTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

bool CostTableModel::Editable(const QModelIndex& index) const {
  const CostColumn& c = Column(index.column());
  // A cell is editable only while the model is attached, the row still exists in the document, and
  // the column has an `editable` function that accepts this row.
  return !detached_ && index.row() < rows_() && c.editable && c.editable(index.row());
}

QVariant CostTableModel::data(const QModelIndex& index, int role) const {
  // Rows the document no longer has, while the view is being told.
  if (!index.isValid() || index.row() >= rows_()) return {};
  const CostColumn& c = Column(index.column());
  const int row = index.row();
  switch (role) {
    case Qt::DisplayRole: return c.show(row);
    case Qt::EditRole:
      if (c.editText) return c.editText(row);
      // Without `editText`, a Number cell's editor starts with the shown text minus commas, so
      // "1,234" becomes "1234".
      return c.kind == CellKind::Number ? c.show(row).remove(',') : c.show(row);
    case Qt::TextAlignmentRole:
      return c.kind == CellKind::Number ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                                        : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::ForegroundRole:
      if (c.colour)
        if (const QColor colour = c.colour(row); colour.isValid()) return colour;
      return {};
    case Qt::BackgroundRole:
      // Read-only cells are shaded only in tables that have some editable column; a table with no
      // editable column keeps the plain background.
      if (anyEditable_ && !Editable(index)) return kReadOnlyBackground;
      return {};
    case Qt::FontRole:
      if (bold_ && bold_(row)) {
        QFont f;
        f.setBold(true);
        return f;
      }
      return {};
    default: return {};
  }
}

QVariant CostTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  // Only horizontal display headers come from the captions; everything else goes to the base
  // class.
  if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < columnCount())
    return Column(section).caption;
  return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags CostTableModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags f = QAbstractTableModel::flags(index);
  if (index.isValid() && Editable(index)) f |= Qt::ItemIsEditable;
  return f;
}

bool CostTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  // Returns false, and changes nothing, for other roles, for rows the document no longer has and
  // for read-only cells.
  if (role != Qt::EditRole || !index.isValid() || index.row() >= rows_() || !Editable(index)) return false;
  const CostColumn& c = Column(index.column());
  const QString text = value.toString();
  // Text and Choice cells pass the text as it is and report success even when the column has no
  // `setText`.
  if (c.kind != CellKind::Number) {
    if (c.setText) c.setText(index.row(), text);
    return true;
  }
  if (!c.setNumber) return false;
  // A blank or whitespace-only number cell clears the value, passing no number to `setNumber`.
  if (text.trimmed().isEmpty()) {
    c.setNumber(index.row(), std::nullopt);
    return true;
  }
  // When ReadTypedNumber gives no value, its refusal text is emitted and false is returned, so the
  // cell keeps its value.
  const TypedNumber typed = ReadTypedNumber(text);
  if (!typed.value) {
    emit refused(QString::fromUtf8(typed.refusal));
    return false;
  }
  c.setNumber(index.row(), typed.value);
  return true;
}

// ---------------------------------------------------------------------------------------

QWidget* CostCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const {
  // Cells of any other model get no editor.
  const auto* model = qobject_cast<const CostTableModel*>(index.model());
  if (!model) return nullptr;
  const CostColumn& c = model->Column(index.column());
  switch (c.kind) {
    case CellKind::Number: {
      auto* e = new TSsEdit(parent);
      e->SetAlignment(Qt::AlignRight);
      return e;
    }
    case CellKind::Choice: {
      auto* box = new QComboBox(parent);
      box->addItems(c.choices);
      // A choice is made when it is picked, not when the box is left.
      auto* self = const_cast<CostCellDelegate*>(this);
      connect(box, &QComboBox::activated, self, [self, box] {
        emit self->commitData(box);
        emit self->closeEditor(box);
      });
      return box;
    }
    // Text cells fall through to the plain line field below, which takes CP932 only.
    case CellKind::Text: break;
  }
  auto* e = new QLineEdit(parent);
  RestrictToCp932(e);
  return e;
}

void CostCellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
  // The start text is the EditRole value, which is the number without separators or the column's
  // `editText`; `setModelData` compares against it.
  const QString text = index.data(Qt::EditRole).toString();
  editor->setProperty(kStartText, text);
  if (auto* box = qobject_cast<QComboBox*>(editor)) {
    box->setCurrentText(text);
  } else if (auto* e = qobject_cast<QLineEdit*>(editor)) {
    e->setText(text);
    // With everything selected, the first typed key replaces the whole value.
    e->selectAll();
  }
}

void CostCellDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
  QString text;
  if (auto* box = qobject_cast<QComboBox*>(editor)) {
    text = box->currentText();
  } else if (auto* e = qobject_cast<QLineEdit*>(editor)) {
    // The number field normalises its text before it is read, so the comparison and `setData` see
    // the same form.
    if (auto* number = qobject_cast<TSsEdit*>(e)) number->NormalizeText();
    text = e->text();
  }
  // An editor left as it started changes nothing, even when the document changed under it.
  if (text == editor->property(kStartText).toString()) return;
  model->setData(index, text, Qt::EditRole);
}

// The delegate is parented to the view, so it lives as long as the view; the model's ownership is
// left to the caller.
QTableView* MakeCostTable(CostTableModel* model, const char* name, const std::vector<int>& widths, QWidget* parent) {
  auto* view = new QTableView(parent);
  view->setObjectName(name);
  view->setModel(model);
  view->setItemDelegate(new CostCellDelegate(view));
  view->verticalHeader()->hide();
  view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  view->verticalHeader()->setDefaultSectionSize(kRowHeight);
  view->setSelectionMode(QAbstractItemView::SingleSelection);
  view->setSelectionBehavior(QAbstractItemView::SelectItems);
  // As in a spreadsheet: a click selects, typing replaces, a double click or F2 edits. A
  // click on the selected cell would open the editor late, over what is being typed.
  view->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                        QAbstractItemView::AnyKeyPressed);
  view->setWordWrap(false);
  QHeaderView* header = view->horizontalHeader();
  header->setStretchLastSection(true);
  header->setHighlightSections(false);
  // Widths are set from column 0 in order; columns past the end of `widths` keep the default
  // width, and the last column stretches in any case.
  for (std::size_t i = 0; i < widths.size(); ++i) view->setColumnWidth(static_cast<int>(i), widths[i]);
  return view;
}

}  // namespace qm::ui
