/*
 * Checks the four rectangle operations: fill, paint, save and restore. A typical test paints a
 * pattern, copies the screen, runs an operation and compares the whole screen with a copy edited
 * by hand, so a stray write shows as well as a missing one. Save and restore share a
 * caller-supplied buffer of cells, packed row by row from its first element; sentinel values
 * around the used part reveal writes outside it. Bad sizes and short buffers are checked for
 * leaving screen and buffer alone.
 */
#include "popwin/screen/rect.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "tests/support/fixture.hpp"

namespace popwin {
namespace {

using testing::ExpectRunError;

// Fills the save buffer beforehand, so an element that still holds it counts as not written.
constexpr std::uint16_t kUntouched = 0xBEEF;

class RectTest : public testing::FreshScreen {
 protected:
  std::vector<ScreenCell> save = std::vector<ScreenCell>(40, kUntouched);

  // The view runs from `element` to the end of the 40 elements, so its length is 40 - element, and
  // that length is what the operations can check against. `element` must not exceed 40.
  [[nodiscard]] CellBuffer SaveFrom(std::size_t element) {
    return CellBuffer(save).subspan(element);
  }
  // Turns a one-based position into an index into Cells(). Pass 40 for `columns` in a 40-column
  // mode, or the index lands on another cell.
  [[nodiscard]] static std::size_t Index(int row, int col, int columns = 80) {
    return static_cast<std::size_t>((row - 1) * columns + (col - 1));
  }
};

TEST_F(RectTest, SaveLaysTheRectangleOutRowByRowFromTheElementPassed) {
  PaintPattern();
  const std::vector<std::uint16_t> screen = Cells();
  constexpr std::size_t k = 7;
  SaveRect(5, 10, 3, 4, SaveFrom(k));
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 4; ++j) {
      // Rows follow each other without gaps: the last cell, i = 2 and j = 3, is element 7 + 11 =
      // 18. Elements 6 and 19 are therefore the nearest ones that must stay untouched.
      EXPECT_EQ(save[k + static_cast<std::size_t>(i * 4 + j)], screen[Index(5 + i, 10 + j)])
          << "row " << 5 + i << " col " << 10 + j;
    }
  }
  EXPECT_EQ(save[k - 1], kUntouched);
  EXPECT_EQ(save[k + 12], kUntouched);
  EXPECT_EQ(Cells(), screen);

  // Restoring at another place shows that the buffer holds only cells and that the position comes
  // from the arguments.
  RestoreRect(20, 70, 3, 4, SaveFrom(k));
  std::vector<std::uint16_t> expected = screen;
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 4; ++j) expected[Index(20 + i, 70 + j)] = screen[Index(5 + i, 10 + j)];
  }
  EXPECT_EQ(Cells(), expected);
}

// Drawing over exactly the saved cells, then restoring, must give back the
// whole screen as it was, in every mode (in 40-column mode the rectangle's
// rows lie two screen rows apart).
TEST_F(RectTest, SaveThenRestoreBringsBackWhatWasDrawnOver) {
  struct Area {
    std::uint8_t mode;
    std::int16_t row, col, height, width;
  };
  // Room for the largest area in the list, 25 x 80 cells.
  std::vector<ScreenCell> whole(2000, kUntouched);
  for (const Area& c : {Area{3, 3, 7, 6, 5}, Area{3, 24, 75, 2, 6}, Area{3, 1, 1, 25, 80},
                        Area{1, 2, 30, 3, 11}, Area{7, 1, 1, 1, 1}}) {
    SCOPED_TRACE(::testing::Message() << "mode " << int{c.mode} << " " << c.row << "," << c.col
                                      << " " << c.height << "x" << c.width);
    machine_.SetMode(c.mode);
    PaintPattern();
    const std::vector<std::uint16_t> before = Cells();
    SaveRect(c.row, c.col, c.height, c.width, whole);
    FillRect(c.row, c.col, c.height, c.width, 0xB1, 0x4F);
    PaintRect(c.row, c.col, c.height, c.width, 0x70);
    // Without a visible change in between, the final comparison would pass even if restoring did
    // nothing.
    ASSERT_NE(Cells(), before);
    RestoreRect(c.row, c.col, c.height, c.width, whole);
    EXPECT_EQ(Cells(), before);
  }
}

TEST_F(RectTest, FillAndPaintUseOnlyTheLowBytes) {
  PaintPattern();
  const std::vector<std::uint16_t> before = Cells();
  // 0x1B0 and 0x21E are cut to 0xB0 and 0x1E, which gives the cell 0x1EB0. Painting with 0x108
  // sets attribute 0x08 and keeps the character already there.
  FillRect(2, 3, 2, 3, 0x1B0, 0x21E);
  PaintRect(10, 5, 1, 12, 0x108);
  std::vector<std::uint16_t> expected = before;
  for (int row = 2; row <= 3; ++row) {
    for (int col = 3; col <= 5; ++col) expected[Index(row, col)] = 0x1EB0;
  }
  for (int col = 5; col <= 16; ++col) {
    expected[Index(10, col)] = MakeCell(CellCode(before[Index(10, col)]), 0x08);
  }
  EXPECT_EQ(Cells(), expected);
}

