#pragma once
// The page content streams of our own PDFs read back as geometry: where each shown text
// lies (from its text state, measured by the fixed-pitch rule: a double-byte character
// 1 em, any other ½ em) and where the stroked vertical lines run. Only the operators our
// writer uses are understood; cm and Do (pictures, bold glyph forms) are skipped.
#include <QString>

#include <string>
#include <vector>

namespace qmtest {

// A shown text: its box in points, y upwards (baseline less the descent to baseline
// plus the ascent), its size and its Shift-JIS bytes.
struct ShownText {
  double left = 0, right = 0, bottom = 0, top = 0, size = 0;
  std::string sjis;
};
// A stroked vertical line: its middle, from bottom to top, and half its width.
struct VerticalRule {
  double x = 0, bottom = 0, top = 0, halfWidth = 0;
};
struct PageGeometry {
  std::vector<ShownText> texts;
  std::vector<VerticalRule> rules;
};
PageGeometry ReadPageGeometry(const std::string& content);

// The decoded content streams of every page of a file, in page order.
std::vector<std::string> PageContents(const QString& pdf);

// How far a text keeps from a rule along the line: negative when the rule crosses it.
double Clearance(const ShownText& text, const VerticalRule& rule);
// Whether the rule runs beside at least half of the text's height.
bool RunsBeside(const ShownText& text, const VerticalRule& rule);

}  // namespace qmtest
