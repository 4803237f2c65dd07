/*
 * Checks OpenWindow through the emulated screen, the log of BIOS calls and the window table it
 * fills. The log makes a growing window visible: each logged call carries the screen at that
 * moment, so intermediate frames can be read back from it. Other tests compare the table and save
 * buffer after two routes to the same window, or check that a refused or overflowing call stops at
 * the expected point. Where rounds must not affect each other they begin with StartOver, because
 * the table and the save buffer outlive a call.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "popwin/inspect.hpp"
#include "popwin/screen/console.hpp"
#include "popwin/window.hpp"
#include "tests/window/window_support.hpp"

namespace popwin {
namespace {

using testing::At;
using testing::BiosLog;
using testing::Box;
using testing::ExpectRunError;
using testing::ExpectStop;
using testing::Open;
using testing::Pos;
using testing::Screenshot;
using testing::TakeScreen;
using testing::WindowArgs;

using OpenTest = testing::WindowTest;

// FrameOn recognises the growing window by this attribute, so the background under it must not use
// it.
constexpr std::int16_t kAttr = 0x1E;
// The single-line top-left corner in code page 437.
constexpr std::uint8_t kSingleTopLeft = 218;

// The frame on a blank screen: the cells in the window's attribute, which
// must form one solid rectangle with a top-left corner at its corner.
std::optional<Box> FrameOn(const Screenshot& screen) {
  // The limits start inverted, beyond the last row and column, so the first matching cell sets all
  // four.
  int top = 99, left = 99, bottom = 0, right = 0, count = 0;
  for (int row = 1; row <= emu::kScreenRows; ++row) {
    for (int col = 1; col <= emu::kMaxColumns; ++col) {
      if (CellAttr(At(screen, row, col)) != kAttr) continue;
      top = std::min(top, row), left = std::min(left, col);
      bottom = std::max(bottom, row), right = std::max(right, col);
      ++count;
    }
  }
  // Without a marked cell there is no rectangle to report, and the caller leaves that pass out.
  if (count == 0) return std::nullopt;
  const Box box{top, left, bottom - top + 1, right - left + 1};
  // As many marked cells as the bounding rectangle has room for means no gaps: 300 for a window of
  // 10 by 30.
  EXPECT_EQ(count, box.height * box.width) << box << " is not solid";
  EXPECT_EQ(CellCode(At(screen, top, left)), kSingleTopLeft) << box;
  return box;
}

// A pass that draws makes nine primitive calls (four corners, four edges,
// the interior), each opening with a get-mode query; the screen at the first
// query of the next pass, or at the end, shows the pass complete.
std::vector<Box> DrawnPasses(const BiosLog& bios, const Screenshot& end) {
  constexpr std::size_t kCallsPerFrame = 9;
  const auto& calls = bios.Calls();
  EXPECT_EQ((calls.size() - 1) % kCallsPerFrame, 0u);  // the first saves the background
  std::vector<Box> passes;
  // Starts at 10, the first call after the save and one full pass, whose screen shows that pass
  // done. Four passes make 37 calls: entries 10, 19 and 28 come from the log, and 37 is just past
  // its end, so the final screen is used. With the save alone the loop does not run.
  for (std::size_t next = 1 + kCallsPerFrame; next <= calls.size(); next += kCallsPerFrame) {
    const auto frame = FrameOn(next < calls.size() ? calls[next].screen : end);
    if (frame) passes.push_back(*frame);
  }
  return passes;
}

TEST_F(OpenTest, AGrowingWindowDrawsOnePassAFrameFromTheCentreOut) {
  struct Growth {
    WindowArgs window;
    std::vector<Box> passes;  // every pass, including those too small to show
  };
  // The rectangle gains a row above and below and some columns on each side until it meets the
  // window's edges. In the first case the left column goes 36, 32, 28 and then 25, not 24, because
  // the window starts there, while the height still grows from 8 to 10. In the second the four
  // rows are reached at the second pass and the width grows on alone.
  const Growth cases[] = {
      {{.row = 3, .col = 25, .height = 10, .width = 30},
       {{7, 36, 2, 8}, {6, 32, 4, 16}, {5, 28, 6, 24}, {4, 25, 8, 30}, {3, 25, 10, 30}}},
      {{.row = 17, .col = 2, .height = 4, .width = 57},
       {{18, 26, 2, 9},
        {17, 22, 4, 17},
        {17, 18, 4, 25},
        {17, 14, 4, 33},
        {17, 10, 4, 41},
        {17, 6, 4, 49},
        {17, 2, 4, 57}}},
      {{.row = 8, .col = 60, .height = 14, .width = 12},
       {{14, 65, 2, 2},
        {13, 64, 4, 4},
        {12, 63, 6, 6},
        {11, 62, 8, 8},
        {10, 61, 10, 10},
        {9, 60, 12, 12},
        {8, 60, 14, 12}}},
      {{.row = 10, .col = 40, .height = 1, .width = 1}, {{10, 40, 1, 1}}},
  };
  for (const Growth& c : cases) {
    SCOPED_TRACE(::testing::Message() << testing::BoxOf(c.window));
    StartOver();
    machine_.SetMode(emu::kMode80Color);
    std::vector<Box> shown;
    // A frame needs an interior, so a pass with two rows or columns or fewer draws nothing and
    // makes no calls. The first case keeps four of its five passes, and the 1 by 1 window keeps
    // none.
    for (const Box& pass : c.passes) {
      if (pass.height > 2 && pass.width > 2) shown.push_back(pass);
    }
    WindowArgs grown = c.window;
    grown.attr = kAttr;
    grown.explode = 1;
    // Created after the setup, so that the log begins with OpenWindow's own calls.
    const BiosLog bios(machine_);
    Open(grown);
    EXPECT_EQ(DrawnPasses(bios, TakeScreen(machine_)), shown);
    // One call saves the background; the first case's four visible passes then make 1 + 36 = 37.
    EXPECT_EQ(bios.GetModeCalls(), 1 + 9 * static_cast<int>(shown.size()));
  }
}

// Everything OpenWindow leaves behind: the screen and the whole table.
struct Outcome {
  Screenshot screen;
  std::vector<std::int16_t> fields;
  std::vector<ScreenCell> saved;
  bool operator==(const Outcome&) const = default;
};

// The count comes first, then the ten arrays in a fixed order, so two outcomes compare entry by
// entry. The arrays are copied whole, with unused levels and save cells, so a stray write outside
// the window's own share also counts as a difference.
Outcome Capture(const emu::Machine& machine) {
  Outcome outcome{TakeScreen(machine), {Table().windowCount}, {}};
  for (const LevelArray* field :
       {&Table().winRow, &Table().winHeight, &Table().winCol, &Table().winWidth, &Table().winAttr,
        &Table().winFrame, &Table().winShadow, &Table().winSaveOffset, &Table().winCursorRow,
        &Table().winCursorCol}) {
    outcome.fields.insert(outcome.fields.end(), field->All().begin(), field->All().end());
  }
  outcome.saved.assign(Table().screenSave.All().begin(), Table().screenSave.All().end());
  return outcome;
}

TEST_F(OpenTest, GrownAndDrawnAtOnceEndTheSame) {
  // Besides ordinary frames these include style 11, outside the styles that draw a frame, windows
  // of two rows or two columns with a shadow, the full screen and a single cell.
  const WindowArgs cases[] = {
      {.row = 3, .col = 25, .height = 10, .width = 30, .frameStyle = 2},
      {.row = 17, .col = 2, .height = 4, .width = 57, .frameStyle = 4, .shadowMode = 2},
      {.row = 8, .col = 60, .height = 14, .width = 12, .frameStyle = 8, .shadowMode = 1},
      {.row = 5, .col = 10, .height = 6, .width = 20, .frameStyle = 0},
      {.row = 5, .col = 10, .height = 6, .width = 20, .frameStyle = 11, .shadowMode = 1},
      {.row = 2, .col = 3, .height = 2, .width = 9, .shadowMode = 1},
      {.row = 2, .col = 3, .height = 9, .width = 2, .shadowMode = 2},
      {.row = 1, .col = 1, .height = 25, .width = 80, .frameStyle = 9},
      {.row = 12, .col = 12, .height = 1, .width = 1},
      {.row = 12, .col = 12, .height = 3, .width = 3, .frameStyle = 10},
  };
  for (const WindowArgs& window : cases) {
    SCOPED_TRACE(::testing::Message() << testing::BoxOf(window) << " style " << window.frameStyle
                                      << " shadow " << window.shadowMode);
    std::vector<Outcome> outcomes;
    for (const std::int16_t explode : std::initializer_list<std::int16_t>{0, 1}) {
      StartOver();
      PaintPattern();
      // A window underneath puts the tested one at level 2, over cells that are not blank. If
      // growing saved the background only after a pass had drawn on it, the two save buffers would
      // differ.
      Open({.row = 20, .col = 40, .height = 5, .width = 30, .attr = 0x70});
      WindowArgs args = window;
      args.explode = explode;
      Open(args);
      outcomes.push_back(Capture(machine_));
    }
    EXPECT_TRUE(outcomes[0] == outcomes[1]);
  }
}

TEST_F(OpenTest, AnyExplodeValueButOneDrawsTheWindowOnce) {
  for (const std::int16_t explode : std::initializer_list<std::int16_t>{0, 2, -1}) {
    SCOPED_TRACE(::testing::Message() << "explode " << explode);
    StartOver();
    PaintPattern();
    // The same rectangle grown has four visible passes, 36 frame calls instead of 9, so the count
    // tells the two ways of drawing apart.
    const BiosLog bios(machine_);
    Open({.row = 3, .col = 25, .height = 10, .width = 30, .shadowMode = 2, .explode = explode});
    EXPECT_EQ(bios.GetModeCalls(), 1 + 9 + 2);  // save, one frame, two shadow strips
  }
}

// With no blank interior or a style outside 1 to 10 a growing window still
// has no frame: every pass blanks its own rectangle.
TEST_F(OpenTest, AGrowingWindowWithoutStyleEndsBlank) {
  PaintPattern();
  Open(
      {.row = 4, .col = 10, .height = 7, .width = 21, .attr = 0x2A, .frameStyle = 0, .explode = 1});
  const auto screen = TakeScreen(machine_);
  // All 7 * 21 cells are compared, the rim included, since without a frame the blanks reach the
  // window's edge.
  for (const Pos& pos : testing::CellsOf({{4, 10, 7, 21}})) {
    EXPECT_EQ(At(screen, pos.row, pos.col), MakeCell(' ', 0x2A)) << pos;
  }
}

TEST_F(OpenTest, TheShadowDarkensTheStripBesideAndTheRowBelow) {
  struct Shadow {
    std::int16_t mode;
    Box covered;
    std::vector<Pos> shaded;
  };
  // The window covers rows 5 to 10 and columns 10 to 29. Mode 1 shades two columns to its left and
  // mode 2 two to its right, starting one row down, and the row below is shifted by two the same
  // way, to columns 12 to 31 for mode 2. The saved rectangle grows by one row and two columns to
  // hold the shadow. Modes 0 and 3 cast none, so it stays 6 by 20.
  const Shadow cases[] = {
      {1, {5, 8, 7, 22}, testing::CellsOf({{6, 8, 5, 2}, {11, 8, 1, 20}})},
      {2, {5, 10, 7, 22}, testing::CellsOf({{6, 30, 5, 2}, {11, 12, 1, 20}})},
      {0, {5, 10, 6, 20}, {}},
      {3, {5, 10, 6, 20}, {}},
  };
  for (const Shadow& c : cases) {
    SCOPED_TRACE(::testing::Message() << "shadow mode " << c.mode);
    StartOver();
    testing::FillRandomScreen(machine_, 7);
    const auto before = TakeScreen(machine_);
    Open({.row = 5, .col = 10, .height = 6, .width = 20, .shadowMode = c.mode});
    const auto after = TakeScreen(machine_);
    for (const Pos& pos : testing::CellsOf({{1, 1, 25, 80}})) {
      const bool inWindow = pos.row >= 5 && pos.row <= 10 && pos.col >= 10 && pos.col <= 29;
      if (inWindow) continue;
      // A shaded cell keeps its character and takes attribute 8; a cell outside both window and
      // shadow must be exactly as it was.
      const bool shaded = std::find(c.shaded.begin(), c.shaded.end(), pos) != c.shaded.end();
      const ScreenCell old = At(before, pos.row, pos.col);
      EXPECT_EQ(At(after, pos.row, pos.col), shaded ? MakeCell(CellCode(old), 8) : old) << pos;
    }
    const int cells = c.covered.height * c.covered.width;
    // Offsets start at 1 and advance by two for each saved cell: 7 * 22 = 154 cells put the next
    // window's at 309. The buffer itself is indexed by cell from 0.
    EXPECT_EQ(Table().winSaveOffset[2], 2 * cells + 1);
    // The cells are saved row after row: element 22 of a 22-column rectangle is the first cell of
    // its second row.
    for (int i = 0; i < cells; ++i) {
      const int row = c.covered.row + i / c.covered.width;
      const int col = c.covered.col + i % c.covered.width;
      ASSERT_EQ(Table().screenSave[i], At(before, row, col)) << "element " << i;
    }
    // The element behind the last saved one is still 0, so the save did not run past its
    // rectangle.
    EXPECT_EQ(Table().screenSave[cells], 0);
  }
}

// Too small for a frame: the table, the saved background and the shadow are
// there all the same, and the window's own cells keep what they showed.
TEST_F(OpenTest, AWindowWithoutInteriorStillSavesAndCastsItsShadow) {
  struct Small {
    WindowArgs window;
    std::vector<Pos> shaded;
  };
  // The strip beside the window begins one row down and so has height - 1 rows: one for a height
  // of 2, and none for a height of 1, where the row below is all that is shaded.
  const Small cases[] = {
      {{.row = 5, .col = 10, .height = 2, .width = 6, .shadowMode = 2},
       testing::CellsOf({{6, 16, 1, 2}, {7, 12, 1, 6}})},
      {{.row = 5, .col = 10, .height = 6, .width = 2, .shadowMode = 1},
       testing::CellsOf({{6, 8, 5, 2}, {11, 8, 1, 2}})},
      {{.row = 5, .col = 10, .height = 1, .width = 6, .shadowMode = 2},
       testing::CellsOf({{6, 12, 1, 6}})},
  };
  for (const Small& c : cases) {
    for (const std::int16_t explode : std::initializer_list<std::int16_t>{0, 1}) {
      SCOPED_TRACE(::testing::Message()
                   << c.window.height << " x " << c.window.width << " explode " << explode);
      StartOver();
      PaintPattern();
      const auto before = TakeScreen(machine_);
      WindowArgs args = c.window;
      args.explode = explode;
      Open(args);
      EXPECT_EQ(testing::ChangedCells(before, TakeScreen(machine_)), c.shaded);
      EXPECT_EQ(Table().windowCount, 1);
      EXPECT_EQ(Table().winHeight[1], c.window.height);
      // The saved rectangle begins at the shadow's column when the shadow falls to the left, 10 -
      // 2 = 8, and at the window's own column otherwise.
      EXPECT_EQ(Table().screenSave[0], At(before, 5, c.window.shadowMode == 1 ? 8 : 10));
    }
  }
}

TEST_F(OpenTest, TheNewWindowIsCurrentWithItsCursorOnTheFirstInteriorCell) {
  ConsoleLocate(20, 30);
  Open({.row = 2, .col = 2, .height = 5, .width = 20});
  // Moves window 1's cursor off its starting 1, 1, so that the checks at the end can tell a kept
  // entry from a reset one.
  WindowLocate(3, 4);
  for (const WindowArgs& window : {WindowArgs{.row = 8, .col = 8, .height = 6, .width = 9},
                                   WindowArgs{.row = 9, .col = 9, .height = 1, .width = 1}}) {
    Open(window);
    EXPECT_EQ(Table().winCursorRow[Table().windowCount], 1);
    EXPECT_EQ(Table().winCursorCol[Table().windowCount], 1);
  }
  EXPECT_EQ(Table().windowCount, 3);
  EXPECT_EQ(Table().winCursorRow[1], 3);
  EXPECT_EQ(Table().winCursorCol[1], 4);
  // The console cursor is still where WindowLocate put it, at row 3, column 4 inside a frame whose
  // corner is at 2, 2. Opening the two later windows updated their table entries without moving
  // it.
  EXPECT_EQ(ConsoleCursor().row, 2 + 3);
  EXPECT_EQ(ConsoleCursor().col, 2 + 4);
}

// A window must have a row and a column: a smaller one would reserve a
// negative save area and let the next window save over the ones below.
TEST_F(OpenTest, ASizeBelowOneStopsWithCode5BeforeTheTableChanges) {
  struct Size {
    std::int16_t height, width;
  };
  // With one window open the table and the save buffer hold data that a refused call could
  // disturb.
  Open({.row = 2, .col = 2, .height = 5, .width = 20});
  PaintPattern();
  const auto screen = TakeScreen(machine_);
  const Outcome before = Capture(machine_);
  for (const Size& c : {Size{0, 5}, Size{5, 0}, Size{-1, 5}, Size{5, -3}, Size{0, 0}}) {
    SCOPED_TRACE(::testing::Message() << c.height << " x " << c.width);
    // A shadow adds a row and two columns to the saved rectangle, so 0 by 5 would become 1 by 7, a
    // positive size. The refusal must come in each mode, and so has to depend on the window's own
    // size.
    for (const std::int16_t shadow : std::initializer_list<std::int16_t>{0, 1, 2}) {
      ExpectStop(
          ExpectRunError([&] {
            Open(
                {.row = 10, .col = 10, .height = c.height, .width = c.width, .shadowMode = shadow});
          }),
          ErrorCode::IllegalFunctionCall, "window/open.cpp");
      EXPECT_TRUE(Capture(machine_) == before);
    }
  }
  EXPECT_EQ(TakeScreen(machine_), screen);
}

TEST_F(OpenTest, ArithmeticBeyondTheIntegersStopsWithCode6WhereItHappens) {
  struct Overflow {
    std::optional<WindowArgs> below;
    WindowArgs window;
    const char* file;
    // The window count when the error stops the call, which tells whether the stop came before or
    // after the new window was counted.
    std::int16_t countAtStop;
  };
  // Shadow mode 1 needs the column two to the left, and -32767 - 2 is below -32768; the count has
  // not risen yet. Three rows from row 32766 would end at 32768, one above the largest
  // std::int16_t, and that stops the call after the count has become 1. With explode the same
  // window stops in another file, at the same count.
  const Overflow cases[] = {
      // the reservation, 100 x 200 x 2, is computed before the count rises
      {std::nullopt, {.row = 1, .col = 1, .height = 200, .width = 100}, "window/open.cpp", 0},
      // the next save offset, 28766 + 4001 + 1
      {WindowArgs{.row = 1, .col = 1, .height = 25, .width = 80},
       {.row = 1, .col = 1, .height = 1, .width = 14383},
       "window/open.cpp",
       2},
      {std::nullopt,
       {.row = 5, .col = -32767, .height = 3, .width = 3, .shadowMode = 1},
       "window/geometry.cpp",
       0},
      {std::nullopt, {.row = 32766, .col = 1, .height = 3, .width = 3}, "window/frame.cpp", 1},
      {std::nullopt,
       {.row = 32766, .col = 1, .height = 3, .width = 3, .explode = 1},
       "window/open.cpp",
       1},
  };
  for (const Overflow& c : cases) {
    SCOPED_TRACE(::testing::Message() << testing::BoxOf(c.window));
    StartOver();
    // The full-screen window takes 25 * 80 * 2 = 4000, which moves the next offset to 4001;
    // without it 28766 + 1 would still fit.
    if (c.below) Open(*c.below);
    ExpectStop(ExpectRunError([&] { Open(c.window); }), ErrorCode::Overflow, c.file);
    EXPECT_EQ(Table().windowCount, c.countAtStop);
  }
}

}  // namespace
}  // namespace popwin
