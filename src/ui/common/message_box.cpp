/*
 * Routes every message box and file, folder and colour chooser through one replaceable
 * MessageSeam. RealMessages shows the Qt dialogs and is used unless SetMessageSeam installs
 * another object; the shorthand functions all go through Messages(). ChooseFileToWrite combines
 * the save dialog with MayReplace, since the dialog itself is told not to ask about replacing a
 * file.
 */
#include "ui/common/message_box.h"

#include <QApplication>
#include <QDir>
#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>
#include <QMessageBox>
#include <QPushButton>

namespace qm::ui {
namespace {

QString Caption() {
  const QString name = QApplication::applicationName();
  // Without an application name set, the boxes fall back to a fixed title.
  return name.isEmpty() ? QStringLiteral("Velora Quillmark") : name;
}

class RealMessages final : public MessageSeam {
 public:
  void Inform(QWidget* parent, const QString& text) override {
    QMessageBox::information(parent, Caption(), text, QMessageBox::Ok);
  }
  bool Confirm(QWidget* parent, const QString& text) override {
    // No is the default button, so pressing Enter without choosing answers No.
    return QMessageBox::question(parent, Caption(), text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No) ==
           QMessageBox::Yes;
  }
  int Choose(QWidget* parent, const QString& text, const QStringList& buttons) override {
    QMessageBox box(QMessageBox::Question, Caption(), text, QMessageBox::NoButton, parent);
    QList<QAbstractButton*> added;
    // All buttons take the accept role; their order in `buttons` is what identifies the answer.
    for (const QString& caption : buttons) added << box.addButton(caption, QMessageBox::AcceptRole);
    if (!added.isEmpty()) {
      box.setDefaultButton(static_cast<QPushButton*>(added.front()));
      box.setEscapeButton(added.back());
    }
    box.exec();
    const int index = static_cast<int>(added.indexOf(box.clickedButton()));
    // A click not on one of the added buttons gives the last index; for {"保存","破棄","キャンセル"} that
    // answer is 2. With no buttons at all the result is -1.
    return index >= 0 ? index : static_cast<int>(buttons.size()) - 1;
  }
  void Error(QWidget* parent, const QString& text) override {
    QMessageBox::critical(parent, Caption(), text, QMessageBox::Ok);
  }
  QString ChooseFolder(QWidget* parent, const QString& prompt) override {
    return QFileDialog::getExistingDirectory(parent, prompt);
  }
  QString ChooseSaveFile(QWidget* parent, const QString& filter, const QString& defaultSuffix,
                         const QString& folder) override {
    QFileDialog dialog(parent, QString(), folder, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(defaultSuffix);
    // Replacing a file is asked by the program itself, through the seam.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
    return dialog.selectedFiles().front();
  }
  QString ChooseOpenFile(QWidget* parent, const QString& filter, const QString& folder) override {
    return QFileDialog::getOpenFileName(parent, QString(), folder, filter);
  }
  QColor ChooseColour(QWidget* parent, const QColor& initial) override {
    return QColorDialog::getColor(initial, parent);
  }
};

// The real implementation lives for the whole run, so g_seam always has an object to fall back to.
RealMessages g_real;
MessageSeam* g_seam = &g_real;

}  // namespace

MessageSeam& Messages() { return *g_seam; }

QString ChooseFileToWrite(QWidget* parent, const QString& filter, const QString& defaultSuffix, const QString& folder) {
  const QString path = ChooseSaveFile(parent, filter, defaultSuffix, folder);
  // A cancelled dialog stays empty; otherwise the path survives only if MayReplace agrees.
  return path.isEmpty() || MayReplace(parent, path) ? path : QString();
}

bool MayReplace(QWidget* parent, const QString& path) {
  // A path that does not exist yet needs no question.
  if (!QFileInfo::exists(path)) return true;
  return AskYesNo(parent, QFileInfo(path).fileName() + QStringLiteral(" は既に存在します。\r\n上書きしますか？"));
}

QString ExportFolder() {
  const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
  // A folder that is not there would be taken by the save dialog as a file name.
  if (!desktop.isEmpty() && QDir(desktop).exists()) return desktop;
  return QDir::homePath();
}

// A null argument reinstalls the real boxes instead of leaving g_seam null.
void SetMessageSeam(MessageSeam* seam) { g_seam = seam ? seam : &g_real; }

}  // namespace qm::ui
