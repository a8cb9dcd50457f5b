/*
 * Writes `documents` serialized estimates into data/ of a temporary folder. Two 100-line documents
 * are made once, one with a photo, and each file varies them by customer name, total-claim mode,
 * title and save time.
 */
#include "sample_save_folder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <cstdio>
#include <cstdlib>
#include <iterator>

#include "base/clock.h"
#include "model/estimate_list.h"
#include "sample_document.h"

namespace qmbench {
namespace {

constexpr int kLines = 100;
constexpr int kPhotoEvery = 20;
const char* const kCompanies[] = {"株式会社山田建設", "ABC工務店", "田中塗装", "鈴木設備工業", "佐藤リフォーム"};

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "%s\n", what);
  std::exit(1);
}

}  // namespace

// Zero-padded to five digits, so names sort in number order up to 99999: document 7 becomes
// 見積00007.QM1.
std::string SampleSaveFolder::FileName(int i) {
  char name[32];
  std::snprintf(name, sizeof name, "%05d.QM1", i);
  return "見積" + std::string(name);
}

SampleSaveFolder::SampleSaveFolder(int documents) : documents_(documents) {
  if (!dir_.isValid() || !QDir(dir_.path()).mkdir("data")) Fail("cannot create a temporary folder");
  const QDir data(QString::fromStdString(Path()));
  qm::TMxEstimateObjectList plain = MakeSampleDocument({.lines = kLines, .pictures = 0});
  qm::TMxEstimateObjectList photo = MakeSampleDocument({.lines = kLines, .pictures = 1});
  const QDateTime start(QDate(2026, 1, 1), QTime(8, 0));
  for (int i = 0; i < documents; ++i) {
    // Both documents are changed in place and reused, so each setting changed here must be set on
    // every pass; documents 0, 20, 40 take the photo one.
    qm::TMxEstimateObjectList& doc = i % kPhotoEvery == 0 ? photo : plain;
    doc.CustomerInfo().SetCustomerName1(kCompanies[i % std::size(kCompanies)]);
    doc.SetTotalClaimMode(i % 7 == 0);
    // The save time is 08:00 on the first day plus i hours: document 25 is saved at 09:00 the next
    // day.
    const std::string bytes = doc.Serialize("見積 No." + std::to_string(i), qm::FixedClock(start.addSecs(i * 3600LL)));
    QFile f(data.filePath(QString::fromStdString(FileName(i))));
    // A short write counts as a failure.
    if (!f.open(QIODevice::WriteOnly) ||
        f.write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size()))
      Fail("cannot write the sample folder");
  }
}

}  // namespace qmbench
