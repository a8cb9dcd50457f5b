#pragma once
// Bold in the embedded form. Text is never stroked: each reader strokes outlines its own
// way (widths rounded up to whole pixels, lines drawn without smoothing), so a stroked
// bold came out heavier in one reader than in another. The bold text is written once as
// ordinary filled text, and over every glyph goes a form XObject that fills the glyph's
// outline moved half the bold stroke (kBoldStrokeEm / 2) to each of its four corners:
// the outline grown as the stroke grew it, but filled, as every reader fills a path
// alike. The forms are paths, not text, so every extractor reads the text once.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "pdf/pdf_objects.h"

namespace qm {
class FontFile;
}

namespace qm::pdf {

// The outline of a glyph of `file` moved by each of `offsets`, as one path of the
// content-stream operators m, l, c and h (in 1/1000 em, y upwards) filled with f: empty
// for a glyph without an outline (a blank). Nonzero winding makes the copies one shape.
std::string GlyphOutlinePath(const FontFile& file, std::uint32_t glyph,
                             const std::vector<std::pair<double, double>>& offsets);

// The four moves of a bold outline, in 1/1000 em.
std::vector<std::pair<double, double>> BoldOffsets();

// The bold forms of a document, one per glyph, registered when first drawn.
class TPdfBoldGlyphs {
 public:
  explicit TPdfBoldGlyphs(TPdfXref& xref) : FXref(xref) {}
  // The form that grows the glyph of the Shift-JIS character code `code` (a byte, or
  // lead byte × 256 + trail byte) of `file`: its resource name and stream, in glyph space
  // of 1 unit per em; null for a code without a glyph or a glyph without an outline.
  const std::pair<std::string, TPdfStream*>& Form(const FontFile& file, int code);

 private:
  TPdfXref& FXref;
  std::map<const FontFile*, int> FFiles;  // the number of each file in the names
  std::map<std::pair<const FontFile*, int>, std::pair<std::string, TPdfStream*>> FForms;
};

}  // namespace qm::pdf
