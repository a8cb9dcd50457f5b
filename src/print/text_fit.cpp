#include "print/text_fit.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace qm {

bool IsFigure(std::string_view s) {
  static constexpr std::string_view kMarks[] = {"￥", "¥", "\\", "※", "　"};
  bool digit = false;
  for (std::size_t i = 0; i < s.size();) {
    const char c = s[i];
    if (c >= '0' && c <= '9') {
      digit = true;
      ++i;
      continue;
    }
    if (c == ',' || c == '.' || c == '-' || c == '+' || c == '%' || c == ' ') {
      ++i;
      continue;
    }
    bool mark = false;
    for (std::string_view m : kMarks) {
      if (s.substr(i).starts_with(m)) {
        i += m.size();
        mark = true;
        break;
      }
    }
    if (!mark) return false;
  }
  return digit;
}

std::vector<std::size_t> CharEndsUtf8(std::string_view text) {
  std::vector<std::size_t> ends;
  for (std::size_t i = 0; i < text.size();) {
    ++i;
    while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) ++i;
    ends.push_back(i);
  }
  return ends;
}

std::vector<std::size_t> CharEndsSjis(std::string_view text) {
  std::vector<std::size_t> ends;
  for (std::size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    i += ((b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC)) && i + 1 < text.size() ? 2 : 1;
    ends.push_back(i);
  }
  return ends;
}

namespace {

// The largest whole percentage at which a text `width` wide fits `room`.
int ScaleFor(double width, double room) {
  if (width <= 0) return 100;
  return std::clamp(static_cast<int>(std::floor(room * 100 / width + 1e-9)), 0, 100);
}

}  // namespace

double TwoLineSize(double size, double lineRoom) {
  if (lineRoom <= 0 || size <= 0) return 0;
  const double each = std::min(size, lineRoom / 2);
  return each * 100 >= size * kMinTwoLinePercent - 1e-9 ? each : 0;
}

namespace {

// The sizes from `from` down to its floor, in whole steps (the page images draw whole dots).
std::vector<double> SizesDown(double from, double step, bool skipFirst) {
  std::vector<double> sizes;
  const double floorSize = from * kMinSizePercent / 100;
  for (double s = skipFirst ? from - step : from; s >= floorSize - 1e-9; s -= step) sizes.push_back(s);
  if (sizes.empty()) sizes.push_back(from);
  return sizes;
}

// The one-line fit at a size, condensed as far as the floor allows; nullopt when even
// the narrowest lettering is too wide.
std::optional<TextFit> OneLineAt(std::string_view text, double size, double room, const TextMeasure& m) {
  const double w = m.width(text, size);
  if (w * kMinScalePercent / 100 > room + 1e-9) return std::nullopt;
  return TextFit{std::string(text), size, std::max(kMinScalePercent, ScaleFor(w, room)), false};
}

// The longest run of whole characters from the front of `text` that fits `room` at the
// narrowest lettering, followed by `tail` (which must fit too).
std::size_t LongestFront(std::string_view text, const std::vector<std::size_t>& ends, double size, double room,
                         const TextMeasure& m, std::string_view tail) {
  const auto fits = [&](std::size_t chars) {
    std::string front(text.substr(0, chars == 0 ? 0 : ends[chars - 1]));
    front += tail;
    return front.empty() || m.width(front, size) * kMinScalePercent / 100 <= room + 1e-9;
  };
  std::size_t lo = 0, hi = ends.size();
  while (lo < hi) {
    const std::size_t mid = (lo + hi + 1) / 2;
    if (fits(mid)) lo = mid;
    else hi = mid - 1;
  }
  return lo;
}

// Two lines at a size: the split that balances their widths, provided both fit at the
// narrowest lettering; nullopt otherwise.
std::optional<TextFit> TwoLinesAt(std::string_view text, const std::vector<std::size_t>& ends, double size,
                                  double room, const TextMeasure& m) {
  if (ends.size() < 2) return std::nullopt;
  // The first line as long as it may be; the split moves left while that keeps the
  // second line no wider than the first.
  std::size_t split = LongestFront(text, ends, size, room, m, {});
  if (split == 0) return std::nullopt;
  if (split >= ends.size()) split = ends.size() - 1;
  const auto widthOf = [&](std::size_t from, std::size_t to) {
    const std::size_t b = from == 0 ? 0 : ends[from - 1];
    return m.width(text.substr(b, ends[to - 1] - b), size);
  };
  while (split > 1 && widthOf(0, split - 1) >= widthOf(split - 1, ends.size())) --split;
  const double first = widthOf(0, split), second = widthOf(split, ends.size());
  if (second * kMinScalePercent / 100 > room + 1e-9) return std::nullopt;
  TextFit fit{std::string(text.substr(0, ends[split - 1])), size, ScaleFor(first, room), false};
  fit.second = std::string(text.substr(ends[split - 1]));
  fit.secondScalePercent = ScaleFor(second, room);
  return fit;
}

}  // namespace

