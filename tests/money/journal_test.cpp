// The journal files: each format read back as the importing program reads it, every entry
// balanced, and the sale's figures per rate equal to the printed qualified-invoice summary
// and to the e-invoice's tax subtotals under every calculation setting; an export leaves
// out what an earlier one wrote.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <cmath>
#include <fstream>
#include <map>

#include "archive/issue_archive.h"
#include "base/atomic_file.h"
#include "base/comma_text.h"
#include "base/data_folders.h"
#include "base/cp932.h"
#include "base/era_date.h"
#include "base/error.h"
#include "einvoice/jp_pint.h"
#include "model/calculation.h"
#include "model/company_info.h"
#include "model/config_info.h"
#include "model/estimate_list.h"
#include "model/invoice_figures.h"
#include "model/total_claim.h"
#include "money/journal.h"
#include "money/journal_export.h"
#include "money/ledger.h"
#include "print/qualified_invoice.h"
#include "support/jp_pint_rules.h"

namespace qm::money {
namespace {

Currency Yen(long long v) { return Currency::FromYen(v); }

// Whole-yen lines (amount in yen, or hundredths when `hundredths`), the last ones taxless.
void Fill(TMxEstimateObjectList& doc, const std::vector<long long>& amounts, int taxless, bool hundredths = false) {
  // Clear runs before the lines are added, so each call starts the lines over rather than
  // appending to earlier ones. DoCalc runs only after the last Add, so the totals see every line.
  doc.Clear();
  for (std::size_t i = 0; i < amounts.size(); ++i) {
    auto line = std::make_unique<TMxEstimateObject>();
    line->SetName("工事" + std::to_string(i + 1));
    // With `hundredths`, each amount counts hundredths of a yen and is scaled by 100 into raw
    // units. For example, 10550 becomes raw 1055000, which is 105.50 yen.
    line->SetTotalPrice(hundredths ? Currency::FromRaw(amounts[i] * 100) : Yen(amounts[i]));
    // A line is taxless when its index lies in the last `taxless` places. For four amounts with
    // taxless 1, only index 3 qualifies; with taxless 0 the bound equals the size and no line
    // qualifies. The casts keep `size - taxless` signed.
    line->SetTaxless(static_cast<int>(i) >= static_cast<int>(amounts.size()) - taxless);
    doc.Add(std::move(line));
  }
  doc.DoCalc();
}

// The number at the end of a printed summary part: "10%対象(税込) ￥1,155" → 1155.
Currency PrintedNumber(const std::string& text) {
  std::string digits;
  // Only the text after the last space is read, and everything but digits, minus and point is
  // dropped, so the yen sign and thousands commas vanish. Without a space, rfind gives npos, and
  // npos + 1 wraps to 0, so the whole text is scanned.
  for (const char ch : text.substr(text.rfind(' ') + 1))
    if ((ch >= '0' && ch <= '9') || ch == '-' || ch == '.') digits += ch;
  return Currency::ParseDecimal(digits);
}

Currency XmlMoney(const qmtest::XmlNode* node) {
  // A missing element reads as a default Currency, the value the tests also start their sums from.
  return node ? Currency::ParseDecimal(node->text.toStdString()) : Currency();
}

// The journal rows as the importing program reads them: CP932 decoded, split at CR LF.
std::vector<std::vector<std::string>> ReadBack(const std::string& bytes) {
  // Every row, the last included, must end in CR LF. The splitting loop below looks for that pair
  // to end each row.
  EXPECT_TRUE(bytes.size() >= 2 && bytes.substr(bytes.size() - 2) == "\r\n");
  const std::string text = cp932::Decode(bytes);
  // Decode gives U+F700 + byte (UTF-8 EF 9C…9F) for a byte that starts no character.
  for (std::size_t i = 0; i + 1 < text.size(); ++i)
    EXPECT_FALSE(text[i] == '\xEF' && (static_cast<unsigned char>(text[i + 1]) & 0xFC) == 0x9C) << "no CP932 at " << i;
  std::vector<std::vector<std::string>> rows;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = text.find("\r\n", at);
    EXPECT_NE(end, std::string::npos);
    const std::string line = text.substr(at, end - at);
    // After splitting at CR LF, a bare LF left inside a row would be a line break the reading
    // program sees mid-row.
    EXPECT_EQ(line.find('\n'), std::string::npos);
    rows.push_back(SplitCommaText(line, Blanks::ControlsOnly));
    // Skips both bytes of the CR LF so the next row starts at its first character.
    at = end + 2;
  }
  return rows;
}

// Each test gets a fresh temporary folder and a company manager rooted in it. Company 0 gets a
// name, a registration number and an endpoint id, and EInvoice uses it as the seller.
class FiguresAgree : public ::testing::Test {
 protected:
  // Members are built in declaration order, and dir_ is declared before companies_. That ordering
  // is why dir_.filePath is usable in this initializer; swapping the two declarations would read
  // an unconstructed QTemporaryDir.
  FiguresAgree() : companies_(dir_.filePath("img").toStdString()) {
    TMxCampanyInfo& co = companies_.CampanyInfoArray(0);
    co.SetCampanyName1("ベロラ工務店");
    co.SetRegistNo("T1234567890123");
    co.SetPeppolId("0188:1234567890123");
  }
  // Fills the customer, slip code and era-dated slip date that the printed summary and e-invoice
  // carry. The era year is set as text.
  void Head(TMxEstimateObjectList& doc) {
    doc.CustomerInfo().SetCustomerName1("山田建設株式会社");
    doc.SetSlipCodeStr("INV-1");
    doc.SetSlipDateStrYY("令和08");
    doc.SetSlipDateStrMM("12");
    doc.SetSlipDateStrDD("10");
  }
  // Returns the e-invoice XML text for the document. The buyer endpoint is fixed, and the seller
  // is the fixture's first company.
  std::string EInvoice(const TMxEstimateObjectList& doc, TChartType kind) {
    einvoice::Request r;
    r.kind = kind;
    r.doc = &doc;
    r.seller = &companies_.CampanyInfoArray(0);
    r.buyerEndpoint = PeppolId{"0188", "3210987654321"};
    return einvoice::WriteJpPint(r);
  }
  // Writes the serialized document to <name>.QM1 in the temporary folder, truncating any earlier
  // file. It returns the path so MakeTotalClaim can read it back as a source.
  std::string Saved(const TMxEstimateObjectList& doc, const std::string& name) {
    const std::string path = dir_.filePath(QString::fromStdString(name + ".QM1")).toStdString();
    std::ofstream(path, std::ios::binary | std::ios::trunc) << doc.Serialize("", "2026/12/10 09:00");
    return path;
  }

