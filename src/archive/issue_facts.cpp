/*
 * Turns a print job into the IssueFacts that the archive records, and archives them when the
 * configuration keeps that kind. FactsOf picks the job's sources by their type. Each known kind
 * reads the shared header through FromDocument; the cost sheet then puts in its untaxed trade
 * total, and the total invoice adds the carried balance. KeepIssued checks IsKept first, so
 * nothing is written when the archive is switched off or the kind is not kept.
 */
#include "archive/issue_facts.h"

#include <QFileInfo>

#include "base/amount_text.h"
#include "base/era_date.h"
#include "model/invoice_figures.h"
#include "print/chart_texts.h"
#include "print/qualified_invoice.h"

namespace qm::archive {
namespace {

// What every kind shares: the document's header and the sheet's company profile.
IssueFacts FromDocument(const TMxEstimateObjectList& doc, TChartType kind, const TMxCampanyInfo& company,
                        const std::optional<bool>& registNo) {
  IssueFacts f;
  f.kind = kind;
  f.slipNo = doc.SlipCodeStr();
  f.slipDate = FromSlipDate(doc.SlipDateStrYY(), doc.SlipDateStrMM(), doc.SlipDateStrDD());
  f.customer = doc.CustomerInfo().CustomerName1();
  f.customerCode = doc.CustomerInfo().CustomerCode();
  f.total = doc.TotalPrice();
  f.tax = doc.TotalTax();
  // Left empty unless PrintsQualified says the sheet prints the registration number, so the record
  // matches what was on paper.
  if (PrintsQualified(kind, registNo, company)) f.registNo = company.RegistNo();
  // An invoice keeps its figures per rate: the journal books its sale from them.
  if (kind == TChartType::tcSeikyu || kind == TChartType::tcSeikyuMeisai || kind == TChartType::tcGoukeiSeikyu)
    f.rates = FiguresOf(doc).rates;
  return f;
}

}  // namespace

IssueFacts FactsOf(const PrintJob& job, IssueVia via, const std::string& target, const std::string& source) {
  IssueFacts f;
  std::visit(
      [&](const auto& s) {
        using S = std::decay_t<decltype(s)>;
        if constexpr (std::is_same_v<S, ChartPageSources>) {
          f = FromDocument(*s.doc, job.Kind(), SelectedCompany(s), s.settings.options.PrintRegistNo);
        } else if constexpr (std::is_same_v<S, CostSources>) {
          // The sheet prints the trades' amounts, without tax.
          f = FromDocument(*s.src.doc, job.Kind(), SelectedCompany(s.src), std::nullopt);
          f.total = s.sheet->figures.total.amount;
          f.tax = Currency();
        } else if constexpr (std::is_same_v<S, ReceiptSources>) {
          f = FromDocument(*s.src.doc, job.Kind(), SelectedCompany(s.src), s.options.PrintRegistNo);
        } else if constexpr (std::is_same_v<S, TotalClaimSources>) {
          f = FromDocument(*s.src.doc, job.Kind(), SelectedCompany(s.src), s.options.PrintRegistNo);
          // The sheet bills the balance carried over with this invoice's total.
          const Currency carried = TryCommaDel(s.options.Result).value_or(Currency());
          // Carried-balance text that does not read as an amount counts as zero. The sum goes
          // through long double and TryFromScaled, and when it does not fit, the total stays this
          // invoice's own: carried 10,000 plus a total of 5,500 gives 15,500.
          if (const auto now = Currency::TryFromScaled(static_cast<long double>(carried.Raw()) +
                                                       static_cast<long double>(f.total.Raw())))
            f.total = *now;
        } else {
          // A source of any other type keeps only the kind; every other fact stays at its default.
          f.kind = job.Kind();
        }
      },
      job.Sources());
  f.via = via;
  f.target = target;
  // Only the file name is kept, so dir/estimate.qm is recorded as estimate.qm.
  f.source = source.empty() ? std::string() : QFileInfo(QString::fromStdString(source)).fileName().toStdString();
  return f;
}

bool IsKept(const TMxConfigInfo& config, const PrintJob& job) {
  return config.IssueArchive() && IsArchivedKind(job.Kind());
}

std::optional<IssuedRecord> KeepIssued(IssueArchive& archive, const TMxConfigInfo& config, const PrintJob& job,
                                       IssueVia via, const std::string& target, const std::string& source,
                                       const std::string& pdf) {
  if (!IsKept(config, job)) return std::nullopt;
  return archive.Archive(FactsOf(job, via, target, source), pdf);
}

}  // namespace qm::archive
