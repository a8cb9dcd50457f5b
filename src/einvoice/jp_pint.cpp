/*
 * Writes a JP PINT invoice as UBL 2.1 XML from an invoice document, its seller profile and the
 * buyer's Peppol endpoint. RequestOf takes the document and seller from a print job. WriteJpPint
 * then checks the head, takes the tax figures from FiguresOf, builds the lines and writes head,
 * parties, payment, totals and lines in that order through the Xml writer, which indents by depth
 * and drops empty elements. Amounts must be whole hundredths of a yen, and when the document's
 * lines include tax their net amounts are derived so that each category sums exactly to its
 * taxable total. Every check throws Error before any text is returned.
 */
#include "einvoice/jp_pint.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>

#include "base/era_date.h"
#include "base/error.h"
#include "base/half_width.h"
#include "model/calculation.h"
#include "print/chart_texts.h"
#include "print/slip_pages.h"

namespace qm::einvoice {

std::string msg::NoBuyerEndpoint(const std::string& customer) {
  return "得意先「" + customer + "」の Peppol ID がありません。得意先の登録で入力してください。";
}
std::string msg::BadSlipDate(const std::string& yy, const std::string& mm, const std::string& dd) {
  return "伝票の日付「" + yy + "年" + mm + "月" + dd + "日」が日付として読めません。";
}
std::string msg::TooPrecise(const std::string& amount) {
  return "金額 " + amount + " はデジタルインボイスの小数第2位までで表せません。";
}

namespace {

// Currency's raw scale; throughout, raw % 100 == 0 marks an amount that is a whole hundredth of a
// yen.
constexpr std::int64_t kScale = Currency::kScale;
// The namespaces of UBL 2.1 documents share this prefix (OASIS names), written once.
constexpr const char* kUblNamespace = "urn:oasis:names:specification:ubl:schema:xsd:";

// Amount × 10000 does not fit 64 bits for the largest amounts.
__extension__ typedef __int128 Wide;

// Outside is the only category written without a Percent; an out-of-range value falls back to "S".
const char* CategoryCode(TaxCategory c) {
  switch (c) {
    case TaxCategory::Standard: return "S";
    case TaxCategory::Reduced: return "AA";
    case TaxCategory::Outside: return "O";
  }
  return "S";
}

// One invoice line as written; gross and net differ only when the document's amounts include tax.
struct Line {
  std::string name, unit, unitCode;
  Currency quantity;  // signed: a discount is a negative quantity at a price that is not
  Currency gross;     // the amount as the document holds it
  Currency net;       // the amount without tax
  TaxCategory category = TaxCategory::Standard;
};

// An amount as the file writes it: whole yen or two decimals at most.
std::string Amount(Currency v) {
  // Raw 1234500, that is 123.45 yen, passes; raw 1234567 throws TooPrecise with the amount in its
  // message.
  if (v.Raw() % 100 != 0) throw Error(msg::TooPrecise(v.ToDecimalText()));
  return v.ToDecimalText();
}

// Only the four characters that matter in element text and double-quoted attributes are escaped;
// the unsigned cast leaves UTF-8 bytes of 0x80 and above unchanged.
std::string Escaped(const std::string& text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default:
        // Control characters other than tab, line feed and carriage return have no place in XML.
        if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r') out += ' ';
        else out += c;
    }
  }
  return out;
}

std::string Trimmed(const std::string& s) { return QString::fromStdString(s).trimmed().toStdString(); }

// Full-width digits are turned into ASCII first and everything else is dropped, so "１２-３４" gives
// "1234".
std::string DigitsOf(const std::string& s) {
  std::string out;
  for (const QChar ch : HalfWidthAscii(QString::fromStdString(s)))
    if (ch >= u'0' && ch <= u'9') out += static_cast<char>(ch.unicode());
  return out;
}

