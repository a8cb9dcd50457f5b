#pragma once
// A list cell that sorts by a value of its own (amounts, numbers, dates) whatever it shows.
#include <QTableWidgetItem>
#include <QVariant>

namespace qm::ui {

class SortedItem final : public QTableWidgetItem {
 public:
  SortedItem(const QString& text, const QVariant& key) : QTableWidgetItem(text) { setData(Qt::UserRole, key); }
  bool operator<(const QTableWidgetItem& other) const override {
    const QVariant a = data(Qt::UserRole), b = other.data(Qt::UserRole);
    if (a.typeId() == QMetaType::LongLong && b.typeId() == QMetaType::LongLong) return a.toLongLong() < b.toLongLong();
    return a.toString() < b.toString();
  }
};

}  // namespace qm::ui
