#pragma once
// A save folder of saved documents as the listing benchmarks read it: documents of 100
// lines each, one in twenty with a photo, one in seven a total claim, five customers in
// turn, saved an hour apart. Written once into a temporary folder.
#include <QTemporaryDir>

#include <string>

namespace qmbench {

class SampleSaveFolder {
 public:
  // The folder `data` of a temporary data folder, holding `documents` documents; exits
  // the program when it cannot be written.
  explicit SampleSaveFolder(int documents);
  std::string DataFolder() const { return dir_.path().toStdString(); }
  std::string Path() const { return DataFolder() + "/data"; }
  int Documents() const { return documents_; }
  // The name of document `i` in the folder.
  static std::string FileName(int i);

 private:
  QTemporaryDir dir_;
  int documents_;
};

}  // namespace qmbench
