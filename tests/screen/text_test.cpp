/*
 * Checks text output by comparing whole screens: the placement tests copy the screen's cells, edit
 * the copy to what the call should leave, make the call and compare, so a stray write fails just
 * as a missing one does. Other tests look at side effects: BIOS calls, status port reads, the
 * interrupt flag and the console cursor. The call and read counters accumulate within a test, so
 * checks use running totals or differences.
 */
#include "popwin/screen/text.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "popwin/screen/console.hpp"
#include "tests/support/fixture.hpp"

namespace popwin {
namespace {

using TextTest = testing::FreshScreen;

// `count` cells from the linear cell index `first` on must hold the text in
// attribute `attrByte`; every other cell keeps the pattern.
struct Placed {
  const char* name;
  std::int16_t row, col;
  std::string text;
  std::int16_t attr;
  std::uint8_t attrByte;
  // `first` counts from 0, so row 3, column 5 is 2 * 80 + 4 = 164. `count` may be smaller than the
  // text: from row 25, column 79 two of the 2000 cells remain, and three of the five letters are
  // dropped.
  int first, count;
};

TEST_F(TextTest, PutTextWritesConsecutiveCellsAndNothingElse) {
  for (const Placed& c : {
           Placed{"low attribute byte only", 3, 5, "ab", 0x170, 0x70, 2 * 80 + 4, 2},
           Placed{"160 blanks blank rows 23 and 24", 23, 1, std::string(160, ' '), 0, 0, 22 * 80,
                  160},
           Placed{"ending on the last column", 7, 75, "abcdef", 0x4E, 0x4E, 6 * 80 + 74, 6},
           Placed{"running on to the next row", 7, 78, "abcde", 0x4E, 0x4E, 6 * 80 + 77, 5},
           Placed{"control bytes show as glyphs", 1, 1, std::string("\r\n\a\0\x1b\xff", 6), 7, 7, 0,
                  6},
           Placed{"running off the bottom is dropped", 25, 79, "abcde", 0x4E, 0x4E, 24 * 80 + 78,
                  2},
           Placed{"from above the screen, back on at its top", 0, 1, std::string(200, 'w'), 0x4E,
                  0x4E, 0, 120},
       }) {
    SCOPED_TRACE(c.name);
    PaintPattern();
    std::vector<std::uint16_t> expected = Cells();
    // Letters are taken from the start of the text even where its head is lost above the screen.
    // The row 0 case loses its first 80 letters and shows the other 120, which works because its
    // letters are identical.
    for (int k = 0; k < c.count; ++k) {
      expected[static_cast<std::size_t>(c.first + k)] =
          MakeCell(static_cast<std::uint8_t>(c.text[static_cast<std::size_t>(k)]), c.attrByte);
    }
    PutText(c.row, c.col, c.text, c.attr);
    EXPECT_EQ(Cells(), expected);
  }
}

TEST_F(TextTest, PutCenteredLeansLeftOnAnEightBitCentre) {
  struct Centre {
    std::int16_t left, right, length, firstCol;
  };
  // The columns fit ((left + right) mod 256) / 2 - length / 2, both halves rounded down. For 200
  // and 100 the sum 300 wraps to 44, half of it is 22, and 4 letters start at 22 - 2 = 20.
  for (const Centre& c : {Centre{1, 80, 12, 34}, Centre{1, 81, 12, 35}, Centre{1, 80, 5, 38},
                          Centre{1, 80, 4, 38}, Centre{1, 80, 1, 40}, Centre{10, 10, 3, 9},
                          Centre{200, 100, 4, 20}, Centre{0x101, 0x150, 2, 39}}) {
    SCOPED_TRACE(::testing::Message() << c.left << ".." << c.right << " n=" << c.length);
    machine_.SetMode(3);
    const std::string text =
        std::string("ABCDEFGHIJKL").substr(0, static_cast<std::size_t>(c.length));
    std::vector<std::uint16_t> expected = Cells();
    for (std::size_t k = 0; k < text.size(); ++k) {
      expected[4 * 80 + static_cast<std::size_t>(c.firstCol - 1) + k] =
          MakeCell(static_cast<std::uint8_t>(text[k]), 0x1F);
    }
    PutCentered(5, c.left, c.right, text, 0x11F);
    EXPECT_EQ(Cells(), expected);
  }
}

TEST_F(TextTest, EmptyTextQueriesNothingAndLeavesTheInterruptFlag) {
  PaintPattern();
  const std::vector<std::uint16_t> before = Cells();
  // A text with letters leaves interrupts enabled, so finding them still off shows that the empty
  // calls did none of that work.
  machine_.DisableInterrupts();
  PutText(1, 1, "", 7);
  PutCentered(1, 1, 80, "", 7);
  EXPECT_FALSE(machine_.InterruptsEnabled());
  machine_.EnableInterrupts();
  EXPECT_EQ(BiosCalls(), 0);
  EXPECT_EQ(machine_.PortReads(), 0u);
  EXPECT_EQ(Cells(), before);
}

TEST_F(TextTest, EachCallQueriesTheModeOnceAndEnablesInterruptsAfter) {
  machine_.DisableInterrupts();
  PutText(2, 2, "abc", 7);
  EXPECT_TRUE(machine_.InterruptsEnabled());
  EXPECT_EQ(BiosCalls(), 1);
  // Off again, or the flag left on by PutText would satisfy the check after PutCentered.
  machine_.DisableInterrupts();
  PutCentered(2, 1, 80, "abc", 7);
  EXPECT_TRUE(machine_.InterruptsEnabled());
  EXPECT_EQ(BiosCalls(), 2);
}

// With no one watching the BIOS the text takes a way of its own: it must
// leave the same cells and count the same port reads as the way an observer
// sees, also where a run leaves the screen's end and wraps back to its start.
TEST_F(TextTest, UnwatchedTextWritesWhatAWatchedOneDoes) {
  struct Run {
    const char* name;
    std::int16_t row, col;
    std::string text;
  };
  // The longest text starts at cell 80 and ends at cell 32846. Offsets wrap after 32768 cells, so
  // its last 79 letters come back to cells 0 to 78.
  for (const Run& c : {
           Run{"a word", 3, 5, "ab"},
           Run{"a row and more", 7, 1, std::string(100, 'r')},
           Run{"off the bottom", 25, 79, "abcde"},
           Run{"from above the screen, wrapped back on", 0, 1, std::string(200, 'w')},
           Run{"the longest text, wrapped back on", 2, 1, std::string(32767, 'z')},
           Run{"nowhere on the screen", -200, 1, "gone"},
       }) {
    SCOPED_TRACE(c.name);
    const auto put = [&c] {
      PutText(c.row, c.col, c.text, 0x1E);
      PutCentered(c.row, 1, 80, c.text.substr(0, 7), 0x2F);
    };
    PaintPattern();
    std::uint64_t reads = machine_.PortReads();
    put();
    const std::vector<std::uint16_t> watched = Cells();
    const std::uint64_t watchedReads = machine_.PortReads() - reads;
    PaintPattern();
    reads = machine_.PortReads();
    {
      // The inner block ends this object's life before the checks, since the first put() of the
      // next case must run watched again.
      const emu::ScopedBiosObserver none(machine_, nullptr, nullptr);
      put();
    }
    EXPECT_EQ(Cells(), watched);
    EXPECT_EQ(machine_.PortReads() - reads, watchedReads);
    EXPECT_TRUE(machine_.InterruptsEnabled());
    ASSERT_TRUE(machine_.GuardsIntact());
  }
}

TEST_F(TextTest, ConsoleCursorStaysWhereItWas) {
  ConsoleLocate(5, 7);
  PutText(5, 7, "text", 0x1E);
  PutCentered(5, 1, 80, "centred", 0x1E);
  EXPECT_EQ(ConsoleCursor().row, 5);
  EXPECT_EQ(ConsoleCursor().col, 7);
  // Printing shows where the console really writes: the z replaces the t that PutText left at row
  // 5, column 7.
  ConsolePrint("z");
  EXPECT_EQ(Cell(5, 7), 0x077A);
}

TEST_F(TextTest, MonochromeWritesThroughItsOwnSegment) {
  machine_.SetMode(7);
  PutText(25, 80, "m", 0x70);
  PutCentered(1, 1, 80, "c", 0x0F);
  EXPECT_EQ(Cell(25, 80), 0x706D);
  EXPECT_EQ(Cell(1, 40), 0x0F63);
}

}  // namespace
}  // namespace popwin