  QTemporaryDir dir_;
  TMxCampanyInfoManager companies_;
};

// One calculation setting. `included` is tax-inclusive input, `perLine` rounds tax per line,
// `taxRule` and `subRule` are the tax and subtotal rounding, `rate` is a percent, `taxless` counts
// trailing taxless lines, and `total` selects a total-invoice build.
struct Setting {
  const char* what;
  bool included, perLine;
  TCalcDecimal taxRule, subRule;
  int rate, taxless;
  bool hundredths = false;
  std::optional<TotalClaimMode> total;
};

// Builds 19 settings. There are 12 from inclusive/exclusive × per line/once × three tax roundings
// (subtotal rounding down, 10%, one taxless line), 3 hundredths cases (one per subtotal rounding),
// 1 reduced-rate case and 3 total-invoice cases.
std::vector<Setting> Settings() {
  std::vector<Setting> s;
  for (const bool included : {false, true})
    for (const bool perLine : {false, true})
      for (const TCalcDecimal rule : {TCalcDecimal::cdRoundUP, TCalcDecimal::cdRoundDown, TCalcDecimal::cdRoundOff})
        s.push_back({"", included, perLine, rule, TCalcDecimal::cdRoundDown, 10, 1, false, std::nullopt});
  for (const TCalcDecimal sub : {TCalcDecimal::cdRoundUP, TCalcDecimal::cdRoundDown, TCalcDecimal::cdRoundOff})
    s.push_back({"subtotal rounding, hundredths", false, false, TCalcDecimal::cdRoundOff, sub, 10, 1, true, std::nullopt});
  s.push_back({"reduced rate, no taxless line", false, false, TCalcDecimal::cdRoundDown, TCalcDecimal::cdRoundDown, 8, 0,
               false, std::nullopt});
  s.push_back({"total invoice per file", false, false, TCalcDecimal::cdRoundDown, TCalcDecimal::cdRoundDown, 10, 0,
               false, TotalClaimMode::PerFile});
  s.push_back({"total invoice per line", false, false, TCalcDecimal::cdRoundOff, TCalcDecimal::cdRoundDown, 10, 1,
               false, TotalClaimMode::PerLine});
  s.push_back({"total invoice per line, with tax", true, false, TCalcDecimal::cdRoundUP, TCalcDecimal::cdRoundDown, 10,
               0, false, TotalClaimMode::PerLine});
  return s;
}

TEST_F(FiguresAgree, TheJournalsSaleStatesThePrintedSummaryAndTheEInvoicesSubtotals) {
  TMxConfigInfo config(dir_.filePath("img").toStdString());
  // The fresh temporary folder holds no such ini, so TaxSummaryLines below sees whatever
  // LoadConfig leaves when the file is absent.
  config.LoadConfig(dir_.filePath("missing.ini").toStdString());
  const JournalSettings settings;
  // Counts per-line subtotals whose e-invoice tax differs from the journal's. The final check
  // needs at least one, which proves the per-line branch compares two different figures.
  int perLineDifferences = 0;
  for (const Setting& c : Settings()) {
    const std::string what = std::string(c.what) + (c.included ? " included" : " exclusive") +
                             (c.perLine ? " per line " : " once ") + CalcDecimalName(c.taxRule) + " sub " +
                             CalcDecimalName(c.subRule);
    SCOPED_TRACE(what);
    TMxEstimateObjectList doc;
    // Applies the same calculation settings to the single document and to each total-invoice part,
    // so both builds round alike.
    const auto setUp = [&](TMxEstimateObjectList& d) {
      d.SetTaxInputModeIncludeTax(c.included);
      d.SetTaxCalcLine(c.perLine);
      d.SetTaxDecimalMode(c.taxRule);
      d.SetSubTotalDecimalMode(c.subRule);
      d.SetTaxRate(Yen(c.rate));
    };
    TChartType kind = TChartType::tcSeikyu;
    if (c.total) {
      std::vector<TotalClaimSource> sources;
      for (int i = 0; i < 3; ++i) {
        TMxEstimateObjectList part;
        setUp(part);
        // Part i has a first line of 105 + 17·i (105, 122, 139). Taxless lines appear only in
        // per-line total mode; in per-file mode every line is taxed.
        Fill(part, {105 + 17 * i, 1055, 333}, c.total == TotalClaimMode::PerLine ? c.taxless : 0);
        sources.push_back({"part" + std::to_string(i), Saved(part, "part" + std::to_string(i))});
      }
      MakeTotalClaim(*c.total, sources, doc, ToEraDate(QDate(2026, 12, 10)));
      doc.SetTaxRate(Yen(c.rate));  // the bill keeps the rate of the settings
      kind = TChartType::tcGoukeiSeikyu;
    } else {
      setUp(doc);
      // Three lines whose tax rounds differently per line and once, then the taxless ones.
      Fill(doc, c.hundredths ? std::vector<long long>{10550, 33333, 9999, 120001} : std::vector<long long>{105, 105, 105, 1200},
           c.taxless, c.hundredths);
    }
    Head(doc);
    const InvoiceFigures figures = FiguresOf(doc);
    Currency gross, tax;
    // The per-rate figures must add back to the document's own total price and tax, so none is
    // lost or counted twice when split by rate.
    for (const RateFigures& p : figures.rates) {
      gross += p.Gross();
      tax += p.tax;
    }
    EXPECT_EQ(gross, doc.TotalPrice());
    EXPECT_EQ(tax, doc.TotalTax());

    archive::IssuedRecord record;
    record.id = 1;
    record.kind = kind;
    record.rates = figures.rates;
    record.registNo = "T1234567890123";
    // The journal sale is built from the archived record's rates alone, not from the document. It
    // must balance, and its credit side must equal the document's total price.
    const JournalEntry sale = SaleEntry(record, settings);
    EXPECT_EQ(TotalsOf(sale).debit, TotalsOf(sale).credit);
    EXPECT_EQ(TotalsOf(sale).credit, doc.TotalPrice());

    // The printed summary: per part its amount (and tax), in the journal's order.
    const std::vector<TaxSummaryLine> printed = TaxSummaryLines(doc, config);
    // The journal keeps the printed summary's order, one credit line per summary part. That is why
    // the loop can pair them by index.
    ASSERT_EQ(printed.size(), sale.lines.size());
    std::map<std::string, Currency> journalTax;  // by e-invoice category code
    for (std::size_t i = 0; i < printed.size(); ++i) {
      const JournalSide& credit = sale.lines[i].credit;
      const Currency amount = PrintedNumber(printed[i].amount);
      // A part without tax text is the taxless one. Its credit takes the taxless category and
      // carries no tax value.
      if (printed[i].tax.empty()) {
        EXPECT_EQ(credit.amount, amount) << printed[i].amount;
        EXPECT_EQ(credit.taxCategory, settings.taxTaxless);
        EXPECT_FALSE(credit.tax);
        continue;
      }
      const Currency printedTax = PrintedNumber(printed[i].tax);
      const bool withTax = printed[i].amount.find("(税込)") != std::string::npos;
      // An amount marked 税込 already holds its tax. Otherwise the credit adds the printed tax, so a
      // printed 1000 with tax 100 must be a credit of 1100.
      EXPECT_EQ(credit.amount, withTax ? amount : amount + printedTax) << printed[i].OneLine();
      ASSERT_TRUE(credit.tax);
      EXPECT_EQ(*credit.tax, printedTax);
      EXPECT_EQ(credit.taxCategory, c.rate == 8 ? settings.taxReduced : settings.taxStandard);
      // Keyed by the category code the e-invoice subtotals use, so the loop below can look up each
      // subtotal's journal tax.
      journalTax[c.rate == 8 ? "AA" : "S"] = *credit.tax;
    }

    // The e-invoice: the amount due is the journal's, the taxed subtotal's tax the printed
    // one; a document rounding per line states the tax rounded once on the rate's sum, and
    // its amount due differs from the printed one by the difference of the two taxes.
    const qmtest::XmlNode inv = qmtest::ParseXml(EInvoice(doc, kind));
    const Currency eTaxes = XmlMoney(inv.Find("cac:TaxTotal/cbc:TaxAmount"));
    EXPECT_EQ(XmlMoney(inv.Find("cac:LegalMonetaryTotal/cbc:PayableAmount")),
              c.perLine && !c.included ? TotalsOf(sale).credit - doc.TotalTax() + eTaxes : TotalsOf(sale).credit);
    for (const qmtest::XmlNode* s : inv.Find("cac:TaxTotal")->All("cac:TaxSubtotal")) {
      const std::string code = s->Find("cac:TaxCategory/cbc:ID")->text.toStdString();
      // The "O" subtotal has no entry in journalTax, so it is skipped rather than looked up with
      // `at`, which would throw.
      if (code == "O") continue;
      const Currency eTax = XmlMoney(s->Find("cbc:TaxAmount")), taxable = XmlMoney(s->Find("cbc:TaxableAmount"));
      const bool linesWithTax = figures.linesIncludeTax;
      // Recomputes the tax once from the subtotal's figures. When lines include tax, the taxable
      // amount plus its tax is the tax-inclusive base TaxOnce expects.
      const Currency once = TaxOnce(linesWithTax ? taxable + eTax : taxable, Yen(c.rate), linesWithTax, doc.TaxDecimalMode());
      if (c.perLine) {
        EXPECT_EQ(eTax, once);
        // Per line, the journal states the document's summed per-line tax while the e-invoice
        // states the once-rounded one, so both are checked against different sources.
        EXPECT_EQ(journalTax.at(code), doc.TotalTax());
        perLineDifferences += eTax != journalTax.at(code) ? 1 : 0;
      } else if (c.total) {
        // A total invoice states its documents' taxes when they fit the rate's sum, else a
        // tax that fits it, the yen between them going to the payable rounding.
        const long double exact = taxable.ToLongDouble() * c.rate / 100;
        // The tax fits when it lies between the floor and ceiling of the exact rate share. For a
        // taxable 1000 at 10%, the exact share is 100, so only 100 fits.
        const bool fits = std::floor(exact) <= eTax.ToLongDouble() && eTax.ToLongDouble() <= std::ceil(exact);
        EXPECT_TRUE(eTax == journalTax.at(code) || fits) << code;
        EXPECT_LE(std::abs((eTax - journalTax.at(code)).ToLongDouble()), 3.0L) << code;
      } else {
        EXPECT_EQ(eTax, journalTax.at(code)) << code;
        if (!c.hundredths) {
          // With whole yen and one taxed rate, the first journal credit is that rate's
          // tax-inclusive amount. The hundredths case is left out of this check.
          EXPECT_EQ(taxable + eTax, sale.lines.front().credit.amount) << code;
        }
      }
    }
  }
  // 3 × 10.5 yen: rounded per line and once they differ under some rule.
  EXPECT_GT(perLineDifferences, 0);
}

// Entries of every shape, made here: a sale of three parts, the reversal of a corrected
// record, a one-line payment, a payment with a fee and its reversal.
std::vector<JournalEntry> SampleEntries(const JournalSettings& s, const std::string& customer) {
  archive::IssuedRecord first;
  first.id = 7;
  first.kind = TChartType::tcSeikyu;
  first.slipNo = "A-1";
  first.slipDate = QDate(2026, 12, 1);
  first.customer = customer;
  first.customerCode = "C1";
  first.registNo = "T1234567890123";
  first.rates = {{TaxCategory::Standard, Yen(10), Yen(11000), Yen(1000), true, false},
                 {TaxCategory::Reduced, Yen(8), Yen(5000), Yen(400), false, false},
                 {TaxCategory::Outside, Currency(), Yen(300), Currency(), false, true}};
  archive::IssuedRecord second = first;
  second.id = 9;
  second.slipDate = QDate(2026, 12, 5);
  second.corrects = 7;
  second.rates.pop_back();
  Payment paid;
  paid.id = 3;
  paid.receivable = 9;
  paid.date = QDate(2026, 12, 20);
  paid.amount = Yen(15000);
  paid.fee = Yen(660);
  paid.customer = customer;
  paid.slipNo = "A-1";
  Payment cash = paid;
  cash.id = 4;
  cash.fee = Currency();
  cash.amount = Yen(740);
  cash.method = PayMethod::Cash;
  Payment undo = paid;
  undo.id = 5;
  undo.date = QDate(2026, 12, 21);
  undo.amount = -paid.amount;
  undo.fee = -paid.fee;
  undo.reverses = 3;
  return {SaleEntry(first, s), ReversalEntry(first, second, s), SaleEntry(second, s),
          PaymentEntry(paid, second.slipDate, s), PaymentEntry(cash, second.slipDate, s),
          PaymentEntry(undo, second.slipDate, s)};
}

TEST(JournalFiles, EachFormatReadsBackAsItsProgramReadsIt) {
  const JournalSettings s;
  // A name longer than the byte limits checks that name and memo columns are cut.
  const std::string longName = "株式会社ベロラ総合建設工業東日本支店第一営業部工事課御中様";
  const std::vector<JournalEntry> entries = SampleEntries(s, longName);
  for (const JournalEntry& e : entries) EXPECT_EQ(TotalsOf(e).debit, TotalsOf(e).credit) << e.key;

  // 弥生会計: 25 columns, no heading, the flags of entries of 3, 2, 2, 2, 1 and 2 lines.
  const auto yayoi = ReadBack(WriteJournal(JournalFormat::Yayoi, entries, s));
  std::vector<std::string> flags;
  Currency debit, credit;
  for (const auto& row : yayoi) {
    ASSERT_EQ(row.size(), 25u);
    flags.push_back(row[0]);
    EXPECT_EQ(row[2], "");  // 決算
    EXPECT_EQ(row[19], "0");
    EXPECT_EQ(row[22] + row[23] + row[24], "00no");
    EXPECT_LE(cp932::ByteLength(row[16]), kYayoiMemoBytes);
    // Column 8 is the debit amount and column 14 the credit amount. An empty cell adds nothing to
    // the running sums.
    if (!row[8].empty()) debit += Currency::ParseDecimal(row[8]);
    if (!row[14].empty()) credit += Currency::ParseDecimal(row[14]);
    if (row[0] == "2000" || row[0] == "2101") {
      EXPECT_EQ(debit, credit) << row[21];
      debit = credit = Currency();
    }
  }
  EXPECT_EQ(flags, (std::vector<std::string>{"2110", "2100", "2101", "2110", "2100", "2101", "2110", "2101", "2110",
                                              "2101", "2000", "2110", "2101"}));
  // The first sale's lines; the reversal swaps them; the reversing payment credits the deposit.
  EXPECT_EQ(yayoi[0], (std::vector<std::string>{"2110", "", "", "2026/12/01", "売掛金", CutToBytes(longName, kYayoiNameBytes),
                                                 "", "対象外", "11000", "", "売上高", "", "", "課税売上10%", "11000", "1000",
                                                 CutToBytes("請求書 No.A-1 " + longName, kYayoiMemoBytes), "", "", "0", "",
                                                 "sale:7", "0", "0", "no"}));
  EXPECT_EQ(yayoi[1][14] + "/" + yayoi[1][15] + "/" + yayoi[1][13], "5400/400/課税売上8%(軽)");
  EXPECT_EQ(yayoi[2][13] + "/" + yayoi[2][15], "非課税売上/");
  EXPECT_EQ(yayoi[3][3] + yayoi[3][4] + yayoi[3][10] + yayoi[3][11], "2026/12/05売上高売掛金" + CutToBytes(longName, kYayoiNameBytes));
  // The payment row debits the deposit with 15000 and credits the receivable with 15660. The next
  // row debits the 660 fee, which together balance the entry.
  EXPECT_EQ(yayoi[8][4] + yayoi[8][8] + "|" + yayoi[8][10] + yayoi[8][14], "普通預金15000|売掛金15660");
  EXPECT_EQ(yayoi[9][4] + yayoi[9][7] + yayoi[9][8] + "|" + yayoi[9][10], "支払手数料課対仕入10%660|");
  EXPECT_EQ(yayoi[10][4] + yayoi[10][8], "現金740");
  EXPECT_EQ(yayoi[11][4] + yayoi[11][8] + "|" + yayoi[11][10] + yayoi[11][14], "売掛金15660|普通預金15000");
  EXPECT_EQ(yayoi[12][4] + "|" + yayoi[12][10] + yayoi[12][14], "|支払手数料660");

  // マネーフォワード: the heading, 27 columns, one 取引No per entry, 適格 on the sales side.
  const auto mf = ReadBack(WriteJournal(JournalFormat::MoneyForward, entries, s));
  ASSERT_FALSE(mf.empty());
  EXPECT_EQ(JoinCSV(mf[0]),
            "取引No,取引日,借方勘定科目,借方補助科目,借方部門,借方取引先,借方税区分,借方インボイス,借方金額(円),借方税額,"
            "貸方勘定科目,貸方補助科目,貸方部門,貸方取引先,貸方税区分,貸方インボイス,貸方金額(円),貸方税額,摘要,仕訳メモ,"
            "タグ,MF仕訳タイプ,決算整理仕訳,作成日時,作成者,最終更新日時,最終更新者");
  std::map<std::string, std::pair<Currency, Currency>> byNumber;
  std::map<std::string, std::string> dateOf;
  std::vector<std::string> numbers;
  for (std::size_t i = 1; i < mf.size(); ++i) {
    ASSERT_EQ(mf[i].size(), 27u);
    numbers.push_back(mf[i][0]);
    // The first row of each number fixes its date, and every later row with that number must
    // repeat it.
    if (!dateOf.count(mf[i][0])) dateOf[mf[i][0]] = mf[i][1];
    EXPECT_EQ(dateOf[mf[i][0]], mf[i][1]);
    if (!mf[i][8].empty()) byNumber[mf[i][0]].first += Currency::ParseDecimal(mf[i][8]);
    if (!mf[i][16].empty()) byNumber[mf[i][0]].second += Currency::ParseDecimal(mf[i][16]);
  }
  EXPECT_EQ(numbers, (std::vector<std::string>{"1", "1", "1", "2", "2", "2", "3", "3", "4", "4", "5", "6", "6"}));
  for (const auto& [number, sums] : byNumber) EXPECT_EQ(sums.first, sums.second) << number;
  // Row 1 is the first sale's first row. Only its credit side carries the qualified-invoice mark;
  // row 9, a payment row, has none on either side.
  EXPECT_EQ(mf[1][15] + mf[1][7], "適格");
  EXPECT_EQ(mf[9][15] + mf[9][7], "");

  // freee: the heading, 21 columns; a sale's rows share its 管理番号, a payment settles it.
  const auto freee = ReadBack(WriteJournal(JournalFormat::Freee, entries, s));
  EXPECT_EQ(JoinCSV(freee[0]),
            "収支区分,管理番号,発生日,決済期日,取引先コード,取引先,勘定科目,税区分,金額,税計算区分,税額,備考,品目,部門,"
            "メモタグ,セグメント1,セグメント2,セグメント3,決済日,決済口座,決済金額");
  std::vector<std::string> shape;
  for (std::size_t i = 1; i < freee.size(); ++i) {
    ASSERT_EQ(freee[i].size(), 21u);
    // Each shape joins the income/expense kind, the management number, the amount, and the
    // settlement date, account and amount. For example, "支出P3:660:…" is the payment's fee as an
    // expense.
    shape.push_back(freee[i][0] + freee[i][1] + ":" + freee[i][8] + ":" + freee[i][18] + freee[i][19] + freee[i][20]);
  }
  EXPECT_EQ(shape, (std::vector<std::string>{
                       "収入S7:11000:", "収入S7:5400:", "収入S7:300:", "収入R7:-11000:", "収入R7:-5400:", "収入R7:-300:",
                       "収入S9:11000:", "収入S9:5400:", "収入S9::2026/12/20普通預金15660", "支出P3:660:2026/12/20普通預金660",
                       "収入S9::2026/12/20現金740", "収入S9::2026/12/21普通預金-15660", "支出P5:-660:2026/12/21普通預金-660"}));
}

TEST(JournalFiles, TextsAreCutAtACharacterAndATextWithoutCp932FormIsRefused) {
  // A character in CP932 takes 2 bytes, so 5 bytes keep two characters (4 bytes) rather than
  // splitting the third. "aあ" uses 3 of 4 bytes, and adding い would need 5.
  EXPECT_EQ(CutToBytes("あいう", 5), "あい");
  EXPECT_EQ(CutToBytes("aあい", 4), "aあ");
  EXPECT_EQ(CutToBytes("ｱｲｳ", 2), "ｱｲ");  // half-width kana are one byte
  EXPECT_EQ(CutToBytes("短い", 64), "短い");
  const JournalSettings s;
  for (const JournalFormat f : JournalFormats())
    EXPECT_THROW(WriteJournal(f, SampleEntries(s, "山田\xF0\x9F\x98\x80建設"), s), Error) << FormatKey(f);
}

TEST(JournalFiles, AnExportLeavesOutWhatAnEarlierOneWroteUnlessAskedAgain) {
  QTemporaryDir dir;
  // The archive and ledger both live in a fresh temporary folder, so no earlier export marks
  // exist.
  const DataFolder folder(dir.path().toStdString() + "/");
  archive::IssueArchive archive(folder);
  Ledger ledger(archive);
  const auto issue = [&](TChartType kind, const std::string& slip, const QDate& date, long long total,
                         const std::string& source) {
    archive::IssueFacts f;
    f.kind = kind;
    f.slipNo = slip;
    f.slipDate = date;
    f.customer = "山田建設";
    f.total = Yen(total);
    // Tax is total / 11, the tax inside a 10% tax-inclusive amount: 11000 gives 1000 and 22000
    // gives 2000.
    f.tax = Yen(total / 11);
    f.rates = {{TaxCategory::Standard, Yen(10), Yen(total), Yen(total / 11), true, false}};
    f.source = source;
    return archive.Archive(f, "%PDF-1.3\n%%EOF\n");
  };
  const auto a = issue(TChartType::tcSeikyu, "A", QDate(2026, 12, 1), 11000, "a.QM1");
  issue(TChartType::tcMitumori, "M", QDate(2026, 12, 1), 5000, "m.QM1");  // an estimate is no sale
  // Same slip number and source as A, so the archive links it as a correction of A. The assertion
  // below depends on that link.
  const auto a2 = issue(TChartType::tcSeikyu, "A", QDate(2026, 12, 3), 22000, "a.QM1");  // corrects A
  ASSERT_EQ(a2.corrects, a.id);
  // A payment of 21340 plus a 660 fee settles 22000, the corrected total.
  const Payment p = ledger.AddPayment(a.id, {QDate(2026, 12, 20), Yen(21340), Yen(660), PayMethod::Transfer, ""});
  issue(TChartType::tcSeikyu, "B", QDate(2027, 1, 5), 3300, "b.QM1");  // outside the range

  JournalRequest r;
  r.format = JournalFormat::Yayoi;
  r.from = QDate(2026, 12, 1);
  r.to = QDate(2026, 12, 31);
  const std::string path = dir.filePath("journal.csv").toStdString();
  // The expected keys leave out the estimate and slip B, which is dated after r.to. The correction
  // brings in a reversal of A before the new sale.
  const JournalExport first = WriteJournalFile(archive, ledger, r, JournalSettings(), path);
  const std::vector<std::string> keys = {"sale:" + std::to_string(a.id), "reversal:" + std::to_string(a.id),
                                         "sale:" + std::to_string(a2.id), "payment:" + std::to_string(p.id)};
  EXPECT_EQ(first.keys, keys);
  EXPECT_EQ(first.entries, 4);
  // The written file holds exactly the bytes the export reports.
  EXPECT_EQ(ReadWholeFile(path), first.bytes);
  EXPECT_EQ(ledger.Exported("yayoi"), std::set<std::string>(keys.begin(), keys.end()));

  // The same request again finds every key already marked for this format, so it writes no
  // entries.
  EXPECT_EQ(ExportJournal(archive, ledger, r, JournalSettings()).entries, 0);
  r.again = true;
  // With `again`, the marked entries are exported once more and give the same bytes as the first
  // export.
  EXPECT_EQ(ExportJournal(archive, ledger, r, JournalSettings()).bytes, first.bytes);
  r.again = false;
  r.payments = false;
  // Marks are kept per format, so the three non-payment entries come back for this format, while
  // `payments = false` leaves the payment out.
  r.format = JournalFormat::MoneyForward;  // the marks are per format
  EXPECT_EQ(ExportJournal(archive, ledger, r, JournalSettings()).keys,
            (std::vector<std::string>{keys[0], keys[1], keys[2]}));
}

}  // namespace
}  // namespace qm::money
