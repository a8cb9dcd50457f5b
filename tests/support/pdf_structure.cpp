/*
 * Checks the bytes of a written PDF against structural rules and returns one message per broken
 * rule and case. Checker reads the file in four passes that must run in order: ScanObjects walks
 * the objects from the header to the xref keyword, CheckXref matches the table and trailer against
 * them, CheckStreams checks lengths and inflates Flate data, and CheckFonts walks the page tree,
 * interprets content streams and checks each shown code against its embedded Type 0 font. Later
 * passes read the objects, offsets, trailer and decoded data the earlier ones store. Broken drops
 * repeated cases and caps each rule's messages.
 */
#include "support/pdf_structure.h"

#include <QString>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <set>
#include <vector>

#include <zlib.h>

#include "support/pdf_syntax.h"

namespace qmtest {
namespace {

// Bounds that stop recursion on deeply nested values and form loops.
constexpr int kMaxNesting = 64;               // arrays and dictionaries within each other
constexpr int kMaxFormDepth = 8;              // forms drawn by forms
constexpr std::size_t kMaxInflated = 64 << 20;  // more than any file of ours holds in a stream
// At most this many messages per rule; the rest are counted in one closing line.
constexpr int kLinesPerRule = 20;

// A value of the file: the direct objects, with references left as they are.
struct Value {
  enum Kind { Null, Bool, Number, String, Name, Array, Dict, Ref } kind = Null;
  double number = 0;
  // Tells 3 from 3.0, which decides whether a number can be an object number, a generation or
  // /Size.
  bool integer = false;
  std::string text;                // string bytes or name
  std::vector<std::string> keys;   // a dictionary's keys, beside their values in `items`
  std::vector<Value> items;        // an array's items or a dictionary's values
  // Only the object number of a reference is kept; its generation is read and dropped.
  long long ref = 0;               // the object a reference names

  // A linear search; with a repeated key the first one wins.
  const Value* Get(std::string_view key) const {
    if (kind != Dict) return nullptr;
    for (std::size_t i = 0; i < keys.size(); ++i)
      if (keys[i] == key) return &items[i];
    return nullptr;
  }
};

std::optional<long long> IntOf(const Value* v) {
  // Only an integral number no larger than 1e15 in size converts, so the cast cannot overflow; a
  // null pointer or any other value gives nothing.
  if (!v || v->kind != Value::Number || !v->integer || std::fabs(v->number) > 1e15) return std::nullopt;
  return static_cast<long long>(v->number);
}

// An integer from 0 up to below one billion, what an object number, generation or offset may be
// here.
bool IsIndex(const PdfToken& t) { return t.kind == PdfToken::Number && t.integer && t.number >= 0 && t.number < 1e9; }

// Reads values from a lexer; false for anything that is not a value.
class ValueParser {
 public:
  explicit ValueParser(PdfLexer& lexer) : lex_(lexer) {}
  bool Parse(Value& out) { return From(lex_.Next(), out, 0); }

