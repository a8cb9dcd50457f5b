#pragma once
// The rates of the cost breakdown as controls: the insurances' rates, the share of the
// labour cost nursing care applies to, the retirement stamp per worker-day and whether it
// is counted, the safety rate and its base. One control per key of CostRateKeys(), named
// "CostRate" + key. A document's rates and the settings' defaults show the same controls.
#include <QWidget>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/cost_breakdown.h"

namespace qm::ui {

class CostRatesEditor : public QWidget {
  Q_OBJECT
 public:
  explicit CostRatesEditor(QWidget* parent = nullptr);

  // The rates into the controls; only texts that differ are set, and nothing is signalled.
  void Show(const CostRates& rates);

  // The rates the controls hold, or the first control that holds no rate and why.
  struct Reading {
    std::optional<CostRates> rates;
    QWidget* refused = nullptr;
    const char* refusal = nullptr;
  };
  Reading Read() const;

  // The control of a key of CostRateKeys(), or null.
  QWidget* Control(std::string_view key) const;

 signals:
  // The user changed a control: a field left or entered, the box ticked, a base chosen.
  void edited();

 private:
  struct Entry {
    std::string key;
    QWidget* control;
  };
  std::vector<Entry> entries_;
};

}  // namespace qm::ui
