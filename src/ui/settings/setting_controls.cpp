/*
 * Implements the controls the settings dialogs share. These are a key filter behind AllowKeys, the
 * colour swatch, and a picture box that keeps the stored picture plus a stretched copy used for
 * display and colour picking. The file also has the text-field factory, TColor/QColor conversion,
 * and the conversion of a chosen image file into a stored bitmap.
 */
#include "ui/settings/setting_controls.h"

#include <QImageReader>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <optional>

#include "base/atomic_file.h"
#include "base/error.h"
#include "model/line_picture.h"
#include "print/page_renderer.h"
#include "ui/controls/cp932_input.h"
#include "ui/controls/ss_edit.h"

namespace qm::ui {
namespace {

// AllowKeys installs this filter on a field as the field's child. A key press whose text fails
// IsNumberKey is consumed, and every other event goes on as usual.
class KeyFilter : public QObject {
 public:
  KeyFilter(QString allowed, QObject* parent) : QObject(parent), allowed_(std::move(allowed)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Returning true stops the event, so the key never reaches the line edit.
    if (event->type() == QEvent::KeyPress && !IsNumberKey(static_cast<QKeyEvent*>(event)->text(), allowed_))
      return true;
    return QObject::eventFilter(watched, event);
  }

 private:
  QString allowed_;
};

}  // namespace

ColourSwatch::ColourSwatch(QWidget* parent) : QFrame(parent) {
  setFrameShape(QFrame::Box);
  setMinimumSize(60, 24);
  setAutoFillBackground(true);
  // A new swatch shows white until SetColour is called.
  SetColour(0x00FFFFFF);
}

void ColourSwatch::SetColour(TColor colour) {
  colour_ = colour;
  QPalette p = palette();
  p.setColor(QPalette::Window, ToQColor(colour));
  setPalette(p);
}

PictureBox::PictureBox(QSize size, QWidget* parent) : QLabel(parent) {
  setFixedSize(size);
  setFrameShape(QFrame::Box);
  setAlignment(Qt::AlignCenter);
}

void PictureBox::SetPicture(const TMxPicture& picture) {
  picture_ = picture;
  const QImage image = picture.ToImage();
  const QSize inside = contentsRect().size();
  // The image is stretched to the contents rect inside the frame, ignoring aspect ratio. shown_
  // keeps the stretched copy so ColourAt reads what the user sees.
  shown_ = image.isNull() ? QImage() : image.scaled(inside, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  setPixmap(shown_.isNull() ? QPixmap() : QPixmap::fromImage(shown_));
}

void PictureBox::Clear() { SetPicture(TMxPicture()); }

std::optional<TColor> PictureBox::ColourAt(QPoint point) const {
  if (shown_.isNull()) return std::nullopt;
  // Shifts box coordinates by the frame's inset, so (0,0) is the shown image's top-left pixel.
  const QPoint at = point - contentsRect().topLeft();
  if (!shown_.rect().contains(at)) return std::nullopt;
  return FromQColor(shown_.pixelColor(at));
}

void PictureBox::mouseReleaseEvent(QMouseEvent* event) {
  QLabel::mouseReleaseEvent(event);
  // position() is in widget coordinates, which is what ColourAt expects.
  emit released(event->position().toPoint());
}

QLineEdit* TextField(QWidget* parent, const char* name) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(name);
  RestrictToCp932(e);
  return e;
}

void AllowKeys(QLineEdit* field, const QString& allowed) { field->installEventFilter(new KeyFilter(allowed, field)); }

QColor ToQColor(TColor colour) { return QColor(ColorRed(colour), ColorGreen(colour), ColorBlue(colour)); }

// Red goes in the low byte, so QColor(0x12, 0x34, 0x56) gives 0x00563412.
TColor FromQColor(const QColor& colour) {
  return static_cast<TColor>(colour.red()) | (static_cast<TColor>(colour.green()) << 8) |
         (static_cast<TColor>(colour.blue()) << 16);
}

TMxPicture LoadAsBitmap(const std::string& path) {
  const std::string bytes = ReadWholeFile(path);
  const PictureKind kind = KindOfExtension(path);
  // The format comes from the extension alone, not from the file's bytes.
  const char* format = kind == PictureKind::Jpeg ? "JPEG" : kind == PictureKind::Png ? "PNG" : "BMP";
  QImage image;
  if (!image.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size()), format) ||
      image.isNull())
    throw Error("画像ファイル " + path + " を読み込めません。");
  // Transparent parts become white, as the paper they print on.
  QImage flat(image.size(), QImage::Format_RGB32);
  flat.fill(Qt::white);
  {
    QPainter painter(&flat);
    painter.drawImage(0, 0, image);
  }
  const std::optional<std::string> bmp = EncodeImage(flat, "BMP");
  if (!bmp) throw Error("画像ファイル " + path + " を変換できません。");
  TMxPicture picture;
  picture.Assign(PictureKind::Bmp, *bmp);
  return picture;
}

}  // namespace qm::ui
