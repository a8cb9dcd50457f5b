/*
 * Builds the main window around one AppSession: three tabs over the same document, a command table
 * the menus and toolbar are filled from by id, and command objects wired to the tabs. Changes go
 * through the session's edit stack. Its clean and index signals keep the title's modified mark and
 * the Undo/Redo captions current, and its restored signal redraws every tab. The first show starts
 * a fresh document and then offers any unsaved copy left from before. New and close ask before
 * dropping a document. Undo and Redo keys are caught application-wide, so a control's own typing
 * is undone before the document's steps.
 */
#include "ui/app/main_window.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QTimer>
#include <QUndoStack>
#include <QLineEdit>
#include <QCloseEvent>
#include <QDialog>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include "base/data_folders.h"
#include "base/version.h"
#include "model/line_editing.h"
#include "ui/app/contents_tab.h"
#include "ui/app/cost_tab.h"
#include "ui/app/customer_tab.h"
#include "ui/app/line_area.h"
#include "ui/app/main_messages.h"
#include "ui/archive/archive_commands.h"
#include "ui/common/command_table.h"
#include "ui/common/guarded.h"
#include "ui/common/message_box.h"
#include "ui/files/file_commands.h"
#include "ui/masters/master_commands.h"
#include "ui/money/money_commands.h"
#include "ui/postal/postal_commands.h"
#include "ui/print/print_commands.h"
#include "ui/settings/settings_commands.h"
#include "ui/pictures/line_pictures.h"

namespace qm::ui {
namespace {

// The menus and the toolbar, by command id.
const std::vector<const char*> kFileMenu = {"New1", "BtnOpen", "Save", "SaveAs"};
const std::vector<const char*> kTotalClaimMenu = {"TotalClaimPerFile", "TotalClaimPerLine"};
const std::vector<const char*> kFileMenuTail = {kSeparator,    "B2",           "R1",        kSeparator, "IssuedSearch",
                                                "Receivables", "JournalExport", kSeparator, "Exit"};
const std::vector<const char*> kEditMenu = {"Undo",     "Redo",       kSeparator, "CopyLine",   "PasteLine",
                                            "MoveUp",   "MoveDown",   "InsertLine", "DeleteLine", "InsertSubTotal",
                                            kSeparator, "CalcCosts"};
const std::vector<const char*> kSettingsMenu = {"SenderConf", "Conf", "ItemListEdit", "ZipUpdate"};
const std::vector<const char*> kToolbar = {"BtnOpen",         "BtnSave",    kSeparator,    "BtnMitsu",
                                           "BtnTankaMitsu",   "BtnNouhin",  "BtnSeikyu",   "BtnSeikyuMeisai",
                                           "BtnJyuryou",      "BtnRyosyu",  "BtnGoukeiSeikyu", "BtnFax",
                                           "BtnKoujiUtiwake", "BtnZairyouhiUtiwake"};

// Latin-1 text in the format QKeySequence parses, such as "Ctrl+Shift+Z".
QKeySequence Keys(const char* keys) { return QKeySequence(QString::fromLatin1(keys)); }

// The key strokes that undo and redo: the window's commands take them from every
// control, which then undo their own typing first (see UndoClick).
bool IsUndoOrRedo(const QKeyEvent* key) {
  // Ctrl+Y is checked separately, because the platform's standard Redo binding need not include
  // it.
  return key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo) ||
         QKeySequence(key->keyCombination()) == Keys("Ctrl+Y");
}

}  // namespace

MainWindowSetup MainWindowSetup::Default() { return {DefaultDataDir(), DefaultHistoryFileName()}; }

