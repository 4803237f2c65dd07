/*
 * Checks what the demo puts on the screen, first with its windows just prepared and then after one
 * line has been shown in them. Both tests clear the console, call demo::PrepareWindows and compare
 * the result with tables written out by hand; the second calls demo::ShowLine in between. Text,
 * attributes and the cursors kept in Table() are compared separately, so a failure tells which of
 * them is off.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "demo/demo.hpp"
#include "popwin/inspect.hpp"
#include "popwin/screen/console.hpp"
#include "popwin/screen/dump.hpp"
#include "popwin/window/table.hpp"
#include "tests/demo/demo_support.hpp"

namespace popwin {
namespace {

using testing::AttrRun;
using testing::Expand;

class DemoWindowsTest : public testing::DemoTest {};

// The rows of the text dump without their trailing blanks.
std::vector<std::string> TrimmedTextRows() {
  std::vector<std::string> rows;
  std::istringstream in(DumpTextRows());
  for (std::string line; std::getline(in, line);) {
    // On a row of blanks find_last_not_of returns npos, and npos + 1 wraps to 0, so the whole row
    // is erased and compares equal to "".
    line.erase(line.find_last_not_of(' ') + 1);
    rows.push_back(line);
  }
  return rows;
}

TEST_F(DemoWindowsTest, PreparedWindowsAreFramedTitledAndEmpty) {
  ConsoleClear();
  demo::PrepareWindows();

  // Window 3's title is as wide as the frame's inside and centred from the
  // window's left column, so it covers the top-left corner.
  const std::vector<std::string> expected = {
      "",
      " ┌──[ Window 1 ]────┐",
      " │                  │   ╔═══════[ Window 2 ]═════════╗",
      " │                  │   ║                            ║",
      " │                  │   ║                            ║",
      " └──────────────────┘   ║                            ║",
      "                        ║                            ║",
      "                        ║                            ║      Window 3 ─╖",
      "                        ║                            ║     ║          ║",
      "                        ║                            ║     ║          ║",
      "                        ║                            ║     ║          ║",
      "                        ╚════════════════════════════╝     ║          ║",
      "                                                           ║          ║",
      "                                                           ║          ║",
      "                                                           ║          ║",
      "                                                           ║          ║",
      " ╒═════════════════════[ Window 4 ]══════════════════════╕ ║          ║",
      " │                                                       │ ║          ║",
      " │                                                       │ ║          ║",
      " ╘═══════════════════════════════════════════════════════╛ ║          ║",
      "                                                           ╙──────────╜",
      "",
      "",
      "",
      "",
  };
  // Comparing the vectors also checks the number of rows, which must be 25 with the empty ones at
  // the end.
  EXPECT_EQ(TrimmedTextRows(), expected);

  EXPECT_EQ(Table().windowCount, 4);
  struct Expected {
    int row, col, height, width, attr;
  };
  const Expected windows[] = {
      {2, 2, 5, 20, 0x20}, {3, 25, 10, 30, 0x30}, {8, 60, 14, 12, 0x40}, {17, 2, 4, 57, 0x50}};
  // One entry per screen cell, holding the level of the window that covers it, or 0 for none. Row
  // 2, column 2 is entry (2 - 1) * 80 + 2 - 1 = 81.
  std::vector<int> owner(25 * 80, 0);
  for (int level = 1; level <= 4; ++level) {
    const Expected& w = windows[level - 1];
    SCOPED_TRACE(::testing::Message() << "window " << level);
    EXPECT_EQ(Table().winRow[level], w.row);
    EXPECT_EQ(Table().winCol[level], w.col);
    EXPECT_EQ(Table().winHeight[level], w.height);
    EXPECT_EQ(Table().winWidth[level], w.width);
    EXPECT_EQ(Table().winAttr[level], w.attr);
    EXPECT_EQ(Table().winCursorRow[level], 1);
    EXPECT_EQ(Table().winCursorCol[level], 1);
    for (int row = w.row; row < w.row + w.height; ++row) {
      for (int col = w.col; col < w.col + w.width; ++col) {
        // The entry must still be 0 before this window claims it, so a cell shared by two windows
        // fails here when the later one reaches it.
        EXPECT_EQ(owner[static_cast<std::size_t>((row - 1) * 80 + col - 1)], 0)
            << "windows overlap";
        owner[static_cast<std::size_t>((row - 1) * 80 + col - 1)] = level;
        // Frame, title and interior all carry the window's one attribute. ASSERT stops at the
        // first wrong cell instead of reporting each one.
        ASSERT_EQ(CellAttr(Cell(row, col)), w.attr) << "row " << row << " col " << col;
      }
    }
  }
  for (int row = 1; row <= 25; ++row) {
    for (int col = 1; col <= 80; ++col) {
      if (owner[static_cast<std::size_t>((row - 1) * 80 + col - 1)] == 0) {
        // Cells that no window claimed must still be a blank (0x20) with attribute 0x07, so this
        // also catches drawing outside a window's rectangle. It has to run after the loop above
        // has filled owner for all four windows.
        ASSERT_EQ(Cell(row, col), 0x0720) << "row " << row << " col " << col;
      }
    }
  }
}

TEST_F(DemoWindowsTest, OneLineOfTwoWordsAfterOneCycle) {
  ConsoleClear();
  demo::PrepareWindows();
  demo::ShowLine("hello world");

  struct Row {
    int level, row;
    std::string text;
    std::vector<AttrRun> attrs;
  };
  // A word that does not fit moves to the next row whole. In window 1, 18 columns wide, "hello
  // world" in 0x23 takes 11 and "hello " in 0x24 takes 6; one column is left, so "world" opens row
  // 2 and the last column keeps the window's 0x20. The high digit of each attribute is the
  // window's background, and only the low digit, the foreground, changes from copy to copy.
  const Row rows[] = {
      // Call 1's copy has scrolled out of window 1.
      {1, 1, "hello worldhello  ", {{0x23, 11}, {0x24, 6}, {0x20, 1}}},
      {1, 2, "world             ", {{0x24, 5}, {0x20, 13}}},
      {1, 3, std::string(18, ' '), {{0x20, 18}}},
      {2, 1, "hello world" + std::string(17, ' '), {{0x30, 28}}},
      {2, 2, "hello worldhello world      ", {{0x34, 11}, {0x33, 11}, {0x30, 6}}},
      {2, 3, std::string(28, ' '), {{0x30, 28}}},
      {3, 1, "hello     ", {{0x40, 10}}},
      {3, 2, "world     ", {{0x40, 10}}},
      {3, 3, "hello     ", {{0x45, 6}, {0x40, 4}}},
      {3, 4, "worldhello", {{0x45, 5}, {0x42, 5}}},
      // The blank after the third "hello" would open row 5 and is dropped.
      {3, 5, "world     ", {{0x42, 5}, {0x40, 5}}},
      {3, 6, "          ", {{0x40, 10}}},
      // Call 4's copy has scrolled out of window 4.
      {4, 1, "hello worldhello world" + std::string(33, ' '), {{0x52, 11}, {0x59, 11}, {0x50, 33}}},
      {4, 2, std::string(55, ' '), {{0x50, 55}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::Message() << "window " << row.level << " row " << row.row);
    EXPECT_EQ(InteriorText(row.level, row.row), row.text);
    // The runs of a row must add up to the interior width, as 11 + 11 + 6 = 28 does in window 2,
    // because vectors of different length never compare equal.
    EXPECT_EQ(InteriorAttrs(row.level, row.row), Expand(row.attrs));
  }

  struct Cursor {
    int level, row, col;
  };
  // Each cursor waits in column 1 of the row below the last text: window 3's text ends in row 5,
  // so its cursor is in row 6. In windows 1 and 4 that row is also the last interior one, 5 - 2 =
  // 3 and 4 - 2 = 2, so the next line advance there has to scroll.
  for (const Cursor& cursor :
       {Cursor{1, 3, 1}, Cursor{2, 3, 1}, Cursor{3, 6, 1}, Cursor{4, 2, 1}}) {
    SCOPED_TRACE(::testing::Message() << "window " << cursor.level);
    EXPECT_EQ(Table().winCursorRow[cursor.level], cursor.row);
    EXPECT_EQ(Table().winCursorCol[cursor.level], cursor.col);
  }
  EXPECT_EQ(Table().windowCount, 4);
}

}  // namespace
}  // namespace popwin