// Elements written in order, indented by tabs; an element with no text is left out.
class Xml {
 public:
  // Open and Close must pair; Close lowers the depth before indenting so a closing tag lines up
  // with its opening one.
  void Open(const std::string& name) {
    Indent();
    out_ += "<" + name + ">\n";
    ++depth_;
  }
  void Close(const std::string& name) {
    --depth_;
    Indent();
    out_ += "</" + name + ">\n";
  }
  // Text is trimmed before the empty test, so a blank value drops the whole element, attributes
  // included; an empty second address line writes no AdditionalStreetName.
  void Leaf(const std::string& name, const std::string& text, const std::string& attributes = "") {
    const std::string t = Trimmed(text);
    if (t.empty()) return;
    Indent();
    out_ += "<" + name + attributes + ">" + Escaped(t) + "</" + name + ">\n";
  }
  // Every money element carries JPY and passes through Amount, so an amount finer than a hundredth
  // throws here.
  void Money(const std::string& name, Currency v) { Leaf(name, Amount(v), " currencyID=\"JPY\""); }
  std::string& Text() { return out_; }

 private:
  void Indent() { out_.append(static_cast<std::size_t>(depth_), '\t'); }
  std::string out_;
  int depth_ = 0;
};

// registNo is null for the buyer, which leaves out PartyTaxScheme; an empty endpoint id drops
// EndpointID because Leaf skips empty text.
void WriteParty(Xml& x, const PeppolId& endpoint, const std::string& zip, const std::string& address1,
                const std::string& address2, const std::string* registNo, const std::string& name) {
  x.Open("cac:Party");
  x.Leaf("cbc:EndpointID", endpoint.id, " schemeID=\"" + Escaped(endpoint.scheme) + "\"");
  x.Open("cac:PostalAddress");
  x.Leaf("cbc:StreetName", address1);
  x.Leaf("cbc:AdditionalStreetName", address2);
  x.Leaf("cbc:PostalZone", DigitsOf(zip));
  x.Open("cac:Country");
  x.Leaf("cbc:IdentificationCode", "JP");
  x.Close("cac:Country");
  x.Close("cac:PostalAddress");
  if (registNo) {
    x.Open("cac:PartyTaxScheme");
    x.Leaf("cbc:CompanyID", *registNo);
    x.Open("cac:TaxScheme");
    x.Leaf("cbc:ID", "VAT");
    x.Close("cac:TaxScheme");
    x.Close("cac:PartyTaxScheme");
  }
  x.Open("cac:PartyLegalEntity");
  x.Leaf("cbc:RegistrationName", name);
  x.Close("cac:PartyLegalEntity");
  x.Close("cac:Party");
}

void WriteCategory(Xml& x, const char* element, TaxCategory c, Currency rate) {
  x.Open(element);
  x.Leaf("cbc:ID", CategoryCode(c));
  if (c != TaxCategory::Outside) x.Leaf("cbc:Percent", rate.ToDecimalText());
  x.Open("cac:TaxScheme");
  x.Leaf("cbc:ID", "VAT");
  x.Close("cac:TaxScheme");
  x.Close(element);
}

}  // namespace

// Only these three kinds make an e-invoice; RequestOf and WriteJpPint both refuse any other.
bool MakesEInvoice(TChartType kind) {
  return kind == TChartType::tcSeikyu || kind == TChartType::tcSeikyuMeisai || kind == TChartType::tcGoukeiSeikyu;
}

// START:END split at the first colon; both halves must parse as dates, and END may equal START but
// not precede it.
std::optional<Period> ParsePeriod(const std::string& text) {
  const std::string t = Trimmed(text);
  // The two dates are split at the colon that is not inside a date (dates hold none).
  const std::size_t colon = t.find(':');
  if (colon == std::string::npos) return std::nullopt;
  const QDate start = ParseDateText(t.substr(0, colon)), end = ParseDateText(t.substr(colon + 1));
  if (!start.isValid() || !end.isValid() || end < start) return std::nullopt;
  return Period{start, end};
}

// From the first of the month to the day before the next month's first, so February ends on the
// 28th or 29th.
Period MonthOf(const QDate& date) {
  const QDate first(date.year(), date.month(), 1);
  return {first, first.addMonths(1).addDays(-1)};
}

// Chart jobs and total-claim jobs carry the document and seller in different sources; any other
// source throws. documentName is the saved file's name without its last suffix, empty for a
// document with no file.
Request RequestOf(const PrintJob& job) {
  if (!MakesEInvoice(job.Kind())) throw Error(msg::kWrongKind);
  Request r;
  r.kind = job.Kind();
  if (const ChartPageSources* chart = job.ChartSources()) {
    r.doc = chart->doc;
    r.seller = &SelectedCompany(*chart);
  } else if (const auto* total = std::get_if<TotalClaimSources>(&job.Sources())) {
    r.doc = total->src.doc;
    r.seller = &SelectedCompany(total->src);
  } else {
    throw Error(msg::kWrongKind);
  }
  if (r.doc && !r.doc->FileName().empty())
    r.documentName = QFileInfo(QString::fromStdString(r.doc->FileName())).completeBaseName().toStdString();
  return r;
}

