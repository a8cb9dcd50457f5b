/*
 * These tests check the undo stack that DocumentEdits keeps over an estimate document, comparing
 * states by the bytes Serialize writes at a fixed time stamp. Every kind of edit is one step whose
 * undo and redo give back those bytes exactly, also along random runs of steps. Edits that change
 * nothing, refused line operations and changes that throw leave no step and no half-done document.
 * Typing into one field merges into one step under its key until JoinNoMore, and the saved mark
 * decides Modified. Steps share picture bytes with the document, and a step records only the lines
 * it changed.
 */
#include "session/document_edits.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/error.h"
#include "model/line_editing.h"
#include "support/images.h"

using qm::Currency;
using qm::DocumentEdits;
using qm::LineEdit;
using qm::TCalcDecimal;
using qm::TMxEstimateObject;
using qm::TMxEstimateObjectList;

namespace {

// The bytes the document saves as, at a fixed time: what undo must give back exactly.
std::string Bytes(const TMxEstimateObjectList& d) { return d.Serialize("comment", "2026/12/13 10:00"); }

// The width varies so that pictures of different sizes encode to different bytes, as in
// Picture(10) against Picture(200).
qm::TMxPicture Picture(int width) {
  qm::TMxPicture p;
  p.Assign(qm::PictureKind::Png, qmtest::EncodedImage("png", width, 6));
  return p;
}

// A document of 110 lines, 30 of them priced, a subtotal, a picture and a header; the
// subtotal's stored amount is stale, as a file written by another program may have it.
void Fill(TMxEstimateObjectList& d) {
  qm::AddBlankLines(d, 110);
  d.SetTaxRate(Currency::FromYen(10));
  for (int i = 0; i < 30; ++i) {
    TMxEstimateObject& line = d.Items(i);
    line.SetName("外壁塗装 " + std::to_string(i));
    line.SetItemUnit("㎡");
    line.SetNum(Currency::FromYen(i % 5 + 1));
    line.SetPrice(Currency::FromYen(1200 + 10 * i));
    line.SetClassNo(i % 3);
    line.DoCalc();
  }
  d.Items(3).Pic() = Picture(10);
  d.Items(3).SetNote("別紙参照");
  d.Items(12).SetTaxless(true);
  d.DoCalc();
  d.ToSubTotalLine(15);
  d.Items(15).SetTotalPrice(Currency::FromYen(1));  // stale until the next calculation
  d.SetKoujiNameStr("田中様邸 外壁塗装工事");
  d.CustomerInfo().SetCustomerName1("田中 一郎");
}

struct Step {
  const char* name;
  const char* caption;  // the step's name in the menu
  std::function<void(DocumentEdits&, TMxEstimateObjectList&)> run;
};

// Each step acts on the document Fill builds and must change its bytes. The lines are changed on
// copies and handed to SetLine, so the document itself changes only through the edits.
std::vector<Step> Steps() {
  return {
      {"cell value", "単価の入力",
       [](DocumentEdits& e, TMxEstimateObjectList& d) {
         TMxEstimateObject line = d.Items(4);
         line.SetPrice(Currency::FromYen(2400));
         line.DoCalc();
         e.SetLine(4, line, "単価の入力");
       }},
      {"header field", "工事名称の入力",
       [](DocumentEdits& e, TMxEstimateObjectList&) {
         // The trailing 7 is the merge key; later edits with the same key join this step.
         e.Apply("工事名称の入力", [](TMxEstimateObjectList& d) { d.SetKoujiNameStr("山田様邸 屋根塗装"); }, 7);
       }},
      {"calculation", "計算方法の変更",
       [](DocumentEdits& e, TMxEstimateObjectList&) {
         e.SetCalculation(true, TCalcDecimal::cdRoundOff, true, TCalcDecimal::cdRoundUP);
       }},
      {"taxless box", "非課税の変更",
       [](DocumentEdits& e, TMxEstimateObjectList& d) {
         TMxEstimateObject line = d.Items(5);
         line.SetTaxless(true);
         e.SetLine(5, line, "非課税の変更");
       }},
      {"classification", "分類の変更",
       [](DocumentEdits& e, TMxEstimateObjectList& d) {
         TMxEstimateObject line = d.Items(6);
         line.SetClassNo(2);
         e.SetLine(6, line, "分類の変更");
       }},
      {"paste", "貼り付け",
       [](DocumentEdits& e, TMxEstimateObjectList& d) { EXPECT_EQ(e.PasteLine(20, d.Items(3)), LineEdit::Done); }},
      {"move up", "上へ移動", [](DocumentEdits& e, TMxEstimateObjectList&) { EXPECT_EQ(e.MoveLine(10, -1), LineEdit::Done); }},
      {"move down", "下へ移動", [](DocumentEdits& e, TMxEstimateObjectList&) { EXPECT_EQ(e.MoveLine(3, +1), LineEdit::Done); }},
      {"insert", "行挿入", [](DocumentEdits& e, TMxEstimateObjectList&) { EXPECT_EQ(e.InsertBlankLine(2), LineEdit::Done); }},
      {"insert subtotal", "小計挿入",
       [](DocumentEdits& e, TMxEstimateObjectList&) { EXPECT_EQ(e.InsertSubTotalLine(8), LineEdit::Done); }},
      {"delete", "行削除", [](DocumentEdits& e, TMxEstimateObjectList&) { EXPECT_EQ(e.DeleteLine(1), LineEdit::Done); }},
      {"ten rows added", "入力欄を追加", [](DocumentEdits& e, TMxEstimateObjectList&) { e.AddLineBlock(); }},
      {"ten rows removed", "入力欄を削除", [](DocumentEdits& e, TMxEstimateObjectList&) { e.RemoveLineBlock(); }},
      {"picture set", "画像の読込",
       [](DocumentEdits& e, TMxEstimateObjectList&) { e.SetPicture(7, Picture(200), "別紙参照"); }},
      {"picture removed", "画像の削除", [](DocumentEdits& e, TMxEstimateObjectList&) { e.RemovePicture(3); }},
      {"tax rate", "消費税率の変更",
       [](DocumentEdits& e, TMxEstimateObjectList&) { e.SetTaxRate(Currency::FromYen(8)); }},
      {"item chosen", "アイテムの選択",
       [](DocumentEdits& e, TMxEstimateObjectList& d) {
         TMxEstimateObject line = d.Items(40);
         line.SetName("高圧洗浄");
         line.SetItemUnit("㎡");
         line.SetPrice(Currency::FromYen(250));
         line.SetCost(Currency::FromYen(120));
         e.SetLine(40, line, "アイテムの選択");
       }},
  };
}

TEST(DocumentEdits, EveryKindOfStepUndoesAndRedoesToTheSameBytes) {
  for (const Step& step : Steps()) {
    SCOPED_TRACE(step.name);
    TMxEstimateObjectList d;
    Fill(d);
    DocumentEdits edits(d);
    const std::string before = Bytes(d);
    step.run(edits, d);
    const std::string after = Bytes(d);
    // A step that left the bytes unchanged would make the undo checks below pass trivially.
    ASSERT_NE(after, before) << "the step changed nothing";
    ASSERT_EQ(edits.Stack().count(), 1);
    EXPECT_EQ(edits.Stack().undoText().toStdString(), step.caption);
    EXPECT_TRUE(edits.Modified());
    edits.Undo();
    EXPECT_EQ(Bytes(d), before);
    EXPECT_FALSE(edits.Modified());
    edits.Redo();
    EXPECT_EQ(Bytes(d), after);
    // The second undo shows that redo left the step undoable again.
    edits.Undo();
    EXPECT_EQ(Bytes(d), before);
  }
}

TEST(DocumentEdits, RandomRunsOfStepsUndoAndRedoThroughEveryState) {
  const std::vector<Step> steps = Steps();
  for (unsigned seed : {1u, 2u, 3u, 20261213u}) {
    SCOPED_TRACE(seed);
    std::mt19937 random(seed);
    TMxEstimateObjectList d;
    Fill(d);
    DocumentEdits edits(d);
    // states[k] holds the bytes after k recorded steps; states[0] is the document as Fill left it.
    std::vector<std::string> states{Bytes(d)};
    for (int k = 0; k < 40; ++k) {
      // Steps repeat at random, so some become no-ops, such as a second tax rate of 8 or the same
      // price typed again.
      const Step& step = steps[std::uniform_int_distribution<std::size_t>(0, steps.size() - 1)(random)];
      const int count = edits.Stack().count();
      step.run(edits, d);
      // A step that changes nothing (a tax rate set twice) is no step.
      if (edits.Stack().count() == count) {
        ASSERT_EQ(Bytes(d), states.back()) << step.name;
        continue;
      }
      states.push_back(Bytes(d));
    }
    // One stack entry is expected for each recorded change of the bytes.
    ASSERT_EQ(static_cast<std::size_t>(edits.Stack().count()), states.size() - 1);
    // k runs from states.size() - 2 down to 0. With three states, for example, the undos check
    // states[1] and then states[0].
    for (std::size_t k = states.size() - 1; k-- > 0;) {
      edits.Undo();
      ASSERT_EQ(Bytes(d), states[k]) << "undo to state " << k;
    }
    for (std::size_t k = 1; k < states.size(); ++k) {
      edits.Redo();
      ASSERT_EQ(Bytes(d), states[k]) << "redo to state " << k;
    }
  }
}

TEST(DocumentEdits, AChangeThatChangesNothingIsNoStep) {
  TMxEstimateObjectList d;
  Fill(d);
  DocumentEdits edits(d);
  // The line handed back is the line as it stands, so SetLine finds no difference and returns
  // false.
  EXPECT_FALSE(edits.SetLine(4, d.Items(4), "単価の入力"));
  EXPECT_FALSE(edits.Apply("工事名称の入力", [](TMxEstimateObjectList& x) { x.SetKoujiNameStr(x.KoujiNameStr()); }));
  EXPECT_EQ(edits.Stack().count(), 0);
  EXPECT_FALSE(edits.Modified());
  // Refused line operations make no step either.
  EXPECT_EQ(edits.MoveLine(0, -1), LineEdit::CannotMove);
  EXPECT_EQ(edits.DeleteLine(-1), LineEdit::NoCurrentLine);
  EXPECT_EQ(edits.Stack().count(), 0);
}

TEST(DocumentEdits, TypingIntoOneFieldIsOneStepUntilTheFieldIsLeft) {
  TMxEstimateObjectList d;
  Fill(d);
  DocumentEdits edits(d);
  const std::string before = Bytes(d);
  const auto type = [&](const std::string& text, int key) {
    edits.Apply("工事名称の入力", [&](TMxEstimateObjectList& x) { x.SetKoujiNameStr(text); }, key);
  };
  // All three use key 1 and so merge into a single step.
  type("山", 1);
  type("山田", 1);
  type("山田様邸", 1);
  EXPECT_EQ(edits.Stack().count(), 1);
  // Another field is a step of its own.
  edits.Apply("メモの入力", [](TMxEstimateObjectList& x) { x.SetMemoStr("至急"); }, 2);
  EXPECT_EQ(edits.Stack().count(), 2);
  edits.Undo();
  edits.Undo();
  EXPECT_EQ(Bytes(d), before);

  // Typing back to what was there leaves nothing to undo, and the document unmodified.
  edits.Redo();
  edits.Redo();
  edits.Undo();
  edits.Undo();
  const std::string kouji = d.KoujiNameStr();
  type("x", 3);
  // Typing the old name back undoes the whole change under key 3.
  type(kouji, 3);
  EXPECT_FALSE(edits.Modified());

  // Leaving the field and coming back starts a new step.
  type("A", 4);
  // JoinNoMore ends the merge, so "AB" starts a second step even with the same key 4.
  edits.JoinNoMore();
  type("AB", 4);
  EXPECT_EQ(edits.Stack().count(), 2);
  edits.Undo();
  // Undo removes only the second step, so the first step's "A" remains.
  EXPECT_EQ(d.KoujiNameStr(), "A");
}

TEST(DocumentEdits, TheSavedStateIsTheCleanOne) {
  TMxEstimateObjectList d;
  Fill(d);
  DocumentEdits edits(d);
  edits.DeleteLine(0);
  EXPECT_TRUE(edits.Modified());
  // The saved mark now sits after the first delete.
  edits.MarkSaved();
  EXPECT_FALSE(edits.Modified());
  edits.DeleteLine(0);
  EXPECT_TRUE(edits.Modified());
  // Undo returns to the saved state, so Modified clears; the next undo goes before it and sets
  // Modified again.
  edits.Undo();
  EXPECT_FALSE(edits.Modified());
  edits.Undo();
  EXPECT_TRUE(edits.Modified());
  // A restored copy differs from its file without any step.
  edits.Reset();
  EXPECT_FALSE(edits.Modified());
  EXPECT_EQ(edits.Stack().count(), 0);
  edits.MarkUnsaved();
  EXPECT_TRUE(edits.Modified());
}

TEST(DocumentEdits, AChangeThatFailsHalfWayLeavesTheDocumentAsItWas) {
  TMxEstimateObjectList d;
  Fill(d);
  DocumentEdits edits(d);
  const std::string before = Bytes(d);
  // The lambda deletes a line and renames the work before it throws. Apply passes the qm::Error on
  // and puts the document back as it was.
  EXPECT_THROW(edits.Apply("失敗",
                           [](TMxEstimateObjectList& x) {
                             qm::DeleteLine(x, 0);
                             x.SetKoujiNameStr("途中");
                             throw qm::Error("途中で失敗");
                           }),
               qm::Error);
  EXPECT_EQ(Bytes(d), before);
  EXPECT_EQ(edits.Stack().count(), 0);
  // Later steps still diff against the right state.
  edits.DeleteLine(2);
  edits.Undo();
  EXPECT_EQ(Bytes(d), before);
}

TEST(DocumentEdits, StepsSharePicturesWithTheDocument) {
  TMxEstimateObjectList d;
  Fill(d);
  DocumentEdits edits(d);
  // The address of the picture bytes is recorded, not their content.
  const std::string* photo = &d.Items(3).Pic().Bytes();
  // Every line from 3 on moves, the photo's line among them, and back.
  edits.InsertBlankLine(0);
  // The same address after the shift, the undo and the redo shows that none of them copied the
  // picture bytes.
  EXPECT_EQ(&d.Items(4).Pic().Bytes(), photo);
  edits.Undo();
  EXPECT_EQ(&d.Items(3).Pic().Bytes(), photo);
  edits.Redo();
  EXPECT_EQ(&d.Items(4).Pic().Bytes(), photo);
}

TEST(DocumentEdits, AStepKeepsOnlyTheLinesItChanged) {
  // Deleting the first of 1,000 priced lines shifts them all; the step is the one line
  // taken out and the empty one put at the end, plus the totals.
  TMxEstimateObjectList d;
  // 1,000 rows, every one priced, so deleting the first moves all the others up.
  qm::AddBlankLines(d, 1000);
  for (int i = 0; i < 1000; ++i) {
    d.Items(i).SetName("line " + std::to_string(i));
    d.Items(i).SetNum(Currency::FromYen(1));
    d.Items(i).SetPrice(Currency::FromYen(i + 1));
    d.Items(i).DoCalc();
  }
  d.DoCalc();
  DocumentEdits edits(d);
  const std::string before = Bytes(d);
  edits.DeleteLine(0);
  EXPECT_EQ(d.Items(0).Name(), "line 1");
  // The shadow still holds 1,000 lines, because a blank line takes the end place the deletion
  // frees.
  EXPECT_EQ(edits.ShadowLineCount(), 1000);
  EXPECT_EQ(edits.StepLineCount(0), 2);
  edits.Undo();
  // Even though the step stored only two lines, undo restores every shifted line to the original
  // bytes.
  EXPECT_EQ(Bytes(d), before);
}

}  // namespace
