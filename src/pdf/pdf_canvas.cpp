/*
 * Writes PDF content-stream operators into the Contents stream of the current page and keeps the
 * text state in a TPdfCanvasAttribute. It uses that state to skip repeated settings and to measure
 * text. SetPage stores the text state of the page being left in internal items and restores it
 * when a page that has such items is set again. Inside a text object the canvas tracks the line
 * start and the text position, so NoteBoldGlyphs can record where each bold glyph lands; EndText
 * draws those forms after ET. TextRect writes a label; FittedTextRect and MultilineTextRect hand
 * text that does not fit to FitText. Output goes only where Writing() allows, and a text object
 * needs BeginText before its moves and shows and EndText after them.
 */
#include "pdf/pdf_canvas.h"

#include <cmath>
#include <cstdio>

#include "base/cp932.h"
#include "pdf/pdf_doc.h"
#include "pdf/pdf_fonts.h"
#include "print/page_font.h"
#include "print/text_fit.h"

namespace qm::pdf {
namespace {
// "…" in Shift-JIS, what ends a cut text.
const std::string kSjisEllipsis = "\x81\x63";
}  // namespace

namespace {

// Every number in the operators goes through FloatToStrR.
std::string N(double v) { return FloatToStrR(v); }

// In the default rounding mode, nearbyint rounds halves to even: 2.5 gives 2 and 3.5 gives 4.
int RoundHalfEven(double v) { return static_cast<int>(std::nearbyint(v)); }

}  // namespace

void TPdfCanvasAttribute::SetWordSpace(double v) {
  // A rejected value throws before the field changes, and the same holds for the setters below.
  // Horizontal scaling is a percentage, so 100 is unscaled.
  if (v < 0) throw EPdfInvalidValue("SetWordSpace --invalid word space");
  FWordSpace = v;
}

void TPdfCanvasAttribute::SetCharSpace(double v) {
  if (v < -30 || v > 300) throw EPdfInvalidValue("SetCharSpace --invalid char space");
  FCharSpace = v;
}

void TPdfCanvasAttribute::SetFontSize(double v) {
  if (v < 0 || v > 300) throw EPdfInvalidValue("SetFontSize --invalid font size");
  FFontSize = v;
}

void TPdfCanvasAttribute::SetHorizontalScaling(int v) {
  if (v < 10 || v > 300) throw EPdfInvalidValue("SetHorizontalScaling --invalid horizontal scaling");
  FHorizontalScaling = v;
}

void TPdfCanvasAttribute::SetLeading(double v) {
  if (v < 0 || v > 300) throw EPdfInvalidValue("SetLeading --invalid leading");
  FLeading = v;
}

// Character widths are in 1/1000 of the font size. Each glyph with a positive width is followed by
// the character space, and the last one is taken off at the end. At size 10, two glyphs 500 wide
// with a character space of 1 measure (5+1)+(5+1)−1 = 11.
double TPdfCanvasAttribute::TextWidth(std::string_view text) const {
  if (!FFont || text.empty()) return 0;
  double sum = 0;
  const int n = static_cast<int>(text.size());
  for (int i = 1; i <= n; ++i) {
    double w = FFont->GetCharWidth(text, i) * FFontSize / 1000;
    if (FHorizontalScaling != 100) w = w * FHorizontalScaling / 100;
    if (w > 0) w += FCharSpace;
    // A blank at the very end gets no word space.
    if (text[static_cast<std::size_t>(i - 1)] == ' ' && i < n && FWordSpace > 0) w += FWordSpace;
    sum += w;
  }
  return sum - FCharSpace;
}

// The answer is the number of bytes that fit, stopping at the first byte that would pass width. At
// width 10, with glyphs 6 wide, it is 1. Unlike TextWidth, the last glyph keeps its character
// space.
int TPdfCanvasAttribute::MeasureText(std::string_view text, double width) const {
  if (!FFont) return 0;
  double sum = 0;
  const int n = static_cast<int>(text.size());
  for (int i = 1; i <= n; ++i) {
    double w = FFont->GetCharWidth(text, i) * FFontSize / 1000;
    if (FHorizontalScaling != 100) w = w * FHorizontalScaling / 100;
    if (w > 0) w += FCharSpace;
    if (text[static_cast<std::size_t>(i - 1)] == ' ' && i < n && FWordSpace > 0) w += FWordSpace;
    if (sum + w > width) return i - 1;
    sum += w;
  }
  return n;
}

// ---------------------------------------------------------------------------------

void TPdfCanvas::SetPage(TPdfDictionary* page) {
  // The state is stored under underscore names as internal items of the page being left.
  if (FPage) {
    // The page keeps the text state it ended with.
    FPage->AddInternalItem("_Font", std::make_unique<TPdfName>(FAttr.Font() ? FAttr.Font()->Name() : ""));
    FPage->AddInternalItem("_Font_Size", std::make_unique<TPdfReal>(FAttr.FontSize()));
    FPage->AddInternalItem("_Word_Space", std::make_unique<TPdfReal>(FAttr.WordSpace()));
    FPage->AddInternalItem("_Char_Space", std::make_unique<TPdfReal>(FAttr.CharSpace()));
    FPage->AddInternalItem("_HScalling", std::make_unique<TPdfNumber>(FAttr.HorizontalScaling()));
    FPage->AddInternalItem("_Leading", std::make_unique<TPdfReal>(FAttr.Leading()));
  }
  FPage = page;
  FContents = page ? dynamic_cast<TPdfStream*>(page->ValueByName("Contents")) : nullptr;
  // Every page starts from the default state, and a page seen before takes back the state stored
  // when it was left.
  FAttr = TPdfCanvasAttribute();
  if (!page) return;
  const TPdfName* font = page->PdfNameByName("_Font");
  // A page whose stored font name is empty falls through to the default below.
  if (font && !font->Value().empty()) {
    FAttr.SetFont(&FPdfDoc.GetFont(font->Value()));
    FAttr.SetFontSize(page->PdfRealByName("_Font_Size")->Value());
    FAttr.SetWordSpace(page->PdfRealByName("_Word_Space")->Value());
    FAttr.SetCharSpace(page->PdfRealByName("_Char_Space")->Value());
    FAttr.SetHorizontalScaling(page->PdfNumberByName("_HScalling")->Value());
    FAttr.SetLeading(page->PdfRealByName("_Leading")->Value());
    return;
  }
  // The first form starts every page in Helvetica; the embedded form selects no font it
  // would have to leave to the reader.
  if (FPdfDoc.Fonts() == PdfFonts::System) SetFont("Arial", 10);
}

// The fourth entry of MediaBox is used. The answer is 0 when there is no page, the box does not
// have four entries, or the entry is not a TPdfNumber.
double TPdfCanvas::PageHeight() const {
  const TPdfArray* box = FPage ? FPage->PdfArrayByName("MediaBox") : nullptr;
  const auto* h = box && box->ItemCount() == 4 ? dynamic_cast<const TPdfNumber*>(box->Items(3)) : nullptr;
  return h ? h->Value() : 0;
}

double TPdfCanvas::PageWidth() const {
  const TPdfArray* box = FPage ? FPage->PdfArrayByName("MediaBox") : nullptr;
  const auto* w = box && box->ItemCount() == 4 ? dynamic_cast<const TPdfNumber*>(box->Items(2)) : nullptr;
  return w ? w->Value() : 0;
}

void TPdfCanvas::Write(const std::string& text) {
  // When Writing() is false, the operators are dropped while the setters below still change the
  // attribute state.
  if (Writing()) FContents->Stream() += text;
}

void TPdfCanvas::GSave() { Write("q\n"); }
void TPdfCanvas::GRestore() { Write("Q\n"); }
void TPdfCanvas::Concat(double a, double b, double c, double d, double e, double f) {
  Write(N(a) + " " + N(b) + " " + N(c) + " " + N(d) + " " + N(e) + " " + N(f) + " cm\n");
}
void TPdfCanvas::SetDash(const std::vector<std::uint8_t>& pattern, int phase) {
  std::string text = "[";
  // An empty pattern, or one starting with 0, writes "[] phase d", a solid line. The pattern {3,2}
  // with phase 0 writes "[3 2 ] 0 d".
  if (!pattern.empty() && pattern.front() != 0)
    for (std::uint8_t v : pattern) text += std::to_string(v) + " ";
  Write(text + "] " + std::to_string(phase) + " d\n");
}
void TPdfCanvas::SetLineWidth(double width) { Write(N(width) + " w\n"); }
void TPdfCanvas::MoveTo(double x, double y) { Write(N(x) + " " + N(y) + " m\n"); }
void TPdfCanvas::LineTo(double x, double y) { Write(N(x) + " " + N(y) + " l\n"); }
void TPdfCanvas::Rectangle(double x, double y, double w, double h) {
  Write(N(x) + " " + N(y) + " " + N(w) + " " + N(h) + " re\n");
}
void TPdfCanvas::Closepath() { Write("h\n"); }
void TPdfCanvas::NewPath() { Write("n\n"); }
void TPdfCanvas::Stroke() { Write("S\n"); }
void TPdfCanvas::ClosePathStroke() { Write("s\n"); }
void TPdfCanvas::Fill() { Write("f\n"); }
void TPdfCanvas::ClosepathFillStroke() { Write("b\n"); }
void TPdfCanvas::Clip() { Write("W\n"); }

void TPdfCanvas::SetCharSpace(double v) {
  // This setter and the three below it write nothing when the value is unchanged, so repeated
  // settings add nothing to the stream.
  if (FAttr.CharSpace() == v) return;
  FAttr.SetCharSpace(v);
  Write(N(v) + " Tc\n");
}

void TPdfCanvas::SetWordSpace(double v) {
  if (FAttr.WordSpace() == v) return;
  FAttr.SetWordSpace(v);
  Write(N(v) + " Tw\n");
}

void TPdfCanvas::SetHorizontalScaling(int v) {
  if (FAttr.HorizontalScaling() == v) return;
  FAttr.SetHorizontalScaling(v);
  Write(std::to_string(v) + " Tz\n");
}

void TPdfCanvas::SetLeading(double v) {
  if (FAttr.Leading() == v) return;
  FAttr.SetLeading(v);
  Write(N(v) + " TL\n");
}

void TPdfCanvas::SetFontAndSize(const std::string& name, double size) {
  // This writes only Tf; its callers update the attribute state.
  Write("/" + EscapeName(name) + " " + N(size) + " Tf\n");
}

void TPdfCanvas::SetFont(const std::string& alias, double size) {
  TPdfFont& font = FPdfDoc.GetFont(alias);
  // The same font object at the same size writes nothing.
  if (FAttr.Font() == &font && FAttr.FontSize() == size) return;
  const std::string resource = font.Data()->PdfNameByName("Name")->Value();
  if (FPage) {
    TPdfDictionary* fonts = FPage->PdfDictionaryByName("Resources")->PdfDictionaryByName("Font");
    // The font is added to the page's Resources/Font dictionary once, under its resource name; the
    // page must already have both dictionaries.
    if (!fonts->ValueByName(resource)) fonts->AddItem(resource, *font.Data());
  }
  SetFontAndSize(resource, size);
  FAttr.SetFont(&font);
  FAttr.SetFontSize(size);
}

void TPdfCanvas::BeginText() {
  // A text object starts at the origin.
  FLineX = FLineY = FTextX = 0;
  Write("BT\n");
}

void TPdfCanvas::EndText() {
  Write("ET\n");
  // Bold glyphs grown by their forms in the text's colour; forms cannot be drawn inside
  // a text object.
  if (FBoldGlyphs.empty()) return;
  // Pending bold glyphs need a page whose Resources hold an XObject dictionary.
  TPdfDictionary* forms = FPage->PdfDictionaryByName("Resources")->PdfDictionaryByName("XObject");
  for (const TBoldGlyph& g : FBoldGlyphs) {
    if (!forms->ValueByName(g.form->first)) forms->AddItem(g.form->first, *g.form->second);
    // The form's one-unit-per-em space is scaled to the font size, widened by the horizontal
    // scaling, and moved to the glyph's origin: size 10 at 80% gives "8 0 0 10 x y cm".
    Write("q\n" + N(g.width) + " 0 0 " + N(g.height) + " " + N(g.x) + " " + N(g.y) + " cm\n/" +
          EscapeName(g.form->first) + " Do\nQ\n");
  }
  FBoldGlyphs.clear();
}

void TPdfCanvas::MoveTextPoint(double x, double y) {
  // Td is relative to the start of the current line, so the line start accumulates the moves and
  // the text position returns to it.
  FLineX += x;
  FLineY += y;
  FTextX = FLineX;
  Write(N(x) + " " + N(y) + " Td\n");
}

void TPdfCanvas::MoveToNextLine() {
  // T* moves down by the leading to the start of the next line.
  FLineY -= FAttr.Leading();
  FTextX = FLineX;
  Write("T*\n");
}

void TPdfCanvas::NoteBoldGlyphs(std::string_view sjis) {
  const TPdfFont* font = FAttr.Font();
  const FontFile* file = font ? font->GrownBoldFile() : nullptr;
  // Nothing is recorded when the font has no grown-bold file or when nothing is written.
  if (!file || !Writing()) return;
  // Where the reader sets each glyph: the advance is scaled together with the spacing.
  const double size = FAttr.FontSize(), scale = FAttr.HorizontalScaling() / 100.0;
  const int n = static_cast<int>(sjis.size());
  for (int i = 1; i <= n; ++i) {
    const auto b = static_cast<unsigned char>(sjis[static_cast<std::size_t>(i - 1)]);
    // A lead byte in the last position is taken as a single byte.
    const bool pair = cp932::IsLeadByte(b) && i < n;
    const int code = pair ? b * 256 + static_cast<unsigned char>(sjis[static_cast<std::size_t>(i)]) : b;
    const auto& form = FPdfDoc.BoldGlyphs().Form(*file, code);
    // The glyph's position is recorded before the advance moves past it.
    if (form.second) FBoldGlyphs.push_back({&form, FTextX, FLineY, size * scale, size});
    // A pair advances once, by the width read at its lead byte, with one character space. At size
    // 10 a glyph 1000 wide with no spacing advances 10 points at 100%.
    double advance = font->GetCharWidth(sjis, i) * size / 1000 + FAttr.CharSpace();
    if (!pair && b == ' ') advance += FAttr.WordSpace();
    FTextX += advance * scale;
    if (pair) ++i;
  }
}

void TPdfCanvas::ShowText(std::string_view sjis) {
  if (Writing())
    if (TPdfFont* font = FAttr.Font()) font->NoteShown(sjis);
  NoteBoldGlyphs(sjis);
  // Text with no double-byte character is written as a literal string. Otherwise every byte
  // becomes two hex digits, such as 0x0A as "0A".
  if (!HasDoubleByte(sjis)) {
    Write("(" + EscapeText(sjis) + ") Tj\n");
    return;
  }
  std::string text = "<";
  char hex[4];
  for (char ch : sjis) {
    // The buffer of 4 holds two digits and the terminating NUL.
    std::snprintf(hex, sizeof hex, "%02X", static_cast<unsigned char>(ch));
    text += hex;
  }
  Write(text + "> Tj\n");
}

void TPdfCanvas::ExecuteXObject(const std::string& name) { Write("/" + EscapeName(name) + " Do\n"); }

namespace {
// Red is the low byte and blue the third, and a negative colour is black. 0x0000FF gives red 1,
// green 0, blue 0.
std::string Rgb(std::int64_t colour) {
  if (colour < 0) colour = 0;
  const auto c = static_cast<std::uint32_t>(colour);
  return N((c & 0xFF) / 255.0) + " " + N(((c >> 8) & 0xFF) / 255.0) + " " + N(((c >> 16) & 0xFF) / 255.0);
}
}  // namespace

void TPdfCanvas::SetRGBFillColor(std::int64_t colour) { Write(Rgb(colour) + " rg\n"); }
void TPdfCanvas::SetRGBStrokeColor(std::int64_t colour) { Write(Rgb(colour) + " RG\n"); }

void TPdfCanvas::TextRect(const TPdfRect& rect, std::string_view text, TPdfAlignment alignment, bool clipping) {
  const double w = TextWidth(text);
  const double span = rect.Right - rect.Left;
  double offset = 0;
  // The width is rounded before use. With a span of 100 and a width of 40.4, right alignment gives
  // 60 and centring gives (100 − 40.4)/2 = 29.8, rounded to 30.
  if (alignment == TPdfAlignment::taRightJustify) offset = span - RoundHalfEven(w);
  else if (alignment == TPdfAlignment::taCenter) offset = RoundHalfEven((span - w) / 2);
  if (clipping) {
    // The clip uses the rectangle, n ends the path without painting, and GRestore below drops the
    // clip again.
    GSave();
    MoveTo(rect.Left, rect.Top);
    LineTo(rect.Left, rect.Bottom);
    LineTo(rect.Right, rect.Bottom);
    LineTo(rect.Right, rect.Top);
    Closepath();
    Clip();
    NewPath();
  }
  BeginText();
  // The baseline sits 0.85 of the font size below the top.
  MoveTextPoint(rect.Left + offset, rect.Top - 0.85 * FAttr.FontSize());
  ShowText(text);
  EndText();
  if (clipping) GRestore();
}

void TPdfCanvas::SetFontSizeOnly(double size) {
  // Without a font nothing is written and the size is not changed.
  if (!FAttr.Font() || FAttr.FontSize() == size) return;
  SetFontAndSize(FAttr.Font()->Data()->PdfNameByName("Name")->Value(), size);
  FAttr.SetFontSize(size);
}

double TPdfCanvas::PrintableRight() const {
  const double width = PageWidth();
  // The margin is taken off only when the page is wider than two margins.
  return width > 2 * kPrintMarginPt ? width - kPrintMarginPt : width;
}

void TPdfCanvas::FittedTextRect(const TPdfRect& rect, std::string_view text, TPdfAlignment alignment, bool clipping,
                                bool figure, double lineRoom) {
  // Label widths are whole points rounded from the measured text: half a point over is
  // still a fit.
  constexpr double kTolerance = 0.5;
  const double size = FAttr.FontSize();
  const double natural = TextWidth(text);
  double start = 0;
  if (alignment == TPdfAlignment::taRightJustify) start = rect.Right - rect.Left - RoundHalfEven(natural);
  else if (alignment == TPdfAlignment::taCenter) start = RoundHalfEven((rect.Right - rect.Left - natural) / 2);
  start += rect.Left;
  // Text may start as far left as the margin, or as the rectangle's left edge when that is further
  // left.
  const double printableLeft = std::min(rect.Left, kPrintMarginPt);
  const double printableRight = PageWidth() > 0 ? PrintableRight() : rect.Right;
  // With no size, or when the text fits, it is written as a plain label. A rectangle 100 wide
  // still takes text 100.4 wide.
  if (size <= 0 || (natural <= rect.Right - rect.Left + kTolerance && start >= printableLeft - kTolerance &&
                    start + natural <= printableRight + kTolerance)) {
    TextRect(rect, text, alignment, clipping);
    return;
  }
  // The cell: the label's rectangle within the printable width.
  TPdfRect cell = rect;
  // The cell's right edge is clamped between its left edge and the printable right: a rectangle
  // from 500 to 620 on a page whose printable right is 590 gives a span of 90.
  cell.Right = std::max(cell.Left, std::min(rect.Right, printableRight));
  const double span = cell.Right - cell.Left;
  // Widths at another size s are scaled linearly from those measured at the current size.
  const TextMeasure measure{[&](std::string_view t, double s) { return TextWidth(t) * s / size; }, CharEndsSjis, 0.5,
                            kSjisEllipsis};
  const TextFit fit = FitText(text, size, span, figure, measure, lineRoom);
  const auto offsetOf = [&](std::string_view line, int percent) {
    // Measured at the size and scaling the canvas has when the line is shown.
    const double drawn = TextWidth(line) * fit.size / FAttr.FontSize() * percent / FAttr.HorizontalScaling();
    // The offset is negative here, so an overlong figure starts left of the cell.
    if (figure && drawn > span) return span - drawn;  // a figure keeps to the right edge
    if (alignment == TPdfAlignment::taRightJustify) return span - drawn;
    if (alignment == TPdfAlignment::taCenter) return (span - drawn) / 2;
    return 0.0;
  };

  // The scaling is kept so that it can be restored after the lines are shown.
  const int scale = FAttr.HorizontalScaling();
  if (clipping) {
    GSave();
    Rectangle(rect.Left, rect.Bottom, span, rect.Top - rect.Bottom);
    Clip();
    NewPath();
  }
  // show sets the size and the scaling before offsetOf measures, so offsetOf's ratios are 1 and
  // drawn is the width as shown.
  SetFontSizeOnly(fit.size);
  const auto show = [&](std::string_view line, int percent, double top) {
    SetHorizontalScaling(percent);
    BeginText();
    MoveTextPoint(cell.Left + offsetOf(line, percent), top - 0.85 * fit.size);
    ShowText(line);
    EndText();
  };
  if (fit.TwoLines()) {
    // Two lines share the middle of the label's height.
    const double middle = (rect.Top + rect.Bottom) / 2;
    // The first line's top is one fitted size above the middle and the second line's top is at the
    // middle, so the lines are fit.size apart.
    show(fit.text, fit.scalePercent, middle + fit.size);
    show(fit.second, fit.secondScalePercent, middle);
  } else {
    // Smaller lettering stays centred on the line it was meant for.
    show(fit.text, fit.scalePercent, rect.Top - (size - fit.size) / 2);
  }
  // The canvas's scaling and size come back, in the stream as well, so text after this keeps them.
  SetHorizontalScaling(scale);
  SetFontSizeOnly(size);
  if (clipping) GRestore();
}

namespace {

// Words end after a blank or after a CR LF.
std::vector<std::string_view> SplitWords(std::string_view text) {
  // The blanks and the CR LF stay on the end of their words. "ab cd\r\nef" gives "ab ", "cd\r\n"
  // and "ef"; empty text gives no words.
  std::vector<std::string_view> words;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == ' ') {
      words.push_back(text.substr(start, i + 1 - start));
      start = i + 1;
    } else if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      words.push_back(text.substr(start, i + 2 - start));
      start = i + 2;
      ++i;
    }
  }
  if (start < text.size()) words.push_back(text.substr(start));
  return words;
}

}  // namespace