 private:
  bool From(const PdfToken& t, Value& out, int depth) {
    if (depth > kMaxNesting) return false;
    switch (t.kind) {
      case PdfToken::Number: {
        out.kind = Value::Number;
        out.number = t.number;
        out.integer = t.integer;
        if (!IsIndex(t)) return true;
        // "n g R" is a reference; anything else leaves the number alone.
        const std::size_t after = lex_.Position();
        const PdfToken g = lex_.Next();
        if (IsIndex(g)) {
          if (lex_.Next().Is(PdfToken::Keyword, "R")) {
            out.kind = Value::Ref;
            out.ref = static_cast<long long>(t.number);
            return true;
          }
        }
        lex_.Seek(after);
        return true;
      }
      case PdfToken::Name: out.kind = Value::Name; out.text = t.text; return true;
      case PdfToken::String: out.kind = Value::String; out.text = t.text; return true;
      case PdfToken::Keyword:
        if (t.text == "true" || t.text == "false") {
          out.kind = Value::Bool;
          out.number = t.text == "true";
          return true;
        }
        // Any other keyword fails except null, which leaves kind Null.
        out.kind = Value::Null;
        return t.text == "null";
      case PdfToken::Delimiter:
        if (t.text == "[") {
          out.kind = Value::Array;
          for (PdfToken next = lex_.Next(); !next.Is(PdfToken::Delimiter, "]"); next = lex_.Next()) {
            // Running out of tokens before ] fails the whole value.
            if (next.kind == PdfToken::End) return false;
            out.items.emplace_back();
            if (!From(next, out.items.back(), depth + 1)) return false;
          }
          return true;
        }
        if (t.text == "<<") {
          out.kind = Value::Dict;
          for (PdfToken key = lex_.Next(); !key.Is(PdfToken::Delimiter, ">>"); key = lex_.Next()) {
            // Keys must be names; a key with no value fails, because >> is not a value.
            if (key.kind != PdfToken::Name) return false;
            out.keys.push_back(key.text);
            out.items.emplace_back();
            if (!From(lex_.Next(), out.items.back(), depth + 1)) return false;
          }
          return true;
        }
        return false;
      case PdfToken::End: return false;
    }
    return false;
  }
  PdfLexer& lex_;
};

// An indirect object as it lies in the file.
struct Object {
  long long number = 0, generation = 0;
  std::size_t offset = 0;  // where "n g obj" starts
  Value value;
  bool stream = false;
  std::size_t dataBegin = 0, dataEnd = 0;  // between the line ends around the stream's data
  // Set when CR LF precedes endstream; a /Length one more than the data then means the CR belongs
  // to the data.
  bool crlfBeforeEnd = false;               // whose CR may be the data's last byte
  std::optional<std::string> decoded;       // when every filter is known and works
};

// Uppercase hex in angle brackets, as PDF writes strings: the bytes 0x01 0xAB give <01AB>.
std::string HexOf(std::string_view bytes) {
  std::string out = "<";
  char buf[4];
  for (const char c : bytes) {
    std::snprintf(buf, sizeof buf, "%02X", static_cast<unsigned char>(c));
    out += buf;
  }
  return out + ">";
}

// Big-endian value of up to four bytes: <0102> is 258. Codes of different lengths compare
// meaningfully only after Holds has checked the length.
std::uint32_t CodeValue(std::string_view bytes) {
  std::uint32_t v = 0;
  for (const char c : bytes) v = v << 8 | static_cast<unsigned char>(c);
  return v;
}

// A range of codes of one length, [low, high], with what it maps to (a CID).
struct CodeRange {
  std::string low, high;
  std::uint32_t cid = 0;
  // Compares whole codes as numbers: the range <8140>–<817E> holds <8150> but not the one-byte
  // <81>.
  bool Holds(std::string_view code) const {
    return code.size() == low.size() && CodeValue(low) <= CodeValue(code) && CodeValue(code) <= CodeValue(high);
  }
  // Codespace ranges bound every byte on its own.
  bool HoldsEachByte(std::string_view code) const {
    // Each byte must lie between the low and high bytes at its position: <8140>–<9FFC> holds
    // <8150> but not <81FD>, whose second byte is above FC.
    if (code.size() != low.size()) return false;
    for (std::size_t i = 0; i < code.size(); ++i) {
      const auto b = static_cast<unsigned char>(code[i]);
      if (b < static_cast<unsigned char>(low[i]) || b > static_cast<unsigned char>(high[i])) return false;
    }
    return true;
  }
};

// What the font rules need of an embedded Type 0 font.
struct EmbeddedFont {
  bool checked = false;  // the rules apply and everything they need was read
  std::string name;
  std::vector<CodeRange> codespace, cids, unicode;
  bool identityEncoding = false, identityGlyphs = false, hasUnicode = false;
  // Two bytes per CID, high byte first; the glyph of CID n sits at offset 2n.
  std::string cidToGid;
  // Unset when the font program's maxp table could not be read.
  std::optional<long> glyphCount;
};

// numGlyphs of the 'maxp' table of a TrueType or OpenType font program.
std::optional<long> GlyphCount(std::string_view font) {
  // Walks the 16-byte table records that follow the 12-byte header; numGlyphs is the 16-bit field
  // 4 bytes into maxp. A short file, an unknown version or a record past the end gives nothing.
  const auto at = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(font[i])); };
  const auto u16 = [&](std::size_t i) { return at(i) << 8 | at(i + 1); };
  const auto u32 = [&](std::size_t i) { return u16(i) << 16 | u16(i + 2); };
  if (font.size() < 12) return std::nullopt;
  const std::string_view version = font.substr(0, 4);
  // The TrueType versions 0x00010000 and 'true', and 'OTTO' for OpenType with CFF outlines.
  if (version != std::string_view("\0\1\0\0", 4) && version != "true" && version != "OTTO") return std::nullopt;
  const std::uint32_t tables = u16(4);
  for (std::uint32_t i = 0; i < tables; ++i) {
    const std::size_t record = 12 + 16 * static_cast<std::size_t>(i);
    if (record + 16 > font.size()) return std::nullopt;
    if (font.substr(record, 4) != "maxp") continue;
    const std::size_t offset = u32(record + 8);
    if (offset + 6 > font.size()) return std::nullopt;
    return static_cast<long>(u16(offset + 4));
  }
  return std::nullopt;
}

class Checker {
 public:
  explicit Checker(std::string_view bytes) : s_(bytes) {}

  QStringList Run() {
    // The order matters because each pass reads what the ones before stored; the held-back counts
    // are appended last, one line per capped rule.
    ScanObjects();
    CheckXref();
    CheckStreams();
    CheckFonts();
    for (const auto& [rule, more] : suppressed_)
      broken_ << QString::fromStdString(rule + ": … and " + std::to_string(more) + " more");
    return broken_;
  }

 private:
  // One line per broken rule and case; `key` tells cases apart when the message names
  // more than the case (the page it was first seen on).
  void Broken(const std::string& rule, const std::string& what, const std::string& key = {}) {
    // A case seen before is dropped before it is counted, so repeats do not use up a rule's 20
    // lines; with no key the message itself tells cases apart.
    if (!seen_.insert(rule + '\n' + (key.empty() ? what : key)).second) return;
    if (++lines_[rule] > kLinesPerRule) {
      ++suppressed_[rule];
      return;
    }
    broken_ << QString::fromStdString(rule + ": " + what);
  }