// The session is made and started before any tab, since every tab holds it by reference. Start
// failures are shown through `failed` as error boxes.
TFormMain::TFormMain(MainWindowSetup setup, QWidget* parent)
    : QMainWindow(parent), session_(std::make_unique<AppSession>(DataFolder(setup.dataDir), setup.historyFileName)) {
  setObjectName("FormMain");
  const auto failed = [this](const std::string& message) { ShowError(this, QString::fromStdString(message)); };
  session_->Start(failed);

  customerTab_ = new TCustomerTab(*session_);
  contentsTab_ = new TContentsTab(*session_, *this);
  PageControl = new QTabWidget(this);
  PageControl->addTab(customerTab_, QStringLiteral("お客様情報"));
  PageControl->addTab(contentsTab_, QStringLiteral("内容"));
  costTab_ = new TCostTab(*session_, *this);
  PageControl->addTab(costTab_, QStringLiteral("材料費等"));
  // Switching tabs commits the cell being edited, so the document has the value before another tab
  // shows it.
  connect(PageControl, &QTabWidget::currentChanged, this, [this] { CommitCurrentEdit(); });
  setCentralWidget(PageControl);

  // Commands need all three tabs to exist. The menus and toolbar are filled from the installed
  // commands, so they come after.
  InstallCommands();
  BuildMenus();
  BuildToolbar();
  contentsTab_->BuildPickMenus();
  customerTab_->LoadHistories(failed);
  contentsTab_->RefreshContentHeader();
  customerTab_->RefreshHeadings();
  // Fixed size: a client area of 947 x 626 below the menu bar.
  setFixedSize(947, 626 + menuBar()->sizeHint().height());
  setWindowFlag(Qt::WindowMaximizeButtonHint, false);

  DocumentEdits& edits = session_->Edits();
  connect(&edits.Stack(), &QUndoStack::cleanChanged, this, [this] { ShowTitle(); });
  connect(&edits.Stack(), &QUndoStack::indexChanged, this, [this] { ShowUndoCaptions(); });
  connect(&edits, &DocumentEdits::restored, this, [this] { ShowRestored(); });
  ShowTitle();
  ShowUndoCaptions();
  // Application-wide, so the ShortcutOverride of every control passes through eventFilter.
  qApp->installEventFilter(this);
}

TFormMain::~TFormMain() {
  qApp->removeEventFilter(this);
  // The session goes after the window's own parts; what it still says reaches no one.
  session_->Edits().Stack().disconnect(this);
  session_->Edits().disconnect(this);
  // The controls go first: closing the window moves the focus out of a cell, and that
  // must reach neither the window nor the document any more.
  contentsTab_->LineArea().disconnect(contentsTab_);
  customerTab_->InputEventEnable(false);
  // Deleting the taken-back tab widget destroys the tabs in the destructor body, before the
  // session_ member they refer to.
  delete takeCentralWidget();
}

// ---------------------------------------------------------------------------------------
// Commands, menus and toolbar

