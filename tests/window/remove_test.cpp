#include <gtest/gtest.h>

#include <vector>

#include "popwin/inspect.hpp"
#include "popwin/screen/console.hpp"
#include "popwin/window.hpp"
#include "tests/window/window_support.hpp"

namespace popwin {
namespace {

using testing::At;
using testing::Chars;
using testing::Open;
using testing::Pos;
using testing::TakeScreen;
using testing::WindowArgs;

using RemoveTest = testing::WindowTest;

TEST_F(RemoveTest, WithNoWindowItSaysSoOnTheConsoleEachTime) {
  WindowLocate(5, 10);  // entry 0: the console cursor goes to row 5, column 10
  ASSERT_EQ(Table().winCursorRow[0], 5);
  RemoveWindow();
  auto screen = TakeScreen(machine_);
  EXPECT_EQ(Chars(screen, 5, 10, 19), "NO WINDOW TO REMOVE");
  EXPECT_EQ(CellAttr(At(screen, 5, 10)), kConsoleAttr);
  EXPECT_EQ(ConsoleCursor().row, 6);
  EXPECT_EQ(ConsoleCursor().col, 1);
  EXPECT_EQ(Table().windowCount, 0);
  EXPECT_EQ(Table().winCursorRow[0], 1);
  EXPECT_EQ(Table().winCursorCol[0], 1);
  RemoveWindow();
  screen = TakeScreen(machine_);
  EXPECT_EQ(Chars(screen, 6, 1, 19), "NO WINDOW TO REMOVE");
  EXPECT_EQ(ConsoleCursor().row, 7);
}

// Whatever was written over the window meanwhile, exactly its covered
// rectangle comes back, and every other cell keeps what it shows.
TEST_F(RemoveTest, TheCoveredRectangleAndNothingElseComesBack) {
  struct Covered {
    std::int16_t shadowMode;
    testing::Box restored;
  };
  for (const Covered& c :
       {Covered{1, {5, 8, 7, 22}}, Covered{2, {5, 10, 7, 22}}, Covered{0, {5, 10, 6, 20}},
        Covered{3, {5, 10, 6, 20}}, Covered{-1, {5, 10, 6, 20}}}) {
    SCOPED_TRACE(::testing::Message() << "shadow mode " << c.shadowMode);
    StartOver();
    testing::FillRandomScreen(machine_, 11);
    const auto original = TakeScreen(machine_);
    Open({.row = 5, .col = 10, .height = 6, .width = 20, .shadowMode = c.shadowMode});
    TitleWindow(TitleTopCenter, "title");
    testing::FillRandomScreen(machine_, 12);
    const auto scribbled = TakeScreen(machine_);
    RemoveWindow();
    const auto after = TakeScreen(machine_);
    EXPECT_EQ(testing::ChangedCells(testing::Overlay(scribbled, original, c.restored), after),
              std::vector<Pos>{});
    EXPECT_EQ(Table().windowCount, 0);
  }
}

TEST_F(RemoveTest, TheWindowBelowBecomesCurrentWithItsCursorAsItWas) {
  Open(testing::kDemoWindows[0]);
  std::int16_t win = 1;
  WindowPrint(win, 0, "some words", 1);
  Open({.row = 4, .col = 10, .height = 8, .width = 30, .shadowMode = 1});
  WindowLocate(3, 4);
  const std::int16_t offset = Table().winSaveOffset[2];
  RemoveWindow();
  EXPECT_EQ(Table().windowCount, 1);
  EXPECT_EQ(Table().winCursorRow[1], 1);
  EXPECT_EQ(Table().winCursorCol[1], 11);
  EXPECT_EQ(Table().winCursorRow[2], 1);
  EXPECT_EQ(Table().winCursorCol[2], 1);
  EXPECT_EQ(Table().winSaveOffset[2], offset);
  EXPECT_EQ(Table().winRow[2], 4);  // the level keeps its fields until it is opened again
  TitleWindow(TitleTopLeft, "A");
  EXPECT_EQ(Chars(TakeScreen(machine_), 2, 4, 1), "A");
}

// A lower window's frame, title and text come back from what the top window
// saved, and so does the state the lower window had when the top one opened:
// what was written into it meanwhile, under the top window, is replaced.
TEST_F(RemoveTest, ALowerWindowReappearsAsItWasWhenTheTopOneOpened) {
  PaintPattern();
  Open({.row = 3, .col = 5, .height = 8, .width = 30, .attr = 0x30, .frameStyle = 2});
  TitleWindow(TitleTopCenter, "[ A ]");
  std::int16_t lower = 1;
  WindowPrint(lower, 4, "first text in A", 0);
  const auto beforeB = TakeScreen(machine_);
  Open({.row = 2, .col = 20, .height = 6, .width = 25, .attr = 0x4E, .shadowMode = 2});
  WindowPrint(lower, 2, "later text that runs under B", 0);
  const auto withLater = TakeScreen(machine_);
  RemoveWindow();
  const auto after = TakeScreen(machine_);
  EXPECT_EQ(testing::ChangedCells(testing::Overlay(withLater, beforeB, {2, 20, 7, 27}), after),
            std::vector<Pos>{});
  EXPECT_EQ(Chars(after, 5, 6, 14), "later text tha");  // the part of A that B did not cover
}

// Cells of a covered rectangle off the screen are dropped alike on saving
// and on restoring; offsets wrap as the adapter's do, so a column left of 1
// is the end of the row above and a column past 80 the start of the next.
TEST_F(RemoveTest, CoveredCellsOffTheScreenAreLeftAloneAndTheRestComesBack) {
  const WindowArgs cases[] = {
      {.row = 5, .col = 1, .height = 4, .width = 10, .shadowMode = 1},
      {.row = 5, .col = 2, .height = 4, .width = 10, .shadowMode = 1, .explode = 1},
      {.row = 1, .col = 1, .height = 4, .width = 10, .shadowMode = 1},
      {.row = 10, .col = 70, .height = 5, .width = 11, .shadowMode = 2},
      {.row = 23, .col = 30, .height = 5, .width = 10, .shadowMode = 2},
      {.row = 25, .col = 75, .height = 3, .width = 8, .explode = 1},
      {.row = 3, .col = 1, .height = 4, .width = 100},
      {.row = 0, .col = 5, .height = 3, .width = 10},
      {.row = -3, .col = -3, .height = 8, .width = 10, .shadowMode = 1},
  };
  for (const WindowArgs& window : cases) {
    SCOPED_TRACE(::testing::Message() << testing::BoxOf(window) << " shadow " << window.shadowMode);
    StartOver();
    testing::FillRandomScreen(machine_, 21);
    const auto original = TakeScreen(machine_);
    Open(window);
    TitleWindow(TitleTopLeft, "xy");
    RemoveWindow();
    EXPECT_EQ(testing::ChangedCells(original, TakeScreen(machine_)), std::vector<Pos>{});
    EXPECT_TRUE(machine_.GuardsIntact());
  }
}

TEST_F(RemoveTest, AShadowLeftOfColumnOneLandsAtTheEndOfTheRowAbove) {
  testing::FillRandomScreen(machine_, 3);
  const auto original = TakeScreen(machine_);
  Open({.row = 5, .col = 1, .height = 4, .width = 10, .shadowMode = 1});
  const auto open = TakeScreen(machine_);
  // Window rows 6 to 8, screen columns -1 and 0: row 5 to 7, columns 79, 80.
  for (int row = 5; row <= 7; ++row) {
    for (int col = 79; col <= 80; ++col) {
      EXPECT_EQ(At(open, row, col), MakeCell(CellCode(At(original, row, col)), 8)) << row;
    }
  }
  EXPECT_EQ(Table().screenSave[0], At(original, 4, 79));                // covered row 5, column -1
  EXPECT_EQ(CellAttr(At(open, 4, 79)), CellAttr(At(original, 4, 79)));  // not shaded
}

}  // namespace
}  // namespace popwin
