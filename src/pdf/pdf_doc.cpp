/*
 * Builds a PDF document in memory as a cross-reference table of numbered objects. NewDoc creates
 * the catalog, the information dictionary and the root page tree. AddPage adds a page with empty
 * resources and a content stream and hands that page to the canvas. SaveToStream writes every
 * object, records its byte offset, then writes the xref table and the trailer. Fonts are made on
 * first request and kept in a list; in the embedded form they share at most two font programs,
 * which are subset only at save time. Images are built unregistered by the Create*Image functions
 * and then named through AddXObject or RegisterXObject.
 */
#include "pdf/pdf_doc.h"

#include <QBuffer>
#include <QPainter>

#include <cstdio>

#include "base/version.h"
#include "print/page_font.h"

namespace qm::pdf {

// Only the embedded form's information dictionary uses this string; the system form writes the
// fixed kPdfProducer instead.
std::string EmbeddedProducer() { return std::string("Velora Quillmark ") + kAppVersion; }

// The canvas is made once here and lives through every NewDoc/FreeDoc cycle; FreeDoc only takes
// its page away.
TPdfDoc::TPdfDoc(const Clock& clock) : FClock(clock), FCanvas(std::make_unique<TPdfCanvas>(*this)) {}

TPdfDoc::~TPdfDoc() { FreeDoc(); }

// Any open document is discarded first, so a second call starts afresh. FFonts is read here for
// the Producer entry and the date style, which is why SetFonts has to come before this call.
void TPdfDoc::NewDoc() {
  FreeDoc();
  FXref = std::make_unique<TPdfXref>();
  FHeader = std::make_unique<TPdfHeader>();
  FTrailer = std::make_unique<TPdfTrailer>(FXref.get());
  FFontList.clear();
  for (auto& program : FPrograms) program.reset();
  FXObjectList.clear();
  FBoldGlyphs.reset();

  // FRoot and FInfo wrap dictionaries that the xref owns, and the trailer's Root and Info entries
  // refer to those same objects.
  FRoot = std::make_unique<TPdfCatalog>();
  auto& catalog = FXref->Add(std::make_unique<TPdfDictionary>(FXref.get()));
  catalog.AddItem("Type", std::make_unique<TPdfName>("Catalog"));
  FRoot->SetData(&catalog);
  FTrailer->Attributes().AddItem("Root", catalog);

  FInfo = std::make_unique<TPdfInfo>();
  auto& info = FXref->Add(std::make_unique<TPdfDictionary>(FXref.get()));
  info.AddItem("Producer", std::make_unique<TPdfText>(FFonts == PdfFonts::Embed ? EmbeddedProducer() : kPdfProducer));
  FInfo->SetData(&info);
  FInfo->SetZonedDates(FFonts == PdfFonts::Embed);
  FTrailer->Attributes().AddItem("Info", info);
  FInfo->SetCreationDate(FClock.Now());

  // The first page tree has no parent, so CreatePages hangs it on the catalog as its Pages entry.
  FCurrentPages = &CreatePages(nullptr);
  FHasDoc = true;
}

// A parent whose Type is Pages gets the new node in its Kids, and its Count is set to the new
// number of direct kids. Any other parent, including none, makes the node the catalog's root Pages
// entry.
TPdfDictionary& TPdfDoc::CreatePages(TPdfDictionary* parent) {
  auto& pages = FXref->Add(std::make_unique<TPdfDictionary>(FXref.get()));
  pages.AddItem("Type", std::make_unique<TPdfName>("Pages"));
  pages.AddItem("Kids", std::make_unique<TPdfArray>(FXref.get()));
  pages.AddItem("Count", std::make_unique<TPdfNumber>(0));
  const TPdfName* parentType = parent ? parent->PdfNameByName("Type") : nullptr;
  if (parentType && parentType->Value() == "Pages") {
    TPdfArray* kids = parent->PdfArrayByName("Kids");
    kids->AddItem(pages);
    parent->AddItem("Count", std::make_unique<TPdfNumber>(kids->ItemCount()));
  } else {
    FRoot->Data()->AddItem("Pages", pages);
  }
  return pages;
}

// Does nothing when no document is open. The canvas drops its page first because the page and its
// content stream live in the xref. The fonts, programs, XObject list and bold glyphs are released
// before the xref they were built on.
void TPdfDoc::FreeDoc() {
  if (!FHasDoc) return;
  FCanvas->SetPage(nullptr);
  FXObjectList.clear();
  FBoldGlyphs.reset();
  FFontList.clear();
  for (auto& program : FPrograms) program.reset();
  FRoot.reset();
  FInfo.reset();
  FCurrentPages = nullptr;
  FXref.reset();
  FHeader.reset();
  FTrailer.reset();
  FHasDoc = false;
}

// Needs NewDoc first; without it FCurrentPages is null and the call throws. After the page is
// appended, Count is set to the tree's current number of kids.
void TPdfDoc::AddPage() {
  if (!FCurrentPages) throw EPdfInvalidOperation("AddPage --current pages null.");
  auto& page = FXref->Add(std::make_unique<TPdfDictionary>(FXref.get()));
  TPdfArray* kids = FCurrentPages->PdfArrayByName("Kids");
  kids->AddItem(page);
  static_cast<TPdfNumber*>(FCurrentPages->ValueByName("Count"))->SetValue(kids->ItemCount());

  page.AddItem("Type", std::make_unique<TPdfName>("Page"));
  page.AddItem("Parent", *FCurrentPages);
  // The default size is read as each page is added, so changing the defaults later affects only
  // pages added afterwards.
  page.AddItem("MediaBox", TPdfArray::CreateNumArray(FXref.get(), {0, 0, FDefaultPageWidth, FDefaultPageHeight}));
  auto resources = std::make_unique<TPdfDictionary>(FXref.get());
  resources->AddItem("Font", std::make_unique<TPdfDictionary>(FXref.get()));
  resources->AddItem("XObject", std::make_unique<TPdfDictionary>(FXref.get()));
  auto procSet = std::make_unique<TPdfArray>(FXref.get());
  for (const char* name : {"PDF", "Text", "ImageC"}) procSet->AddItem(std::make_unique<TPdfName>(name));
  resources->AddItem("ProcSet", std::move(procSet));
  page.AddItem("Resources", std::move(resources));
  // The content stream is an indirect object referred to from the page; the canvas writes into it
  // once SetPage has the page.
  auto& contents = FXref->Add(std::make_unique<TPdfStream>(FXref.get()));
  page.AddItem("Contents", contents);
  FCanvas->SetPage(&page);
}

// Replaces any open document with a one-page document and makes the canvas virtual, so text can be
// measured while the canvas writes nothing.
void TPdfDoc::SetVirtualMode() {
  NewDoc();
  AddPage();
  FCanvas->SetVirtual(true);
}

TPdfCanvas& TPdfDoc::Canvas() {
  if (!FHasDoc) throw EPdfInvalidOperation("GetCanvas --Document is null");
  return *FCanvas;
}

TPdfCatalog& TPdfDoc::Root() {
  if (!FHasDoc) throw EPdfInvalidOperation("GetRoot --this method can not use this state..");
  return *FRoot;
}

TPdfInfo& TPdfDoc::Info() {
  if (!FHasDoc) throw EPdfInvalidOperation("GetInfo --this method can not use this state..");
  return *FInfo;
}

// Needs an open document with a page on the canvas. The modification date, the open action and, in
// the embedded form, the font subsets are settled before any byte is written, because objects are
// written in one pass. The document stays open, so saving again restamps the date and rewrites
// everything.
void TPdfDoc::SaveToStream(std::string& out) {
  if (!FHasDoc || !FCanvas->Page()) throw EPdfInvalidOperation("SaveToStream --there is no document to save.");
  FInfo->SetModDate(FClock.Now());
  FRoot->SaveOpenAction();
  if (FFonts == PdfFonts::Embed) FinishPrograms();
  out.clear();
  // Room for the whole file at once: the streams (page contents, pictures) are most of it.
  std::size_t size = 4096;
  // Only a size estimate: each object costs 160 bytes plus its stream. For example, two objects,
  // one of them a 10000-byte stream, reserve 4096 + 10160 + 160 = 14416 bytes.
  for (int i = 1; i < FXref->ItemCount(); ++i) {
    const TPdfObject* value = FXref->Items(i).FValue.get();
    const auto* stream = dynamic_cast<const TPdfStream*>(value);
    size += 160 + (stream ? stream->Stream().size() : 0);
  }
  out.reserve(size);
  // FontFile2 in a CID font needs PDF 1.3.
  FHeader->WriteToStream(out, FFonts == PdfFonts::Embed ? "1.3" : "1.2");
  for (int i = 1; i < FXref->ItemCount(); ++i) {
    TPdfXrefEntry& entry = FXref->Items(i);
    // Each object's offset is the output length just before the object is written; these offsets
    // are what the xref table lists.
    entry.FByteOffset = static_cast<std::int32_t>(out.size());
    entry.FValue->WriteValueToStream(out);
  }
  FTrailer->SetXrefAddress(static_cast<std::int32_t>(out.size()));
  // The single subsection starts at object 0 and covers every entry, so its count equals
  // ItemCount.
  out += "xref\r\n0 " + std::to_string(FXref->ItemCount()) + "\r\n";
  char line[32];
  for (int i = 0; i < FXref->ItemCount(); ++i) {
    const TPdfXrefEntry& entry = FXref->Items(i);
    // Each line is ten offset digits, a space, five generation digits, a space, the type letter
    // and CR LF, which makes the 20 bytes the xref format requires. A negative offset prints as
    // zeros.
    std::snprintf(line, sizeof line, "%010d %05d %c\r\n", entry.FByteOffset < 0 ? 0 : entry.FByteOffset,
                  entry.FGenerationNumber, entry.FEntryType);
    out += line;
  }
  // Size keeps its place ahead of Root and Info.
  static_cast<TPdfNumber*>(FTrailer->Attributes().ValueByName("Size"))->SetValue(FXref->ItemCount());
  FTrailer->WriteToStream(out);
}

// Made on first use against the current xref; NewDoc and FreeDoc drop it, so each document gets
// its own set.
TPdfBoldGlyphs& TPdfDoc::BoldGlyphs() {
  if (!FBoldGlyphs) FBoldGlyphs = std::make_unique<TPdfBoldGlyphs>(*FXref);
  return *FBoldGlyphs;
}

// A linear search by font name. A miss creates and registers the font, so asking twice for one
// name returns the same object.
TPdfFont& TPdfDoc::GetFont(const std::string& name) {
  if (!FHasDoc) throw EPdfInvalidOperation("GetFont --document is null.");
  for (const auto& font : FFontList)
    if (font->Name() == name) return *font;
  return CreateFont(name);
}

// Slot 0 holds the fixed-pitch program and slot 1 the proportional one. Each is made at most once
// per document and shared by every font of its kind.
TPdfFontProgram& TPdfDoc::Program(bool proportional) {
  std::unique_ptr<TPdfFontProgram>& program = FPrograms[proportional ? 1 : 0];
  if (!program)
    program = std::make_unique<TPdfFontProgram>(*FXref, proportional ? ProportionalFont() : PageFont());
  return *program;
}

// Each program subsets the glyphs noted so far and returns a tag; every Japanese font drawn from
// that program gets that tag, so fonts sharing a program share a subset name.
void TPdfDoc::FinishPrograms() {
  for (const auto& program : FPrograms) {
    if (!program) continue;
    const std::string tag = program->Finish();
    for (const auto& font : FFontList)
      if (auto* jp = dynamic_cast<TPdfJpFont*>(font.get()); jp && jp->Program() == program.get()) jp->SetSubsetTag(tag);
  }
}

// In the embedded form, a name that maps to a Japanese family gets an embedded font. Any other
// name, and every name in the system form, goes to the alias lookup, and a name neither knows
// throws. The resource name follows the list position: the first font is F0, the next F1.
TPdfFont& TPdfDoc::CreateFont(const std::string& name) {
  std::unique_ptr<TPdfFont> font;
  // The embedded form draws every Japanese font from the page font's file (the
  // proportional ones from the proportional face of the same package).
  if (FFonts == PdfFonts::Embed)
    if (const std::optional<JpFamily> family = JpFamilyOf(name))
      font = CreateEmbeddedJpFont(*FXref, name, Program(IsProportional(*family)));
  if (!font) font = CreateFontByAlias(*FXref, name);
  if (!font) throw EPdfError("CreateFont --InvalidFontName:" + name);
  font->Data()->AddItem("Name", std::make_unique<TPdfName>("F" + std::to_string(FFontList.size())));
  FFontList.push_back(std::move(font));
  return *FFontList.back();
}

namespace {
// True only for a stream whose Type is XObject and whose Subtype is Image; AddXObject accepts
// nothing else.
bool IsImageStream(const TPdfStream& s) {
  const TPdfName* type = s.Attributes().PdfNameByName("Type");
  const TPdfName* subtype = s.Attributes().PdfNameByName("Subtype");
  return type && type->Value() == "XObject" && subtype && subtype->Value() == "Image";
}
}  // namespace

// The name is checked before the stream, so a duplicate name throws even for a valid image. On
// success the stream moves into the xref, and the caller gets a reference to the registered
// object.
TPdfStream& TPdfDoc::AddXObject(const std::string& name, std::unique_ptr<TPdfStream> image) {
  if (GetXObject(name)) throw EPdfError("AddImage --the image named " + name + " is already exists..");
  if (!image || !IsImageStream(*image)) throw EPdfError("AddImage --the image is not valid TPdfImage..");
  TPdfStream& registered = FXref->Add(std::move(image));
  RegisterXObject(registered, name);
  return registered;
}

// The stream must have Type XObject and already be an indirect object in the xref. A stream that
// already carries a Name is left as it is and is not added to the list again, even if `name`
// differs. A name that is already registered throws.
void TPdfDoc::RegisterXObject(TPdfStream& object, const std::string& name) {
  const TPdfName* type = object.Attributes().PdfNameByName("Type");
  if (!type || type->Value() != "XObject") throw EPdfInvalidValue("RegisterXObject --not XObject");
  if (object.ObjectType() != TPdfObjectType::otIndirectObject)
    throw EPdfInvalidValue("RegisterXObject --AObject is null");  // only registered streams can be named
  if (object.Attributes().PdfNameByName("Name")) return;
  if (GetXObject(name)) throw EPdfInvalidValue("RegisterXObject --dupulicate name: " + name);
  FXObjectList.push_back(&object);
  object.Attributes().AddItem("Name", std::make_unique<TPdfName>(name));
}

// A linear search of the registered streams by their Name entry; nullptr when none matches.
TPdfStream* TPdfDoc::GetXObject(const std::string& name) const {
  for (TPdfStream* s : FXObjectList)
    if (const TPdfName* n = s->Attributes().PdfNameByName("Name"); n && n->Value() == name) return s;
  return nullptr;
}

// ---------------------------------------------------------------------------------

namespace {

// Every image stream starts with Type XObject and Subtype Image, the pair IsImageStream checks
// for.
std::unique_ptr<TPdfStream> NewImageStream(const TPdfXref* xref) {
  auto image = std::make_unique<TPdfStream>(xref);
  image->Attributes().AddItem("Type", std::make_unique<TPdfName>("XObject"));
  image->Attributes().AddItem("Subtype", std::make_unique<TPdfName>("Image"));
  return image;
}

// All image streams made here declare 8 bits per component.
void AddSize(TPdfStream& image, int width, int height) {
  image.Attributes().AddItem("Width", std::make_unique<TPdfNumber>(width));
  image.Attributes().AddItem("Height", std::make_unique<TPdfNumber>(height));
  image.Attributes().AddItem("BitsPerComponent", std::make_unique<TPdfNumber>(8));
}

}  // namespace

// Monochrome and 8-bit indexed bitmaps keep their palette indices under an Indexed colour space.
// Every other format is converted to packed 8-bit RGB.
std::unique_ptr<TPdfStream> CreateBitmapImage(const TPdfXref* xref, const QImage& bitmap) {
  if (bitmap.isNull()) throw EPdfInvalidImageFormat("only 8 bit color image is allowed.");
  auto image = NewImageStream(xref);
  const bool paletted = bitmap.format() == QImage::Format_Mono || bitmap.format() == QImage::Format_MonoLSB ||
                        bitmap.format() == QImage::Format_Indexed8;
  std::string& data = image->Stream();
  if (paletted) {
    // Monochrome bitmaps are widened to one byte per pixel, so each row becomes `width` index
    // bytes.
    const QImage copy = bitmap.convertToFormat(QImage::Format_Indexed8);
    if (copy.format() != QImage::Format_Indexed8) throw EPdfInvalidImageFormat("only 8 bit color image is allowed.");
    const QList<QRgb> palette = copy.colorTable();
    if (palette.isEmpty()) throw EPdfInvalidImageFormat("failed to get Palette..");
    data.reserve(static_cast<std::size_t>(copy.width()) * static_cast<std::size_t>(copy.height()));
    // Only `width` bytes of each row are copied, leaving out the padding at the end of QImage scan
    // lines.
    for (int y = 0; y < copy.height(); ++y)
      data.append(reinterpret_cast<const char*>(copy.constScanLine(y)), static_cast<std::size_t>(copy.width()));
    // The lookup table always has 256 RGB entries to match the hival of 255; slots past the
    // bitmap's colour table are black. Each component is two hex digits and a space, so pure red
    // gives "FF 00 00 ".
    std::string lookup = "<";
    char hex[8];
    for (int i = 0; i < 256; ++i) {
      const QRgb c = i < palette.size() ? palette[i] : qRgb(0, 0, 0);
      for (int component : {qRed(c), qGreen(c), qBlue(c)}) {
        std::snprintf(hex, sizeof hex, "%02X ", component);
        lookup += hex;
      }
    }
    lookup += ">";
    auto space = std::make_unique<TPdfArray>(xref);
    space->AddItem(std::make_unique<TPdfName>("Indexed"));
    space->AddItem(std::make_unique<TPdfName>("DeviceRGB"));
    space->AddItem(std::make_unique<TPdfNumber>(255));
    auto raw = std::make_unique<TPdfBinary>();
    raw->Stream() = lookup;
    space->AddItem(std::move(raw));
    image->Attributes().AddItem("ColorSpace", std::move(space));
    AddSize(*image, copy.width(), copy.height());
    return image;
  }
  // Rows of width × 3 bytes are copied, again without the scan-line padding.
  const QImage copy = bitmap.convertToFormat(QImage::Format_RGB888);
  data.reserve(static_cast<std::size_t>(copy.width()) * static_cast<std::size_t>(copy.height()) * 3);
  for (int y = 0; y < copy.height(); ++y)
    data.append(reinterpret_cast<const char*>(copy.constScanLine(y)), static_cast<std::size_t>(copy.width()) * 3);
  image->Attributes().AddItem("ColorSpace", std::make_unique<TPdfName>("DeviceRGB"));
  AddSize(*image, copy.width(), copy.height());
  return image;
}

// Walks the marker segments after the opening marker, skipping each segment by its two-byte
// big-endian length, until a frame header is found. For example, FF C0 00 11 08 01 E0 02 80 03
// gives height 0x01E0 = 480, width 0x0280 = 640 and three components.
std::optional<JpegFrame> ReadJpegFrame(std::string_view bytes) {
  const auto at = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  if (bytes.size() < 4 || at(0) != 0xFF || at(1) != 0xD8) return std::nullopt;
  std::size_t i = 2;
  // Four bytes are needed for a marker and its length; data that runs out before a frame header
  // gives nullopt.
  while (i + 4 <= bytes.size()) {
    if (at(i) != 0xFF) return std::nullopt;
    const unsigned char marker = at(i + 1);
    // An FF byte standing where a marker code should be is padding, so the walk steps one byte and
    // reads again.
    if (marker == 0xFF) {  // fill byte
      ++i;
      continue;
    }
    if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // no length
      i += 2;
      continue;
    }
    // The length counts its own two bytes but not the marker, hence the bound i + 2 + length and
    // the minimum of 2.
    const std::size_t length = static_cast<std::size_t>(at(i + 2)) << 8 | at(i + 3);
    if (length < 2 || i + 2 + length > bytes.size()) return std::nullopt;
    if (marker == 0xC0 || marker == 0xC1 || marker == 0xC2) {  // baseline, extended, progressive
      // A length of at least 8 keeps the bytes up to i + 9 inside the segment, and the earlier
      // check keeps the segment inside `bytes`. Only a sample precision of 8 is accepted.
      if (length < 8 || at(i + 4) != 8) return std::nullopt;
      JpegFrame frame;
      frame.height = static_cast<int>(at(i + 5)) << 8 | at(i + 6);
      frame.width = static_cast<int>(at(i + 7)) << 8 | at(i + 8);
      frame.components = at(i + 9);
      if (frame.width == 0 || frame.height == 0 || (frame.components != 1 && frame.components != 3)) return std::nullopt;
      return frame;
    }
    // Other frames (lossless, hierarchical, arithmetic coding) are not for every reader.
    if ((marker >= 0xC3 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) || marker == 0xDA ||
        marker == 0xD9)
      return std::nullopt;
    // Any other segment is skipped whole.
    i += 2 + length;
  }
  return std::nullopt;
}

