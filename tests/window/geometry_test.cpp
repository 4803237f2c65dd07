/*
 * Checks the rectangles computed for a window and its shadow: the face, the strips beside and
 * below it, and the covered rectangle around them. Shadow mode 1 puts the shadow at the left, 2 at
 * the right, and the other modes tried give none. The sums must fit 16-bit integers, so a shadow
 * that passes their range stops with a run error.
 */
#include "window/geometry.hpp"

#include <gtest/gtest.h>

#include "tests/window/window_support.hpp"

namespace popwin {
namespace {

using testing::ExpectRunError;
using testing::ExpectStop;

using CoveredTest = testing::WindowTest;

TEST_F(CoveredTest, TheShadowModeChoosesTheRectangle) {
  struct Covered {
    std::int16_t mode;
    Rect expected;
  };
  for (const Covered& c :
       {Covered{1, {5, 8, 7, 22}}, Covered{2, {5, 10, 7, 22}}, Covered{0, {5, 10, 6, 20}},
        Covered{3, {5, 10, 6, 20}}, Covered{-1, {5, 10, 6, 20}}}) {
    SCOPED_TRACE(::testing::Message() << "shadow mode " << c.mode);
    // A shadow adds 2 columns and 1 row, so 6 x 20 becomes 7 x 22. In mode 1 the left side moves
    // too, from column 10 to 8.
    const Rect covered = CoveredRect(5, 10, 6, 20, c.mode);
    EXPECT_EQ(covered.row, c.expected.row);
    EXPECT_EQ(covered.col, c.expected.col);
    EXPECT_EQ(covered.height, c.expected.height);
    EXPECT_EQ(covered.width, c.expected.width);
  }
}

TEST_F(CoveredTest, TheShadowStripsLieInsideTheCoveredRectangleBesideTheFace) {
  struct Strips {
    std::int16_t mode;
    Rect side, below;
  };
  for (const Strips& c :
       {Strips{1, {6, 8, 5, 2}, {11, 8, 1, 20}}, Strips{2, {6, 30, 5, 2}, {11, 12, 1, 20}}}) {
    SCOPED_TRACE(::testing::Message() << "shadow mode " << c.mode);
    const WindowShape shape = ShapeOf(5, 10, 6, 20, c.mode);
    EXPECT_EQ(shape.shadow.side, c.side);
    EXPECT_EQ(shape.shadow.below, c.below);
    EXPECT_EQ(shape.face, (Rect{5, 10, 6, 20}));
    EXPECT_EQ(shape.covered, CoveredRect(5, 10, 6, 20, c.mode));
    // Every cell of the covered rectangle is the face's, a strip's or one of
    // the two corners the shadow leaves out.
    int corners = 0;
    for (int row = shape.covered.row; row < shape.covered.row + shape.covered.height; ++row) {
      for (int col = shape.covered.col; col < shape.covered.col + shape.covered.width; ++col) {
        const int owners = int{Contains(shape.face, row, col)} +
                           int{Contains(shape.shadow.side, row, col)} +
                           int{Contains(shape.shadow.below, row, col)};
        EXPECT_LE(owners, 1) << row << "," << col;
        corners += owners == 0 ? 1 : 0;
      }
    }
    // The covered 7 x 22 = 154 cells less 120 of the face, 10 beside it and 20 below leave 4. In
    // mode 1 these are row 5, columns 8 and 9, and row 11, columns 28 and 29.
    EXPECT_EQ(corners, 4);
  }
  const WindowShape plain = ShapeOf(5, 10, 6, 20, 0);
  // An empty strip may have either side zero, so its area is what is checked.
  EXPECT_EQ(plain.shadow.side.height * plain.shadow.side.width, 0);
  EXPECT_EQ(plain.shadow.below.height * plain.shadow.below.width, 0);
}

TEST_F(CoveredTest, AShadowThatLeavesTheIntegersStopsWithCode6) {
  struct Extreme {
    std::int16_t col, height, width, mode;
  };
  for (const Extreme& c :
       {Extreme{-32767, 5, 5, 1}, Extreme{10, 32767, 5, 2}, Extreme{10, 5, 32766, 1}}) {
    SCOPED_TRACE(::testing::Message()
                 << c.col << " " << c.height << "x" << c.width << " mode " << c.mode);
    // In turn -32767 - 2, 32767 + 1 and 32766 + 2, each one step outside -32768 to 32767.
    ExpectStop(ExpectRunError([&] { (void)CoveredRect(1, c.col, c.height, c.width, c.mode); }),
               ErrorCode::Overflow, "window/geometry.cpp");
  }
  // Without a shadow nothing is computed, so no size overflows.
  const Rect plain = CoveredRect(1, -32768, 32767, 32767, 0);
  EXPECT_EQ(plain.col, -32768);
}

}  // namespace
}  // namespace popwin
