// The input controls: number fields, CP932-only text, history boxes.
#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QIntValidator>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "base/ini_file.h"
#include "model/history_store.h"
#include "ui/controls/cp932_input.h"
#include "ui/controls/history_combo_box.h"
#include "ui/controls/ss_edit.h"
#include "ui/support/typing.h"

using qm::ui::IsCp932Text;
using qm::ui::RestrictToCp932;
using qm::ui::THistoryComboBox;
using qm::ui::TSsEdit;

namespace {

using qmtest::TypeText;

// An input method delivers finished text as one event carrying a commit string, not as key
// presses. Sending it this way lets a test show that a whole commit is accepted or refused as one
// unit.
void CommitText(QWidget* w, const QString& text) {
  QInputMethodEvent e;
  e.setCommitString(text);
  QApplication::sendEvent(w, &e);
}

// A shown, active top-level window: focus changes only happen in one.
class Window {
 public:
  // The layout is given top_ as its parent, so top_ owns the layout and every widget added through
  // it.
  Window() : layout_(new QVBoxLayout(&top_)) {}
  template <class W, class... Args>
  W* Add(Args&&... args) {
    // The layout reparents the new widget to top_, so the pointer returned stays valid until the
    // Window is destroyed and must not be deleted by the caller.
    auto* w = new W(std::forward<Args>(args)...);
    layout_->addWidget(w);
    return w;
  }
  bool Show() {
    top_.show();
    top_.activateWindow();
    // Returns false if the window does not become active within the wait's timeout; tests ASSERT
    // on it because no focus check means anything in an inactive window.
    return QTest::qWaitForWindowActive(&top_);
  }

 private:
  // Must stay declared before layout_: members are built in declaration order, and layout_'s
  // initializer takes &top_.
  QWidget top_;
  QVBoxLayout* layout_;
};

// Text outside CP932: an emoji (a surrogate pair), Hangul, a Latin letter with accent.
const QString kEmoji = QString::fromUtf8("😀");
// The emoji takes two QChar units, unlike the other two, which matters for the surrogate checks
// below.
const QString kOutside[] = {kEmoji, QString::fromUtf8("가"), QString::fromUtf8("é")};
// The forms Linux input methods give for marks CP932 holds in their fullwidth forms.
const QString kImeMarks = QString::fromUtf8("\u301C\u2212\u2016\u00A2\u00A3\u00AC");

}  // namespace

// ---------------------------------------------------------------------------------
// TSsEdit

TEST(SsEdit, CreatedAsAFocusableFieldWithoutInputMethod) {
  // A new field is 121 by 20, takes focus by both Tab and click, and has the input method switched
  // off.
  TSsEdit edit;
  EXPECT_EQ(edit.size(), QSize(121, 20));
  EXPECT_EQ(edit.focusPolicy(), Qt::StrongFocus);
  EXPECT_FALSE(edit.testAttribute(Qt::WA_InputMethodEnabled));
  // QLineEdit switches the input method on again when it stops being read-only.
  edit.setReadOnly(true);
  edit.setReadOnly(false);
  // The field keeps its own setting over QLineEdit's re-enabling.
  EXPECT_FALSE(edit.testAttribute(Qt::WA_InputMethodEnabled));

  // Once switched on, read-only still turns it off and leaving read-only brings back the field's
  // own choice, so the field remembers what was asked rather than what QLineEdit last set.
  edit.SetImeEnabled(true);
  EXPECT_TRUE(edit.testAttribute(Qt::WA_InputMethodEnabled));
  edit.setReadOnly(true);
  EXPECT_FALSE(edit.testAttribute(Qt::WA_InputMethodEnabled));
  edit.setReadOnly(false);
  EXPECT_TRUE(edit.testAttribute(Qt::WA_InputMethodEnabled));
}

