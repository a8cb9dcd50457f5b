/*
 * Edits the three sender profiles kept by a TMxCampanyInfoManager: names and address, two bank
 * accounts, the registration and Peppol IDs, the logo, and the company stamp with its sizes and
 * positions on A4 and B5 paper. Three binding tables (kTexts, kBanks, kNumbers) tie each control
 * to a getter and setter, so RefreshForm copies a profile into the controls and FormContent2Object
 * copies the controls back, one loop per table. The radio buttons choose the profile, and
 * SwitchProfile writes the shown profile back before it changes. ShowModal must run first, because
 * it sets companies_, which every later step reads.
 */
#include "ui/settings/sender_conf_dialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <charconv>

#include "base/error.h"
#include "model/peppol_ids.h"
#include "ui/common/dialog_button.h"
#include "ui/common/guarded.h"
#include "ui/common/message_box.h"
#include "ui/controls/cp932_input.h"
#include "ui/controls/ss_edit.h"
#include "ui/settings/setting_controls.h"

namespace qm::ui {
namespace {

using P = TMxCampanyInfo;
using D = TFormSenderConf;
using B = TMxPayBankAccount;

// Turns the model's std::string properties into QString; fromStdString reads the bytes as UTF-8.
QString Q(const std::string& s) { return QString::fromStdString(s); }

// Each entry ties one line edit of the dialog to one text property of a profile. RefreshForm
// passes get's result to setText, and FormContent2Object passes the edit's text to set.
constexpr TextBinding<D, P> kTexts[] = {
    {&D::EdtZip, &P::ZipNo, &P::SetZipNo},
    {&D::EdtAdd1, &P::Address1, &P::SetAddress1},
    {&D::EdtAdd2, &P::Address2, &P::SetAddress2},
    {&D::EdtCompany1, &P::CampanyName1, &P::SetCampanyName1},
    {&D::EdtCompany2, &P::CampanyName2, &P::SetCampanyName2},
    {&D::EdtCompany3, &P::CampanyName3, &P::SetCampanyName3},
    {&D::EdtName, &P::ChargeName, &P::SetChargeName},
    {&D::EdtTel, &P::TelFax, &P::SetTelFax},
};

// Works like TextBinding, except that the property belongs to one of the profile's two bank
// accounts, chosen by account.
struct BankBinding {
  QLineEdit* D::*control;
  // 0 is the first account (the 振込先情報１ box) and 1 is the second.
  int account;
  const std::string& (B::*get)() const;
  void (B::*set)(std::string);
};
// Each account has three edits, and both accounts read the same three TMxPayBankAccount
// properties.
constexpr BankBinding kBanks[] = {
    {&D::EdtBank1, 0, &B::BankName, &B::SetBankName},          {&D::EdtAccount1, 0, &B::BankNo, &B::SetBankNo},
    {&D::EdtAccName1, 0, &B::BankOwnerName, &B::SetBankOwnerName}, {&D::EdtBank2, 1, &B::BankName, &B::SetBankName},
    {&D::EdtAccount2, 1, &B::BankNo, &B::SetBankNo},          {&D::EdtAccName2, 1, &B::BankOwnerName, &B::SetBankOwnerName},
};

// The twenty numbers in the order of StampFields.
struct NumberBinding {
  // The object name that StampTab gives the field; no other code sets it.
  const char* name;
  const double& (P::*get)() const;
  void (P::*set)(double);
};
// The index is paper*10 + row*2 + xy, the same one StampTab computes. For example, the B5
// receipt's top is paper 1, row 3, xy 1, so 10 + 6 + 1 = 17, which is EdtPPosReceiptTopB5. A4 uses
// 0…9 and B5 uses 10…19.
constexpr std::array<NumberBinding, 20> kNumbers = {{
    {"EdtPSizeWidA4", &P::CampanyStampSizeWidth_A4, &P::SetCampanyStampSizeWidth_A4},
    {"EdtPSizeHigA4", &P::CampanyStampSizeHeight_A4, &P::SetCampanyStampSizeHeight_A4},
    {"EdtPPosDetailLeftA4", &P::CampanyStampPosDetail_X_A4, &P::SetCampanyStampPosDetail_X_A4},
    {"EdtPPosDetailTopA4", &P::CampanyStampPosDetail_Y_A4, &P::SetCampanyStampPosDetail_Y_A4},
    {"EdtPPosClaimLeftA4", &P::CampanyStampPosTotalClaim_X_A4, &P::SetCampanyStampPosTotalClaim_X_A4},
    {"EdtPPosClaimTopA4", &P::CampanyStampPosTotalClaim_Y_A4, &P::SetCampanyStampPosTotalClaim_Y_A4},
    {"EdtPPosReceiptLeftA4", &P::CampanyStampPosReceipt_X_A4, &P::SetCampanyStampPosReceipt_X_A4},
    {"EdtPPosReceiptTopA4", &P::CampanyStampPosReceipt_Y_A4, &P::SetCampanyStampPosReceipt_Y_A4},
    {"EdtPPosFaxSenderLeftA4", &P::CampanyStampPosFaxSender_X_A4, &P::SetCampanyStampPosFaxSender_X_A4},
    {"EdtPPosFaxSenderTopA4", &P::CampanyStampPosFaxSender_Y_A4, &P::SetCampanyStampPosFaxSender_Y_A4},
    {"EdtPSizeWidB5", &P::CampanyStampSizeWidth_B5, &P::SetCampanyStampSizeWidth_B5},
    {"EdtPSizeHigB5", &P::CampanyStampSizeHeight_B5, &P::SetCampanyStampSizeHeight_B5},
    {"EdtPPosDetailLeftB5", &P::CampanyStampPosDetail_X_B5, &P::SetCampanyStampPosDetail_X_B5},
    {"EdtPPosDetailTopB5", &P::CampanyStampPosDetail_Y_B5, &P::SetCampanyStampPosDetail_Y_B5},
    {"EdtPPosClaimLeftB5", &P::CampanyStampPosTotalClaim_X_B5, &P::SetCampanyStampPosTotalClaim_X_B5},
    {"EdtPPosClaimTopB5", &P::CampanyStampPosTotalClaim_Y_B5, &P::SetCampanyStampPosTotalClaim_Y_B5},
    {"EdtPPosReceiptLeftB5", &P::CampanyStampPosReceipt_X_B5, &P::SetCampanyStampPosReceipt_X_B5},
    {"EdtPPosReceiptTopB5", &P::CampanyStampPosReceipt_Y_B5, &P::SetCampanyStampPosReceipt_Y_B5},
    {"EdtPPosFaxSenderLeftB5", &P::CampanyStampPosFaxSender_X_B5, &P::SetCampanyStampPosFaxSender_X_B5},
    {"EdtPPosFaxSenderTopB5", &P::CampanyStampPosFaxSender_Y_B5, &P::SetCampanyStampPosFaxSender_Y_B5},
}};

// The shortest decimal text that reads back as the same number.
QString NumberText(double v) {
  // std::to_chars with no format writes the shortest text that parses back to v, so 12.5 becomes
  // "12.5" and 0.1 becomes "0.1". If to_chars reports an error, the length is 0 and the text is
  // empty.
  char buf[64];
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return QString::fromLatin1(buf, ec == std::errc() ? static_cast<int>(end - buf) : 0);
}

// The whole trimmed text must be one number. "" gives nothing and " 12.5 " gives 12.5. "12mm" and
// "1.2.3" give nothing because from_chars stops before the end. "+5" also gives nothing, since
// from_chars takes no leading plus.
std::optional<double> ReadNumber(const QString& text) {
  const std::string s = text.trimmed().toStdString();
  double v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return v;
}

constexpr TColor kWhite = 0x00FFFFFF;  // the swatch of a colour text that does not read

}  // namespace

// Builds the three profile radios, then the three tabs, then OK and Cancel. The radios pass 1…3 to
// SwitchProfile, the numbering FCampanyInfoNo uses, which is one more than the array index.
TFormSenderConf::TFormSenderConf(QWidget* parent) : QDialog(parent) {
  setObjectName("FormSenderConf");
  setWindowTitle(QStringLiteral("自社情報の登録"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);  // no close box
  resize(419, 605);
  auto* v = new QVBoxLayout(this);
  auto* radios = new QHBoxLayout;
  for (int i = 0; i < 3; ++i) {
    RBCompany[static_cast<std::size_t>(i)] = new QRadioButton(QStringLiteral("会社情報%1").arg(QChar(0xFF11 + i)), this);
    RBCompany[static_cast<std::size_t>(i)]->setObjectName(QStringLiteral("RBCompany%1").arg(i + 1));
    radios->addWidget(RBCompany[static_cast<std::size_t>(i)]);
    // clicked fires only on a user's click and never on setChecked, so InitConf and SwitchProfile
    // can set the check without re-entering SwitchProfile.
    connect(RBCompany[static_cast<std::size_t>(i)], &QRadioButton::clicked, this, [this, i] { SwitchProfile(i + 1); });
  }
  // The first radio stays checked only until InitConf checks the current profile's radio.
  RBCompany[0]->setChecked(true);
  v->addLayout(radios);
  PageControl = new QTabWidget(this);
  PageControl->addTab(BasicTab(), QStringLiteral("基本情報"));
  PageControl->addTab(LogoTab(), QStringLiteral("社判"));
  PageControl->addTab(StampTab(), QStringLiteral("会社印"));
  v->addWidget(PageControl, 1);
  BtnOk = DialogButton(this, "BtnOk", "OK");
  BtnCancel = DialogButton(this, "BtnCancel", "キャンセル");
  v->addLayout(BottomButtons({BtnOk, BtnCancel}));
  connect(BtnOk, &QPushButton::clicked, this, [this] { OkClick(); });
  connect(BtnCancel, &QPushButton::clicked, this, [this] { CancelClick(); });
}

// The eight text fields come from one table of member pointers: the label goes in column 0 and the
// field in column 1. The row counter keeps running through the registration number, the Peppol ID
// and the two bank boxes.
QWidget* TFormSenderConf::BasicTab() {
  auto* page = new QWidget(this);
  auto* grid = new QGridLayout(page);
  const struct {
    const char* label;
    QLineEdit* D::*field;
    const char* name;
  } fields[] = {
      {"郵便番号", &D::EdtZip, "EdtZip"},         {"住所１", &D::EdtAdd1, "EdtAdd1"},
      {"住所２", &D::EdtAdd2, "EdtAdd2"},         {"会社名１", &D::EdtCompany1, "EdtCompany1"},
      {"会社名２", &D::EdtCompany2, "EdtCompany2"}, {"会社名３", &D::EdtCompany3, "EdtCompany3"},
      {"担当者名", &D::EdtName, "EdtName"},         {"TEL/FAX", &D::EdtTel, "EdtTel"},
  };
  int row = 0;
  for (const auto& f : fields) {
    grid->addWidget(new QLabel(QString::fromUtf8(f.label), page), row, 0);
    this->*f.field = TextField(page, f.name);
    grid->addWidget(this->*f.field, row++, 1);
  }
  // The lambda captures row by reference, so each bank box takes the next row after whatever was
  // added before the call.
  const auto bank = [&](const char* title, QLineEdit* D::*name, const char* nameId, QLineEdit* D::*account,
                        const char* accountId, QLineEdit* D::*owner, const char* ownerId) {
    auto* box = new QGroupBox(QString::fromUtf8(title), page);
    auto* g = new QGridLayout(box);
    const std::pair<const char*, std::pair<QLineEdit* D::*, const char*>> rows[] = {
        {"銀行/支店名", {name, nameId}}, {"口座番号", {account, accountId}}, {"口座名義人", {owner, ownerId}}};
    int r = 0;
    for (const auto& [label, field] : rows) {
      g->addWidget(new QLabel(QString::fromUtf8(label), box), r, 0);
      this->*field.first = TextField(box, field.second);
      g->addWidget(this->*field.first, r++, 1);
    }
    // The box spans both columns.
    grid->addWidget(box, row++, 0, 1, 2);
  };
  grid->addWidget(new QLabel(QStringLiteral("登録番号"), page), row, 0);
  EdtRegistNo = TextField(page, "EdtRegistNo");
  EdtRegistNo->setPlaceholderText(QStringLiteral("T1234567890123"));
  EdtRegistNo->setToolTip(QStringLiteral("適格請求書発行事業者の登録番号（「T」と13桁の数字）"));
  grid->addWidget(EdtRegistNo, row++, 1);
  grid->addWidget(new QLabel(QStringLiteral("Peppol ID"), page), row, 0);
  EdtPeppolId = TextField(page, "EdtPeppolId");
  EdtPeppolId->setPlaceholderText(QStringLiteral("0188:1234567890123"));
  EdtPeppolId->setToolTip(
      QStringLiteral("デジタルインボイスの送信元の電子アドレス（スキーム:ID。法人番号なら 0188:13桁、登録番号なら 0221:T13桁）"));
  grid->addWidget(EdtPeppolId, row++, 1);
  // The bank boxes are placed after the two ID fields, even though the lambda is defined before
  // them.
  bank("振込先情報１", &D::EdtBank1, "EdtBank1", &D::EdtAccount1, "EdtAccount1", &D::EdtAccName1, "EdtAccName1");
  bank("振込先情報２", &D::EdtBank2, "EdtBank2", &D::EdtAccount2, "EdtAccount2", &D::EdtAccName2, "EdtAccName2");
  // The stretch below the last row keeps the fields at the top of the page.
  grid->setRowStretch(row, 1);
  return page;
}

// RefreshForm enables the use box and the delete button only when this box holds a picture.
QWidget* TFormSenderConf::LogoTab() {
  auto* page = new QWidget(this);
  auto* g = new QVBoxLayout(page);
  ImgLogo = new PictureBox(QSize(285, 77), page);
  ImgLogo->setObjectName("ImgLogo");
  g->addWidget(ImgLogo);
  CBLogoUse = new QCheckBox(QStringLiteral("社判を使用する"), page);
  CBLogoUse->setObjectName("CBLogoUse");
  g->addWidget(CBLogoUse);
  auto* buttons = new QHBoxLayout;
  BtnLogoSelect = DialogButton(page, "BtnLogoSelect", "画像を選択");
  BtnLogoDelete = DialogButton(page, "BtnLogoDelete", "画像を削除");
  buttons->addWidget(BtnLogoSelect);
  buttons->addWidget(BtnLogoDelete);
  buttons->addStretch();
  g->addLayout(buttons);
  g->addWidget(new QLabel(QStringLiteral("社判を使用すると\n基本情報・担当者名は印刷されません。"), page));
  g->addStretch();
  // The select runs inside Guarded because LoadAsBitmap throws qm::Error for a file it cannot read
  // or decode.
  connect(BtnLogoSelect, &QPushButton::clicked, this, [this] { Guarded(this, [this] { LogoSelectClick(); }); });
  connect(BtnLogoDelete, &QPushButton::clicked, this, [this] { LogoDeleteClick(); });
  return page;
}

// The image and its buttons fill the first two columns. Below them comes one group per paper, with
// five rows of horizontal and vertical fields, and then the transparent-colour row.
QWidget* TFormSenderConf::StampTab() {
  auto* page = new QWidget(this);
  auto* g = new QGridLayout(page);
  ImgStamp = new PictureBox(QSize(105, 105), page);
  ImgStamp->setObjectName("ImgStamp");
  g->addWidget(ImgStamp, 0, 0, 3, 1);
  BtnStampSelect = DialogButton(page, "BtnStampSelect", "画像を選択");
  BtnStampDelete = DialogButton(page, "BtnStampDelete", "画像を削除");
  CBStampUse = new QCheckBox(QStringLiteral("会社印を印刷する"), page);
  CBStampUse->setObjectName("CBStampUse");
  g->addWidget(BtnStampSelect, 0, 1);
  g->addWidget(BtnStampDelete, 1, 1);
  g->addWidget(CBStampUse, 2, 1);
  const char* rows[] = {"印刷サイズ", "各種明細", "合計請求", "領収書", "送信状"};
  for (int paper = 0; paper < 2; ++paper) {
    auto* box = new QGroupBox(paper == 0 ? QStringLiteral("A4用紙の印刷設定") : QStringLiteral("B5用紙の印刷設定"), page);
    auto* b = new QGridLayout(box);
    b->addWidget(new QLabel(QStringLiteral("横(mm)"), box), 0, 1);
    b->addWidget(new QLabel(QStringLiteral("縦(mm)"), box), 0, 2);
    // Row 0 of each box holds the column labels, so field row r sits at grid row r + 1. xy 0 is
    // the 横 column and xy 1 is the 縦 column.
    for (int r = 0; r < 5; ++r) {
      b->addWidget(new QLabel(QString::fromUtf8(rows[r]), box), r + 1, 0);
      for (int xy = 0; xy < 2; ++xy) {
        // kNumbers, StampFields and FormContent2Object's numbers all use this same index, which
        // keeps the three in step.
        const std::size_t index = static_cast<std::size_t>(paper * 10 + r * 2 + xy);
        auto* field = new QLineEdit(box);
        field->setObjectName(kNumbers[index].name);
        // The input method is off, and only digits, minus and dot are accepted as typed keys.
        // Pasted text still gets in, and ReadNumber checks it when the form is written.
        field->setAttribute(Qt::WA_InputMethodEnabled, false);
        field->setAlignment(Qt::AlignRight);
        AllowKeys(field, QStringLiteral("0123456789-."));
        StampFields[index] = field;
        b->addWidget(field, r + 1, xy + 1);
      }
    }
    g->addWidget(box, 3 + paper, 0, 1, 2);
  }
  g->addWidget(new QLabel(QStringLiteral("用紙左上を基準として\n印刷する位置を指定してください。"), page), 5, 0, 1, 2);
  auto* trans = new QHBoxLayout;
  CBTransColor = new QCheckBox(QStringLiteral("透明色を設定"), page);
  CBTransColor->setObjectName("CBTransColor");
  ShapeTransColor = new ColourSwatch(page);
  ShapeTransColor->setObjectName("ShapeTransColor");
  BtnTransColor = DialogButton(page, "BtnTransColor", "変更");
  trans->addWidget(CBTransColor);
  trans->addWidget(ShapeTransColor);
  trans->addWidget(BtnTransColor);
  trans->addStretch();
  g->addLayout(trans, 6, 0, 1, 2);
  g->setRowStretch(7, 1);
  connect(BtnStampSelect, &QPushButton::clicked, this, [this] { Guarded(this, [this] { StampSelectClick(); }); });
  connect(BtnStampDelete, &QPushButton::clicked, this, [this] { StampDeleteClick(); });
  // clicked passes the new state, so unticking disables all twenty number fields at once.
  connect(CBStampUse, &QCheckBox::clicked, this, [this](bool on) { RefreshStampConfigInputFiled(on); });
  connect(BtnTransColor, &QPushButton::clicked, this, [this] { TransColourClick(); });
  // Releasing the mouse over the stamp picks the transparent colour from it; StampReleased ignores
  // the release while CBTransColor is unticked.
  connect(ImgStamp, &PictureBox::released, this, [this](QPoint p) { StampReleased(p); });
  return page;
}

// companies_ is set before InitConf because RefreshForm and every later handler read the profiles
// through it.
ModalResult TFormSenderConf::ShowModal(TMxCampanyInfoManager& companies) {
  companies_ = &companies;
  InitConf();
  return ExecModal(*this);
}

// Opens on the profile number kept from the last opening, because SettingsCommands creates this
// dialog once and reuses it. It also returns to the first tab.
void TFormSenderConf::InitConf() {
  RBCompany[static_cast<std::size_t>(FCampanyInfoNo - 1)]->setChecked(true);
  RefreshForm(FCampanyInfoNo - 1);
  PageControl->setCurrentIndex(0);
}

// Copies profile index (0-based) into every control. The logo and stamp controls are enabled
// according to whether their pictures are empty, and the number fields follow CBStampUse.
void TFormSenderConf::RefreshForm(int index) {
  if (!companies_) return;
  const P& p = companies_->CampanyInfoArray(index);
  for (const auto& b : kTexts) (this->*b.control)->setText(Q((p.*b.get)()));
  for (const auto& b : kBanks) (this->*b.control)->setText(Q((p.PayBankAccount(b.account).*b.get)()));
  EdtRegistNo->setText(Q(p.RegistNo()));
  EdtPeppolId->setText(Q(p.PeppolId()));
  CBLogoUse->setChecked(p.ChkUseLogoImage());
  CBStampUse->setChecked(p.ChkUseCampanyStamp());
  for (std::size_t i = 0; i < kNumbers.size(); ++i) StampFields[i]->setText(NumberText((p.*kNumbers[i].get)()));
  CBTransColor->setChecked(p.ChkUseCampanyStampTrans());
  ShapeTransColor->SetColour(TextToColor(p.CampanyStampTransColor()).value_or(kWhite));
  // Must come after CBStampUse->setChecked above, so the number fields match the loaded profile's
  // flag.
  RefreshStampConfigInputFiled(CBStampUse->isChecked());
  ImgLogo->SetPicture(p.LogoImage());
  CBLogoUse->setEnabled(!ImgLogo->IsEmpty());
  BtnLogoDelete->setEnabled(!ImgLogo->IsEmpty());
  ImgStamp->SetPicture(p.CampanyStampImage());
  CBStampUse->setEnabled(!ImgStamp->IsEmpty());
  BtnStampDelete->setEnabled(!ImgStamp->IsEmpty());
}

// Returns false and leaves the profile untouched when a number or an ID fails; it shows a message
// and focuses the bad field first. Otherwise it writes every control into profile index and
// returns true.
bool TFormSenderConf::FormContent2Object(int index) {
  // Every number is read first: a profile is taken over whole or not at all.
  std::array<double, 20> numbers{};
  for (std::size_t i = 0; i < kNumbers.size(); ++i) {
    const std::optional<double> v = ReadNumber(NormalizeNumberEdit(StampFields[i]));
    if (!v) {
      ShowMessage(this, QStringLiteral("会社印の印刷サイズと位置は数値で入力してください。"));
      PageControl->setCurrentIndex(2);
      StampFields[i]->setFocus();
      return false;
    }
    numbers[i] = *v;
  }
  std::string registNo, peppolId;
  // typed names the edit whose normaliser is running. If the registration number throws, the catch
  // focuses that edit; if only the Peppol ID throws, it focuses the Peppol ID.
  QLineEdit* typed = EdtRegistNo;
  try {
    // The normalisers throw qm::Error, whose message is shown below. Their results are stored, not
    // the typed text.
    registNo = NormaliseRegistNo(EdtRegistNo->text().toStdString());
    typed = EdtPeppolId;
    peppolId = NormalisePeppolId(EdtPeppolId->text().toStdString());
  } catch (const Error& e) {
    ShowMessage(this, Q(e.what()));
    PageControl->setCurrentIndex(0);
    typed->setFocus();
    return false;
  }
  P& p = companies_->CampanyInfoArray(index);
  p.SetRegistNo(registNo);
  p.SetPeppolId(peppolId);
  for (const auto& b : kTexts) (p.*b.set)((this->*b.control)->text().toStdString());
  for (const auto& b : kBanks) (p.PayBankAccount(b.account).*b.set)((this->*b.control)->text().toStdString());
  p.SetChkUseLogoImage(CBLogoUse->isChecked());
  p.SetChkUseCampanyStamp(CBStampUse->isChecked());
  for (std::size_t i = 0; i < kNumbers.size(); ++i) (p.*kNumbers[i].set)(numbers[i]);
  p.SetChkUseCampanyStampTrans(CBTransColor->isChecked());
  // The stored text is kept while the colour is the one it shows, so an opening that
  // changes nothing writes nothing new.
  const TColor trans = ShapeTransColor->Colour();
  if (TextToColor(p.CampanyStampTransColor()).value_or(kWhite) != trans) p.SetCampanyStampTransColor(ColorToText(trans));
  // The pictures are taken from the boxes, so a logo deleted in the dialog is removed from the
  // profile only here.
  p.LogoImage() = ImgLogo->Picture();
  p.CampanyStampImage() = ImgStamp->Picture();
  return true;
}

void TFormSenderConf::SwitchProfile(int number) {
  // Clicking the radio of the profile already shown does nothing.
  if (number == FCampanyInfoNo) return;
  // The shown profile is written back into companies_ before the switch, so its edits stay in
  // memory while another profile is shown. They reach storage only through SettingsCommands after
  // OK.
  if (!FormContent2Object(FCampanyInfoNo - 1)) {
    // Stays on the profile with the bad number.
    RBCompany[static_cast<std::size_t>(FCampanyInfoNo - 1)]->setChecked(true);
    return;
  }
  FCampanyInfoNo = number;
  RefreshForm(number - 1);
  PageControl->setCurrentIndex(0);
}

// Closes only when the shown profile has been written; the other profiles were written when the
// user switched away from them.
void TFormSenderConf::OkClick() {
  if (FormContent2Object(FCampanyInfoNo - 1)) CloseWith(*this, ModalResult::Ok);
}

// Profiles already written by switching stay in companies_; SettingsCommands reloads them after a
// Cancel.
void TFormSenderConf::CancelClick() { CloseWith(*this, ModalResult::Cancel); }

// An empty file name means nothing was chosen. The picture goes into the profile at once as well
// as into the box, and FormContent2Object later writes the box's picture again.
void TFormSenderConf::LogoSelectClick() {
  const QString file = ChooseOpenFile(this, QString::fromUtf8(kImageFilter), QString());
  if (file.isEmpty()) return;
  const TMxPicture picture = LoadAsBitmap(file.toStdString());
  companies_->CampanyInfoArray(FCampanyInfoNo - 1).LogoImage() = picture;
  ImgLogo->SetPicture(picture);
  CBLogoUse->setEnabled(true);
  BtnLogoDelete->setEnabled(true);
}

void TFormSenderConf::LogoDeleteClick() {
  // Nothing changes unless the answer is yes. Only the box is cleared here; the profile loses its
  // logo when the form is written.
  if (!AskYesNo(this, QStringLiteral("社判を削除します、よろしいですか？"))) return;
  ImgLogo->Clear();
  CBLogoUse->setChecked(false);
  CBLogoUse->setEnabled(false);
  BtnLogoDelete->setEnabled(false);
}

void TFormSenderConf::StampSelectClick() {
  const QString file = ChooseOpenFile(this, QString::fromUtf8(kImageFilter), QString());
  if (file.isEmpty()) return;
  const TMxPicture picture = LoadAsBitmap(file.toStdString());
  companies_->CampanyInfoArray(FCampanyInfoNo - 1).CampanyStampImage() = picture;
  ImgStamp->SetPicture(picture);
  CBStampUse->setEnabled(true);
  BtnStampDelete->setEnabled(true);
}

void TFormSenderConf::StampDeleteClick() {
  if (!AskYesNo(this, QStringLiteral("会社印を削除します、よろしいですか？"))) return;
  ImgStamp->Clear();
  CBStampUse->setChecked(false);
  CBStampUse->setEnabled(false);
  // Called directly because setChecked does not emit clicked, and clicked is what otherwise
  // disables the number fields.
  RefreshStampConfigInputFiled(false);
  BtnStampDelete->setEnabled(false);
}

void TFormSenderConf::TransColourClick() {
  // The swatch changes only when the chooser returns a valid colour.
  const QColor chosen = ChooseColour(this, ToQColor(ShapeTransColor->Colour()));
  if (chosen.isValid()) ShapeTransColor->SetColour(FromQColor(chosen));
}

// The colour is read from the picture as shown, stretched with smooth scaling, so it can be a
// blend of neighbouring pixels rather than one pixel of the file.
void TFormSenderConf::StampReleased(QPoint point) {
  if (!CBTransColor->isChecked()) return;
  if (const std::optional<TColor> colour = ImgStamp->ColourAt(point)) ShapeTransColor->SetColour(*colour);
}

void TFormSenderConf::RefreshStampConfigInputFiled(bool enabled) {
  // Only the twenty size and position fields are affected; the image buttons and the
  // transparent-colour row stay enabled.
  for (QLineEdit* field : StampFields) field->setEnabled(enabled);
}

}  // namespace qm::ui
