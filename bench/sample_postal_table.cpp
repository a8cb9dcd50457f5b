/*
 * Generates the sample postal table in memory and writes it to zip/zip.dat in a fresh temporary
 * folder. The mt19937 seed is fixed, so every run writes the same bytes.
 */
#include "sample_postal_table.h"

#include <QDir>

#include <cstdio>
#include <cstdlib>
#include <random>

#include "base/atomic_file.h"
#include "base/cp932.h"

namespace qmbench {

SamplePostalTable::SamplePostalTable(int lines) {
  const char* prefectures[] = {"北海道", "青森県", "東京都", "神奈川県", "愛知県", "京都府", "大阪府", "兵庫県",
                               "広島県", "福岡県", "沖縄県", "長野県"};
  const char* cities[] = {"千代田区", "中央区", "港区", "札幌市中央区", "横浜市西区", "名古屋市中村区",
                          "大阪市北区", "神戸市中央区", "福岡市博多区", "那覇市", "松本市", "京都市左京区", "渋谷区"};
  const char* towns[] = {"丸の内", "大手町", "霞が関", "内幸町", "銀座", "日本橋本町", "栄", "梅田", "三宮町",
                         "天神", "本町", "北白川", "緑町", "旭町", "新町", "元町", "桜木町", "若葉町", "表参道",
                         "能見台", "ソニーシティ"};
  const char* sides[] = {"東", "西", "南", "北", "中"};
  std::mt19937 random(20261209);
  bytes_.reserve(static_cast<std::size_t>(lines) * 48);
  for (int i = 0; i < lines; ++i) {
    // Codes rise by 71 from 0010000; 990001 is not a multiple of 71, so the middle line is the
    // only one with 1000001.
    const int code = i == lines / 2 ? 1000001 : 10000 + i * 71;
    char digits[16];
    std::snprintf(digits, sizeof digits, "%07d", code);
    std::string address = std::string(prefectures[random() % std::size(prefectures)]) +
                          cities[random() % std::size(cities)] + towns[random() % std::size(towns)];
    address += std::string(sides[random() % std::size(sides)]) + std::to_string(random() % 9 + 1) + "丁目";
    bytes_ += digits;
    bytes_ += ',';
    // Throws when an address has no Shift-JIS form.
    bytes_ += qm::cp932::EncodeOrThrow(address);
    bytes_ += "\r\n";
  }
  // The constructor cannot report failure, so the program exits with 1.
  if (!dir_.isValid() || !QDir(dir_.path()).mkdir("zip")) {
    std::fprintf(stderr, "cannot create a temporary folder\n");
    std::exit(1);
  }
  qm::WriteFileAtomically(Path(), bytes_);
}

}  // namespace qmbench
