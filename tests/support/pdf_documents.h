#pragma once
// One document of every kind the program writes as PDF, filled so that the cells of its
// tables run full: long names and remarks, large amounts, a customer and a company, and
// lists of items and customers. The jobs point into this object, which must outlive them.
#include <QString>
#include <QTemporaryDir>

#include <string>
#include <vector>

#include "pdf/slip_pdf.h"
#include "print/print_job.h"

namespace qmtest {

class PdfDocuments {
 public:
  // `lines`: how many item lines the estimate-family documents hold.
  explicit PdfDocuments(int lines = 24);

  struct Kind {
    std::string name;
    qm::PrintJob job;
    bool table = false;  // texts in ruled cells: the estimate family and the lists
  };
  // Every estimate kind (portrait, every optional column), the estimate in landscape and
  // with no optional column in both orientations, the receipt, the total invoice, the FAX
  // cover sheet, the item list and the customer list.
  std::vector<Kind> Kinds();
  qm::PrintJob Estimate(qm::TChartType kind, bool landscape, bool optionalColumns);

  // The job written as `name` in the temporary folder, in `form`, dated by `clock`.
  QString Write(const qm::PrintJob& job, const QString& name, qm::pdf::PdfFonts form,
                const qm::Clock& clock = qm::SystemClock());

  qm::TMxEstimateObjectList& Doc() { return doc_; }
  qm::TMxConfigInfo& Config() { return config_; }
  QString Path(const QString& name) const { return dir_.filePath(name); }

 private:
  QTemporaryDir dir_;
  qm::TMxConfigInfo config_;
  qm::TMxCampanyInfoManager companies_;
  qm::TMxEstimateObjectList doc_;
  qm::TMxItemObjectList items_;
  qm::TMxCustomerObjectList customers_;
  std::vector<std::unique_ptr<qm::ChartPageSources>> charts_;  // one per estimate job
  qm::SlipSources slip_;
  qm::ListSources lists_;
};

}  // namespace qmtest
