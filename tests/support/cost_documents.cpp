/*
 * Builds a sample estimate document for the cost-sheet tests, with a customer, a company, a
 * construction name, a 10% tax rate, five breakdown lines over two trades, any extra trades asked
 * for, and a two-row schedule. Its settings files live in a temporary directory. The sources it
 * hands out point at its own members. ExpectEveryFigure then checks the words read back from a
 * rendered file against the sheet's ruled rows.
 */
#include "support/cost_documents.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QStringList>

namespace qmtest {

using namespace qm;

CostDocument::CostDocument(int trades, int dpi)
    : config_(dir_.path().toStdString()), companies_(dir_.path().toStdString()) {
  config_.LoadConfig(dir_.filePath("conf.ini").toStdString());  // no file: every default
  companies_.LoadConfig(dir_.filePath("conf.ini").toStdString());
  // Set before any line is added, so every line and total below is computed under this setting.
  config_.SetPrintDecimalPoint(false);
  TMxCampanyInfo& co = companies_.CampanyInfoArray(0);
  co.SetCampanyName1("ベロラ工務店");
  co.SetTelFax("TEL 03-0000-0000");
  TMxCustomerObject& cu = doc_.CustomerInfo();
  cu.SetZipNo("100-0001");
  cu.SetAddress1("東京都千代田区千代田一丁目");
  cu.SetCustomerName1("山田建設株式会社");
  cu.SetCustomerNameTitle("御中");
  doc_.SetSlipCodeStr("2026-118");
  doc_.SetSlipDateStrYY("令和8");
  doc_.SetSlipDateStrMM("12");
  doc_.SetSlipDateStrDD("9");
  doc_.SetKoujiNameStr("山田邸外壁改修工事");
  doc_.SetKoujiNamePrintCheck(true);
  doc_.SetTaxRate(Currency::FromYen(10));
  // The empty trade on the lines after this one puts them under the trade above, as the header
  // states.
  AddLine("足場組立", "120", "1200", "仮設工事", CostKind::MaterialLabor, "300", "800", "0.02");
  AddLine("養生", "1", "30000", "", CostKind::MaterialLabor, "10000", "15000", "1.5");
  AddLine("法定福利費", "1", "10000", "", CostKind::Welfare);
  AddLine("外壁塗装", "250", "2300", "塗装工事", CostKind::MaterialLabor, "900", "1100", "0.05");
  AddLine("安全衛生経費", "1", "5000", "", CostKind::Safety);
  for (int i = 1; i <= trades; ++i)
    AddLine("工事" + std::to_string(i), "10", "1000", "工種" + std::to_string(i), CostKind::MaterialLabor, "400");
  // Set directly after the lines, so the DoCalc below is the one that runs with the schedule in
  // place.
  doc_.Costs().schedule = {{"仮設", Currency::FromYen(1), Currency::FromYen(2)},
                           {"塗装", Currency::FromYen(2), Currency::ParseDecimal("10.5")}};
  doc_.DoCalc();
  src_.doc = &doc_;
  src_.config = &config_;
  src_.companies = &companies_;
  // Resolved only after DoCalc, so the settings see the finished totals together with the config
  // loaded above.
  src_.settings = ResolveChartSettings(TPrintMitsuOptions{}, config_, doc_);
  src_.printerDpiX = src_.printerDpiY = dpi;
}

void CostDocument::AddLine(const std::string& name, const char* quantity, const char* price, const std::string& trade,
                           CostKind kind, const char* material, const char* labor, const char* days) {
  const auto figure = [](const char* text) {
    // An empty text gives no figure, so for example "" leaves that cost unset, while "0.02" parses
    // to a Currency.
    return *text ? std::optional<Currency>(Currency::ParseDecimal(text)) : std::nullopt;
  };
  auto line = std::make_unique<TMxEstimateObject>();
  line->SetName(name);
  line->SetItemUnit("式");
  line->SetNum(Currency::ParseDecimal(quantity));
  line->SetPrice(Currency::ParseDecimal(price));
  // Computes the line's own amount from quantity × price, for example 120 × 1200 = 144000, before
  // it joins the document.
  line->DoCalc();
  line->SetBreakdown({trade, kind, figure(material), figure(labor), figure(days)});
  doc_.Add(std::move(line));
  // Recomputes the document's totals after each append, so any AddLine call made later by a test
  // also leaves them current.
  doc_.DoCalc();
}

// A reader breaks a row at its cells, so the figures are consecutive words.
void ExpectEveryFigure(const CostSheet& sheet, const QString& text, const std::string& what) {
  const QStringList tokens = text.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
  int rows = 0;
  for (const auto& page : sheet.pages)
    for (const CostRow& row : page) {
      // Unruled rows and the caption row carry no figures of their own to look for.
      if (!row.Ruled() || row.kind == CostRowKind::Captions) continue;
      QStringList figures;
      // Starts at 1 because cell 0 is the row's label, which appears only in the failure message.
      for (std::size_t i = 1; i < row.cells.size(); ++i)
        if (!row.cells[i].empty()) figures << QString::fromStdString(row.cells[i]);
      bool found = false;
      // Slides a window the length of the row's figures over the words; a row matches only when
      // all its figures appear next to each other and in order.
      for (qsizetype at = 0; !found && at + figures.size() <= tokens.size(); ++at)
        found = tokens.mid(at, figures.size()) == figures;
      EXPECT_TRUE(found) << what << ": " << row.cells.front() << " " << figures.join(' ').toStdString();
      ++rows;
    }
  // Without this a sheet with no checkable rows would pass and check nothing.
  EXPECT_GT(rows, 0) << what;
}

}  // namespace qmtest
