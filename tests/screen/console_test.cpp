/*
 * Checks the console layer: clearing, cursor placement, printing, line input with its echo, and
 * upper-casing. A screen test typically sets a mode or paints a pattern, moves the cursor, prints
 * or queues keys, and then compares cells and cursor with values worked out by hand. Line input
 * takes its keys from whatever TypeKeys queued beforehand, so the keys must be set before
 * ConsoleReadLine runs. A key list without Enter makes the read finish with LineEnd::EndOfInput.
 * Comparing the whole of Cells() with an edited copy of the earlier screen also catches writes to
 * cells that should have stayed as they were.
 */
#include "popwin/screen/console.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "popwin/screen/text.hpp"
#include "tests/support/fixture.hpp"

namespace popwin {
namespace {

using emu::Key;
using testing::ExpectRunError;

class ConsoleTest : public testing::FreshScreen {
 protected:
  // The characters of `length` cells from (row, col) on, row after row.
  [[nodiscard]] std::string Shown(int row, int col, int length) const {
    // Cells are walked by a zero-based index that is split back into row and column, so the text
    // follows the wrap at the right edge. At 80 columns, (3, 78) with length 4 covers indexes 237
    // to 240, and 240 comes back as row 4, column 1.
    std::string shown;
    const int columns = machine_.Columns();
    for (int cell = (row - 1) * columns + col - 1; length-- > 0; ++cell) {
      shown += static_cast<char>(CellCode(Cell(cell / columns + 1, cell % columns + 1)));
    }
    return shown;
  }
  void ExpectCursor(std::int16_t row, std::int16_t col) const {
    EXPECT_EQ(ConsoleCursor().row, row);
    EXPECT_EQ(ConsoleCursor().col, col);
  }
};

// Each byte goes through uint8_t because plain char may be signed: "\xff" must become code 255,
// not a negative number.
std::vector<Key> Typed(const std::string& text) {
  std::vector<Key> keys;
  for (const char byte : text) keys.push_back(Key::Typed(static_cast<std::uint8_t>(byte)));
  return keys;
}

// Takes the first list by value, so the caller's keys stay as they are and calls can be nested to
// build typed text, editing keys and more text.
std::vector<Key> Then(std::vector<Key> keys, const std::vector<Key>& more) {
  keys.insert(keys.end(), more.begin(), more.end());
  return keys;
}

const Key kBackspace = Key::Of(Key::Kind::Backspace);
const Key kLeft = Key::Of(Key::Kind::LeftArrow);
const Key kEscape = Key::Of(Key::Kind::Escape);
const Key kEnter = Key::Of(Key::Kind::Enter);

TEST_F(ConsoleTest, ClearBlanksEveryCellInGreyAndHomesTheCursor) {
  for (const std::uint8_t mode : {emu::kMode40Color, emu::kMode80Color, emu::kMode80Mono}) {
    SCOPED_TRACE(::testing::Message() << "mode " << int{mode});
    machine_.SetMode(mode);
    PaintPattern();
    // Moves away from the home position first, so that the check for (1, 1) shows that clearing
    // moved the cursor.
    ConsoleLocate(10, 10);
    ConsoleClear();
    // 0x0720 is attribute 0x07 over code 0x20, a space. The expected length comes from Cells()
    // itself, so the same line serves the 40-column and the 80-column modes.
    EXPECT_EQ(Cells(), std::vector<std::uint16_t>(Cells().size(), 0x0720));
    ExpectCursor(1, 1);
  }
}

TEST_F(ConsoleTest, LocateAcceptsOnlyPositionsOnTheScreen) {
  struct Position {
    std::uint8_t mode;
    std::int16_t row, col;
    bool accepted;
  };
  // The accepted rows are the corners of the screen and the refused ones lie just outside or at
  // the 16-bit extremes. Column 41 is refused in mode 1 although mode 3 accepts column 80, so the
  // limit follows the mode.
  for (const Position& c : {
           Position{3, 1, 1, true},
           Position{3, 25, 80, true},
           Position{7, 25, 80, true},
           Position{1, 25, 40, true},
           Position{3, 0, 1, false},
           Position{3, 26, 1, false},
           Position{3, 1, 0, false},
           Position{3, 1, 81, false},
           Position{1, 1, 41, false},
           Position{3, -32768, 1, false},
           Position{3, 1, 32767, false},
       }) {
    SCOPED_TRACE(::testing::Message() << "mode " << int{c.mode} << " " << c.row << "," << c.col);
    machine_.SetMode(c.mode);
    // A known starting point, so that a refused call can be shown to leave the cursor where it
    // was.
    ConsoleLocate(2, 3);
    if (c.accepted) {
      ConsoleLocate(c.row, c.col);
      ExpectCursor(c.row, c.col);
      continue;
    }
    // The error must carry the line of the ConsoleLocate call, so that call has to stay whole on
    // the line directly below this one.
    const int line = __LINE__ + 1;
    const RunErrorThrown error = ExpectRunError([&] { ConsoleLocate(c.row, c.col); });
    EXPECT_EQ(error.code, ErrorCode::IllegalFunctionCall);
    EXPECT_EQ(error.at.line, line);
    ExpectCursor(2, 3);
  }
}

TEST_F(ConsoleTest, PrintWritesGreyFromTheCursorAndNewLineGoesToColumnOne) {
  // Puts another attribute under the text first, so that finding 0x07 afterwards shows that
  // printing replaces the attribute as well as the character.
  PutText(3, 78, "xxxx", 0x4F);
  ConsoleLocate(3, 78);
  // Three characters fill columns 78 to 80 of row 3 and "d" wraps to row 4, column 1, which leaves
  // the cursor at (4, 2).
  ConsolePrint("abcd");
  EXPECT_EQ(Shown(3, 78, 4), "abcd");
  EXPECT_EQ(CellAttr(Cell(3, 78)), 0x07);
  EXPECT_EQ(CellAttr(Cell(4, 1)), 0x07);
  ExpectCursor(4, 2);
  ConsoleNewLine();
  ExpectCursor(5, 1);
}

// Console output that reaches the bottom-right cell stops there: nothing
// scrolls and nothing lands past the screen.
TEST_F(ConsoleTest, OutputPastTheBottomRightIsDropped) {
  PaintPattern();
  std::vector<std::uint16_t> expected = Cells();
  // Index 1998 is row 25, column 79: 24 * 80 + 78. Only "a" (0x61) and "b" (0x62) find a cell;
  // "cdef" is dropped.
  expected[1998] = 0x0761;
  expected[1999] = 0x0762;
  ConsoleLocate(25, 79);
  ConsolePrint("abcdef");
  ExpectCursor(25, 80);
  // On the last row a new line must leave the cursor in the corner. If it went back to column 1,
  // "gh" would overwrite the start of row 25 and the comparison below would fail.
  ConsoleNewLine();
  ConsolePrint("gh");
  // Neither "i" nor "j" is echoed here, yet both enter the line. Backspace then takes "j" out of
  // the line without blanking the "b" in the corner.
  TypeKeys(Then(Typed("ij"), {kBackspace, kEnter}));
  std::string line;
  EXPECT_EQ(ConsoleReadLine(line), LineEnd::Enter);
  EXPECT_EQ(line, "i");
  EXPECT_EQ(Cells(), expected);
  ExpectCursor(25, 80);
}

TEST_F(ConsoleTest, EchoDeletedAtTheBottomRightBlanksOnlyItsOwnCell) {
  PaintPattern();
  std::vector<std::uint16_t> expected = Cells();
  // Only "x" gets a cell. The first two backspaces remove "z" and "y", which were not shown, and
  // the third removes "x" and leaves a grey space in its place.
  expected[1999] = 0x0720;
  ConsoleLocate(25, 80);
  TypeKeys(Then(Typed("xyz"), {kBackspace, kBackspace, kBackspace}));
  std::string line;
  EXPECT_EQ(ConsoleReadLine(line), LineEnd::EndOfInput);
  EXPECT_EQ(line, "");
  EXPECT_EQ(Cells(), expected);
  ExpectCursor(25, 80);
}

// Each row reads a line at row 20, column 1 and states the line returned,
// what the screen shows there afterwards and where the cursor ends.
struct Reading {
  const char* name;
  std::vector<Key> keys;
  LineEnd end;
  std::string line, shown;
  std::int16_t cursorRow, cursorCol;
};

TEST_F(ConsoleTest, ReadLineEchoesAndEditsOnTheScreen) {
  // 255 is the longest line a read returns. Echoed from (20, 1) it fills three rows and 15 cells
  // of a fourth, so the cursor stands at (23, 16), and Enter takes it to (24, 1).
  const std::string longest(255, 'a');
  for (const Reading& c : {
           Reading{"enter ends the line", Then(Typed("abc"), {kEnter}), LineEnd::Enter, "abc",
                   "abc ", 21, 1},
           Reading{"end of input keeps what was typed", Typed("abc"), LineEnd::EndOfInput, "abc",
                   "abc ", 20, 4},
           Reading{"only codes 32 to 126 enter", Typed(std::string("a\x01\x1f\x7f\x80\xff~ b", 9)),
                   LineEnd::EndOfInput, "a~ b", "a~ b ", 20, 5},
           Reading{"backspace deletes the last", Then(Typed("abc"), Then({kBackspace}, Typed("d"))),
                   LineEnd::EndOfInput, "abd", "abd ", 20, 4},
           Reading{"left arrow deletes too", Then(Typed("abc"), Then({kLeft, kLeft}, Typed("x"))),
                   LineEnd::EndOfInput, "ax", "ax  ", 20, 3},
           Reading{"deleting from an empty line does nothing",
                   {kBackspace, kLeft, kEscape},
                   LineEnd::EndOfInput,
                   "",
                   "  ",
                   20,
                   1},
           Reading{"escape erases the whole line",
                   Then(Typed("abcd"), Then({kEscape}, Typed("xy"))), LineEnd::EndOfInput, "xy",
                   "xy  ", 20, 3},
           Reading{"255 characters read whole, the 256th ignored",
                   Then(Typed(longest), Then(Typed("b"), {kEnter})), LineEnd::Enter, longest,
                   longest + " ", 24, 1},
           Reading{"room again after a delete at 255",
                   Then(Typed(longest), Then({kBackspace}, Typed("bc"))), LineEnd::EndOfInput,
                   std::string(254, 'a') + "b", std::string(254, 'a') + "b ", 23, 16},
       }) {
    SCOPED_TRACE(c.name);
    ConsoleClear();
    ConsoleLocate(20, 1);
    TypeKeys(c.keys);
    // Old content shows that a read replaces the string instead of adding to it, also when nothing
    // is typed.
    std::string line = "left over";
    EXPECT_EQ(ConsoleReadLine(line), c.end);
    EXPECT_EQ(line, c.line);
    EXPECT_EQ(Shown(20, 1, static_cast<int>(c.shown.size())), c.shown);
    ExpectCursor(c.cursorRow, c.cursorCol);
  }
}

// A read with its echo kept to a number of cells: each row reads from the
// row and column given and states what the echo's cells show afterwards and
// where the cursor ends; no cell outside them may change.
struct BoundedReading {
  const char* name;
  std::int16_t row, col;
  // The most cells the echo may use. The screen's end can leave fewer: from (25, 75) a room of 10
  // comes down to the six cells up to column 80.
  int echoCells;
  std::vector<Key> keys;
  std::string line, shown;
  std::int16_t cursorRow, cursorCol;
};

TEST_F(ConsoleTest, ABoundedEchoScrollsInItsCellsAndWritesNoOther) {
  // Twelve characters in ten cells show the last ten, "cdefghijkl". Two deletions leave ten that
  // fit whole, and a third leaves nine and a blank.
  const std::string twelve = "abcdefghijkl";
  const std::string longest(255, 'q');
  for (const BoundedReading& c : {
           BoundedReading{"a short line as unbounded", 20, 1, 10, Typed("abc"), "abc", "abc", 20,
                          4},
           BoundedReading{"a longer line shows its end", 20, 1, 10, Typed(twelve), twelve,
                          "cdefghijkl", 20, 11},
           BoundedReading{"deleting back to the room shows it whole", 20, 1, 10,
                          Then(Typed(twelve), {kBackspace, kLeft}), "abcdefghij", "abcdefghij", 20,
                          11},
           BoundedReading{"and below it leaves a blank", 20, 1, 10,
                          Then(Typed(twelve), {kBackspace, kBackspace, kBackspace}), "abcdefghi",
                          "abcdefghi ", 20, 10},
           BoundedReading{"escape blanks the room", 20, 1, 10, Then(Typed(twelve), {kEscape}), "",
                          "          ", 20, 1},
           BoundedReading{"the demo's two rows hold the last 160 of 255", 23, 1, 160,
                          Then(Typed(longest), Typed("x")), longest, std::string(160, 'q'), 25, 1},
           BoundedReading{"the screen's end bounds the room", 25, 75, 10, Typed("abcdefgh"),
                          "abcdefgh", "cdefgh", 25, 80},
           BoundedReading{"no room writes nothing", 20, 1, 0, Typed("abc"), "abc", "", 20, 1},
       }) {
    SCOPED_TRACE(c.name);
    PaintPattern();
    std::vector<std::uint16_t> expected = Cells();
    // Zero-based index of the echo's first cell, on an 80-column screen. Only the cells listed in
    // `shown` are changed in the expected picture, so one comparison checks both the echo and the
    // untouched pattern around it.
    const int first = (c.row - 1) * 80 + c.col - 1;
    for (std::size_t k = 0; k < c.shown.size(); ++k) {
      expected[static_cast<std::size_t>(first) + k] =
          MakeCell(static_cast<std::uint8_t>(c.shown[k]), kConsoleAttr);
    }
    ConsoleLocate(c.row, c.col);
    TypeKeys(c.keys);
    std::string line;
    EXPECT_EQ(ConsoleReadLine(line, c.echoCells), LineEnd::EndOfInput);
    EXPECT_EQ(line, c.line);
    EXPECT_EQ(Cells(), expected);
    ExpectCursor(c.cursorRow, c.cursorCol);
  }
}

TEST_F(ConsoleTest, UpperCaseChangesOnlyTheLettersAToZ) {
  struct Upper {
    std::string text, upper;
  };
  // The backquote and "{" are the neighbours of "a" and "z", and "@" and "[" those of "A" and "Z",
  // so a range that is one too wide shows up. Bytes above 127 must pass through unchanged.
  for (const Upper& c : {Upper{"eNd", "END"}, Upper{"a1 z9 ", "A1 Z9 "}, Upper{"", ""},
                         Upper{"`{@[\x80\xe9", "`{@[\x80\xe9"}}) {
    SCOPED_TRACE(c.text);
    // For the empty text this must be cleared, not left standing.
    std::string result = "left over";
    UpperCase(c.text, result);
    EXPECT_EQ(result, c.upper);
  }
}

}  // namespace
}  // namespace popwin
