/*
 * Saves a document's cost breakdown as CP932 comma-separated records, each ended by CR LF, and
 * reads it back. The records are a format header, the estimate file's hash, every rate, one LINE
 * per document line with a breakdown, the schedule steps, and an END record that counts the
 * records before it. CostFileOf gathers a CostFile from a document, WriteCostFile turns it into
 * bytes, ReadCostFile checks and parses bytes back into a CostFile, and ApplyCostFile puts a read
 * file onto a document. A line is tied to the document by its position and its name, so a line
 * whose name no longer matches is dropped rather than attached to another line.
 */
#include "files/cost_file.h"

#include <algorithm>
#include <charconv>
#include <set>

#include "base/comma_text.h"
#include "base/cp932.h"
#include "base/error.h"

namespace qm {
namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr const char* kFormat = "QUILLMARK-COSTS";
constexpr const char* kVersion = "1";
constexpr const char* kEstimate = "ESTIMATE";
constexpr const char* kRate = "RATE";
constexpr const char* kLine = "LINE";
constexpr const char* kStep = "STEP";
constexpr const char* kEnd = "END";
// The hash must be exactly this many characters, each a lowercase hex digit, as IsHash checks.
constexpr std::size_t kHashDigits = 64;
// More lines than any document holds; keeps an index within int.
constexpr std::size_t kMaxIndexDigits = 9;

// Reasons a record is refused; the reader says which line.
class Refusal {
 public:
  explicit Refusal(std::string what) : what_(std::move(what)) {}
  const std::string& What() const { return what_; }