TEST_F(RectTest, OneByOneTouchesExactlyOneCell) {
  PaintPattern();
  std::vector<std::uint16_t> expected = Cells();
  expected[Index(25, 80)] = 0x2E41;
  FillRect(25, 80, 1, 1, 'A', 0x2E);
  EXPECT_EQ(Cells(), expected);
  SaveRect(25, 80, 1, 1, SaveFrom(3));
  EXPECT_EQ(save[3], 0x2E41);
  EXPECT_EQ(save[4], kUntouched);
}

// The four operations, each on the rectangle given, with the fixture's save
// buffer from its first element.
struct Operation {
  const char* name;
  // Tells the short-buffer test which operations to run; the others ignore the buffer they are
  // given.
  bool usesBuffer;
  std::function<void(const std::int16_t& height, const std::int16_t& width, CellBuffer buffer)> run;
};

std::vector<Operation> AllOperations() {
  return {
      {"FillRect", false, [](auto& h, auto& w, CellBuffer) { FillRect(2, 2, h, w, 'x', 0x1E); }},
      {"PaintRect", false, [](auto& h, auto& w, CellBuffer) { PaintRect(2, 2, h, w, 0x1E); }},
      {"SaveRect", true, [](auto& h, auto& w, CellBuffer buffer) { SaveRect(2, 2, h, w, buffer); }},
      {"RestoreRect", true,
       [](auto& h, auto& w, CellBuffer buffer) { RestoreRect(2, 2, h, w, buffer); }},
  };
}

TEST_F(RectTest, HeightOrWidthBelowOneTouchesNothing) {
  struct Size {
    std::int16_t height, width;
  };
  PaintPattern();
  const std::vector<std::uint16_t> before = Cells();
  // The buffer keeps its sentinels through all sizes, because no run here may write to it.
  for (const Operation& op : AllOperations()) {
    for (const Size& c : {Size{0, 1}, Size{1, 0}, Size{0, 0}, Size{-1, 5}, Size{5, -1},
                          Size{-32768, -32768}, Size{-1, 32767}}) {
      SCOPED_TRACE(::testing::Message() << op.name << " " << c.height << "x" << c.width);
      op.run(c.height, c.width, SaveFrom(0));
      EXPECT_EQ(Cells(), before);
      EXPECT_EQ(save, std::vector<ScreenCell>(40, kUntouched));
    }
  }
  // Both counts cover the whole loop, so an empty rectangle has to return before any BIOS call or
  // port read.
  EXPECT_EQ(BiosCalls(), 0);
  EXPECT_EQ(machine_.PortReads(), 0u);
}

TEST_F(RectTest, BufferShorterThanTheRectangleIsRefusedBeforeAnythingIsTouched) {
  for (const Operation& op : AllOperations()) {
    if (!op.usesBuffer) continue;
    SCOPED_TRACE(op.name);
    PaintPattern();
    const std::vector<std::uint16_t> before = Cells();
    // The accepted run at the end of the previous round may have filled the buffer, so the
    // sentinels are put back.
    save.assign(40, kUntouched);
    // A 3 x 4 rectangle needs 12 elements and only 11 remain from element 29.
    const RunErrorThrown error = ExpectRunError([&] { op.run(3, 4, SaveFrom(29)); });
    EXPECT_EQ(error.code, ErrorCode::SubscriptOutOfRange);
    EXPECT_EQ(Cells(), before);
    EXPECT_EQ(save, std::vector<ScreenCell>(40, kUntouched));
    op.run(3, 4, SaveFrom(28));  // exactly 12 elements is room enough
  }
  // Two operations use the buffer, each with one refused and one accepted run, so 2 fits one call
  // per accepted run and none for a refusal.
  EXPECT_EQ(BiosCalls(), 2);
}

// At 40 columns the first row starts where the 40 columns put it, and each
// further row 160 bytes on, which is two rows of this screen.
TEST_F(RectTest, FortyColumnRowsStep160BytesFromAFortyColumnStart) {
  machine_.SetMode(1);
  PaintPattern();
  const std::vector<std::uint16_t> before = Cells();
  FillRect(2, 5, 3, 2, 'X', 0x1E);
  std::vector<std::uint16_t> expected = before;
  // The start is cell (2 - 1) * 40 + 4 = 44. A step of 160 bytes is 80 cells, and cell 124 is row
  // 4, column 5.
  for (const int row : {2, 4, 6}) {
    for (const int col : {5, 6}) expected[Index(row, col, 40)] = 0x1E58;
  }
  EXPECT_EQ(Cells(), expected);

  SaveRect(2, 5, 3, 2, SaveFrom(0));
  // Saving takes the same widely spaced rows but packs them: six elements are written and the
  // seventh keeps its sentinel.
  EXPECT_EQ(std::vector<ScreenCell>(save.begin(), save.begin() + 7),
            (std::vector<ScreenCell>{0x1E58, 0x1E58, 0x1E58, 0x1E58, 0x1E58, 0x1E58, kUntouched}));
}

}  // namespace
}  // namespace popwin
