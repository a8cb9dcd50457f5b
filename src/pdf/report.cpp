/*
 * Writes report pages into a PDF document. BeginDoc creates a TPdfDoc. Print adds one page and
 * hands a TPRPrintContext to TPRPage::Print. EndDoc serialises the document, writes it to FileName
 * when one is set, and drops it. A page walks its panels, which add each child's offset to their
 * own; labels, texts, rectangles and images then draw on the canvas with y turned against the page
 * height. In the embedded-fonts form, the page first collects the vertical sides of its rectangles
 * so that texts keep a gap from them. TPReport's setters throw while a document is open.
 */
#include "pdf/report.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <tuple>
#include <utility>

#include "base/atomic_file.h"
#include "base/cp932.h"
#include "print/text_fit.h"

namespace qm::pdf {
namespace {

// The canvas measures and writes CP932 bytes, so every caption passes through here before
// TextWidth or any text call.
std::string Sjis(const std::string& utf8) { return cp932::Encode(utf8).bytes; }

// Characters of Shift-JIS text, a double-byte character counting once.
int CharCount(std::string_view sjis) {
  int n = 0;
  for (std::size_t i = 0; i < sjis.size(); ++i, ++n) {
    const auto b = static_cast<unsigned char>(sjis[i]);
    // A Shift-JIS lead byte takes its trail byte with it. For example, "aあ" encodes to three bytes
    // and counts 2. A lone lead byte at the end still counts once.
    if ((b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC)) ++i;
  }
  return n;
}

// Compares bytes of the joined UTF-8 text; bytes of multibyte characters are all above 0x7F, so
// only ASCII blanks and control characters are trimmed.
bool IsTrimmed(unsigned char c) { return c <= ' '; }

// Where a text between `left` and `right` may lie without coming closer than the paper
// page's gap to a rule beside its ends that runs along at least half of its lines'
// height (`top` to `bottom`).
struct TextRoom {
  double lo, hi;
};
// The room starts as the label's own ends and is only ever narrowed.
TextRoom ClearOfRules(const std::vector<TPRRule>& rules, double left, double right, double top, double bottom,
                      double size) {
  TextRoom room{left, right};
  for (const TPRRule& r : rules) {
    // A rule is ignored unless it overlaps the text's lines vertically by at least half the font
    // size. For example, with text 10–22 at size 12 and a rule 18–40, the overlap is 4, which is
    // under 6, so the rule is skipped.
    if (std::min(bottom, r.bottom) - std::max(top, r.top) < size / 2) continue;
    // A rule whose ink comes within the gap of the left end moves lo past its ink. For example, a
    // rule at x 100 with half width 0.5 gives lo = 100.5 + kTextRuleGap.
    const double inkLeft = r.x - r.halfWidth, inkRight = r.x + r.halfWidth;
    if (inkLeft <= left + kTextRuleGap && inkRight >= left - kTextRuleGap)
      room.lo = std::max(room.lo, inkRight + kTextRuleGap);
    // The same test at the right end pulls hi in front of the rule's ink.
    if (inkLeft <= right + kTextRuleGap && inkRight >= right - kTextRuleGap)
      room.hi = std::min(room.hi, inkLeft - kTextRuleGap);
  }
  // Rules pushing from both sides can cross; the room then collapses to their midpoint instead of
  // being inverted.
  if (room.hi < room.lo) room.lo = room.hi = (room.lo + room.hi) / 2;
  return room;
}

// The ends of the rectangle to write a one-line text of natural width `w` in, so that it
// lands within the room as the canvas places it (TextRect rounds a fitting text's
// offset to whole points, FittedTextRect condenses a text wider than its rectangle by
// more than half a point): the label's own ends when it already does.
std::pair<double, double> PlaceInRoom(double left, double right, TextRoom room, double w, TPdfAlignment alignment) {
  constexpr double kFitTolerance = 0.5, kEpsilon = 0.005;
  const auto start = [&](double l, double r) {
    if (alignment == TPdfAlignment::taRightJustify) return r - std::nearbyint(w);
    if (alignment == TPdfAlignment::taCenter) return l + std::nearbyint((r - l - w) / 2);
    return l;
  };
  // A room that already holds the whole label changes nothing.
  if (room.lo <= left && room.hi >= right) return {left, right};
  // This predicts where the canvas will start the text inside the label itself; if the text would
  // already sit inside the room, the label's ends are kept.
  if (w <= right - left + kFitTolerance) {
    const double at = start(left, right);
    if (at >= room.lo - kEpsilon && at + w <= room.hi + kEpsilon) return {left, right};
  }
  if (w <= room.hi - room.lo) {
    if (alignment == TPdfAlignment::taLeftJustify) return {room.lo, room.hi};
    // TextRect starts right-justified text at r − round(w). With w = 30.4, the ink would end at r
    // + 0.4, so the end moves in by 0.4. It never moves in below lo + round(w).
    if (alignment == TPdfAlignment::taRightJustify) {
      // The end stays inside when the rounded width is less than the width.
      const double end = std::max(room.hi - std::max(0.0, w - std::nearbyint(w)), room.lo + std::nearbyint(w));
      return {room.lo, end};
    }
    // A centred text is placed in the room as the canvas would place it, then the whole rectangle
    // is shifted by whatever part sticks out.
    const double at = start(room.lo, room.hi);
    const double shift = at < room.lo ? room.lo - at : at + w > room.hi ? room.hi - (at + w) : 0;
    return {room.lo + shift, room.hi + shift};
  }
  // Too wide for the room: a rectangle narrower than the text by more than the tolerance,
  // so that it is fitted into it.
  const double span = std::max(0.0, std::min(room.hi - room.lo, w - kFitTolerance - 0.01));
  // The span is at most the room's width and at least 0.51 narrower than w, so FittedTextRect
  // condenses the text. For example, w = 40.3 in a room of 40 gives a span of 39.79.
  if (alignment == TPdfAlignment::taLeftJustify) return {room.lo, room.lo + span};
  if (alignment == TPdfAlignment::taRightJustify) return {room.hi - span, room.hi};
  const double middle = (room.lo + room.hi) / 2;
  return {middle - span / 2, middle + span / 2};
}

// The creation date the System form writes when no date was set.
const QDateTime& StoredCreationDate() {
  static const QDateTime at(QDate(2010, 7, 8), QTime(10, 21, 41));
  return at;
}

}  // namespace

// Latin families take hyphenated style suffixes and the Japanese ones comma suffixes; a value
// outside the switch falls back to "Gothic".
std::string FontAlias(TPRFontName family, bool bold, bool italic) {
  switch (family) {
    case TPRFontName::fnFixedWidth:
      return bold && italic ? "FixedWidth-BoldItalic" : bold ? "FixedWidth-Bold" : italic ? "FixedWidth-Italic" : "FixedWidth";
    case TPRFontName::fnArial:
      return bold && italic ? "Arial-BoldItalic" : bold ? "Arial-Bold" : italic ? "Arial-Italic" : "Arial";
    case TPRFontName::fnTimesRoman:
      return bold && italic ? "Times-BoldItalic" : bold ? "Times-Bold" : italic ? "Times-Italic" : "Times-Roman";
    case TPRFontName::fnGothic:
      return bold && italic ? "Gothic,BoldItalic" : bold ? "Gothic,Bold" : italic ? "Gothic,Italic" : "Gothic";
    case TPRFontName::fnMincyo:
      return bold && italic ? "Mincyo,BoldItalic" : bold ? "Mincyo,Bold" : italic ? "Mincyo,Italic" : "Mincyo";
    case TPRFontName::fnPGothic:
      return bold && italic ? "PGothic,BoldItalic" : bold ? "PGothic,Bold" : italic ? "PGothic,Italic" : "PGothic";
    case TPRFontName::fnPMincyo:
      // Bold and italic together fall back to the regular face.
      return bold && italic ? "PMincyo" : bold ? "PMincyo,Bold" : italic ? "PMincyo,Italic" : "PMincyo";
  }
  return "Gothic";
}

// ---------------------------------------------------------------------------------

void TPRCustomLabel::SetFontColor(std::uint32_t colour) {
  // Values above the limit throw and leave the colour unchanged.
  if (colour > 0x0FFFFFFF) throw EPdfInvalidValue("the color you selected is not allowed.");
  FFontColor = colour;
}

void TPRCustomLabel::SetCanvasFont(TPdfCanvas& canvas) const {
  canvas.SetFont(FontAlias(FontName, FontBold, FontItalic), FontSize);
}

void TPRLabel::Print(TPRPrintContext& ctx, int left, int top) {
  // An empty caption returns before any canvas state (font, colours, spacing) is touched.
  if (Caption.empty()) return;
  const std::string text = Sjis(Caption);
  TPdfCanvas& canvas = ctx.canvas;
  SetCanvasFont(canvas);
  canvas.SetRGBFillColor(FontColor());
  canvas.SetWordSpace(WordSpace);
  // The room of the text in the embedded form: clear of the rules of its cell. Two lines
  // share the label's middle.
  const double middle = top + Height / 2.0;
  // The vertical span tested against rules covers both the first line (top to top+FontSize) and a
  // LineRoom band centred on the label's middle.
  const TextRoom room = ClearOfRules(ctx.rules, left, left + Width, std::min<double>(top, middle - LineRoom / 2.0),
                                     std::max(top + FontSize, middle + LineRoom / 2.0), FontSize);
  double l = left, r = left + Width;
  // Justified text spreads over the whole room. For example, a room of 100 and a text 70 wide in 4
  // characters gives a char space of 10. With one character, or a text already wider than the
  // room, the space stays 0.
  if (AlignJustified) {
    l = room.lo;
    r = room.hi;
    canvas.SetCharSpace(0);
    const int chars = CharCount(text);
    const double space = chars >= 2 ? (r - l - canvas.TextWidth(text)) / (chars - 1) : 0;
    if (chars >= 2 && space > 0) canvas.SetCharSpace(space);
  } else {
    canvas.SetCharSpace(CharSpace);
    std::tie(l, r) = PlaceInRoom(l, r, room, canvas.TextWidth(text), Alignment);
  }
  const double h = ctx.pageHeight;
  // PDF y grows upward, so the label's top becomes pageHeight − top.
  const TPdfRect rect{l, h - top, r, h - (top + Height)};
  if (AlignJustified) canvas.TextRect(rect, text, Alignment, Clipping);
  else canvas.FittedTextRect(rect, text, Alignment, Clipping, IsFigure(Caption), LineRoom);
}

// Lines are joined with CRLF and blanks are trimmed from both ends only; a text of nothing but
// blanks gives an empty string.
std::string TPRText::Text() const {
  std::string joined;
  for (std::size_t i = 0; i < Lines.size(); ++i) {
    if (i > 0) joined += "\r\n";
    joined += Lines[i];
  }
  std::size_t b = 0, e = joined.size();
  while (b < e && IsTrimmed(static_cast<unsigned char>(joined[b]))) ++b;
  while (e > b && IsTrimmed(static_cast<unsigned char>(joined[e - 1]))) --e;
  return joined.substr(b, e - b);
}

void TPRText::Print(TPRPrintContext& ctx, int left, int top) {
  TPdfCanvas& canvas = ctx.canvas;
  SetCanvasFont(canvas);
  canvas.SetRGBFillColor(FontColor());
  canvas.SetCharSpace(CharSpace);
  canvas.SetWordSpace(WordSpace);
  canvas.SetLeading(Leading);
  const double h = ctx.pageHeight;
  // Only the horizontal room is used; the text keeps the component's full height.
  const TextRoom room = ClearOfRules(ctx.rules, left, left + Width, top, top + Height, FontSize);
  canvas.MultilineTextRect({room.lo, h - top, room.hi, h - (top + Height)}, Sjis(Text()), Wordwrap);
}

void TPRRect::Print(TPRPrintContext& ctx, int left, int top) {
  const int w = Width, hgt = Height;
  const bool noLine = LineColor == kPRColorNone || LineStyle == TPRPenStyle::psClear;
  // Nothing is drawn for a rectangle under 2 wide and at most 1 high, or, without a line, for one
  // under 2 in either direction.
  if ((w < 2 && hgt <= 1) || (noLine && (w < 2 || hgt < 2))) return;
  TPdfCanvas& canvas = ctx.canvas;
  // psClear leaves the dash pattern set by whatever was drawn before.
  switch (LineStyle) {
    case TPRPenStyle::psSolid:
    case TPRPenStyle::psInsideFrame: canvas.SetDash({}, 0); break;
    case TPRPenStyle::psDash: canvas.SetDash({16, 8}, 0); break;
    case TPRPenStyle::psDot: canvas.SetDash({3}, 0); break;
    case TPRPenStyle::psDashDot: canvas.SetDash({8, 7, 2, 7}, 0); break;
    case TPRPenStyle::psDashDotDot: canvas.SetDash({8, 4, 2, 4, 2, 4}, 0); break;
    case TPRPenStyle::psClear: break;
  }
  // Filling needs both sides above 1; thinner rectangles are drawn only as a line.
  const bool fill = FillColor != kPRColorNone && w > 1 && hgt > 1;
  if (fill) canvas.SetRGBFillColor(FillColor);
  if (LineColor != kPRColorNone) {
    canvas.SetRGBStrokeColor(LineColor);
    canvas.SetLineWidth(LineWidth);
  }
  const double H = ctx.pageHeight;
  const double L = left, T = top, R = left + w, B = top + hgt;
  // The path covers three sides, from the top-left along the top to R−1, down to B−1, then back to
  // the left edge; closing the path draws the fourth side.
  canvas.MoveTo(L, H - T);
  if (w > 1) {
    canvas.LineTo(R - 1, H - T);
    if (hgt > 1) canvas.LineTo(R - 1, H - B + 1);
  }
  if (hgt > 1) canvas.LineTo(L, H - B + 1);
  if (!fill && w > 1 && hgt > 1) {
    canvas.ClosePathStroke();
  } else if (fill) {
    if (noLine) {
      canvas.Closepath();
      canvas.Fill();
    } else {
      canvas.ClosepathFillStroke();
    }
  } else {
    // A one-point-wide or one-point-high rectangle is a single open line; it is stroked, then
    // NewPath clears it for the next drawing.
    canvas.Stroke();
    canvas.NewPath();
  }
}

std::vector<TPRRule> TPRRect::Rules(int left, int top) const {
  // Print draws the sides from the top to one point above the bottom, the right one a
  // point inside the right edge.
  const bool noLine = LineColor == kPRColorNone || LineStyle == TPRPenStyle::psClear;
  // Rectangles without a line, or at most 1 high, give no rules, so horizontal strokes never
  // narrow a text.
  if (noLine || Height <= 1 || (Width < 2 && Height <= 1)) return {};
  const double half = LineWidth / 2, t = top, b = top + Height - 1;
  if (Width <= 1) return {{static_cast<double>(left), t, b, half}};
  // Sides match Print. For example, left 10, width 50 and height 20 at top 5 give rules at x 10
  // and 59, spanning y 5 to 24.
  return {{static_cast<double>(left), t, b, half}, {static_cast<double>(left + Width - 1), t, b, half}};
}

void TPRImage::Clear() {
  FPicture = QImage();
  FEmbedded = TPREmbeddedPicture();
}

std::unique_ptr<TPdfStream> TPRImage::MakeImage(TPdfDoc& doc) const {
  // The System form always encodes FPicture as a bitmap; the other form prefers stored JPEG bytes,
  // then the embedded picture, then FPicture.
  if (doc.Fonts() == PdfFonts::System) return CreatePdfImage(&doc.Xref(), FPicture, "Pdf-Bitmap");
  if (!FEmbedded.jpeg.empty()) return CreateJpegImage(&doc.Xref(), FEmbedded.jpeg);
  return CreateFlateImage(&doc.Xref(), FEmbedded.picture.isNull() ? FPicture : FEmbedded.picture,
                          FEmbedded.transparent);
}

void TPRImage::Print(TPRPrintContext& ctx, int left, int top) {
  TPdfDoc& doc = ctx.doc;
  // In the embedded form, a stored alternative picture is drawn even when FPicture is empty.
  const bool alternative = doc.Fonts() == PdfFonts::Embed && !FEmbedded.Empty();
  if (!alternative && (FPicture.isNull() || FPicture.width() == 0 || FPicture.height() == 0)) return;
  std::string name = Name();
  if (SharedImage) {
    // A shared image becomes one XObject per document under the component's name; later pages
    // reuse it.
    if (!doc.GetXObject(name)) doc.AddXObject(name, MakeImage(doc));
  } else {
    // The start is brought into 0..65533 even when negative; for example, −1 becomes 65533. Taken
    // names are then probed upward, wrapping to 0, until a free one is found or every number has
    // been tried.
    int number = ((ctx.randomStart ? ctx.randomStart() : 0) % 65534 + 65534) % 65534;
    int tries = 0;
    while (doc.GetXObject(Name() + std::to_string(number))) {
      if (++tries >= 65535) throw EPdfError("image count over max value..");
      number = number >= 65534 ? 0 : number + 1;
    }
    name = Name() + std::to_string(number);
    doc.AddXObject(name, MakeImage(doc));
  }
  const double H = ctx.pageHeight;
  // The embedded picture's stored size is its drawn size, anchored at the component's top-left,
  // with the component's rectangle as the second box.
  if (alternative && !FEmbedded.size.isEmpty()) {
    const double w = FEmbedded.size.width(), h = FEmbedded.size.height();
    ctx.canvas.DrawXObjectEx(left, H - top - h, w, h, left, H - top - Height, Width, Height, name);
  } else if (Stretch || alternative) {
    ctx.canvas.DrawXObject(left, H - (top + Height), Width, Height, name);
  } else {
    // Without stretching, the picture keeps its pixel size, anchored at the component's top-left.
    const double pw = FPicture.width(), ph = FPicture.height();
    ctx.canvas.DrawXObjectEx(left, H - top - ph, pw, ph, left, H - top - Height, Width, Height, name);
  }
}

// ---------------------------------------------------------------------------------

void SetParent(TPRComponent& parent, std::unique_ptr<TPRComponent> child) {
  // Only panels take children; a page given to a non-panel gets a message naming that parent's
  // class.
  auto* panel = dynamic_cast<TPRPanel*>(&parent);
  const bool childIsPanel = dynamic_cast<TPRPanel*>(child.get()) != nullptr;
  if (!panel) {
    if (childIsPanel) throw EPdfError(std::string("TPRPage can not set on ") + parent.ClassName());
    throw EPdfError("this component must set on TPRPanel");
  }
  panel->AddChild(std::move(child));
}

void TPRPanel::AddChild(std::unique_ptr<TPRComponent> child) { FChildren.push_back(std::move(child)); }

// The search is depth-first, and each child is tested before its own descendants, so the first
// match in that order wins; nullptr when nothing matches.
TPRComponent* TPRPanel::Find(const std::string& name) const {
  for (const auto& c : FChildren) {
    if (c->Name() == name) return c.get();
    if (const auto* p = dynamic_cast<const TPRPanel*>(c.get()))
      if (TPRComponent* found = p->Find(name)) return found;
  }
  return nullptr;
}

void TPRPanel::Print(TPRPrintContext& ctx, int left, int top) {
  for (const auto& child : FChildren) {
    const int x = left + child->Left, y = top + child->Top;
    // Panels are always descended, whatever their Printable; items print only when Printable, and
    // any other component is skipped.
    if (auto* panel = dynamic_cast<TPRPanel*>(child.get())) panel->Print(ctx, x, y);
    else if (auto* item = dynamic_cast<TPRItem*>(child.get()); item && item->Printable) item->Print(ctx, x, y);
  }
}

void TPRLayoutPanel::Print(TPRPrintContext& ctx, int left, int top) {
  // The hooks run around this panel's children on every print, before and after them.
  if (BeforePrint) BeforePrint();
  TPRPanel::Print(ctx, left, top);
  if (AfterPrint) AfterPrint();
}

TPRPage::TPRPage(std::string name, int width, int height) : TPRPanel(std::move(name)) {
  Width = width;
  Height = height;
}

void TPRPage::AddChild(std::unique_ptr<TPRComponent> child) {
  // A page holds only panels; items must sit inside one.
  if (!dynamic_cast<TPRPanel*>(child.get())) throw EPdfError("this component must set on TPRPanel");
  TPRPanel::AddChild(std::move(child));
}

double TPRPage::TextWidth(const std::string& utf8, TPRFontName family, bool bold, bool italic, double size) {
  // Measuring needs a canvas but no output, so a virtual document is made on first use and kept
  // for later calls.
  if (!FDoc) {
    FDoc = std::make_unique<TPdfDoc>();
    FDoc->SetVirtualMode();
  }
  TPdfCanvas& canvas = FDoc->Canvas();
  canvas.SetFont(FontAlias(family, bold, italic), size);
  return canvas.TextWidth(Sjis(utf8));
}

namespace {
void CollectRules(const TPRPanel& panel, int left, int top, std::vector<TPRRule>& rules) {
  for (const auto& child : panel.Children()) {
    // Offsets add up through nested panels, matching where TPRPanel::Print places each child.
    const int x = left + child->Left, y = top + child->Top;
    if (const auto* inner = dynamic_cast<const TPRPanel*>(child.get())) {
      CollectRules(*inner, x, y, rules);
    } else if (const auto* rect = dynamic_cast<const TPRRect*>(child.get()); rect && rect->Printable) {
      const std::vector<TPRRule> own = rect->Rules(x, y);
      rules.insert(rules.end(), own.begin(), own.end());
    }
  }
}
}  // namespace

std::vector<TPRRule> TPRPage::Rules() const {
  std::vector<TPRRule> rules;
  for (const auto& child : FChildren)
    if (const auto* panel = dynamic_cast<const TPRPanel*>(child.get())) CollectRules(*panel, child->Left, child->Top, rules);
  return rules;
}

void TPRPage::Print(TPRPrintContext& ctx, int, int) {
  if (TPdfDictionary* page = ctx.canvas.Page()) {
    // MediaBox entries 2 and 3 take the page's width and height, so every page gets its template's
    // size; a box without 4 entries is left alone.
    if (TPdfArray* box = page->PdfArrayByName("MediaBox"); box && box->ItemCount() == 4) {
      static_cast<TPdfNumber*>(box->Items(3))->SetValue(Height);
      static_cast<TPdfNumber*>(box->Items(2))->SetValue(Width);
    }
  }
  // The height is set before OnPrintPage and before any child, since every y flip reads it.
  ctx.pageHeight = Height;
  // The hook runs before rules are collected, so rectangles it changes are seen as they will
  // print.
  if (OnPrintPage) OnPrintPage();
  // The first form writes its texts where its labels say.
  ctx.rules = ctx.doc.Fonts() == PdfFonts::Embed ? Rules() : std::vector<TPRRule>();
  for (const auto& child : FChildren)
    if (auto* panel = dynamic_cast<TPRPanel*>(child.get())) panel->Print(ctx, child->Left, child->Top);
}

// ---------------------------------------------------------------------------------

TPReport::TPReport(const Clock& clock) : FClock(clock) {
  FModDate = QDateTime(QDate(1899, 12, 30), QTime(0, 0));
  // One engine, seeded once and shared by all reports, gives starts in 0..65533.
  FRandomStart = [] {
    static std::mt19937 engine{std::random_device{}()};
    return static_cast<int>(engine() % 65534);
  };
}

TPReport::~TPReport() = default;

void TPReport::BeginDoc() {
  // An open document is dropped without saving before the new one starts.
  if (FDoc) Abort();
  FDoc = std::make_unique<TPdfDoc>(FClock);
  FDoc->SetUseOutlines(FUseOutlines);
  FDoc->SetCompressionMethod(TPdfCompressionMethod::cmNone);
  FDoc->SetFonts(FFonts);
  FDoc->NewDoc();
  TPdfCatalog& root = FDoc->Root();
  root.SetPageMode(FPageMode);
  root.SetPageLayout(FPageLayout);
  if (FNonFullScreenPageMode != TPdfPageMode::pmUseNone) root.SetNonFullScreenPageMode(FNonFullScreenPageMode);
  if (FViewerPreference != 0) root.SetViewerPreference(FViewerPreference);
  TPdfInfo& info = FDoc->Info();
  // The document title is taken once, so a later document has none unless it is set again.
  const std::string documentTitle = std::exchange(FDocumentTitle, std::string());
  // The System form writes every field, defaults included; the other form writes only non-empty
  // texts and a date that was set.
  if (FFonts == PdfFonts::System) {
    info.SetAuthor(FAuthor);
    info.SetCreationDate(FCreationDate.value_or(StoredCreationDate()));
    info.SetCreator(FCreator);
    info.SetKeywords(FKeywords);
    info.SetModDate(FModDate);
    info.SetSubject(FSubject);
    info.SetTitle(FTitle);
  } else {
    // Only what is known: the document's title, and the dates of writing the document
    // gives itself unless a creation date was set.
    const std::pair<const char*, const std::string*> texts[] = {
        {"Author", &FAuthor}, {"Creator", &FCreator}, {"Keywords", &FKeywords}, {"Subject", &FSubject}};
    for (const auto& [key, value] : texts)
      if (!value->empty()) info.Data()->AddItem(key, std::make_unique<TPdfText>(*value));
    if (FCreationDate) info.SetCreationDate(*FCreationDate);
    if (!documentTitle.empty()) info.SetUnicodeTitle(documentTitle);
    else if (!FTitle.empty()) info.SetTitle(FTitle);
  }
  FPage = 0;
}

void TPReport::Print(TPRPage& page) {
  if (!FDoc) throw EPdfInvalidOperation("document is null..");
  FDoc->AddPage();
  ++FPage;
  // Each page gets a fresh context carrying the page's height and this report's random start.
  TPRPrintContext ctx{*FDoc, FDoc->Canvas(), static_cast<double>(page.Height), FRandomStart};
  page.Print(ctx);
}

std::string TPReport::EndDoc() {
  if (!FDoc) throw EPdfInvalidOperation("document is null..");
  std::string bytes;
  FDoc->SaveToStream(bytes);
  // When the write throws, the next line is skipped and the document stays open; setters keep
  // throwing until Abort or a new BeginDoc.
  if (!FileName.empty()) WriteFileAtomically(FileName, bytes);  // throws naming the file; nothing half-written stays
  FDoc.reset();
  // The bytes are returned even when no file name was set.
  return bytes;
}

void TPReport::Abort() { FDoc.reset(); }

void TPReport::CheckIdle(const char* setter) const {
  // Every setter calls this first, so metadata can change only while no document is open.
  if (FDoc) throw EPdfInvalidOperation(std::string(setter) + " --invalid operation.");
}

void TPReport::SetAuthor(const std::string& v) { CheckIdle("SetAuthor"); FAuthor = v; }
void TPReport::SetCreationDate(const QDateTime& v) { CheckIdle("SetCreationDate"); FCreationDate = v; }
void TPReport::SetCreator(const std::string& v) { CheckIdle("SetCreator"); FCreator = v; }
void TPReport::SetKeyWords(const std::string& v) { CheckIdle("SetKeyWords"); FKeywords = v; }
void TPReport::SetModDate(const QDateTime& v) { CheckIdle("SetModDate"); FModDate = v; }
void TPReport::SetSubject(const std::string& v) { CheckIdle("SetSubject"); FSubject = v; }
void TPReport::SetTitle(const std::string& v) { CheckIdle("SetTitle"); FTitle = v; }
void TPReport::SetPageLayout(TPdfPageLayout v) { CheckIdle("SetPageLayout"); FPageLayout = v; }
void TPReport::SetPageMode(TPdfPageMode v) { CheckIdle("SetPageMode"); FPageMode = v; }
void TPReport::SetNonFullScreenPageMode(TPdfPageMode v) {
  CheckIdle("SetNonFullScreenPageMode");
  FNonFullScreenPageMode = v;
}
void TPReport::SetUseOutlines(bool v) { CheckIdle("SetUseOutlines"); FUseOutlines = v; }
void TPReport::SetViewerPreference(unsigned v) { CheckIdle("SetViewerPreference"); FViewerPreference = v; }
void TPReport::SetFonts(PdfFonts v) { CheckIdle("SetFonts"); FFonts = v; }
void TPReport::SetDocumentTitle(const std::string& utf8) {
  CheckIdle("SetDocumentTitle");
  FDocumentTitle = utf8;
}

// Trims the title and drops blank runs, ASCII or ideographic, that lie between two non-ASCII
// characters. For example, "見 積 書" becomes "見積書", while "御 A" stays as it is. A non-empty customer
// name is then appended after one space.
std::string DocumentTitle(const std::string& printedTitle, const std::string& customer) {
  const auto blank = [](QChar c) { return c == u' ' || c == u'\u3000'; };
  const QString title = QString::fromStdString(printedTitle).trimmed();
  // A blank between two characters that are not ASCII only spaces the letters out.
  QString word;
  for (qsizetype i = 0; i < title.size(); ++i) {
    const QChar c = title[i];
    // word.back() is the last character kept, so a blank that follows a kept ASCII blank never
    // starts a removal.
    if (blank(c) && !word.isEmpty() && word.back().unicode() > 0x7F) {
      qsizetype next = i;
      while (next < title.size() && blank(title[next])) ++next;
      if (next < title.size() && title[next].unicode() > 0x7F) {
        i = next - 1;
        continue;
      }
    }
    word += c;
  }
  const QString name = QString::fromStdString(customer).trimmed();
  return (name.isEmpty() ? word : word + u' ' + name).toStdString();
}

}  // namespace qm::pdf
