#pragma once
// Scanning the bytes of the postal table at the speed of the memory: where a byte string
// occurs, where the line around a place begins and ends, how many lines begin in a
// stretch. A lookup finds its hits and their line numbers with these, without indexing
// every line first. CR and LF end lines; neither is ever part of a Shift-JIS character.
#include <cstddef>
#include <string_view>

namespace qm::postal::scan {

inline bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

// The first place at or after `from` where `needle` (not empty) occurs in `text`, its
// ASCII letters (written in lower case) matching either case when `ignoreAsciiCase`;
// text.size() when there is none.
std::size_t Find(std::string_view text, std::string_view needle, bool ignoreAsciiCase, std::size_t from);

// Where the line holding text[at] (no line end) begins, and where it ends: the place of
// its line end, or text.size().
std::size_t LineStart(std::string_view text, std::size_t at);
std::size_t LineEnd(std::string_view text, std::size_t at);

// How many lines begin at the places [from, to): places that hold no line end and follow
// one or the start of the text. Blank lines begin nowhere.
std::size_t CountLineStarts(std::string_view text, std::size_t from, std::size_t to);

// For tests: scan with the vectors every x86-64 processor has even where wider ones exist.
void UseBaselineVectorsOnly(bool baseline);

}  // namespace qm::postal::scan
