/*
 * Holds a picture as its original file bytes in a shared, immutable string, with the kind and
 * pixel size cached at assignment. Assign is the one place that sets the bytes, kind and size
 * together. LoadFromFile picks the kind from the extension and then calls Assign, and Clear resets
 * all four members. Decoding happens only in ToImage, on demand.
 */
#include "model/picture.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>

#include "base/atomic_file.h"
#include "base/error.h"

namespace qm {

void TMxPicture::Assign(PictureKind kind, std::string bytes) {
  if (kind == PictureKind::None) {
    Clear();
    return;
  }
  kind_ = kind;
  // Stored as a pointer to a const string, so copies of the object share one buffer that no member
  // changes afterwards.
  bytes_ = std::make_shared<const std::string>(std::move(bytes));
  // Only the header is read: loading a document must not decode every picture.
  QByteArray data = QByteArray::fromRawData(bytes_->data(), static_cast<qsizetype>(bytes_->size()));
  QBuffer buffer(&data);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, PictureKindName(kind));
  const QSize size = reader.size();
  // An invalid size, meaning the header did not read, leaves 0 x 0.
  width_ = size.isValid() ? size.width() : 0;
  height_ = size.isValid() ? size.height() : 0;
}

const std::string& TMxPicture::Bytes() const {
  // A static empty string lets an empty picture return a reference without allocating.
  static const std::string none;
  return bytes_ ? *bytes_ : none;
}

QImage TMxPicture::ToImage() const {
  if (Empty()) return QImage();
  const std::string& bytes = Bytes();
  return QImage::fromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size()),
                          PictureKindName(kind_));
}

bool operator==(const TMxPicture& a, const TMxPicture& b) {
  if (a.kind_ != b.kind_) return false;
  // Shared copies compare equal by pointer without touching the bytes. Otherwise the bytes are
  // compared one by one.
  return a.bytes_ == b.bytes_ || a.Bytes() == b.Bytes();
}

void TMxPicture::Clear() {
  kind_ = PictureKind::None;
  bytes_.reset();
  width_ = height_ = 0;
}

void TMxPicture::LoadFromFile(const std::string& path) {
  const QString suffix = QFileInfo(QString::fromStdString(path)).suffix().toLower();
  PictureKind kind = PictureKind::None;
  // The extension is compared lowercased, so .PNG and .Jpg are accepted. The bytes are not checked
  // against the extension here.
  if (suffix == "bmp") kind = PictureKind::Bmp;
  else if (suffix == "png") kind = PictureKind::Png;
  else if (suffix == "jpg" || suffix == "jpeg") kind = PictureKind::Jpeg;
  else throw Error("画像ファイル " + path + " の形式 (BMP, PNG, JPEG) が分かりません。");
  Assign(kind, ReadWholeFile(path));
}

const char* PictureKindName(PictureKind kind) {
  switch (kind) {
    case PictureKind::Bmp: return "bmp";
    case PictureKind::Png: return "png";
    case PictureKind::Jpeg: return "jpeg";
    case PictureKind::None: break;
  }
  return "";
}

}  // namespace qm
