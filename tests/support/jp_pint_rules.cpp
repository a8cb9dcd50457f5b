/*
 * Checks an invoice written as UBL XML against a subset of JP PINT rules and against the document
 * it came from, reporting each breach as one line of text. ParseXml reads the bytes into an
 * XmlNode tree, dropping namespace declarations. BrokenJpPintRules walks that tree for element
 * order, empty elements, parties, tax subtotals, lines and monetary totals. It keeps amounts as
 * whole numbers of hundredths of a yen through Hundredths, so the sums compare exactly.
 * EInvoiceDisagreements runs those rules first, then compares the payable amount and the taxed
 * category's tax with a billed copy of the document. XmlLint passes the bytes to the external
 * xmllint tool.
 */
#include "support/jp_pint_rules.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <QXmlStreamReader>

#include <cmath>
#include <memory>
#include <set>

#include "model/calculation.h"
#include "print/qualified_invoice.h"

namespace qmtest {
namespace {

// The order of the children the UBL schema allows, for the elements the export writes.
const std::map<QString, QStringList>& Orders() {
  // Built once on first use. CheckTree looks up each element with children here by its qualified
  // name, so an element with children that has no entry is reported as lacking an order.
  static const std::map<QString, QStringList> orders = {
      {"Invoice",
       {"cbc:CustomizationID", "cbc:ProfileID", "cbc:ID", "cbc:IssueDate", "cbc:DueDate", "cbc:InvoiceTypeCode",
        "cbc:Note", "cbc:TaxPointDate", "cbc:DocumentCurrencyCode", "cbc:TaxCurrencyCode", "cbc:AccountingCost",
        "cbc:BuyerReference", "cac:InvoicePeriod", "cac:OrderReference", "cac:BillingReference",
        "cac:DespatchDocumentReference", "cac:ReceiptDocumentReference", "cac:OriginatorDocumentReference",
        "cac:ContractDocumentReference", "cac:AdditionalDocumentReference", "cac:ProjectReference",
        "cac:AccountingSupplierParty", "cac:AccountingCustomerParty", "cac:PayeeParty", "cac:TaxRepresentativeParty",
        "cac:Delivery", "cac:PaymentMeans", "cac:PaymentTerms", "cac:PrepaidPayment", "cac:AllowanceCharge",
        "cac:TaxTotal", "cac:LegalMonetaryTotal", "cac:InvoiceLine"}},
      {"cac:InvoicePeriod", {"cbc:StartDate", "cbc:EndDate"}},
      {"cac:AccountingSupplierParty", {"cac:Party"}},
      {"cac:AccountingCustomerParty", {"cac:Party"}},
      {"cac:Party",
       {"cbc:EndpointID", "cac:PartyIdentification", "cac:PartyName", "cac:PostalAddress", "cac:PartyTaxScheme",
        "cac:PartyLegalEntity", "cac:Contact"}},
      {"cac:PostalAddress",
       {"cbc:StreetName", "cbc:AdditionalStreetName", "cbc:CityName", "cbc:PostalZone", "cbc:CountrySubentity",
        "cac:AddressLine", "cac:Country"}},
      {"cac:Country", {"cbc:IdentificationCode"}},
      {"cac:PartyTaxScheme", {"cbc:CompanyID", "cac:TaxScheme"}},
      {"cac:TaxScheme", {"cbc:ID"}},
      {"cac:PartyLegalEntity", {"cbc:RegistrationName", "cbc:CompanyID"}},
      {"cac:PaymentMeans", {"cbc:ID", "cbc:PaymentMeansCode", "cbc:PaymentID", "cac:CardAccount",
                            "cac:PayeeFinancialAccount", "cac:PaymentMandate"}},
      {"cac:PayeeFinancialAccount", {"cbc:ID", "cbc:Name", "cac:FinancialInstitutionBranch"}},
      {"cac:PaymentTerms", {"cbc:Note"}},
      {"cac:TaxTotal", {"cbc:TaxAmount", "cac:TaxSubtotal"}},
      {"cac:TaxSubtotal", {"cbc:TaxableAmount", "cbc:TaxAmount", "cac:TaxCategory"}},
      {"cac:TaxCategory", {"cbc:ID", "cbc:Percent", "cbc:TaxExemptionReasonCode", "cbc:TaxExemptionReason",
                           "cac:TaxScheme"}},
      {"cac:ClassifiedTaxCategory", {"cbc:ID", "cbc:Percent", "cac:TaxScheme"}},
      {"cac:LegalMonetaryTotal",
       {"cbc:LineExtensionAmount", "cbc:TaxExclusiveAmount", "cbc:TaxInclusiveAmount", "cbc:AllowanceTotalAmount",
        "cbc:ChargeTotalAmount", "cbc:PrepaidAmount", "cbc:PayableRoundingAmount", "cbc:PayableAmount"}},
      {"cac:InvoiceLine",
       {"cbc:ID", "cbc:Note", "cbc:InvoicedQuantity", "cbc:LineExtensionAmount", "cbc:AccountingCost",
        "cac:InvoicePeriod", "cac:OrderLineReference", "cac:DocumentReference", "cac:AllowanceCharge", "cac:Item",
        "cac:Price"}},
      {"cac:Item",
       {"cbc:Description", "cbc:Name", "cac:BuyersItemIdentification", "cac:SellersItemIdentification",
        "cac:StandardItemIdentification", "cac:OriginCountry", "cac:CommodityClassification",
        "cac:ClassifiedTaxCategory", "cac:AdditionalItemProperty"}},
      {"cac:AdditionalItemProperty", {"cbc:Name", "cbc:Value"}},
      {"cac:Price", {"cbc:PriceAmount", "cbc:BaseQuantity", "cac:AllowanceCharge"}},
  };
  return orders;
}

// The unit codes the program's table gives (and H87 for the rest).
const std::set<QString>& UnitCodes() {
  // Compared against the unitCode attribute of each line's InvoicedQuantity; a missing attribute
  // gives the empty text, which is not in the set.
  static const std::set<QString> codes = {"H87", "LS",  "MTK", "MTR", "MTQ", "KMT", "SET", "PR",
                                          "KGM", "TNE", "LTR", "DAY", "HUR", "MON", "XPK", "XBX"};
  return codes;
}

// Walks the tree depth first, carrying a slash-joined path such as "Invoice/cac:TaxTotal" so that
// every message names the offending element.
void CheckTree(const XmlNode& node, const QString& path, QStringList& broken) {
  const QString here = path.isEmpty() ? node.name : path + "/" + node.name;
  // Only text and children count here: an element with attributes and nothing else is still
  // reported as empty.
  if (node.children.empty() && node.text.trimmed().isEmpty()) broken << "ibr-079 empty element: " + here;
  const auto order = Orders().find(node.name);
  if (!node.children.empty()) {
    if (order == Orders().end()) {
      broken << "no order known for " + here;
    } else {
      // The order index of the last accepted child. Children may repeat or skip entries, but their
      // indices must never go down; an unknown child leaves last unchanged.
      int last = -1;
      for (const XmlNode& child : node.children) {
        const int at = static_cast<int>(order->second.indexOf(child.name));
        if (at < 0) broken << "element not allowed: " + here + "/" + child.name;
        else if (at < last) broken << "element order: " + here + "/" + child.name;
        else last = at;
      }
    }
  }
  // Every currencyID attribute anywhere in the tree must be JPY.
  for (const auto& [name, value] : node.attributes)
    if (name == "currencyID" && value != "JPY") broken << "ibr-126 currency " + value + " at " + here;
  for (const XmlNode& child : node.children) CheckTree(child, here, broken);
}

// Checks only the YYYY-MM-DD shape, not the calendar, so "2026-13-40" passes.
bool IsDate(const QString& text) {
  static const QRegularExpression date("^\\d{4}-\\d{2}-\\d{2}$");
  return date.match(text).hasMatch();
}

// Gives an empty text both for a missing element and for a blank one, so callers that test isEmpty
// treat the two alike.
QString Text(const XmlNode& root, const QString& path) {
  const XmlNode* n = root.Find(path);
  return n ? n->text.trimmed() : QString();
}

}  // namespace

// Splits the path on '/' and descends one level per step, always taking the first child of that
// name; any step that finds nothing returns null.
const XmlNode* XmlNode::Find(const QString& path) const {
  const XmlNode* n = this;
  for (const QString& step : path.split('/')) {
    const XmlNode* next = nullptr;
    for (const XmlNode& c : n->children)
      if (c.name == step) {
        next = &c;
        break;
      }
    if (!next) return nullptr;
    n = next;
  }
  return n;
}

// Searches direct children only, in document order, and does not descend.
std::vector<const XmlNode*> XmlNode::All(const QString& childName) const {
  std::vector<const XmlNode*> out;
  for (const XmlNode& c : children)
    if (c.name == childName) out.push_back(&c);
  return out;
}

// Builds the tree with a stack of the open elements. The first start element becomes the root, and
// each later one is appended to the innermost open element.
XmlNode ParseXml(const std::string& bytes) {
  QXmlStreamReader reader(QByteArray::fromStdString(bytes));
  XmlNode root;
  // The pointers stay valid because only the innermost open element's vector grows. An element's
  // children vector grows only once its previous child has closed and left the stack.
  std::vector<XmlNode*> stack;
  while (!reader.atEnd()) {
    reader.readNext();
    if (reader.isStartElement()) {
      XmlNode* parent = stack.empty() ? nullptr : stack.back();
      XmlNode* node = &root;
      if (parent) {
        parent->children.emplace_back();
        node = &parent->children.back();
      }
      node->name = reader.qualifiedName().toString();
      for (const QXmlStreamAttribute& a : reader.attributes())
        if (!a.qualifiedName().startsWith(u"xmlns")) node->attributes[a.qualifiedName().toString()] = a.value().toString();
      stack.push_back(node);
    } else if (reader.isCharacters() && !stack.empty()) {
      // Text is appended to whatever element is innermost, so whitespace between children
      // accumulates in the parent's text. Callers trim before use.
      stack.back()->text += reader.text();
    } else if (reader.isEndElement()) {
      stack.pop_back();
    }
  }
  // The error node's text holds the reader's message, which BrokenJpPintRules passes on in its
  // "not an invoice" entry.
  if (reader.hasError()) return XmlNode{"error", reader.errorString(), {}, {}};
  return root;
}

namespace {

__extension__ typedef __int128 Wide;

// A decimal of up to four places in ten-thousandths; zero when it is no such decimal.
Wide TenThousandths(const QString& text) {
  // Accepts at most 18 whole digits and 4 decimal places; anything else gives 0, not an error.
  static const QRegularExpression number("^-?\\d{1,18}(\\.\\d{1,4})?$");
  if (!number.match(text).hasMatch()) return 0;
  const qsizetype dot = text.indexOf('.');
  const bool negative = text.startsWith('-');
  QString fraction = dot < 0 ? QString() : text.mid(dot + 1);
  while (fraction.size() < 4) fraction += '0';
  // Pads the fraction to four digits before joining, so "2.5" gives 2 × 10000 + 5000 = 25000. The
  // sign is applied last, to the whole value.
  const Wide v = static_cast<Wide>((dot < 0 ? text : text.left(dot)).mid(negative ? 1 : 0).toLongLong()) * 10000 +
                 fraction.toLongLong();
  return negative ? -v : v;
}

}  // namespace

// Returns LLONG_MIN when the text is not a decimal with at most two places, so callers can tell
// malformed input apart from zero.
long long Hundredths(const QString& text) {
  static const QRegularExpression number("^-?\\d+(\\.\\d{1,2})?$");
  if (!number.match(text).hasMatch()) return LLONG_MIN;
  const qsizetype dot = text.indexOf('.');
  const bool negative = text.startsWith('-');
  const QString whole = (dot < 0 ? text : text.left(dot)).mid(negative ? 1 : 0);
  QString fraction = dot < 0 ? QString() : text.mid(dot + 1);
  while (fraction.size() < 2) fraction += '0';
  // For example, "12.5" pads to fraction "50" and gives 12 × 100 + 50 = 1250; "-3" gives -300.
  const long long v = whole.toLongLong() * 100 + fraction.toLongLong();
  return negative ? -v : v;
}

QStringList BrokenJpPintRules(const std::string& xml) {
  QStringList broken;
  const XmlNode inv = ParseXml(xml);
  // A parse failure also lands here, since ParseXml names its error node "error", and the reader's
  // message is carried in inv.text.
  if (inv.name != "Invoice") return {"not an invoice: " + inv.name + " " + inv.text};
  CheckTree(inv, QString(), broken);
  // The UBL 2.1 namespaces of the invoice and of its two prefixes.
  QXmlStreamReader root(QByteArray::fromStdString(xml));
  while (!root.isStartElement() && !root.atEnd()) root.readNext();
  // A second reader is needed because the XmlNode tree drops the xmlns attributes. This one stops
  // at the first start element to read its namespace and declarations.
  if (!root.namespaceUri().toString().endsWith(u":ubl:schema:xsd:Invoice-2") ||
      !root.namespaceUri().startsWith(u"urn:oasis:names:"))
    broken << "UBL invoice namespace " + root.namespaceUri().toString();
  std::map<QString, QString> prefixes;
  for (const QXmlStreamNamespaceDeclaration& d : root.namespaceDeclarations())
    prefixes[d.prefix().toString()] = d.namespaceUri().toString();
  // A missing prefix is default-inserted as the empty text by operator[] and then fails the
  // endsWith check. The left(30) check requires cac to share its leading characters with the
  // invoice namespace.
  if (!prefixes["cac"].endsWith(u":ubl:schema:xsd:CommonAggregateComponents-2") ||
      !prefixes["cbc"].endsWith(u":ubl:schema:xsd:CommonBasicComponents-2") || prefixes["cac"].left(30) != root.namespaceUri().left(30))
    broken << "UBL component namespaces";

  if (Text(inv, "cbc:CustomizationID") != "urn:peppol:pint:billing-1@jp-1") broken << "ibr-001 CustomizationID";
  if (Text(inv, "cbc:ProfileID") != "urn:peppol:bis:billing") broken << "ibr-076 ProfileID";
  if (Text(inv, "cbc:ID").isEmpty()) broken << "ibr-002 ID";
  if (!IsDate(Text(inv, "cbc:IssueDate"))) broken << "ibr-003 IssueDate";
  if (Text(inv, "cbc:InvoiceTypeCode") != "380") broken << "aligned-ibrp-cl-02-jp type code";
  if (Text(inv, "cbc:DocumentCurrencyCode") != "JPY") broken << "ibr-005 currency";
  // Both a missing and a repeated InvoicePeriod are reported under the same entry.
  const auto periods = inv.All("cac:InvoicePeriod");
  if (periods.size() != 1) broken << "aligned-ibrp-052 / ibr-097 one invoice period";
  else {
    const QString start = Text(*periods[0], "cbc:StartDate"), end = Text(*periods[0], "cbc:EndDate");
    // At least one date must be present, and each present date must be well formed. ISO dates of
    // this shape sort as text, so the string comparison below orders them by time.
    if ((start.isEmpty() && end.isEmpty()) || (!start.isEmpty() && !IsDate(start)) || (!end.isEmpty() && !IsDate(end)))
      broken << "ibr-co-19 period dates";
    else if (!start.isEmpty() && !end.isEmpty() && end < start) broken << "ibr-029 period end before start";
  }

  // Runs the same checks on the seller and the buyer, and the messages name the side.
  for (const char* side : {"cac:AccountingSupplierParty", "cac:AccountingCustomerParty"}) {
    const XmlNode* party = inv.Find(QString(side) + "/cac:Party");
    if (!party) {
      broken << QString("missing ") + side;
      continue;
    }
    const XmlNode* endpoint = party->Find("cbc:EndpointID");
    // The scheme must be exactly four digits; a missing schemeID attribute is matched as the empty
    // text and fails.
    if (!endpoint || endpoint->text.trimmed().isEmpty()) broken << QString("ibr-080/081 endpoint of ") + side;
    else if (!QRegularExpression("^\\d{4}$").match(endpoint->attributes.count("schemeID") ? endpoint->attributes.at("schemeID") : "").hasMatch())
      broken << QString("ibr-062/063 endpoint scheme of ") + side;
    if (Text(*party, "cac:PostalAddress/cac:Country/cbc:IdentificationCode") != "JP")
      broken << QString("ibr-009/011 country of ") + side;
    if (Text(*party, "cac:PartyLegalEntity/cbc:RegistrationName").isEmpty()) broken << QString("ibr-006/007 name of ") + side;
    const QString zip = Text(*party, "cac:PostalAddress/cbc:PostalZone");
    // An absent postal zone is allowed; a present one must be digits only, so "100-0001" is
    // reported.
    if (!zip.isEmpty() && !QRegularExpression("^\\d+$").match(zip).hasMatch()) broken << "postal zone digits only";
  }
  const XmlNode* seller = inv.Find("cac:AccountingSupplierParty/cac:Party");
  if (seller) {
    const auto schemes = seller->All("cac:PartyTaxScheme");
    // The registration number and the VAT scheme are checked only when exactly one scheme is
    // present.
    if (schemes.size() != 1) broken << "aligned-ibr-jp-04 / aligned-ibrp-009 one seller tax scheme";
    else {
      if (!QRegularExpression("^T[0-9]{13}$").match(Text(*schemes[0], "cbc:CompanyID")).hasMatch())
        broken << "aligned-ibr-jp-01 registration number " + Text(*schemes[0], "cbc:CompanyID");
      if (Text(*schemes[0], "cac:TaxScheme/cbc:ID") != "VAT") broken << "seller tax scheme VAT";
    }
  }
  if (const XmlNode* means = inv.Find("cac:PaymentMeans")) {
    const QString code = Text(*means, "cbc:PaymentMeansCode");
    // Only payment means codes 30 and 58 require an account ID.
    if ((code == "30" || code == "58") && Text(*means, "cac:PayeeFinancialAccount/cbc:ID").isEmpty())
      broken << "aligned-ibrp-016 account";
  }
  if (inv.All("cac:PaymentTerms").size() > 1) broken << "ibr-sr-05 one payment terms";

  // Tax: one total, whole yen, the sum of the subtotals, each within floor … ceiling.
  const auto taxTotals = inv.All("cac:TaxTotal");
  long long taxSum = 0;
  std::map<QString, long long> taxableByCategory;
  // taxSum and taxableByCategory stay empty when the count is wrong, so the later per-category and
  // inclusive-total checks then run against zero.
  if (taxTotals.size() != 1) broken << "aligned-ibrp-053-jp one tax total";
  else {
    const XmlNode& total = *taxTotals[0];
    if (total.All("cbc:TaxAmount").size() != 1) broken << "aligned-ibrp-053-jp one tax amount";
    const QString taxText = Text(total, "cbc:TaxAmount");
    // The total and each subtotal must be whole yen; any decimal point counts, so "100.00" is
    // reported too.
    if (taxText.contains('.')) broken << "aligned-ibr-jp-06 tax total in whole yen";
    std::set<QString> categories;
    for (const XmlNode* sub : total.All("cac:TaxSubtotal")) {
      const QString id = Text(*sub, "cac:TaxCategory/cbc:ID");
      if (!std::set<QString>{"S", "AA", "E", "G", "O"}.count(id)) broken << "aligned-ibrp-cl-01-jp category " + id;
      // The set's insert fails on a repeated category ID, which reports a duplicate subtotal.
      if (!categories.insert(id).second) broken << "one subtotal per category " + id;
      if (Text(*sub, "cac:TaxCategory/cac:TaxScheme/cbc:ID") != "VAT") broken << "aligned-ibr-jp-03 VAT";
      const QString amountText = Text(*sub, "cbc:TaxAmount");
      if (amountText.contains('.')) broken << "aligned-ibr-jp-06 whole yen " + id;
      // Both amounts are kept in hundredths of a yen. taxableByCategory is matched against the sum
      // of the lines' amounts after the line loop.
      const long long taxable = Hundredths(Text(*sub, "cbc:TaxableAmount")), tax = Hundredths(amountText);
      taxableByCategory[id] = taxable;
      taxSum += tax;
      const XmlNode* percent = sub->Find("cac:TaxCategory/cbc:Percent");
      // Category O must have no percent and zero tax, and it skips the rate check below.
      if (id == "O") {
        if (percent) broken << "O has no percent";
        if (tax != 0) broken << "aligned-ibrp-o-09 O tax is 0";
        continue;
      }
      if (!percent) {
        broken << "percent of " + id;
        continue;
      }
      const double rate = percent->text.toDouble();
      // Taxable is in hundredths of a yen and rate is in percent, hence the two divisions by 100.
      // For example, taxable 100500 at 10 gives 100.5 yen, so a tax of 100 or 101 is accepted.
      const long double exact = static_cast<long double>(taxable) * rate / 100.0L / 100.0L;  // yen
      const long double yen = static_cast<long double>(tax) / 100.0L;
      if (yen < std::floor(exact) || yen > std::ceil(exact))
        broken << QString("aligned-ibrp-051-jp %1: %2 outside floor/ceiling of %3")
                      .arg(id)
                      .arg(static_cast<double>(yen))
                      .arg(static_cast<double>(exact));
    }
    // Compares the stated total, converted to hundredths, with the subtotals' tax summed in
    // hundredths.
    if (Hundredths(taxText) != taxSum) broken << "ibr-co-14 tax total is the sum of the subtotals";
  }

  // Lines: quantity, amount, name, category, price not negative, units from the table.
  long long lineSum = 0;
  std::map<QString, long long> lineByCategory;
  const auto lines = inv.All("cac:InvoiceLine");
  if (lines.empty()) broken << "ibr-016 at least one line";
  std::set<QString> ids;
  for (const XmlNode* line : lines) {
    const QString id = Text(*line, "cbc:ID");
    // An ID seen twice is reported, including the empty ID from a line that has none.
    if (!ids.insert(id).second) broken << "line id twice " + id;
    const XmlNode* q = line->Find("cbc:InvoicedQuantity");
    const QString unit = q && q->attributes.count("unitCode") ? q->attributes.at("unitCode") : QString();
    if (!UnitCodes().count(unit)) broken << "ibr-cl-23 unit code " + unit + " on line " + id;
    const long long amount = Hundredths(Text(*line, "cbc:LineExtensionAmount"));
    // A malformed amount is reported, and its LLONG_MIN still goes into the sums below.
    if (amount == LLONG_MIN) broken << "ibr-024 line amount " + id;
    lineSum += amount;
    const QString category = Text(*line, "cac:Item/cac:ClassifiedTaxCategory/cbc:ID");
    // Lines are grouped by the category on their item, so each category's lines can be compared
    // with its subtotal's taxable amount.
    lineByCategory[category] += amount;
    if (Text(*line, "cac:Item/cbc:Name").isEmpty()) broken << "ibr-025 item name " + id;
    const QString price = Text(*line, "cac:Price/cbc:PriceAmount");
    // Only the text is checked: an empty or negative price is reported.
    if (price.isEmpty() || price.startsWith('-')) broken << "ibr-026/027 price of line " + id;
    if (const XmlNode* base = line->Find("cac:Price/cbc:BaseQuantity")) {
      if (base->text.toDouble() <= 0) broken << "ibr-087 base quantity " + id;
      if (!base->attributes.count("unitCode") || base->attributes.at("unitCode") != unit)
        broken << "ibr-088 base quantity unit " + id;
    }
    // The price times the quantity is the line's amount (to half a hundredth), in exact
    // decimals: amounts of trillions of yen are beyond a double's digits.
    const Wide qty = TenThousandths(q ? q->text : QString());
    const XmlNode* baseNode = line->Find("cac:Price/cbc:BaseQuantity");
    // With no BaseQuantity the price is per one unit, which is 10000 in ten-thousandths.
    const Wide base = baseNode ? TenThousandths(baseNode->text) : 10000;
    // Both products are in units of 10^-8. Price × quantity should equal amount × base: with price
    // 1200, quantity 120 and no base, 12,000,000 × 1,200,000 = 14,400,000 × 100 × 10000, so the
    // gap is 0.
    const Wide gap = TenThousandths(price) * qty - static_cast<Wide>(amount) * 100 * base;
    // 50 × base in these units is half a hundredth of a yen for each unit of the base quantity.
    if (base <= 0 || (gap < 0 ? -gap : gap) > 50 * base) broken << "price × quantity on line " + id;
    for (const XmlNode* property : line->Find("cac:Item") ? line->Find("cac:Item")->All("cac:AdditionalItemProperty")
                                                          : std::vector<const XmlNode*>{})
      if (Text(*property, "cbc:Name").isEmpty() || Text(*property, "cbc:Value").isEmpty()) broken << "ibr-054 property";
  }
  // Only categories that the lines use are checked; a subtotal with no lines is not reported here.
  for (const auto& [category, sum] : lineByCategory)
    if (!taxableByCategory.count(category)) broken << "no subtotal for the lines of " + category;
    else if (taxableByCategory.at(category) != sum) broken << "taxable amount of " + category + " is its lines' sum";

  // The totals by the rules' arithmetic.
  const XmlNode* m = inv.Find("cac:LegalMonetaryTotal");
  // Appends the entry and returns the list at once, since the total checks below have nothing to
  // read.
  if (!m) return broken << "ibr-012 … no monetary total";
  // An absent amount counts as zero, which fits the optional allowance, charge, prepaid and
  // rounding amounts. The four required amounts are checked for presence separately.
  const auto amount = [&](const char* name) {
    const QString t = Text(*m, name);
    return t.isEmpty() ? 0LL : Hundredths(t);
  };
  for (const char* required : {"cbc:LineExtensionAmount", "cbc:TaxExclusiveAmount", "cbc:TaxInclusiveAmount",
                               "cbc:PayableAmount"})
    if (Text(*m, required).isEmpty()) broken << QString("missing ") + required;
  if (amount("cbc:LineExtensionAmount") != lineSum) broken << "ibr-co-10 line extension is the lines' sum";
  if (amount("cbc:TaxExclusiveAmount") !=
      amount("cbc:LineExtensionAmount") - amount("cbc:AllowanceTotalAmount") + amount("cbc:ChargeTotalAmount"))
    broken << "ibr-co-13 tax exclusive amount";
  // taxSum is the subtotals' sum, which is zero when the tax total was malformed.
  if (amount("cbc:TaxInclusiveAmount") != amount("cbc:TaxExclusiveAmount") + taxSum) broken << "ibr-co-15 inclusive";
  if (amount("cbc:PayableAmount") !=
      amount("cbc:TaxInclusiveAmount") - amount("cbc:PrepaidAmount") + amount("cbc:PayableRoundingAmount"))
    broken << "ibr-co-16 payable";
  return broken;
}

namespace {

// Whether a whole-yen tax lies within floor … ceil of its taxable amount (hundredths of a
// yen) times the rate (hundredths of a percent).
bool TaxFits(long long taxableHundredths, long long taxYen, long long rateHundredths) {
  // Hundredths of a yen times hundredths of a percent gives the tax in millionths of a yen. For
  // example, 100500 × 1000 = 100,500,000, which is 100.5 yen, so the floor is 100 and the ceiling
  // is 101.
  const Wide scaled = static_cast<Wide>(taxableHundredths) * rateHundredths;  // yen × 10^6
  // Integer division truncates toward zero, so negative values are rounded on their absolute value
  // and then negated, which keeps floor below ceiling.
  const Wide floorYen = scaled >= 0 ? scaled / 1000000 : -((-scaled + 999999) / 1000000);
  const Wide ceilYen = scaled >= 0 ? (scaled + 999999) / 1000000 : -(-scaled / 1000000);
  return floorYen <= taxYen && taxYen <= ceilYen;
}

}  // namespace

QStringList EInvoiceDisagreements(const qm::TMxEstimateObjectList& doc, const std::string& xml) {
  QStringList wrong = BrokenJpPintRules(xml);
  const XmlNode inv = ParseXml(xml);
  // Nothing more can be compared with a tree that did not parse; the rule list already holds the
  // parse error.
  if (inv.name == "error") return wrong;

  // What the customer is billed: the document's figures, with the tax rounded once on the
  // rate's sum as a qualified invoice states it.
  qm::TMxEstimateObjectList printed;
  // Works on a copy, so re-rounding the tax leaves the caller's document unchanged.
  printed.AssignHeader(doc);
  for (int i = 0; i < doc.Count(); ++i) printed.Add(std::make_unique<qm::TMxEstimateObject>(doc.Items(i)));
  // When the document rounds tax per line, the copy's tax is rounded once on the total instead,
  // which is the figure compared below.
  if (qm::RoundsTaxPerLine(printed)) qm::RoundTaxOnTotal(printed);
  // Raw() / 100 gives hundredths of a yen, the same unit that Hundredths gives, so the two compare
  // directly.
  const auto yen100 = [](qm::Currency c) { return static_cast<long long>(c.Raw() / 100); };

  const XmlNode* payable = inv.Find("cac:LegalMonetaryTotal/cbc:PayableAmount");
  if (payable && Hundredths(payable->text) != yen100(printed.TotalPrice()))
    wrong << "the payable amount " + payable->text + " is not the document's total " +
                 QString::fromStdString(printed.TotalPrice().ToDecimalText());

  // The taxed category: its tax is the document's, or as close to it as the rule allows.
  long long taxedGross = 0;
  int taxedLines = 0;
  for (int i = 0; i < doc.Count(); ++i) {
    const qm::TMxEstimateObject& l = doc.Items(i);
    // Subtotal lines, tax-free lines and zero-amount lines are left out of the taxed gross and the
    // line count.
    if (l.SubTotalLineFlg() || l.Taxless() || l.TotalPrice().IsZero()) continue;
    taxedGross += yen100(l.TotalPrice());
    ++taxedLines;
  }
  // With no tax rate or no taxed lines there is no taxed subtotal to compare.
  if (doc.TaxRate().IsZero() || taxedLines == 0) return wrong;
  // A rate of 8 expects category AA; every other nonzero rate expects S.
  const QString category = doc.TaxRate() == qm::Currency::FromYen(8) ? "AA" : "S";
  const XmlNode* subtotal = nullptr;
  if (const XmlNode* total = inv.Find("cac:TaxTotal"))
    for (const XmlNode* s : total->All("cac:TaxSubtotal"))
      if (const XmlNode* id = s->Find("cac:TaxCategory/cbc:ID"); id && id->text == category) subtotal = s;
  if (!subtotal || !subtotal->Find("cbc:TaxAmount") || !subtotal->Find("cbc:TaxableAmount"))
    return wrong << "no tax subtotal of category " + category + " for the taxed lines";
  const long long tax = Hundredths(subtotal->Find("cbc:TaxAmount")->text);
  const long long taxable = Hundredths(subtotal->Find("cbc:TaxableAmount")->text);
  const long long expected = yen100(printed.TotalTax());
  // An exact match with the document's tax is accepted without further checks.
  if (tax == expected) return wrong;
  // A total invoice holds its lines with their tax when they add up to its grand total.
  const bool included = doc.TotalClaimMode()
                            ? taxedGross == yen100(doc.TotalPrice()) && !doc.TotalTax().IsZero()
                            : doc.TaxInputModeIncludeTax();
  // When the lines include their tax, the written taxable amount is net of the written tax, so the
  // base is recomputed with the document's tax instead. For example, taxable 1000 with tax 100,
  // against an expected 99, gives 1001.
  const long long netOfExpected = included ? taxable + tax - expected : taxable;
  const long long rate = doc.TaxRate().Raw() / 100;
  // In hundredths: a total invoice may move by one yen for each taxed line plus one, and any other
  // invoice by three yen.
  const long long slack = doc.TotalClaimMode() ? 100LL * (taxedLines + 1) : 300;
  // The written tax may differ only when the document's own figure breaks the floor…ceiling rule,
  // is in whole yen, and lies within the slack. Otherwise the difference is reported.
  if (TaxFits(netOfExpected, expected / 100, rate) || expected % 100 != 0 || std::llabs(tax - expected) > slack)
    wrong << "the tax of " + category + " is " + subtotal->Find("cbc:TaxAmount")->text + ", the document's is " +
                 QString::fromStdString(printed.TotalTax().ToDecimalText());
  return wrong;
}

std::pair<int, QString> XmlLint(const std::string& xml) {
  // The file is removed when it goes out of scope, so xmllint must finish before this function
  // returns.
  QTemporaryFile file;
  if (!file.open()) return {-1, "cannot write a temporary file"};
  file.write(QByteArray::fromStdString(xml));
  // Flushed so that the external process reads all the bytes and not a partial file.
  file.flush();
  QProcess p;
  // Merges stderr into stdout, so its messages come back in the one returned text.
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start("xmllint", {"--noout", file.fileName()});
  // Waits at most 30 seconds; a timeout or a missing xmllint program both give -1.
  if (!p.waitForFinished(30000)) return {-1, "xmllint did not finish"};
  return {p.exitCode(), QString::fromUtf8(p.readAll())};
}

}  // namespace qmtest
