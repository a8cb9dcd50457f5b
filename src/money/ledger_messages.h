/*
 * Builds the one-line messages the ledger gives the user when it refuses an input. Fixed refusals
 * are constant C strings; the others are functions that build a std::string, writing ids in
 * decimal with std::to_string and placing reasons or kind names in full-width brackets.
 */
#pragma once
// What the ledger says when it refuses: one line for the user each.
#include <cstdint>
#include <string>

namespace qm::money::msg {

// Takes any record id, which goes into the text as given, negative or zero included.
inline std::string UnknownRecord(std::int64_t id) { return "発行控え " + std::to_string(id) + " はありません。"; }
inline std::string NotAnInvoice(std::int64_t id, const std::string& kindName) {
  return "発行控え " + std::to_string(id) + " は請求書ではありません（" + kindName + "）。";
}
inline constexpr const char* kAmountNotPositive = "金額は0より大きい数で入力してください。";
inline constexpr const char* kFeeNegative = "手数料は0以上の数で入力してください。";
inline constexpr const char* kBadPaymentDate = "入金日が正しい日付ではありません。";
inline constexpr const char* kBadDue = "支払期日が正しい日付ではありません。";
inline constexpr const char* kBlankReason = "対象外にする理由を入力してください。";
inline constexpr const char* kNoFormat = "仕訳データの形式がありません。";
inline std::string Closed(const std::string& reason) { return "この売掛金は対象外です（" + reason + "）。"; }
inline std::string AlreadyClosed(const std::string& reason) {
  return "この売掛金はすでに対象外です（" + reason + "）。";
}
inline std::string UnknownPayment(std::int64_t id) { return "入金 " + std::to_string(id) + " はありません。"; }
inline std::string IsAReversal(std::int64_t id) {
  return "入金 " + std::to_string(id) + " は取消の記録です。取り消せません。";
}
inline std::string AlreadyReversed(std::int64_t id) {
  return "入金 " + std::to_string(id) + " はすでに取り消されています。";
}

}  // namespace qm::money::msg