// The JPEG bytes go into the stream unchanged under a DCTDecode filter, for the reader to decode.
// The frame header gives the size, and one component selects DeviceGray while three select
// DeviceRGB.
std::unique_ptr<TPdfStream> CreateJpegImage(const TPdfXref* xref, const std::string& jpegBytes) {
  const std::optional<JpegFrame> frame = ReadJpegFrame(jpegBytes);
  if (!frame) throw EPdfInvalidValue("only jpeg image is allowed.");
  auto image = NewImageStream(xref);
  image->Stream() = jpegBytes;
  image->Attributes().AddItem("ColorSpace", std::make_unique<TPdfName>(frame->components == 1 ? "DeviceGray" : "DeviceRGB"));
  AddSize(*image, frame->width, frame->height);
  image->Attributes().PdfArrayByName("Filter")->AddItem(std::make_unique<TPdfName>("DCTDecode"));
  return image;
}

// A picture with an alpha channel is painted onto white, so transparent pixels turn white and
// partly transparent ones are blended with white. Other pictures are only converted to 8-bit RGB.
std::unique_ptr<TPdfStream> CreateFlateImage(const TPdfXref* xref, const QImage& bitmap,
                                             std::optional<std::uint32_t> transparent) {
  if (bitmap.isNull()) throw EPdfInvalidImageFormat("only 8 bit color image is allowed.");
  QImage rgb;
  if (bitmap.hasAlphaChannel()) {
    QImage onWhite(bitmap.size(), QImage::Format_RGB888);
    onWhite.fill(Qt::white);
    QPainter painter(&onWhite);
    painter.drawImage(0, 0, bitmap);
    painter.end();
    rgb = std::move(onWhite);
  } else {
    rgb = bitmap.convertToFormat(QImage::Format_RGB888);
  }
  std::string pixels;
  const auto row = static_cast<std::size_t>(rgb.width()) * 3;
  pixels.reserve(row * static_cast<std::size_t>(rgb.height()));
  for (int y = 0; y < rgb.height(); ++y) pixels.append(reinterpret_cast<const char*>(rgb.constScanLine(y)), row);
  auto image = NewImageStream(xref);
  image->Attributes().AddItem("ColorSpace", std::make_unique<TPdfName>("DeviceRGB"));
  AddSize(*image, rgb.width(), rgb.height());
  if (transparent) {
    const auto c = *transparent;
    // Red is the low byte: 0x00FF8000 gives r 0, g 0x80 = 128 and b 0xFF = 255. The colour-key
    // Mask gives each component a minimum and a maximum that are equal, so only that exact colour
    // is masked.
    const std::int32_t r = c & 0xFF, g = (c >> 8) & 0xFF, b = (c >> 16) & 0xFF;
    image->Attributes().AddItem("Mask", TPdfArray::CreateNumArray(xref, {r, r, g, g, b, b}));
  }
  image->SetDeflated(pixels);
  return image;
}

// "Pdf-Jpeg" encodes the bitmap as JPEG in memory with Qt and then reads that output like any JPEG
// file, so a failed encode and an unreadable frame both throw.
std::unique_ptr<TPdfStream> CreatePdfImage(const TPdfXref* xref, const QImage& bitmap, const std::string& alias) {
  if (alias == "Pdf-Bitmap") return CreateBitmapImage(xref, bitmap);
  if (alias == "Pdf-Jpeg") {
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    if (!bitmap.save(&buffer, "JPEG")) throw EPdfInvalidValue("only jpeg image is allowed.");
    return CreateJpegImage(xref, jpeg.toStdString());
  }
  throw EPdfError("AddImage --InvalidImageClassName:" + alias);
}

}  // namespace qm::pdf
