/*
 * Turns glyph outlines into filled paths for the bold forms. ReadOutline runs the HarfBuzz draw
 * callbacks into an Outline, with points scaled to 1/1000 em. PathOf repeats that outline once per
 * offset and ends it with a single fill. TPdfBoldGlyphs::Form maps a Shift-JIS code to a glyph
 * through CP932 and builds a form XObject whose box covers every shifted copy. It registers the
 * form with the document's xref and caches the result per file and code, including the empty
 * result for a code that has no glyph or outline.
 */
#include "pdf/pdf_bold.h"

#include <hb.h>

#include <QString>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "base/cp932.h"
#include "print/page_font.h"

namespace qm::pdf {
namespace {

// One contour after another, each a move and its segments; points in 1/1000 em.
struct Segment {
  // The letters are the content-stream operators they become; 'h' carries no points.
  char op;  // 'm', 'l', 'c' or 'h'
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0, x = 0, y = 0;
};

struct Outline {
  std::vector<Segment> segments;
  // A font of 2048 units per em gives 1000/2048 ≈ 0.488, so a point at x = 2048 becomes 1000.
  double scale = 1;  // font units to 1/1000 em
};

// The draw data is the Outline passed to the draw call in ReadOutline.
Outline& Of(void* data) { return *static_cast<Outline*>(data); }

void MoveTo(hb_draw_funcs_t*, void* data, hb_draw_state_t*, float x, float y, void*) {
  Outline& o = Of(data);
  o.segments.push_back({'m', 0, 0, 0, 0, x * o.scale, y * o.scale});
}

void LineTo(hb_draw_funcs_t*, void* data, hb_draw_state_t*, float x, float y, void*) {
  Outline& o = Of(data);
  o.segments.push_back({'l', 0, 0, 0, 0, x * o.scale, y * o.scale});
}

// A TrueType curve as the cubic curve it is.
void QuadraticTo(hb_draw_funcs_t*, void* data, hb_draw_state_t* st, float cx, float cy, float x, float y, void*) {
  Outline& o = Of(data);
  // The current point arrives in font units and is scaled with the rest. Degree elevation puts
  // each cubic control point two thirds of the way to the quadratic one: start (0,0), control
  // (300,0) and end (300,300) give (200,0) and (300,100).
  const double x0 = st->current_x, y0 = st->current_y;
  o.segments.push_back({'c', (x0 + 2 * (cx - x0) / 3) * o.scale, (y0 + 2 * (cy - y0) / 3) * o.scale,
                        (x + 2 * (cx - x) / 3) * o.scale, (y + 2 * (cy - y) / 3) * o.scale, x * o.scale, y * o.scale});
}

void CubicTo(hb_draw_funcs_t*, void* data, hb_draw_state_t*, float c1x, float c1y, float c2x, float c2y, float x, float y,
             void*) {
  Outline& o = Of(data);
  o.segments.push_back({'c', c1x * o.scale, c1y * o.scale, c2x * o.scale, c2y * o.scale, x * o.scale, y * o.scale});
}

void ClosePath(hb_draw_funcs_t*, void* data, hb_draw_state_t*, void*) { Of(data).segments.push_back({'h'}); }

Outline ReadOutline(const FontFile& file, std::uint32_t glyph) {
  const std::string& bytes = file.Bytes();
  // The blob refers to the file's bytes. All HarfBuzz objects are destroyed before returning, so
  // the bytes outlive them.
  hb_blob_t* blob = hb_blob_create(bytes.data(), static_cast<unsigned>(bytes.size()), HB_MEMORY_MODE_READONLY,
                                   nullptr, nullptr);
  hb_face_t* face = hb_face_create(blob, 0);
  hb_font_t* font = hb_font_create(face);
  const auto upem = static_cast<int>(hb_face_get_upem(face));
  // Scaling the font to its own units per em hands the callbacks font units; outline.scale then
  // maps them to 1/1000 em.
  hb_font_set_scale(font, upem, upem);
  hb_draw_funcs_t* funcs = hb_draw_funcs_create();
  hb_draw_funcs_set_move_to_func(funcs, MoveTo, nullptr, nullptr);
  hb_draw_funcs_set_line_to_func(funcs, LineTo, nullptr, nullptr);
  hb_draw_funcs_set_quadratic_to_func(funcs, QuadraticTo, nullptr, nullptr);
  hb_draw_funcs_set_cubic_to_func(funcs, CubicTo, nullptr, nullptr);
  hb_draw_funcs_set_close_path_func(funcs, ClosePath, nullptr, nullptr);
  Outline outline;
  // The max with 1 keeps a face reporting 0 units per em from dividing by zero.
  outline.scale = 1000.0 / std::max(1, upem);
#if HB_VERSION_ATLEAST(7, 0, 0)
  hb_font_draw_glyph(font, glyph, funcs, &outline);
#else
  hb_font_get_glyph_shape(font, glyph, funcs, &outline);
#endif
  hb_draw_funcs_destroy(funcs);
  hb_font_destroy(font);
  hb_face_destroy(face);
  hb_blob_destroy(blob);
  return outline;
}

// A thousandth of an em is finer than any reader draws: whole numbers keep the forms small.
std::string N(double v) { return std::to_string(std::lround(v)); }

// The glyph of a character code; 0 when CP932 gives the code no character.
std::uint32_t GlyphOfCode(const FontFile& file, int code) {
  std::string bytes;
  // A code above 0xFF is a lead byte × 256 + trail byte, so the high byte goes first.
  if (code > 0xFF) bytes += static_cast<char>(code >> 8);
  bytes += static_cast<char>(code & 0xFF);
  const QString text = QString::fromStdString(cp932::Decode(bytes));
  // A byte that starts no character decodes to a private-use stand-in.
  if (text.size() != 1 || (text[0].unicode() >= 0xF700 && text[0].unicode() <= 0xF7FF)) return 0;
  return file.Glyph(text[0].unicode());
}

}  // namespace

std::vector<std::pair<double, double>> BoldOffsets() {
  const double h = 1000 * kBoldStrokeEm / 2;
  return {{-h, -h}, {h, -h}, {h, h}, {-h, h}};
}

namespace {
std::string PathOf(const Outline& outline, const std::vector<std::pair<double, double>>& offsets) {
  // A blank glyph gives an empty path, which Form treats as no form.
  if (outline.segments.empty()) return {};
  std::string path;
  // Each offset repeats the whole outline, every contour, and the single f at the end fills all
  // the copies at once.
  for (const auto& [dx, dy] : offsets)
    for (const Segment& s : outline.segments) {
      switch (s.op) {
        case 'm': path += N(s.x + dx) + " " + N(s.y + dy) + " m\n"; break;
        case 'l': path += N(s.x + dx) + " " + N(s.y + dy) + " l\n"; break;
        case 'c':
          path += N(s.x1 + dx) + " " + N(s.y1 + dy) + " " + N(s.x2 + dx) + " " + N(s.y2 + dy) + " " + N(s.x + dx) +
                  " " + N(s.y + dy) + " c\n";
          break;
        // Only 'h' reaches here; it closes the contour.
        default: path += "h\n";
      }
    }
  return path + "f\n";
}
}  // namespace

std::string GlyphOutlinePath(const FontFile& file, std::uint32_t glyph,
                             const std::vector<std::pair<double, double>>& offsets) {
  return PathOf(ReadOutline(file, glyph), offsets);
}

const std::pair<std::string, TPdfStream*>& TPdfBoldGlyphs::Form(const FontFile& file, int code) {
  // The key uses the FontFile's address, so the same code in two files gets two forms.
  const auto key = std::make_pair(&file, code);
  if (const auto it = FForms.find(key); it != FForms.end()) return it->second;
  // The entry is inserted before it is built. A code without a glyph or an outline stays cached as
  // an empty name and a null stream, and later calls return it without reading the font again.
  std::pair<std::string, TPdfStream*>& form = FForms[key];
  const std::uint32_t glyph = GlyphOfCode(file, code);
  if (glyph == 0) return form;
  const Outline outline = ReadOutline(file, glyph);
  const std::string path = PathOf(outline, BoldOffsets());
  if (path.empty()) return form;
  // The box of the outline's points, control points included, grown by the moves.
  double left = std::numeric_limits<double>::max(), bottom = left, right = -left, top = -left;
  const auto take = [&](double x, double y) {
    left = std::min(left, x), right = std::max(right, x), bottom = std::min(bottom, y), top = std::max(top, y);
  };
  for (const Segment& s : outline.segments) {
    // Close segments hold zeroed coordinates; skipping them keeps (0,0) out of the box.
    if (s.op == 'h') continue;
    take(s.x, s.y);
    if (s.op == 'c') take(s.x1, s.y1), take(s.x2, s.y2);
  }
  // This is the same half stroke as in BoldOffsets, so growing the box by h on each side covers
  // all four shifted copies.
  const double h = 1000 * kBoldStrokeEm / 2;
  auto stream = std::make_unique<TPdfStream>(&FXref);
  TPdfDictionary& a = stream->Attributes();
  a.AddItem("Type", std::make_unique<TPdfName>("XObject"));
  a.AddItem("Subtype", std::make_unique<TPdfName>("Form"));
  // Rounding outward keeps the whole-number box around the path's rounded coordinates.
  a.AddItem("BBox", TPdfArray::CreateNumArray(&FXref, {static_cast<std::int32_t>(std::floor(left - h)),
                                                       static_cast<std::int32_t>(std::floor(bottom - h)),
                                                       static_cast<std::int32_t>(std::ceil(right + h)),
                                                       static_cast<std::int32_t>(std::ceil(top + h))}));
  auto matrix = std::make_unique<TPdfArray>(&FXref);
  // 0.001 scales the 1000 units of an em to 1, giving the glyph space of one unit per em that
  // EndText scales by the font size. Zeros are written as integers.
  for (const double v : {0.001, 0.0, 0.0, 0.001, 0.0, 0.0}) {
    if (v == 0) matrix->AddItem(std::make_unique<TPdfNumber>(0));
    else matrix->AddItem(std::make_unique<TPdfReal>(v));
  }
  a.AddItem("Matrix", std::move(matrix));
  // The path uses no fonts or images, so the resources stay empty.
  a.AddItem("Resources", std::make_unique<TPdfDictionary>(&FXref));
  stream->SetDeflated(path);
  // emplace keeps a file's existing number, and a new file gets the count of files before it: the
  // first file is 0, the second 1.
  const int fileNumber = FFiles.emplace(&file, static_cast<int>(FFiles.size())).first->second;
  // File 0 and glyph 123 give the name "Bold0-123". The xref takes the stream, and the cached pair
  // keeps its address inside the map for the callers holding it.
  form = {"Bold" + std::to_string(fileNumber) + "-" + std::to_string(glyph), &FXref.Add(std::move(stream))};
  return form;
}

}  // namespace qm::pdf
