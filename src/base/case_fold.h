#pragma once
// Case folding of single characters as Qt's QString::toCaseFolded does it (simple
// folding, one character to one), from a table generated from Qt itself, so that a
// program that does not load Qt folds typed text alike.
namespace qm {

char32_t CaseFold(char32_t c);

// True when some character other than `folded` itself folds to it.
bool IsFoldedFromOthers(char32_t folded);

}  // namespace qm
