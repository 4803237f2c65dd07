/*
 * Tests how WindowNewLine advances a window's cursor: it moves down while interior rows remain
 * below, and otherwise asks the BIOS to scroll the interior up by one line. The cases usually open
 * a window as level 1, set its cursor directly in the shared window table, and start a BiosLog
 * just before the advance so that setup calls stay out of it. They then check the registers, the
 * screen and the table, where the cursor column returns to 1 whether or not anything scrolled.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "popwin/inspect.hpp"
#include "popwin/window.hpp"
#include "tests/window/window_support.hpp"

namespace popwin {
namespace {

using testing::At;
using testing::BiosLog;
using testing::Chars;
using testing::Open;
using testing::Screenshot;
using testing::TakeScreen;
using testing::WindowArgs;

using ScrollTest = testing::WindowTest;

constexpr WindowArgs kWindow1 = testing::kDemoWindows[0];  // row 2, column 2, 5 x 20, 0x20

// Interior rows 3 to 5 of window 1 hold "row1", "row2", "row3".
void FillWindow1() {
  std::int16_t win = 1;
  for (const char* line : {"row1", "row2", "row3"}) {
    WindowPrint(win, 4, line, 1);
    // The cursor goes from row 1 to 2, then to 3, where the third advance scrolls. That leaves
    // "row2" and "row3" on screen rows 3 and 4, with row 5 blank for the next print.
    WindowNewLine(win);
  }
}

TEST_F(ScrollTest, OnTheLastRowTheBiosScrollsExactlyTheInterior) {
  PaintPattern();
  Open(kWindow1);
  TitleWindow(TitleTopCenter, "[ Window 1 ]");
  FillWindow1();  // the third advance already scrolled once
  ASSERT_EQ(Table().winCursorRow[1], 3);
  std::int16_t win = 1;
  WindowPrint(win, 4, "row4", 1);
  const Screenshot before = TakeScreen(machine_);
  const BiosLog bios(machine_);
  WindowNewLine(win);
  ASSERT_EQ(bios.Scrolls().size(), 1u);
  const emu::Registers scroll = bios.Scrolls()[0];
  // AH 6 is the BIOS scroll-up function and AL the line count; BH is the fill attribute, CX the
  // top left and DX the bottom right corner, row in the high byte, counted from 0. So 0x0202 to
  // 0x0413 is screen rows 3 to 5, columns 3 to 20.
  EXPECT_EQ(scroll.ax, 0x0601);
  EXPECT_EQ(scroll.bx, 0x2000);
  EXPECT_EQ(scroll.cx, 0x0202);
  EXPECT_EQ(scroll.dx, 0x0413);
  EXPECT_EQ(bios.Calls().size(), 1u);
  EXPECT_EQ(Table().winCursorRow[1], 3);
  EXPECT_EQ(Table().winCursorCol[1], 1);

  const Screenshot after = TakeScreen(machine_);
  // The box is the 3 by 18 interior, so a change to the frame, the title or the pattern around the
  // window fails here.
  testing::ExpectChangesWithin(before, after, {3, 3, 3, 18});
  EXPECT_EQ(Chars(after, 3, 3, 4), "row3");
  EXPECT_EQ(Chars(after, 4, 3, 4), "row4");
  // The entering row is blank in the window's own attribute, though the
  // text above it was written in another colour.
  for (int col = 3; col <= 20; ++col) EXPECT_EQ(At(after, 5, col), MakeCell(' ', 0x20)) << col;
}

TEST_F(ScrollTest, AboveTheLastRowTheCursorOnlyMovesDown) {
  Open(kWindow1);
  std::int16_t win = 1;
  for (const std::int16_t row : std::initializer_list<std::int16_t>{1, 2}) {
    SCOPED_TRACE(::testing::Message() << "row " << row);
    Table().winCursorRow[1] = row;
    Table().winCursorCol[1] = 7;
    const Screenshot before = TakeScreen(machine_);
    const BiosLog bios(machine_);
    WindowNewLine(win);
    EXPECT_TRUE(bios.Calls().empty());
    EXPECT_EQ(TakeScreen(machine_), before);
    EXPECT_EQ(Table().winCursorRow[1], row + 1);
    EXPECT_EQ(Table().winCursorCol[1], 1);
  }
}

// The scroll takes its registers from the table whatever the cursor row on
// or below the last interior row, and BH carries the attribute unchanged.
TEST_F(ScrollTest, TheRequestFollowsTheWindow) {
  struct Request {
    WindowArgs window;
    std::int16_t cursorRow;
    // For a window at row r, column c, CX is (r, c) and DX is (r + height - 3, c + width - 3). The
    // 3 by 12 window at 10,40 gives 10,40 to 10,49, or 0x0A28 and 0x0A31.
    std::uint16_t bx, cx, dx;
  };
  const Request cases[] = {
      {kWindow1, 3, 0x2000, 0x0202, 0x0413},
      {kWindow1, 7, 0x2000, 0x0202, 0x0413},  // below the interior, left there by WindowLocate
      {{.row = 2, .col = 2, .height = 5, .width = 20, .attr = 0x9F}, 3, 0x9F00, 0x0202, 0x0413},
      {{.row = 10, .col = 40, .height = 3, .width = 12, .attr = 0x71}, 1, 0x7100, 0x0A28, 0x0A31},
      {{.row = 1, .col = 1, .height = 25, .width = 80, .attr = 0x07}, 23, 0x0700, 0x0101, 0x174E},
  };
  for (const Request& c : cases) {
    SCOPED_TRACE(::testing::Message() << testing::BoxOf(c.window) << " cursor row " << c.cursorRow);
    StartOver();
    Open(c.window);
    Table().winCursorRow[1] = c.cursorRow;
    std::int16_t win = 1;
    const BiosLog bios(machine_);
    WindowNewLine(win);
    ASSERT_EQ(bios.Scrolls().size(), 1u);
    EXPECT_EQ(bios.Scrolls()[0].ax, 0x0601);
    EXPECT_EQ(bios.Scrolls()[0].bx, c.bx);
    EXPECT_EQ(bios.Scrolls()[0].cx, c.cx);
    EXPECT_EQ(bios.Scrolls()[0].dx, c.dx);
    // A cursor below the interior, as in the row 7 case, is not pulled back to the last row.
    EXPECT_EQ(Table().winCursorRow[1], c.cursorRow);
    EXPECT_EQ(Table().winCursorCol[1], 1);
  }
}

TEST_F(ScrollTest, AOneRowInteriorIsBlankedAtEveryAdvance) {
  Open({.row = 10, .col = 40, .height = 3, .width = 12, .attr = 0x71});
  std::int16_t win = 1;
  for (int turn = 0; turn < 3; ++turn) {
    SCOPED_TRACE(::testing::Message() << "turn " << turn);
    WindowPutText(win, 2, "abc");
    WindowNewLine(win);
    // A one-line scroll of a one-row region has nothing to move up, so the row is simply filled
    // with blanks.
    EXPECT_EQ(Chars(TakeScreen(machine_), 11, 41, 10), std::string(10, ' '));
    EXPECT_EQ(CellAttr(At(TakeScreen(machine_), 11, 41)), 0x71);
    EXPECT_EQ(Table().winCursorRow[1], 1);
  }
}

// With no interior, or an interior whose 0-based corners are no bytes, a
// request could only reach cells outside the window: none is made.
TEST_F(ScrollTest, AWindowTheBiosCannotScrollStaysAsItIs) {
  const WindowArgs cases[] = {
      {.row = 5, .col = 5, .height = 2, .width = 20},
      {.row = 5, .col = 5, .height = 1, .width = 20},
      {.row = 5, .col = 5, .height = 8, .width = 2},
      {.row = 5, .col = 5, .height = 8, .width = 1},
      {.row = 5, .col = -1, .height = 5, .width = 10},
      {.row = 300, .col = 5, .height = 5, .width = 10},
      {.row = 250, .col = 5, .height = 9, .width = 10},  // bottom interior row 255 + 1
  };
  for (const WindowArgs& window : cases) {
    SCOPED_TRACE(::testing::Message() << testing::BoxOf(window));
    StartOver();
    PaintPattern();
    Open(window);
    // Heights 1 and 2 would give -1 and 0, so row 1 stands in; height 8 gives 6. The cursor is
    // then where an advance would otherwise scroll.
    const std::int16_t lastRow = static_cast<std::int16_t>(std::max(1, window.height - 2));
    Table().winCursorRow[1] = lastRow;
    Table().winCursorCol[1] = 4;
    const Screenshot before = TakeScreen(machine_);
    const BiosLog bios(machine_);
    std::int16_t win = 1;
    WindowNewLine(win);
    EXPECT_TRUE(bios.Calls().empty());
    EXPECT_EQ(TakeScreen(machine_), before);
    EXPECT_EQ(Table().winCursorRow[1], lastRow);
    EXPECT_EQ(Table().winCursorCol[1], 1);
  }
}

TEST_F(ScrollTest, WithNoWindowOnlyTheCursorColumnOfLevelZeroResets) {
  WindowLocate(5, 10);
  PaintPattern();
  const Screenshot before = TakeScreen(machine_);
  const BiosLog bios(machine_);
  std::int16_t win = 2;
  WindowNewLine(win);
  // The level is passed by reference: 2 is cut to the number of open windows, here 0, and the
  // caller sees it.
  EXPECT_EQ(win, 0);
  EXPECT_TRUE(bios.Calls().empty());
  EXPECT_EQ(TakeScreen(machine_), before);
  EXPECT_EQ(Table().winCursorRow[0], 5);
  EXPECT_EQ(Table().winCursorCol[0], 1);
}

}  // namespace
}  // namespace popwin