void TPdfCanvas::MultilineTextRect(const TPdfRect& rect, std::string_view text, bool wordwrap) {
  const double size = FAttr.FontSize();
  double top = rect.Top;
  double x = rect.Left;
  BeginText();
  MoveTextPoint(x, top - 0.85 * size);
  const std::vector<std::string_view> words = SplitWords(text);
  // The width is limited to the printable right and is never negative.
  const double width = std::max(0.0, std::min(rect.Right, PageWidth() > 0 ? PrintableRight() : rect.Right) - rect.Left);
  auto advance = [&](std::string_view word) {
    x += TextWidth(word);
    // TextWidth leaves out the word space of a final blank, so the blank ending a word adds it
    // here.
    if (!word.empty() && word.back() == ' ') x += FAttr.WordSpace();
  };
  // A line wider than the rectangle is fitted like a label: condensed, on two lines in
  // the room of one line's leading, smaller, cut.
  const TextMeasure measure{[&](std::string_view t, double s) { return TextWidth(t) * s / size; }, CharEndsSjis, 0.5,
                            kSjisEllipsis};
  const int scale = FAttr.HorizontalScaling();
  auto show = [&](const std::string& line) {
    // Text that fits, or a size of zero or less, is shown as it is.
    if (TextWidth(line) <= width || size <= 0) {
      ShowText(line);
      return;
    }
    // The room for two lines is one leading.
    const TextFit fit = FitText(line, size, width, false, measure, FAttr.Leading());
    SetFontSizeOnly(fit.size);
    SetHorizontalScaling(fit.scalePercent);
    if (!fit.TwoLines()) {
      ShowText(fit.text);
    } else {
      // The two lines share the middle of the line's slot; the line matrix comes back to
      // where the line began, so the lines after it keep their places.
      // The moves are counted in the hundredths they are written as, so that they add up
      // to nothing.
      const auto written = [](double v) { return static_cast<long long>(std::trunc(v * 100 + 0.5)); };
      const auto value = [](long long h) { return static_cast<double>(h >= 0 ? h : h - 1) / 100; };
      const double middle = 0.85 * size - FAttr.Leading() / 2;  // from the baseline up
      // up is the move from the line's baseline to the first line's baseline, down is the move
      // from there to the second line, and the last move goes back by −(up + down) hundredths.
      const long long up = written(middle + 0.15 * fit.size);
      const long long down = written(middle - 0.85 * fit.size) - up;
      MoveTextPoint(0, value(up));
      ShowText(fit.text);
      SetHorizontalScaling(fit.secondScalePercent);
      MoveTextPoint(0, value(down));
      ShowText(fit.second);
      MoveTextPoint(0, value(-(up + down)));
    }
    SetHorizontalScaling(scale);
    SetFontSizeOnly(size);
  };
  std::string pending;
  // The first word starts the line without a wrap check, so a word wider than the rectangle still
  // goes on the first line.
  if (!words.empty()) {
    pending = std::string(words[0]);
    advance(words[0]);
  }
  for (std::size_t i = 1; i < words.size(); ++i) {
    bool forced = false;
    // A CR LF ending the pending text forces a break and is not shown.
    if (pending.size() >= 2 && pending.ends_with("\r\n")) {
      pending.resize(pending.size() - 2);
      forced = true;
    }
    const double w = TextWidth(words[i]);
    // The wrap test uses the rectangle's right edge, while show fits a line to the printable
    // width.
    if ((wordwrap && x + w > rect.Right) || forced) {
      show(pending);
      pending.clear();
      MoveToNextLine();
      top -= FAttr.Leading();
      // When the next line would start less than one font size above the bottom, the remaining
      // words are dropped and the text object is closed.
      if (top < rect.Bottom + size) {
        EndText();
        return;
      }
      x = rect.Left;
    }
    advance(words[i]);
    pending += words[i];
  }
  // The last line is shown whether or not it ended with a break.
  show(pending);
  EndText();
}