TextFit FitText(std::string_view text, double size, double room, bool figure, const TextMeasure& m,
                double lineRoom) {
  TextFit fit{std::string(text), size, 100, false};
  const double width = m.width(text, size);
  if (width <= room) return fit;

  // Narrower lettering first.
  const int scale = ScaleFor(width, room);
  if (scale >= kMinScalePercent) {
    fit.scalePercent = scale;
    return fit;
  }

  const double floorSize = size * kMinSizePercent / 100;
  const double twoLineSize = figure ? 0 : TwoLineSize(size, lineRoom);
  const std::vector<std::size_t> ends = m.charEnds(text);
  const auto twoLines = [&]() -> std::optional<TextFit> {
    if (twoLineSize <= 0) return std::nullopt;
    for (double s : SizesDown(twoLineSize, m.sizeStep, false))
      if (auto f = TwoLinesAt(text, ends, s, room, m)) return f;
    return std::nullopt;
  };
  const auto smaller = [&]() -> std::optional<TextFit> {
    for (double s : SizesDown(size, m.sizeStep, true))
      if (auto f = OneLineAt(text, s, room, m)) return f;
    return std::nullopt;
  };
  // Two lines before smaller lettering, unless each of them would be smaller than
  // kTwoLinesFirstPercent of the size.
  if (twoLineSize * 100 >= size * kTwoLinesFirstPercent - 1e-9) {
    if (auto f = twoLines()) return *f;
    if (auto f = smaller()) return *f;
  } else {
    if (auto f = smaller()) return *f;
    if (auto f = twoLines()) return *f;
  }

  // At the floors: a figure stays whole; a text loses characters from its end, and says so.
  if (figure) {
    fit.size = std::max(floorSize, size - m.sizeStep * std::floor((size - floorSize) / m.sizeStep + 1e-9));
    fit.scalePercent = kMinScalePercent;
    return fit;
  }
  fit.cut = true;
  if (twoLineSize > 0) {
    const double s = SizesDown(twoLineSize, m.sizeStep, false).back();
    const std::size_t first = std::max<std::size_t>(1, LongestFront(text, ends, s, room, m, {}));
    const std::string_view rest = text.substr(std::min(text.size(), ends[first - 1]));
    const std::vector<std::size_t> restEnds = m.charEnds(rest);
    const std::size_t kept = LongestFront(rest, restEnds, s, room, m, m.ellipsis);
    fit.text = std::string(text.substr(0, ends[first - 1]));
    fit.second = std::string(rest.substr(0, kept == 0 ? 0 : restEnds[kept - 1])) + m.ellipsis;
    fit.size = s;
    fit.scalePercent = ScaleFor(m.width(fit.text, s), room);
    fit.scalePercent = std::max(kMinScalePercent, fit.scalePercent);
    fit.secondScalePercent = std::max(kMinScalePercent, ScaleFor(m.width(fit.second, s), room));
    return fit;
  }
  fit.size = std::max(floorSize, size - m.sizeStep * std::floor((size - floorSize) / m.sizeStep + 1e-9));
  fit.scalePercent = kMinScalePercent;
  const std::size_t kept = LongestFront(text, ends, fit.size, room, m, m.ellipsis);
  fit.text = std::string(text.substr(0, kept == 0 ? 0 : ends[kept - 1])) + m.ellipsis;
  // Not even the mark fits: nothing is drawn rather than something outside the cell.
  if (m.width(fit.text, fit.size) * kMinScalePercent / 100 > room + 1e-9) fit.text.clear();
  return fit;
}

}  // namespace qm