TEST(SsEdit, AlignmentPlacesTheText) {
  Window window;
  auto* edit = window.Add<TSsEdit>();
  ASSERT_TRUE(window.Show());
  edit->setText("1");
  edit->setCursorPosition(1);
  // The text's offset is worked out when the field is painted.
  auto cursorX = [&] {
    // The centre x of the cursor after the single character shows where the text sits. With a
    // width of 121, third is 40: left alignment must give under 40, right over 80, centred between
    // the two.
    edit->repaint();
    return edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
  };
  const int third = edit->width() / 3;

  EXPECT_EQ(edit->Alignment(), Qt::AlignLeft);
  EXPECT_LT(cursorX(), third);
  edit->SetAlignment(Qt::AlignRight);
  EXPECT_EQ(edit->Alignment(), Qt::AlignRight);
  EXPECT_GT(cursorX(), 2 * third);
  edit->SetAlignment(Qt::AlignHCenter);
  EXPECT_EQ(edit->Alignment(), Qt::AlignHCenter);
  EXPECT_GT(cursorX(), third);
  EXPECT_LT(cursorX(), 2 * third);
  // Alignment() gives back only the horizontal choice, while QLineEdit's own flags keep vertical
  // centring with every horizontal setting.
  EXPECT_TRUE(edit->alignment() & Qt::AlignVCenter);
}

TEST(SsEdit, MaxLengthLimitsTypingAndZeroMeansNoLimit) {
  TSsEdit edit;
  qm::ui::TSsEditOption option;
  option.Length.MaxLength = 5;
  option.Length.DecLength = 2;
  // DecLength is only stored and read back here; MaxLength 5 cuts the seven typed digits to
  // "12345".
  edit.SetEditOption(option);
  EXPECT_EQ(edit.EditOption().Length.DecLength, 2);
  QTest::keyClicks(&edit, "1234567");
  EXPECT_EQ(edit.text(), "12345");

  option.Length.MaxLength = 0;
  // Zero removes the limit: the 200 nines are appended to the five digits already there, 205
  // characters in all.
  edit.SetEditOption(option);
  const QString longText(200, u'9');
  QTest::keyClicks(&edit, longText);
  EXPECT_EQ(edit.text(), "12345" + longText);
}

namespace {

// PrintTo lets gtest show the route's name in failure output; enter moves focus into the field,
// given its neighbours in Tab order.
struct FocusWay {
  const char* name;
  std::function<void(QWidget* before, TSsEdit* edit, QWidget* after)> enter;
  friend void PrintTo(const FocusWay& way, std::ostream* os) { *os << way.name; }
};

class SsEditFocus : public ::testing::TestWithParam<FocusWay> {};

}  // namespace

// Whichever route brings the focus in, the whole text is selected and "1,500" is kept as it is,
// with its comma.
TEST_P(SsEditFocus, SelectsTheWholeTextAndKeepsItExactly) {
  Window window;
  auto* before = window.Add<QLineEdit>();
  auto* edit = window.Add<TSsEdit>();
  auto* after = window.Add<QLineEdit>();
  ASSERT_TRUE(window.Show());
  edit->setText("1,500");

  GetParam().enter(before, edit, after);
  ASSERT_TRUE(edit->hasFocus());
  EXPECT_EQ(edit->selectedText(), "1,500");
  EXPECT_EQ(edit->text(), "1,500");

  after->setFocus();  // leaving does not format either
  EXPECT_EQ(edit->text(), "1,500");
}

