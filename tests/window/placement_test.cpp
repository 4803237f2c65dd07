/*
 * Checks the calls that blank a window, print or centre text in it and move its cursor, mostly by
 * comparing the screen before and after. A position inside a window is added to the window's own
 * row and column, so with the window at row 2, column 2, position 1,1 is screen cell 3,3, just
 * inside the frame. The window cursor is kept in `Table()` in the slot of the window's number, and
 * slot 0 serves when no window is open; there, positions are screen positions. Results that leave
 * the screen and sums that leave the 16-bit integers stop with different codes.
 */
#include <gtest/gtest.h>

#include <string>

#include "popwin/inspect.hpp"
#include "popwin/screen/console.hpp"
#include "popwin/window.hpp"
#include "tests/window/window_support.hpp"

namespace popwin {
namespace {

using testing::At;
using testing::Chars;
using testing::ExpectRunError;
using testing::ExpectStop;
using testing::Open;
using testing::Pos;
using testing::TakeScreen;
using testing::WindowArgs;

// Demonstration window 1: row 2, column 2, 5 x 20, attribute 32, titled.
class PlacementTest : public testing::WindowTest {
 protected:
  // The title is on the frame's top line, so it also shows whether a call strays out of the
  // interior.
  void OpenWindow1() {
    Open(testing::kDemoWindows[0]);
    TitleWindow(TitleTopCenter, "[ Window 1 ]");
  }
};

TEST_F(PlacementTest, ClearWindowBlanksTheInteriorOnlyAndHomesTheCursor) {
  OpenWindow1();
  std::int16_t win = 1;
  WindowPrint(win, 4, "text to clear away", 0);
  WindowPrint(win, 4, "and more", 1);
  const auto before = TakeScreen(machine_);
  ClearWindow();
  const auto after = TakeScreen(machine_);
  // The interior is the window less its frame: from row 3, column 3, 5 - 2 rows by 20 - 2 columns.
  // This only limits where changes may be; the loop below checks that the cells were really
  // blanked.
  testing::ExpectChangesWithin(before, after, {3, 3, 3, 18});
  for (const Pos& pos : testing::CellsOf({{3, 3, 3, 18}})) {
    EXPECT_EQ(At(after, pos.row, pos.col), MakeCell(' ', 32)) << pos;
  }
  EXPECT_EQ(Table().winCursorRow[1], 1);
  EXPECT_EQ(Table().winCursorCol[1], 1);
}

// With no window, or a window without interior, there is nothing to blank:
// the cursor goes home and the screen stays as it is.
TEST_F(PlacementTest, ClearWindowWithoutInteriorOnlyHomesTheCursor) {
  const WindowArgs noWindow{};
  for (const WindowArgs& window :
       {noWindow, WindowArgs{.row = 5, .col = 5, .height = 2, .width = 9},
        WindowArgs{.row = 5, .col = 5, .height = 9, .width = 2},
        WindowArgs{.row = 5, .col = 5, .height = 1, .width = 1}}) {
    SCOPED_TRACE(::testing::Message() << testing::BoxOf(window));
    StartOver();
    // On a patterned screen a single wrongly blanked cell would show.
    PaintPattern();
    // The first entry opens nothing, so the window count stays 0 and the cursor in slot 0 is the
    // one sent home.
    if (window.height > 0) Open(window);
    // Moves the cursor away from home first, so that finding it at 1,1 proves the call reset it.
    Table().winCursorRow[Table().windowCount] = 4;
    Table().winCursorCol[Table().windowCount] = 7;
    const auto before = TakeScreen(machine_);
    ClearWindow();
    EXPECT_EQ(TakeScreen(machine_), before);
    EXPECT_EQ(Table().winCursorRow[Table().windowCount], 1);
    EXPECT_EQ(Table().winCursorCol[Table().windowCount], 1);
  }
}

TEST_F(PlacementTest, PrintAtAndCenterPlaceTextRelativeToTheWindow) {
  enum class Op { PrintAt, Center };
  struct Placed {
    Op op;
    std::int16_t row, col;
    std::string text;
    int screenRow, firstCol;
  };
  // "12345" leaves 15 of the 20 columns free, 8 on the left and 7 on the right, hence column 10.
  // The 12-character text leaves 4 on either side and starts on column 6. Text is not clipped to
  // the window: the third case runs over columns 19 to 22, while the frame line is column 21.
  const Placed cases[] = {
      {Op::PrintAt, 1, 1, "abc", 3, 3},
      {Op::PrintAt, 0, 3, "xy", 2, 5},      // on the top frame line
      {Op::PrintAt, 1, 17, "abcd", 3, 19},  // over the right frame line and past it
      {Op::Center, 2, 0, "12345", 4, 10},   // a centred title would start on column 9
      {Op::Center, 1, 0, "[ Window 1 ]", 3, 6},
  };
  for (const Placed& c : cases) {
    SCOPED_TRACE(::testing::Message() << (c.op == Op::PrintAt ? "PrintAt " : "Center ") << c.row
                                      << "," << c.col << " \"" << c.text << "\"");
    StartOver();
    OpenWindow1();
    // Puts both cursors at a known place, because printing at a position or centring must move
    // neither.
    WindowLocate(2, 2);
    const ConsolePosition console = ConsoleCursor();
    const auto before = TakeScreen(machine_);
    if (c.op == Op::PrintAt) {
      WindowPrintAt(c.row, c.col, c.text);
    } else {
      WindowCenter(c.row, c.text);
    }
    const auto after = TakeScreen(machine_);
    const auto length = static_cast<int>(c.text.size());
    testing::ExpectChangesWithin(before, after, {c.screenRow, c.firstCol, 1, length});
    EXPECT_EQ(Chars(after, c.screenRow, c.firstCol, length), c.text);
    EXPECT_EQ(CellAttr(At(after, c.screenRow, c.firstCol)), 32);
    EXPECT_EQ(Table().winCursorRow[1], 2);
    EXPECT_EQ(Table().winCursorCol[1], 2);
    EXPECT_EQ(ConsoleCursor().row, console.row);
    EXPECT_EQ(ConsoleCursor().col, console.col);
  }
}

// Two characters in 13 columns leave 11, and both calls put 5 of them on the left: 60 + 5 is
// column 65. On an even width with an odd text the two differ, as the case of "12345" shows.
TEST_F(PlacementTest, CenterAndACentredTitleAgreeOnAnOddWidth) {
  Open({.row = 5, .col = 60, .height = 5, .width = 13});
  WindowCenter(1, "ab");
  TitleWindow(TitleTopCenter, "cd");
  const auto screen = TakeScreen(machine_);
  EXPECT_EQ(Chars(screen, 6, 65, 2), "ab");
  EXPECT_EQ(Chars(screen, 5, 65, 2), "cd");
}

TEST_F(PlacementTest, AnEmptyTextWritesNothing) {
  OpenWindow1();
  const auto before = TakeScreen(machine_);
  WindowPrintAt(1, 1, "");
  WindowCenter(1, "");
  EXPECT_EQ(TakeScreen(machine_), before);
}

TEST_F(PlacementTest, LocateSetsTheWindowCursorAndTheConsoleCursor) {
  OpenWindow1();
  WindowLocate(2, 3);
  EXPECT_EQ(Table().winCursorRow[1], 2);
  EXPECT_EQ(Table().winCursorCol[1], 3);
  EXPECT_EQ(ConsoleCursor().row, 4);
  EXPECT_EQ(ConsoleCursor().col, 5);
}

// The window cursor is stored before the console is asked, so it keeps the
// refused position.
TEST_F(PlacementTest, LocateOffTheScreenStopsWithCode5) {
  struct Off {
    std::int16_t row, col;
  };
  OpenWindow1();
  // The window is at 2,2, so these land on row 26, column 81, row 0 and column 0, each one step
  // off the screen.
  for (const Off& c : {Off{24, 1}, Off{1, 79}, Off{-2, 1}, Off{1, -2}}) {
    SCOPED_TRACE(::testing::Message() << c.row << "," << c.col);
    ExpectStop(ExpectRunError([&] { WindowLocate(c.row, c.col); }), ErrorCode::IllegalFunctionCall,
               "window/placement.cpp");
    EXPECT_EQ(Table().winCursorRow[1], c.row);
    EXPECT_EQ(Table().winCursorCol[1], c.col);
  }
}

TEST_F(PlacementTest, WithNoWindowPositionsAreScreenPositions) {
  PaintPattern();
  const auto before = TakeScreen(machine_);
  WindowPrintAt(5, 10, "x");
  WindowCenter(3, "centred");  // both bounds 0: there is no window to centre on
  const auto after = TakeScreen(machine_);
  // Only the "x" may have changed the screen; the centred text is not written at all.
  EXPECT_EQ(testing::ChangedCells(before, after), testing::CellsOf({{5, 10, 1, 1}}));
  EXPECT_EQ(At(after, 5, 10), MakeCell('x', 0));
  WindowLocate(5, 10);
  EXPECT_EQ(ConsoleCursor().row, 5);
  EXPECT_EQ(ConsoleCursor().col, 10);
  EXPECT_EQ(Table().winCursorRow[0], 5);
  EXPECT_EQ(Table().winCursorCol[0], 10);
}

// Three columns are left from column 78, so "de" has no cell to go to. The top left corner is
// checked because it is where text that wrapped round would appear.
TEST_F(PlacementTest, TextPastTheLastCellOfTheScreenIsDropped) {
  WindowPrintAt(25, 78, "abcde");
  const auto screen = TakeScreen(machine_);
  EXPECT_EQ(Chars(screen, 25, 78, 3), "abc");
  EXPECT_EQ(Chars(screen, 1, 1, 2), "  ");
}

// 2 + 32767 does not fit in 16 bits, so the addition itself is refused with its own code, before
// the question of being on the screen comes up.
TEST_F(PlacementTest, APositionBeyondTheIntegersStopsWithCode6) {
  OpenWindow1();
  struct Call {
    const char* name;
    void (*call)();
  };
  for (const Call& c : {Call{"PrintAt", [] { WindowPrintAt(32767, 1, "x"); }},
                        Call{"Center", [] { WindowCenter(32767, "x"); }},
                        Call{"Locate", [] { WindowLocate(1, 32767); }}}) {
    SCOPED_TRACE(c.name);
    ExpectStop(ExpectRunError(c.call), ErrorCode::Overflow, "window/placement.cpp");
  }
}

}  // namespace
}  // namespace popwin
