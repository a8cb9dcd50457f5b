// 動作環境設定 and 自社情報の登録 driven through the main window's menu entries, against a
// temporary data folder holding the settings fixtures. Every control is checked against
// the key it must change in conf.ini, from a hand-written list of keys and control names.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

#include "base/atomic_file.h"
#include "base/ini_file.h"
#include "support/key_table.h"
#include "support/pdf_tools.h"
#include "model/cost_breakdown.h"
#include "ui/app/main_window.h"
#include "ui/controls/cost_rates_editor.h"
#include "ui/print/print_dialog.h"
#include "ui/settings/conf_dialog.h"
#include "ui/settings/sender_conf_dialog.h"
#include "ui/settings/setting_controls.h"
#include "ui/settings/settings_commands.h"
#include "ui/support/scripted_messages.h"
#include "ui/support/typing.h"
#include "ui/support/window_tests.h"

namespace qm::ui {
namespace {

// Looks up a child by object name. A miss is reported with that name, and null is still returned
// to the caller.
template <class W>
W* Child(QWidget& parent, const char* name) {
  W* w = parent.findChild<W*>(name);
  EXPECT_NE(w, nullptr) << name;
  return w;
}

// A 40 x 40 picture: transparent but for an opaque red square in the middle.
QString WriteTransparentPng(const QString& path) {
  // ARGB, so the corners stay transparent; the red square covers pixels 10 to 29. Saving as a
  // stamp must turn the corners white and keep the red.
  QImage image(40, 40, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter(&image).fillRect(10, 10, 20, 20, QColor(255, 0, 0));
  image.save(path, "PNG");
  return path;
}

// An opaque image with no alpha, filled with a single colour.
QString WriteSolidPng(const QString& path, QColor colour) {
  QImage image(30, 30, QImage::Format_RGB32);
  image.fill(colour);
  image.save(path, "PNG");
  return path;
}

// Fixture for the settings dialogs: conf.ini is made from two fixture files and written into a
// fresh data folder, and the main window is built on that folder.
class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QDir(data_.path()).mkpath("data");
    // The fixture text is kept so that tests can check conf.ini byte for byte when nothing should
    // have been written.
    fixture_ = qmtest::Fixture("settings/conf_setting.ini") + qmtest::Fixture("settings/conf_companies.ini");
    // Written before the main window is built from the folder.
    WriteFileAtomically(Conf(), fixture_);
    window_ = qmtest::ShowMainWindow(data_);
    ASSERT_TRUE(window_);
  }
  void TearDown() override {
    // Every test fails if a message came up that was not scripted, or an error was recorded.
    EXPECT_TRUE(messages_.unexpected.isEmpty()) << messages_.unexpected.join('\n').toStdString();
    EXPECT_TRUE(messages_.errors.isEmpty()) << messages_.errors.join('\n').toStdString();
  }
  std::string Conf() const { return data_.filePath("data/conf.ini").toStdString(); }
  // Stamp and logo images are kept under data/img.
  QString Img(const char* name) const { return data_.filePath(QString("data/img/") + name); }
  // Reloads conf.ini on each call, so it sees what the last OK wrote.
  std::map<std::string, std::string> Section(const std::string& section) const {
    return qmtest::SectionValues(IniFile::Load(Conf()), section);
  }
  // Menu and toolbar actions are found by object name.
  QAction* Menu(const char* id) { return window_->findChild<QAction*>(id); }

  // Opens 動作環境設定, runs `edit` on the dialog; `edit` closes it.
  void Conf(std::function<void(TFormConf&)> edit) {
    // The callback is registered before the trigger, because the trigger does not return until the
    // modal dialog has been closed.
    qmtest::OnModal<TFormConf>(std::move(edit));
    Menu("Conf")->trigger();
  }
  // The same pattern, for the company-profile dialog.
  void SenderConf(std::function<void(TFormSenderConf&)> edit) {
    qmtest::OnModal<TFormSenderConf>(std::move(edit));
    Menu("SenderConf")->trigger();
  }

