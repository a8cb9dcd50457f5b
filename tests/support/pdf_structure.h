#pragma once
// The structure of a PDF file checked from its bytes, in process: no reader program is
// run, so the fuzz targets use it too (it needs Qt Core and zlib only).
//
// Each broken rule gives one line that starts with the rule's name:
//   "startxref"    the startxref offset does not point at the xref keyword;
//   "xref offset"  an in-use entry does not point exactly at "N G obj" of its object;
//   "xref size"    the table's entries are not /Size of the trailer;
//   "objects"      object numbers 1 … /Size-1 are not each defined exactly once;
//   "length"       a stream's /Length is not the bytes between the line end after
//                  "stream" and the one before "endstream";
//   "flate"        a FlateDecode stream does not inflate;
//   "codespace"    a string shown in an embedded Type0 font has bytes outside the
//                  codespace of its encoding CMap;
//   "glyph"        a code shown has glyph 0 in the CIDToGIDMap, or a glyph beyond the
//                  font program's glyph count (numGlyphs of 'maxp');
//   "tounicode"    a code shown is not mapped by the font's ToUnicode CMap;
//   "syntax"       something the rules above need cannot be read at all.
// The font rules follow /Pages → /Kids → /Contents and the form XObjects drawn with Do.
#include <QStringList>

#include <optional>
#include <string>
#include <string_view>

namespace qmtest {

QStringList BrokenPdfStructure(const std::string& pdfBytes);

// The bytes of a zlib stream inflated; nullopt when they do not inflate to their end.
std::optional<std::string> Inflated(std::string_view deflated);

}  // namespace qmtest
