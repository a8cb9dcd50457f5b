#pragma once
// A postal table of national size in the national format (code, comma, address; Shift-JIS,
// CR LF): prefectures, cities and towns combined the way the national table reads, codes
// in rising order from 0010000 with 1000001 among them. Written once into the folder
// `zip` of a temporary data folder.
#include <QTemporaryDir>

#include <string>

namespace qmbench {

class SamplePostalTable {
 public:
  // Exits the program when the table cannot be written.
  explicit SamplePostalTable(int lines);
  std::string DataFolder() const { return dir_.path().toStdString(); }
  std::string Path() const { return DataFolder() + "/zip/zip.dat"; }
  const std::string& Bytes() const { return bytes_; }

 private:
  QTemporaryDir dir_;
  std::string bytes_;
};

}  // namespace qmbench
