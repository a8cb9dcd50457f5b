#pragma once
// The 材料費等内訳書 as PDF: each page of the job's cost sheet filled into its template
// page (the estimate family's head on the first), its rows laid out by block, written
// through the report layer. The copy set is for paper only.
#include <functional>
#include <string>

#include "pdf/pdf_templates.h"
#include "print/print_job.h"

namespace qm::pdf {

// Writes the document of a cost breakdown job as PrintPDFChart writes an estimate; answers
// the file's bytes (an empty file name writes no file).
std::string PrintPDFCosts(TFormPDFBase& base, const PrintJob& job, const std::string& fileName,
                          std::function<int()> randomStart = {});

// The filled template page of page `pageIndex` (from 0) of the sheet.
TPRPage& MakePDFFileCosts(TFormPDFBase& base, const CostSources& src, int pageIndex, bool landscape);

}  // namespace qm::pdf
