/*
 * Draws frames with DrawFrame and checks the screen cells they leave and the eight border
 * characters that Frame() keeps from the last style drawn. The arguments are row, column, height,
 * width, attribute and style. Styles 1 to 10 draw a border around a blanked interior, the other
 * numbers tried just blank the rectangle, and a rectangle under 3 cells in either direction is
 * left alone. Where screens are compared, a pattern is painted first so that written cells stand
 * out, and an edge past the 16-bit integers must raise a run error.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "popwin/inspect.hpp"
#include "popwin/window.hpp"
#include "tests/window/window_support.hpp"

namespace popwin {
namespace {

using testing::At;
using testing::BiosLog;
using testing::Chars;
using testing::ExpectRunError;
using testing::ExpectStop;
using testing::TakeScreen;

using FrameTest = testing::WindowTest;

constexpr std::int16_t kAttr = 0x1E;

// Top-left, top edge, top-right, left edge, right edge, bottom-left, bottom
// edge, bottom-right.
struct Style {
  std::int16_t number;
  std::array<std::uint8_t, 8> codes;
};
constexpr Style kStyles[] = {
    {1, {218, 196, 191, 179, 179, 192, 196, 217}}, {2, {201, 205, 187, 186, 186, 200, 205, 188}},
    {3, {214, 196, 183, 186, 186, 211, 196, 189}}, {4, {213, 205, 184, 179, 179, 212, 205, 190}},
    {5, {42, 42, 42, 42, 42, 42, 42, 42}},         {6, {37, 37, 37, 37, 37, 37, 37, 37}},
    {7, {35, 35, 35, 35, 35, 35, 35, 35}},         {8, {176, 176, 176, 176, 176, 176, 176, 176}},
    {9, {63, 63, 63, 168, 168, 63, 63, 63}},       {10, {43, 45, 43, 124, 124, 43, 45, 43}},
};

// The characters as Frame() holds them, in the order of Style::codes, so that the two can be
// compared as whole arrays.
std::array<std::string, 8> FrameChars() {
  return {std::string(Frame().frameTopLeft),    std::string(Frame().frameTopEdge),
          std::string(Frame().frameTopRight),   std::string(Frame().frameLeftEdge),
          std::string(Frame().frameRightEdge),  std::string(Frame().frameBottomLeft),
          std::string(Frame().frameBottomEdge), std::string(Frame().frameBottomRight)};
}

// The code a frame of `codes` puts at (row, col) of the 4 x 6 rectangle at
// row 5, column 10.
std::uint8_t ExpectedCode(const std::array<std::uint8_t, 8>& codes, int row, int col) {
  // The rectangle ends at row 5 + 4 - 1 = 8 and column 10 + 6 - 1 = 15. The rows are tested first
  // because a corner lies on a side edge too: (5, 15) gives codes[2], (6, 15) gives codes[4] and
  // (6, 12) a blank.
  const bool top = row == 5, bottom = row == 8, left = col == 10, right = col == 15;
  if (top) return left ? codes[0] : right ? codes[2] : codes[1];
  if (bottom) return left ? codes[5] : right ? codes[7] : codes[6];
  if (left) return codes[3];
  if (right) return codes[4];
  return ' ';
}

TEST_F(FrameTest, EachStyleDrawsItsCharactersAndBlanksTheInterior) {
  for (const Style& style : kStyles) {
    SCOPED_TRACE(::testing::Message() << "style " << style.number);
    // Painted anew for each style, or the last one's frame could hide a cell that this one fails
    // to write.
    PaintPattern();
    const auto before = TakeScreen(machine_);
    DrawFrame(5, 10, 4, 6, kAttr, style.number);
    const auto after = TakeScreen(machine_);
    testing::ExpectChangesWithin(before, after, {5, 10, 4, 6});
    for (int row = 5; row <= 8; ++row) {
      for (int col = 10; col <= 15; ++col) {
        EXPECT_EQ(At(after, row, col), MakeCell(ExpectedCode(style.codes, row, col), kAttr))
            << testing::Pos{row, col};
      }
    }
    std::array<std::string, 8> expectedChars;
    for (std::size_t role = 0; role < 8; ++role) {
      expectedChars[role] = std::string(1, static_cast<char>(style.codes[role]));
    }
    EXPECT_EQ(FrameChars(), expectedChars);
  }
}

TEST_F(FrameTest, TheAsciiStyleReadsAsABox) {
  DrawFrame(5, 10, 4, 6, kAttr, 10);
  const auto screen = TakeScreen(machine_);
  EXPECT_EQ(Chars(screen, 5, 10, 6), "+----+");
  EXPECT_EQ(Chars(screen, 6, 10, 6), "|    |");
  EXPECT_EQ(Chars(screen, 7, 10, 6), "|    |");
  EXPECT_EQ(Chars(screen, 8, 10, 6), "+----+");
}

// One retrace wait, two port reads, precede each cell access.
TEST_F(FrameTest, EveryCellOfTheRectangleIsWrittenExactlyOnce) {
  struct Size {
    std::int16_t height, width;
  };
  for (const Size& c : {Size{3, 3}, Size{3, 10}, Size{10, 3}, Size{7, 12}}) {
    SCOPED_TRACE(::testing::Message() << c.height << " x " << c.width);
    PaintPattern();
    const auto before = TakeScreen(machine_);
    const std::uint64_t reads = machine_.PortReads();
    DrawFrame(4, 20, c.height, c.width, kAttr, 2);
    // A 7 x 12 frame has 84 cells and so makes 168 reads; a corner written by both of its edges
    // would add two.
    EXPECT_EQ(machine_.PortReads() - reads, 2u * static_cast<unsigned>(c.height * c.width));
    EXPECT_EQ(testing::ChangedCells(before, TakeScreen(machine_)),
              testing::CellsOf({{4, 20, c.height, c.width}}));
    const auto after = TakeScreen(machine_);
    EXPECT_EQ(Chars(after, 5, 21, c.width - 2),
              std::string(static_cast<std::size_t>(c.width - 2), ' '));
  }
}

TEST_F(FrameTest, ARectangleWithoutInteriorDrawsNothing) {
  struct Size {
    std::int16_t height, width;
  };
  // Gives Frame() the characters of style 4, so that a refused call with style 1 that stored its
  // own would be noticed.
  DrawFrame(10, 10, 3, 3, kAttr, 4);
  const auto chars = FrameChars();
  for (const Size& c :
       {Size{2, 2}, Size{2, 10}, Size{10, 2}, Size{1, 1}, Size{0, 5}, Size{5, -1}, Size{-3, -3}}) {
    SCOPED_TRACE(::testing::Message() << c.height << " x " << c.width);
    PaintPattern();
    const auto before = TakeScreen(machine_);
    const BiosLog bios(machine_);
    DrawFrame(5, 10, c.height, c.width, kAttr, 1);
    // Style 0 blanks a larger rectangle, so this shows that the size is refused for such a style
    // too.
    DrawFrame(5, 10, c.height, c.width, kAttr, 0);
    EXPECT_EQ(TakeScreen(machine_), before);
    EXPECT_TRUE(bios.Calls().empty());
    EXPECT_EQ(FrameChars(), chars);
  }
}

TEST_F(FrameTest, AStyleOutsideOneToTenBlanksTheWholeRectangle) {
  DrawFrame(10, 10, 3, 3, kAttr, 2);
  const auto chars = FrameChars();
  for (const std::int16_t style : std::initializer_list<std::int16_t>{0, 11, -1}) {
    SCOPED_TRACE(::testing::Message() << "style " << style);
    PaintPattern();
    const auto before = TakeScreen(machine_);
    DrawFrame(5, 10, 4, 6, 0x2F, style);
    const auto after = TakeScreen(machine_);
    EXPECT_EQ(testing::ChangedCells(before, after), testing::CellsOf({{5, 10, 4, 6}}));
    for (int row = 5; row <= 8; ++row) {
      for (int col = 10; col <= 15; ++col) EXPECT_EQ(At(after, row, col), MakeCell(' ', 0x2F));
    }
    // Still the characters of style 2: blanking stores none.
    EXPECT_EQ(FrameChars(), chars);
  }
}

TEST_F(FrameTest, ALargerFrameDrawnAroundASmallerOneLeavesOnlyTheLarger) {
  PaintPattern();
  DrawFrame(8, 20, 5, 7, kAttr, 1);
  const auto alone = TakeScreen(machine_);
  PaintPattern();
  // The small frame covers rows 9 to 11 and columns 22 to 24, within the interior of the larger
  // one, whose blanks must wipe it out.
  DrawFrame(9, 22, 3, 3, kAttr, 1);
  DrawFrame(8, 20, 5, 7, kAttr, 1);
  EXPECT_EQ(TakeScreen(machine_), alone);
}

TEST_F(FrameTest, AFrameEdgeBeyondTheIntegersStopsWithCode6) {
  struct Corner {
    std::int16_t row, col;
  };
  // The far edge is start + size - 1 in 16 bits: 32767 + 3 - 1 and 32766 + 3 - 1 both pass 32767.
  for (const Corner& c : {Corner{32767, 1}, Corner{1, 32766}}) {
    SCOPED_TRACE(::testing::Message() << c.row << "," << c.col);
    ExpectStop(ExpectRunError([&] { DrawFrame(c.row, c.col, 3, 3, kAttr, 1); }),
               ErrorCode::Overflow, "window/frame.cpp");
  }
}

TEST_F(FrameTest, AnOverflowStopsAtItsOwnStepAfterTheStepsBeforeItHaveDrawn) {
  // col + width - 1 overflows at the top-right corner: the top-left corner
  // and the top edge are already on the screen by then.
  ExpectStop(ExpectRunError([&] { DrawFrame(1, 78, 3, 32700, kAttr, 1); }), ErrorCode::Overflow,
             "window/frame.cpp");
  // The sum 78 + 32700 - 1 = 32777 is past 32767. A cell has its attribute, 0x1E, in the high byte
  // and its character in the low one: 0xDA is 218, the top-left corner of style 1, and 0xC4 is
  // 196, its top edge.
  EXPECT_EQ(Cell(1, 78), 0x1EDA);
  EXPECT_EQ(Cell(1, 79), 0x1EC4);
}

}  // namespace
}  // namespace popwin
