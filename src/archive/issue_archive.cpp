/*
 * Keeps a copy of every issued document as a PDF under the data folder, with a SQLite index
 * holding one row per issue in `issued` and one per later entry (payment, due-date change and the
 * like) in `entries`. Archive and Append each write inside a BEGIN IMMEDIATE transaction. They
 * number the row one past the table's sequence, link it to LastHash and store the SHA-256 of its
 * Canonical text. The readers fill whole rows through RecordOf and EntryOf, or the narrower list
 * rows through ListedOf, and ChainIds narrows lists to correction chains. Verify re-reads both
 * tables, walks them with CheckChain, re-hashes each PDF, then scans the folder for PDFs no record
 * names.
 */
#include "archive/issue_archive.h"

#include "archive/archive_chain.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>
#include <atomic>
#include <set>

#include <openssl/evp.h>

#include "base/atomic_file.h"
#include "base/comma_text.h"
#include "base/cp932.h"
#include "base/error.h"

namespace qm::archive {
namespace {

// The exact text shapes stored in the index; DateOf and DateTimeOf parse only these, so changing
// either format also means changing those readers.
constexpr const char* kTimeFormat = "yyyy-MM-dd HH:mm:ss";
constexpr const char* kDateFormat = "yyyy-MM-dd";

using namespace verify_reason;

QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QVariant& v) { return v.toString().toStdString(); }

// Works byte by byte, so the bytes of multi-byte UTF-8 characters are kept. For example, "A/B:
// Co." becomes "A_B_ Co.", and the trailing dot is then dropped, giving "A_B_ Co".
std::string FileSafe(const std::string& text) {
  // Characters no file system of the user's takes, and control characters, become "_".
  std::string out;
  for (const char c : text) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x20 || b == 0x7F || std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos) out += '_';
    else out += c;
  }
  // No leading or trailing blanks or dots, and not so long that the name passes the limit.
  QString q = QString::fromStdString(out).trimmed();
  while (q.startsWith('.')) q.remove(0, 1);
  while (q.endsWith('.')) q.chop(1);
  // The cut is at 40 UTF-16 units of the cleaned text, made after trimming.
  q = q.trimmed().left(40);
  // A name that is empty, or made only of blanks and dots, gets a fixed placeholder, so the file
  // name never has an empty customer part.
  return q.isEmpty() ? std::string("名称なし") : q.toStdString();
}

std::string DatePart(const QDate& date) { return date.toString("yyyyMMdd").toStdString(); }

std::string Qerror(const QSqlQuery& q) { return q.lastError().text().toStdString(); }

}  // namespace

// These texts are what the `via` column stores, and FindVia reads them back. A value outside the
// three cases is written as "pdf".
const char* ViaName(IssueVia via) {
  switch (via) {
    case IssueVia::Print: return "print";
    case IssueVia::Pdf: return "pdf";
    case IssueVia::Qm: return "qm";
  }
  return "pdf";
}

// Unknown text gives nullopt. RecordOf then reads the record as Pdf.
std::optional<IssueVia> FindVia(std::string_view name) {
  for (const IssueVia v : {IssueVia::Print, IssueVia::Pdf, IssueVia::Qm})
    if (name == ViaName(v)) return v;
  return std::nullopt;
}

bool IsArchivedKind(TChartType kind) {
  return UsesEstimateDialog(kind) || kind == TChartType::tcRyosyu || kind == TChartType::tcGoukeiSeikyu;
}

// Parts in order: slip date as yyyyMMdd, cleaned customer, total, kind name, record id. The id
// comes last, after the last "_", and Verify reads it back from there to tell whose a stray PDF
// is. It also makes each archived name unique.
std::string IssuedFileName(const QDate& slipDate, const std::string& customer, Currency total, TChartType kind,
                           std::int64_t id) {
  return DatePart(slipDate) + "_" + FileSafe(customer) + "_" + total.ToDecimalText() + "_" + KindOf(kind).name + "_" +
         std::to_string(id) + ".pdf";
}

// A suggested name for the user's own output: kind, then the customer only when it is not blank,
// then the date only when it is valid. It carries no id, so two issues can get the same name.
std::string OutputFileName(const IssueFacts& facts) {
  std::string name = KindOf(facts.kind).name;
  if (!QString::fromStdString(facts.customer).trimmed().isEmpty()) name += "_" + FileSafe(facts.customer);
  if (facts.slipDate.isValid()) name += "_" + DatePart(facts.slipDate);
  return name + ".pdf";
}

namespace {

// SHA-256 through libcrypto, which uses the processor's SHA instructions where it has them:
// verifying an archive of some thousand PDFs is as quick as reading them.
class Sha256 {
 public:
  // Any libcrypto failure, here or in Add and Hex, is thrown as Error, so callers never get a
  // partial digest.
  Sha256() : ctx_(EVP_MD_CTX_new()) {
    if (!ctx_ || EVP_DigestInit_ex(ctx_, EVP_sha256(), nullptr) != 1) throw Error("SHA-256 を計算できません");
  }
  ~Sha256() { EVP_MD_CTX_free(ctx_); }
  // The object owns the context and frees it once, so copies are forbidden.
  Sha256(const Sha256&) = delete;
  Sha256& operator=(const Sha256&) = delete;

  void Add(const void* data, std::size_t size) {
    if (EVP_DigestUpdate(ctx_, data, size) != 1) throw Error("SHA-256 を計算できません");
  }
  // Finalizes the context, so each object yields one digest. The output is lowercase hex, two
  // characters per byte, which is 64 for SHA-256.
  std::string Hex() {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (EVP_DigestFinal_ex(ctx_, digest, &size) != 1) throw Error("SHA-256 を計算できません");
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < size; ++i) {
      // High nibble first, then the low one.
      out += kHex[digest[i] >> 4];
      out += kHex[digest[i] & 15];
    }
    return out;
  }

