/*
 * Collects an export format, a period, the kinds of entries and a target path, then writes the
 * journal file through money::ExportJournal and money::WriteJournalFile. ShowModal resets the
 * period and the 出力済みの仕訳も出力する box, then proposes a file name. ProposeTarget runs again whenever
 * the format is picked or a period field is left, and it asks Folder where the file should go.
 * Folder tries the typed path first, then the folder kept under kFolderKey, then ExportFolder.
 * OkClick checks its inputs in a fixed order and records the folder in the histories only after a
 * file has been written.
 */
#include "ui/money/journal_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

#include "base/era_date.h"
#include "money/journal_export.h"
#include "ui/common/dialog_button.h"
#include "ui/common/guarded.h"
#include "ui/common/message_box.h"
#include "ui/common/typed_date.h"
#include "ui/controls/cp932_input.h"
#include "ui/money/money_messages.h"
#include "ui/money/money_text.h"

namespace qm::ui {
namespace {

// The folder of the last file written, kept with the input histories.
constexpr const char* kFolderKey = "Journal\\Folder";

// The short names the choice and the proposed file names use.
struct FormatChoice {
  money::JournalFormat format;
  const char* caption;
};
// The array order is the order of the combo entries. Each entry stores its enum as item data, so
// OkClick reads the format from currentData rather than from the index. The caption becomes part
// of the proposed file name through currentText.
constexpr FormatChoice kFormats[] = {{money::JournalFormat::Yayoi, "弥生会計"},
                                     {money::JournalFormat::Freee, "freee"},
                                     {money::JournalFormat::MoneyForward, "マネーフォワード"}};

}  // namespace

// Builds every widget once. ShowModal resets only the period, the target and ChkAgain, so the
// format and the two kind boxes keep whatever they held when the dialog was last closed.
TFormJournalExport::TFormJournalExport(AppSession& session, QWidget* parent, const Clock& clock)
    : QDialog(parent), session_(session), clock_(clock) {
  setObjectName("FormJournalExport");
  setWindowTitle(QStringLiteral("仕訳データ出力"));
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout();
  CBFormat = new QComboBox(this);
  CBFormat->setObjectName("CBFormat");
  for (const FormatChoice& f : kFormats) CBFormat->addItem(QString::fromUtf8(f.caption), static_cast<int>(f.format));
  const auto edit = [this](const char* name) {
    auto* e = new QLineEdit(this);
    e->setObjectName(name);
    RestrictToCp932(e);
    return e;
  };
  EdtFrom = edit("EdtFrom");
  EdtTo = edit("EdtTo");
  EdtTarget = edit("EdtTarget");
  EdtTarget->setMinimumWidth(420);
  ChkSales = new QCheckBox(QStringLiteral("売上"), this);
  ChkSales->setObjectName("ChkSales");
  ChkPayments = new QCheckBox(QStringLiteral("入金"), this);
  ChkPayments->setObjectName("ChkPayments");
  ChkAgain = new QCheckBox(QStringLiteral("出力済みの仕訳も出力する"), this);
  ChkAgain->setObjectName("ChkAgain");
  // Both kinds start checked only here at construction; later openings keep the user's last
  // choice.
  for (QCheckBox* c : {ChkSales, ChkPayments}) c->setChecked(true);
  BtnBrowse = DialogButton(this, "BtnBrowse", "参照...");

  grid->addWidget(new QLabel(QStringLiteral("形式"), this), 0, 0);
  grid->addWidget(CBFormat, 0, 1, 1, 3);
  grid->addWidget(new QLabel(QStringLiteral("期間"), this), 1, 0);
  grid->addWidget(EdtFrom, 1, 1);
  grid->addWidget(new QLabel(QStringLiteral("～"), this), 1, 2, Qt::AlignCenter);
  grid->addWidget(EdtTo, 1, 3);
  auto* kinds = new QHBoxLayout();
  kinds->addWidget(ChkSales);
  kinds->addWidget(ChkPayments);
  kinds->addStretch();
  grid->addWidget(new QLabel(QStringLiteral("仕訳"), this), 2, 0);
  grid->addLayout(kinds, 2, 1, 1, 3);
  grid->addWidget(ChkAgain, 3, 1, 1, 3);
  grid->addWidget(new QLabel(QStringLiteral("出力先"), this), 4, 0);
  grid->addWidget(EdtTarget, 4, 1, 1, 3);
  grid->addWidget(BtnBrowse, 4, 4);
  layout->addLayout(grid);
  BtnOk = DialogButton(this, "BtnOk", "OK");
  BtnCancel = DialogButton(this, "BtnCancel", "キャンセル");
  layout->addLayout(BottomButtons({BtnOk, BtnCancel}));

  // activated fires only on a user choice. Re-proposing replaces a hand-typed file name, but the
  // folder part survives because Folder reads EdtTarget before it is overwritten.
  connect(CBFormat, &QComboBox::activated, this, [this] { ProposeTarget(); });
  for (QLineEdit* e : {EdtFrom, EdtTo}) connect(e, &QLineEdit::editingFinished, this, [this] { ProposeTarget(); });
  connect(BtnBrowse, &QPushButton::clicked, this, &TFormJournalExport::BrowseClick);
  // accept runs only when OkClick returns true, so a refused input, a declined overwrite or an
  // empty export leaves the dialog open with everything typed.
  connect(BtnOk, &QPushButton::clicked, this, [this] {
    if (OkClick()) accept();
  });
  connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormJournalExport::ShowModal() {
  // With today at 2026-03-15, first is 2026-02-15, so the period becomes 2026-02-01 to 2026-02-28.
  // With today at 2026-01-10 it becomes 2025-12-01 to 2025-12-31.
  const QDate first = clock_.Now().date().addMonths(-1);
  EdtFrom->setText(DayText(QDate(first.year(), first.month(), 1)));
  EdtTo->setText(DayText(QDate(first.year(), first.month(), first.daysInMonth())));
  // Clearing the target first makes Folder fall back to the kept folder instead of the path left
  // over from the last opening.
  EdtTarget->clear();
  ChkAgain->setChecked(false);
  ProposeTarget();
  exec();
}

// A typed "D:/out/x.csv" gives "D:/out". A relative name is resolved by QFileInfo against the
// current directory. A kept folder is used only while it still exists on disk.
QString TFormJournalExport::Folder() const {
  const QString typed = EdtTarget->text().trimmed();
  if (!typed.isEmpty()) return QFileInfo(typed).absolutePath();
  const std::optional<std::vector<std::string>> kept = session_.Histories().Read(kFolderKey, 0);
  if (kept && !kept->empty() && QDir(QString::fromStdString(kept->front())).exists())
    return QString::fromStdString(kept->front());
  return ExportFolder();
}

void TFormJournalExport::ProposeTarget() {
  // A period of 2026-11-01 to 2026-11-30 gives "202611". A period of 2026-10-01 to 2026-11-30
  // gives "202610-202611". If only To parses, the result is "202611". If neither parses, the name
  // carries no month, for example 仕訳_freee.csv.
  const QDate from = ParseDateText(EdtFrom->text().trimmed().toStdString());
  const QDate to = ParseDateText(EdtTo->text().trimmed().toStdString());
  QString month = from.isValid() ? from.toString(QStringLiteral("yyyyMM")) : QString();
  if (to.isValid() && to.toString(QStringLiteral("yyyyMM")) != month)
    month += (month.isEmpty() ? QString() : QStringLiteral("-")) + to.toString(QStringLiteral("yyyyMM"));
  QString name = QStringLiteral("仕訳_") + CBFormat->currentText();
  if (!month.isEmpty()) name += QStringLiteral("_") + month;
  // The file goes into the folder Folder resolves at this moment, which is the typed path's folder
  // when one was present.
  EdtTarget->setText(QDir(Folder()).filePath(name + QStringLiteral(".csv")));
}

void TFormJournalExport::BrowseClick() {
  // The save dialog starts at the typed path, or at Folder when the field is empty.
  const QString path = ChooseSaveFile(this, QStringLiteral("CSVファイル(*.csv)"), QStringLiteral("csv"),
                                      EdtTarget->text().trimmed().isEmpty() ? Folder() : EdtTarget->text().trimmed());
  if (!path.isEmpty()) EdtTarget->setText(path);
}

bool TFormJournalExport::OkClick() {
  money::JournalRequest request;
  request.format = static_cast<money::JournalFormat>(CBFormat->currentData().toInt());
  // From and To are read in turn into the request. Each failure reports the DateFormat text for 期間
  // and stops before anything else is checked.
  for (auto [edit, into] : {std::pair{EdtFrom, &request.from}, std::pair{EdtTo, &request.to}}) {
    std::optional<QDate> typed;
    if (!ReadTypedDate(this, edit, msg::DateFormat(QStringLiteral("期間")), typed, true)) return false;
    *into = *typed;
  }
  request.sales = ChkSales->isChecked();
  request.payments = ChkPayments->isChecked();
  request.again = ChkAgain->isChecked();
  // At least one of 売上 and 入金 must be chosen; otherwise there would be no entries to produce.
  if (!request.sales && !request.payments) {
    ShowMessage(this, msg::JournalNothingChosen());
    return false;
  }
  const QString path = EdtTarget->text().trimmed();
  if (path.isEmpty()) {
    ShowMessage(this, msg::JournalNoTarget());
    EdtTarget->setFocus();
    return false;
  }
  archive::IssueArchive& archive = session_.Archive();
  // The ledger is built over the session archive just for this export and is passed to both calls.
  money::Ledger ledger(archive);
  const JournalSettings& settings = session_.Config().Journal();
  bool done = false;
  // done becomes true only as the last step of the block, so every early return inside it leaves
  // the dialog open.
  Guarded(this, [&] {
    // Asked only when there is something to write over it.
    if (money::ExportJournal(archive, ledger, request, settings).entries == 0) {
      ShowMessage(this, msg::JournalEmpty());
      return;
    }
    if (!MayReplace(this, path)) return;
    // The message shows the count from the written export, not the one counted just before.
    const money::JournalExport written = money::WriteJournalFile(archive, ledger, request, settings, path.toStdString());
    // The folder is stored only after the write returns, so a failed write does not change the
    // kept folder.
    session_.Histories().Replace(kFolderKey, {QFileInfo(path).absolutePath().toStdString()});
    ShowMessage(this, msg::JournalWritten(written.entries));
    done = true;
  });
  return done;
}

}  // namespace qm::ui
