// The window program under a test's hand, as a separate process to be killed:
//   qm_recovery_victim DATA_DIR HISTORY_FILE
// shows the main window over DATA_DIR (a copy left there by an earlier run is restored),
// gives lines photos, then types a price into a row and leaves it every few
// milliseconds, each a step of the document, and prints "ready" after the first; it runs
// until killed.
#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QTimer>
#include <cstdio>

#include "ui/app/contents_tab.h"
#include "ui/app/line_area.h"
#include "ui/app/main_window.h"
#include "ui/common/message_box.h"
#include "ui/controls/ss_edit.h"

namespace {

// Every question answered with its first button (復元), nothing shown.
class Answers final : public qm::ui::MessageSeam {
 public:
  void Inform(QWidget*, const QString&) override {}
  bool Confirm(QWidget*, const QString&) override { return true; }
  int Choose(QWidget*, const QString&, const QStringList&) override { return 0; }
  void Error(QWidget*, const QString& text) override { std::fprintf(stderr, "%s\n", text.toUtf8().constData()); }
  QString ChooseFolder(QWidget*, const QString&) override { return {}; }
  QString ChooseSaveFile(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
  QString ChooseOpenFile(QWidget*, const QString&, const QString&) override { return {}; }
  QColor ChooseColour(QWidget*, const QColor&) override { return {}; }
};

}  // namespace

int main(int argc, char* argv[]) {
  if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  if (argc < 3) {
    std::fputs("usage: qm_recovery_victim DATA_DIR HISTORY_FILE\n", stderr);
    return 2;
  }
  Answers answers;
  qm::ui::SetMessageSeam(&answers);
  qm::ui::TFormMain window(qm::ui::MainWindowSetup{argv[1], argv[2]});
  window.show();
  QApplication::processEvents();
  QApplication::processEvents();  // the restore question

  // Photos make each copy big enough to be killed in the middle of writing it.
  if (window.Document().Items(0).Pic().Empty()) {
    QImage photo(640, 480, QImage::Format_RGB32);
    for (int y = 0; y < photo.height(); ++y)
      for (int x = 0; x < photo.width(); ++x) photo.setPixel(x, y, qRgb((x * 7) ^ y, (y * 3) ^ x, x * y));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    photo.save(&buffer, "PNG");
    for (int n = 0; n < 8; ++n) {
      qm::TMxPicture picture;
      picture.Assign(qm::PictureKind::Png, png.toStdString());
      window.Session().Edits().SetPicture(n, picture, "別紙参照");
    }
    window.RefreshMainForm();
  }

  int tick = 0;
  QTimer typing;
  QObject::connect(&typing, &QTimer::timeout, [&] {
    const int row = tick % 30;
    qm::ui::TLineInputArea::Row& r = window.Contents().LineArea().RowAt(row);
    r.EditItemName->setText(QStringLiteral("品目 %1").arg(tick));
    r.MemoItemNum->setText(QStringLiteral("2"));
    r.MemoItemUnitPrice->setText(QString::number(1000 + tick));
    window.Contents().CalcLine(row);
    if (tick++ == 0) {
      std::puts("ready");
      std::fflush(stdout);
    }
  });
  typing.start(4);
  return QApplication::exec();
}
