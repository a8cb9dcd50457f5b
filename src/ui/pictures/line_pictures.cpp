/*
 * Attaches, removes, previews and saves the picture held by a document line, and exports the
 * document's contents as CSV. The shared state is oldLineNo_, the line whose picture the preview
 * widget shows, or -1 when it shows none. LineActivated sets it, ClearPreview resets it, and the
 * preview-click and save handlers act only on that line. The constructor wires the preview's click
 * and its save button, each run through Guarded with the main window. The enlarged viewer dialog
 * is made on first use and kept.
 */
#include "ui/pictures/line_pictures.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>

#include "base/atomic_file.h"
#include "model/contents_export.h"
#include "model/line_picture.h"
#include "ui/common/document_view.h"
#include "ui/common/guarded.h"
#include "ui/common/message_box.h"
#include "ui/pictures/picture_preview.h"

namespace qm::ui {
namespace {

// The open dialog's first entry accepts every listed extension at once; each later entry accepts
// one of them.
constexpr const char* kPictureFilter =
    "画像ファイル (*.png *.jpg *.jpeg *.bmp);;Portable Network Graphics (*.png);;JPEG イメージファイル (*.jpg);;"
    "JPEG イメージファイル (*.jpeg);;ビットマップ (*.bmp)";

// The save dialog offers only the picture's own kind; any kind other than Bmp or Png is offered as
// JPG.
const char* SaveFilter(PictureKind kind) {
  switch (kind) {
    case PictureKind::Bmp: return "BMP (*.bmp)";
    case PictureKind::Png: return "PNG (*.png)";
    default: return "JPG (*.jpg)";
  }
}

}  // namespace

LinePictures::LinePictures(AppSession& session, DocumentView& view, LineRows rows, TPicturePreview& preview,
                           QObject* parent)
    : QObject(parent), session_(session), view_(view), rows_(std::move(rows)), preview_(preview) {
  connect(&preview_, &TPicturePreview::clicked, this, [this] { Guarded(view_.Window(), [this] { ImagePicPreviewClick(); }); });
  connect(preview_.BtnPicSave, &QPushButton::clicked, this,
          [this] { Guarded(view_.Window(), [this] { BtnPicSaveClick(); }); });
}

// The viewer is parented to the main window and made once, so every preview click reuses the same
// dialog.
TFormPicPreview& LinePictures::FormPicPreview() {
  if (!viewer_) viewer_ = new TFormPicPreview(view_.Window());
  return *viewer_;
}

// Toggles line n's picture: a line without one loads it from a chosen file, and a line with one
// loses it after a yes. An out-of-range n does nothing. The pending grid edit is committed first,
// so the change applies to the document as the user sees it.
void LinePictures::BtnItemPicClick(int n) {
  const TMxEstimateObjectList& doc = session_.Document();
  if (n < 0 || n >= doc.Count()) return;
  view_.CommitCurrentEdit();
  rows_.makeCurrent(n);
  QWidget* window = view_.Window();
  const TMxEstimateObject& line = doc.Items(n);
  if (line.Pic().Empty()) {
    const QString file = ChooseOpenFile(window, QString::fromUtf8(kPictureFilter), QString());
    if (file.isEmpty()) return;
    const std::optional<TMxPicture> picture = TryLoadPicture(file.toStdString());
    if (!picture) {
      ShowMessage(window, QStringLiteral("読み込みに失敗しました。画像ファイルが正しいか確認してください"));
      return;
    }
    // An empty remark points to the attached sheet; a remark already there stays.
    const bool remarkSet = line.Note().empty();
    session_.Edits().SetPicture(n, *picture, "別紙参照");
    view_.Refresh();
    if (remarkSet) rows_.focusRemark(n);
    // Forgetting the shown line makes LineActivated draw the new picture even when n was already
    // the previewed line, since it skips the redraw when n equals oldLineNo_.
    oldLineNo_ = -1;
    LineActivated(n);
    ShowMessage(window, QStringLiteral("画像の読み込みが完了しました"));
    return;
  }
  if (!AskYesNo(window, QStringLiteral("読み込まれている画像のデータは失われます。\r\n削除してよろしいですか？"))) return;
  session_.Edits().RemovePicture(n);
  view_.Refresh();
  ClearPreview();
  ShowMessage(window, QStringLiteral("画像を削除しました"));
}

void LinePictures::LineActivated(int n) {
  const TMxEstimateObjectList& doc = session_.Document();
  if (n < 0 || n >= doc.Count()) return;
  const TMxPicture& picture = doc.Items(n).Pic();
  if (picture.Empty()) {
    preview_.Clear();
  } else if (n != oldLineNo_) {
    preview_.ShowPicture(picture);
  }
  oldLineNo_ = n;
}

// The preview stays only when the line left is the one shown, is still in the document and still
// has a picture; in every other case it is cleared.
void LinePictures::LineLeft(int n) {
  if (n != oldLineNo_ || n < 0 || n >= session_.Document().Count() || session_.Document().Items(n).Pic().Empty())
    ClearPreview();
}

void LinePictures::ClearPreview() {
  preview_.Clear();
  oldLineNo_ = -1;
}

void LinePictures::ImagePicPreviewClick() {
  const TMxEstimateObjectList& doc = session_.Document();
  // oldLineNo_ is checked against the current document, as it may name a line that is gone or has
  // lost its picture.
  if (oldLineNo_ < 0 || oldLineNo_ >= doc.Count() || doc.Items(oldLineNo_).Pic().Empty()) return;
  TFormPicPreview& viewer = FormPicPreview();
  viewer.PicImageDraw(doc.Items(oldLineNo_).Pic());
  viewer.exec();
}

void LinePictures::BtnPicSaveClick() {
  const TMxEstimateObjectList& doc = session_.Document();
  if (oldLineNo_ < 0 || oldLineNo_ >= doc.Count() || doc.Items(oldLineNo_).Pic().Empty()) return;
  const TMxPicture& picture = doc.Items(oldLineNo_).Pic();
  QWidget* window = view_.Window();
  // The save dialog proposes the picture kind's extension in the export folder.
  const QString chosen = ChooseSaveFile(window, QString::fromUtf8(SaveFilter(picture.Kind())),
                                        QString::fromUtf8(SavedExtension(picture.Kind())), ExportFolder());
  if (chosen.isEmpty()) return;
  // The extension is added only when the name does not end in it; a file that is there
  // is replaced only when the user says so.
  const QString path = QString::fromStdString(SavedPictureName(chosen.toStdString(), picture.Kind()));
  if (QFileInfo::exists(path) &&
      !AskYesNo(window, QFileInfo(path).fileName() + QStringLiteral(" は既に存在します。\r\n上書きしますか？")))
    return;
  // The picture's stored bytes are written as they are; nothing here converts them to another
  // format.
  WriteFileAtomically(path.toStdString(), picture.Bytes());
  ShowMessage(window, QStringLiteral("画像を出力しました"));
}

void LinePictures::ExportContentsClick() {
  // The pending edit is committed first so the exported CSV includes it.
  view_.CommitCurrentEdit();
  QWidget* window = view_.Window();
  const QString file = ChooseFileToWrite(window, QStringLiteral("CSVファイル(*.csv)"), QStringLiteral("csv"), ExportFolder());
  if (file.isEmpty()) return;
  WriteFileAtomically(file.toStdString(), ContentsExportCsv(session_.Document(), session_.Config()));
  ShowMessage(window, QStringLiteral("エクスポートしました"));
}

}  // namespace qm::ui
