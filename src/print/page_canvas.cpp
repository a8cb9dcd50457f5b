/*
 * Places and draws text on a page image so that it stays inside a cell. Place measures the text at
 * the size asked for and returns it unchanged when it fits. Otherwise it works out the room from
 * the cell's aligned end, lets FitText condense, shrink, cut or split the text, and positions one
 * or two lines. Draw writes those lines with their cell bounds and fit data, then restores the
 * requested font height. TextIn, TextAt and TextCentred chain Place and Draw with different cells,
 * and BlankPage prepares a fresh page.
 */
#include "print/page_canvas.h"

#include <algorithm>

#include "print/text_fit.h"
#include "print/text_primitives.h"

namespace qm {

PlacedText Canvas::Place(int size, int x, int y, const std::string& text, const TextCell& cell) const {
  const int height = FontHeightDots(size, Dpi());
  const int width = PageImage::TextWidth(text, height);
  PlacedText placed{x, y, TextFit{text, static_cast<double>(height), 100, false}, false, cell};
  // Empty text and text lying wholly inside the cell keep x, y, the full height and 100 percent
  // scale, with fitted false, so Draw marks nothing as condensed.
  if (text.empty() || (x >= cell.left && x + width <= cell.right)) return placed;

  // The end that stays put, and the room from there to the cell's far edge.
  int room = 0;
  // Worked example with cell 100..500 and width 400: Left with x=450 anchors at 450 with room 50;
  // Right clamps 850 to 500, giving room 400; Centre at x=150 anchors at 350 with room
  // 2*min(250,150)=300.
  int anchor = 0;
  switch (cell.align) {
    case TextAlign::Left:
      anchor = std::clamp(x, cell.left, cell.right);
      room = cell.right - anchor;
      break;
    case TextAlign::Right:
      anchor = std::clamp(x + width, cell.left, cell.right);
      room = anchor - cell.left;
      break;
    case TextAlign::Centre:
      anchor = std::clamp(x + width / 2, cell.left, cell.right);
      // Centre room is twice the nearer side, so the text can spread equally both ways from its
      // anchor without leaving the cell.
      room = 2 * std::min(anchor - cell.left, cell.right - anchor);
      break;
  }
  const bool figure = IsFigure(text);
  const TextMeasure measure{
      [](std::string_view t, double h) { return static_cast<double>(PageImage::TextWidth(t, static_cast<int>(h))); },
      CharEndsUtf8, 1};
  // LineRoom is zero for a cell without top and bottom, which is the one-line cell the header
  // describes.
  placed.fit = FitText(text, height, room, figure, measure, cell.LineRoom());
  placed.fitted = true;
  const int fitSize = static_cast<int>(placed.fit.size);
  const auto leftOf = [&](const std::string& line, int scale) {
    const int drawn = PageImage::ScaledWidth(line, fitSize, scale);
    if (drawn > room && figure) return cell.right - drawn;  // a figure too wide even so keeps to its cell's right edge
    switch (cell.align) {
      case TextAlign::Left: return anchor;
      case TextAlign::Right: return anchor - drawn;
      case TextAlign::Centre: return anchor - drawn / 2;
    }
    // Reached only for an alignment value outside the three enumerators.
    return anchor;
  };
  placed.left = leftOf(placed.fit.text, placed.fit.scalePercent);
  // Two lines are centred on the cell's height: with top 1000, bottom 1200 and fitSize 80, the
  // first line starts at 1020 and the second at 1100. One line of fitSize 80 from height 100 moves
  // down 10 dots.
  if (placed.fit.TwoLines()) {
    // Two lines share the middle of the cell's height.
    placed.top = (cell.top + cell.bottom) / 2 - fitSize;
    placed.secondLeft = leftOf(placed.fit.second, placed.fit.secondScalePercent);
    placed.secondTop = placed.top + fitSize;
    return placed;
  }
  // Smaller lettering stays centred on the line it was meant for.
  placed.top = y + (height - fitSize) / 2;
  return placed;
}

int Canvas::Draw(int size, const PlacedText& placed) {
  // Empty fitted text draws nothing and leaves the font height as it was.
  if (placed.fit.text.empty()) return placed.left;
  page_.SetFontHeight(static_cast<int>(placed.fit.size));
  const auto line = [&](QPoint at, const std::string& text, int scale, bool cut) {
    PageOp& op = page_.Text(at, text);
    op.cellLeft = placed.cell.left;
    op.cellRight = placed.cell.right;
    op.overrun = placed.cell.overrun;
    if (placed.fitted) {
      op.scalePercent = scale;
      op.cut = cut;
      op.fitted = true;
    }
  };
  const bool two = placed.fit.TwoLines();
  // With one line the first line carries the cut flag; with two lines only the second does,
  // because it ends the text.
  line(QPoint(placed.left, placed.top), placed.fit.text, placed.fit.scalePercent, placed.fit.cut && !two);
  if (two)
    line(QPoint(placed.secondLeft, placed.secondTop), placed.fit.second, placed.fit.secondScalePercent, placed.fit.cut);
  // The size stays set as asked for, as a plain text would have left it.
  page_.SetFontHeight(FontHeightDots(size, Dpi()));
  return placed.left;
}

int Canvas::TextIn(int size, int x, int y, const std::string& text, const TextCell& cell) {
  return Draw(size, Place(size, x, y, text, cell));
}

int Canvas::TextAt(int size, int x, int y, const std::string& text) {
  // The cell starts at the smaller of x and the printable left edge, so a text asked to start left
  // of the margin is not pushed right.
  return TextIn(size, x, y, text, {std::min(x, PrintableLeft()), PrintableRight(), TextAlign::Left, 0});
}

void Canvas::TextCentred(int size, int y, const std::string& text) {
  // x comes from the unfitted width, and the centred printable cell shrinks an over-wide text
  // around that same centre.
  TextIn(size, g_.widthDots / 2 - Width(text, size) / 2, y, text, PrintableCell(TextAlign::Centre));
}

int Canvas::Width(const std::string& text, int size) const { return GetCharWidth(text, size, Dpi()); }

// Height is measured on one full-width character at the given size.
int Canvas::Height(int size) const { return GetCharHeight("あ", size, Dpi()); }

PageImage BlankPage(const PageGeometry& g) {
  PageImage page(g.widthDots, g.heightDots, g.dpiX);
  page.SetBrushClear();
  page.SetPen(kBlack, 2);
  return page;
}

}  // namespace qm