// Five routes: Tab from the field before, Shift+Tab from the field after, one click, a drag, and
// setFocus in code. The name generator uses each name as the test's suffix, so names must be
// unique identifiers.
INSTANTIATE_TEST_SUITE_P(
    SsEdit, SsEditFocus,
    ::testing::Values(
        FocusWay{"Tab", [](QWidget* before, TSsEdit*, QWidget*) {
                   before->setFocus();
                   QTest::keyClick(before, Qt::Key_Tab);
                 }},
        FocusWay{"Backtab", [](QWidget*, TSsEdit*, QWidget* after) {
                   after->setFocus();
                   QTest::keyClick(after, Qt::Key_Tab, Qt::ShiftModifier);
                 }},
        FocusWay{"Click", [](QWidget* before, TSsEdit* edit, QWidget*) {
                   before->setFocus();
                   // A click at x = 4 would place the cursor in a plain QLineEdit; this field
                   // still selects the whole text.
                   QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(4, edit->height() / 2));
                 }},
        FocusWay{"ClickAndDrag", [](QWidget* before, TSsEdit* edit, QWidget*) {
                   before->setFocus();
                   const int y = edit->height() / 2;
                   // Dragging from the right edge to x = 2 would select only what was dragged over
                   // in a plain QLineEdit; the whole text must still end up selected.
                   QTest::mousePress(edit, Qt::LeftButton, {}, QPoint(edit->width() - 4, y));
                   QTest::mouseMove(edit, QPoint(2, y));
                   QTest::mouseRelease(edit, Qt::LeftButton, {}, QPoint(2, y));
                 }},
        FocusWay{"Program", [](QWidget* before, TSsEdit* edit, QWidget*) {
                   before->setFocus();
                   edit->setFocus();
                 }}),
    [](const ::testing::TestParamInfo<FocusWay>& info) { return std::string(info.param.name); });

// The first click enters and selects everything, so typing "2000" replaces "1,500". A second click
// on the focused field places the cursor where clicked: x = 2 gives position 0 with nothing
// selected.
TEST(SsEdit, TypingReplacesAndASecondClickPlacesTheCursor) {
  Window window;
  auto* before = window.Add<QLineEdit>();
  auto* edit = window.Add<TSsEdit>();
  ASSERT_TRUE(window.Show());
  edit->setText("1,500");
  before->setFocus();
  QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(edit->width() - 4, edit->height() / 2));
  QTest::keyClicks(edit, "2000");
  EXPECT_EQ(edit->text(), "2000");

  QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(2, edit->height() / 2));
  EXPECT_FALSE(edit->hasSelectedText());
  EXPECT_EQ(edit->cursorPosition(), 0);
}

// Each of the five finishing ways is run against each of the four texts, 20 runs, every one in a
// fresh window.
TEST(SsEdit, TypedFullWidthNumbersAreShownInAsciiOnceEnteredOrLeft) {
  struct Case {
    const char* way;
    std::function<void(TSsEdit* edit, QWidget* after)> finish;
  } cases[] = {
      {"FocusLeaves", [](TSsEdit*, QWidget* after) { after->setFocus(Qt::MouseFocusReason); }},
      {"Tab", [](TSsEdit* edit, QWidget*) { QTest::keyClick(edit, Qt::Key_Tab); }},
      {"Return", [](TSsEdit* edit, QWidget*) { QTest::keyClick(edit, Qt::Key_Return); }},
      {"KeypadEnter", [](TSsEdit* edit, QWidget*) { QTest::keyClick(edit, Qt::Key_Enter, Qt::KeypadModifier); }},
      {"Asked", [](TSsEdit* edit, QWidget*) { edit->NormalizeText(); }},
  };
  const struct {
    const char* typed;
    const char* shown;
  } texts[] = {{"１２", "12"}, {"－１，５００．５", "-1,500.5"}, {"￥３００", "300"}, {"ー７", "-7"}};
  for (const auto& c : cases)
    for (const auto& t : texts) {
      // Outlives the window, whose closing finishes the field once more.
      QStringList read;
      Window window;
      auto* edit = window.Add<TSsEdit>();
      auto* after = window.Add<QLineEdit>();
      ASSERT_TRUE(window.Show());
      // Whoever reads the field when it is finished reads it converted.
      QObject::connect(edit, &QLineEdit::editingFinished, [&] { read << edit->text(); });
      edit->setFocus(Qt::TabFocusReason);
      TypeText(edit, QString::fromUtf8(t.typed));
      ASSERT_EQ(edit->text(), QString::fromUtf8(t.typed)) << c.way;  // typing itself converts nothing
      c.finish(edit, after);
      EXPECT_EQ(edit->text(), t.shown) << c.way << " " << t.typed;
      // editingFinished may fire more than once, the window's closing included; every reader must
      // see the converted text.
      for (const QString& r : read) EXPECT_EQ(r, t.shown) << c.way << " " << t.typed;
    }
}

