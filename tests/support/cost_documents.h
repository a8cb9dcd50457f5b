#pragma once
// A document with a cost breakdown, for the tests of the 材料費等内訳書: two trades of
// material-and-labour lines with a welfare and a safety line, a schedule, a customer, a
// company and a construction name; or as many trades as asked for. Its sources point
// into this object, which must outlive them.
#include <QTemporaryDir>

#include <string>

#include "print/chart_page.h"
#include "print/cost_sheet.h"

namespace qmtest {

class CostDocument {
 public:
  // `trades` more trades "工種1" … after the two of the sample, one line of material
  // and other costs each.
  explicit CostDocument(int trades = 0, int dpi = 254);

  // Appends a line: quantity × price, its trade (empty: the trade above), cost item and
  // material, labour and worker-day figures per unit as decimal texts ("" for none).
  void AddLine(const std::string& name, const char* quantity, const char* price, const std::string& trade,
               qm::CostKind kind = qm::CostKind::MaterialLabor, const char* material = "", const char* labor = "",
               const char* days = "");

  qm::TMxEstimateObjectList& Doc() { return doc_; }
  qm::TMxConfigInfo& Config() { return config_; }
  qm::ChartPageSources& Sources() { return src_; }
  QString Path(const QString& name) const { return dir_.filePath(name); }

 private:
  QTemporaryDir dir_;
  qm::TMxConfigInfo config_;
  qm::TMxCampanyInfoManager companies_;
  qm::TMxEstimateObjectList doc_;
  qm::ChartPageSources src_;
};

// Expects the figures of every ruled row of the sheet, whole and in order, among the
// words of `text` (what a reader gives back of the file).
void ExpectEveryFigure(const qm::CostSheet& sheet, const QString& text, const std::string& what);

}  // namespace qmtest