 private:
  std::string what_;
};

// A missing value is written as an empty field, which OptionalNumberField reads back as nullopt.
std::string OptionalText(const std::optional<Currency>& value) {
  return value ? value->ToDecimalText() : std::string();
}

// Texts that stay one field of one record.
void CheckCarried(const std::string& text, const std::string& where) {
  // The three-character view includes NUL. A CR or LF would split the record, and RecordLines
  // refuses any NUL, so such text is refused at save time instead of producing a file that cannot
  // be read back.
  if (text.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos)
    throw Error(where + "に改行などの制御文字があるため、材料費等を保存できません。");
}

std::string Record(const std::vector<std::string>& fields) {
  return cp932::EncodeOrThrow(JoinCSV(fields)) + std::string(kLineEnd);
}

Currency NumberField(const std::string& text) {
  const std::optional<Currency> value = Currency::TryParseDecimal(text);
  if (!value) throw Refusal("数値「" + text + "」を読めません");
  return *value;
}

std::optional<Currency> OptionalNumberField(const std::string& text) {
  if (text.empty()) return std::nullopt;
  return NumberField(text);
}

int IndexField(const std::string& text) {
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [at, problem] = std::from_chars(text.data(), end, value);
  // from_chars accepts a leading minus for int, hence the explicit '-' check. at != end refuses
  // trailing characters such as "12a", and nine digits cap the value at 999,999,999, below
  // INT_MAX.
  if (text.empty() || text.size() > kMaxIndexDigits || text.front() == '-' || problem != std::errc() || at != end)
    throw Refusal("行の番号「" + text + "」を読めません");
  return value;
}

bool IsHash(const std::string& text) {
  if (text.size() != kHashDigits) return false;
  for (char c : text)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

void ExpectFields(const std::vector<std::string>& fields, std::size_t count) {
  // fields.front() always exists here because ReadCostFile refuses an empty record before calling
  // ReadRecord.
  if (fields.size() != count)
    throw Refusal(fields.front() + " の項目が " + std::to_string(fields.size()) + " 個あります（" +
                  std::to_string(count) + " 個のはずです）");
}

// What the records read so far hold, and what has been seen for the checks.
struct Reading {
  CostFile file;
  bool hashSeen = false;
  std::set<std::string> ratesSeen;
  bool ended = false;
};

// `before` is the record's zero-based line number, which equals the count of records ahead of it,
// header included; END is checked against it.
void ReadRecord(const std::vector<std::string>& fields, std::size_t before, Reading& r) {
  if (r.ended) throw Refusal("END の後に続きがあります");
  const std::string& kind = fields.front();
  if (kind == kEstimate) {
    ExpectFields(fields, 2);
    if (r.hashSeen) throw Refusal("ESTIMATE が二つあります");
    if (!IsHash(fields[1])) throw Refusal("見積ファイルのハッシュ「" + fields[1] + "」を読めません");
    r.file.estimateHash = fields[1];
    r.hashSeen = true;
  } else if (kind == kRate) {
    ExpectFields(fields, 3);
    const std::vector<std::string>& keys = CostRateKeys();
    if (std::find(keys.begin(), keys.end(), fields[1]) == keys.end())
      throw Refusal("率の名前「" + fields[1] + "」を読めません");
    if (!r.ratesSeen.insert(fields[1]).second) throw Refusal("率 " + fields[1] + " が二つあります");
    if (!SetCostRateText(r.file.rates, fields[1], fields[2]))
      throw Refusal("率 " + fields[1] + " の値「" + fields[2] + "」を読めません");
  } else if (kind == kLine) {
    ExpectFields(fields, 8);
    CostFileLine line;
    line.index = IndexField(fields[1]);
    // Indices must strictly increase, so a repeated index is refused as well: 3 after 5 fails, and
    // so does 3 after 3.
    if (!r.file.lines.empty() && line.index <= r.file.lines.back().index)
      throw Refusal("行の番号 " + fields[1] + " が前の行の番号より大きくありません");
    line.name = fields[2];
    line.cost.trade = fields[3];
    const std::optional<CostKind> costKind = CostKindFromKey(fields[4]);
    if (!costKind) throw Refusal("費目「" + fields[4] + "」を読めません");
    line.cost.kind = *costKind;
    line.cost.materialPrice = OptionalNumberField(fields[5]);
    line.cost.laborPrice = OptionalNumberField(fields[6]);
    line.cost.laborDays = OptionalNumberField(fields[7]);
    r.file.lines.push_back(std::move(line));
  } else if (kind == kStep) {
    ExpectFields(fields, 4);
    r.file.schedule.push_back({fields[1], NumberField(fields[2]), NumberField(fields[3])});
  } else if (kind == kEnd) {
    ExpectFields(fields, 2);
    if (fields[1] != std::to_string(before))
      throw Refusal("END の記録数 " + fields[1] + " が実際の " + std::to_string(before) + " と合いません");
    r.ended = true;
  } else {
    throw Refusal("記録の種類「" + kind + "」を読めません");
  }
}

// The records of the file: every line ended by CR LF, none holding another line end.
std::vector<std::string_view> RecordLines(std::string_view bytes) {
  if (bytes.find('\0') != std::string_view::npos) throw Error("NUL 文字があります。");
  // Empty input fails here too, so lines.front() in ReadCostFile always exists.
  if (!bytes.ends_with(kLineEnd)) throw Error("ファイルが途中で終わっています。");
  std::vector<std::string_view> lines;
  for (std::size_t from = 0; from < bytes.size();) {
    // Because the bytes end with CR LF, find always succeeds. For "A\rB\r\n" the single line
    // "A\rB" holds a lone CR and is refused.
    const std::size_t end = bytes.find(kLineEnd, from);
    const std::string_view line = bytes.substr(from, end - from);
    if (line.find_first_of("\r\n") != std::string_view::npos)
      throw Error(std::to_string(lines.size() + 1) + " 行目に CR LF 以外の改行があります。");
    lines.push_back(line);
    from = end + kLineEnd.size();
  }
  return lines;
}

}  // namespace

CostFile CostFileOf(const TMxEstimateObjectList& doc, std::string estimateHash) {
  CostFile file;
  file.estimateHash = std::move(estimateHash);
  file.rates = doc.Costs().rates;
  file.schedule = doc.Costs().schedule;
  for (int i = 0; i < doc.Count(); ++i) {
    const TMxEstimateObject& line = doc.Items(i);
    // Only lines with a breakdown are stored; the index is the line's position and the name is
    // kept so ApplyCostFile can check the match.
    if (!line.Breakdown().Empty()) file.lines.push_back({i, line.Name(), line.Breakdown()});
  }
  return file;
}

std::string WriteCostFile(const CostFile& file) {
  std::string out = Record({kFormat, kVersion}) + Record({kEstimate, file.estimateHash});
  // The header and the ESTIMATE record; END later states the running total.
  std::size_t records = 2;
  for (const std::string& key : CostRateKeys()) {
    out += Record({kRate, key, CostRateText(file.rates, key)});
    ++records;
  }
  for (const CostFileLine& line : file.lines) {
    const std::string where = std::to_string(line.index + 1) + " 行目の";
    CheckCarried(line.name, where + "品名");
    CheckCarried(line.cost.trade, where + "工種");
    out += Record({kLine, std::to_string(line.index), line.name, line.cost.trade, CostKindKey(line.cost.kind),
                   OptionalText(line.cost.materialPrice), OptionalText(line.cost.laborPrice),
                   OptionalText(line.cost.laborDays)});
    ++records;
  }
  for (const ScheduleRow& row : file.schedule) {
    CheckCarried(row.step, "工程「" + row.step + "」");
    out += Record({kStep, row.step, row.prepDays.ToDecimalText(), row.workDays.ToDecimalText()});
    ++records;
  }
  return out + Record({kEnd, std::to_string(records)});
}

CostFile ReadCostFile(std::string_view bytes, const CostRates& baseRates) {
  const std::vector<std::string_view> lines = RecordLines(bytes);
  const std::vector<std::string> head = SplitCommaText(cp932::Decode(lines.front()));
  if (head.empty() || head.front() != kFormat) throw Error("材料費等ファイルの形式ではありません。");
  // The header must be exactly two fields, the format name and this version; any other version is
  // named in the refusal.
  if (head.size() != 2 || head[1] != kVersion)
    throw Error("材料費等ファイルの版「" + (head.size() > 1 ? head[1] : std::string()) + "」は読めません。");
  Reading r;
  // The rates start from baseRates, so a rate key absent from the file keeps its base value.
  r.file.rates = baseRates;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::vector<std::string> fields = SplitCommaText(cp932::Decode(lines[i]));
    try {
      if (fields.empty()) throw Refusal("空の行です");
      ReadRecord(fields, i, r);
    } catch (const Refusal& refusal) {
      throw Error(std::to_string(i + 1) + " 行目: " + refusal.What() + "。");
    }
  }
  // This catches a file cut off at a record boundary before its END record.
  if (!r.ended) throw Error("ファイルが途中で終わっています。");
  // An END record without an ESTIMATE record still fails here.
  if (!r.hashSeen) throw Error("見積ファイルのハッシュ（ESTIMATE）がありません。");
  return std::move(r.file);
}

CostFileMatch ApplyCostFile(const CostFile& file, TMxEstimateObjectList& doc) {
  CostFileMatch match;
  // The rates and schedule are replaced whole, even when some lines are dropped.
  doc.Costs().rates = file.rates;
  doc.Costs().schedule = file.schedule;
  for (const CostFileLine& line : file.lines) {
    // An index read from a file is never negative because IndexField refuses '-'. The name must
    // match exactly, otherwise the line counts as dropped.
    if (line.index < doc.Count() && doc.Items(line.index).Name() == line.name) {
      doc.Items(line.index).SetBreakdown(line.cost);
      ++match.kept;
    } else {
      ++match.dropped;
    }
  }
  return match;
}

}  // namespace qm