// Only text that reads as a number is converted: "ー" before letters stays, kanji numerals stay,
// and a bracketed amount is not taken as negative.
TEST(SsEdit, ATextThatIsNoNumberIsLeftAsTyped) {
  Window window;
  auto* edit = window.Add<TSsEdit>();
  auto* after = window.Add<QLineEdit>();
  ASSERT_TRUE(window.Show());
  for (const char* typed : {"ーabc", "百円", "(1,234)"}) {
    edit->setFocus(Qt::TabFocusReason);
    TypeText(edit, QString::fromUtf8(typed));
    after->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(edit->text(), QString::fromUtf8(typed));
  }
}

// A key passes when its ASCII form is in the allowed set: fullwidth "５", "．", "－" pass, as do "−"
// and "ー" as minus. "+" and "＋" fail because "+" is not allowed, and comma, ideographic space and
// both yen signs fail. The empty text and backspace pass, so editing keys are never blocked.
TEST(NumberKeys, AKeyPassesWhenItsAsciiFormIsAllowed) {
  const QString allowed = QStringLiteral("0123456789.-");
  const struct {
    const char* typed;
    bool passes;
  } cases[] = {
      {"5", true},   {"５", true},  {".", true},   {"．", true},  {"-", true},  {"－", true},
      {"−", true},   {"ー", true},  {"a", false},  {"ａ", false}, {"+", false}, {"＋", false},
      {"，", false}, {"　", false}, {"￥", false}, {"¥", false},  {"", true},   {"\b", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(qm::ui::IsNumberKey(QString::fromUtf8(c.typed), allowed), c.passes) << c.typed;
  }
}

// ---------------------------------------------------------------------------------
// CP932-only input

TEST(Cp932Input, LineEditRefusesTypedAndCommittedCharactersOutsideCp932) {
  // Typing "見積😀" keeps the two kanji and drops the emoji; each outside character typed alone
  // leaves the text unchanged.
  QLineEdit edit;
  RestrictToCp932(&edit);
  TypeText(&edit, QString::fromUtf8("見積😀"));
  EXPECT_EQ(edit.text(), QString::fromUtf8("見積"));
  for (const QString& c : kOutside) TypeText(&edit, c);
  EXPECT_EQ(edit.text(), QString::fromUtf8("見積"));

  CommitText(&edit, QString::fromUtf8("書") + kEmoji);  // one commit, refused as a whole
  EXPECT_EQ(edit.text(), QString::fromUtf8("見積"));
  // "①" and "㈱" are CP932 characters, so this commit goes in whole.
  CommitText(&edit, QString::fromUtf8("書①㈱"));
  EXPECT_EQ(edit.text(), QString::fromUtf8("見積書①㈱"));

  edit.clear();
  // The marks Linux input methods give are accepted and kept in the form typed.
  TypeText(&edit, kImeMarks);
  EXPECT_EQ(edit.text(), kImeMarks);
}

// insert() and paste() are checked the same way as typing: a string holding any outside character
// is refused whole, while "工事〜" passes.
TEST(Cp932Input, LineEditRefusesPastedAndInsertedText) {
  QLineEdit edit;
  RestrictToCp932(&edit);
  edit.setText("A");
  edit.end(false);
  edit.insert(QString::fromUtf8("工事") + kEmoji);
  EXPECT_EQ(edit.text(), "A");
  QApplication::clipboard()->setText(QString::fromUtf8("가나"));
  edit.paste();
  EXPECT_EQ(edit.text(), "A");
  QApplication::clipboard()->setText(QString::fromUtf8("工事〜"));
  edit.paste();
  EXPECT_EQ(edit.text(), QString::fromUtf8("A工事〜"));
}

TEST(Cp932Input, ExistingValidatorKeepsWorking) {
  QLineEdit edit;
  auto* digits = new QIntValidator(0, 999, &edit);
  edit.setValidator(digits);
  RestrictToCp932(&edit);
  // A second call must not wrap twice: the outer validator's Inner is the original QIntValidator,
  // not another Cp932Validator.
  RestrictToCp932(&edit);
  const auto* outer = qobject_cast<const qm::ui::Cp932Validator*>(edit.validator());
  ASSERT_NE(outer, nullptr);
  EXPECT_EQ(outer->Inner(), digits);

  // The inner validator still decides digits: "a" is refused, and "4" would make 1234, over 999,
  // so the text stays "123".
  QTest::keyClicks(&edit, "12a34");
  EXPECT_EQ(edit.text(), "123");
  TypeText(&edit, kEmoji);
  EXPECT_EQ(edit.text(), "123");
}

// A surrogate pair is judged as one character; either half alone is outside CP932.
TEST(Cp932Input, TextCheckHandlesSurrogates) {
  EXPECT_TRUE(IsCp932Text(QString::fromUtf8("見積 No.1 ｱｲｳ ①")));
  EXPECT_TRUE(IsCp932Text(kImeMarks));
  for (const QString& c : kOutside) EXPECT_FALSE(IsCp932Text(c)) << c.toStdString();
  EXPECT_FALSE(IsCp932Text(kEmoji.left(1)));   // a lone high surrogate
  EXPECT_FALSE(IsCp932Text(kEmoji.right(1)));  // a lone low surrogate
}

// Unlike QLineEdit, the plain text field drops only the unrepresentable characters and keeps the
// rest of the same insert, commit or paste.
TEST(Cp932Input, PlainTextKeepsEverythingButTheUnrepresentable) {
  QPlainTextEdit edit;
  RestrictToCp932(&edit);
  RestrictToCp932(&edit);
  bool sawOutside = false;
  // sawOutside latches once any textChanged sees outside text, so the checks below show that
  // listeners never see the unfiltered text.
  QObject::connect(&edit, &QPlainTextEdit::textChanged,
                   [&] { sawOutside = sawOutside || !IsCp932Text(edit.toPlainText()); });

  edit.insertPlainText(QString::fromUtf8("工事😀名称\n가備考") + kImeMarks);
  EXPECT_EQ(edit.toPlainText(), QString::fromUtf8("工事名称\n備考") + kImeMarks);
  // characterCount includes the final paragraph separator, so minus one is the end of the text:
  // the cursor stays after the kept text.
  EXPECT_EQ(edit.textCursor().position(), edit.document()->characterCount() - 1);

  edit.setPlainText(QString::fromUtf8("見積"));
  edit.moveCursor(QTextCursor::End);
  TypeText(&edit, QString::fromUtf8("書😀é"));
  // Unlike a QLineEdit commit, "A😀B" loses only the emoji.
  CommitText(&edit, QString::fromUtf8("A😀B"));
  EXPECT_EQ(edit.toPlainText(), QString::fromUtf8("見積書AB"));

  QApplication::clipboard()->setText(QString::fromUtf8("c😀\n😀d"));
  edit.paste();
  EXPECT_EQ(edit.toPlainText(), QString::fromUtf8("見積書ABc\nd"));
  // The newline in the pasted text survives, making two blocks.
  EXPECT_EQ(edit.blockCount(), 2);
  EXPECT_FALSE(sawOutside);

  // The removal is part of the paste's undo step: no emoji comes back either way.
  edit.undo();
  EXPECT_EQ(edit.toPlainText(), QString::fromUtf8("見積書AB"));
  edit.redo();
  EXPECT_EQ(edit.toPlainText(), QString::fromUtf8("見積書ABc\nd"));

  // setPlainText is filtered too: emoji on both sides go, leaving "x".
  edit.setPlainText(kEmoji + "x" + kEmoji);
  EXPECT_EQ(edit.toPlainText(), "x");
  EXPECT_FALSE(sawOutside);
}

// ---------------------------------------------------------------------------------
// THistoryComboBox

namespace {

// RegistryKey() hands this back with one backslash appended, and the store section is that key
// followed by the sub key, hence the trailing backslash in kSection.
const QString kKey = "Software\\Norvel\\Brevik";
const std::string kSection = "Software\\Norvel\\Brevik\\";

// dir is declared before store, so the folder exists when the store's file path is built; the file
// goes with the folder. Every box made by Box shares this one store.
struct HistoryFixture {
  QTemporaryDir dir;
  qm::IniHistoryStore store{dir.filePath("history.ini").toStdString()};

  // Design items are added after the keys are set and are not replaced until LoadHistory is
  // called.
  std::unique_ptr<THistoryComboBox> Box(const QString& subKey, const QStringList& designItems = {}) {
    auto box = std::make_unique<THistoryComboBox>(store);
    box->SetRegistryKey(kKey);
    box->SetSubKey(subKey);
    box->addItems(designItems);
    return box;
  }
};

QStringList Items(const QComboBox& box) {
  QStringList items;
  for (int i = 0; i < box.count(); ++i) items << box.itemText(i);
  return items;
}

// Puts the text in the edit field and records it, as a user's entry would.
void Enter(THistoryComboBox& box, const QString& text) {
  box.setEditText(text);
  box.AddHistory();
}

}  // namespace

TEST(HistoryCombo, RecentFirstWithoutDuplicatesOrBlanks) {
  HistoryFixture f;
  auto box = f.Box("KoujiName");
  // Ten entries are kept by default. Entering "A" again moves it to the front instead of adding a
  // second copy, and the current index points at it.
  EXPECT_EQ(box->HistoryCount(), 10);
  EXPECT_EQ(box->RegistryKey(), kKey + "\\");
  Enter(*box, "A");
  Enter(*box, "B");
  Enter(*box, "A");
  EXPECT_EQ(Items(*box), (QStringList{"A", "B"}));
  EXPECT_EQ(box->currentIndex(), 0);
  EXPECT_EQ(box->currentText(), "A");

  // Empty and blank-only texts are never recorded.
  Enter(*box, "  ");
  Enter(*box, "");
  EXPECT_EQ(Items(*box), (QStringList{"A", "B"}));
  Enter(*box, " a");  // compared exactly, untrimmed
  EXPECT_EQ(Items(*box), (QStringList{" a", "A", "B"}));
  EXPECT_EQ(box->currentText(), " a");
}

TEST(HistoryCombo, KeepsHistoryCountEntriesInTheStore) {
  HistoryFixture f;
  auto box = f.Box("Place");
  for (int i = 1; i <= 11; ++i) Enter(*box, QString::fromUtf8("現場%1").arg(i));
  // Eleven entries into ten places: the oldest, 現場1, is dropped, the newest is at index 0 and 現場2
  // at index 9.
  ASSERT_EQ(box->count(), 10);
  EXPECT_EQ(box->itemText(0), QString::fromUtf8("現場11"));
  EXPECT_EQ(box->itemText(9), QString::fromUtf8("現場2"));

  const qm::IniFile ini = qm::IniFile::Load(f.store.FileName());
  // The store keeps entries under keys "0" to "9", newest first, so key "9" holds the oldest kept.
  EXPECT_EQ(ini.Keys(kSection + "Place"),
            (std::vector<std::string>{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}));
  EXPECT_EQ(ini.ReadString(kSection + "Place", "9", ""), "現場2");

  auto reread = f.Box("Place");
  reread->setEditText(QString::fromUtf8("入力中"));
  // Loading replaces the list but leaves the text being typed alone.
  reread->LoadHistory();
  EXPECT_EQ(Items(*reread), Items(*box));
  EXPECT_EQ(reread->currentText(), QString::fromUtf8("入力中"));
}

TEST(HistoryCombo, MissingKeyKeepsDesignTimeItemsWhichJoinTheHistory) {
  HistoryFixture f;
  auto box = f.Box("Unit", {"m", "m2"});
  // With no stored section the design items stay; the next entry puts "kg" in front of them and
  // stores all three.
  box->LoadHistory();
  EXPECT_EQ(Items(*box), (QStringList{"m", "m2"}));
  Enter(*box, "kg");
  EXPECT_EQ(Items(*box), (QStringList{"kg", "m", "m2"}));
  const auto stored = f.store.Read(kSection + "Unit", 10);
  ASSERT_TRUE(stored.has_value());
  EXPECT_EQ(*stored, (std::vector<std::string>{"kg", "m", "m2"}));
}

TEST(HistoryCombo, ClearLeavesAnEmptyListThatLoadsEmpty) {
  HistoryFixture f;
  auto box = f.Box("Note");
  Enter(*box, "A");
  Enter(*box, "B");
  box->setEditText("typing");
  // Clearing empties the list but keeps the typed text, and leaves an empty section in the store.
  box->ClearHistory();
  EXPECT_EQ(box->count(), 0);
  EXPECT_EQ(box->currentText(), "typing");
  const qm::IniFile ini = qm::IniFile::Load(f.store.FileName());
  EXPECT_TRUE(ini.HasSection(kSection + "Note"));
  EXPECT_TRUE(ini.Keys(kSection + "Note").empty());

  auto fresh = f.Box("Note", {"design"});
  // An empty stored section counts as a stored history, so loading it drops the design item,
  // unlike a missing section.
  fresh->LoadHistory();
  EXPECT_EQ(fresh->count(), 0);
}

// The store key is SubKey when set and the object name otherwise, so second's name is ignored.
// Every Enter writes to the store, while the other boxes see it only after LoadHistory.
TEST(HistoryCombo, BoxesWithTheSameKeyShareOneList) {
  HistoryFixture f;
  auto first = f.Box("Place");
  auto second = f.Box("Place");
  second->setObjectName("SomethingElse");
  auto named = f.Box("");  // no SubKey: the control's name is the key
  named->setObjectName("Place");

  Enter(*first, "A");
  second->LoadHistory();
  Enter(*second, "B");
  named->LoadHistory();
  EXPECT_EQ(Items(*named), (QStringList{"B", "A"}));
  Enter(*named, "C");
  first->LoadHistory();
  EXPECT_EQ(Items(*first), (QStringList{"C", "B", "A"}));
  EXPECT_TRUE(first->SubKey() == "Place" && named->SubKey().isEmpty());
}

TEST(HistoryCombo, CommittedOnEnterAndOnLeavingButNothingIsRecorded) {
  HistoryFixture f;
  Window window;
  auto* box = window.Add<THistoryComboBox>(f.store);
  auto* next = window.Add<QLineEdit>();
  box->SetRegistryKey(kKey);
  box->setObjectName("Place");
  box->addItem("design");
  // Adding the first item to an editable box fills its edit text, so it is cleared for the typed
  // text to be exactly "abc邸".
  box->setEditText("");
  ASSERT_TRUE(window.Show());
  // Made after setup, so only signals from the typing and key presses below are counted.
  QSignalSpy committed(box, &THistoryComboBox::committed);

  box->setFocus();
  QTest::keyClicks(box, "abc");
  // The emoji is dropped and "邸" kept.
  TypeText(box, kEmoji + QString::fromUtf8("邸"));  // the box's own text is CP932 too
  EXPECT_EQ(box->currentText(), QString::fromUtf8("abc邸"));
  EXPECT_EQ(committed.count(), 0);
  QTest::keyClick(box, Qt::Key_Return);
  EXPECT_EQ(committed.count(), 1);
  box->showPopup();  // its own list takes the focus but does not leave the box
  ASSERT_TRUE(box->view()->isVisible());
  box->hidePopup();
  ASSERT_TRUE(box->hasFocus());
  EXPECT_EQ(committed.count(), 1);
  QTest::keyClick(box, Qt::Key_Tab);
  EXPECT_TRUE(next->hasFocus());
  EXPECT_EQ(committed.count(), 2);

  // Committing alone records nothing: the list still holds only the design item and the store has
  // no section.
  EXPECT_EQ(Items(*box), QStringList{"design"});
  EXPECT_EQ(box->currentText(), QString::fromUtf8("abc邸"));
  EXPECT_FALSE(f.store.Read(kSection + "Place", 10).has_value());
}
