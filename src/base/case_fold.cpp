/*
 * Folds single characters through a generated table, which must be sorted by source character for
 * the binary searches. ASCII folds directly, and the range from CJK symbols to the Cyrillic
 * supplement is returned without a lookup.
 */
#include "base/case_fold.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace qm {
namespace {

struct Folding {
  char32_t from, to;
};

constexpr Folding kFoldings[] = {
#include "base/case_fold_table.inc"
};

}  // namespace

char32_t CaseFold(char32_t c) {
  if (c < 0x80) return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c;
  // Nothing from the CJK symbols on to the Cyrillic supplement changes: kana, ideographs.
  if (c >= 0x3000 && c < 0xA640) return c;
  // Finds the first entry not below c; only an exact match folds, and any other character is
  // returned unchanged.
  const auto it = std::lower_bound(std::begin(kFoldings), std::end(kFoldings), c,
                                   [](const Folding& f, char32_t key) { return f.from < key; });
  return it != std::end(kFoldings) && it->from == c ? it->to : c;
}

bool IsFoldedFromOthers(char32_t folded) {
  // Built once on first use; a target several characters fold to appears more than once, which
  // binary_search tolerates.
  static const std::vector<char32_t> targets = [] {
    std::vector<char32_t> all;
    for (const Folding& f : kFoldings) all.push_back(f.to);
    std::sort(all.begin(), all.end());
    return all;
  }();
  return std::binary_search(targets.begin(), targets.end(), folded);
}

}  // namespace qm
