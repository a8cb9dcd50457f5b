/*
 * Reads a decoded page content stream token by token and rebuilds the geometry the checks compare:
 * each Tj string becomes a ShownText box measured from the current text state, and each vertical
 * segment of a stroked path becomes a VerticalRule carrying half the line width then in force.
 * PageContents fetches every page's content through qpdf so ReadPageGeometry can run on it, and
 * Clearance and RunsBeside relate one text to one rule. Numbers pile up until a keyword and are
 * cleared after it, while the last string stays until another replaces it.
 */
#include "support/pdf_content.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

#include "support/pdf_readers.h"
#include "support/pdf_syntax.h"
#include "support/pdf_tools.h"

namespace qmtest {
namespace {

// A Shift-JIS lead byte, 0x81–0x9F or 0xE0–0xFC, starts a two-byte character, which the width rule
// counts as one em.
bool IsLead(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

// Only what widths and positions need: scale is the Tz percentage (100 until set), lineX and lineY
// are the start of the current line set by Td and T*, and x is the pen after the strings already
// shown on that line.
struct TextState {
  double size = 0, charSpace = 0, wordSpace = 0, scale = 100, leading = 0;
  double lineX = 0, lineY = 0, x = 0;
};

}  // namespace

PageGeometry ReadPageGeometry(const std::string& content) {
  PageGeometry page;
  // Line width per graphics-state level: q copies the top, Q drops it, but the bottom level (1 at
  // the start) is never popped, so an extra Q cannot empty the stack.
  std::vector<double> widths{1};
  TextState t;
  std::vector<std::vector<std::pair<double, double>>> subpaths;
  std::vector<double> operands;
  std::string string;
  for (const PdfToken& token : PdfTokens(content)) {
    if (token.kind == PdfToken::Number) {
      operands.push_back(token.number);
      continue;
    }
    if (token.kind == PdfToken::String) {
      string = token.text;
      continue;
    }
    if (token.kind != PdfToken::Keyword) continue;
    const std::string& op = token.text;
    // A missing operand reads as 0, so a short operator never indexes past the list.
    const auto arg = [&](std::size_t k) { return k < operands.size() ? operands[k] : 0.0; };
    if (op == "q") widths.push_back(widths.back());
    else if (op == "Q" && widths.size() > 1) widths.pop_back();
    else if (op == "w") widths.back() = arg(0);
    else if (op == "Tf") t.size = arg(0);
    else if (op == "Tc") t.charSpace = arg(0);
    else if (op == "Tw") t.wordSpace = arg(0);
    else if (op == "Tz") t.scale = arg(0);
    else if (op == "TL") t.leading = arg(0);
    else if (op == "BT") t.lineX = t.lineY = t.x = 0;
    else if (op == "Td") {
      // Td moves from the start of the line, not from the pen: after 10 20 Td and then 5 0 Td the
      // line starts at 15,20 whatever was shown between.
      t.lineX += arg(0);
      t.lineY += arg(1);
      t.x = t.lineX;
    } else if (op == "T*") {
      t.lineY -= t.leading;
      t.x = t.lineX;
    } else if (op == "Tj") {
      double advance = 0;
      // Example: size 10, Tc 1, Tw 2, Tz 100 and the string "A " give (5+1) for A and (5+1+2) for
      // the blank, 14 in all; a lead byte with a following byte gives 10+1 and skips that byte.
      for (std::size_t k = 0; k < string.size(); ++k) {
        const auto b = static_cast<unsigned char>(string[k]);
        const bool pair = IsLead(b) && k + 1 < string.size();
        advance += ((pair ? 1.0 : 0.5) * t.size + t.charSpace + (!pair && b == ' ' ? t.wordSpace : 0)) * t.scale / 100;
        if (pair) ++k;
      }
      if (!string.empty()) {
        // The box ends where the last character does, not after its spacing.
        const double right = t.x + advance - t.charSpace * t.scale / 100;
        // Bottom is the baseline less 0.141 em and top the baseline plus 0.859 em, the descent and
        // ascent of the header's box.
        page.texts.push_back({t.x, right, t.lineY - 0.141 * t.size, t.lineY + 0.859 * t.size, t.size, string});
      }
      // The pen moves even when nothing is recorded; an empty string adds nothing.
      t.x += advance;
    } else if (op == "m") {
      subpaths.push_back({{arg(0), arg(1)}});
    } else if (op == "l" && !subpaths.empty()) {
      subpaths.back().push_back({arg(0), arg(1)});
    } else if (op == "c" && !subpaths.empty()) {
      // Only a curve's end point is kept, so a curve counts as a straight segment to it.
      subpaths.back().push_back({arg(4), arg(5)});
    } else if (op == "re") {
      const double x = arg(0), y = arg(1), w = arg(2), h = arg(3);
      // A rectangle is a closed subpath of its corners, so its two vertical sides become rules
      // when it is stroked.
      subpaths.push_back({{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}, {x, y}});
    } else if (op == "h" && !subpaths.empty() && !subpaths.back().empty()) {
      subpaths.back().push_back(subpaths.back().front());
    } else if (op == "S" || op == "s" || op == "b" || op == "B" || op == "b*" || op == "B*" || op == "f" ||
               op == "F" || op == "f*" || op == "n") {
      // f, F, f* and n end the path without a line, so their subpaths are dropped unmeasured; S,
      // s, b, B, b* and B* stroke.
      const bool stroked = op != "f" && op != "F" && op != "f*" && op != "n";
      // s, b and b* close each subpath first, adding the segment back to its start.
      const bool closing = op == "s" || op == "b" || op == "b*";
      for (auto& points : subpaths) {
        if (closing && !points.empty()) points.push_back(points.front());
        if (!stroked) continue;
        for (std::size_t k = 1; k < points.size(); ++k) {
          const auto& [x0, y0] = points[k - 1];
          const auto& [x1, y1] = points[k];
          // Only exactly vertical segments of nonzero length become rules, with the width in force
          // when the painting operator runs.
          if (x0 == x1 && y0 != y1) page.rules.push_back({x0, std::min(y0, y1), std::max(y0, y1), widths.back() / 2});
        }
      }
      subpaths.clear();
    }
    operands.clear();
  }
  return page;
}

std::vector<std::string> PageContents(const QString& pdf) {
  // "page 1: 4 0 R" and below it "  content:" with "    5 0 R" lines.
  const QString pages = RunTool("qpdf", {"--show-pages", pdf}).out;
  std::vector<std::string> contents;
  bool inContent = false;
  // Keeps the object number of a content reference; only generation 0 matches.
  static const QRegularExpression reference("^\\s+(\\d+) 0 R\\s*$");
  for (const QString& line : pages.split('\n')) {
    if (line.startsWith("page ")) {
      contents.emplace_back();
      inContent = false;
    } else if (line.trimmed() == "content:") {
      inContent = true;
    } else if (const auto m = reference.match(line); inContent && m.hasMatch() && !contents.empty()) {
      contents.back() += DecodedStream(pdf, m.captured(1).toInt());
    }
  }
  return contents;
}

double Clearance(const ShownText& text, const VerticalRule& rule) {
  // The gap runs from the rule's outer edge to the text box: text from 100 to 150 and a rule at
  // 160 with half width 0.5 gives 9.5; any overlap along the line gives -1.
  if (rule.x + rule.halfWidth <= text.left) return text.left - (rule.x + rule.halfWidth);
  if (rule.x - rule.halfWidth >= text.right) return (rule.x - rule.halfWidth) - text.right;
  return -1;
}

bool RunsBeside(const ShownText& text, const VerticalRule& rule) {
  // The shared vertical stretch must be at least half the text size: text from 700 to 710 at size
  // 10 and a rule from 690 to 705 share 5, which is enough.
  return std::min(text.top, rule.top) - std::max(text.bottom, rule.bottom) >= text.size / 2;
}

}  // namespace qmtest