 private:
  EVP_MD_CTX* ctx_;
};

// The SHA-256 of a file; nullopt when it cannot be read.
std::optional<std::string> FileSha256(const std::string& path) {
  QFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  Sha256 sha;
  // Reads in 256 KiB chunks (1 << 18 bytes), so a large PDF is never held whole in memory.
  std::vector<char> buffer(1 << 18);
  for (;;) {
    const qint64 n = file.read(buffer.data(), static_cast<qint64>(buffer.size()));
    // A read error part way through gives nullopt, like a file that cannot be opened, so Verify
    // reports it as a missing PDF.
    if (n < 0) return std::nullopt;
    if (n == 0) break;
    sha.Add(buffer.data(), static_cast<std::size_t>(n));
  }
  return sha.Hex();
}

}  // namespace

std::string Sha256Hex(std::string_view bytes) {
  Sha256 sha;
  sha.Add(bytes.data(), bytes.size());
  return sha.Hex();
}

// ---------------------------------------------------------------------------------

struct IssueArchive::Db {
  QString name;
  QSqlDatabase db;
  ~Db() {
    // The handle is dropped before the name is removed, so no QSqlDatabase of this connection is
    // still alive when Qt removes it.
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(name);
  }
};

namespace {

// The archive's paths are made from the folder's absolute path, so that what a record
// names does not depend on how the data folder was given.
std::string AbsoluteRoot(const DataFolder& folder) {
  // The result always ends in "/", so "issued/" and a record's relative `file` can simply be
  // appended to it.
  const std::string root = QDir::cleanPath(QDir(Q(folder.Root())).absolutePath()).toStdString();
  return root.ends_with('/') ? root : root + "/";
}

}  // namespace

// Records store paths such as "issued/<year>/<name>.pdf" relative to dataRoot_; folder_ is the
// same "issued/" folder as an absolute path.
IssueArchive::IssueArchive(const DataFolder& folder, const Clock& clock)
    : folder_(AbsoluteRoot(folder) + "issued/"), dataRoot_(AbsoluteRoot(folder)), clock_(clock) {}

IssueArchive::~IssueArchive() = default;

std::string IssueArchive::FolderPath() const { return folder_; }
std::string IssueArchive::IndexPath() const { return folder_ + "issued.sqlite"; }

// Opens lazily on first use and caches the connection in db_ until Close. Every other member
// reaches the database through here, so the schema and the rates migration are in place before any
// query runs.
IssueArchive::Db& IssueArchive::Open() const {
  if (db_) return *db_;
  EnsureFolder(folder_);
  // Each connection gets its own Qt name from a process-wide counter, so two IssueArchive objects
  // never share or remove each other's connection.
  static std::atomic<unsigned> counter{0};
  auto db = std::make_unique<Db>();
  db->name = QStringLiteral("qm-issued-%1").arg(counter.fetch_add(1));
  db->db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), db->name);
  db->db.setDatabaseName(Q(IndexPath()));
  // Another copy of the program may be issuing at the same moment.
  db->db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
  // The busy timeout is given in milliseconds, so a writer in another process is waited on for ten
  // seconds before a query fails.
  if (!db->db.open())
    throw Error("発行控えの索引 " + IndexPath() + " を開けません（" + db->db.lastError().text().toStdString() + "）");
  QSqlQuery q(db->db);
  for (const char* sql : {
           "PRAGMA synchronous=FULL",
           "CREATE TABLE IF NOT EXISTS issued ("
           " id INTEGER PRIMARY KEY AUTOINCREMENT, issued_at TEXT NOT NULL, slip_date TEXT NOT NULL,"
           " kind INTEGER NOT NULL, slip_no TEXT NOT NULL, customer TEXT NOT NULL, customer_code TEXT NOT NULL,"
           " total INTEGER NOT NULL, tax INTEGER NOT NULL, regist_no TEXT NOT NULL, via TEXT NOT NULL,"
           " target TEXT NOT NULL, source TEXT NOT NULL, file TEXT NOT NULL, sha256 TEXT NOT NULL,"
           " corrects INTEGER, previous TEXT NOT NULL, hash TEXT NOT NULL)",
           "CREATE INDEX IF NOT EXISTS issued_slip_date ON issued (slip_date)",
           "CREATE INDEX IF NOT EXISTS issued_total ON issued (total)",
           "CREATE INDEX IF NOT EXISTS issued_kind_slip ON issued (kind, slip_no)",
           "CREATE INDEX IF NOT EXISTS issued_corrects ON issued (corrects)",
           "CREATE TABLE IF NOT EXISTS entries ("
           " id INTEGER PRIMARY KEY AUTOINCREMENT, at TEXT NOT NULL, after_id INTEGER NOT NULL, type TEXT NOT NULL,"
           " record INTEGER, date TEXT NOT NULL, amount INTEGER NOT NULL, fee INTEGER NOT NULL, method TEXT NOT NULL,"
           " memo TEXT NOT NULL, reverses INTEGER, keys TEXT NOT NULL, previous TEXT NOT NULL, hash TEXT NOT NULL)",
           "CREATE INDEX IF NOT EXISTS entries_record ON entries (record)",
           // Covers the payments' sums per record that every list of receivables reads.
           "CREATE INDEX IF NOT EXISTS entries_sums ON entries (type, record, amount, fee)",
       })
    if (!q.exec(QString::fromLatin1(sql)))
      throw Error("発行控えの索引 " + IndexPath() + " を使えません（" + Qerror(q) + "）");
  // An index made before records kept their per-rate figures gains the column; its
  // records read with none and keep their hashes.
  bool hasRates = false;
  // Column 1 of table_info is the column name.
  q.exec(QStringLiteral("PRAGMA table_info(issued)"));
  while (q.next()) hasRates = hasRates || q.value(1).toString() == QLatin1String("rates");
  // The empty default gives old rows no rates. RatesOf reads that as no figures, and Canonical
  // hashes such a record as it was first hashed.
  if (!hasRates && !q.exec(QStringLiteral("ALTER TABLE issued ADD COLUMN rates TEXT NOT NULL DEFAULT ''")))
    throw Error("発行控えの索引 " + IndexPath() + " を使えません（" + Qerror(q) + "）");
  db_ = std::move(db);
  return *db_;
}

