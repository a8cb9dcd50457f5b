#include "fuzz_document.h"

#include <iterator>
#include <memory>

#include "base/currency.h"

namespace qmfuzz {

using qm::Currency;

namespace {

// What a text is made of. Among them: characters Shift-JIS holds twice (①, ∵, ￢ — NEC
// and IBM rows), the yen sign and backslash, a character it lacks (𠮷), half-width kana
// and the long sound mark, and the wave dash users type as ～.
const char* const kPieces[] = {
    "足場", "外壁塗装", "シーリング", "諸経費", "値引き", "工事", "株式会社", "御中", "様", "東京都千代田区",
    "アイウ", "ｱｲｳｴｵ", "ﾊﾟｰﾂ", "ー", "ABC", "abc", "0123", "12.5", "-", " ", "　", "㎡", "㎥", "①", "⑳",
    "Ⅲ", "∵", "￢", "～", "〜", "¥", "\\", "~", "髙", "﨑", "𠮷", "（", "）", "「", "」", "、", "。", "・",
    "＆", "&", "<", ">", "\"", "'", "%", "(", ")", "/", "#", "\t", "A", "漢字の長い品名を入力したときの表示",
};

const char* const kUnits[] = {"式", "一式", "㎡", "m2", "m", "㎥", "個", "本", "枚", "台", "箇所", "組", "kg",
                              "t", "日", "時間", "人工", "回", "坪", "ｍ２", "", "ｾｯﾄ"};

const qm::TCalcDecimal kRules[] = {qm::TCalcDecimal::cdRoundUP, qm::TCalcDecimal::cdRoundDown,
                                   qm::TCalcDecimal::cdRoundOff};

// Quantities and prices in hundredths of a unit or a yen: small ones mostly, and now
// and then one of the largest the line area takes.
long long Hundredths(FuzzBytes& in, long long largest) {
  switch (in.Byte() % 4) {
    case 0: return in.Number(1, 100) * 100;
    case 1: return in.Number(1, 100000);
    case 2: return in.Number(1, 10000) * 100;
    default: return in.Number(1, largest);
  }
}

}  // namespace

long long FuzzBytes::Number(long long low, long long high) {
  unsigned long long v = 0;
  const unsigned long long span = static_cast<unsigned long long>(high - low) + 1;
  for (unsigned long long reach = 1; reach != 0 && reach < span; reach <<= 8) v = (v << 8) | Byte();
  return low + static_cast<long long>(span == 0 ? v : v % span);
}

std::string FuzzBytes::Text(int maxPieces) {
  std::string text;
  const int pieces = static_cast<int>(Number(0, maxPieces));
  for (int i = 0; i < pieces; ++i) text += kPieces[Byte() % std::size(kPieces)];
  return text;
}

void FillDocument(FuzzBytes& in, qm::TMxEstimateObjectList& doc, int maxLines) {
  doc.Clear();
  qm::TMxCustomerObject& c = doc.CustomerInfo();
  c.SetCustomerName1(in.Flag() ? in.Text(8) : "山田建設株式会社");
  c.SetCustomerName2(in.Text(4));
  c.SetCustomerNameTitle(in.Flag() ? in.Text(2) : "御中");
  c.SetZipNo(in.Flag() ? in.Text(3) : "100-0001");
  c.SetAddress1(in.Text(6));
  c.SetAddress2(in.Text(4));
  c.SetTelNo(in.Text(3));

  // Mostly a real date of this era or the last one, sometimes the Western form, now and
  // then whatever was typed.
  switch (in.Byte() % 4) {
    case 3: doc.SetSlipDateStrYY(in.Text(2)); break;
    case 2: doc.SetSlipDateStrYY(std::to_string(in.Number(1990, 2100))); break;
    default: {
      const bool heisei = in.Flag();  // read first: every compiler reads the bytes alike
      doc.SetSlipDateStrYY((heisei ? "平成" : "令和") + std::to_string(in.Number(1, 31)));
      break;
    }
  }
  doc.SetSlipDateStrMM(std::to_string(in.Number(1, 12)));
  doc.SetSlipDateStrDD(std::to_string(in.Number(1, in.Flag() ? 28 : 31)));
  doc.SetSlipCodeStr(in.Flag() ? in.Text(2) : "INV-" + std::to_string(in.Number(0, 9999)));
  doc.SetKoujiNameStr(in.Text(6));
  doc.SetKoujiNamePrintCheck(in.Flag());
  doc.SetDeliveryPlaceStr(in.Text(4));
  doc.SetDeliveryPlacePrintCheck(in.Flag());
  doc.SetPayConditionStr(in.Text(4));
  doc.SetPayConditionPrintCheck(in.Flag());
  doc.SetSlipLimitStr(in.Text(3));
  doc.SetSlipLimitPrintCheck(in.Flag());
  doc.SetEtcStr(in.Text(10));

  const int rates[] = {10, 10, 8, 0};
  doc.SetTaxRate(Currency::FromYen(rates[in.Byte() % 4]));
  doc.SetTaxDecimalMode(kRules[in.Byte() % 3]);
  doc.SetSubTotalDecimalMode(kRules[in.Byte() % 3]);
  doc.SetTaxCalcLine(in.Flag());
  doc.SetTaxInputModeIncludeTax(in.Flag());

  const int count = static_cast<int>(in.Number(0, maxLines));
  for (int i = 0; i < count; ++i) {
    auto line = std::make_unique<qm::TMxEstimateObject>();
    const int shape = in.Byte() % 16;
    if (shape == 0) {
      line->SetSubTotalLineFlg(true);
      line->SetName(qm::kSubTotalLineName);
    } else if (shape == 1) {
      // an empty line
    } else {
      line->SetName(in.Text(6));
      line->SetItemUnit(kUnits[in.Byte() % std::size(kUnits)]);
      line->SetNote(in.Text(3));
      line->SetTaxless(in.Byte() % 6 == 0);
      const bool discount = in.Byte() % 8 == 0;
      if (shape == 2) {
        // A lump sum typed as an amount.
        const long long amount = Hundredths(in, 99999999999LL) / 100 * 100;
        line->SetTotalPrice(Currency::FromRaw((discount ? -amount : amount) * 100));
      } else {
        line->SetNum(Currency::FromRaw(Hundredths(in, 999999999LL) * 100));
        const long long price = Hundredths(in, 99999999999LL);
        line->SetPrice(Currency::FromRaw((discount ? -price : price) * 100));
        line->DoCalc();
      }
    }
    doc.Add(std::move(line));
  }
  doc.DoCalc();
}

void FillCompany(FuzzBytes& in, qm::TMxCampanyInfo& company) {
  company.SetCampanyName1(in.Flag() ? in.Text(6) : "ベロラ工務店");
  company.SetCampanyName2(in.Text(3));
  company.SetZipNo("150-0001");
  company.SetAddress1(in.Text(6));
  company.SetChargeName(in.Text(2));
  company.SetTelFax(in.Text(3));
  company.SetRegistNo("T" + std::to_string(in.Number(1000000000000LL, 9999999999999LL)));
  company.SetPeppolId("0188:" + std::to_string(in.Number(1000000000000LL, 9999999999999LL)));
  company.PayBankAccount(0).SetBankName(in.Text(3));
  company.PayBankAccount(0).SetBankNo(in.Flag() ? in.Text(3) : "普通 1234567");
  company.PayBankAccount(0).SetBankOwnerName(in.Text(3));
}

}  // namespace qmfuzz