  const Object* Find(long long number) const {
    const auto it = byNumber_.find(number);
    // byNumber_ holds the first definition, so a second object of the same number is never found.
    return it == byNumber_.end() ? nullptr : &objects_[it->second];
  }
  // The object a reference names; null for a direct value.
  const Object* ObjectOf(const Value* v) const { return v && v->kind == Value::Ref ? Find(v->ref) : nullptr; }
  const Value* Resolve(const Value* v) const {
    // Follows chains of references up to 32 hops; a missing object, or a chain still a reference
    // after 32, gives null, so a reference loop ends.
    for (int hops = 0; v && v->kind == Value::Ref && hops < 32; ++hops) {
      const Object* o = Find(v->ref);
      v = o ? &o->value : nullptr;
    }
    return v && v->kind == Value::Ref ? nullptr : v;
  }
  // Resolves both the dictionary and the entry, so either may be a reference.
  const Value* Entry(const Value* dict, std::string_view key) const {
    dict = Resolve(dict);
    return dict ? Resolve(dict->Get(key)) : nullptr;
  }
  std::string NameEntry(const Value* dict, std::string_view key) const {
    const Value* v = Entry(dict, key);
    return v && v->kind == Value::Name ? v->text : std::string();
  }

  // ---- objects, read one after another from the header to the xref table ----

  void ScanObjects() {
    // A wrong header is reported but the scan still runs.
    if (s_.substr(0, 5) != "%PDF-") Broken("syntax", "the file does not start with %PDF-");
    PdfLexer lex(s_);
    // Each round expects n g obj; the loop ends at xref, at the end of the file, or at the first
    // thing that is not an object, keeping every object read before it.
    for (;;) {
      const PdfToken t = lex.Next();
      if (t.kind == PdfToken::End) return Broken("syntax", "the file ends before its xref table");
      if (t.Is(PdfToken::Keyword, "xref")) {
        xrefAt_ = t.begin;
        return;
      }
      const PdfToken g = lex.Next();
      const PdfToken o = lex.Next();
      if (!IsIndex(t) || !IsIndex(g) || !o.Is(PdfToken::Keyword, "obj"))
        return Broken("syntax", "no object starts at offset " + std::to_string(t.begin));
      Object obj;
      obj.number = static_cast<long long>(t.number);
      obj.generation = static_cast<long long>(g.number);
      obj.offset = t.begin;
      const std::string label = "object " + std::to_string(obj.number);
      // The parser shares the lexer, so afterwards the lexer sits just past the object's value.
      if (!ValueParser(lex).Parse(obj.value)) return Broken("syntax", label + " cannot be read");
      const PdfToken end = lex.Next();
      if (end.Is(PdfToken::Keyword, "stream")) {
        if (!ReadStreamData(obj, end.end, lex)) return Broken("syntax", label + ": its stream has no end");
      } else if (!end.Is(PdfToken::Keyword, "endobj")) {
        return Broken("syntax", label + " has no endobj");
      }
      // The duplicate is still stored, but Find reaches only the first.
      if (!byNumber_.emplace(obj.number, objects_.size()).second) Broken("objects", label + " is defined twice");
      objects_.push_back(std::move(obj));
    }
  }

  // The data starts after the line end that follows "stream" and ends before the line
  // end before the "endstream" that "endobj" follows.
  bool ReadStreamData(Object& obj, std::size_t afterKeyword, PdfLexer& lex) {
    std::size_t begin = afterKeyword;
    // The line end after stream may be CR LF or LF; with neither it is reported and the data is
    // taken to start right after the keyword.
    if (s_.substr(begin, 2) == "\r\n") begin += 2;
    else if (s_.substr(begin, 1) == "\n") begin += 1;
    else Broken("syntax", "object " + std::to_string(obj.number) + ": no line end after \"stream\"");
    // The data may itself contain endstream, so a candidate counts only when whitespace or the end
    // of the file follows it and the next token is endobj.
    for (std::size_t k = s_.find("endstream", begin); k != std::string_view::npos; k = s_.find("endstream", k + 1)) {
      if (k + 9 < s_.size() && !IsPdfWhite(s_[k + 9])) continue;
      PdfLexer after(s_, k + 9);
      const PdfToken next = after.Next();
      if (!next.Is(PdfToken::Keyword, "endobj")) continue;
      std::size_t end = k;
      // One line end before endstream is taken off; CR LF is remembered because /Length may count
      // its CR as data.
      if (end >= begin + 2 && s_.substr(end - 2, 2) == "\r\n") {
        end -= 2;
        obj.crlfBeforeEnd = true;
      } else if (end >= begin + 1 && (s_[end - 1] == '\n' || s_[end - 1] == '\r')) {
        end -= 1;
      }
      obj.stream = true;
      obj.dataBegin = begin;
      obj.dataEnd = end;
      // The outer lexer moves past endobj, so ScanObjects does not see it again.
      lex.Seek(next.end);
      return true;
    }
    return false;
  }

  // ---- the cross-reference table and the trailer ----

  struct XrefEntry {
    long long offset = 0, generation = 0;
    char type = 'f';
  };