namespace {

// The order fixes the indexes RecordOf reads and the order of Archive's binds. `rates` comes last
// because a migrated table gains it at the end.
constexpr const char* kColumns =
    "id, issued_at, slip_date, kind, slip_no, customer, customer_code, total, tax, regist_no, via, target, source, "
    "file, sha256, corrects, previous, hash, rates";
// The index order EntryOf reads and Append binds in.
constexpr const char* kEntryColumns =
    "id, at, after_id, type, record, date, amount, fee, method, memo, reverses, keys, previous, hash";
// What a list of receivables shows of a record, read by ListedOf: each value read costs,
// even a constant one, and a local time a look at the time zone.
constexpr const char* kListColumns = "id, slip_date, kind, slip_no, customer, customer_code, total, file, corrects";

// "YYYY-MM-DD" and "YYYY-MM-DD HH:MM:SS" read by hand: QDateTime::fromString with a format
// costs more than the rest of a record together.
int Digits(const QString& s, int at, int count) {
  // A non-digit makes the whole result -1, which QDate and QTime then treat as invalid. The caller
  // must first check that the text is long enough.
  int v = 0;
  for (int i = at; i < at + count; ++i) {
    const QChar c = s.at(i);
    if (c < '0' || c > '9') return -1;
    v = v * 10 + (c.unicode() - '0');
  }
  return v;
}

QDate DateOf(const QString& s) {
  // An empty date, which Append stores for entries without one, or any other shape gives an
  // invalid QDate. Longer text is accepted, which lets DateTimeOf reuse this on a full timestamp.
  if (s.size() < 10 || s.at(4) != '-' || s.at(7) != '-') return {};
  return QDate(Digits(s, 0, 4), Digits(s, 5, 2), Digits(s, 8, 2));
}

QDateTime DateTimeOf(const QString& s) {
  // The text must be exactly 19 characters. The result is built as local time, as the stored text
  // carries no zone.
  if (s.size() != 19 || s.at(10) != ' ' || s.at(13) != ':' || s.at(16) != ':') return {};
  return QDateTime(DateOf(s), QTime(Digits(s, 11, 2), Digits(s, 14, 2), Digits(s, 17, 2)));
}

TChartType KindNumber(int kind) {
  // A stored number is used as the enum's value only while it is below the count of
  // DocumentKinds(); anything else reads as tcMitumori.
  return kind >= 0 && kind < static_cast<int>(DocumentKinds().size()) ? static_cast<TChartType>(kind)
                                                                      : TChartType::tcMitumori;
}

IssuedRecord RecordOf(const QSqlQuery& q) {
  IssuedRecord r;
  r.id = q.value(0).toLongLong();
  r.issuedAt = DateTimeOf(q.value(1).toString());
  r.slipDate = DateOf(q.value(2).toString());
  r.kind = KindNumber(q.value(3).toInt());
  r.slipNo = S(q.value(4));
  r.customer = S(q.value(5));
  r.customerCode = S(q.value(6));
  r.total = Currency::FromRaw(q.value(7).toLongLong());
  r.tax = Currency::FromRaw(q.value(8).toLongLong());
  r.registNo = S(q.value(9));
  r.via = FindVia(S(q.value(10))).value_or(IssueVia::Pdf);
  r.target = S(q.value(11));
  r.source = S(q.value(12));
  r.file = S(q.value(13));
  r.sha256 = S(q.value(14));
  // A NULL `corrects` leaves the optional empty, so a first issue reads back as correcting
  // nothing.
  if (!q.value(15).isNull()) r.corrects = q.value(15).toLongLong();
  r.previous = S(q.value(16));
  r.hash = S(q.value(17));
  r.rates = RatesOf(S(q.value(18)));
  return r;
}

// Fills only what kListColumns brings. Such a record has no hash, file digest or rates, so it is
// fit for listing but not for Canonical or verification.
IssuedRecord ListedOf(const QSqlQuery& q) {
  IssuedRecord r;
  r.id = q.value(0).toLongLong();
  r.slipDate = DateOf(q.value(1).toString());
  r.kind = KindNumber(q.value(2).toInt());
  r.slipNo = S(q.value(3));
  r.customer = S(q.value(4));
  r.customerCode = S(q.value(5));
  r.total = Currency::FromRaw(q.value(6).toLongLong());
  r.file = S(q.value(7));
  if (!q.value(8).isNull()) r.corrects = q.value(8).toLongLong();
  return r;
}

// OptionalId and Bound are each other's inverse: an empty optional is stored as SQL NULL and reads
// back empty.
std::optional<std::int64_t> OptionalId(const QVariant& v) {
  if (v.isNull()) return std::nullopt;
  return v.toLongLong();
}

QVariant Bound(const std::optional<std::int64_t>& id) {
  return id ? QVariant(static_cast<qlonglong>(*id)) : QVariant();
}

EntryRow EntryOf(const QSqlQuery& q) {
  EntryRow e;
  e.id = q.value(0).toLongLong();
  e.at = DateTimeOf(q.value(1).toString());
  e.after = q.value(2).toLongLong();
  e.type = S(q.value(3));
  e.record = OptionalId(q.value(4));
  e.date = DateOf(q.value(5).toString());
  e.amount = Currency::FromRaw(q.value(6).toLongLong());
  e.fee = Currency::FromRaw(q.value(7).toLongLong());
  e.method = S(q.value(8));
  e.memo = S(q.value(9));
  e.reverses = OptionalId(q.value(10));
  e.keys = S(q.value(11));
  e.previous = S(q.value(12));
  e.hash = S(q.value(13));
  return e;
}

QDateTime WholeSeconds(QDateTime at) {
  // Drops the milliseconds, so the time returned and hashed equals what reads back from the stored
  // text, which has none.
  at.setTime(QTime(at.time().hour(), at.time().minute(), at.time().second()));
  return at;
}

// The highest number a table ever gave, a deleted row's too.
std::int64_t LastNumber(QSqlDatabase& db, const char* table) {
  QSqlQuery q(db);
  // sqlite_sequence keeps AUTOINCREMENT's highest number even after that row is deleted. MAX(id)
  // covers a table whose sequence row is absent. With ids 1 to 5 given and row 5 deleted, this
  // returns 5, so the next row gets 6 and the gap stays visible. An empty table, or a failed
  // query, gives 0.
  q.exec(QStringLiteral("SELECT MAX(COALESCE((SELECT seq FROM sqlite_sequence WHERE name = '%1'), 0),"
                        " COALESCE((SELECT MAX(id) FROM %1), 0))")
             .arg(QLatin1String(table)));
  return q.next() ? q.value(0).toLongLong() : 0;
}

// One write: BEGIN IMMEDIATE takes the write lock at once, so what is checked inside
// holds until the commit; an exception rolls it back.
class Transaction {
 public:
  // When BEGIN fails, fail_ throws from the constructor, so no destructor runs and nothing is
  // rolled back.
  Transaction(QSqlDatabase& db, const std::function<void(const std::string&)>& fail) : db_(db), fail_(fail) {
    QSqlQuery q(db_);
    if (!q.exec(QStringLiteral("BEGIN IMMEDIATE"))) fail_(Qerror(q));
  }
  ~Transaction() {
    if (open_) QSqlQuery(db_).exec(QStringLiteral("ROLLBACK"));
  }
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  // open_ is cleared only after COMMIT succeeds. When fail_ throws, the destructor still rolls
  // back.
  void Commit() {
    QSqlQuery q(db_);
    if (!q.exec(QStringLiteral("COMMIT"))) fail_(Qerror(q));
    open_ = false;
  }