void TFormMain::InstallCommands() {
  commands_ = new CommandTable(this);
  CommandTable& c = *commands_;
  c.Add({"New1", "新規作成(&N)", nullptr, true, [this] { New1Click(); }, {Keys("Ctrl+N")}});
  files_ = new FileCommands(*session_, *this);
  files_->Install(c);
  archive_ = new ArchiveCommands(*session_, *this);
  archive_->Install(c);
  (new MoneyCommands(*session_, *this))->Install(c);  // kept by the window
  c.Add({"Exit", "終了(&X)", nullptr, true, [this] { close(); }, {Keys("Ctrl+Q")}});
  c.Add({"Undo", "元に戻す(&U)", nullptr, true, [this] { UndoClick(); }, {Keys("Ctrl+Z")}});
  // Redo answers to two key sequences.
  c.Add({"Redo", "やり直し(&R)", nullptr, true, [this] { RedoClick(); }, {Keys("Ctrl+Y"), Keys("Ctrl+Shift+Z")}});

  // The line commands call the contents tab through a pointer captured by value.
  TContentsTab* t = contentsTab_;
  c.Add({"CopyLine", "選択行をコピー(&C)", nullptr, false, [t] { t->CopyLineClick(); }});
  c.Add({"PasteLine", "選択行に貼り付け(&P)", nullptr, false, [t] { t->PasteLineClick(); }});
  c.Add({"MoveUp", "選択行を上へ移動(&T)", nullptr, false, [t] { t->MoveUpClick(); }});
  c.Add({"MoveDown", "選択行を下へ移動(&B)", nullptr, false, [t] { t->MoveDownClick(); }});
  c.Add({"InsertLine", "選択行に一行挿入(&I)", nullptr, false, [t] { t->InsertLineClick(); }});
  c.Add({"DeleteLine", "選択行を削除(&D)", nullptr, false, [t] { t->DeleteLineClick(); }});
  c.Add({"InsertSubTotal", "選択行に小計欄を挿入(&S)", nullptr, false, [t] { t->InsertSubTotalClick(); }});
  costTab_->Install(c);

  c.Add({"About", "バージョン情報(&V)", nullptr, true, [this] { ShowAbout(); }});

  print_ = new PrintCommands(*session_, *this);
  print_->Install(c);
  postal_ = new PostalCommands(*session_, *this);
  postal_->Install(c);
  TCustomerTab* customer = customerTab_;
  // Each postal lookup runs inside AsOneStep, so what it fills into the postal code and address 1
  // fields enters the document as one undoable step named by the caption.
  connect(customer->ZipButton(), &QPushButton::clicked, this, [this, customer] {
    Guarded(this, [&] {
      customer->AsOneStep("郵便番号から住所を入力",
                          [&] { postal_->BtnZipClick(customer->ZipEdit(), customer->Add1Edit()); });
    });
  });
  connect(customer->Add1Button(), &QPushButton::clicked, this, [this, customer] {
    Guarded(this, [&] {
      customer->AsOneStep("住所から郵便番号を入力",
                          [&] { postal_->BtnAdd1Click(customer->ZipEdit(), customer->Add1Edit()); });
    });
  });
  // The first callback makes line n current; the second puts the focus into that row's remarks
  // cell.
  LineRows rows{[this](int n) { contentsTab_->SetCurrentLine(n); },
                [this](int n) { contentsTab_->LineArea().RowAt(n).EditItemEtc->setFocus(); }};
  pictures_ = new LinePictures(*session_, *this, std::move(rows), contentsTab_->PicturePreview(), contentsTab_);
  connect(&contentsTab_->LineArea(), &TLineInputArea::pictureClicked, pictures_,
          [this](int n) { Guarded(this, [&] { pictures_->BtnItemPicClick(n); }); });
  connect(contentsTab_, &TContentsTab::lineActivated, pictures_, [this](int n) { pictures_->LineActivated(n); });
  connect(contentsTab_, &TContentsTab::lineLeft, pictures_, [this](int n) { pictures_->LineLeft(n); });
  connect(contentsTab_, &TContentsTab::lineDeleted, pictures_, [this] { pictures_->ClearPreview(); });
  connect(contentsTab_->ExportButton(), &QPushButton::clicked, pictures_,
          [this] { Guarded(this, [this] { pictures_->ExportContentsClick(); }); });
  // Settings and masters take print_ and postal_ by reference, so those must be made first.
  settings_ = new SettingsCommands(*session_, *this, *print_);
  settings_->Install(c);
  masters_ = new MasterCommands(*session_, *this, *postal_, *print_, customer->CustomerBlock());
  masters_->Install(c);
  // The customer button is enabled only here, once masters_ exists to handle the click.
  customer->CustomerButton()->setEnabled(true);
  connect(customer->CustomerButton(), &QPushButton::clicked, this, [this, customer] {
    Guarded(this, [&] { customer->AsOneStep("お客様の選択", [&] { masters_->BtnCustomerClick(); }); });
  });
}

void TFormMain::BuildMenus() {
  QMenu* file = menuBar()->addMenu(QStringLiteral("ファイル(&F)"));
  commands_->Fill(file, kFileMenu);
  // The total-invoice submenu sits between the head and the tail of the file menu.
  commands_->Fill(file->addMenu(QStringLiteral("合計請求データ作成(&G)")), kTotalClaimMenu);
  commands_->Fill(file, kFileMenuTail);
  commands_->Fill(menuBar()->addMenu(QStringLiteral("編集(&E)")), kEditMenu);
  commands_->Fill(menuBar()->addMenu(QStringLiteral("設定(&C)")), kSettingsMenu);
  // About is a top-level action on the menu bar, not an item inside a menu.
  menuBar()->addAction(commands_->Action("About"));
}

void TFormMain::BuildToolbar() {
  QToolBar* bar = addToolBar(QStringLiteral("ツールバー"));
  bar->setObjectName("ToolBar");
  bar->setMovable(false);
  bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  bar->setIconSize(QSize(24, 24));
  commands_->Fill(bar, kToolbar);
}

void TFormMain::ShowAbout() {
  // A modal dialog on the stack. Its labels and button are parented to it and are deleted with it.
  QDialog box(this);
  box.setWindowTitle(QStringLiteral("バージョン情報"));
  auto* v = new QVBoxLayout(&box);
  auto* name = new QLabel(msg::kAppTitle, &box);
  QFont f = name->font();
  f.setPointSize(f.pointSize() + 6);
  f.setBold(true);
  name->setFont(f);
  v->addWidget(name);
  auto* version = new QLabel(QStringLiteral("バージョン ") + QString::fromLatin1(kAppVersion), &box);
  version->setObjectName("LblVersion");
  v->addWidget(version);
  v->addWidget(new QLabel(QStringLiteral("建設業の見積書・請求書作成ソフト\nPDF 出力は本プログラム独自の PDF 作成機能によります。"), &box));
  auto* close = new QPushButton(QStringLiteral("閉じる"), &box);
  connect(close, &QPushButton::clicked, &box, &QDialog::accept);
  v->addWidget(close, 0, Qt::AlignRight);
  box.exec();
}