  void CheckXref() {
    // The last startxref in the file is the one read.
    const std::size_t startxref = s_.rfind("startxref");
    std::optional<std::size_t> pointed;
    if (startxref == std::string_view::npos) {
      Broken("startxref", "the file has no startxref");
    } else {
      PdfLexer lex(s_, startxref + 9);
      const PdfToken at = lex.Next();
      if (IsIndex(at)) pointed = static_cast<std::size_t>(at.number);
      // When the scan found the table, startxref must give exactly its offset; otherwise the
      // offset it gives must at least start with xref.
      const bool ok = pointed && (xrefAt_ ? *pointed == *xrefAt_ : s_.substr(*pointed, 4) == "xref");
      if (!ok)
        Broken("startxref", "startxref gives " + (pointed ? std::to_string(*pointed) : std::string("no offset")) +
                                ", but the xref table starts at " +
                                (xrefAt_ ? std::to_string(*xrefAt_) : std::string("no offset found")));
    }
    // The offset the scan found is preferred; the table is read only if xref stands there.
    const std::optional<std::size_t> table = xrefAt_ ? xrefAt_ : pointed;
    if (!table || s_.substr(*table, 4) != "xref") return;

    std::map<long long, XrefEntry> entries;
    long long count = 0;
    PdfLexer lex(s_, *table + 4);
    for (;;) {
      const PdfToken first = lex.Next();
      if (first.Is(PdfToken::Keyword, "trailer")) break;
      const PdfToken n = lex.Next();
      if (!IsIndex(first) || !IsIndex(n)) return Broken("syntax", "the xref table cannot be read");
      // Entries are fixed 20-byte records read by offset, not by the lexer, starting after the
      // subsection header and any blanks.
      std::size_t at = n.end;
      while (at < s_.size() && (s_[at] == ' ' || s_[at] == '\r' || s_[at] == '\n')) ++at;
      // The entries must fit in what is left of the file: with 400 bytes left, a subsection of 21
      // entries is cut off.
      if (n.number > static_cast<double>((s_.size() - at) / 20)) return Broken("syntax", "the xref table is cut off");
      for (long long i = 0; i < static_cast<long long>(n.number); ++i, at += 20) {
        const std::string_view e = s_.substr(at, 20);
        const long long number = static_cast<long long>(first.number) + i;
        const std::string_view end = e.substr(18, 2);
        bool digits = true;
        // Ten-digit offset, five-digit generation, blanks at 10 and 16, n or f at 17, then a
        // two-byte line end.
        for (const std::size_t k : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 14, 15}) digits = digits && e[k] >= '0' && e[k] <= '9';
        if (!digits || e[10] != ' ' || e[16] != ' ' || (e[17] != 'n' && e[17] != 'f') ||
            (end != " \r" && end != " \n" && end != "\r\n")) {
          Broken("syntax", "the xref entry of object " + std::to_string(number) + " is not a 20-byte entry");
          continue;
        }
        // A number listed again in a later subsection overwrites its entry but is counted again.
        entries[number] = {std::stoll(std::string(e.substr(0, 10))), std::stoll(std::string(e.substr(11, 5))), e[17]};
        ++count;
      }
      // The lexer resumes after the last entry, for the next subsection header or trailer.
      lex.Seek(at);
    }
    if (!ValueParser(lex).Parse(trailer_) || trailer_.kind != Value::Dict)
      return Broken("syntax", "the trailer cannot be read");

    for (const auto& [number, e] : entries) {
      const Object* object = Find(number);
      const std::string label = "object " + std::to_string(number);
      // Entry 0 heads the free list and must be f.
      if (number == 0) {
        if (e.type != 'f') Broken("xref offset", "entry 0 is not free");
        continue;
      }
      if (e.type == 'f') {
        if (object) Broken("xref offset", label + " is in the file, but its entry is free");
        continue;
      }
      const std::string head = std::to_string(number) + " " + std::to_string(e.generation) + " obj";
      const auto at = static_cast<std::size_t>(e.offset);
      // An n entry must land on "n g obj" at a token boundary and at the object the scan found
      // under that number: "5 0 obj" matched inside "15 0 obj" fails because a digit precedes it.
      const bool points = at < s_.size() && s_.substr(at, head.size()) == head && (at == 0 || IsPdfWhite(s_[at - 1])) &&
                          (!object || object->offset == at);
      if (!points)
        Broken("xref offset", "the entry of " + label + " gives " + std::to_string(e.offset) + ", " +
                                  (object ? "but \"" + head + "\" starts at " + std::to_string(object->offset)
                                          : std::string("and no such object is in the file")));
    }