// Lookup tries the text as written, then lowercased: "ＫＧ" becomes "KG", misses, then "kg" maps to
// KGM. A unit in no row, the empty unit included, gets H87.
std::string UnitCodeOf(const std::string& unit) {
  static const std::map<std::string, std::string> table = {
      {"式", "LS"},    {"一式", "LS"},   {"㎡", "MTK"},   {"m2", "MTK"},   {"m²", "MTK"},    {"平米", "MTK"},
      {"平方メートル", "MTK"},           {"m", "MTR"},    {"メートル", "MTR"}, {"km", "KMT"}, {"㎥", "MTQ"},
      {"m3", "MTQ"},   {"m³", "MTQ"},    {"立米", "MTQ"}, {"個", "H87"},   {"本", "H87"},    {"枚", "H87"},
      {"台", "H87"},   {"箇所", "H87"},  {"ヶ所", "H87"}, {"ケ所", "H87"}, {"カ所", "H87"},  {"か所", "H87"},
      {"ヵ所", "H87"}, {"点", "H87"},    {"回", "H87"},   {"缶", "H87"},   {"基", "H87"},    {"組", "SET"},
      {"セット", "SET"}, {"set", "SET"}, {"足", "PR"},    {"kg", "KGM"},   {"キロ", "KGM"},  {"t", "TNE"},
      {"トン", "TNE"}, {"L", "LTR"},     {"l", "LTR"},    {"リットル", "LTR"}, {"日", "DAY"}, {"人工", "DAY"},
      {"人日", "DAY"}, {"時間", "HUR"},  {"h", "HUR"},    {"ヶ月", "MON"}, {"か月", "MON"},  {"カ月", "MON"},
      {"月", "MON"},   {"袋", "XPK"},    {"箱", "XBX"},   {"ケース", "XBX"},
  };
  // Full-width letters and digits as their half-width forms, blanks dropped.
  QString plain = HalfWidthAscii(QString::fromStdString(unit));
  plain.remove(QRegularExpression(QStringLiteral("\\s")));
  auto it = table.find(plain.toStdString());
  if (it == table.end()) it = table.find(plain.toLower().toStdString());  // "M2", "KG"
  return it == table.end() ? "H87" : it->second;
}

