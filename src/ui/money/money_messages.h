/*
 * Each function builds one message. The ones with arguments fill them through QString::arg, so
 * callers pass dates and amounts already formatted.
 */
#pragma once
// The texts the money windows say to the user, in one place.
#include <QString>

namespace qm::ui::msg {

inline QString ChooseReceivable() { return QStringLiteral("請求書を選択してください。"); }
inline QString DateFormat(const QString& caption) {
  // The caption comes first, as in "入金日は 2026-12-10 や 令和8年12月10日 のように入力してください。".
  return caption + QStringLiteral("は 2026-12-10 や 令和8年12月10日 のように入力してください。");
}
inline QString AmountFormat(const QString& caption) { return caption + QStringLiteral("は数値で入力してください。"); }
inline QString NothingToReverse() { return QStringLiteral("取り消せる入金はありません。"); }
inline QString ChoosePayment() { return QStringLiteral("取り消す入金を選択してください。"); }
inline QString ConfirmReverse(qint64 id, const QString& date, const QString& amount) {
  // .arg(id) fills %1, then .arg(date, amount) fills %2 and %3. Id 12, "2026-12-10" and "35,000"
  // give 入金 12（2026-12-10 35,000円）を取り消します。よろしいですか？.
  return QStringLiteral("入金 %1（%2 %3円）を取り消します。よろしいですか？").arg(id).arg(date, amount);
}
inline QString OtherReasonMissing() { return QStringLiteral("理由を入力してください。"); }
inline QString CannotOpen(const QString& path) { return QStringLiteral("ファイル %1 を開けません。").arg(path); }
inline QString JournalWritten(int count) { return QStringLiteral("仕訳 %1 件を出力しました。").arg(count); }
inline QString JournalEmpty() { return QStringLiteral("出力する仕訳がありません。"); }
inline QString JournalNoTarget() { return QStringLiteral("出力先を入力してください。"); }
inline QString JournalNothingChosen() { return QStringLiteral("「売上」か「入金」を選択してください。"); }

}  // namespace qm::ui::msg
