/*
 * Checks the window table's bookkeeping at its limits: the index ranges of the level fields and
 * the save buffer, where each level's save area starts, and what a refused open leaves behind. The
 * tests open windows and then read the table directly. Opening a level also fixes the save offset
 * of the level above it, so an offset can be read before its window exists. A refused open is
 * judged by comparing the screen and the save buffer with copies taken just before the call, since
 * the table itself may already have changed by then.
 */
#include "popwin/window/table.hpp"
#include "popwin/inspect.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "popwin/window.hpp"
#include "tests/window/window_support.hpp"

namespace popwin {
namespace {

using testing::At;
using testing::ExpectRunError;
using testing::ExpectStop;
using testing::Open;
using testing::TakeScreen;
using testing::WindowArgs;

using TableTest = testing::WindowTest;

// The pointers lead to the live arrays of the table, so a Fill through one of them changes the
// session.
std::vector<LevelArray*> AllFields() {
  return {&Table().winRow,       &Table().winHeight,   &Table().winCol,    &Table().winWidth,
          &Table().winAttr,      &Table().winFrame,    &Table().winShadow, &Table().winSaveOffset,
          &Table().winCursorRow, &Table().winCursorCol};
}

// Copies the cells, because a span over the live buffer would compare equal to itself whatever had
// been written.
std::vector<ScreenCell> SavedCells() {
  const auto all = Table().screenSave.All();
  return {all.begin(), all.end()};
}

bool AllZero(std::span<const std::int16_t> values) {
  return std::all_of(values.begin(), values.end(), [](std::int16_t v) { return v == 0; });
}

TEST_F(TableTest, SetUpGivesTheBoundsAndZeroesEveryFieldAndTheSaveBuffer) {
  // Fills everything with nonzero values first, so that the zeros found later can only come from
  // InitWindowTable.
  for (LevelArray* field : AllFields()) field->Fill(7);
  Table().screenSave.Fill(0x1234);
  InitWindowTable();
  EXPECT_EQ(Table().maxWindows, 30);
  EXPECT_EQ(Table().saveBufferSize, 8000);
  EXPECT_EQ(Table().windowCount, 0);
  for (LevelArray* field : AllFields()) EXPECT_TRUE(AllZero(field->All()));
  const auto saved = Table().screenSave.All();
  EXPECT_TRUE(std::all_of(saved.begin(), saved.end(), [](ScreenCell c) { return c == 0; }));
}

// Both ranges include their upper bound: levels run from 0 to 30 and save elements from 0 to 8000,
// so the arrays hold 31 and 8001 elements.
TEST_F(TableTest, IndicesOutsideTheLevelsOrTheBufferStopWithCode9) {
  struct Index {
    bool level;  // a level of winRow, else an element of screenSave
    int index;
    bool valid;
  };
  for (const Index& c : {Index{true, 0, true}, Index{true, 30, true}, Index{true, -1, false},
                         Index{true, 31, false}, Index{false, 0, true}, Index{false, 8000, true},
                         Index{false, -1, false}, Index{false, 8001, false}}) {
    SCOPED_TRACE(::testing::Message() << (c.level ? "winRow " : "screenSave ") << c.index);
    const auto touch = [&] {
      if (c.level) {
        Table().winRow[c.index] = 1;
      } else {
        Table().screenSave[c.index] = 1;
      }
    };
    if (c.valid) {
      touch();
    } else {
      // The error must name the file that used the index, here this test, and not the header that
      // defines the arrays.
      ExpectStop(ExpectRunError(touch), ErrorCode::SubscriptOutOfRange, "window/table_test.cpp");
    }
  }
}

TEST_F(TableTest, EachLevelReservesTwiceItsCellsPlusOne) {
  for (const WindowArgs& window : testing::kDemoWindows) Open(window);
  EXPECT_EQ(Table().windowCount, 4);
  // Each step is twice the covered cells plus one: 201 is 2 * 100 + 1 and 802 is 201 + 2 * 300 +
  // 1. Level 5 has an offset although only four windows are open.
  const std::int16_t expected[] = {0, 201, 802, 1139, 1596};
  for (std::int16_t level = 1; level <= 5; ++level) {
    SCOPED_TRACE(::testing::Message() << "level " << level);
    EXPECT_EQ(Table().winSaveOffset[level], expected[level - 1]);
  }
}

TEST_F(TableTest, AThirdFullScreenWindowStopsAfterRecordingButBeforeSavingOrDrawing) {
  // A full screen is 2000 cells and reserves 4001 elements, so the third area would start at 8002,
  // already past the last element, 8000.
  const WindowArgs fullScreen{.row = 1, .col = 1, .height = 25, .width = 80, .frameStyle = 2};
  Open(fullScreen);
  Open(fullScreen);
  EXPECT_EQ(Table().winSaveOffset[1], 0);
  EXPECT_EQ(Table().winSaveOffset[2], 4001);
  EXPECT_EQ(Table().winSaveOffset[3], 8002);
  const auto screen = TakeScreen(machine_);
  const auto saved = SavedCells();

  const WindowArgs third{.row = 1,
                         .col = 1,
                         .height = 25,
                         .width = 80,
                         .attr = 0x4F,
                         .frameStyle = 3,
                         .shadowMode = 0,
                         .explode = 1};
  ExpectStop(ExpectRunError([&] { Open(third); }), ErrorCode::SubscriptOutOfRange,
             "window/open.cpp");
  // The refused window stays counted and its row is filled in; nothing is rolled back.
  EXPECT_EQ(Table().windowCount, 3);
  EXPECT_EQ(Table().winCursorRow[3], 1);
  EXPECT_EQ(Table().winCursorCol[3], 1);
  EXPECT_EQ(Table().winSaveOffset[4], 8002 + 4001);
  EXPECT_EQ(Table().winRow[3], 1);
  EXPECT_EQ(Table().winCol[3], 1);
  EXPECT_EQ(Table().winHeight[3], 25);
  EXPECT_EQ(Table().winWidth[3], 80);
  EXPECT_EQ(Table().winAttr[3], 0x4F);
  EXPECT_EQ(Table().winFrame[3], 3);
  EXPECT_EQ(Table().winShadow[3], 0);
  EXPECT_EQ(TakeScreen(machine_), screen);
  EXPECT_EQ(SavedCells(), saved);
}

// Space is not what runs out here: 29 windows of 9 cells reserve only 551 elements. Opening level
// 30 would have to fix an offset for level 31, and that index lies outside the fields.
TEST_F(TableTest, TwentyNineWindowsFitAndTheThirtiethStopsWithOnlyItsCursorSet) {
  for (std::int16_t k = 0; k < 29; ++k) {
    Open({.row = 2, .col = static_cast<std::int16_t>(1 + 2 * k), .height = 3, .width = 3});
  }
  EXPECT_EQ(Table().windowCount, 29);
  const auto screen = TakeScreen(machine_);
  const auto saved = SavedCells();

  ExpectStop(ExpectRunError([] { Open({.row = 10, .col = 10, .height = 3, .width = 3}); }),
             ErrorCode::SubscriptOutOfRange, "window/open.cpp");
  EXPECT_EQ(Table().windowCount, 30);
  EXPECT_EQ(Table().winCursorRow[30], 1);
  EXPECT_EQ(Table().winCursorCol[30], 1);
  for (LevelArray* field : {&Table().winRow, &Table().winHeight, &Table().winCol, &Table().winWidth,
                            &Table().winAttr, &Table().winFrame, &Table().winShadow}) {
    EXPECT_EQ((*field)[30], 0);
  }
  EXPECT_EQ(Table().winSaveOffset[30], 29 * (2 * 9 + 1));  // fixed when level 29 opened
  EXPECT_EQ(TakeScreen(machine_), screen);
  EXPECT_EQ(SavedCells(), saved);
}

// The first element of a save area is checked like any index, and so is its
// last: an area that starts inside the buffer but would run past element
// 8000 is refused after the table is updated and before anything is saved.
TEST_F(TableTest, ASaveAreaMustEndWithinTheBuffer) {
  // The first two windows reserve 4001 and 3841 elements, which leaves 7842 to 8000, or 159
  // elements. A 3 x 53 window covers exactly 159 cells; a 2 x 80 window needs 160 and misses by
  // one. Only the covered cells have to fit, not the doubled reserve.
  struct Last {
    std::int16_t height, width;
    bool fits;
  };
  for (const Last& c : {Last{3, 53, true}, Last{2, 80, false}}) {
    SCOPED_TRACE(::testing::Message() << c.height << " x " << c.width);
    StartOver();
    Open({.row = 1, .col = 1, .height = 25, .width = 80});
    Open({.row = 1, .col = 1, .height = 24, .width = 80});
    ASSERT_EQ(Table().winSaveOffset[3], 7842);
    const auto screen = TakeScreen(machine_);
    const auto saved = SavedCells();
    const WindowArgs last{.row = 23, .col = 1, .height = c.height, .width = c.width, .attr = 0x70};
    if (c.fits) {
      Open(last);
      // The top left cell is saved first and the bottom right cell last.
      EXPECT_EQ(Table().screenSave[7842], At(screen, 23, 1));
      EXPECT_EQ(Table().screenSave[8000], At(screen, 25, 53));
      continue;
    }
    ExpectStop(ExpectRunError([&] { Open(last); }), ErrorCode::SubscriptOutOfRange,
               "window/open.cpp");
    EXPECT_EQ(Table().windowCount, 3);
    EXPECT_EQ(Table().winRow[3], 23);
    EXPECT_EQ(Table().winHeight[3], c.height);
    EXPECT_EQ(Table().winWidth[3], c.width);
    EXPECT_EQ(Table().winAttr[3], 0x70);
    EXPECT_EQ(Table().winSaveOffset[4], 7842 + 2 * 160 + 1);
    EXPECT_EQ(TakeScreen(machine_), screen);
    EXPECT_EQ(SavedCells(), saved);
  }
}

TEST_F(TableTest, ALevelOpenedAgainSavesWhereItsLastWindowSaved) {
  // SetCellAt counts from 0, so this is row 10, column 40 of the windows' own numbering. The cell
  // lies under the shadow of the second window and at the corner of the third, so finding its
  // value saved at the end also shows that RemoveWindow had put it back.
  machine_.SetCellAt(9, 39, 0x4E21);
  Open({.row = 2, .col = 2, .height = 5, .width = 20});
  Open({.row = 4, .col = 10, .height = 8, .width = 30, .shadowMode = 2});
  const std::int16_t offset = Table().winSaveOffset[2];
  RemoveWindow();
  Open({.row = 10, .col = 40, .height = 3, .width = 6});
  EXPECT_EQ(Table().winSaveOffset[2], offset);
  EXPECT_EQ(Table().screenSave[offset], 0x4E21);
  EXPECT_EQ(Table().winSaveOffset[3], offset + 2 * 18 + 1);
}

}  // namespace
}  // namespace popwin
