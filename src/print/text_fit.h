#pragma once
// The one rule by which a printed text is kept inside its cell, on paper and in PDF.
// A text that fits is left alone. One that does not is first condensed horizontally,
// down to kMinScalePercent of its width. A cell with the height of two lines then takes
// it on two lines, split at a character boundary, at the size that lets two lines fit
// that height and each line condensed as it needs; a one-line cell draws it smaller
// instead. (When each of two lines would be smaller than kTwoLinesFirstPercent of the
// size, the one line shrinks first and two lines come after.) Sizes go down to kMinSizePercent
// of the size they start from, and only then is a text that is not a figure cut at a
// character boundary, ending in "…" so that the reader sees something is missing. A figure is never cut or split: at the floors it is
// drawn as it is and may overrun its cell.
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qm {

// Nothing is printed closer than this to the sheet's left and right edges.
inline constexpr double kPrintMarginMm = 10;
inline constexpr double kPrintMarginPt = kPrintMarginMm / 25.4 * 72;

inline constexpr int kMinScalePercent = 60;
inline constexpr int kMinSizePercent = 70;
inline constexpr int kMinTwoLinePercent = 45;
inline constexpr int kTwoLinesFirstPercent = 60;

// True for amounts, quantities and the like: digits with only separators, signs,
// blanks and the currency marks around them.
bool IsFigure(std::string_view utf8);

// The text as it is drawn: possibly shorter, smaller, condensed, or on two lines (`text`
// above `second`, one `size` apart, each condensed by its own percentage).
struct TextFit {
  TextFit() = default;
  TextFit(std::string t, double s, int scale = 100, bool c = false)
      : text(std::move(t)), size(s), scalePercent(scale), cut(c) {}
  std::string text;
  double size = 0;
  int scalePercent = 100;
  bool cut = false;
  std::string second;
  int secondScalePercent = 100;
  bool TwoLines() const { return !second.empty(); }
  bool Changed(double originalSize) const { return cut || scalePercent != 100 || size != originalSize || TwoLines(); }
};

struct TextMeasure {
  // Width of a text at a size, both in the caller's units.
  std::function<double(std::string_view text, double size)> width;
  // Byte offsets at which the characters of a text end, in the caller's encoding.
  std::function<std::vector<std::size_t>(std::string_view text)> charEnds;
  // Sizes are tried from the given size down in steps of this much.
  double sizeStep = 1;
  // What ends a cut text, in the caller's encoding.
  std::string ellipsis = "…";
};

// Fits `text` at `size` into `room` (same units as the measured widths). `lineRoom` is
// the height the cell offers a text on two lines, in the units of `size` (0: one line
// only); two lines smaller than kMinTwoLinePercent of `size` are not offered.
TextFit FitText(std::string_view text, double size, double room, bool figure, const TextMeasure& measure,
                double lineRoom = 0);
// The size of each of two lines in a cell `lineRoom` high, for a text meant at `size`;
// 0 when the cell has no room for two lines.
double TwoLineSize(double size, double lineRoom);

// Where the characters of UTF-8 and of Shift-JIS text end.
std::vector<std::size_t> CharEndsUtf8(std::string_view text);
std::vector<std::size_t> CharEndsSjis(std::string_view text);

}  // namespace qm
