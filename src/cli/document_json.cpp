/*
 * Converts a document to and from JSON and renders its calculated totals. Tables of Property
 * entries pair each JSON key with a getter and setter of a model class. WriteProperties walks a
 * table to emit keys in table order, and ReadProperties walks the members of a JSON object and
 * dispatches each one by key. Keys outside the tables (the customer block, lines, pictures,
 * breakdowns, cost rates, schedule) go to callbacks. Reading is strict: the first unknown key or
 * wrongly typed value throws Error carrying a path such as "Lines[2].Pic.data".
 */
#include "cli/document_json.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <type_traits>
#include <variant>
#include <vector>

#include "base/error.h"
#include "cli/front/json_writer.h"
#include "cli/front/messages.h"
#include "model/calculation.h"
#include "model/cost_figures.h"

namespace qm::cli {
namespace {

// One accessor pair of a model class; the table below drives both directions, so a
// key is named once.
template <class T, class Get, class Set>
struct Access {
  // Get and Set differ because a string getter returns a const reference while its setter takes a
  // value.
  Get (T::*get)() const;
  void (T::*set)(Set);
};

template <class T>
struct Property {
  const char* name;
  // Each alternative is one value type the JSON form supports; std::visit on it picks the matching
  // WriteValue and ReadValue overloads, so a new type needs an alternative here plus both
  // overloads.
  std::variant<Access<T, const std::string&, std::string>, Access<T, bool, bool>, Access<T, Currency, Currency>,
               Access<T, TCalcDecimal, TCalcDecimal>, Access<T, std::int32_t, std::int32_t>>
      access;
};

// Needed because the generic overload below cannot deduce one V from a const std::string& getter
// and a std::string setter.
template <class T>
Property<T> Prop(const char* name, const std::string& (T::*get)() const, void (T::*set)(std::string)) {
  return {name, Access<T, const std::string&, std::string>{get, set}};
}
// For value types whose getter returns and whose setter takes the same V.
template <class T, class V>
Property<T> Prop(const char* name, V (T::*get)() const, void (T::*set)(V)) {
  return {name, Access<T, V, V>{get, set}};
}

using Doc = TMxEstimateObjectList;
using Line = TMxEstimateObject;
using Customer = TMxCustomerObject;

// Everything of the header before the customer block, in output order.
const std::vector<Property<Doc>>& HeaderProperties() {
  // Built once on first call; the vector's order is the order keys are written, while reading
  // accepts them in any order.
  static const std::vector<Property<Doc>> props = {
      Prop("TotalClaimMode", &Doc::TotalClaimMode, &Doc::SetTotalClaimMode),
      Prop("TaxRate", &Doc::TaxRate, &Doc::SetTaxRate),
      Prop("SubTotalPrice", &Doc::SubTotalPrice, &Doc::SetSubTotalPrice),
      Prop("TotalPrice", &Doc::TotalPrice, &Doc::SetTotalPrice),
      Prop("TotalTax", &Doc::TotalTax, &Doc::SetTotalTax),
      Prop("TaxCalcLine", &Doc::TaxCalcLine, &Doc::SetTaxCalcLine),
      Prop("TaxDecimalMode", &Doc::TaxDecimalMode, &Doc::SetTaxDecimalMode),
      Prop("TaxInputModeIncludeTax", &Doc::TaxInputModeIncludeTax, &Doc::SetTaxInputModeIncludeTax),
      Prop("SubTotalDecimalMode", &Doc::SubTotalDecimalMode, &Doc::SetSubTotalDecimalMode),
      Prop("SlipDateStrYY", &Doc::SlipDateStrYY, &Doc::SetSlipDateStrYY),
      Prop("SlipDateStrMM", &Doc::SlipDateStrMM, &Doc::SetSlipDateStrMM),
      Prop("SlipDateStrDD", &Doc::SlipDateStrDD, &Doc::SetSlipDateStrDD),
      Prop("SlipCodeStr", &Doc::SlipCodeStr, &Doc::SetSlipCodeStr),
      Prop("DeliveryPlaceStr", &Doc::DeliveryPlaceStr, &Doc::SetDeliveryPlaceStr),
      Prop("DeliveryPlacePrintCheck", &Doc::DeliveryPlacePrintCheck, &Doc::SetDeliveryPlacePrintCheck),
      Prop("PayConditionStr", &Doc::PayConditionStr, &Doc::SetPayConditionStr),
      Prop("PayConditionPrintCheck", &Doc::PayConditionPrintCheck, &Doc::SetPayConditionPrintCheck),
      Prop("SlipLimitStr", &Doc::SlipLimitStr, &Doc::SetSlipLimitStr),
      Prop("SlipLimitPrintCheck", &Doc::SlipLimitPrintCheck, &Doc::SetSlipLimitPrintCheck),
      Prop("KoujiNameStr", &Doc::KoujiNameStr, &Doc::SetKoujiNameStr),
      Prop("KoujiNamePrintCheck", &Doc::KoujiNamePrintCheck, &Doc::SetKoujiNamePrintCheck),
      Prop("EtcStr", &Doc::EtcStr, &Doc::SetEtcStr),
      Prop("MemoStr", &Doc::MemoStr, &Doc::SetMemoStr),
  };
  return props;
}

const std::vector<Property<Customer>>& CustomerProperties() {
  static const std::vector<Property<Customer>> props = {
      Prop("CustomerCode", &Customer::CustomerCode, &Customer::SetCustomerCode),
      Prop("CustomerName1", &Customer::CustomerName1, &Customer::SetCustomerName1),
      Prop("CustomerName2", &Customer::CustomerName2, &Customer::SetCustomerName2),
      Prop("CustomerName3", &Customer::CustomerName3, &Customer::SetCustomerName3),
      Prop("CustomerNameTitle", &Customer::CustomerNameTitle, &Customer::SetCustomerNameTitle),
      Prop("ZipNo", &Customer::ZipNo, &Customer::SetZipNo),
      Prop("Address1", &Customer::Address1, &Customer::SetAddress1),
      Prop("Address2", &Customer::Address2, &Customer::SetAddress2),
      Prop("TelNo", &Customer::TelNo, &Customer::SetTelNo),
      Prop("FaxNo", &Customer::FaxNo, &Customer::SetFaxNo),
  };
  return props;
}

// A line without its picture, in output order.
const std::vector<Property<Line>>& LineProperties() {
  static const std::vector<Property<Line>> props = {
      Prop("Name", &Line::Name, &Line::SetName),
      Prop("Num", &Line::Num, &Line::SetNum),
      Prop("ClassNo", &Line::ClassNo, &Line::SetClassNo),
      Prop("FreeEdit", &Line::FreeEdit, &Line::SetFreeEdit),
      Prop("ItemUnit", &Line::ItemUnit, &Line::SetItemUnit),
      Prop("Price", &Line::Price, &Line::SetPrice),
      Prop("Cost", &Line::Cost, &Line::SetCost),
      Prop("TotalPrice", &Line::TotalPrice, &Line::SetTotalPrice),
      Prop("Note", &Line::Note, &Line::SetNote),
      Prop("Taxless", &Line::Taxless, &Line::SetTaxless),
      Prop("SubTotalLineFlg", &Line::SubTotalLineFlg, &Line::SetSubTotalLineFlg),
  };
  return props;
}

// The only rounding rules accepted when reading; the reader matches text against their names and
// lists those names in its error.
constexpr TCalcDecimal kRules[] = {TCalcDecimal::cdRoundUP, TCalcDecimal::cdRoundDown, TCalcDecimal::cdRoundOff};

// ---- writing

void WriteValue(JsonWriter& w, const std::string& v) { w.String(v); }
void WriteValue(JsonWriter& w, bool v) { w.Bool(v); }
// Amounts are written as decimal strings, which the reader parses back with TryParseDecimal rather
// than through a double.
void WriteValue(JsonWriter& w, Currency v) { w.String(v.ToDecimalText()); }
// Written by name; ReadValue for TCalcDecimal maps the same name back.
void WriteValue(JsonWriter& w, TCalcDecimal v) { w.String(CalcDecimalName(v)); }
void WriteValue(JsonWriter& w, std::int32_t v) { w.Integer(v); }

template <class T>
void WriteProperties(JsonWriter& w, const T& obj, const std::vector<Property<T>>& props) {
  for (const Property<T>& p : props) {
    w.Key(p.name);
    // Calls the getter through the member pointer, and overload resolution on the returned type
    // picks the WriteValue to use.
    std::visit([&](const auto& a) { WriteValue(w, (obj.*a.get)()); }, p.access);
  }
}

// The unit prices of a line's breakdown under their keys: one table for both directions.
struct CostPrice {
  const char* key;
  // A price absent from the breakdown stays nullopt and is neither written nor required.
  std::optional<Currency> LineCost::*member;
};
// Shared by WriteLineCost and ReadLineCost so the keys of both directions stay the same; LaborDays
// is held as a Currency too.
constexpr CostPrice kCostPrices[] = {{"MaterialPrice", &LineCost::materialPrice},
                                     {"LaborPrice", &LineCost::laborPrice},
                                     {"LaborDays", &LineCost::laborDays}};

// Only a line with a breakdown carries its keys, so the lines of other documents read as
// they always did.
void WriteLineCost(JsonWriter& w, const LineCost& c) {
  if (c.Empty()) return;
  w.Key("Trade");
  w.String(c.trade);
  w.Key("CostKind");
  w.String(CostKindKey(c.kind));
  // Unset prices are skipped; on reading, a null value sets a price back to nullopt.
  for (const CostPrice& p : kCostPrices)
    if (c.*p.member) {
      w.Key(p.key);
      WriteValue(w, *(c.*p.member));
    }
}

void WriteDocumentCosts(JsonWriter& w, const Doc& doc) {
  // Without a breakdown neither "CostRates" nor "Schedule" is written, so reading such output
  // leaves hasCostRates false and the settings' rates apply.
  if (!HasCostBreakdown(doc)) return;
  const CostRates& rates = doc.Costs().rates;
  w.Key("CostRates");
  w.BeginObject();
  for (const std::string& key : CostRateKeys()) {
    w.Key(key);
    // Kentaikyo is the one rate written as a JSON bool; every other rate goes out as the text
    // CostRateText gives, which ReadCostRates feeds back into SetCostRateText.
    if (key == "Kentaikyo") w.Bool(rates.kentaikyo);
    else w.String(CostRateText(rates, key));
  }
  w.EndObject();
  w.Key("Schedule");
  w.BeginArray();
  for (const ScheduleRow& row : doc.Costs().schedule) {
    w.BeginObject();
    w.Key("Step");
    w.String(row.step);
    w.Key("PrepDays");
    WriteValue(w, row.prepDays);
    w.Key("WorkDays");
    WriteValue(w, row.workDays);
    w.EndObject();
  }
  w.EndArray();
}

void WritePicture(JsonWriter& w, const TMxPicture& pic) {
  // An empty picture is written as null, which ReadPicture turns back into Clear.
  if (pic.Empty()) {
    w.Null();
    return;
  }
  w.BeginObject();
  w.Key("kind");
  w.String(PictureKindName(pic.Kind()));
  w.Key("size");
  // Size, width and height only describe the picture; ReadPicture accepts and ignores them.
  w.Integer(static_cast<std::int64_t>(pic.Bytes().size()));
  w.Key("width");
  w.Integer(pic.Width());
  w.Key("height");
  w.Integer(pic.Height());
  // The bytes themselves, so that a dumped document builds back exactly.
  w.Key("data");
  const QByteArray data(pic.Bytes().data(), static_cast<qsizetype>(pic.Bytes().size()));
  w.String(data.toBase64().toStdString());
  w.EndObject();
}

// ---- reading

template <class V>
using Tag = std::type_identity<V>;

std::string ReadValue(const QJsonValue& v, const std::string& path, Tag<std::string>) {
  // Each ReadValue checks the JSON type first and names the key path in its error.
  if (!v.isString()) throw Error(msg::WrongType(path, "文字列"));
  return v.toString().toStdString();
}

bool ReadValue(const QJsonValue& v, const std::string& path, Tag<bool>) {
  if (!v.isBool()) throw Error(msg::WrongType(path, " true か false "));
  return v.toBool();
}

Currency ReadValue(const QJsonValue& v, const std::string& path, Tag<Currency>) {
  // A string is parsed as exact decimal text, and a text that does not parse is an error rather
  // than being tried as a number.
  if (v.isString()) {
    const std::string text = v.toString().toStdString();
    if (auto c = Currency::TryParseDecimal(text)) return *c;
    throw Error(msg::NotANumber(path, text));
  }
  if (!v.isDouble()) throw Error(msg::WrongType(path, "数値か数値の文字列"));
  // Whole amounts in range are exact in a double; fractions take the nearest 1/10000.
  if (auto c = Currency::TryFromLongDouble(v.toDouble())) return *c;
  // Reached when the double lies outside what a Currency can hold.
  throw Error(msg::OutOfRange(path));
}

TCalcDecimal ReadValue(const QJsonValue& v, const std::string& path, Tag<TCalcDecimal>) {
  // Built once from the names in kRules, so the message always lists exactly the accepted rules.
  static const std::string expected = [] {
    std::string names;
    for (TCalcDecimal r : kRules) names += std::string(names.empty() ? " " : "、") + CalcDecimalName(r);
    return names + " のいずれか";
  }();
  // The match is exact; a non-string value and an unknown name both end in the same error.
  if (v.isString()) {
    const std::string text = v.toString().toStdString();
    for (TCalcDecimal r : kRules)
      if (text == CalcDecimalName(r)) return r;
  }
  throw Error(msg::WrongType(path, expected));
}

std::int32_t ReadValue(const QJsonValue& v, const std::string& path, Tag<std::int32_t>) {
  const double d = v.toDouble();
  // The value must be a JSON number with no fraction: 2.0 is read as 2 and 3.5 is rejected. The
  // short-circuit means d is used only once isDouble holds.
  if (!v.isDouble() || d != std::trunc(d)) throw Error(msg::WrongType(path, "整数"));
  // For example 3e9 is whole but above 2147483647, so it fails here.
  if (d < std::numeric_limits<std::int32_t>::min() || d > std::numeric_limits<std::int32_t>::max())
    throw Error(msg::OutOfRange(path));
  return static_cast<std::int32_t>(d);
}

std::string KeyPath(const std::string& parent, const QString& key) {
  // Builds error paths: a top-level key stands alone ("TaxRate"), and a nested one is dotted onto
  // its parent ("CustomerInfo.ZipNo").
  return parent.empty() ? key.toStdString() : parent + "." + key.toStdString();
}

QJsonObject ReadObject(const QJsonValue& v, const std::string& path) {
  if (!v.isObject()) throw Error(msg::WrongType(path, "オブジェクト"));
  return v.toObject();
}

// Applies every member of `o` to `obj`; members outside the table go to `other`,
// which returns false for a key it does not know either.
template <class T>
void ReadProperties(const QJsonObject& o, const std::string& path, T& obj, const std::vector<Property<T>>& props,
                    const std::function<bool(const QString&, const QJsonValue&, const std::string&)>& other = {}) {
  for (auto it = o.begin(); it != o.end(); ++it) {
    const std::string keyPath = KeyPath(path, it.key());
    bool known = false;
    for (const Property<T>& p : props) {
      // Keys compare exactly, case included, with the table's names.
      if (it.key() != QLatin1String(p.name)) continue;
      std::visit(
          [&](const auto& a) {
            using V = std::remove_cvref_t<decltype((obj.*a.get)())>;
            (obj.*a.set)(ReadValue(it.value(), keyPath, Tag<V>{}));
          },
          p.access);
      known = true;
      break;
    }
    // A member the table does not hold and the callback does not claim stops the whole read, so a
    // misspelt key fails instead of being dropped.
    if (!known && !(other && other(it.key(), it.value(), keyPath))) throw Error(msg::UnknownKey(keyPath));
  }
}

void ReadPicture(const QJsonValue& v, const std::string& path, const QDir& base, TMxPicture& pic) {
  // A null picture clears whatever the line held.
  if (v.isNull()) {
    pic.Clear();
    return;
  }
  const QJsonObject o = ReadObject(v, path);
  // The members of the dumped form may stay beside "file" or "data"; they describe, not
  // define.
  static const QStringList kAccepted = {"file", "data", "kind", "size", "width", "height"};
  for (auto it = o.begin(); it != o.end(); ++it)
    if (!kAccepted.contains(it.key())) throw Error(msg::UnknownKey(KeyPath(path, it.key())));
  // Exactly one of "file" and "data" must be present; both or neither is an error.
  if (o.contains("file") == o.contains("data")) throw Error(msg::PictureWithoutFile(path));
  if (o.contains("data")) {
    // The bytes as the dump gave them, kept exactly, with their kind.
    const std::string kindPath = KeyPath(path, "kind");
    // With "data", "kind" is required: an absent kind reads as an empty string, which matches no
    // kind name and fails below.
    const std::string kind = o.contains("kind") ? ReadValue(o.value("kind"), kindPath, Tag<std::string>{}) : "";
    PictureKind k = PictureKind::None;
    for (PictureKind candidate : {PictureKind::Bmp, PictureKind::Png, PictureKind::Jpeg})
      if (kind == PictureKindName(candidate)) k = candidate;
    if (k == PictureKind::None) throw Error(msg::WrongType(kindPath, "画像の種類 (\"bmp\"、\"png\"、\"jpeg\")"));
    const std::string dataPath = KeyPath(path, "data");
    const std::string text = ReadValue(o.value("data"), dataPath, Tag<std::string>{});
    // AbortOnBase64DecodingErrors makes invalid characters fail instead of being skipped.
    const auto decoded =
        QByteArray::fromBase64Encoding(QByteArray::fromStdString(text), QByteArray::AbortOnBase64DecodingErrors);
    // An empty result is rejected too, so "data": "" cannot yield an empty picture.
    if (!decoded || decoded.decoded.isEmpty()) throw Error(msg::WrongType(dataPath, "画像の Base64"));
    // The bytes are stored as given, with no dimension check, unlike a picture read from a file.
    pic.Assign(k, decoded.decoded.toStdString());
    return;
  }
  const std::string filePath = KeyPath(path, "file");
  const std::string file = ReadValue(o.value("file"), filePath, Tag<std::string>{});
  if (file.empty()) throw Error(msg::WrongType(filePath, "画像ファイルのパス"));
  // A relative path is joined to `base`, while an absolute one is kept by QDir::filePath.
  // cleanPath folds "..": with base "/home/x", "img/../a.png" becomes "/home/x/a.png".
  const std::string resolved = QDir::cleanPath(base.filePath(QString::fromStdString(file))).toStdString();
  pic.LoadFromFile(resolved);
  // A file that loads without dimensions is treated as not decodable.
  if (pic.Width() == 0 || pic.Height() == 0) throw Error(msg::PictureNotDecodable(resolved));
}

// A key of a line's breakdown into `cost`; false for any other key.
bool ReadLineCost(const QString& key, const QJsonValue& value, const std::string& path, LineCost& cost) {
  // Returns true for each key it consumes, so the caller knows the key was handled.
  if (key == "Trade") {
    cost.trade = ReadValue(value, path, Tag<std::string>{});
    return true;
  }
  if (key == "CostKind") {
    const std::optional<CostKind> kind =
        value.isString() ? CostKindFromKey(value.toString().toStdString()) : std::nullopt;
    // A non-string value and a key that CostKindFromKey does not know give the same error.
    if (!kind) throw Error(msg::WrongType(path, "\"\"、\"welfare\"、\"safety\"、\"kentaikyo\" のいずれか"));
    cost.kind = *kind;
    return true;
  }
  for (const CostPrice& p : kCostPrices)
    if (key == QLatin1String(p.key)) {
      // Null unsets the price; any other value must read as a Currency.
      cost.*p.member = value.isNull() ? std::nullopt : std::optional(ReadValue(value, path, Tag<Currency>{}));
      return true;
    }
  // False lets ReadLine try "Pic" next and, failing that, report an unknown key.
  return false;
}

std::unique_ptr<Line> ReadLine(const QJsonValue& v, const std::string& path, const QDir& base) {
  auto line = std::make_unique<Line>();
  // Breakdown keys may arrive in any order among the line's other members, so they are gathered
  // here and applied once by SetBreakdown after all members are read.
  LineCost cost;
  ReadProperties(ReadObject(v, path), path, *line, LineProperties(),
                 [&](const QString& key, const QJsonValue& value, const std::string& keyPath) {
                   if (ReadLineCost(key, value, keyPath, cost)) return true;
                   if (key != "Pic") return false;
                   ReadPicture(value, keyPath, base, line->Pic());
                   return true;
                 });
  line->SetBreakdown(cost);
  return line;
}

// Each key must be one of CostRateKeys. Its value is turned into the text form SetCostRateText
// takes: Kentaikyo from a bool to "1" or "0", SafetyBase as given, the rest through Currency. Keys
// left out keep the rates the document already has.
void ReadCostRates(const QJsonValue& v, const std::string& path, CostRates& rates) {
  const QJsonObject o = ReadObject(v, path);
  for (auto it = o.begin(); it != o.end(); ++it) {
    const std::string key = it.key().toStdString(), keyPath = KeyPath(path, it.key());
    const std::vector<std::string>& keys = CostRateKeys();
    if (std::find(keys.begin(), keys.end(), key) == keys.end()) throw Error(msg::UnknownKey(keyPath));
    std::string text;
    if (key == "Kentaikyo") text = ReadValue(it.value(), keyPath, Tag<bool>{}) ? "1" : "0";
    else if (key == "SafetyBase") text = ReadValue(it.value(), keyPath, Tag<std::string>{});
    else text = ReadValue(it.value(), keyPath, Tag<Currency>{}).ToDecimalText();
    // A rejected text means SafetyBase named neither accepted value, or a numeric rate fell
    // outside its range.
    if (SetCostRateText(rates, key, text)) continue;
    if (key == "SafetyBase") throw Error(msg::WrongType(keyPath, "\"labor\" か \"amount\""));
    throw Error(msg::OutOfRange(keyPath));
  }
}

// Rows are appended in array order; keys a row omits keep the defaults of ScheduleRow, and any
// other key fails.
void ReadSchedule(const QJsonValue& v, const std::string& path, std::vector<ScheduleRow>& schedule) {
  if (!v.isArray()) throw Error(msg::WrongType(path, "配列"));
  const QJsonArray rows = v.toArray();
  for (qsizetype i = 0; i < rows.size(); ++i) {
    const std::string rowPath = path + "[" + std::to_string(i) + "]";
    const QJsonObject o = ReadObject(rows[i], rowPath);
    ScheduleRow row;
    for (auto it = o.begin(); it != o.end(); ++it) {
      const std::string keyPath = KeyPath(rowPath, it.key());
      if (it.key() == "Step") row.step = ReadValue(it.value(), keyPath, Tag<std::string>{});
      else if (it.key() == "PrepDays") row.prepDays = ReadValue(it.value(), keyPath, Tag<Currency>{});
      else if (it.key() == "WorkDays") row.workDays = ReadValue(it.value(), keyPath, Tag<Currency>{});
      else throw Error(msg::UnknownKey(keyPath));
    }
    schedule.push_back(row);
  }
}

// Turns the parser's byte offset into a 1-based line number by counting newlines before it, with
// the offset clamped to the text. For "{\n\"a\":}" at offset 6 the count is 2.
int LineOfOffset(std::string_view text, int offset) {
  const std::size_t end = std::min(text.size(), static_cast<std::size_t>(std::max(offset, 0)));
  int line = 1;
  for (std::size_t i = 0; i < end; ++i)
    if (text[i] == '\n') ++line;
  return line;
}

}  // namespace

// Key order is the header, CustomerInfo, then Version, SavedAt and Comment taken from `info`
// rather than the document, then Lines and finally the cost data.
std::string DocumentToJson(const TMxEstimateObjectList& doc, const EstimateFileInfo& info) {
  JsonWriter w;
  w.BeginObject();
  WriteProperties(w, doc, HeaderProperties());
  w.Key("CustomerInfo");
  w.BeginObject();
  WriteProperties(w, doc.CustomerInfo(), CustomerProperties());
  w.EndObject();
  w.Key("Version");
  w.String(info.version);
  w.Key("SavedAt");
  w.String(info.savedAt);
  w.Key("Comment");
  w.String(info.comment);
  w.Key("Lines");
  w.BeginArray();
  for (int i = 0; i < doc.Count(); ++i) {
    const Line& line = doc.Items(i);
    w.BeginObject();
    WriteProperties(w, line, LineProperties());
    // Breakdown keys sit between a line's properties and "Pic", and "Pic" is always present, null
    // when empty.
    WriteLineCost(w, line.Breakdown());
    w.Key("Pic");
    WritePicture(w, line.Pic());
    w.EndObject();
  }
  w.EndArray();
  WriteDocumentCosts(w, doc);
  w.EndObject();
  return w.Take();
}

// Writes the amounts as stored in `doc`; no calculation happens here, so the document must already
// be recalculated.
std::string TotalsToJson(const TMxEstimateObjectList& doc) {
  JsonWriter w;
  w.BeginObject();
  w.Key("SubTotalPrice");
  WriteValue(w, doc.SubTotalPrice());
  w.Key("TotalTax");
  WriteValue(w, doc.TotalTax());
  w.Key("TotalPrice");
  WriteValue(w, doc.TotalPrice());
  w.Key("Lines");
  w.BeginArray();
  // One amount per line, in document order.
  for (int i = 0; i < doc.Count(); ++i) WriteValue(w, doc.Items(i).TotalPrice());
  w.EndArray();
  // The figures a qualified invoice states per rate.
  const TaxRateSummary byRate = TaxByRate(doc);
  w.Key("TaxByRate");
  w.BeginArray();
  // The rate entry appears only when ShowsRate holds and the taxless entry only with taxless
  // lines, so the array can be empty or hold two entries.
  if (byRate.ShowsRate()) {
    w.BeginObject();
    w.Key("Rate");
    WriteValue(w, byRate.rate);
    w.Key("Taxable");
    WriteValue(w, byRate.taxable);
    w.Key("Tax");
    WriteValue(w, byRate.tax);
    w.EndObject();
  }
  if (byRate.hasTaxless) {
    w.BeginObject();
    w.Key("Rate");
    w.String("taxless");
    w.Key("Amount");
    WriteValue(w, byRate.taxless);
    w.EndObject();
  }
  w.EndArray();
  w.EndObject();
  return w.Take();
}

JsonDocument DocumentFromJson(std::string_view json, const std::string& baseDir) {
  QJsonParseError parseError;
  const QJsonDocument parsed =
      QJsonDocument::fromJson(QByteArray(json.data(), static_cast<qsizetype>(json.size())), &parseError);
  // Syntax errors are reported by line number rather than by byte offset.
  if (parseError.error != QJsonParseError::NoError)
    throw Error(msg::JsonSyntax(LineOfOffset(json, parseError.offset), parseError.errorString().toStdString()));
  // Valid JSON whose top level is an array or a scalar is rejected.
  if (!parsed.isObject()) throw Error(msg::JsonNotObject());

  const QDir base(QString::fromStdString(baseDir));
  JsonDocument result;
  Doc& doc = result.doc;
  // The empty root path makes top-level keys appear bare in error paths.
  ReadProperties(parsed.object(), "", doc, HeaderProperties(),
                 [&](const QString& key, const QJsonValue& value, const std::string& path) {
                   if (key == "CustomerInfo") {
                     // No callback is passed, so any key outside the customer table fails.
                     ReadProperties(ReadObject(value, path), path, doc.CustomerInfo(), CustomerProperties());
                   } else if (key == "Version") {
                     ReadValue(value, path, Tag<std::string>{});  // checked; the writer writes its own
                   } else if (key == "SavedAt") {
                     result.savedAt = ReadValue(value, path, Tag<std::string>{});
                   } else if (key == "Comment") {
                     result.comment = ReadValue(value, path, Tag<std::string>{});
                   } else if (key == "CostRates") {
                     ReadCostRates(value, path, doc.Costs().rates);
                     // Set as soon as the key is present, even for an empty object, so the caller
                     // then keeps the document's rates rather than the settings'.
                     result.hasCostRates = true;
                   } else if (key == "Schedule") {
                     ReadSchedule(value, path, doc.Costs().schedule);
                   } else if (key == "Lines") {
                     if (!value.isArray()) throw Error(msg::WrongType(path, "配列"));
                     const QJsonArray lines = value.toArray();
                     // Lines are appended in array order, and their error paths use zero-based
                     // indices such as "Lines[0]".
                     for (qsizetype i = 0; i < lines.size(); ++i)
                       doc.Add(ReadLine(lines[i], path + "[" + std::to_string(i) + "]", base));
                   } else {
                     // Returning false makes ReadProperties report the key as unknown.
                     return false;
                   }
                   return true;
                 });
  return result;
}

}  // namespace qm::cli