    const std::optional<long long> size = IntOf(Resolve(trailer_.Get("Size")));
    if (!size || *size < 1) return Broken("xref size", "the trailer has no /Size");
    // Every entry read counts, free ones too, so objects 1 to 9 plus entry 0 need /Size 10.
    if (count != *size)
      Broken("xref size", "the xref table has " + std::to_string(count) + " entries, /Size is " + std::to_string(*size));
    // Every number below /Size once (twice is told while reading), none beyond it.
    const long long last = std::min<long long>(*size - 1, static_cast<long long>(objects_.size()) + kLinesPerRule + 1);
    for (long long n = 1; n <= last; ++n)
      if (!Find(n)) Broken("objects", "object " + std::to_string(n) + " is missing");
    for (const Object& o : objects_)
      if (o.number < 1 || o.number >= *size)
        Broken("objects", "object " + std::to_string(o.number) + " lies beyond /Size " + std::to_string(*size));
  }

  // ---- streams ----

  void CheckStreams() {
    for (Object& o : objects_) {
      if (!o.stream) continue;
      const std::string label = "the stream of object " + std::to_string(o.number);
      if (o.value.kind != Value::Dict) {
        Broken("syntax", label + " has no dictionary");
        continue;
      }
      const std::size_t data = o.dataEnd - o.dataBegin;
      const std::optional<long long> length = IntOf(Resolve(o.value.Get("Length")));
      if (!length) {
        Broken("length", label + " has no /Length");
      } else if (o.crlfBeforeEnd && *length == static_cast<long long>(data) + 1) {
        ++o.dataEnd;  // its data ends in CR, and a LF ends the line
      } else if (*length != static_cast<long long>(data)) {
        Broken("length", label + ": /Length " + std::to_string(*length) + ", data " + std::to_string(data) + " bytes");
      }
      // A single name or an array of names; an array item that is no name becomes "?", which
      // matches no known filter.
      std::vector<std::string> filters;
      if (const Value* f = Resolve(o.value.Get("Filter")); f && f->kind == Value::Name) {
        filters.push_back(f->text);
      } else if (f && f->kind == Value::Array) {
        for (const Value& item : f->items)
          if (const Value* name = Resolve(&item)) filters.push_back(name->kind == Value::Name ? name->text : "?");
      }
      const std::string_view raw = s_.substr(o.dataBegin, o.dataEnd - o.dataBegin);
      const Value* parms = Resolve(o.value.Get("DecodeParms"));
      // With no filter the raw bytes are the decoded data.
      if (filters.empty()) {
        o.decoded = std::string(raw);
      } else if (filters[0] == "FlateDecode" || filters[0] == "Fl") {
        std::optional<std::string> inflated = Inflated(raw);
        if (!inflated) Broken("flate", label + " does not inflate");
        else if (filters.size() == 1 && (!parms || parms->kind == Value::Null)) o.decoded = std::move(inflated);
      }
    }
  }

  // ---- the fonts of the text shown ----

  void CheckFonts() {
    const Value* root = Resolve(trailer_.Get("Root"));
    if (!root || root->kind != Value::Dict) {
      // An unreadable trailer was reported already, so only a readable one without a dictionary
      // /Root is reported here.
      if (trailer_.kind == Value::Dict) Broken("syntax", "the trailer's /Root is no dictionary");
      return;
    }
    // Indirect page-tree nodes already visited, so a loop is reported once and not followed; page
    // counts the leaves in tree order.
    std::set<long long> visited;
    int page = 0;
    WalkPages(root->Get("Pages"), nullptr, visited, page, 0);
  }

  void WalkPages(const Value* node, const Value* inherited, std::set<long long>& visited, int& page, int depth) {
    if (node && node->kind == Value::Ref && !visited.insert(node->ref).second)
      return Broken("syntax", "the page tree comes back to object " + std::to_string(node->ref));
    const Value* dict = Resolve(node);
    // A node nested deeper than kMaxNesting is reported as no dictionary.
    if (!dict || dict->kind != Value::Dict || depth > kMaxNesting)
      return Broken("syntax", "a node of the page tree is no dictionary");
    const Value* resources = Entry(dict, "Resources");
    // Resources are inherited down the tree, and a node's own replace them whole.
    if (!resources) resources = inherited;
    // Any node not typed Pages counts as a page.
    if (NameEntry(dict, "Type") == "Pages") {
      const Value* kids = Entry(dict, "Kids");
      if (!kids || kids->kind != Value::Array) return Broken("syntax", "a /Pages node has no /Kids");
      for (const Value& kid : kids->items) WalkPages(&kid, resources, visited, page, depth + 1);
      return;
    }
    ++page;
    std::string content;
    const Value* contents = dict->Get("Contents");
    const Value* list = Resolve(contents);
    std::vector<const Value*> parts;
    // /Contents may be one stream or an array of them; each part is followed by a newline so
    // tokens cannot run together across streams.
    if (list && list->kind == Value::Array) {
      for (const Value& item : list->items) parts.push_back(&item);
    } else if (contents) {
      parts.push_back(contents);
    }
    for (const Value* part : parts) {
      const Object* o = ObjectOf(part);
      if (!o || !o->stream) {
        Broken("syntax", "page " + std::to_string(page) + ": its contents are no stream");
        continue;
      }
      // Parts without decoded data are left out of the text interpreted.
      if (o->decoded) content += *o->decoded + "\n";
    }
    Show(content, resources, page, 0, nullptr);
  }

  // Interprets a content stream as far as the fonts go: Tf in the graphics state (saved
  // by q, restored by Q), the strings of Tj, TJ, ' and ", and the forms drawn by Do.
  void Show(std::string_view content, const Value* resources, int page, int depth, const Value* font) {
    const std::string where = "page " + std::to_string(page);
    std::vector<const Value*> saved;
    std::vector<PdfToken> operands;
    std::vector<std::string> arrayStrings;  // the strings of the last array operand
    PdfLexer lex(content);
    for (PdfToken t = lex.Next(); t.kind != PdfToken::End; t = lex.Next()) {
      // An array or dictionary operand is skipped as one token; only an array's strings are kept,
      // for TJ. Nested openers of the same kind are counted so the matching closer ends it.
      if (t.Is(PdfToken::Delimiter, "[") || t.Is(PdfToken::Delimiter, "<<")) {
        const std::string close = t.text == "[" ? "]" : ">>";
        arrayStrings.clear();
        int open = 1;
        for (PdfToken in = lex.Next(); in.kind != PdfToken::End; in = lex.Next()) {
          if (in.Is(PdfToken::Delimiter, t.text)) ++open;
          if (in.Is(PdfToken::Delimiter, close) && --open == 0) break;
          if (in.kind == PdfToken::String) arrayStrings.push_back(in.text);
        }
        operands.push_back(t);
        continue;
      }
      if (t.kind != PdfToken::Keyword) {
        operands.push_back(std::move(t));
        continue;
      }
      const std::string& op = t.text;
      // Counts from the end and checks the kind: in /F1 12 Tf, operand(2, Name) is /F1.
      const auto operand = [&](std::size_t fromEnd, PdfToken::Kind kind) -> const PdfToken* {
        if (operands.size() < fromEnd) return nullptr;
        const PdfToken& o = operands[operands.size() - fromEnd];
        return o.kind == kind ? &o : nullptr;
      };
      if (op == "q") {
        // The font is the only state saved here; a Q with nothing saved keeps the current font.
        saved.push_back(font);
      } else if (op == "Q") {
        if (!saved.empty()) {
          font = saved.back();
          saved.pop_back();
        }
      } else if (op == "Tf") {
        const PdfToken* name = operand(2, PdfToken::Name);
        // The font must be in the current resources' Font dictionary; otherwise it stays null and
        // later strings are reported as shown with no font.
        font = name ? Entry(Entry(resources, "Font"), name->text) : nullptr;
        if (!font || font->kind != Value::Dict) {
          font = nullptr;
          Broken("syntax", where + ": a font that its resources do not hold is selected");
        }
      } else if (op == "Tj" || op == "'") {
        if (const PdfToken* s = operand(1, PdfToken::String)) ShowString(font, s->text, where);
      } else if (op == "\"") {
        if (const PdfToken* s = operand(1, PdfToken::String)) ShowString(font, s->text, where);
      } else if (op == "TJ") {
        for (const std::string& s : arrayStrings) ShowString(font, s, where);
      } else if (op == "Do") {
        if (const PdfToken* name = operand(1, PdfToken::Name)) DrawForm(name->text, resources, page, depth, font);
      } else if (op == "ID") {
        // Inline image data runs to the EI that stands alone.
        std::size_t k = lex.Position();
        // Inline image data may hold any bytes, so the lexer skips to the first EI with whitespace
        // before it and whitespace or the end after it; with none the rest of the stream is
        // skipped.
        while ((k = content.find("EI", k + 1)) != std::string_view::npos)
          if (IsPdfWhite(content[k - 1]) && (k + 2 >= content.size() || IsPdfWhite(content[k + 2]))) break;
        lex.Seek(k == std::string_view::npos ? content.size() : k + 2);
      }
      // Operands are dropped after every operator, used or not.
      operands.clear();
    }
  }

  void DrawForm(const std::string& name, const Value* resources, int page, int depth, const Value* font) {
    const Value* xobjects = Entry(resources, "XObject");
    const Object* form = ObjectOf(xobjects ? xobjects->Get(name) : nullptr);
    // Only Form XObjects with decoded data are entered; images and undecodable forms are passed
    // by.
    if (!form || !form->stream || !form->decoded || NameEntry(&form->value, "Subtype") != "Form") return;
    // Each form is interpreted once per font it starts with, and at most kMaxFormDepth forms deep,
    // so forms that draw each other end.
    if (depth >= kMaxFormDepth || !formsShown_.emplace(form->number, font).second) return;
    const Value* own = Entry(&form->value, "Resources");
    // A form's own resources replace the page's; without them the caller's serve.
    Show(*form->decoded, own ? own : resources, page, depth + 1, font);
  }

  void ShowString(const Value* font, const std::string& bytes, const std::string& where) {
    if (!font) return Broken("syntax", where + ": text is shown with no font selected");
    const EmbeddedFont& f = FontOf(font);
    // Fonts outside the rules, or whose data could not all be read, are not checked further.
    if (!f.checked) return;
    std::size_t i = 0;
    while (i < bytes.size()) {
      std::size_t n = 0;
      // The shortest length from 1 to 4 bytes that some codespace range holds byte by byte is
      // taken: with <00>–<80> and <8140>–<9FFC>, the bytes 41 81 50 give the codes <41> and
      // <8150>.
      for (std::size_t len = 1; len <= 4 && n == 0 && i + len <= bytes.size(); ++len)
        for (const CodeRange& r : f.codespace)
          if (r.HoldsEachByte(std::string_view(bytes).substr(i, len))) n = len;
      // A byte that starts no code is reported once per font and byte and skipped, so the rest of
      // the string is still read.
      if (n == 0) {
        const std::string b = HexOf(bytes.substr(i, 1));
        Broken("codespace", f.name + ": byte " + b + " shown on " + where + " starts no code of its encoding",
               f.name + b);
        ++i;
        continue;
      }
      const std::string code = bytes.substr(i, n);
      i += n;
      CheckCode(f, code, where);
    }
  }

  void CheckCode(const EmbeddedFont& f, const std::string& code, const std::string& where) {
    const std::string hex = HexOf(code);
    const std::string shown = f.name + ": code " + hex + " (first on " + where + ")";
    std::optional<std::uint32_t> cid;
    // An identity encoding makes the CID the code's value; otherwise the first cid range holding
    // the code gives its start CID plus the offset: <8140>–<817E> from CID 633 maps <8142> to 635.
    if (f.identityEncoding) cid = CodeValue(code);
    for (const CodeRange& r : f.cids)
      if (!cid && r.Holds(code)) cid = r.cid + (CodeValue(code) - CodeValue(r.low));
    std::uint32_t glyph = 0;
    // Identity glyphs: the glyph is the CID; otherwise two bytes at 2×CID in the map, and a CID
    // past the map's end leaves glyph 0.
    if (cid && f.identityGlyphs) glyph = *cid;
    else if (cid && 2 * static_cast<std::size_t>(*cid) + 1 < f.cidToGid.size())
      glyph = static_cast<unsigned char>(f.cidToGid[2 * *cid]) << 8 | static_cast<unsigned char>(f.cidToGid[2 * *cid + 1]);
    // Glyph 0 is .notdef, so a code that lands there, or has no CID, is reported, as is a glyph at
    // or beyond the font program's count.
    if (glyph == 0)
      Broken("glyph", shown + (cid ? " has glyph 0 in the CIDToGIDMap" : " has no CID in the encoding"), f.name + hex);
    else if (f.glyphCount && glyph >= static_cast<std::uint32_t>(*f.glyphCount))
      Broken("glyph", shown + " has glyph " + std::to_string(glyph) + ", but the font program has " +
                          std::to_string(*f.glyphCount) + " glyphs", f.name + hex);
    // A font with no readable ToUnicode was reported once in ReadFont.
    if (!f.hasUnicode) return;
    bool mapped = false;
    for (const CodeRange& r : f.unicode) mapped = mapped || r.Holds(code);
    if (!mapped) Broken("tounicode", shown + " is not in the ToUnicode map", f.name + hex);
  }

  const EmbeddedFont& FontOf(const Value* font) {
    // Each font dictionary is read once, keyed by its address, which stays valid because objects_
    // no longer changes size after ScanObjects.
    const auto [it, made] = fonts_.try_emplace(font);
    if (made) ReadFont(*font, it->second);
    return it->second;
  }

  // The rules apply to Type 0 fonts whose descendant carries a font program.
  void ReadFont(const Value& font, EmbeddedFont& f) {
    f.name = NameEntry(&font, "BaseFont");
    if (f.name.empty()) f.name = "(unnamed font)";
    // Anything but a Type 0 font leaves checked false, so its strings go unchecked.
    if (NameEntry(&font, "Subtype") != "Type0") return;
    const Value* descendants = Entry(&font, "DescendantFonts");
    const Value* cidFont = descendants && descendants->kind == Value::Array && !descendants->items.empty()
                               ? Resolve(&descendants->items[0])
                               : nullptr;
    const Value* descriptor = Entry(cidFont, "FontDescriptor");
    // FontFile2 holds a TrueType program, FontFile3 a compact or OpenType one.
    const Value* program = descriptor ? descriptor->Get("FontFile2") : nullptr;
    if (descriptor && !program) program = descriptor->Get("FontFile3");
    if (!program) return;  // a font the reader supplies

    const Object* file = ObjectOf(program);
    if (file && file->decoded) f.glyphCount = GlyphCount(*file->decoded);
    // A glyph count that cannot be read is reported, but the other checks go on.
    if (!f.glyphCount) Broken("glyph", f.name + ": the glyph count of its font program cannot be read");

    const Value* map = Resolve(cidFont->Get("CIDToGIDMap"));
    // No CIDToGIDMap, or /Identity, means the glyph number is the CID.
    if (!map || (map->kind == Value::Name && map->text == "Identity")) {
      f.identityGlyphs = true;
    } else if (const Object* o = ObjectOf(cidFont->Get("CIDToGIDMap")); o && o->decoded) {
      f.cidToGid = *o->decoded;
    } else {
      return Broken("glyph", f.name + ": its CIDToGIDMap cannot be read");
    }

    const Value* encoding = font.Get("Encoding");
    const Value* encodingValue = Resolve(encoding);
    if (encodingValue && encodingValue->kind == Value::Name) {
      if (encodingValue->text != "Identity-H" && encodingValue->text != "Identity-V") return;  // a predefined CMap
      f.identityEncoding = true;
      // An identity encoding takes every two-byte code.
      f.codespace.push_back({std::string(2, '\0'), std::string(2, '\xFF'), 0});
    } else if (const Object* o = ObjectOf(encoding); o && o->decoded) {
      if (!ReadCMap(*o->decoded, f.codespace, f.cids, false))
        return Broken("syntax", f.name + ": its encoding CMap cannot be read");
    } else {
      return Broken("syntax", f.name + ": its encoding cannot be read");
    }
    // With no codespace no code could be split, so the font stays unchecked.
    if (f.codespace.empty()) return Broken("codespace", f.name + ": its encoding has no codespace");

    if (const Object* o = ObjectOf(font.Get("ToUnicode")); o && o->decoded) {
      std::vector<CodeRange> ignored;
      if (!ReadCMap(*o->decoded, ignored, f.unicode, true))
        Broken("syntax", f.name + ": its ToUnicode CMap cannot be read");
      // hasUnicode is set whether or not the CMap could be read; ranges read before a failure are
      // kept.
      f.hasUnicode = true;
    } else {
      Broken("tounicode", f.name + " has no ToUnicode map that can be read");
    }
    f.checked = true;
  }

  // The codespace and the mappings of a CMap: cidrange and cidchar of an encoding, or
  // bfrange and bfchar of a Unicode map (only which codes they map is kept).
  static bool ReadCMap(std::string_view cmap, std::vector<CodeRange>& codespace, std::vector<CodeRange>& mapped,
                       bool unicode) {
    const std::vector<PdfToken> t = PdfTokens(cmap);
    // A code is a non-empty string of at most four bytes.
    const auto code = [&](std::size_t i) { return i < t.size() && t[i].kind == PdfToken::String && !t[i].text.empty() && t[i].text.size() <= 4; };
    for (std::size_t i = 0; i < t.size(); ++i) {
      if (t[i].kind != PdfToken::Keyword) continue;
      const std::string& op = t[i].text;
      const bool maps = unicode ? op == "beginbfrange" || op == "beginbfchar" : op == "begincidrange" || op == "begincidchar";
      if (op != "begincodespacerange" && !maps) continue;
      const bool range = op.ends_with("range");
      // Dropping "begin" gives the block's end keyword: begincidrange ends with endcidrange.
      const std::string endOp = "end" + op.substr(5);
      std::size_t j = i + 1;
      while (j < t.size() && !t[j].Is(PdfToken::Keyword, endOp)) {
        // A range needs two codes of equal length.
        if (!code(j) || (range && (!code(j + 1) || t[j + 1].text.size() != t[j].text.size()))) return false;
        CodeRange r{t[j].text, range ? t[j + 1].text : t[j].text, 0};
        j += range ? 2 : 1;
        if (op == "begincodespacerange") {
          codespace.push_back(std::move(r));
          continue;
        }
        if (j >= t.size()) return false;
        // A bfrange mapping to an array of strings is skipped to its closing bracket.
        if (t[j].Is(PdfToken::Delimiter, "[")) {  // a bfrange to an array of strings
          while (j < t.size() && !t[j].Is(PdfToken::Delimiter, "]")) ++j;
        } else if (!unicode && !(t[j].kind == PdfToken::Number && t[j].integer && t[j].number >= 0 && t[j].number < 4294967296.0)) {
          return false;
        }
        if (!unicode) r.cid = static_cast<std::uint32_t>(t[j].number);
        mapped.push_back(std::move(r));
        ++j;
      }
      // A block without its end keyword fails the whole CMap.
      if (j >= t.size()) return false;
      // The outer scan resumes at the end keyword.
      i = j;
    }
    return true;
  }

  std::string_view s_;
  std::vector<Object> objects_;
  std::map<long long, std::size_t> byNumber_;  // the first definition of each number
  std::optional<std::size_t> xrefAt_;
  Value trailer_;
  // One entry per font dictionary, read on first use.
  std::map<const Value*, EmbeddedFont> fonts_;
  // Forms already interpreted, with the font they were entered with.
  std::set<std::pair<long long, const Value*>> formsShown_;
  QStringList broken_;
  std::set<std::string> seen_;
  // Messages written and messages held back, per rule.
  std::map<std::string, int> lines_, suppressed_;
};

}  // namespace