// ---------------------------------------------------------------------------------------
// Lifecycle

void TFormMain::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // Only the first show starts the document; later shows (such as after a minimise) do nothing
  // more.
  if (shownOnce_) return;
  shownOnce_ = true;
  Guarded(this, [this] { InitAll(); });
  // Asked once the window is there to be seen behind the question.
  QTimer::singleShot(0, this, [this] { OfferRecovery(); });
}

void TFormMain::InitAll() {
  // Change events are off while the controls are cleared, so clearing writes nothing into the old
  // document. They come back on before the new document is installed.
  customerTab_->InputEventEnable(false);
  PageControl->setCurrentIndex(0);
  customerTab_->Clear();
  contentsTab_->ResetCalcSettings();
  // A new document: the settings' rate, the header from the cleared controls (the four
  // print switches keep their state).
  TMxEstimateObjectList fresh;
  // The fresh document gets the rate and cost rates from the settings, then its header from the
  // just-cleared controls.
  ResetToNewDocument(fresh);
  fresh.SetTaxRate(session_->Config().TaxRate());
  fresh.Costs().rates = session_->Config().DefaultCostRates();
  customerTab_->FormContent2Object(fresh);
  customerTab_->InputEventEnable(true);
  session_->ReplaceDocument(std::move(fresh));
  contentsTab_->InitInputArea();
  RefreshMainForm();
}

void TFormMain::New1Click() {
  // Asks, when the setting calls for it, before the current document is dropped. A refusal leaves
  // everything as it was.
  if (!files_->MayReplaceDocument(session_->Config().ConfirmOpenOrMake(), msg::kConfirmNew)) return;
  // A pending cell edit goes into the current document before that document is replaced.
  CommitCurrentEdit();
  pictures_->ClearPreview();
  InitAll();
}

void TFormMain::closeEvent(QCloseEvent* event) {
  if (!files_->MayReplaceDocument(session_->Config().ConfirmExit(), QString(msg::kAppTitle) + msg::kConfirmExitTail)) {
    // Ignoring keeps the window open.
    event->ignore();
    return;
  }
  // A clean exit leaves no copy to recover.
  Recovery().Remove();
  // Waits on the recovery copy before the window is let close.
  Recovery().Wait();
  event->accept();
}

void TFormMain::OfferRecovery() {
  RecoveryCopy& recovery = Recovery();
  std::optional<FoundRecovery> found;
  Guarded(this, [&] { found = recovery.Find(session_->Config().DefaultCostRates()); });
  // An empty result ends here, with no question asked.
  if (!found) return;
  // A copy was found but could not be read. It is moved aside, the user is told why and where, and
  // no restore is offered.
  if (!found->document) {
    Guarded(this, [&] {
      const std::string aside = recovery.MoveAside();
      ShowMessage(this, QStringLiteral("前回の編集中のデータを読み込めませんでした。\r\n") +
                            QString::fromStdString(found->error) + QStringLiteral("\r\nデータは ") +
                            QString::fromStdString(aside) + QStringLiteral(" に残しました。"));
    });
    return;
  }
  const QStringList buttons{QStringLiteral("復元"), QStringLiteral("破棄")};
  // Index 0 is the restore button. Any other answer removes the copy.
  if (AskChoice(this, msg::kRestoreQuestion, buttons) != 0) {
    recovery.Remove();
    recovery.Wait();
    return;
  }
  TMxEstimateObjectList& doc = *found->document;
  // The restored document takes the file name from the copy's note and the tax rate from the
  // current settings.
  doc.SetFileName(found->note.fileName);
  // As an opened file: the totals are calculated, not read.
  doc.SetTaxRate(session_->Config().TaxRate());
  doc.DoCalc();
  session_->ReplaceDocument(std::move(doc), found->note.comment);
  // Restored, it still differs from its file (or was never saved).
  session_->Edits().MarkUnsaved();
  ShowDocument();
  ShowOpeningNotes(this, found->notes);
}

