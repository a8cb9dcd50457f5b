// Creating folders, with Qt's file system layer.
#include <QDir>

#include "base/data_folders.h"
#include "base/error.h"

namespace qm {

// QDir::mkpath also makes missing parents and succeeds when the folder already exists.
void EnsureFolder(const std::string& path) {
  if (!QDir().mkpath(QString::fromStdString(path))) throw Error("フォルダ " + path + " を作成できません。");
}

void DataFolder::Ensure() const {
  std::string failure;
  for (const std::string& folder : {root_, ImgDir(), SaveDir(), ZipDir()}) {
    try {
      EnsureFolder(folder);
    } catch (const Error& e) {
      // Only the first failure's message is kept, and the remaining folders are still attempted.
      if (failure.empty()) failure = e.what();
    }
  }
  if (!failure.empty()) throw Error(failure);
}

}  // namespace qm
