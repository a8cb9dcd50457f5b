// The case folding the qm front uses without Qt, against Qt's own, over every character.
#include "base/case_fold.h"

#include <QChar>
#include <QString>
#include <gtest/gtest.h>

#include <set>

namespace {

constexpr char32_t kLastCharacter = 0x10FFFF;

TEST(CaseFold, FoldsEveryCharacterAsQtDoes) {
  int differences = 0;
  for (char32_t c = 0; c <= kLastCharacter; ++c) {
    if (qm::CaseFold(c) != QChar::toCaseFolded(c) && ++differences <= 10)
      ADD_FAILURE() << std::hex << "U+" << static_cast<unsigned>(c) << ": " << static_cast<unsigned>(qm::CaseFold(c))
                    << " where Qt folds to " << static_cast<unsigned>(QChar::toCaseFolded(c));
  }
  EXPECT_EQ(differences, 0) << "tools/case_fold_table.cpp writes the table anew";
  // A whole text folds character by character: nothing grows or shrinks.
  const QString text = QString::fromUtf8("ÅΣςßİＡⅠＫKĲ");
  EXPECT_EQ(text.toCaseFolded().size(), text.size());
}

TEST(CaseFold, KnowsWhichCharactersOthersFoldTo) {
  std::set<char32_t> targets;
  for (char32_t c = 0; c <= kLastCharacter; ++c)
    if (QChar::toCaseFolded(c) != c) targets.insert(QChar::toCaseFolded(c));
  for (char32_t c = 0; c <= kLastCharacter; ++c)
    ASSERT_EQ(qm::IsFoldedFromOthers(c), targets.count(c) == 1) << std::hex << "U+" << static_cast<unsigned>(c);
}

}  // namespace