namespace {

// What the file states about the seller, the buyer and the slip, checked before anything
// is written.
struct Head {
  std::string registNo, sellerName, id;
  PeppolId sellerEndpoint, buyerEndpoint;
  QDate issued;
  Period period;
};

// Checks run in a fixed order, so the first missing item is the one reported: seller registration
// number, seller endpoint, seller name, customer name, buyer endpoint, slip date, id.
Head HeadOf(const Request& req) {
  const TMxEstimateObjectList& doc = *req.doc;
  const TMxCampanyInfo& seller = *req.seller;
  Head h;
  if (Trimmed(seller.RegistNo()).empty()) throw Error(msg::kNoRegistNo);
  h.registNo = NormaliseRegistNo(seller.RegistNo());
  const std::optional<PeppolId> sellerEndpoint = ParsePeppolId(seller.PeppolId());
  if (!sellerEndpoint) throw Error(msg::kNoSellerEndpoint);
  h.sellerEndpoint = *sellerEndpoint;
  // The seller's legal name is a required element: a profile without one is refused, as
  // a customer without a name is.
  h.sellerName = Trimmed(seller.CampanyName1()).empty() ? Trimmed(seller.CampanyName2()) : seller.CampanyName1();
  if (h.sellerName.empty()) throw Error(msg::kNoSellerName);
  const TMxCustomerObject& customer = doc.CustomerInfo();
  if (Trimmed(customer.CustomerName1()).empty()) throw Error(msg::kNoCustomer);
  if (!req.buyerEndpoint) throw Error(msg::NoBuyerEndpoint(customer.CustomerName1()));
  h.buyerEndpoint = *req.buyerEndpoint;
  h.issued = FromSlipDate(doc.SlipDateStrYY(), doc.SlipDateStrMM(), doc.SlipDateStrDD());
  if (!h.issued.isValid())
    throw Error(msg::BadSlipDate(doc.SlipDateStrYY(), doc.SlipDateStrMM(), doc.SlipDateStrDD()));
  h.id = Trimmed(doc.SlipCodeStr());
  // A slip without a code takes the request's document name instead.
  if (h.id.empty()) h.id = Trimmed(req.documentName);
  if (h.id.empty()) throw Error(msg::kNoId);
  // Without an explicit period the invoice period is the issue date's calendar month.
  h.period = req.period.value_or(MonthOf(h.issued));
  return h;
}

// Half-up to hundredths of a yen, the sign kept.
Currency ToHundredths(long double scaled) {
  // Raw 1234550 is 12345.5 hundredths, rounded to 12346, giving raw 1234600; std::round takes
  // halves away from zero, so the negative amount rounds symmetrically.
  const long double h = std::round(scaled / 100.0L);
  return Currency::FromRaw(static_cast<std::int64_t>(h) * 100);
}

// The lines with an amount, each with its amount without tax.
std::vector<Line> LinesOf(const TMxEstimateObjectList& doc, const InvoiceFigures& figures) {
  // The document's single rate gives the one taxed category; a line marked taxless is Outside.
  const TaxCategory taxed = CategoryOfRate(doc.TaxRate());
  std::vector<Line> lines;
  for (int i = 0; i < doc.Count(); ++i) {
    const TMxEstimateObject& l = doc.Items(i);
    // Subtotal lines and lines of zero amount are not invoice lines.
    if (l.SubTotalLineFlg() || l.TotalPrice().IsZero()) continue;
    Line line;
    line.name = Trimmed(l.Name());
    if (line.name.empty()) line.name = Trimmed(l.FreeEdit());
    // A nameless line is numbered by its place among the lines kept: the third kept line is 明細3.
    if (line.name.empty()) line.name = "明細" + std::to_string(lines.size() + 1);
    line.unit = Trimmed(l.ItemUnit());
    // A zero quantity is a lump sum: quantity 1, and LS when it has no unit.
    const bool lumpSum = l.Num().IsZero();
    line.unitCode = lumpSum && line.unit.empty() ? "LS" : UnitCodeOf(line.unit);
    const Currency count = lumpSum ? Currency::FromYen(1) : l.Num();
    const bool negative = l.TotalPrice().Raw() < 0;
    // The quantity takes the sign of the amount: a line of -5000 yen at quantity 2 gets -2, so
    // that prices stay positive.
    line.quantity = Currency::FromRaw((negative ? -1 : 1) * std::llabs(count.Raw()));
    line.gross = l.TotalPrice();
    line.net = line.gross;
    line.category = l.Taxless() ? TaxCategory::Outside : taxed;
    Amount(line.gross);  // a line's amount that two decimals cannot state is named as it is
    lines.push_back(line);
  }
  // An empty set of lines is refused before the figures' own refusal is looked at.
  if (lines.empty()) throw Error(msg::kNoLine);
  if (!figures.refusal.empty()) throw Error(figures.refusal);
  if (!figures.linesIncludeTax) return lines;
  // Amounts with tax: the tax comes off each category's lines in proportion, to the
  // hundredth, and what remains of rounding goes to its largest line, so that the net
  // lines add up to exactly the category's taxable amount.
  const long double rate = static_cast<long double>(doc.TaxRate().Raw());
  // Outside parts carry no tax, so their lines keep net equal to gross.
  for (const SubtotalFigures& part : figures.subtotals) {
    if (part.category == TaxCategory::Outside) continue;
    Currency netSum;
    Line* largest = nullptr;
    for (Line& line : lines) {
      if (line.category != part.category) continue;
      // net = gross × 100·kScale ÷ (100·kScale + rate) on raw values: at a rate of 10, raw 100000,
      // a gross of 11000 yen gives exactly 10000 yen.
      line.net = ToHundredths(static_cast<long double>(line.gross.Raw()) * (100.0L * kScale) / (100.0L * kScale + rate));
      netSum += line.net;
      // Largest by absolute gross, ties keeping the earlier line, so a large discount line can
      // take the remainder.
      if (!largest || std::llabs(line.gross.Raw()) > std::llabs(largest->gross.Raw())) largest = &line;
    }
    // Three lines of 1000 yen at 10 give 909.09 each, 2727.27 in all; with a taxable amount of
    // 2727 the first line takes -0.27 and becomes 908.82.
    if (largest) largest->net += part.taxable - netSum;
  }
  return lines;
}

void WriteHead(Xml& x, const Head& h) {
  x.Leaf("cbc:CustomizationID", "urn:peppol:pint:billing-1@jp-1");
  x.Leaf("cbc:ProfileID", "urn:peppol:bis:billing");
  x.Leaf("cbc:ID", h.id);
  x.Leaf("cbc:IssueDate", h.issued.toString("yyyy-MM-dd").toStdString());
  x.Leaf("cbc:InvoiceTypeCode", "380");
  x.Leaf("cbc:DocumentCurrencyCode", "JPY");
  x.Open("cac:InvoicePeriod");
  x.Leaf("cbc:StartDate", h.period.start.toString("yyyy-MM-dd").toStdString());
  x.Leaf("cbc:EndDate", h.period.end.toString("yyyy-MM-dd").toStdString());
  x.Close("cac:InvoicePeriod");
}

void WriteParties(Xml& x, const Head& h, const TMxCampanyInfo& seller, const TMxCustomerObject& customer) {
  x.Open("cac:AccountingSupplierParty");
  WriteParty(x, h.sellerEndpoint, seller.ZipNo(), seller.Address1(), seller.Address2(), &h.registNo, h.sellerName);
  x.Close("cac:AccountingSupplierParty");
  x.Open("cac:AccountingCustomerParty");
  WriteParty(x, h.buyerEndpoint, customer.ZipNo(), customer.Address1(), customer.Address2(), nullptr,
             customer.CustomerName1());
  x.Close("cac:AccountingCustomerParty");
}

// Only the seller's first bank account is written, its name and number joined by a space, and the
// block is left out when both are blank; payment terms appear only when the document has a
// condition text.
void WritePayment(Xml& x, const TMxCampanyInfo& seller, const TMxEstimateObjectList& doc) {
  const TMxPayBankAccount& bank = seller.PayBankAccount(0);
  const std::string account = Trimmed(Trimmed(bank.BankName()) + " " + Trimmed(bank.BankNo()));
  if (!account.empty()) {
    x.Open("cac:PaymentMeans");
    x.Leaf("cbc:PaymentMeansCode", "30");
    x.Open("cac:PayeeFinancialAccount");
    x.Leaf("cbc:ID", account);
    x.Leaf("cbc:Name", bank.BankOwnerName());
    x.Close("cac:PayeeFinancialAccount");
    x.Close("cac:PaymentMeans");
  }
  if (!Trimmed(doc.PayConditionStr()).empty()) {
    x.Open("cac:PaymentTerms");
    x.Leaf("cbc:Note", doc.PayConditionStr());
    x.Close("cac:PaymentTerms");
  }
}

// The line extension and tax-exclusive totals are the sum of every subtotal's taxable amount,
// Outside included; the payable amount adds the rounding, which is written on its own only when
// non-zero.
void WriteTotals(Xml& x, const InvoiceFigures& figures, Currency rate) {
  Currency lineExtension, taxTotal;
  for (const SubtotalFigures& part : figures.subtotals) {
    lineExtension += part.taxable;
    taxTotal += part.tax;
  }
  const Currency inclusive = lineExtension + taxTotal;
  x.Open("cac:TaxTotal");
  x.Money("cbc:TaxAmount", taxTotal);
  for (const SubtotalFigures& part : figures.subtotals) {
    x.Open("cac:TaxSubtotal");
    x.Money("cbc:TaxableAmount", part.taxable);
    x.Money("cbc:TaxAmount", part.tax);
    WriteCategory(x, "cac:TaxCategory", part.category, rate);
    x.Close("cac:TaxSubtotal");
  }
  x.Close("cac:TaxTotal");
  x.Open("cac:LegalMonetaryTotal");
  x.Money("cbc:LineExtensionAmount", lineExtension);
  x.Money("cbc:TaxExclusiveAmount", lineExtension);
  x.Money("cbc:TaxInclusiveAmount", inclusive);
  if (!figures.rounding.IsZero()) x.Money("cbc:PayableRoundingAmount", figures.rounding);
  x.Money("cbc:PayableAmount", inclusive + figures.rounding);
  x.Close("cac:LegalMonetaryTotal");
}

// Lines are numbered from 1 in document order; the unit as written goes out as an additional item
// property next to its code.
void WriteLine(Xml& x, const Line& line, int number, Currency rate) {
  x.Open("cac:InvoiceLine");
  x.Leaf("cbc:ID", std::to_string(number));
  x.Leaf("cbc:InvoicedQuantity", line.quantity.ToDecimalText(), " unitCode=\"" + line.unitCode + "\"");
  x.Money("cbc:LineExtensionAmount", line.net);
  x.Open("cac:Item");
  x.Leaf("cbc:Name", line.name);
  WriteCategory(x, "cac:ClassifiedTaxCategory", line.category, rate);
  if (!line.unit.empty()) {
    x.Open("cac:AdditionalItemProperty");
    x.Leaf("cbc:Name", "表示単位名称");
    x.Leaf("cbc:Value", line.unit);
    x.Close("cac:AdditionalItemProperty");
  }
  x.Close("cac:Item");
  // The price of one unit when two decimals state it exactly; else the line's amount for
  // its whole quantity as the base quantity. A price is never negative: a discount
  // is a negative quantity.
  const Currency amount = Currency::FromRaw(std::llabs(line.net.Raw()));
  const Currency count = Currency::FromRaw(std::llabs(line.quantity.Raw()));
  // Wide because raw × kScale can exceed 64 bits; count is never zero, since LinesOf gives a zero
  // quantity the value 1.
  const Wide numerator = static_cast<Wide>(amount.Raw()) * kScale;
  // Net 3000 yen over quantity 3 divides to 1000 yen, exact; net 1000 yen over 3 does not divide,
  // so PriceAmount is 1000 with BaseQuantity 3. A quotient that divides but is finer than a
  // hundredth also takes the second form.
  const bool exact = numerator % count.Raw() == 0 && (numerator / count.Raw()) % 100 == 0;
  x.Open("cac:Price");
  if (exact) {
    x.Money("cbc:PriceAmount", Currency::FromRaw(static_cast<std::int64_t>(numerator / count.Raw())));
  } else {
    x.Money("cbc:PriceAmount", amount);
    x.Leaf("cbc:BaseQuantity", count.ToDecimalText(), " unitCode=\"" + line.unitCode + "\"");
  }
  x.Close("cac:Price");
  x.Close("cac:InvoiceLine");
}

}  // namespace