void TPdfCanvas::AddXObjectResource(const std::string& name) {
  if (!FPage) return;
  TPdfStream* image = FPdfDoc.GetXObject(name);
  // A name the document does not know adds no resource.
  if (!image) return;
  TPdfDictionary* xobjects = FPage->PdfDictionaryByName("Resources")->PdfDictionaryByName("XObject");
  if (!xobjects->ValueByName(name)) xobjects->AddItem(name, *image);
}

void TPdfCanvas::DrawXObject(double x, double y, double width, double height, const std::string& name) {
  AddXObjectResource(name);
  GSave();
  // The XObject's unit square is scaled to width × height with its corner at (x, y).
  Concat(width, 0, 0, height, x, y);
  ExecuteXObject(name);
  GRestore();
}

void TPdfCanvas::DrawXObjectEx(double x, double y, double width, double height, double clipX, double clipY,
                               double clipWidth, double clipHeight, const std::string& name) {
  AddXObjectResource(name);
  GSave();
  // The clip is set before cm, so it is in page coordinates while the image is scaled.
  Rectangle(clipX, clipY, clipWidth, clipHeight);
  Clip();
  NewPath();
  Concat(width, 0, 0, height, x, y);
  ExecuteXObject(name);
  GRestore();
}

}  // namespace qm::pdf