void TFormMain::InitMainForm(bool totalClaimMode) {
  // Both the contents tab and the command table switch mode together.
  contentsTab_->SetTotalClaimMode(totalClaimMode);
  commands_->SetTotalClaimMode(totalClaimMode);
  // A total invoice has no cost breakdown.
  PageControl->setTabVisible(PageControl->indexOf(costTab_), !totalClaimMode);
}

void TFormMain::RefreshMainForm() {
  ShowTitle();
  contentsTab_->RefreshContentHeader();
  customerTab_->RefreshHeadings();
  contentsTab_->RefreshInputArea();
  contentsTab_->RefreshCalcResult();
  costTab_->Refresh();
  // The mode is read from the document, after all the other parts are refreshed.
  InitMainForm(session_->Document().TotalClaimMode());
}

void TFormMain::Object2FormContent() {
  customerTab_->Object2FormContent();
  contentsTab_->ShowCalcSettings();
}

void TFormMain::CommitCurrentEdit() {
  contentsTab_->CommitCurrentEdit();
  costTab_->CommitCurrentEdit();
}

void TFormMain::RebuildPickMenus() { contentsTab_->BuildPickMenus(); }

void TFormMain::ShowTitle() {
  // "[*]" is where Qt shows the modified mark that setWindowModified switches.
  setWindowTitle(files_->DocumentName() + QStringLiteral("[*] — ") + msg::kAppTitle);
  setWindowModified(session_->Edits().Modified());
}

void TFormMain::ShowUndoCaptions() {
  const QUndoStack& stack = session_->Edits().Stack();
  const QString undo = stack.undoText(), redo = stack.redoText();
  // The stack's text is empty when there is nothing to undo; the plain caption is shown then.
  commands_->Action("Undo")->setText(undo.isEmpty() ? QStringLiteral("元に戻す(&U)") : QStringLiteral("元に戻す: ") + undo);
  commands_->Action("Redo")->setText(redo.isEmpty() ? QStringLiteral("やり直し(&R)") : QStringLiteral("やり直し: ") + redo);
}

void TFormMain::ShowRestored() {
  // The focus stays where it is: a cell keeps being edited over the restored document.
  contentsTab_->InitInputArea();
  Object2FormContent();
  RefreshMainForm();
}

namespace {
// The focused control's own typing, undone or redone; false when it has none left.
bool UndoTyping(bool redo) {
  QWidget* focus = QApplication::focusWidget();
  if (auto* box = qobject_cast<QComboBox*>(focus); box && box->lineEdit()) focus = box->lineEdit();
  if (auto* e = qobject_cast<QLineEdit*>(focus); e && !e->isReadOnly()) {
    if (redo ? !e->isRedoAvailable() : !e->isUndoAvailable()) return false;
    redo ? e->redo() : e->undo();
    return true;
  }
  if (auto* t = qobject_cast<QPlainTextEdit*>(focus); t && !t->isReadOnly()) {
    QTextDocument* d = t->document();
    if (redo ? !d->isRedoAvailable() : !d->isUndoAvailable()) return false;
    redo ? t->redo() : t->undo();
    return true;
  }
  return false;
}
}  // namespace

void TFormMain::UndoClick() {
  if (UndoTyping(false)) return;
  // The cell's undone typing is not redone over the document's older state.
  if (auto* e = qobject_cast<QLineEdit*>(QApplication::focusWidget()); e && e->isRedoAvailable()) e->setText(e->text());
  session_->Edits().Undo();
}

void TFormMain::RedoClick() {
  if (!UndoTyping(true)) session_->Edits().Redo();
}

bool TFormMain::eventFilter(QObject* watched, QEvent* event) {
  // The controls would keep Ctrl+Z to themselves; the window's commands decide.
  if (event->type() == QEvent::ShortcutOverride && watched->isWidgetType() &&
      static_cast<QWidget*>(watched)->window() == this && IsUndoOrRedo(static_cast<QKeyEvent*>(event))) {
    event->ignore();
    return true;
  }
  return QMainWindow::eventFilter(watched, event);
}

void TFormMain::ShowDocument() {
  // Clears the preview, rebuilds the rows for the new document, then fills the controls and
  // refreshes every part.
  pictures_->ClearPreview();
  contentsTab_->InitInputArea();
  contentsTab_->CommitCurrentEdit();
  Object2FormContent();
  RefreshMainForm();
}

}  // namespace qm::ui
