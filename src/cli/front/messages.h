/*
 * Holds the Japanese texts that qm shows: constant summaries used in the help for each command,
 * and small inline builders that splice the offending option, value or count into an error
 * sentence. The builders only concatenate strings. Callers pass the result to Error, as
 * arguments.cpp, ls_command.cpp and issued_commands.cpp do, and ReportError in the front later
 * prints it on one line after "qm: ". Long summaries are built by joining adjacent literals, so an
 * edit must keep each piece a complete literal.
 */
#pragma once
// What `qm` says to its user, kept in one place.
#include <string>

namespace qm::cli::msg {

// The synopsis line of the usage text. It ends in a newline so the option lines can follow
// directly.
inline constexpr const char* kUsageHead = "使い方: qm [--data DIR] COMMAND ...\n";
// Describes the global options --data and --rate; the --rate line gives the default as TAX from
// conf.ini, or 10 when that is absent.
inline constexpr const char* kUsageTail =
    "  --data DIR  データフォルダ（conf.ini の場所）\n"
    "  --rate R    消費税率（既定: conf.ini の TAX、なければ 10）\n";
// Summary for print: sends what the print dialog's print button would send to a spooler printer,
// and stores a PDF of each printed document in the issue archive unless --no-archive is given.
inline constexpr const char* kPrintSummary =
    "印刷ダイアログの「印刷」と同じ内容を、スプーラのプリンタ（既定: 既定のプリンタ）へ送ります。印刷した書類の PDF は"
    "発行控えに保存されます（--no-archive で保存しません）。";
// The summaries for dump and build both state that --calc recalculates first, before showing or
// saving.
inline constexpr const char* kDumpSummary = "見積ファイルを JSON で表示します。--calc で再計算してから表示します。";
inline constexpr const char* kBuildSummary = "JSON から見積ファイルを作成します。--calc で再計算してから保存します。";
// Summary for costs: a JSON breakdown per work type. --apply computes the statutory welfare and
// related costs, applies them and saves to OUT.QM1.
inline constexpr const char* kCostsSummary =
    "材料費等の内訳（工種ごとの工事金額・材料費・労務費・法定福利費・安全衛生経費・建退共掛金・その他経費・人工と"
    "料率から求めた額、工程表）を JSON で表示します。--apply で法定福利費等を計算して反映し、OUT.QM1 に保存します。";
inline constexpr const char* kCalcSummary = "再計算して小計・消費税・合計、各行の金額、税率ごとの合計 (TaxByRate) を JSON で表示します。";
// Summary for customers: JSON display, --csv export with a header, and --sort by JSON key. import
// appends each CSV row, and --map FIELD=N assigns column N (counting from 1, where 0 means none).
inline constexpr const char* kCustomersSummary =
    "得意先マスタ (Customer.dat) を JSON で表示します。--csv で見出し付きの CSV ファイルに書き出します。--sort は JSON の"
    "キーの順に並べ替えます（お客様一覧と同じ比較）。import は CSV ファイルの各行を得意先として追加して保存し、追加した"
    "件数を表示します。--map FIELD=N で項目 FIELD に N 列目（1 から、0 はなし）を割り当てます。ないときはインポート画面の"
    "既定の割り当てです。";
inline constexpr const char* kItemsSummary =
    "商品マスタ (ItemList.dat) を JSON で表示します。--sort は JSON のキーの順に並べ替えます（単価と原価は数値として）。";
inline constexpr const char* kUnitsSummary = "単位マスタ (ItemUnit.dat) を JSON で表示します。";
inline constexpr const char* kConfigSummary = "動作環境設定と三つの会社情報 (conf.ini と img フォルダ) を JSON で表示します。";
// Lists the same sort columns as kColumns and the same search fields as kSearchFields in
// ls_command.cpp. A change to either list must be made here too, and in BadSortColumn and
// BadSearch.
inline constexpr const char* kLsSummary =
    "保存フォルダー (DIR/data) の見積ファイルを JSON で一覧表示します。--sort marker|name|company|comment|date で並べ替え、"
    "--desc で降順、--search company|comment|name|mode|date=語 で絞り込みます。";
inline constexpr const char* kSaveSummary =
    "JSON から見積ファイルを保存フォルダーに NAME.QM1 として保存します。既にあるときは --overwrite で上書きします。"
    "--calc で再計算してから保存します。";
// backup copies the save folder's files into a Backup-plus-date folder inside DIR; restore,
// further down, replaces them from DIR.
inline constexpr const char* kBackupSummary = "保存フォルダーの見積ファイルを DIR の中の Backup+日付 フォルダーにコピーします。";
inline constexpr const char* kPagesSummary =
    "見積書などの印刷ページ（品目ページ・画像ページ・控え）の並びを JSON で表示します。印刷設定は print.ini の KIND の"
    "節から読み、--set KEY=値 で上書きします。";
inline constexpr const char* kRenderSummary =
    "印刷ジョブの I ページ目を PNG に書き出します（--dpi 既定 150）。--ops では描画命令の一覧を表示します。"
    "--tax none|exclusive|inclusive で税の表示を指定します。";
// Summary for pdf: --fonts embed takes its default from PDF_EMBED_FONTS in conf.ini, and --fonts
// system writes the older format with font names only. The exported PDF is archived unless
// --no-archive is given.
inline constexpr const char* kPdfSummary =
    "見積書などを PDF ファイルに書き出します（品目ページと画像ページ。控えは紙の印刷だけです）。印刷設定と --set、"
    "--tax は render と同じです。--fonts embed（既定は conf.ini の PDF_EMBED_FONTS、初期値 1）はフォントを埋め込み、"
    "--fonts system は以前の形式（フォント名のみ・PDF 1.2・無圧縮）で書き出します。書き出した PDF は発行控えに"
    "保存されます（--no-archive で保存しません）。";
// Summary for issued. It states that verify ends with exit code 1 when problems exist, which
// IssuedCommand produces by throwing ArchiveNotIntact after printing its report.
inline constexpr const char* kIssuedSummary =
    "発行控え（印刷・PDF出力・qm pdf/print で発行した書類の PDF と記録）を扱います。ls は条件（取引日 --from/--to、"
    "金額 --min/--max、取引先 --customer、書類 --kind、組み合わせ可、範囲は端を含む）に合う記録を古い順に JSON で表示し、"
    "export は同じ記録を CSV（Shift-JIS、CR LF、見出し行）に書き出し、verify は全 PDF と記録の連鎖を確かめます"
    "（問題があれば終了コード 1）。";
// Summary for receivables: the default filter is --status open, and --overdue compares due dates
// against --asof, which defaults to today.
inline constexpr const char* kReceivablesSummary =
    "発行した請求書・請求明細書・合計請求書の売掛金を取引日の順に JSON で表示します（訂正の続きは 1 件、既定は未回収の"
    "もの：--status open。--overdue は --asof（既定は今日）に期日を過ぎて残高のあるものだけ）。due ID 日付 で期日を変更し、"
    "close ID --reason 理由 で入金なしに対象外にします。";
// Summary for payments: records are never changed or deleted, and reverse adds a cancelling record
// instead.
inline constexpr const char* kPaymentsSummary =
    "入金を記録します。add ID は記録番号 ID の売掛金に入金を加え（--fee は先方負担で差し引かれた振込手数料）、"
    "reverse は入金を取り消す記録を加え、ls は入金を日付の順に JSON で表示します。記録は変更も削除もされません。";
// Summary for journal: the three format names here must match those accepted in BadJournalFormat.
// Entries already exported in the same format are skipped unless --again is given.
inline constexpr const char* kJournalSummary =
    "期間（--from/--to、端を含む）の売上と入金の仕訳を会計ソフトの取込形式（yayoi 弥生会計、freee、mf マネーフォワード）"
    "で OUT.csv に書き出します。同じ形式で出力済みの仕訳は除きます（--again で再出力）。--only sales|payments で片方だけ。";
inline constexpr const char* kTotalClaimSummary =
    "保存フォルダーの見積ファイル NAME（拡張子なし、指定の順）から合計請求書を作成して OUT.QM1 に保存します。"
    "--per-file はファイル単位、--per-line は各行単位で集計します。";
// Summary for zip: its output keys ZipCode and Address are the ones ZipCommand writes.
inline constexpr const char* kZipSummary =
    "郵便番号データ (zip.dat) を郵便番号の先頭一致、または --address で住所の部分一致（大文字小文字を区別しない）で"
    "検索し、{\"ZipCode\", \"Address\"} の配列で表示します。";
inline constexpr const char* kZipUpdateSummary =
    "更新サーバーに新しい郵便番号データがあれば取得して置き換えます。--server は conf.ini の ZIP_SERVER に、"
    "--proxy は pro.dat に代わります。";
inline constexpr const char* kZipImportSummary =
    "日本郵便の全国版郵便番号 CSV（15 項目、Shift-JIS）を zip.dat に変換して置き換えます。";
inline constexpr const char* kExportLinesSummary =
    "内容出力と同じ CSV（見出し行と全行、Shift-JIS、CR LF）を OUT.csv に書き出します。見出しと分類の字下げは conf.ini の"
    "設定に従います。";
inline constexpr const char* kPictureSummary =
    "LINE 行目（1 から）の画像をそのままの形式で OUT に書き出します。";
inline constexpr const char* kRestoreSummary = "保存フォルダーの見積ファイルを DIR の見積ファイルで置き換えます。";

// Inserts the number as decimal text, so LineOverflow(12) begins with "行 12:".
inline std::string LineOverflow(int lineNo) { return "行 " + std::to_string(lineNo) + ": 入力の制限を超えています。"; }

// Points the user to qm --help for the list of commands.
inline std::string UnknownCommand(const std::string& name) {
  return "コマンド「" + name + "」はありません（qm --help で使い方を表示します）。";
}
inline std::string UnknownOption(const std::string& name) { return "オプション「" + name + "」はありません。"; }
inline std::string OptionNeedsValue(const std::string& name) { return "オプション " + name + " に値がありません。"; }
inline std::string OptionTakesNoValue(const std::string& name) { return "オプション " + name + " は値を取りません。"; }
inline std::string OptionNotForCommand(const std::string& option, const std::string& command) {
  return "オプション " + option + " は " + command + " コマンドでは使えません。";
}
// Appends the caller's synopsis after the usage label; issued_commands.cpp passes kIssuedSynopsis.
inline std::string MissingArgument(const std::string& synopsis) { return "引数が足りません。使い方: " + synopsis; }
inline std::string ExtraArgument(const std::string& arg, const std::string& synopsis) {
  return "余分な引数「" + arg + "」があります。使い方: " + synopsis;
}
inline std::string BadRate(const std::string& text) {
  return "税率「" + text + "」は 0 以上の数値で指定してください。";
}
// Raised by DataFolderPath when --data names something that is missing or is not a directory.
inline std::string NoDataFolder(const std::string& path) { return "データフォルダ " + path + " がありません。"; }
inline std::string CannotWriteOutput() { return "標準出力に書き込めません。"; }

// The line number and the reason both come from the caller's JSON reader.
inline std::string JsonSyntax(int line, const std::string& reason) {
  return "JSON の " + std::to_string(line) + " 行目付近に誤りがあります（" + reason + "）。";
}
inline std::string JsonNotObject() { return "JSON の最上位はオブジェクト { … } でなければなりません。"; }
inline std::string InJsonFile(const std::string& path, const std::string& what) {
  return "JSON ファイル " + path + ": " + what;
}
inline std::string InEstimateFile(const std::string& path, const std::string& what) {
  return "見積ファイル " + path + " を読み込めません: " + what;
}
// In the key messages, path is the key's location inside the JSON, quoted as given.
inline std::string UnknownKey(const std::string& path) { return "キー「" + path + "」は使えません。"; }
inline std::string WrongType(const std::string& path, const std::string& expected) {
  return "キー「" + path + "」の値は" + expected + "でなければなりません。";
}
inline std::string NotANumber(const std::string& path, const std::string& text) {
  return "キー「" + path + "」の値「" + text + "」は数値ではありません。";
}
inline std::string OutOfRange(const std::string& path) { return "キー「" + path + "」の値が扱える範囲を超えています。"; }
inline std::string PictureWithoutFile(const std::string& path) {
  return "キー「" + path +
         "」の画像は {\"file\": \"画像ファイル\"} か {\"kind\": \"png\", \"data\": \"Base64\"} のどちらか一つで指定するか null にしてください。";
}
inline std::string PictureNotDecodable(const std::string& path) {
  return "画像ファイル " + path + " を画像として読み取れません。";
}
// The names listed here must match kColumns in ls_command.cpp.
inline std::string BadSortColumn(const std::string& text) {
  return "並べ替えの列「" + text + "」はありません（marker, name, company, comment, date のいずれか）。";
}
// The field names listed here must match kSearchFields in ls_command.cpp.
inline std::string BadSearch(const std::string& text) {
  return "検索条件「" + text + "」は FIELD=語 の形で、FIELD は company, comment, name, mode, date のいずれかです。";
}

inline std::string UnknownKind(const std::string& text) {
  return "帳票の種類「" + text + "」はありません（tcMitumori などの名前か番号で指定します）。";
}
inline std::string NotPrintedHere(const std::string& text) {
  return "帳票の種類「" + text + "」は文書から印刷する帳票ではありません（見積書などと領収書・合計請求書・FAX送信状）。";
}
inline std::string TaxNotForKind(const std::string& text) {
  return "--tax は見積書などだけに使えます（帳票の種類「" + text + "」）。";
}
inline std::string TotalClaimNeedsMode() { return "--per-file か --per-line のどちらか一つを指定してください。"; }
inline std::string ZipUsage() { return "使い方: qm zip CODE または qm zip --address TEXT"; }
inline std::string BadProxy(const std::string& text) {
  return "プロキシ「" + text + "」は HOST:PORT の形で指定してください。";
}
// The caller supplies the valid keys as one ready-made text.
inline std::string UnknownSortKey(const std::string& key, const std::string& keys) {
  return "並べ替えのキー「" + key + "」はありません（" + keys + "）。";
}
inline std::string BadMap(const std::string& text) {
  return "--map「" + text + "」は FIELD=N（FIELD は CustomerCode などの項目、N は 0 以上の列番号）で指定してください。";
}
inline std::string NotCustomersSubcommand(const std::string& text) {
  return "「" + text + "」は customers のサブコマンドではありません（import FILE.CSV）。";
}
inline std::string LineOutOfRange(const std::string& text, int count) {
  return "行「" + text + "」はありません（1 から " + std::to_string(count) + "）。";
}
inline std::string NoPicture(int line) { return "行 " + std::to_string(line) + " に画像はありません。"; }
inline std::string NotTotalClaim() { return "この機能は合計請求モード以外では使用できません。"; }
inline std::string BadTaxChoice(const std::string& text) {
  return "税の表示「" + text + "」は none, exclusive, inclusive のいずれかで指定してください。";
}
inline std::string BadSet(const std::string& text) { return "--set「" + text + "」は KEY=値 の形で指定してください。"; }
// Says the print or PDF export succeeded but its archive copy could not be saved; printed chooses
// which of the two opening phrases is used.
inline std::string IssuedNotKept(bool printed, const std::string& why) {
  return std::string(printed ? "印刷しましたが" : "PDF を書き出しましたが") + "、発行控えを保存できませんでした: " + why;
}
// Reports how many problems verify found, for example 3 when result.bad holds three entries.
inline std::string ArchiveNotIntact(std::size_t problems) {
  return "発行控えに問題が " + std::to_string(problems) + " 件あります。";
}
inline std::string BadBuyerEndpoint(const std::string& text) {
  return "--buyer-endpoint の「" + text + "」は SCHEME:ID（例: 0188:1234567890123）で指定してください。";
}
// The expected form is start:end, with the end date on or after the start date.
inline std::string BadPeriod(const std::string& text) {
  return "--period の「" + text + "」は 開始日:終了日（例: 2026-12-01:2026-12-31、終了日は開始日以降）で指定してください。";
}
inline constexpr const char* kEInvoiceSummary =
    "請求書・請求明細書・合計請求書から、デジタルインボイス（JP PINT、UBL 2.1、UTF-8 の XML）を OUT.xml に書き出します。"
    "売り手は印刷設定の自社情報（登録番号と Peppol ID が必要）、買い手は得意先（PeppolID.dat の Peppol ID、"
    "--buyer-endpoint で指定も可）、請求期間は既定で伝票日付の月です。";
inline std::string BadIssuedCommand(const std::string& text) {
  return "「" + text + "」は qm issued の ls, export, verify のどれでもありません。";
}
// The dates shown are examples of the accepted forms: ISO or Japanese era dates.
inline std::string BadIssuedDate(const std::string& option, const std::string& text) {
  return option + " の「" + text + "」は日付（2026-12-10 や 令和8年12月10日）で指定してください。";
}
inline std::string BadMoneyId(const std::string& text) { return "「" + text + "」は番号（1 以上の整数）ではありません。"; }
inline std::string BadMoneyDate(const std::string& text) {
  return "「" + text + "」は日付（2026-12-10 や 令和8年12月10日）ではありません。";
}
inline std::string MissingMoneyOption(const std::string& option) { return option + " を指定してください。"; }
inline std::string BadReceivableStatus(const std::string& text) {
  return "--status の「" + text + "」は unpaid, partial, paid, overpaid, closed, open, all のどれでもありません。";
}
inline std::string BadPayMethod(const std::string& text) {
  return "--method の「" + text + "」は transfer, cash, offset, other のどれでもありません。";
}
inline std::string BadMoneySubcommand(const std::string& text, const std::string& command, const std::string& choices) {
  return "「" + text + "」は qm " + command + " の " + choices + " のどれでもありません。";
}
inline std::string BadJournalFormat(const std::string& text) {
  return "「" + text + "」は qm journal の yayoi, freee, mf のどれでもありません。";
}
inline std::string BadJournalOnly(const std::string& text) {
  return "--only の「" + text + "」は sales か payments で指定してください。";
}
inline std::string JournalRangeBackwards() { return "--to の日付が --from より前です。"; }
inline std::string BadIssuedAmount(const std::string& option, const std::string& text) {
  return option + " の「" + text + "」は金額の数値で指定してください。";
}
inline std::string BadFonts(const std::string& text) {
  return "フォントの指定「" + text + "」は embed か system で指定してください。";
}
// The DPI must be an integer from 1 to 1200.
inline std::string BadDpi(const std::string& text) { return "解像度「" + text + "」は 1 から 1200 の整数で指定してください。"; }
inline std::string RenderNeedsPage() { return "--page でページ番号を指定してください。"; }
inline std::string RenderNeedsOutOrOps() { return "--out PNGファイル か --ops のどちらか一方を指定してください。"; }
// Quotes the page as typed and gives the valid range, from 1 to count.
inline std::string PageOutOfRange(const std::string& text, int count) {
  return "ページ「" + text + "」はありません（1 から " + std::to_string(count) + " まで）。";
}
inline std::string CannotEncodePng() { return "PNG 画像を作成できません。"; }

}  // namespace qm::cli::msg
