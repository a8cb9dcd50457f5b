/*
 * Builds the Japanese texts that the listing, saving, opening, backup and restore code shows to
 * the user, either as fixed constants or as small functions that splice file names, offsets and
 * counts into a sentence. Callers wrap a lower-level problem text inside these. For example,
 * ListWhere passes a bare file name to Unreadable, while OpenDocument passes the full path.
 */
#pragma once
// What the listing, saving and opening, backup and restore say to the user.
#include <string>

namespace qm::files_msg {

inline std::string Unreadable(const std::string& fileName, const std::string& problem) {
  return "見積ファイル " + fileName + " を読み込めません: " + problem;
}
// The offset is where the failing field's four-byte length prefix starts, because HeadReader
// passes the field's start `at`. It is not the point where the file ran out.
inline std::string Truncated(std::size_t offset) {
  return "ファイルが途中で終わっています（" + std::to_string(offset) + " バイト目）。";
}
// Takes long long so that the int32 length read from the file widens without loss. Only positive
// lengths get here, because HeadReader returns an empty field for zero or negative lengths.
inline std::string BadLength(long long length, std::size_t offset) {
  return "長さ " + std::to_string(length) + " がファイルの大きさに合いません（" + std::to_string(offset) +
         " バイト目）。";
}
inline std::string BadMode(const std::string& text) { return "合計請求の指定「" + text + "」を読めません。"; }
inline std::string CannotOpen(const std::string& reason) { return "ファイルを開けません（" + reason + "）。"; }

inline std::string CannotSave(const std::string& file, const std::string& problem) {
  return "見積ファイル " + file + " を保存できません: " + problem;
}
inline std::string CostFileCannotSave(const std::string& file, const std::string& problem) {
  return "材料費等ファイル " + file + " を保存できません: " + problem;
}
// What opening a document says about its cost file, once, on one line.
inline std::string CostFileUnreadable(const std::string& file, const std::string& problem) {
  return "材料費等ファイル " + file + " を読み込めません: " + problem + " 材料費等の内訳なしで開きました。";
}
inline std::string CostFileOfOtherVersion(const std::string& file, int dropped) {
  std::string text = "材料費等ファイル " + file +
                     " は今の見積ファイルと一緒に保存されたものではありません（見積ファイルが別のプログラムで変更され"
                     "たか、保存が途中で止まりました）。品名が同じ行にだけ内訳を読み込みました。";
  // The sentence about dropped lines is added only when `dropped` is positive. With zero, the
  // message says only that the cost file belongs to other estimate bytes.
  if (dropped > 0) text += "品名の合わない " + std::to_string(dropped) + " 行分の内訳は読み込んでいません。";
  return text;
}
inline std::string CostLinesDropped(const std::string& file, int dropped) {
  return "材料費等ファイル " + file + " の " + std::to_string(dropped) +
         " 行分の内訳は、見積ファイルの行と品名が合わないため読み込んでいません。";
}

inline std::string BackupCreated(const std::string& folder) {
  return "バックアップファイルを[" + folder + "]フォルダーに作成しました。";
}
inline constexpr const char* kBackupFolderFailed = "バックアップ先のフォルダー作成に失敗しました。";
inline std::string Restored(int count) { return std::to_string(count) + "件のデータを復元しました。"; }
inline constexpr const char* kNoBackupData = "バックアップデータが存在しません。";
inline constexpr const char* kArchiveBackedUp = "発行控えもバックアップしました。";
inline constexpr const char* kArchiveRestored = "発行控えも復元しました。";
inline constexpr const char* kArchiveKept = "発行控えは今のものを残しました（発行控えは書き換えません）。";

inline std::string StagingFailed(const std::string& folder) {
  return "作業用フォルダー " + folder + " を作成できません。保存フォルダーは変更していません。";
}
inline std::string RestoreCopyFailed(const std::string& file) {
  return "バックアップファイル " + file + " をコピーできません。保存フォルダーは変更していません。";
}
// Names the staging folder as well, so the user can find the files that were not moved.
inline std::string RestoreMoveFailed(const std::string& file, const std::string& staging) {
  return "復元したファイル " + file + " を保存フォルダーに移せません。残りのファイルは " + staging + " にあります。";
}

}  // namespace qm::files_msg
