/*
 * Turns archived invoices and payments into journal entries and writes them as import files in one
 * of three formats. SaleEntry, ReversalEntry and PaymentEntry build a format-neutral JournalEntry
 * of debit and credit lines, using the account texts from JournalSettings. WriteJournal then
 * passes each entry to the chosen format's writer, which appends fields to Rows. Rows joins the
 * fields as CSV with CR LF and encodes the whole text to CP932 only at the end. WriteFreee ignores
 * the lines, restates the entry's parts or payment amounts, and negates them when the entry is
 * reversing.
 */
#include "money/journal.h"

#include <QString>

#include <algorithm>

#include "base/comma_text.h"
#include "base/cp932.h"
#include "print/document_kinds.h"

namespace qm::money {
namespace {

// The journal's own words, in one place.
namespace words {
inline constexpr const char* kReversal = "訂正取消 ";
inline constexpr const char* kPayment = "入金 ";
inline constexpr const char* kPaymentReversal = "入金取消 ";
inline constexpr const char* kNo = "No.";
inline constexpr const char* kFreeeIncome = "収入";
inline constexpr const char* kFreeeExpense = "支出";
inline constexpr const char* kFreeeTaxIncluded = "内税";
inline constexpr const char* kFreeeTaxExcluded = "外税";
inline constexpr const char* kMfQualified = "適格";
inline constexpr const char* kYayoiAdjust = "no";
}  // namespace words

// Dates are written as yyyy/MM/dd in every format.
std::string DateText(const QDate& d) { return d.toString("yyyy/MM/dd").toStdString(); }
std::string AmountText(Currency v) { return v.ToDecimalText(); }
// An absent tax prints as an empty field, as on the debit side of a sale and on every payment
// line.
std::string TaxText(const std::optional<Currency>& v) { return v ? v->ToDecimalText() : std::string(); }

// "請求書 No.12 山田建設": the slip number left out when there is none.
std::string SlipMemo(const std::string& what, const std::string& slipNo, const std::string& customer) {
  // A part is preceded by a space only when something comes before it: ("", "12", "") gives
  // "No.12".
  std::string memo = what;
  if (!slipNo.empty()) memo += std::string(memo.empty() ? "" : " ") + words::kNo + slipNo;
  if (!customer.empty()) memo += (memo.empty() ? "" : " ") + customer;
  return memo;
}

const std::string& TaxCategoryText(const RateFigures& part, const JournalSettings& s) {
  // Taxless parts and the Outside category both take the taxTaxless text. Only taxed parts use the
  // standard or reduced text.
  if (part.taxless || part.category == TaxCategory::Outside) return s.taxTaxless;
  return part.category == TaxCategory::Reduced ? s.taxReduced : s.taxStandard;
}

std::string CustomerSub(const std::string& customer, const JournalSettings& s) {
  return s.customerSubAccount ? customer : std::string();
}

// Transfer and Other fall through to the deposit account.
const std::string& DepositAccountOf(PayMethod method, const JournalSettings& s) {
  switch (method) {
    case PayMethod::Cash: return s.cashAccount;
    case PayMethod::Offset: return s.offsetAccount;
    case PayMethod::Transfer:
    case PayMethod::Other: break;
  }
  return s.depositAccount;
}

JournalEntry Swapped(JournalEntry e) {
  // Swapping whole sides moves the account, sub-account, tax category, amount, tax and qualified
  // flag together, so the swapped line mirrors the original.
  for (JournalLine& line : e.lines) std::swap(line.debit, line.credit);
  return e;
}

// Rows of one import file: fields joined by commas, lines ended by CR LF, then CP932.
class Rows {
 public:
  // Encoding waits for Bytes, so a character with no CP932 form throws for the whole file rather
  // than for a single row.
  void Add(const std::vector<std::string>& fields) { text_ += JoinCSV(fields) + "\r\n"; }
  // Nothing leaves in CP932 silently changed: a text without a form is refused by name.
  std::string Bytes() const { return cp932::EncodeOrThrow(text_); }