  qmtest::ScriptedMessages messages_;
  QTemporaryDir data_;
  std::string fixture_;
  // Declared last, so the main window is destroyed before the temporary folder and the message
  // script it uses.
  std::unique_ptr<TFormMain> window_;
};

// ---------------------------------------------------------------------------------------
// 動作環境の設定

struct ConfCase {
  const char* key;
  std::function<void(TFormConf&)> edit;
  // Most cases are in SETTING; cost-rate and journal cases name their own section.
  std::string section = "SETTING";
};

// The sections the dialog writes: each case changes one key of one of them.
const char* const kConfSections[] = {"SETTING", "COST_RATES", "JOURNAL"};

// Builds one case per key. The colour cases keep a reference to messages, so each one scripts its
// colour just before its button opens the colour dialog.
std::vector<ConfCase> ConfCases(qmtest::ScriptedMessages& messages) {
  std::vector<ConfCase> cases = {
      {"TAX", [](TFormConf& d) { Child<QLineEdit>(d, "EdtTax")->setText("8.75"); }},
      {"MONETARY", [](TFormConf& d) { Child<QComboBox>(d, "CBMonetary")->setCurrentText("￥"); }},
      {"FONTSIZE", [](TFormConf& d) { Child<QSpinBox>(d, "Spin_FontSize")->setValue(11); }},
      {"LINE_COLOR_ODD",
       [&messages](TFormConf& d) {
         // Blue differs from the fixture's odd-line colour of 255, so the key really changes.
         messages.Pick(QColor(0, 0, 255));
         Child<QPushButton>(d, "BtnColorOdd")->click();
       }},
      {"LINE_COLOR_EVEN",
       [&messages](TFormConf& d) {
         messages.Pick(QColor(0, 0, 255));
         Child<QPushButton>(d, "BtnColorEven")->click();
       }},
  };
  const std::pair<const char*, const char*> checks[] = {
      {"PRINTCUSCODE", "CBPrintCusCode"}, {"NOTAXNOSUB", "CBNoTaxNoSub"},
      {"EXITALERT", "CBExitAlert"},       {"OPENALERT", "CBOpenAlert"},
      {"PRINTDECIMAL", "CBPrintDecimalPoint"}, {"PRINTBUNRUI", "CBPrintBunrui"},
      {"PDF_EMBED_FONTS", "CBPdfEmbedFonts"}, {"ISSUE_ARCHIVE", "CBIssueArchive"},
  };
  // The name is copied into the lambda with an init-capture, because C++17 does not allow
  // capturing structured bindings directly.
  for (const auto& [key, name] : checks)
    cases.push_back({key, [name = name](TFormConf& d) { Child<QCheckBox>(d, name)->toggle(); }});
  const std::pair<const char*, const char*> texts[] = {
      {"EST_TITLE", "EdtEstTitle"},
      {"EST_MSG", "EdtEstMsg"},
      {"UNIT_PRICE_EST_TITLE", "EdtUnitPriceEstTitle"},
      {"UNIT_PRICE_EST_MSG", "EdtUnitPriceEstMsg"},
      {"DELIVER_TITLE", "EdtDeliverTitle"},
      {"DELIVER_MSG", "EdtDeliverMsg"},
      {"CLAIM_TITLE", "EdtClaimTitle"},
      {"CLAIM_MSG", "EdtClaimMsg"},
      {"CLAIM_DETAIL_TITLE", "EdtClaimDetailTitle"},
      {"CLAIM_DETAIL_MSG", "EdtClaimDetailMsg"},
      {"TOTAL_CLAIM_TITLE", "EdtTotalClaimTitle"},
      {"TOTAL_CLAIM_MSG", "EdtTotalClaimMsg"},
      {"RECEIVE_TITLE", "EdtReceiveTitle"},
      {"RECEIVE_MSG", "EdtReceiveMsg"},
      {"RECEIPT_TITLE", "EdtReceiptTitle"},
      {"RECEIPT_MSG", "EdtReceiptMsg"},
      {"KOUJI_UTIWAKE_TITLE", "EdtKoujiUtiwakeTitle"},
      {"KOUJI_UTIWAKE_MSG", "EdtKoujiUtiwakeMsg"},
      {"KOUJI_NAME", "EdtKoujiName"},
      {"PLACE", "EdtPlace"},
      {"CONDITION", "EdtCondition"},
      {"LIMIT", "EdtLimit"},
      {"ITEM_NAME", "EdtItemName"},
      {"ART", "EdtArt"},
      {"UNIT_NAME", "EdtUnitName"},
      {"UNIT_PRICE", "EdtUnitPrice"},
      {"PRICE", "EdtPrice"},
      {"NOTE", "EdtNote"},
      {"FREEEDIT", "EdtFreeEdit"},
      {"COST", "EdtCost"},
      {"NATSUIN_1", "EdtNatsuin1"},
      {"NATSUIN_2", "EdtNatsuin2"},
      {"NATSUIN_3", "EdtNatsuin3"},
      {"NATSUIN_4", "EdtNatsuin4"},
      {"NATSUIN_5", "EdtNatsuin5"},
      {"NATSUIN_6", "EdtNatsuin6"},
  };
  // "新" followed by the key gives each field a value unlike the fixture's and unlike every other
  // field.
  for (const auto& [key, name] : texts)
    cases.push_back(
        {key, [key = key, name = name](TFormConf& d) { Child<QLineEdit>(d, name)->setText(QString("新%1").arg(key)); }});
  // The default cost rates: a field takes a value no key of the fixture has, a box turns.
  for (const std::string& key : qm::CostRateKeys())
    cases.push_back({key.c_str(),
                     [key](TFormConf& d) {
                       // The editor hands out each rate's control by key. A combo flips between
                       // entries 0 and 1, which assumes it has exactly these two.
                       QWidget* control = d.CostRates->Control(key);
                       ASSERT_NE(control, nullptr) << key;
                       if (auto* field = qobject_cast<QLineEdit*>(control)) field->setText("12.5");
                       else if (auto* box = qobject_cast<QCheckBox*>(control)) box->toggle();
                       else if (auto* base = qobject_cast<QComboBox*>(control))
                         base->setCurrentIndex(1 - base->currentIndex());
                     },
                     "COST_RATES"});
  // The journal's accounts and texts: a field takes a new text, a box turns.
  for (const std::string& key : qm::JournalSettingKeys())
    cases.push_back({key.c_str(),
                     [key](TFormConf& d) {
                       // The control must be found both by the object name "Journal" + key and
                       // through the dialog's JournalControls map, and both must be the same
                       // widget.
                       QWidget* control = d.findChild<QWidget*>(QString::fromStdString("Journal" + key));
                       ASSERT_NE(control, nullptr) << key;
                       ASSERT_EQ(d.JournalControls.at(key), control) << key;
                       if (auto* field = qobject_cast<QLineEdit*>(control)) field->setText("新" + QString::fromStdString(key));
                       else if (auto* box = qobject_cast<QCheckBox*>(control)) box->toggle();
                     },
                     "JOURNAL"});
  return cases;
}

// Pressing OK without changes writes back exactly what was read; after that, each control changes
// one key of one section only.
TEST_F(SettingsTest, EachConfControlChangesExactlyItsOwnKey) {
  // An opening that changes nothing writes the values it read.
  Conf([](TFormConf& d) {
    EXPECT_EQ(d.windowTitle(), "動作環境の設定");
    // Six tabs, the last one being the journal tab.
    EXPECT_EQ(d.PageControl->count(), 6);
    EXPECT_EQ(d.PageControl->tabText(5), "仕訳");
    EXPECT_EQ(d.EdtTax->text(), "8.5");
    EXPECT_EQ(d.EdtEstTitle->text(), "見積T");
    EXPECT_EQ(d.CBPdfEmbedFonts->text(), "PDFにフォントを埋め込む");
    EXPECT_FALSE(d.CBPdfEmbedFonts->isChecked());  // the fixture's 0
    EXPECT_EQ(d.CBIssueArchive->text(), "発行した書類の控えを保存する");
    EXPECT_FALSE(d.CBIssueArchive->isChecked());
    d.BtnOk->click();
  });
  // The values written by an untouched OK must equal the fixture's, section by section.
  std::map<std::string, std::map<std::string, std::string>> baseline;
  for (const char* section : kConfSections) {
    baseline[section] = Section(section);
    EXPECT_EQ(qmtest::ChangedKeys(qmtest::SectionValues(IniFile::FromBytes(fixture_), section), baseline[section]),
              std::vector<std::string>{})
        << section;
  }
  // Every cost-rate and journal key is written, each exactly once.
  EXPECT_EQ(baseline["COST_RATES"].size(), qm::CostRateKeys().size());
  EXPECT_EQ(baseline["JOURNAL"].size(), qm::JournalSettingKeys().size());
  // Each case starts again from the file the dialog itself wrote, not from the fixture's bytes.
  const std::string baselineBytes = ReadWholeFile(Conf());

  for (const ConfCase& c : ConfCases(messages_)) {
    // The file is restored and the session reloaded, so each case opens on the baseline instead of
    // on the previous case's change.
    WriteFileAtomically(Conf(), baselineBytes);
    window_->Session().LoadConfig();
    Conf([&c](TFormConf& d) {
      c.edit(d);
      d.BtnOk->click();
    });
    // The case's own section must change in exactly its one key, and every other section in none.
    for (const char* section : kConfSections) {
      const std::vector<std::string> changed = qmtest::ChangedKeys(baseline[section], Section(section));
      EXPECT_EQ(changed, section == c.section ? std::vector<std::string>{c.key} : std::vector<std::string>{})
          << c.key << " in " << section;
    }
    // The other profiles' sections are not touched by this dialog.
    EXPECT_EQ(Section("CAMPANY_INFO0"), qmtest::SectionValues(IniFile::FromBytes(fixture_), "CAMPANY_INFO0")) << c.key;
  }
  // Every scripted colour has been used up by a colour dialog.
  EXPECT_TRUE(messages_.colours.empty());
}

// Each sales preset button sets both the debit and the credit account of its pair, and the session
// sees the change at once.
TEST_F(SettingsTest, EachSalesAccountsButtonSetsBothAccountsOfItsPair) {
  const struct {
    const char* button;
    const char* debit;
    const char* credit;
  } cases[] = {{"BtnJournalConstruction", "完成工事未収入金", "完成工事高"}, {"BtnJournalGeneral", "売掛金", "売上高"}};
  // Both cases are compared against the fixture's JOURNAL values; each changes the same two keys.
  const auto before = Section("JOURNAL");
  for (const auto& c : cases) {
    Conf([&c](TFormConf& d) {
      Child<QPushButton>(d, c.button)->click();
      d.BtnOk->click();
    });
    const auto after = Section("JOURNAL");
    EXPECT_EQ(qmtest::ChangedKeys(before, after), (std::vector<std::string>{"SalesCredit", "SalesDebit"})) << c.button;
    EXPECT_EQ(after.at("SalesDebit"), c.debit);
    EXPECT_EQ(after.at("SalesCredit"), c.credit);
    EXPECT_EQ(window_->Session().Config().Journal().salesDebit, c.debit);
  }
}

// Cancel discards every edit, a picked colour included; the dialog always opens again on the saved
// values and on its first tab.
TEST_F(SettingsTest, CancelChangesNothingAndTheNextOpeningShowsTheSavedValues) {
  Conf([this](TFormConf& d) {
    d.EdtTax->setText("3");
    d.EdtEstTitle->setText("取消");
    d.CBPrintBunrui->toggle();
    messages_.Pick(QColor(0, 0, 255));
    d.BtnColorOdd->click();
    d.BtnCancel->click();
  });
  // Byte-equal to the fixture: cancel writes nothing at all.
  EXPECT_EQ(ReadWholeFile(Conf()), fixture_);
  EXPECT_EQ(window_->Session().Config().PrintMsgEstimateTitle(), "見積T");
  // 255 is the fixture's odd-line colour, still in effect after the cancelled pick.
  EXPECT_EQ(window_->Session().Config().LineColorOdd(), 255u);
  EXPECT_EQ(window_->Document().TaxRate(), Currency::ParseDecimal("8.5"));
  Conf([](TFormConf& d) {
    EXPECT_EQ(d.EdtTax->text(), "8.5");
    EXPECT_EQ(d.EdtEstTitle->text(), "見積T");
    EXPECT_TRUE(d.CBPrintBunrui->isChecked());
    EXPECT_EQ(d.ShapeLineColorOdd->Colour(), 255u);
    EXPECT_EQ(d.PageControl->currentIndex(), 0);
    // The tab is changed just before cancelling, to check that the next opening does not come back
    // to it.
    d.PageControl->setCurrentIndex(2);
    d.BtnCancel->click();
  });
  Conf([](TFormConf& d) {
    EXPECT_EQ(d.PageControl->currentIndex(), 0);  // always opens on the first tab
    d.BtnCancel->click();
  });
}

// The rate is rounded to four places, saved in short form, and applied to the open document, which
// is then recalculated.
TEST_F(SettingsTest, TaxRateIsRoundedToFourPlacesAndTheDocumentIsRecalculated) {
  qmtest::EditDocument(*window_, [&](TMxEstimateObjectList& doc) {
    doc.Items(0).SetName("足場");
    doc.Items(0).SetTotalPrice(Currency::FromYen(1000));
    doc.DoCalc();
  });
  const TMxEstimateObjectList& doc = window_->Document();
  const struct {
    const char* typed;
    const char* rate;
  } cases[] = {{"8.75", "8.75"}, {"0.00005", "0"}, {"0.00015", "0.0002"}, {"10", "10"}};
  for (const auto& c : cases) {
    Conf([&c](TFormConf& d) {
      d.EdtTax->setText(c.typed);
      d.BtnOk->click();
    });
    // Three places must agree: the session config, conf.ini and the open document.
    EXPECT_EQ(window_->Session().Config().TaxRate(), Currency::ParseDecimal(c.rate)) << c.typed;
    EXPECT_EQ(IniFile::Load(Conf()).ReadString("SETTING", "TAX", ""), c.rate) << c.typed;
    EXPECT_EQ(doc.TaxRate(), Currency::ParseDecimal(c.rate)) << c.typed;
  }
  // Recalculated with the last rate: 10 % of 1,000.
  EXPECT_EQ(doc.TotalTax(), Currency::FromYen(100));
  EXPECT_EQ(doc.TotalPrice(), Currency::FromYen(1100));
}

// An invalid tax rate shows a message, jumps back to the tax field's tab and keeps every edit;
// nothing is applied until the rate is valid.
TEST_F(SettingsTest, ABadTaxRateKeepsTheDialogOpenWithEveryEdit) {
  for (const char* bad : {"", "8..5", "abc", "１０％", "-1"}) {
    messages_.shown.clear();
    Conf([this, bad](TFormConf& d) {
      // Starting on tab 1 shows whether OK really jumps back to tab 0, where the tax field is.
      d.PageControl->setCurrentIndex(1);
      d.EdtEstTitle->setText("変更した");
      d.EdtTax->setText(bad);
      d.BtnOk->click();
      EXPECT_EQ(messages_.shown.value(0), "消費税率は数値で入力してください。") << bad;
      EXPECT_TRUE(d.isVisible()) << bad;
      EXPECT_EQ(d.PageControl->currentIndex(), 0) << bad;  // back to the field
      EXPECT_EQ(d.EdtEstTitle->text(), "変更した");
      // Nothing taken over yet.
      EXPECT_EQ(window_->Session().Config().PrintMsgEstimateTitle(), "見積T");
      EXPECT_EQ(ReadWholeFile(Conf()), fixture_);
      // Once the rate is corrected, OK closes the dialog and applies both the title and the rate.
      d.EdtTax->setText("9");
      d.BtnOk->click();
    });
    EXPECT_EQ(window_->Session().Config().PrintMsgEstimateTitle(), "変更した");
    EXPECT_EQ(window_->Session().Config().TaxRate(), Currency::FromYen(9));
    // The fixture is restored and reloaded for the next bad value.
    WriteFileAtomically(Conf(), fixture_);
    window_->Session().LoadConfig();
  }
}

// A default cost rate that is not a number, or lies outside 0 to 100, keeps the dialog open on its
// tab, with a message for each kind of error.
TEST_F(SettingsTest, ADefaultCostRateThatIsNoRateKeepsTheDialogOpenOnItsField) {
  const struct {
    const char* typed;
    const char* message;
  } cases[] = {{"abc", "数値を入力してください。"}, {"", "数値を入力してください。"},
               {"100.01", "入力の制限を超えています。"}, {"-1", "入力の制限を超えています。"}};
  for (const auto& c : cases) {
    messages_.shown.clear();
    Conf([this, &c](TFormConf& d) {
      auto* pension = qobject_cast<QLineEdit*>(d.CostRates->Control("Pension"));
      ASSERT_NE(pension, nullptr);
      d.EdtEstTitle->setText("変更した");
      pension->setText(QString::fromUtf8(c.typed));
      d.BtnOk->click();
      EXPECT_EQ(messages_.shown.value(0), c.message) << c.typed;
      EXPECT_TRUE(d.isVisible()) << c.typed;
      // Tab 4 is the one holding the default cost rates.
      EXPECT_EQ(d.PageControl->currentIndex(), 4) << c.typed;
      EXPECT_EQ(ReadWholeFile(Conf()), fixture_) << c.typed;
      // Full-width digits are a number.
      pension->setText(QString::fromUtf8("９．１５"));
      d.BtnOk->click();
    });
    // The full-width 9.15 is stored and applied as the ASCII value.
    EXPECT_EQ(window_->Session().Config().DefaultCostRates().pension, Currency::ParseDecimal("9.15")) << c.typed;
    EXPECT_EQ(Section("COST_RATES").at("Pension"), "9.15") << c.typed;
    WriteFileAtomically(Conf(), fixture_);
    window_->Session().LoadConfig();
  }
}

// keyClicks types one key at a time: letters and the minus sign are refused, so "1a0.-5x" leaves
// "10.5".
TEST_F(SettingsTest, TaxFieldTakesOnlyDigitsAndThePoint) {
  Conf([](TFormConf& d) {
    d.EdtTax->clear();
    d.EdtTax->setFocus();
    QTest::keyClicks(d.EdtTax, "1a0.-5x");
    EXPECT_EQ(d.EdtTax->text(), "10.5");
    d.BtnCancel->click();
  });
}

TEST_F(SettingsTest, NumbersTypedInFullWidthAreTakenAndShownInAscii) {
  Conf([](TFormConf& d) {
    d.EdtTax->clear();
    d.EdtTax->setFocus();
    // Full-width digits and the full-width point are accepted as typed, while the full-width
    // letter and percent sign are refused.
    qmtest::TypeText(d.EdtTax, QString::fromUtf8("１ａ０．５％"));
    EXPECT_EQ(d.EdtTax->text(), QString::fromUtf8("１０．５"));
    d.BtnOk->click();
    // On OK the field is rewritten in ASCII, and the ASCII form is what gets saved.
    EXPECT_EQ(d.EdtTax->text(), "10.5");
  });
  EXPECT_EQ(window_->Session().Config().TaxRate(), Currency::ParseDecimal("10.5"));
  EXPECT_EQ(IniFile::Load(Conf()).ReadString("SETTING", "TAX", ""), "10.5");

  SenderConf([](TFormSenderConf& d) {
    d.StampFields[0]->clear();
    // Stamp fields take a full-width minus, and full-width spaces around a number are trimmed.
    qmtest::TypeText(d.StampFields[0], QString::fromUtf8("－５．５"));
    d.StampFields[1]->setText(QString::fromUtf8("　１２　"));
    d.BtnOk->click();
    EXPECT_EQ(d.StampFields[0]->text(), "-5.5");
    EXPECT_EQ(d.StampFields[1]->text(), "12");
  });
  EXPECT_EQ(window_->Session().Companies().CampanyInfoArray(0).CampanyStampSizeWidth_A4(), -5.5);
  EXPECT_EQ(Section("CAMPANY_INFO0").at("CampanyStampWidth_A4"), "-5.5");
}

// A stamp chosen from a picture is stored as a BMP on a white background, and deleting it asks
// first; the file only changes on OK.
TEST_F(SettingsTest, StampsFromPicturesBecomeBitmapsOnWhiteAndCanBeDeleted) {
  const QString png = WriteTransparentPng(data_.filePath("seal.png"));
  Conf([&](TFormConf& d) {
    // Slot 2 starts empty, so its delete button is off.
    EXPECT_FALSE(d.BtnStampDelete[2]->isEnabled());
    // A picture of another kind is refused by name.
    messages_.Open(data_.filePath("seal.gif"));
    d.BtnStampAdd[2]->click();
    EXPECT_EQ(messages_.shown.value(0), "対応している画像形式はBMP又はJPEG、PNGです。");
    EXPECT_TRUE(d.ImgPStamp[2]->IsEmpty());
    // The file filter lists every kind it takes.
    EXPECT_TRUE(messages_.openRequests.value(0).startsWith("画像ファイル (*.bmp *.jpg *.jpeg *.png)|"))
        << messages_.openRequests.value(0).toStdString();

    // A PNG is accepted and fills the slot, which also turns its delete button on.
    messages_.Open(png);
    d.BtnStampAdd[2]->click();
    EXPECT_FALSE(d.ImgPStamp[2]->IsEmpty());
    EXPECT_TRUE(d.BtnStampDelete[2]->isEnabled());
    d.BtnOk->click();
  });
  // The file is named after the slot index, and no other slot's file is written.
  ASSERT_TRUE(QFile::exists(Img("pstamp2.bmp")));
  EXPECT_FALSE(QFile::exists(Img("pstamp1.bmp")));
  const std::string bytes = ReadWholeFile(Img("pstamp2.bmp").toStdString());
  // "BM" is the start of every BMP file.
  EXPECT_EQ(bytes.substr(0, 2), "BM");
  const QImage stored = QImage::fromData(QByteArray::fromStdString(bytes), "BMP");
  ASSERT_EQ(stored.size(), QSize(40, 40));
  EXPECT_EQ(stored.pixelColor(2, 2), QColor(Qt::white));  // was transparent
  EXPECT_EQ(stored.pixelColor(20, 20), QColor(255, 0, 0));
  EXPECT_FALSE(stored.hasAlphaChannel());

  // Deleting asks first; No keeps it.
  Conf([&](TFormConf& d) {
    // Scripts the reply to the next question.
    messages_.Answer(false);
    d.BtnStampDelete[2]->click();
    // The question numbers the slot from one, so index 2 is called 捺印3.
    EXPECT_EQ(messages_.asked.value(0), "捺印3を削除します、よろしいですか？");
    EXPECT_FALSE(d.ImgPStamp[2]->IsEmpty());
    messages_.Answer(true);
    d.BtnStampDelete[2]->click();
    EXPECT_TRUE(d.ImgPStamp[2]->IsEmpty());
    EXPECT_FALSE(d.BtnStampDelete[2]->isEnabled());
    d.BtnOk->click();
  });
  // After OK the file is gone as well.
  EXPECT_FALSE(QFile::exists(Img("pstamp2.bmp")));
}

// A new odd-line colour appears in the estimate PDF as a blue fill.
TEST_F(SettingsTest, NewBandColoursReachTheEstimatePdf) {
  qmtest::EditDocument(*window_, [&](TMxEstimateObjectList& doc) {
    doc.Items(0).SetName("足場");
    doc.Items(0).SetTotalPrice(Currency::FromYen(1000));
    doc.DoCalc();
  });
  // Prints the estimate to PDF through the main window, then runs qpdf in QDF mode without object
  // streams so that the page content can be searched as plain text.
  const auto pdfContent = [this](const QString& name) {
    const QString out = data_.filePath(name);
    messages_.SaveAs(out);
    messages_.Reply("閉じる");  // the message that names the written file
    QTimer::singleShot(0, [] {
      if (auto* dialog = qobject_cast<TFormPrintMitsu*>(QApplication::activeModalWidget())) dialog->BtnPdf->click();
    });
    window_->findChild<QAction*>("BtnMitsu")->trigger();
    const QString plain = out + ".qdf";
    EXPECT_EQ(qmtest::RunTool("qpdf", {"--qdf", "--object-streams=disable", out, plain}).exit, 0);
    return qmtest::ReadFileBytes(plain);
  };
  const std::string before = pdfContent("before.pdf");
  // "0 0 1 rg" is the PDF operator that sets an RGB fill of blue; the estimate must not use it
  // before the change.
  EXPECT_EQ(before.find("0 0 1 rg"), std::string::npos);
  Conf([this](TFormConf& d) {
    messages_.Pick(QColor(0, 0, 255));  // blue
    d.BtnColorOdd->click();
    // The dialog keeps colours as 0x00BBGGRR, so blue becomes 0xFF0000.
    EXPECT_EQ(d.ShapeLineColorOdd->Colour(), 0xFF0000u);
    d.BtnOk->click();
  });
  // Saved in decimal: 16711680 is 0xFF0000.
  EXPECT_EQ(Section("SETTING").at("LINE_COLOR_ODD"), "16711680");
  EXPECT_NE(pdfContent("after.pdf").find("0 0 1 rg"), std::string::npos);
}

// ---------------------------------------------------------------------------------------
// 自社情報の登録

struct SenderCase {
  const char* key;
  std::function<void(TFormSenderConf&)> edit;
  // Flag cases leave this empty and are checked only for which key changed.
  std::string stored;  // the key's new text in conf.ini; empty for a flag
};

// Builds one case per key of the first profile's section.
std::vector<SenderCase> SenderCases() {
  std::vector<SenderCase> cases;
  const std::pair<const char*, const char*> texts[] = {
      {"ZipNo", "EdtZip"},         {"Address1", "EdtAdd1"},       {"Address2", "EdtAdd2"},
      {"CampanyName1", "EdtCompany1"}, {"CampanyName2", "EdtCompany2"}, {"CampanyName3", "EdtCompany3"},
      {"ChargeName", "EdtName"},   {"TelFax", "EdtTel"},          {"BankName1", "EdtBank1"},
      {"BankNo1", "EdtAccount1"},  {"OwnerName1", "EdtAccName1"}, {"BankName2", "EdtBank2"},
      {"BankNo2", "EdtAccount2"},  {"OwnerName2", "EdtAccName2"},
  };
  for (const auto& [key, name] : texts)
    cases.push_back(
        {key, [name = name](TFormSenderConf& d) { Child<QLineEdit>(d, name)->setText("新しい値"); }, "新しい値"});
  const std::pair<const char*, const char*> numbers[] = {
      {"CampanyStampWidth_A4", "EdtPSizeWidA4"},
      {"CampanyStampHeight_A4", "EdtPSizeHigA4"},
      {"CampanyStampDetailPosX_A4", "EdtPPosDetailLeftA4"},
      {"CampanyStampDetailPosY_A4", "EdtPPosDetailTopA4"},
      {"CampanyStampTotalClaimPosX_A4", "EdtPPosClaimLeftA4"},
      {"CampanyStampTotalClaimPosY_A4", "EdtPPosClaimTopA4"},
      {"CampanyStampPosReceiptPosX_A4", "EdtPPosReceiptLeftA4"},
      {"CampanyStampPosReceiptPosY_A4", "EdtPPosReceiptTopA4"},
      {"CampanyStampPosFaxSenderPosX_A4", "EdtPPosFaxSenderLeftA4"},
      {"CampanyStampPosFaxSenderPosY_A4", "EdtPPosFaxSenderTopA4"},
      {"CampanyStampWidth_B5", "EdtPSizeWidB5"},
      {"CampanyStampHeight_B5", "EdtPSizeHigB5"},
      {"CampanyStampDetailPosX_B5", "EdtPPosDetailLeftB5"},
      {"CampanyStampDetailPosY_B5", "EdtPPosDetailTopB5"},
      {"CampanyStampTotalClaimPosX_B5", "EdtPPosClaimLeftB5"},
      {"CampanyStampTotalClaimPosY_B5", "EdtPPosClaimTopB5"},
      {"CampanyStampPosReceiptPosX_B5", "EdtPPosReceiptLeftB5"},
      {"CampanyStampPosReceiptPosY_B5", "EdtPPosReceiptTopB5"},
      {"CampanyStampPosFaxSenderPosX_B5", "EdtPPosFaxSenderLeftB5"},
      {"CampanyStampPosFaxSenderPosY_B5", "EdtPPosFaxSenderTopB5"},
  };
  // A negative decimal is a valid size or position.
  for (const auto& [key, name] : numbers)
    cases.push_back({key, [name = name](TFormSenderConf& d) { Child<QLineEdit>(d, name)->setText("-5.5"); }, "-5.5"});
  // The registration number is stored in its checked form.
  cases.push_back({"RegistNo",
                   [](TFormSenderConf& d) { Child<QLineEdit>(d, "EdtRegistNo")->setText("１２３４５６７８９０１２３"); },
                   "T1234567890123"});
  // The leading space is dropped, and the full-width digits and colon become ASCII.
  cases.push_back({"PeppolID",
                   [](TFormSenderConf& d) { Child<QLineEdit>(d, "EdtPeppolId")->setText(" ０１８８：１２３４５６７８９０１２３"); },
                   "0188:1234567890123"});
  // The three check boxes each have their own key.
  cases.push_back({"UseLogoImage", [](TFormSenderConf& d) { Child<QCheckBox>(d, "CBLogoUse")->toggle(); }, ""});
  cases.push_back({"UseCampanyStamp", [](TFormSenderConf& d) { Child<QCheckBox>(d, "CBStampUse")->toggle(); }, ""});
  cases.push_back({"UseCampanyStampTrans", [](TFormSenderConf& d) { Child<QCheckBox>(d, "CBTransColor")->toggle(); }, ""});
  return cases;
}

// After an untouched OK, each profile control changes exactly its own key of CAMPANY_INFO0, and no
// other profile or section is touched.
TEST_F(SettingsTest, EachProfileControlChangesExactlyItsOwnKey) {
  SenderConf([](TFormSenderConf& d) {
    EXPECT_EQ(d.windowTitle(), "自社情報の登録");
    // Opens on the first profile, showing the fixture's values.
    EXPECT_TRUE(d.RBCompany[0]->isChecked());
    EXPECT_EQ(d.EdtAdd1->text(), "住所0A");
    // StampFields[9] holds the fixture's 110.25.
    EXPECT_EQ(d.StampFields[9]->text(), "110.25");
    d.BtnOk->click();
  });
  IniFile fixture = IniFile::FromBytes(fixture_);
  // An untouched OK leaves all three profile sections with the fixture's values.
  for (const char* s : {"CAMPANY_INFO0", "CAMPANY_INFO1", "CAMPANY_INFO2"})
    EXPECT_EQ(qmtest::ChangedKeys(qmtest::SectionValues(fixture, s), Section(s)), std::vector<std::string>{}) << s;
  const std::string baselineBytes = ReadWholeFile(Conf());
  const std::map<std::string, std::string> baseline = Section("CAMPANY_INFO0");

  for (const SenderCase& c : SenderCases()) {
    WriteFileAtomically(Conf(), baselineBytes);
    // The companies are reloaded, rather than the config, because this dialog shows the profiles.
    window_->Session().LoadCompanies();
    SenderConf([&c](TFormSenderConf& d) {
      c.edit(d);
      d.BtnOk->click();
    });
    const std::map<std::string, std::string> after = Section("CAMPANY_INFO0");
    EXPECT_EQ(qmtest::ChangedKeys(baseline, after), std::vector<std::string>{c.key}) << c.key;
    if (!c.stored.empty()) {
      EXPECT_EQ(after.at(c.key), c.stored);
    }
    // The other profile and SETTING must match the fixture after every case.
    EXPECT_EQ(Section("CAMPANY_INFO1"), qmtest::SectionValues(fixture, "CAMPANY_INFO1")) << c.key;
    EXPECT_EQ(Section("SETTING"), qmtest::SectionValues(fixture, "SETTING")) << c.key;
  }
}

// Edits made in two profiles during one opening are all saved on OK and all dropped on Cancel, and
// the dialog reopens on the profile last shown.
TEST_F(SettingsTest, EditsOfTwoProfilesAreKeptOnOkAndAllDroppedOnCancel) {
  // Edits profile 0's address, switches to profile 1, which FCampanyInfoNo counts from one as 2
  // and which shows its own address, then edits its name and stamp width.
  const auto editTwo = [](TFormSenderConf& d) {
    d.EdtAdd1->setText("一の住所");
    d.RBCompany[1]->click();
    EXPECT_EQ(d.FCampanyInfoNo, 2);
    EXPECT_EQ(d.EdtAdd1->text(), "住所1A");
    d.EdtName->setText("二の担当");
    d.StampFields[0]->setText("-5.5");
  };
  SenderConf([&](TFormSenderConf& d) {
    editTwo(d);
    // Cancel drops the edits of both profiles, including the one made before switching.
    d.BtnCancel->click();
  });
  EXPECT_EQ(ReadWholeFile(Conf()), fixture_);
  EXPECT_EQ(window_->Session().Companies().CampanyInfoArray(0).Address1(), "住所0A");
  EXPECT_EQ(window_->Session().Companies().CampanyInfoArray(1).ChargeName(), "担当1");
  EXPECT_EQ(window_->Session().Companies().CampanyInfoArray(1).CampanyStampSizeWidth_A4(), 21.5);

  SenderConf([&](TFormSenderConf& d) {
    EXPECT_TRUE(d.RBCompany[1]->isChecked());  // the profile last shown
    // Switches back to the first profile, so that editTwo starts from the same place as before.
    d.RBCompany[0]->click();
    editTwo(d);
    d.BtnOk->click();
  });
  const IniFile fixture = IniFile::FromBytes(fixture_);
  // Profile 0 changes only in its address, profile 1 only in its two edited keys, and profile 2
  // not at all.
  EXPECT_EQ(qmtest::ChangedKeys(qmtest::SectionValues(fixture, "CAMPANY_INFO0"), Section("CAMPANY_INFO0")),
            std::vector<std::string>{"Address1"});
  EXPECT_EQ(qmtest::ChangedKeys(qmtest::SectionValues(fixture, "CAMPANY_INFO1"), Section("CAMPANY_INFO1")),
            (std::vector<std::string>{"CampanyStampWidth_A4", "ChargeName"}));
  EXPECT_EQ(Section("CAMPANY_INFO1").at("CampanyStampWidth_A4"), "-5.5");
  EXPECT_EQ(window_->Session().Companies().CampanyInfoArray(1).CampanyStampSizeWidth_A4(), -5.5);
  EXPECT_EQ(Section("CAMPANY_INFO2"), qmtest::SectionValues(fixture, "CAMPANY_INFO2"));

  // The next opening shows the second profile as saved.
  SenderConf([](TFormSenderConf& d) {
    EXPECT_TRUE(d.RBCompany[1]->isChecked());
    EXPECT_EQ(d.EdtName->text(), "二の担当");
    EXPECT_EQ(d.StampFields[0]->text(), "-5.5");
    d.BtnCancel->click();
  });
}

// An invalid stamp number blocks OK and switching profiles; none of the profile's edits, even
// valid ones made earlier, are applied until it is fixed.
TEST_F(SettingsTest, ABadNumberKeepsTheDialogOpenAndTheProfileWhole) {
  SenderConf([this](TFormSenderConf& d) {
    d.EdtAdd1->setText("新しい住所");
    // StampFields[3] is the A4 detail Y position, as the last check shows.
    d.StampFields[3]->setText("1.2.3");
    d.PageControl->setCurrentIndex(0);
    d.BtnOk->click();
    EXPECT_EQ(messages_.shown.value(0), "会社印の印刷サイズと位置は数値で入力してください。");
    EXPECT_TRUE(d.isVisible());
    // OK jumps to tab 2, where the stamp fields are.
    EXPECT_EQ(d.PageControl->currentIndex(), 2);
    EXPECT_EQ(d.EdtAdd1->text(), "新しい住所");
    // Nothing of the profile was taken over: not the address before the bad number.
    EXPECT_EQ(window_->Session().Companies().CampanyInfoArray(0).Address1(), "住所0A");
    // Nor can another profile be shown.
    d.RBCompany[2]->click();
    // Switching is refused with a second message: the dialog stays on profile 1 (FCampanyInfoNo
    // counts from one) and the radio button goes back to the first.
    EXPECT_EQ(messages_.shown.size(), 2);
    EXPECT_EQ(d.FCampanyInfoNo, 1);
    EXPECT_TRUE(d.RBCompany[0]->isChecked());
    EXPECT_EQ(d.EdtAdd1->text(), "新しい住所");
    // Empty text, a lone minus, an unfinished exponent and letters are all refused by
    // FormContent2Object.
    for (const char* bad : {"", "-", "1e", "abc"}) {
      d.StampFields[3]->setText(bad);
      EXPECT_FALSE(d.FormContent2Object(0)) << bad;
    }
    EXPECT_EQ(window_->Session().Companies().CampanyInfoArray(0).Address1(), "住所0A");
    // With a valid number, OK saves the address and the position together.
    d.StampFields[3]->setText("7");
    d.BtnOk->click();
  });
  EXPECT_EQ(window_->Session().Companies().CampanyInfoArray(0).Address1(), "新しい住所");
  EXPECT_EQ(Section("CAMPANY_INFO0").at("CampanyStampDetailPosY_A4"), "7");
}

// A registration number needs "T" and 13 digits; a lowercase "t" is accepted and stored in
// uppercase, for the edited profile only.
TEST_F(SettingsTest, ABadRegistrationNumberKeepsTheDialogOpenOnItsField) {
  SenderConf([this](TFormSenderConf& d) {
    d.EdtAdd1->setText("新しい住所");
    d.EdtRegistNo->setText("T12345");
    d.PageControl->setCurrentIndex(2);
    d.BtnOk->click();
    ASSERT_EQ(messages_.shown.size(), 1);
    EXPECT_TRUE(messages_.shown[0].contains("「T」と13桁の数字")) << messages_.shown[0].toStdString();
    EXPECT_TRUE(d.isVisible());
    // OK jumps to tab 0, where the field is.
    EXPECT_EQ(d.PageControl->currentIndex(), 0);
    EXPECT_EQ(window_->Session().Companies().CampanyInfoArray(0).Address1(), "住所0A");
    EXPECT_EQ(window_->Session().Companies().CampanyInfoArray(0).RegistNo(), "");
    d.EdtRegistNo->setText("t9876543210987");
    d.BtnOk->click();
  });
  EXPECT_EQ(window_->Session().Companies().CampanyInfoArray(0).RegistNo(), "T9876543210987");
  EXPECT_EQ(Section("CAMPANY_INFO0").at("RegistNo"), "T9876543210987");
  // The other profile gets no RegistNo key at all, not even an empty one.
  EXPECT_EQ(Section("CAMPANY_INFO1").count("RegistNo"), 0u);
  SenderConf([](TFormSenderConf& d) {
    EXPECT_EQ(d.EdtRegistNo->text(), "T9876543210987");
    d.RBCompany[1]->click();
    // Switching shows the second profile's own empty field.
    EXPECT_EQ(d.EdtRegistNo->text(), "");
    d.BtnCancel->click();
  });
}

// A Peppol ID needs 13 digits after its scheme, and unlike the registration number a lowercase "t"
// is refused.
TEST_F(SettingsTest, ABadPeppolIdKeepsTheDialogOpenOnItsField) {
  SenderConf([this](TFormSenderConf& d) {
    d.EdtPeppolId->setText("0188:123");
    d.BtnOk->click();
    ASSERT_EQ(messages_.shown.size(), 1);
    EXPECT_TRUE(messages_.shown[0].contains("13桁")) << messages_.shown[0].toStdString();
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(window_->Session().Companies().CampanyInfoArray(0).PeppolId(), "");
    d.EdtPeppolId->setText("0221:t1234567890123");
    d.BtnOk->click();
    // The lowercase "t" brings a second message.
    EXPECT_EQ(messages_.shown.size(), 2);
    d.EdtPeppolId->setText("0221:T1234567890123");
    // Only the uppercase form is accepted and saved.
    d.BtnOk->click();
  });
  EXPECT_EQ(window_->Session().Companies().CampanyInfoArray(0).PeppolId(), "0221:T1234567890123");
  EXPECT_EQ(Section("CAMPANY_INFO0").at("PeppolID"), "0221:T1234567890123");
  EXPECT_EQ(Section("CAMPANY_INFO1").count("PeppolID"), 0u);
}

// Logo and company seal: choosing one turns its controls on, nothing is saved until OK, and
// deleting asks first.
TEST_F(SettingsTest, LogoAndCompanySealAreChosenRemovedAndSavedOnlyOnOk) {
  const QString blue = WriteSolidPng(data_.filePath("blue.png"), QColor(0, 0, 255));
  const QString seal = WriteTransparentPng(data_.filePath("seal.png"));
  // Chosen, then cancelled: no file.
  SenderConf([&](TFormSenderConf& d) {
    // With no logo, its delete button and use box are off.
    EXPECT_FALSE(d.BtnLogoDelete->isEnabled());
    EXPECT_FALSE(d.CBLogoUse->isEnabled());
    messages_.Open(blue);
    d.BtnLogoSelect->click();
    EXPECT_FALSE(d.ImgLogo->IsEmpty());
    EXPECT_TRUE(d.CBLogoUse->isEnabled());
    d.BtnCancel->click();
  });
  // A cancelled choice writes no image file and leaves the session without a logo.
  EXPECT_FALSE(QFile::exists(Img("logo0.bmp")));
  EXPECT_TRUE(window_->Session().Companies().CampanyInfoArray(0).LogoImage().Empty());

  // Chosen for the first and the second profile, saved on OK.
  SenderConf([&](TFormSenderConf& d) {
    // A logo for profile 0 and a seal for profile 1; switching profiles shows profile 1's empty
    // logo.
    messages_.Open(blue);
    d.BtnLogoSelect->click();
    d.RBCompany[1]->click();
    EXPECT_TRUE(d.ImgLogo->IsEmpty());
    messages_.Open(seal);
    d.BtnStampSelect->click();
    EXPECT_TRUE(d.CBStampUse->isEnabled());
    EXPECT_TRUE(d.BtnStampDelete->isEnabled());
    d.BtnOk->click();
  });
  // Files are named after the zero-based profile index, and only the chosen images are written.
  ASSERT_TRUE(QFile::exists(Img("logo0.bmp")));
  ASSERT_TRUE(QFile::exists(Img("stamp1.bmp")));
  EXPECT_FALSE(QFile::exists(Img("logo1.bmp")));
  EXPECT_FALSE(QFile::exists(Img("stamp0.bmp")));
  const QImage stamp(Img("stamp1.bmp"), "BMP");
  // The seal's transparent corner is stored as white.
  EXPECT_EQ(stamp.pixelColor(1, 1), QColor(Qt::white));
  EXPECT_EQ(QImage(Img("logo0.bmp"), "BMP").pixelColor(5, 5), QColor(0, 0, 255));

  // Removed after the question.
  SenderConf([&](TFormSenderConf& d) {
    // Reopens on the profile last shown, the second one.
    ASSERT_EQ(d.FCampanyInfoNo, 2);
    d.CBStampUse->setChecked(true);
    messages_.Answer(false);
    d.BtnStampDelete->click();
    EXPECT_EQ(messages_.asked.value(0), "会社印を削除します、よろしいですか？");
    EXPECT_FALSE(d.ImgStamp->IsEmpty());
    messages_.Answer(true);
    d.BtnStampDelete->click();
    EXPECT_TRUE(d.ImgStamp->IsEmpty());
    // Deleting the seal also unticks its use box and turns the stamp size and position fields off.
    EXPECT_FALSE(d.CBStampUse->isChecked());
    EXPECT_FALSE(d.StampFields[0]->isEnabled());
    d.RBCompany[0]->click();
    messages_.Answer(true);
    d.BtnLogoDelete->click();
    // The third question of this opening: two for the seal, then this one for the logo.
    EXPECT_EQ(messages_.asked.value(2), "社判を削除します、よろしいですか？");
    EXPECT_TRUE(d.ImgLogo->IsEmpty());
    d.BtnOk->click();
  });
  EXPECT_FALSE(QFile::exists(Img("stamp1.bmp")));
  EXPECT_FALSE(QFile::exists(Img("logo0.bmp")));
  // After OK the seal use flag is saved as 0 and both image files are gone.
  EXPECT_EQ(Section("CAMPANY_INFO1").at("UseCampanyStamp"), "0");
}

// The seal's transparent colour is sampled from the picture only while that option is on;
// otherwise it is chosen in a colour dialog, and a cancelled dialog keeps it.
TEST_F(SettingsTest, TransparentColourIsSampledOnlyWhenTurnedOn) {
  const QString blue = WriteSolidPng(data_.filePath("blue.png"), QColor(0, 0, 255));
  SenderConf([&](TFormSenderConf& d) {
    d.CBTransColor->setChecked(false);
    messages_.Open(blue);
    d.BtnStampSelect->click();
    const TColor shown = d.ShapeTransColor->Colour();
    // Called directly with the option off: the colour must not change.
    d.StampReleased(QPoint(50, 50));
    EXPECT_EQ(d.ShapeTransColor->Colour(), shown);
    d.CBTransColor->setChecked(true);
    // A real mouse click on the blue picture, with the option on, samples its colour.
    QTest::mouseClick(d.ImgStamp, Qt::LeftButton, {}, QPoint(50, 50));
    EXPECT_EQ(d.ShapeTransColor->Colour(), 0xFF0000u);  // blue as 0x00BBGGRR
    // Chosen in the colour dialog too; a cancelled dialog keeps it.
    messages_.Pick(QColor(0, 255, 0));
    d.BtnTransColor->click();
    EXPECT_EQ(d.ShapeTransColor->Colour(), 0x00FF00u);
    // No colour is scripted for this second click, so its dialog comes back cancelled and the
    // green stays.
    d.BtnTransColor->click();
    EXPECT_EQ(d.ShapeTransColor->Colour(), 0x00FF00u);
    d.BtnOk->click();
  });
  // The green is saved by name, as "clLime", rather than as a number.
  EXPECT_EQ(Section("CAMPANY_INFO0").at("CampanyStampTrans"), "clLime");
}

}  // namespace
}  // namespace qm::ui