std::string WriteJpPint(const Request& req) {
  if (!MakesEInvoice(req.kind)) throw Error(msg::kWrongKind);
  const TMxEstimateObjectList& doc = *req.doc;
  // The head is checked before FiguresOf and LinesOf run, so a missing seller or buyer detail is
  // reported ahead of any amount problem.
  const Head head = HeadOf(req);
  const InvoiceFigures figures = FiguresOf(doc);
  const std::vector<Line> lines = LinesOf(doc, figures);

  Xml x;
  // The declaration and the root element go straight into the text; the root is closed by hand at
  // the end.
  x.Text() =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<Invoice xmlns=\"" + std::string(kUblNamespace) + "Invoice-2\"" + " xmlns:cac=\"" + kUblNamespace +
      "CommonAggregateComponents-2\"" + " xmlns:cbc=\"" + kUblNamespace + "CommonBasicComponents-2\">\n";
  x.Open("__body");  // indentation only; the tags of this pseudo element are cut below
  WriteHead(x, head);
  WriteParties(x, head, *req.seller, doc.CustomerInfo());
  WritePayment(x, *req.seller, doc);
  WriteTotals(x, figures, doc.TaxRate());
  int number = 0;
  for (const Line& line : lines) WriteLine(x, line, ++number, doc.TaxRate());
  x.Close("__body");
  std::string out = x.Text();
  // Cut the pseudo element's own lines, keeping its contents indented by one tab.
  const std::string open = "<__body>\n", close = "</__body>\n";
  // The pseudo element's opening line is the first tag written and its closing line the last, so
  // find and rfind reach exactly those.
  out.erase(out.find(open), open.size());
  out.erase(out.rfind(close), close.size());
  return out + "</Invoice>\n";
}

}  // namespace qm::einvoice
