#include "print/text_fit.h"

#include <gtest/gtest.h>

#include "print/page_canvas.h"

// The rule on its own, then through the canvas on a page laid out at 254 dpi (ten dots
// a millimetre; a 10-point cell is 35 dots high, a single byte 17.5 dots wide).

namespace qm {
namespace {

// Fixed pitch: one unit a byte at size 1, as the page images measure.
const TextMeasure kBytes{[](std::string_view t, double size) { return static_cast<double>(t.size()) * size; },
                         CharEndsUtf8, 1};

TEST(TextFit, TheStepsComeInOrderCondenseThenSmallerThenCut) {
  // Fits: untouched.
  TextFit fit = FitText("abcdefghij", 10, 100, false, kBytes);
  EXPECT_EQ(fit.text, "abcdefghij");
  EXPECT_EQ(fit.size, 10);
  EXPECT_EQ(fit.scalePercent, 100);
  EXPECT_FALSE(fit.Changed(10));

  // 100 wide in 75: condensed to 75 %, same size.
  fit = FitText("abcdefghij", 10, 75, false, kBytes);
  EXPECT_EQ(fit.scalePercent, 75);
  EXPECT_EQ(fit.size, 10);
  EXPECT_FALSE(fit.cut);
  EXPECT_TRUE(fit.Changed(10));

  // Exactly at the narrowest lettering: 60 % of 100.
  fit = FitText("abcdefghij", 10, 60, false, kBytes);
  EXPECT_EQ(fit.scalePercent, 60);
  EXPECT_EQ(fit.size, 10);

  // 100 wide in 50: 60 % is not enough, so the size drops to 8 (80 × 60 % = 48), and
  // the lettering widens again as far as the room allows (50 / 80 = 62 %).
  fit = FitText("abcdefghij", 10, 50, false, kBytes);
  EXPECT_EQ(fit.size, 8);
  EXPECT_EQ(fit.scalePercent, 62);
  EXPECT_EQ(fit.text, "abcdefghij");

  // Not even at 7 (70 %) and 60 %: 7 × 0.6 = 4.2 a byte, 9 bytes in 40, three of them
  // the "…" that says text is missing.
  fit = FitText("abcdefghij", 10, 40, false, kBytes);
  EXPECT_EQ(fit.size, 7);
  EXPECT_EQ(fit.scalePercent, 60);
  EXPECT_TRUE(fit.cut);
  EXPECT_EQ(fit.text, "abcdef…");
  EXPECT_FALSE(fit.TwoLines());
}

TEST(TextFit, FiguresAreNeverCutAndCutsKeepWholeCharacters) {
  const TextFit figure = FitText("18,827,160,322.5", 10, 20, true, kBytes);
  EXPECT_EQ(figure.text, "18,827,160,322.5");
  EXPECT_FALSE(figure.cut);
  EXPECT_EQ(figure.size, 7);
  EXPECT_EQ(figure.scalePercent, kMinScalePercent);

  // Three bytes a character in UTF-8: a cut never leaves part of one.
  const TextFit kanji = FitText("見積書見積書", 10, 40, false, kBytes);
  EXPECT_TRUE(kanji.cut);
  EXPECT_EQ(kanji.text, "見積…");  // 9 bytes × 4.2 = 37.8; three characters and the mark would be 50.4
  // Room for nothing: nothing is left, and no byte of a character either.
  EXPECT_EQ(FitText("見積書", 10, 2, false, kBytes).text, "");
}

// Two lines: each byte one unit at size 1; a cell 20 high offers two lines of 10.
TEST(TextFit, ATextTooLongForOneLineTakesTwoBeforeItShrinks) {
  // 30 bytes at 10 into 100: 60 % gives 180, too wide; two lines of 15 bytes, each 150
  // wide, condensed to 66 %.
  const std::string text = "abcdefghijklmnopqrstuvwxyz0123";
  TextFit fit = FitText(text, 10, 100, false, kBytes, 20);
  ASSERT_TRUE(fit.TwoLines());
  EXPECT_EQ(fit.text + fit.second, text);
  EXPECT_EQ(fit.text, "abcdefghijklmno");
  EXPECT_EQ(fit.size, 10);
  EXPECT_EQ(fit.scalePercent, 66);
  EXPECT_EQ(fit.secondScalePercent, 66);
  EXPECT_FALSE(fit.cut);

  // A text that fits on one line condensed stays on one line, whatever the height.
  fit = FitText("abcdefghij", 10, 75, false, kBytes, 20);
  EXPECT_FALSE(fit.TwoLines());
  EXPECT_EQ(fit.scalePercent, 75);

  // A cell of 15 gives lines of 7.5; 40 bytes need 7 × 0.6 × 20 = 84 a line in 100: at 7.
  fit = FitText(std::string(40, 'x'), 10, 100, false, kBytes, 15);
  ASSERT_TRUE(fit.TwoLines());
  EXPECT_EQ(fit.size, 7.5);
  EXPECT_EQ(fit.text.size() + fit.second.size(), 40u);

  // Past the two-line floor (70 % of 7.5 is 5.25 → 5.5 on the whole-step grid): cut, and
  // the second line ends in the mark.
  fit = FitText(std::string(200, 'x'), 10, 100, false, kBytes, 15);
  ASSERT_TRUE(fit.TwoLines());
  EXPECT_TRUE(fit.cut);
  EXPECT_TRUE(fit.second.ends_with("…"));
  EXPECT_LE(fit.size * 0.6 * static_cast<double>(fit.second.size()), 100);
  EXPECT_LE(fit.size * 0.6 * static_cast<double>(fit.text.size()), 100);
}

TEST(TextFit, TwoLinesNeedRoomAndFiguresNeverSplit) {
  // Lines under 45 % of the size are not offered: a cell of 8 for 10-point text.
  EXPECT_EQ(TwoLineSize(10, 8), 0);
  EXPECT_EQ(TwoLineSize(10, 9), 4.5);
  EXPECT_EQ(TwoLineSize(10, 40), 10);  // never larger than the text was meant
  EXPECT_FALSE(FitText(std::string(30, 'x'), 10, 100, false, kBytes, 8).TwoLines());

  const TextFit figure = FitText("18,827,160,322.5", 10, 20, true, kBytes, 20);
  EXPECT_FALSE(figure.TwoLines());
  EXPECT_EQ(figure.text, "18,827,160,322.5");

  // Two small lines come after one smaller line: each line would be 5 (50 %), so 30
  // bytes try one line at 9, 8, 7 first (7 × 0.6 × 30 = 126 > 100), and then two.
  TextFit fit = FitText(std::string(22, 'x'), 10, 100, false, kBytes, 10);
  EXPECT_FALSE(fit.TwoLines());  // 22 × 7 × 0.6 = 92.4 fits at 7 on one line
  EXPECT_EQ(fit.size, 7);
  fit = FitText(std::string(30, 'x'), 10, 100, false, kBytes, 10);
  EXPECT_TRUE(fit.TwoLines());
  EXPECT_EQ(fit.size, 5);
}

// Whatever its length, a text is either whole on one or two lines, or cut with the mark
// at its end; no line leaves the cell, and no character is lost when it fits in two.
TEST(TextFit, NoCharacterOfATextThatFitsInTwoLinesIsLost) {
  const std::string unit = "付帯部塗装（雨樋）";
  const TextMeasure utf8{[](std::string_view t, double size) {
                           double w = 0;
                           for (std::size_t i = 0; i < t.size();) {
                             const auto b = static_cast<unsigned char>(t[i]);
                             const std::size_t n = b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
                             w += (n == 1 ? 0.5 : 1.0) * size;
                             i += n;
                           }
                           return w;
                         },
                         CharEndsUtf8, 0.5};
  const double room = 110, size = 10, lineRoom = 13;
  std::string text;
  for (int chars = 1; chars <= 120; ++chars) {
    text += unit.substr(static_cast<std::size_t>((chars - 1) % 9) * 3, 3);
    const TextFit fit = FitText(text, size, room, false, utf8, lineRoom);
    const double lineSize = TwoLineSize(size, lineRoom);  // 6.5, then 6, 5.5 and 5 (70 % is 4.55)
    ASSERT_EQ(lineSize, 6.5);
    // Two lines at the smallest size at the narrowest lettering hold this many units, less
    // what a split at a character boundary may leave unused.
    const double capacity = 2 * room / (5.0 * kMinScalePercent / 100);
    for (const auto& [line, percent] : {std::pair{fit.text, fit.scalePercent}, std::pair{fit.second, fit.secondScalePercent}})
      EXPECT_LE(utf8.width(line, fit.size) * percent / 100, room + 1e-6) << chars;
    if (fit.cut) {
      EXPECT_TRUE((fit.TwoLines() ? fit.second : fit.text).ends_with("…")) << chars;
      EXPECT_GT(utf8.width(text, 1), capacity - 2) << chars;
    } else {
      EXPECT_EQ(fit.text + fit.second, text) << chars;
    }
  }
}

TEST(TextFit, FiguresAreTheAmountsNotTheTexts) {
  for (const char* figure : {"1", "18,827,160,322.5", "-1,000", "￥35,000※", "￥3,181-", "10%", " 1,234 "})
    EXPECT_TRUE(IsFigure(figure)) << figure;
  for (const char* text : {"", "  ", "￥", "No.1", "消費税(10%)", "1式", "12A", "( 1 / 2 )"})
    EXPECT_FALSE(IsFigure(text)) << text;
}

TEST(TextFit, CharacterEndsInBothEncodings) {
  EXPECT_EQ(CharEndsUtf8("a見b"), (std::vector<std::size_t>{1, 4, 5}));
  EXPECT_EQ(CharEndsUtf8(""), std::vector<std::size_t>{});
  // Shift-JIS: 0x8C 0xA9 is one character, 0xB1 (half-width katakana) one byte, and a
  // lead byte at the very end stands alone.
  EXPECT_EQ(CharEndsSjis("a\x8C\xA9\xB1\x82"), (std::vector<std::size_t>{1, 3, 4, 5}));
}

class CanvasFitTest : public ::testing::Test {
 protected:
  CanvasFitTest() : geometry_(A4Page(254, 254, false)), page_(BlankPage(geometry_)), canvas_(page_, geometry_) {}

