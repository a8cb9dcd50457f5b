// Fuzz target for the e-invoice writer. A document made from the input — lines, tax rate,
// rounding, tax included or not, taxless lines, discounts, or a total invoice of a few
// such documents per file or per line — is written as a JP PINT invoice, which must keep
// every rule of the tests' checker, bill the document's total and state the
// qualified-invoice tax. A refusal is one of the writer's own messages; anything else
// aborts.
#include <QDate>
#include <QTemporaryDir>
#include <QtGlobal>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "base/era_date.h"
#include "base/error.h"
#include "einvoice/jp_pint.h"
#include "fuzz_document.h"
#include "fuzz_target.h"
#include "model/company_info.h"
#include "model/total_claim.h"
#include "support/jp_pint_rules.h"

namespace {

namespace msg = qm::einvoice::msg;

bool g_accepted = false;

[[noreturn]] void Fail(const std::string& what) { FuzzFail("einvoice_fuzz", what); }

// The folder the documents of a total invoice are saved in, for the whole run.
const QTemporaryDir& SavedDocuments() {
  static const QTemporaryDir dir;
  return dir;
}

// Whether `said` is a refusal the writer gives for this document.
bool OwnRefusal(const std::string& said, const qm::TMxEstimateObjectList& doc) {
  for (const char* m : {msg::kNoLine, msg::kNoId, msg::kNoSellerName, msg::kNoCustomer, msg::kTotalClaimTaxless, msg::kMixedTotalClaim})
    if (said == m) return true;
  // Every amount made here is in hundredths of a yen, so "too precise" is never one.
  return said == msg::BadSlipDate(doc.SlipDateStrYY(), doc.SlipDateStrMM(), doc.SlipDateStrDD());
}

// Makes `doc` a total invoice of two to four documents of the input.
void MakeTotalInvoice(qmfuzz::FuzzBytes& in, qm::TMxEstimateObjectList& doc) {
  const qm::TotalClaimMode mode = in.Flag() ? qm::TotalClaimMode::PerLine : qm::TotalClaimMode::PerFile;
  const int count = static_cast<int>(in.Number(1, 4));
  std::vector<qm::TotalClaimSource> sources;
  for (int i = 0; i < count; ++i) {
    qm::TMxEstimateObjectList part;
    qmfuzz::FillDocument(in, part, 8);
    const std::string name = "part" + std::to_string(i);
    const std::string path = SavedDocuments().filePath(QString::fromStdString(name + ".QM1")).toStdString();
    // The bytes a save writes, without the save's flush to the disk (thousands a second).
    std::ofstream(path, std::ios::binary | std::ios::trunc) << part.Serialize("", "2026/12/10 09:00");
    sources.push_back({name, path});
  }
  qm::MakeTotalClaim(mode, sources, doc, qm::ToEraDate(QDate(2026, 12, 10)));
  doc.SetSlipCodeStr(in.Flag() ? "" : "G-1");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtFatalMsg) {
      std::fprintf(stderr, "%s\n", qPrintable(message));
      std::abort();
    }
  });
  if (!SavedDocuments().isValid()) Fail("no temporary folder for the documents of a total invoice");
  return 0;
}

bool FuzzLastInputAccepted() { return g_accepted; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  g_accepted = false;
  qmfuzz::FuzzBytes in(data, size);
  const bool total = in.Byte() % 4 == 0;
  qm::TMxEstimateObjectList doc;
  static qm::TMxCampanyInfoManager companies(SavedDocuments().filePath("img").toStdString());
  qm::TMxCampanyInfo& seller = companies.CampanyInfoArray(0);
  seller = qm::TMxCampanyInfo();
  try {
    if (total) MakeTotalInvoice(in, doc);
    else qmfuzz::FillDocument(in, doc, 40);
  } catch (const qm::Error&) {
    return 0;  // a total invoice whose sums leave the amount range is refused when made
  }
  qmfuzz::FillCompany(in, seller);

  qm::einvoice::Request request;
  request.kind = total ? qm::TChartType::tcGoukeiSeikyu
                       : (in.Flag() ? qm::TChartType::tcSeikyu : qm::TChartType::tcSeikyuMeisai);
  request.doc = &doc;
  request.seller = &seller;
  request.buyerEndpoint = qm::PeppolId{"0188", "3210987654321"};
  if (in.Flag()) request.documentName = "見積書_" + std::to_string(in.Byte());

  std::string xml;
  try {
    xml = qm::einvoice::WriteJpPint(request);
  } catch (const qm::Error& e) {
    if (!OwnRefusal(e.what(), doc)) Fail(std::string("a refusal the writer does not give: ") + e.what());
    return 0;
  } catch (const std::exception& e) {
    Fail(std::string("an exception other than a refusal: ") + e.what());
  }
  g_accepted = true;
  const QStringList wrong = qmtest::EInvoiceDisagreements(doc, xml);
  if (!wrong.isEmpty()) Fail(wrong.join("; ").toStdString() + "\n" + xml);
  return 0;
}