 private:
  std::string text_;
};

// 弥生会計: 25 columns, no heading; 2000 a one-line entry, 2110 / 2100 / 2101 the first,
// middle and last lines of a longer one.
void WriteYayoi(Rows& rows, const JournalEntry& e) {
  const std::size_t n = e.lines.size();
  for (std::size_t i = 0; i < n; ++i) {
    const JournalLine& line = e.lines[i];
    // Three lines get 2110, 2100 and 2101; two lines get 2110 and 2101.
    const char* flag = n == 1 ? "2000" : i == 0 ? "2110" : i + 1 == n ? "2101" : "2100";
    // Each side fills six columns: the account and sub-account cut to kYayoiNameBytes, an empty
    // department, then the tax category, amount and tax. The last three are blank for an empty
    // side.
    const auto side = [](const JournalSide& s, std::vector<std::string>& out) {
      out.push_back(CutToBytes(s.account, kYayoiNameBytes));
      out.push_back(CutToBytes(s.sub, kYayoiNameBytes));
      out.push_back("");  // 部門
      out.push_back(s.Empty() ? "" : s.taxCategory);
      out.push_back(s.Empty() ? "" : AmountText(s.amount));
      out.push_back(s.Empty() ? "" : TaxText(s.tax));
    };
    // Four leading columns, six per side and nine trailing columns make 25.
    std::vector<std::string> f = {flag, "", "", DateText(e.date)};
    side(line.debit, f);
    side(line.credit, f);
    // The memo and the entry key are cut to their byte limits; the other trailing fields are
    // fixed.
    f.insert(f.end(), {CutToBytes(e.memo, kYayoiMemoBytes), "", "", "0", "", CutToBytes(e.key, kYayoiNoteBytes), "0",
                       "0", words::kYayoiAdjust});
    rows.Add(f);
  }
}

// freee 会計: a sale is a 収入 row per tax category under one 管理番号, left open. freee
// keeps that transaction as the customer's receivable until rows naming its 管理番号 with
// 決済日, 決済口座 and 決済金額 settle it, so a payment is such a settlement row of its
// sale rather than a transfer of its own: the receivable goes down as the money comes in.
// A fee the customer deducted settles the sale as well and is a 支出 row paid from the
// same account. A reversal or a reversing payment states the same rows negated.
const char* kFreeeHeading[] = {"収支区分", "管理番号", "発生日", "決済期日", "取引先コード", "取引先", "勘定科目",
                               "税区分", "金額", "税計算区分", "税額", "備考", "品目", "部門", "メモタグ",
                               "セグメント1", "セグメント2", "セグメント3", "決済日", "決済口座", "決済金額"};

struct FreeeRow {
  // Every row starts as an income row. Fields places the members into the 21 heading columns,
  // leaves the unused ones blank, and cuts the partner and memo to their byte limits.
  std::string kind = words::kFreeeIncome, number, date, partnerCode, partner, account, tax, amount, taxMode, taxAmount,
              memo, settledOn, settlement, settled;
  std::vector<std::string> Fields() const {
    return {kind, number, date, "", partnerCode, CutToBytes(partner, kFreeePartnerBytes), account, tax, amount, taxMode,
            taxAmount, CutToBytes(memo, kFreeeMemoBytes), "", "", "", "", "", "", settledOn, settlement, settled};
  }
};

// Sale 42 gives "S42". The prefixes S, R and P keep sale, reversal and payment numbers apart.
std::string FreeeNumber(char prefix, std::int64_t id) { return prefix + std::to_string(id); }

void WriteFreee(Rows& rows, const JournalEntry& e, const JournalSettings& s) {
  // Rows here have no debit or credit sides to swap, so a reversing entry negates each figure
  // instead.
  const auto sign = [&](Currency v) { return e.reversing ? -v : v; };
  FreeeRow base;
  base.partnerCode = e.customerCode;
  base.partner = e.customer;
  base.memo = e.memo;
  if (e.kind != EntryKind::Payment) {
    // A reversal gets its own R number. A sale and the settlement rows of its payments share the S
    // number.
    base.number = FreeeNumber(e.kind == EntryKind::Sale ? 'S' : 'R', e.sale);
    base.date = DateText(e.date);
    for (const RateFigures& part : e.parts) {
      // A part with a zero gross amount gives no row, matching the parts SaleEntry skips.
      if (part.Gross().IsZero()) continue;
      FreeeRow r = base;
      r.account = s.salesCredit;
      r.tax = TaxCategoryText(part, s);
      // With tax-included books the amount is the gross, otherwise the net. The tax amount is the
      // part's tax either way.
      r.amount = AmountText(sign(s.taxIncludedBooks ? part.Gross() : part.Net()));
      r.taxMode = s.taxIncludedBooks ? words::kFreeeTaxIncluded : words::kFreeeTaxExcluded;
      r.taxAmount = AmountText(sign(part.tax));
      rows.Add(r.Fields());
    }
    return;
  }
  const std::string settlement = e.method == PayMethod::Cash ? s.freeeCashSettlement : s.freeeSettlement;
  FreeeRow settle = base;
  // The settlement row names the sale's number and date, then the payment date, the account and
  // the amount plus the fee as settled. A payment of 9,560 with a 440 fee settles 10,000.
  settle.number = FreeeNumber('S', e.sale);
  settle.date = DateText(e.saleDate);
  settle.settledOn = DateText(e.date);
  settle.settlement = settlement;
  settle.settled = AmountText(sign(e.amount + e.fee));
  rows.Add(settle.Fields());
  // Without a fee, the settlement row is the only row.
  if (e.fee.IsZero()) return;
  // The fee becomes an expense row under the payment's P number, settled at once from the same
  // account.
  FreeeRow fee = base;
  fee.kind = words::kFreeeExpense;
  fee.number = FreeeNumber('P', e.payment);
  fee.date = DateText(e.date);
  fee.account = s.feeAccount;
  fee.tax = s.taxFee;
  fee.amount = AmountText(sign(e.fee));
  fee.taxMode = words::kFreeeTaxIncluded;
  fee.settledOn = fee.date;
  fee.settlement = settlement;
  fee.settled = fee.amount;
  rows.Add(fee.Fields());
}

// マネーフォワード クラウド会計: 27 columns under a heading; the lines of one entry share
// its 取引No.
const char* kMfHeading[] = {"取引No", "取引日", "借方勘定科目", "借方補助科目", "借方部門", "借方取引先", "借方税区分",
                            "借方インボイス", "借方金額(円)", "借方税額", "貸方勘定科目", "貸方補助科目", "貸方部門",
                            "貸方取引先", "貸方税区分", "貸方インボイス", "貸方金額(円)", "貸方税額", "摘要",
                            "仕訳メモ", "タグ", "MF仕訳タイプ", "決算整理仕訳", "作成日時", "作成者",
                            "最終更新日時", "最終更新者"};

void WriteMf(Rows& rows, const JournalEntry& e, int number) {
  for (const JournalLine& line : e.lines) {
    const auto side = [](const JournalSide& s, std::vector<std::string>& out) {
      // Eight columns per side. The qualified flag marks the credit side of a sale whose record
      // carries a registration number.
      out.push_back(CutToBytes(s.account, kMfNameBytes));
      out.push_back(CutToBytes(s.sub, kMfNameBytes));
      out.push_back("");  // 部門
      out.push_back("");  // 取引先: the customer is the sub-account
      out.push_back(s.Empty() ? "" : s.taxCategory);
      out.push_back(s.qualified ? words::kMfQualified : "");
      out.push_back(s.Empty() ? "" : AmountText(s.amount));
      out.push_back(s.Empty() ? "" : TaxText(s.tax));
    };
    // The number is per entry, so all lines of one entry share it. The 2 leading fields, 16 side
    // fields, memo and key make 20 fields, which resize pads to the heading's 27.
    std::vector<std::string> f = {std::to_string(number), DateText(e.date)};
    side(line.debit, f);
    side(line.credit, f);
    f.push_back(CutToBytes(e.memo, kMfMemoBytes));
    f.push_back(e.key);
    f.resize(std::size(kMfHeading));
    rows.Add(f);
  }
}

}  // namespace

// These keys are what FindFormat matches. An unlisted value falls back to "yayoi".
const char* FormatKey(JournalFormat format) {
  switch (format) {
    case JournalFormat::Yayoi: return "yayoi";
    case JournalFormat::Freee: return "freee";
    case JournalFormat::MoneyForward: return "mf";
  }
  return "yayoi";
}

const char* FormatCaption(JournalFormat format) {
  switch (format) {
    case JournalFormat::Yayoi: return "弥生会計";
    case JournalFormat::Freee: return "freee 会計";
    case JournalFormat::MoneyForward: return "マネーフォワード クラウド会計";
  }
  return "";
}

const std::vector<JournalFormat>& JournalFormats() {
  static const std::vector<JournalFormat> all = {JournalFormat::Yayoi, JournalFormat::Freee,
                                                 JournalFormat::MoneyForward};
  return all;
}

std::optional<JournalFormat> FindFormat(std::string_view key) {
  for (const JournalFormat f : JournalFormats())
    if (key == FormatKey(f)) return f;
  return std::nullopt;
}

std::string CutToBytes(const std::string& text, std::size_t bytes) {
  // Returns the text unchanged when it fits. Otherwise it walks the text one character at a time,
  // keeping a surrogate pair together, and stops before the first character that would pass the
  // limit. With a limit of 5, "あいう" at two bytes each gives "あい".
  if (cp932::ByteLength(text) <= bytes) return text;
  const QString q = QString::fromStdString(text);
  std::string out;
  std::size_t used = 0;
  for (qsizetype i = 0; i < q.size();) {
    const qsizetype n = q.at(i).isHighSurrogate() && i + 1 < q.size() ? 2 : 1;
    const std::string ch = q.mid(i, n).toStdString();
    const std::size_t len = cp932::ByteLength(ch);
    if (used + len > bytes) break;
    out += ch;
    used += len;
    i += n;
  }
  return out;
}

std::vector<RateFigures> SalePartsOf(const archive::IssuedRecord& record) {
  // A record that kept no per-rate figures is booked as one tax-included part: Standard when any
  // tax was charged, Outside otherwise.
  if (!record.rates.empty()) return record.rates;
  RateFigures whole;
  whole.amount = record.total;
  whole.tax = record.tax;
  whole.included = true;
  whole.category = record.tax.Raw() > 0 ? TaxCategory::Standard : TaxCategory::Outside;
  whole.taxless = whole.category == TaxCategory::Outside;
  return {whole};
}

QDate BookingDate(const archive::IssuedRecord& record) {
  // The slip date when it is valid, else the day of issue.
  return record.slipDate.isValid() ? record.slipDate : record.issuedAt.date();
}

JournalEntry SaleEntry(const archive::IssuedRecord& r, const JournalSettings& s) {
  JournalEntry e;
  // Keys differ by prefix and id ("sale:7", "reversal:7", "payment:3"), so a sale and its reversal
  // never share a key.
  e.key = "sale:" + std::to_string(r.id);
  e.kind = EntryKind::Sale;
  e.date = BookingDate(r);
  e.memo = SlipMemo(KindOf(r.kind).name, r.slipNo, r.customer);
  e.customer = r.customer;
  e.customerCode = r.customerCode;
  e.parts = SalePartsOf(r);
  e.sale = r.id;
  e.saleDate = e.date;
  const bool qualified = !r.registNo.empty();
  for (const RateFigures& part : e.parts) {
    if (part.Gross().IsZero()) continue;
    const bool taxed = !part.taxless && part.category != TaxCategory::Outside;
    JournalLine line;
    // Debit and credit carry the same gross amount, so each line balances. The debit uses the
    // taxOutside text and no tax; the credit uses the part's category and, when taxed, its tax.
    line.debit = {s.salesDebit, CustomerSub(r.customer, s), s.taxOutside, part.Gross(), std::nullopt, false};
    line.credit = {s.salesCredit, "", TaxCategoryText(part, s), part.Gross(),
                   taxed ? std::optional<Currency>(part.tax) : std::nullopt, qualified};
    e.lines.push_back(line);
  }
  return e;
}

JournalEntry ReversalEntry(const archive::IssuedRecord& earlier, const archive::IssuedRecord& correcting,
                           const JournalSettings& s) {
  // The earlier sale's lines are restated with sides swapped and dated by the correcting record.
  // The sale id and sale date stay those of the earlier record.
  JournalEntry e = Swapped(SaleEntry(earlier, s));
  e.key = "reversal:" + std::to_string(earlier.id);
  e.kind = EntryKind::Reversal;
  e.date = BookingDate(correcting);
  e.memo = words::kReversal + e.memo;
  e.reversing = true;
  return e;
}

JournalEntry PaymentEntry(const Payment& p, const QDate& saleDate, const JournalSettings& s) {
  JournalEntry e;
  e.key = "payment:" + std::to_string(p.id);
  e.kind = EntryKind::Payment;
  e.date = p.date;
  e.reversing = p.reverses.has_value();
  e.memo = SlipMemo(std::string(e.reversing ? words::kPaymentReversal : words::kPayment) + MethodCaption(p.method),
                    p.slipNo, p.customer);
  e.customer = p.customer;
  e.customerCode = p.customerCode;
  e.sale = p.receivable;
  e.saleDate = saleDate;
  e.payment = p.id;
  // A reversal holds the negated figures; its entry states them positive, sides swapped.
  e.amount = p.amount.Raw() < 0 ? -p.amount : p.amount;
  e.fee = p.fee.Raw() < 0 ? -p.fee : p.fee;
  e.method = p.method;
  JournalLine money;
  // The money received is debited and the receivable is credited with amount plus fee. The fee
  // line adds its debit, so the sides agree: 9,560 + 440 debit against 10,000 credit.
  money.debit = {DepositAccountOf(p.method, s), "", s.taxOutside, e.amount, std::nullopt, false};
  money.credit = {s.salesDebit, CustomerSub(p.customer, s), s.taxOutside, e.amount + e.fee, std::nullopt, false};
  e.lines.push_back(money);
  if (!e.fee.IsZero()) {
    JournalLine fee;
    fee.debit = {s.feeAccount, "", s.taxFee, e.fee, std::nullopt, false};
    e.lines.push_back(fee);
  }
  // A reversing payment swaps every line, so it credits the money account and debits the
  // receivable.
  return e.reversing ? Swapped(e) : e;
}

EntryTotals TotalsOf(const JournalEntry& entry) {
  EntryTotals t;
  for (const JournalLine& line : entry.lines) {
    // Only sides that are not empty add to the totals.
    if (!line.debit.Empty()) t.debit += line.debit.amount;
    if (!line.credit.Empty()) t.credit += line.credit.amount;
  }
  return t;
}

std::string WriteJournal(JournalFormat format, const std::vector<JournalEntry>& entries,
                         const JournalSettings& settings) {
  Rows rows;
  switch (format) {
    case JournalFormat::Yayoi:
      for (const JournalEntry& e : entries) WriteYayoi(rows, e);
      break;
    case JournalFormat::Freee:
      // The second and third formats start with their heading row; WriteYayoi's rows have none.
      rows.Add({std::begin(kFreeeHeading), std::end(kFreeeHeading)});
      for (const JournalEntry& e : entries) WriteFreee(rows, e, settings);
      break;
    case JournalFormat::MoneyForward: {
      rows.Add({std::begin(kMfHeading), std::end(kMfHeading)});
      int number = 0;
      // Entries are numbered from 1 in the order given.
      for (const JournalEntry& e : entries) WriteMf(rows, e, ++number);
      break;
    }
  }
  // Encoding happens once here and throws for a text CP932 cannot hold, so no partial file is
  // returned.
  return rows.Bytes();
}

}  // namespace qm::money