 private:
  QSqlDatabase& db_;
  // Held by reference, so the caller's function must outlive the transaction, as the local `fail`
  // in Archive and Append does.
  const std::function<void(const std::string&)>& fail_;
  bool open_ = true;
};

}  // namespace

// Append sets an entry's `after` to the highest record id at that time, so an entry whose `after`
// is at least the last record's id came later in chain order. With records 1 to 3 and a last entry
// with after 3, the entry's hash is returned. With both tables empty the result is "", which then
// becomes the first row's `previous`.
std::string IssueArchive::LastHash(Db& db) const {
  // The last row in chain order: the last entry when it came after the last record.
  QSqlQuery q(db.db);
  q.exec(QStringLiteral("SELECT id, hash FROM issued ORDER BY id DESC LIMIT 1"));
  const std::int64_t record = q.next() ? q.value(0).toLongLong() : 0;
  std::string hash = record ? S(q.value(1)) : std::string();
  q.exec(QStringLiteral("SELECT after_id, hash FROM entries ORDER BY id DESC LIMIT 1"));
  if (q.next() && q.value(0).toLongLong() >= record) hash = S(q.value(1));
  return hash;
}

// The Transaction lives inside the try, so it rolls back during unwinding before the catch removes
// the PDF, and neither the row nor the file remains.
IssuedRecord IssueArchive::Archive(const IssueFacts& f, const std::string& pdf) {
  Db& db = Open();
  QSqlQuery q(db.db);
  const std::function<void(const std::string&)> fail = [](const std::string& why) {
    throw Error("発行控えを保存できません（" + why + "）");
  };
  std::string written;
  try {
    Transaction transaction(db.db, fail);
    IssuedRecord r;
    // The next number: one past every number ever given, a deleted record's too.
    r.id = LastNumber(db.db, "issued") + 1;
    r.previous = LastHash(db);
    r.issuedAt = WholeSeconds(clock_.Now());
    // A document without a valid slip date is filed and named by the day it was issued.
    r.slipDate = f.slipDate.isValid() ? f.slipDate : r.issuedAt.date();
    r.kind = f.kind;
    r.slipNo = f.slipNo;
    r.customer = f.customer;
    r.customerCode = f.customerCode;
    r.total = f.total;
    r.tax = f.tax;
    r.registNo = f.registNo;
    r.via = f.via;
    r.target = f.target;
    r.source = f.source;
    r.rates = f.rates;
    // A document is known by its kind and slip number; one without a number by the file
    // it was saved as. One never saved and never numbered corrects nothing.
    if (!r.slipNo.empty() || !r.source.empty()) {
      q.prepare(r.slipNo.empty() ? QStringLiteral("SELECT id FROM issued WHERE kind = ? AND slip_no = '' AND source = ?"
                                                  " ORDER BY id DESC LIMIT 1")
                                 : QStringLiteral("SELECT id FROM issued WHERE kind = ? AND slip_no = ?"
                                                  " ORDER BY id DESC LIMIT 1"));
      q.addBindValue(static_cast<int>(r.kind));
      q.addBindValue(Q(r.slipNo.empty() ? r.source : r.slipNo));
      if (q.exec() && q.next()) r.corrects = q.value(0).toLongLong();
    }
    const std::string year = std::to_string(r.slipDate.year());
    r.file = "issued/" + year + "/" + IssuedFileName(r.slipDate, r.customer, r.total, r.kind, r.id);
    // Both hashes are taken only after every field Canonical may read is set, including file,
    // digest, corrects and previous. A field changed after this point would no longer match the
    // stored hash.
    r.sha256 = Sha256Hex(pdf);
    r.hash = Sha256Hex(Canonical(r));

    EnsureFolder(folder_ + year);
    // The PDF is written before the row is inserted. `written` is set only after the write
    // succeeds, so a failed write leaves no other file to remove.
    WriteFileAtomically(dataRoot_ + r.file, pdf);
    written = dataRoot_ + r.file;
    // A write failure that WriteFaultInjected reports for this step throws through `fail`, the
    // same path a real failure takes.
    if (WriteFaultInjected(WriteStep::Write, IndexPath())) fail("書き込みに失敗しました");
    q.prepare(QStringLiteral("INSERT INTO issued (") + QString::fromLatin1(kColumns) +
              QStringLiteral(") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    q.addBindValue(static_cast<qlonglong>(r.id));
    q.addBindValue(r.issuedAt.toString(QString::fromLatin1(kTimeFormat)));
    q.addBindValue(r.slipDate.toString(QString::fromLatin1(kDateFormat)));
    q.addBindValue(static_cast<int>(r.kind));
    // Binds must follow kColumns exactly; these loops keep runs of text columns in that order.
    for (const std::string* text : {&r.slipNo, &r.customer, &r.customerCode}) q.addBindValue(Q(*text));
    q.addBindValue(static_cast<qlonglong>(r.total.Raw()));
    q.addBindValue(static_cast<qlonglong>(r.tax.Raw()));
    q.addBindValue(Q(r.registNo));
    q.addBindValue(QString::fromLatin1(ViaName(r.via)));
    for (const std::string* text : {&r.target, &r.source, &r.file, &r.sha256}) q.addBindValue(Q(*text));
    q.addBindValue(Bound(r.corrects));
    q.addBindValue(Q(r.previous));
    q.addBindValue(Q(r.hash));
    q.addBindValue(Q(RatesText(r.rates)));
    if (!q.exec()) fail(Qerror(q));
    if (WriteFaultInjected(WriteStep::Sync, IndexPath())) fail("書き込みに失敗しました");
    transaction.Commit();
    return r;
  } catch (const std::exception& e) {
    // The PDF of a record that was not kept was never archived.
    if (!written.empty()) QFile::remove(Q(written));
    const std::string what = e.what();
    // A message that already starts with this prefix, as every one from `fail` does, is rethrown
    // unchanged. Any other is wrapped once.
    if (what.rfind("発行控えを保存できません", 0) == 0) throw;
    throw Error("発行控えを保存できません（" + what + "）");
  }
}

// Each set filter adds one AND clause; with none set, every record is returned.
std::vector<IssuedRecord> IssueArchive::Find(const IssueFilter& f) const {
  Db& db = Open();
  QString sql = QStringLiteral("SELECT ") + QString::fromLatin1(kColumns) + QStringLiteral(" FROM issued WHERE 1 = 1");
  QVariantList values;
  if (f.from) {
    // Dates compare as text, which orders correctly because the stored form is zero-padded
    // year-month-day.
    sql += QStringLiteral(" AND slip_date >= ?");
    values << f.from->toString(QString::fromLatin1(kDateFormat));
  }
  if (f.to) {
    sql += QStringLiteral(" AND slip_date <= ?");
    values << f.to->toString(QString::fromLatin1(kDateFormat));
  }
  if (f.min) {
    sql += QStringLiteral(" AND total >= ?");
    values << static_cast<qlonglong>(f.min->Raw());
  }
  if (f.max) {
    sql += QStringLiteral(" AND total <= ?");
    values << static_cast<qlonglong>(f.max->Raw());
  }
  if (!f.customer.empty()) {
    // instr, not LIKE: the text is taken as it is, % and _ included.
    sql += QStringLiteral(" AND instr(customer, ?) > 0");
    values << Q(f.customer);
  }
  if (f.kind) {
    sql += QStringLiteral(" AND kind = ?");
    values << static_cast<int>(*f.kind);
  }
  // Ordered by slip date, with the id breaking ties among records of the same day.
  sql += QStringLiteral(" ORDER BY slip_date, id");
  QSqlQuery q(db.db);
  q.setForwardOnly(true);
  q.prepare(sql);
  for (const QVariant& v : values) q.addBindValue(v);
  if (!q.exec()) throw Error("発行控えを検索できません（" + Qerror(q) + "）");
  std::vector<IssuedRecord> out;
  while (q.next()) out.push_back(RecordOf(q));
  return out;
}

// Ordered by id, which is the order the records take in the chain.
std::vector<IssuedRecord> IssueArchive::All() const {
  Db& db = Open();
  QSqlQuery q(db.db);
  q.setForwardOnly(true);
  if (!q.exec(QStringLiteral("SELECT ") + QString::fromLatin1(kColumns) + QStringLiteral(" FROM issued ORDER BY id")))
    throw Error("発行控えを読めません（" + Qerror(q) + "）");
  std::vector<IssuedRecord> out;
  while (q.next()) out.push_back(RecordOf(q));
  return out;
}

std::optional<IssuedRecord> IssueArchive::FindRecord(std::int64_t id) const {
  QSqlQuery q(Open().db);
  q.prepare(QStringLiteral("SELECT ") + QString::fromLatin1(kColumns) + QStringLiteral(" FROM issued WHERE id = ?"));
  q.addBindValue(static_cast<qlonglong>(id));
  if (!q.exec()) throw Error("発行控えを読めません（" + Qerror(q) + "）");
  if (!q.next()) return std::nullopt;
  return RecordOf(q);
}

// With 3 correcting 1 and 5 correcting 3, asking for 3 returns [1, 3, 5]. The `seen` set stops the
// walk at any id met twice. Forward, only the lowest-numbered record correcting the current last
// one is followed.
std::vector<IssuedRecord> IssueArchive::CorrectionChain(std::int64_t id) const {
  std::vector<IssuedRecord> chain;
  std::optional<IssuedRecord> r = FindRecord(id);
  if (!r) return chain;
  std::set<std::int64_t> seen{r->id};
  // Back to the first issue, then on to the latest correction.
  chain.push_back(*r);
  for (std::optional<std::int64_t> back = r->corrects; back;) {
    std::optional<IssuedRecord> earlier = FindRecord(*back);
    if (!earlier || !seen.insert(earlier->id).second) break;
    back = earlier->corrects;
    // Each earlier record goes to the front, so the chain runs from the first issue onwards.
    chain.insert(chain.begin(), std::move(*earlier));
  }
  QSqlQuery q(Open().db);
  q.prepare(QStringLiteral("SELECT ") + QString::fromLatin1(kColumns) +
            QStringLiteral(" FROM issued WHERE corrects = ? ORDER BY id LIMIT 1"));
  for (;;) {
    q.addBindValue(static_cast<qlonglong>(chain.back().id));
    if (!q.exec()) throw Error("発行控えを読めません（" + Qerror(q) + "）");
    if (!q.next()) break;
    IssuedRecord next = RecordOf(q);
    if (!seen.insert(next.id).second) break;
    chain.push_back(std::move(next));
  }
  return chain;
}

// `make` runs under the write lock, so what it reads holds until the commit. The id, time,
// `after`, previous and hash it may set are overwritten here.
EntryRow IssueArchive::Append(const std::function<EntryRow()>& make) {
  Db& db = Open();
  const std::function<void(const std::string&)> fail = [](const std::string& why) {
    throw Error("入金等の記録を保存できません（" + why + "）");
  };
  Transaction transaction(db.db, fail);
  EntryRow e = make();
  QSqlQuery q(db.db);
  e.id = LastNumber(db.db, "entries") + 1;
  e.at = WholeSeconds(clock_.Now());
  // `after` is the highest record id present, so CheckChain places the entry after that record;
  // with no records it is 0.
  q.exec(QStringLiteral("SELECT COALESCE(MAX(id), 0) FROM issued"));
  e.after = q.next() ? q.value(0).toLongLong() : 0;
  e.previous = LastHash(db);
  e.hash = Sha256Hex(Canonical(e));
  if (WriteFaultInjected(WriteStep::Write, IndexPath())) fail("書き込みに失敗しました");
  q.prepare(QStringLiteral("INSERT INTO entries (") + QString::fromLatin1(kEntryColumns) +
            QStringLiteral(") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
  q.addBindValue(static_cast<qlonglong>(e.id));
  q.addBindValue(e.at.toString(QString::fromLatin1(kTimeFormat)));
  q.addBindValue(static_cast<qlonglong>(e.after));
  q.addBindValue(Q(e.type));
  q.addBindValue(Bound(e.record));
  // An entry without a date stores empty text, which DateOf reads back as an invalid date.
  q.addBindValue(e.date.isValid() ? e.date.toString(QString::fromLatin1(kDateFormat)) : QString(""));
  q.addBindValue(static_cast<qlonglong>(e.amount.Raw()));
  q.addBindValue(static_cast<qlonglong>(e.fee.Raw()));
  q.addBindValue(Q(e.method));
  q.addBindValue(Q(e.memo));
  q.addBindValue(Bound(e.reverses));
  q.addBindValue(Q(e.keys));
  q.addBindValue(Q(e.previous));
  q.addBindValue(Q(e.hash));
  if (!q.exec()) fail(Qerror(q));
  transaction.Commit();
  return e;
}

namespace {

// `where` is either empty or starts with a space, since it is appended straight after the table
// name.
std::vector<EntryRow> ReadEntries(QSqlDatabase& db, const QString& where, const QVariantList& values,
                                  const char* columns = kEntryColumns) {
  QSqlQuery q(db);
  q.setForwardOnly(true);
  q.prepare(QStringLiteral("SELECT ") + QString::fromLatin1(columns) + QStringLiteral(" FROM entries") + where +
            QStringLiteral(" ORDER BY id"));
  for (const QVariant& v : values) q.addBindValue(v);
  if (!q.exec()) throw Error("入金等の記録を読めません（" + Qerror(q) + "）");
  std::vector<EntryRow> out;
  while (q.next()) out.push_back(EntryOf(q));
  return out;
}

// " WHERE column IN (?, ?, …)" for as many values.
QString InList(const char* column, qsizetype count) {
  QStringList marks;
  for (qsizetype i = 0; i < count; ++i) marks << QStringLiteral("?");
  return QStringLiteral(" WHERE %1 IN (%2)").arg(QLatin1String(column), marks.join(QStringLiteral(", ")));
}

}  // namespace

std::vector<EntryRow> IssueArchive::Entries(const std::vector<std::string>& types) const {
  QVariantList values;
  for (const std::string& t : types) values << Q(t);
  return ReadEntries(Open().db, types.empty() ? QString() : InList("type", values.size()), values);
}

namespace {

// The ids of the correction chains of `kinds` that hold a record whose company name 1
// contains `customer`: those records, then what corrects them and what they correct.
QString ChainIds(const std::vector<TChartType>& kinds, const std::string& customer, QVariantList& values) {
  QStringList marks;
  for (const TChartType kind : kinds) {
    marks << QStringLiteral("?");
    values << static_cast<int>(kind);
  }
  values << Q(customer);
  // UNION drops ids already found, so a loop of corrections still ends. Matches on kind and
  // customer only seed the set. The recursion then reaches every later correction and every
  // earlier record, whatever their own kind or name. The kinds are bound first, then the customer,
  // in the order of their marks.
  return QStringLiteral("WITH RECURSIVE chain(id) AS (SELECT id FROM issued WHERE kind IN (%1) AND instr(customer, ?) > 0"
                        " UNION SELECT issued.id FROM issued, chain WHERE issued.corrects = chain.id"
                        " UNION SELECT issued.corrects FROM issued, chain WHERE issued.id = chain.id"
                        " AND issued.corrects IS NOT NULL) SELECT id FROM chain")
      .arg(marks.join(QStringLiteral(", ")));
}

}  // namespace

std::vector<EntryRow> IssueArchive::EntrySumsForLists(const std::vector<TChartType>& kinds,
                                                      const std::string& customer) const {
  // Payments outnumber everything else: summed by SQLite, a list reads one row of three
  // numbers per paid record instead of one row per payment, in no order (sums have none).
  // Due-date changes and closings come as they are, by number, for the latest to win.
  std::vector<EntryRow> out;
  // `values` is taken by copy and the chain's values are added after the type values, matching the
  // marks: the type marks come before where %1 is placed.
  const auto read = [&](const QString& sql, QVariantList values, const auto& row) {
    QString onRecords;
    // An empty customer adds no condition, so every record's entries are read.
    if (!customer.empty()) onRecords = QStringLiteral(" AND record IN (") + ChainIds(kinds, customer, values) + ")";
    QSqlQuery q(Open().db);
    q.setForwardOnly(true);
    q.prepare(sql.arg(onRecords));
    for (const QVariant& v : values) q.addBindValue(v);
    if (!q.exec()) throw Error("入金等の記録を読めません（" + Qerror(q) + "）");
    while (q.next()) out.push_back(row(q));
  };
  // Rows without a record are left out. Each returned row carries the highest entry id of its
  // record's payments, with amount and fee summed.
  read(QStringLiteral("SELECT MAX(id), record, SUM(amount), SUM(fee) FROM entries WHERE type = ?"
                      " AND record IS NOT NULL%1 GROUP BY record"),
       {QString::fromLatin1(kEntryPayment)}, [](const QSqlQuery& q) {
         EntryRow e;
         e.id = q.value(0).toLongLong();
         e.type = kEntryPayment;
         e.record = q.value(1).toLongLong();
         e.amount = Currency::FromRaw(q.value(2).toLongLong());
         e.fee = Currency::FromRaw(q.value(3).toLongLong());
         return e;
       });
  // These come after the payment sums in the result, in number order.
  read(QStringLiteral("SELECT id, type, record, date, memo FROM entries WHERE type IN (?, ?)%1 ORDER BY id"),
       {QString::fromLatin1(kEntryDue), QString::fromLatin1(kEntryClose)}, [](const QSqlQuery& q) {
         EntryRow e;
         e.id = q.value(0).toLongLong();
         e.type = S(q.value(1));
         e.record = OptionalId(q.value(2));
         e.date = DateOf(q.value(3).toString());
         e.memo = S(q.value(4));
         return e;
       });
  return out;
}

// With no kinds given, every record is listed.
std::vector<IssuedRecord> IssueArchive::Listed(const std::vector<TChartType>& kinds) const {
  QSqlQuery q(Open().db);
  q.setForwardOnly(true);
  QVariantList values;
  for (const TChartType kind : kinds) values << static_cast<int>(kind);
  q.prepare(QStringLiteral("SELECT ") + QString::fromLatin1(kListColumns) + QStringLiteral(" FROM issued") +
            (kinds.empty() ? QString() : InList("kind", values.size())) + QStringLiteral(" ORDER BY id"));
  for (const QVariant& v : values) q.addBindValue(v);
  if (!q.exec()) throw Error("発行控えを読めません（" + Qerror(q) + "）");
  std::vector<IssuedRecord> out;
  while (q.next()) out.push_back(ListedOf(q));
  return out;
}

std::vector<IssuedRecord> IssueArchive::ListedChains(const std::vector<TChartType>& kinds,
                                                     const std::string& customer) const {
  QSqlQuery q(Open().db);
  q.setForwardOnly(true);
  QVariantList values;
  q.prepare(QStringLiteral("SELECT ") + QString::fromLatin1(kListColumns) + QStringLiteral(" FROM issued WHERE id IN (") +
            ChainIds(kinds, customer, values) + QStringLiteral(") ORDER BY id"));
  for (const QVariant& v : values) q.addBindValue(v);
  if (!q.exec()) throw Error("発行控えを読めません（" + Qerror(q) + "）");
  std::vector<IssuedRecord> out;
  while (q.next()) out.push_back(ListedOf(q));
  return out;
}

// With no types given, every entry on the chains is read.
std::vector<EntryRow> IssueArchive::EntriesOnChains(const std::vector<std::string>& types,
                                                    const std::vector<TChartType>& kinds,
                                                    const std::string& customer) const {
  QVariantList values;
  for (const std::string& t : types) values << Q(t);
  // In two steps: the type marks count the values bound before the chain's.
  QString where = types.empty() ? QStringLiteral(" WHERE 1 = 1") : InList("type", values.size());
  where += QStringLiteral(" AND record IN (") + ChainIds(kinds, customer, values) + QStringLiteral(")");
  return ReadEntries(Open().db, where, values);
}

// An empty list returns nothing, before any query is built.
std::vector<EntryRow> IssueArchive::EntriesOn(const std::vector<std::int64_t>& records) const {
  if (records.empty()) return {};
  QVariantList values;
  for (const std::int64_t id : records) values << static_cast<qlonglong>(id);
  return ReadEntries(Open().db, InList("record", values.size()), values);
}

std::optional<EntryRow> IssueArchive::FindEntry(std::int64_t id) const {
  std::vector<EntryRow> found = ReadEntries(Open().db, QStringLiteral(" WHERE id = ?"), {static_cast<qlonglong>(id)});
  if (found.empty()) return std::nullopt;
  return std::move(found.front());
}

bool IssueArchive::Empty() const {
  // Checked before Open, which would create the folder and an empty index just to answer no.
  if (!QFile::exists(Q(IndexPath()))) return true;
  QSqlQuery q(Open().db);
  return !(q.exec(QStringLiteral("SELECT 1 FROM issued LIMIT 1")) && q.next());
}

// The next call to any member opens a new connection through Open.
void IssueArchive::Close() { db_.reset(); }

VerifyResult IssueArchive::Verify() const {
  Db& db = Open();
  const std::vector<IssuedRecord> records = All();
  const std::vector<EntryRow> entries = Entries();
  // The sequence number, not the highest row present, so a deleted last record is still reported.
  const std::int64_t last = LastNumber(db.db, "issued");

  VerifyResult result;
  result.records = static_cast<int>(records.size());
  std::set<std::string> files;
  result.bad = CheckChain(records, last, entries, LastNumber(db.db, "entries"),
                          [&](const IssuedRecord& r, std::vector<VerifyProblem>& bad) {
                            // The set of names records give, for the folder scan below.
                            files.insert(r.file);
                            const std::optional<std::string> sha = FileSha256(dataRoot_ + r.file);
                            if (!sha) bad.push_back({r.id, kPdfMissing, 0});
                            else if (*sha != r.sha256) bad.push_back({r.id, kPdfAltered, 0});
                          });

  // A PDF no record names: a deleted record's (already said) or one put there. The PDF of
  // an issue cut short before its record was kept carries a number past the last one.
  QDirIterator it(Q(folder_), {QStringLiteral("*.pdf")}, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    // Rebuilt with the "issued/" prefix, so it matches the form records store in `file`.
    const std::string relative = "issued/" + QDir(Q(folder_)).relativeFilePath(path).toStdString();
    if (files.count(relative)) continue;
    const QString base = QFileInfo(path).completeBaseName();
    bool numbered = false;
    // The digits after the last "_" are the record id IssuedFileName put there. With last at 10,
    // "…_12.pdf" is skipped as the file of an issue that never got its row. "…_7.pdf" for a record
    // already reported deleted is not reported again. Any other unnamed PDF is listed by its path.
    const std::int64_t id = base.mid(base.lastIndexOf('_') + 1).toLongLong(&numbered);
    if (numbered && id > last) continue;
    const bool said = numbered && std::any_of(result.bad.begin(), result.bad.end(), [&](const VerifyProblem& p) {
      return p.id == id && p.reason == kRecordDeleted;
    });
    if (!said) result.bad.push_back({0, std::string(kPdfWithoutRecord) + ": " + relative, 0});
  }
  return result;
}

// CP932 text with CRLF line ends. Each line is encoded on its own, and the 16 header names follow
// the order of the 16 row fields below; rates are not exported.
std::string IssuedCsv(const std::vector<IssuedRecord>& records) {
  std::string out = cp932::Encode(JoinCSV({"番号", "発行日時", "取引年月日", "書類", "伝票番号", "取引先", "取引先コード",
                                           "合計金額", "消費税", "登録番号", "発行方法", "出力先", "元の書類",
                                           "PDFファイル", "SHA-256", "訂正元"}))
                        .bytes +
                    "\r\n";
  for (const IssuedRecord& r : records) {
    out += cp932::Encode(JoinCSV({std::to_string(r.id), r.issuedAt.toString(kTimeFormat).toStdString(),
                                  r.slipDate.toString(kDateFormat).toStdString(), KindOf(r.kind).name, r.slipNo,
                                  r.customer, r.customerCode, r.total.ToDecimalText(), r.tax.ToDecimalText(),
                                  r.registNo, ViaName(r.via), r.target, r.source, r.file, r.sha256,
                                  r.corrects ? std::to_string(*r.corrects) : std::string()}))
               .bytes;
    out += "\r\n";
  }
  return out;
}

}  // namespace qm::archive
