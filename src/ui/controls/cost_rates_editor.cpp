/*
 * Lays out one control per entry of a fixed table in three side-by-side groups and keeps each key
 * with its control in entries_, in table order. Show and Read walk that list and act by the
 * control's real type: a line edit carries the rate's text, a check box "1" or "0", and the base
 * combo "labor" or "amount". Read fills a fresh CostRates and stops at the first control that is
 * refused. Only user actions emit edited, because the setters Show uses do not emit the connected
 * signals.
 */
#include "ui/controls/cost_rates_editor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>

#include "ui/controls/number_cell.h"
#include "ui/controls/ss_edit.h"

namespace qm::ui {
namespace {

enum class Kind { Number, Check, Base };

// Where each rate sits: three groups side by side, each a caption, a control and a unit.
struct Place {
  const char* key;
  Kind kind;
  const char* caption;
  const char* unit;
  // Group g takes grid columns 3g to 3g+2 (caption, control, unit), so group 2 uses columns 6 to
  // 8; row is the line within the group.
  int row, group;
  const char* tip = nullptr;
};

// Entries are made in this order, so Read refuses the first bad control in this order. Rows with
// an empty caption put their control across the control and unit columns.
constexpr Place kPlaces[] = {
    {"HealthInsurance", Kind::Number, "健康保険", "％", 0, 0},
    {"NursingCare", Kind::Number, "介護保険", "％", 1, 0},
    {"NursingCareShare", Kind::Number, "介護保険の対象", "％", 2, 0, "労務費のうち介護保険の対象となる割合"},
    {"Pension", Kind::Number, "厚生年金保険", "％", 3, 0},
    {"ChildContribution", Kind::Number, "子ども・子育て拠出金", "％", 0, 1},
    {"ChildSupport", Kind::Number, "子ども・子育て支援金", "％", 1, 1},
    {"Employment", Kind::Number, "雇用保険", "％", 2, 1},
    {"Accident", Kind::Number, "労災保険", "％", 3, 1},
    {"KentaikyoDaily", Kind::Number, "建退共掛金", "円／人日", 0, 2},
    {"Kentaikyo", Kind::Check, "", "計上する", 1, 2, "建退共掛金を計上する"},
    {"SafetyRate", Kind::Number, "安全衛生経費", "％", 2, 2},
    {"SafetyBase", Kind::Base, "", "", 3, 2},
};

// The safety base box lists "labor" then "amount", as SafetyBase numbers them.
const char* const kBaseCaptions[] = {"労務費に対して", "工事金額に対して"};
// Index i of kBaseTexts is the text of combo index i; Show and Read map anything but index 1 /
// "amount" to "labor".
const char* const kBaseTexts[] = {"labor", "amount"};

constexpr int kFieldWidth = 64;

}  // namespace

CostRatesEditor::CostRatesEditor(QWidget* parent) : QWidget(parent) {
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setVerticalSpacing(2);
  for (const Place& p : kPlaces) {
    const QString name = QStringLiteral("CostRate") + QString::fromLatin1(p.key);
    const int column = 3 * p.group;
    QWidget* control = nullptr;
    switch (p.kind) {
      case Kind::Number: {
        auto* field = new TSsEdit(this);
        field->SetAlignment(Qt::AlignRight);
        field->setFixedWidth(kFieldWidth);
        // TSsEdit connects its own normalizing slot to editingFinished first, so edited is emitted
        // after the field's text is ASCII.
        connect(field, &QLineEdit::editingFinished, this, &CostRatesEditor::edited);
        control = field;
        grid->addWidget(new QLabel(QString::fromUtf8(p.caption), this), p.row, column);
        grid->addWidget(field, p.row, column + 1);
        grid->addWidget(new QLabel(QString::fromUtf8(p.unit), this), p.row, column + 2);
        break;
      }
      case Kind::Check: {
        auto* box = new QCheckBox(QString::fromUtf8(p.unit), this);
        // clicked and activated fire on user action only, so Show's setChecked and setCurrentIndex
        // do not emit edited.
        connect(box, &QCheckBox::clicked, this, &CostRatesEditor::edited);
        control = box;
        grid->addWidget(box, p.row, column + 1, 1, 2);
        break;
      }
      case Kind::Base: {
        auto* box = new QComboBox(this);
        for (const char* caption : kBaseCaptions) box->addItem(QString::fromUtf8(caption));
        connect(box, &QComboBox::activated, this, &CostRatesEditor::edited);
        control = box;
        grid->addWidget(box, p.row, column + 1, 1, 2);
        break;
      }
    }
    control->setObjectName(name);
    if (p.tip) control->setToolTip(QString::fromUtf8(p.tip));
    entries_.push_back({p.key, control});
  }
  // Column 9, just right of the last group's unit column, takes the spare width so the groups stay
  // packed to the left.
  grid->setColumnStretch(3 * 3, 1);
}

QWidget* CostRatesEditor::Control(std::string_view key) const {
  for (const Entry& e : entries_)
    if (e.key == key) return e.control;
  return nullptr;
}

void CostRatesEditor::Show(const CostRates& rates) {
  for (const Entry& e : entries_) {
    const std::string text = CostRateText(rates, e.key);
    if (auto* field = qobject_cast<QLineEdit*>(e.control)) {
      // Compared first because setText would also reset the cursor, selection and undo history of
      // a field that already shows this text.
      if (field->text().toStdString() != text) field->setText(QString::fromStdString(text));
    } else if (auto* box = qobject_cast<QCheckBox*>(e.control)) {
      box->setChecked(text == "1");
    } else if (auto* base = qobject_cast<QComboBox*>(e.control)) {
      base->setCurrentIndex(text == kBaseTexts[1] ? 1 : 0);
    }
  }
}

CostRatesEditor::Reading CostRatesEditor::Read() const {
  CostRates rates;
  for (const Entry& e : entries_) {
    std::string text;
    if (auto* field = qobject_cast<QLineEdit*>(e.control)) {
      // NormalizeNumberEdit rewrites the field itself to ASCII before parsing, so this const
      // reader can change what the field shows.
      const TypedNumber typed = ReadTypedNumber(NormalizeNumberEdit(field));
      if (!typed.value) return {std::nullopt, field, typed.refusal};
      text = typed.value->ToDecimalText();
    } else if (auto* box = qobject_cast<QCheckBox*>(e.control)) {
      text = box->isChecked() ? "1" : "0";
    } else if (auto* base = qobject_cast<QComboBox*>(e.control)) {
      // An empty combo (index -1) reads as "labor".
      text = kBaseTexts[base->currentIndex() == 1 ? 1 : 0];
    }
    // A number that reads but is no rate (negative, above 100 %) is beyond the limit.
    if (!SetCostRateText(rates, e.key, text)) return {std::nullopt, e.control, msg::kInputLimit};
  }
  return {rates, nullptr, nullptr};
}

}  // namespace qm::ui
