#include "ui/controls/ss_edit.h"

#include <QFocusEvent>
#include <QMouseEvent>

#include "base/number_input.h"
#include "ui/controls/cp932_input.h"

namespace qm::ui {
namespace {
constexpr int kNoMaxLength = 32767;  // QLineEdit's own default
}  // namespace

TSsEdit::TSsEdit(QWidget* parent) : QLineEdit(parent) {
  resize(121, 20);
  setFocusPolicy(Qt::StrongFocus);
  ApplyIme();
  RestrictToCp932(this);
  // Connected first, so that every other receiver of these signals reads ASCII.
  connect(this, &QLineEdit::returnPressed, this, &TSsEdit::NormalizeText);
  connect(this, &QLineEdit::editingFinished, this, &TSsEdit::NormalizeText);
}

Qt::Alignment TSsEdit::Alignment() const { return alignment() & Qt::AlignHorizontal_Mask; }

void TSsEdit::SetAlignment(Qt::Alignment a) { setAlignment((a & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter); }

void TSsEdit::SetEditOption(const TSsEditOption& option) {
  FEditOption = option;
  setMaxLength(option.Length.MaxLength > 0 ? option.Length.MaxLength : kNoMaxLength);
}

void TSsEdit::SetImeEnabled(bool on) {
  imeEnabled_ = on;
  ApplyIme();
}

void TSsEdit::ApplyIme() { setAttribute(Qt::WA_InputMethodEnabled, imeEnabled_ && !isReadOnly()); }

void TSsEdit::focusInEvent(QFocusEvent* e) {
  QLineEdit::focusInEvent(e);
  selectAll();
  // The press that brought the focus arrives next and would put the cursor under the
  // mouse; it selects all again instead.
  selectOnPress_ = e->reason() == Qt::MouseFocusReason;
}

void TSsEdit::NormalizeText() { NormalizeNumberEdit(this); }

void TSsEdit::focusOutEvent(QFocusEvent* e) {
  selectOnPress_ = false;
  holdSelection_ = false;
  // Also when editingFinished stays silent (text set by the program, input refused).
  NormalizeText();
  QLineEdit::focusOutEvent(e);
}

void TSsEdit::mousePressEvent(QMouseEvent* e) {
  QLineEdit::mousePressEvent(e);
  if (!selectOnPress_) return;
  selectOnPress_ = false;
  holdSelection_ = true;
  selectAll();
}

void TSsEdit::mouseMoveEvent(QMouseEvent* e) {
  if (holdSelection_) return;  // a shaking hand must not turn it into a partial selection
  QLineEdit::mouseMoveEvent(e);
}

void TSsEdit::mouseReleaseEvent(QMouseEvent* e) {
  holdSelection_ = false;
  QLineEdit::mouseReleaseEvent(e);
}

void TSsEdit::changeEvent(QEvent* e) {
  QLineEdit::changeEvent(e);
  if (e->type() == QEvent::ReadOnlyChange) ApplyIme();
}

bool IsNumberKey(const QString& typed, QStringView allowed) {
  if (typed.isEmpty() || !typed.at(0).isPrint()) return true;
  // One key at a time: a full-width space or a yen mark alone normalizes to nothing, and
  // the long vowel mark is only known for a minus once the digit after it is typed.
  const QString ascii = typed == QStringView(u"\u30FC")
                            ? QStringLiteral("-")
                            : QString::fromStdString(NormalizeNumberText(typed.toStdString()));
  if (ascii.isEmpty()) return false;
  for (const QChar c : ascii)
    if (!allowed.contains(c)) return false;
  return true;
}

QString NormalizeNumberEdit(QLineEdit* edit) {
  const QString normal = QString::fromStdString(NormalizeNumberText(edit->text().toStdString()));
  // Only a real change: setText drops the undo history and the selection.
  if (normal != edit->text()) edit->setText(normal);
  return normal;
}

}  // namespace qm::ui