  const PageOp& Last() const { return page_.Ops().back(); }

  PageGeometry geometry_;
  PageImage page_;
  Canvas canvas_;
};

TEST_F(CanvasFitTest, ATextThatFitsIsRecordedAsBeforeWithItsCell) {
  canvas_.TextIn(10, 300, 400, "見積", canvas_.CellMm(30, 40));
  EXPECT_EQ(page_.Describe(), "text 300,400 h=35 #000000 \"見積\"\n");
  EXPECT_EQ(Last().cellLeft, 300);
  EXPECT_EQ(Last().cellRight, 400);
  EXPECT_FALSE(Last().fitted);
  // The size asked for stays set, as a plain text leaves it.
  EXPECT_EQ(Last().fontHeight, 35);
}

TEST_F(CanvasFitTest, EachAlignmentKeepsItsEndAndStaysInTheCell) {
  const std::string text = "あいうえお";  // 175 dots at 10 points
  // Left: condensed to the 150 dots from the text's start.
  canvas_.TextIn(10, 300, 0, text, canvas_.CellMm(30, 45));
  EXPECT_EQ(page_.Describe(), "text 300,0 h=35 #000000 \"あいうえお\" fit=85% cell=300-450\n");
  // Right: the right end stays at 450.
  page_.Clear();
  canvas_.TextIn(10, 450 - 175, 0, text, canvas_.CellMm(30, 45, TextAlign::Right));
  EXPECT_EQ(Last().from.x() + PageImage::DrawnWidth(Last()), 450);
  EXPECT_EQ(Last().scalePercent, 85);
  // Centred: about the cell's middle.
  page_.Clear();
  canvas_.TextIn(10, 375 - 87, 0, text, canvas_.CellMm(30, 45, TextAlign::Centre));
  EXPECT_GE(Last().from.x(), 300);
  EXPECT_LE(Last().from.x() + PageImage::DrawnWidth(Last()), 450);
  EXPECT_NEAR(Last().from.x() + PageImage::DrawnWidth(Last()) / 2.0, 375, 1);
}

TEST_F(CanvasFitTest, SmallerLetteringIsCentredOnItsLineAndCutTextsSaySo) {
  // 40 full-width characters (1400 dots) into 300: 10 points → 25 dots (70 %), 60 %.
  const std::string text(40 * 3, 'x');
  std::string kanji;
  for (int i = 0; i < 40; ++i) kanji += "字";
  canvas_.TextIn(10, 100, 200, kanji, canvas_.CellMm(10, 40));
  const PageOp& op = Last();
  EXPECT_TRUE(op.fitted);
  EXPECT_TRUE(op.cut);
  EXPECT_EQ(op.fontHeight, 25);
  EXPECT_EQ(op.from.y(), 200 + (35 - 25) / 2);
  EXPECT_LE(op.from.x() + PageImage::DrawnWidth(op), 400);
  EXPECT_EQ(op.text.size() % 3, 0u);
  EXPECT_NE(page_.Describe().find(" fit=60% cell=100-400 cut\n"), std::string::npos);
}

TEST_F(CanvasFitTest, ACellWithHeightTakesALongTextOnTwoLinesAboutItsMiddle) {
  // 20 full-width characters (700 dots) into 300 dots, a cell 60 dots high: two lines of
  // 30-dot lettering, ten characters (300 dots) each, placed about the cell's middle.
  std::string kanji;
  for (int i = 0; i < 20; ++i) kanji += "字";
  TextCell cell = canvas_.CellMm(10, 40);
  cell.top = 200;
  cell.bottom = 260;
  const std::size_t before = page_.Ops().size();
  canvas_.TextIn(10, 100, 210, kanji, cell);
  ASSERT_EQ(page_.Ops().size(), before + 2);
  const PageOp& first = page_.Ops()[page_.Ops().size() - 2];
  const PageOp& second = Last();
  EXPECT_EQ(first.fontHeight, 30);
  EXPECT_EQ(first.from.y(), 200);
  EXPECT_EQ(second.from.y(), 230);
  EXPECT_EQ(first.from.x(), 100);
  EXPECT_EQ(second.from.x(), 100);
  EXPECT_EQ(first.text + second.text, kanji);
  EXPECT_FALSE(first.cut || second.cut);
  for (const PageOp* op : {&first, &second}) EXPECT_LE(op->from.x() + PageImage::DrawnWidth(*op), 400);
}

TEST_F(CanvasFitTest, AFigureTooWideAtTheFloorsEndsAtItsCellsRightEdgeWhole) {
  const std::string amount = "9,999,999,999,999,999";  // 21 bytes, 367 dots at 10 points
  canvas_.TextIn(10, 200 - 367, 0, amount, canvas_.CellMm(15, 20, TextAlign::Right, 0.5));
  const PageOp& op = Last();
  EXPECT_EQ(op.text, amount);
  EXPECT_FALSE(op.cut);
  EXPECT_EQ(op.from.x() + PageImage::DrawnWidth(op), 200);
  EXPECT_EQ(op.overrun, 5);
}

TEST_F(CanvasFitTest, PlainTextsKeepToThePrintableWidthOfTheSheet) {
  // 10 mm margins: 100 to 2000 dots on the 2100-dot sheet.
  EXPECT_EQ(canvas_.PrintableLeft(), 100);
  EXPECT_EQ(canvas_.PrintableRight(), 2000);
  canvas_.TextMm(10, 180, 0, "この備考は用紙の右端を越えて長く続きます");
  EXPECT_LE(Last().from.x() + PageImage::DrawnWidth(Last()), 2000);
  EXPECT_TRUE(Last().fitted);
  canvas_.TextCentred(24, 0, std::string(200, 'W'));
  EXPECT_GE(Last().from.x(), 100);
  EXPECT_LE(Last().from.x() + PageImage::DrawnWidth(Last()), 2000);
}

}  // namespace
}  // namespace qm
