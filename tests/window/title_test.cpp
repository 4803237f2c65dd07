/*
 * Opens windows, calls TitleWindow and compares screenshots to check where a title lands, which
 * colour it takes and when nothing is written. A screenshot taken after Open and before
 * TitleWindow separates the title's own effect from the window's. The two tables of cases call
 * StartOver for each row, so that no window of the row before is still open.
 */
#include <gtest/gtest.h>

#include <string>

#include "popwin/window.hpp"
#include "tests/window/window_support.hpp"

namespace popwin {
namespace {

using testing::At;
using testing::Chars;
using testing::ExpectRunError;
using testing::ExpectStop;
using testing::Open;
using testing::TakeScreen;
using testing::WindowArgs;

using TitleTest = testing::WindowTest;

constexpr WindowArgs kWindow1 = testing::kDemoWindows[0];  // row 2, column 2, 5 x 20

// A left title starts at column + 2 and a right one at column + width - length - 2, so 2 + 20 - 12
// - 2 = 8. A centred one starts at column + half the spare width - 1, a half rounded up: for width
// 57 at column 2, (57 - 12) / 2 = 22.5 counts as 23 and gives 2 + 23 - 1 = 24. A title wider than
// the window follows the same rule: 10 - 2 - 1 = 7.
TEST_F(TitleTest, EachPositionPutsTheTitleOnItsRowAndColumns) {
  struct Title {
    WindowArgs window;
    std::int16_t position;
    std::string title;
    int row, firstCol;
  };
  const std::string twelve = "[ Window 1 ]";
  const Title cases[] = {
      {kWindow1, TitleTopCenter, twelve, 2, 5},
      {testing::kDemoWindows[1], TitleTopCenter, "[ Window 2 ]", 3, 33},
      {testing::kDemoWindows[3], TitleTopCenter, "[ Window 4 ]", 17, 24},
      // The leading blank replaces the top-left corner on column 60.
      {testing::kDemoWindows[2], TitleTopCenter, " Window 3 ", 8, 60},
      {kWindow1, TitleTopLeft, twelve, 2, 4},
      {kWindow1, TitleTopRight, twelve, 2, 8},
      {kWindow1, TitleBottomLeft, twelve, 6, 4},
      {kWindow1, TitleBottomCenter, twelve, 6, 5},
      {kWindow1, TitleBottomRight, twelve, 6, 8},
      // W - 4, W - 3 and W - 2 characters from the left: the last reaches
      // the frame cell before the corner, then the corner itself.
      {kWindow1, TitleTopLeft, std::string(16, 'L'), 2, 4},
      {kWindow1, TitleTopLeft, std::string(17, 'L'), 2, 4},
      {kWindow1, TitleTopLeft, std::string(18, 'L'), 2, 4},
      // A title longer than the window is neither cut nor moved.
      {{.row = 5, .col = 10, .height = 4, .width = 10}, TitleTopLeft, std::string(12, 'L'), 5, 12},
      {{.row = 5, .col = 10, .height = 4, .width = 10}, TitleTopRight, std::string(12, 'R'), 5, 6},
      {{.row = 5, .col = 10, .height = 4, .width = 10}, TitleTopCenter, std::string(14, 'C'), 5, 7},
      {{.row = 5, .col = 60, .height = 5, .width = 13}, TitleTopCenter, "ab", 5, 65},
  };
  for (const Title& c : cases) {
    SCOPED_TRACE(::testing::Message() << testing::BoxOf(c.window) << " position " << c.position
                                      << " \"" << c.title << "\"");
    StartOver();
    WindowArgs window = c.window;
    window.attr = 0x3B;
    Open(window);
    const auto before = TakeScreen(machine_);
    TitleWindow(c.position, c.title);
    const auto after = TakeScreen(machine_);
    const auto length = static_cast<int>(c.title.size());
    // Only cells that differ are listed, so a title character equal to the frame cell under it
    // would be missing here and fail the case.
    EXPECT_EQ(testing::ChangedCells(before, after),
              testing::CellsOf({{c.row, c.firstCol, 1, length}}))
        << "changed cells";
    EXPECT_EQ(Chars(after, c.row, c.firstCol, length), c.title);
    for (int k = 0; k < length; ++k) EXPECT_EQ(CellAttr(At(after, c.row, c.firstCol + k)), 0x3B);
  }
}

TEST_F(TitleTest, OtherPositionsAnEmptyTitleOrNoWindowWriteNothing) {
  struct Quiet {
    bool windowOpen;
    std::int16_t position;
    std::string title;
  };
  for (const Quiet& c :
       {Quiet{true, 0, "abc"}, Quiet{true, 7, "abc"}, Quiet{true, -1, "abc"},
        Quiet{true, TitleTopLeft, ""}, Quiet{true, TitleTopCenter, ""},
        Quiet{true, TitleBottomRight, ""}, Quiet{false, TitleTopLeft, "abc"},
        Quiet{false, TitleTopCenter, "abc"}, Quiet{false, TitleTopRight, "abc"},
        Quiet{false, TitleBottomLeft, "abc"}, Quiet{false, TitleBottomCenter, "abc"},
        Quiet{false, TitleBottomRight, "abc"}}) {
    SCOPED_TRACE(::testing::Message() << (c.windowOpen ? "open" : "none") << " position "
                                      << c.position << " \"" << c.title << "\"");
    StartOver();
    PaintPattern();
    if (c.windowOpen) Open(kWindow1);
    // Taken after the pattern and the window are drawn, so that any difference below comes from
    // TitleWindow alone.
    const auto before = TakeScreen(machine_);
    TitleWindow(c.position, c.title);
    EXPECT_EQ(TakeScreen(machine_), before);
  }
}

TEST_F(TitleTest, TitlesStayUntilWrittenOver) {
  Open(kWindow1);
  TitleWindow(TitleTopLeft, "abcdef");
  TitleWindow(TitleBottomRight, "xyz");
  TitleWindow(TitleTopLeft, "AB");
  const auto screen = TakeScreen(machine_);
  // The shorter title replaces two cells and leaves cdef of the longer one. The literal is split
  // because A to F are hex digits and would be read as part of the \xC4 escape.
  EXPECT_EQ(Chars(screen, 2, 2, 8),
            "\xDA\xC4"
            "ABcdef");
  EXPECT_EQ(Chars(screen, 6, 17, 5), "xyz\xC4\xD9");
}

TEST_F(TitleTest, TheTitleGoesOnTheTopWindowOnly) {
  Open(kWindow1);
  Open({.row = 10, .col = 30, .height = 5, .width = 20, .attr = 0x4F});
  TitleWindow(TitleTopLeft, "top");
  const auto screen = TakeScreen(machine_);
  EXPECT_EQ(Chars(screen, 10, 32, 3), "top");
  EXPECT_EQ(CellAttr(At(screen, 10, 32)), 0x4F);
  EXPECT_EQ(Chars(screen, 2, 4, 3), "\xC4\xC4\xC4");
}

// A first column left of 1 wraps as every primitive's offset does: onto the
// end of the row above, or off the screen above row 1, where it is dropped.
TEST_F(TitleTest, ATitleStartingLeftOfTheScreenWrapsOrIsDropped) {
  // Counting cells from 0, row 5, column -3 is 4 x 80 - 4 = 316, which is row 4, column 77. Four
  // letters fit up to column 80 and the rest go on at row 5, column 1.
  PaintPattern();
  Open({.row = 5, .col = 1, .height = 4, .width = 6});
  TitleWindow(TitleTopRight, "ABCDEFGH");  // from column 1 + 6 - 8 - 2 = -3
  auto screen = TakeScreen(machine_);
  EXPECT_EQ(Chars(screen, 4, 77, 4), "ABCD");
  EXPECT_EQ(Chars(screen, 5, 1, 4), "EFGH");

  // On row 1 the same start gives offset -4, so a to d are dropped and e lands on the first cell.
  Open({.row = 1, .col = 1, .height = 4, .width = 6});
  const auto before = TakeScreen(machine_);
  TitleWindow(TitleTopRight, "abcdefgh");
  screen = TakeScreen(machine_);
  EXPECT_EQ(testing::ChangedCells(before, screen), testing::CellsOf({{1, 1, 1, 4}}));
  EXPECT_EQ(Chars(screen, 1, 1, 4), "efgh");
}

TEST_F(TitleTest, AColumnBeyondTheIntegersStopsWithCode6) {
  // 32767 is the largest std::int16_t, so a step to the right of this column leaves the range. The
  // one window serves all three positions, so a stop must leave it open: with none open,
  // TitleWindow writes nothing.
  Open({.row = 3, .col = 32767, .height = 1, .width = 1});  // too small to draw
  for (const std::int16_t position : std::initializer_list<std::int16_t>{1, 3, 5}) {
    SCOPED_TRACE(::testing::Message() << "position " << position);
    ExpectStop(ExpectRunError([&] { TitleWindow(position, "ab"); }), ErrorCode::Overflow,
               "window/title.cpp");
  }
}

}  // namespace
}  // namespace popwin