// Inflates zlib-format data in 32 KiB chunks. Only a complete stream returns data: output beyond
// kMaxInflated stops the loop before the stream end, and that, data cut off or any zlib error
// gives nothing.
std::optional<std::string> Inflated(std::string_view deflated) {
  z_stream z{};
  if (inflateInit(&z) != Z_OK) return std::nullopt;
  // zlib takes a non-const pointer but only reads through next_in.
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(deflated.data()));
  z.avail_in = static_cast<uInt>(deflated.size());
  std::string out;
  int result = Z_OK;
  char chunk[1 << 15];
  while (result == Z_OK && out.size() <= kMaxInflated) {
    z.next_out = reinterpret_cast<Bytef*>(chunk);
    z.avail_out = sizeof chunk;
    result = inflate(&z, Z_NO_FLUSH);
    out.append(chunk, sizeof chunk - z.avail_out);
    // Z_BUF_ERROR with no input left means the data ended before the stream did, and inflate can
    // make no more progress.
    if (result == Z_BUF_ERROR && z.avail_in == 0) break;  // cut off
  }
  inflateEnd(&z);
  if (result != Z_STREAM_END) return std::nullopt;
  return out;
}

// Checker only views the bytes, so pdfBytes must outlive Run, which returns within this call.
QStringList BrokenPdfStructure(const std::string& pdfBytes) { return Checker(pdfBytes).Run(); }

}  // namespace qmtest
