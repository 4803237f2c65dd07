/*
 * Checks text output into windows: how words are measured and wrapped, where the cursor ends, how
 * colours mix, which window a number selects and where output stops with an error. The fixture
 * opens one window, and the tests read cells from screenshots and cursors from the window table.
 * Cases in a loop often share that window, so they set the cursor themselves before they print.
 * One long test plays the same output twice, once with an observer on the BIOS and once without,
 * and compares what is left behind.
 */
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "popwin/inspect.hpp"
#include "popwin/screen/text.hpp"
#include "popwin/window.hpp"
#include "tests/window/window_support.hpp"

namespace popwin {
namespace {

using testing::At;
using testing::Chars;
using testing::ExpectRunError;
using testing::ExpectStop;
using testing::Open;
using testing::Screenshot;
using testing::TakeScreen;

constexpr std::int16_t kWindowAttr = 0x30;
constexpr std::int16_t kColour = 4;  // written cells show 0x34, untouched ones 0x30

// A window of 10 interior columns and 6 interior rows at row 2, column 2.
class PrintTest : public testing::WindowTest {
 protected:
  // The frame takes one cell on each side, so the interior is rows 3 to 8 and columns 3 to 12 of
  // the screen.
  PrintTest() { Open({.row = 2, .col = 2, .height = 8, .width = 12, .attr = kWindowAttr}); }

  // An interior row: a cell written in colour 4 shows its character, one
  // still as the window opened shows a dot.
  [[nodiscard]] std::string Written(int cursorRow) const {
    const Screenshot screen = TakeScreen(machine_);
    std::string row;
    for (int col = 1; col <= 10; ++col) {
      const ScreenCell cell = At(screen, 2 + cursorRow, 2 + col);
      // The attribute tells a written blank from an untouched one: 0x30 + 4 = 0x34 shows the blank
      // itself, 0x30 shows a dot. A cell that is neither gives '?', which no expected row
      // contains.
      if (CellAttr(cell) == kWindowAttr + kColour) {
        row.push_back(static_cast<char>(CellCode(cell)));
      } else {
        row.push_back(cell == MakeCell(' ', kWindowAttr) ? '.' : '?');
      }
    }
    return row;
  }

  // A variable, as the print calls take the window number by reference and write back the one they
  // selected.
  std::int16_t win_ = 1;
};

TEST_F(PrintTest, WordLengthMeasuresTheWordOrTheBlanksInFront) {
  struct Measure {
    std::string text;
    std::int16_t length;
  };
  // Of the characters tried here only the blank ends a word: the tab counts as part of it, so "\tb
  // c" gives 2, and so does the NUL, whose text needs an explicit length because a plain literal
  // would end at it.
  for (const Measure& c : {Measure{"", 0}, Measure{"abc", 3}, Measure{"abc def", 3},
                           Measure{"   x", 3}, Measure{" ", 1}, Measure{"a", 1},
                           Measure{"\tb c", 2}, Measure{std::string("a\0 b", 4), 2}}) {
    SCOPED_TRACE(::testing::Message() << "\"" << c.text << "\"");
    std::int16_t length = -1;
    WordLength(length, c.text);
    EXPECT_EQ(length, c.length);
  }
}

TEST_F(PrintTest, LinesBreakAtBlanksAndOnlyOverLongWordsAreCut) {
  struct Wrap {
    std::string first;  // written before, staying on the line
    std::string text;
    std::int16_t stayOnLine;
    std::vector<std::string> rows;
    std::int16_t cursorRow, cursorCol;
  };
  const std::string alphabet = "abcdefghijklmnopqrstuvwxyz";
  // Text is placed in chunks, words and runs of blanks. After "abcdefgh" the cursor is at 9, the
  // blank takes column 9, and x goes to the next row instead of column 10. A single blank that
  // lands in column 1 is dropped, as in " x", while a run of blanks there is kept, as in "   x".
  // An empty text with stayOnLine 0 still ends the line.
  const Wrap cases[] = {
      {"", alphabet, 0, {"abcdefghij", "klmnopqrst", "uvwxyz...."}, 4, 1},
      {"ab", alphabet, 0, {"ababcdefgh", "ijklmnopqr", "stuvwxyz.."}, 4, 1},
      // Column 10 is written only by a chunk that ends there.
      {"", "abcdefghi xy", 1, {"abcdefghi.", "xy........"}, 2, 3},
      {"", "abcdefgh x", 1, {"abcdefgh .", "x........."}, 2, 2},
      {"", "abcdefghij ", 1, {"abcdefghij", ".........."}, 2, 1},
      {"", "   x", 1, {"   x......"}, 1, 5},
      {"", " x", 1, {"x........."}, 1, 2},
      {"", "abcdefg    x", 1, {"abcdefg...", "    x....."}, 2, 6},
      {"", "", 0, {".........."}, 2, 1},
      {"", "", 1, {".........."}, 1, 1},
      {"ab", "cd", 1, {"abcd......"}, 1, 5},
  };
  for (const Wrap& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "\"" << c.first << "\" then \"" << c.text << "\" stayOnLine " << c.stayOnLine);
    // The cases share one window, so the row and the cells are put back first; the expected rows
    // also count on ClearWindow leaving the column at 1.
    Table().winCursorRow[1] = 1;
    ClearWindow();
    if (!c.first.empty()) WindowPrint(win_, kColour, c.first, 1);
    WindowPrint(win_, kColour, c.text, c.stayOnLine);
    std::vector<std::string> rows;
    for (std::size_t row = 1; row <= c.rows.size(); ++row)
      rows.push_back(Written(static_cast<int>(row)));
    EXPECT_EQ(rows, c.rows);
    for (int row = static_cast<int>(c.rows.size()) + 1; row <= 6; ++row) {
      EXPECT_EQ(Written(row), "..........") << "row " << row;
    }
    EXPECT_EQ(Table().winCursorRow[1], c.cursorRow);
    EXPECT_EQ(Table().winCursorCol[1], c.cursorCol);
  }
}

TEST_F(PrintTest, PutTextWritesAtTheCursorAndMovesItBehindTheText) {
  struct Put {
    std::int16_t cursorCol;
    std::string text;
    std::int16_t cursorAfter;
    std::string row;
  };
  // Nothing wraps here: "xyz" from column 9 moves the cursor to 9 + 3 = 12, past the ten interior
  // columns, and it stays in row 1. A single blank is dropped in column 1 but written in column 4.
  for (const Put& c :
       {Put{1, "abc", 4, "abc......."}, Put{1, " ", 1, ".........."}, Put{4, " ", 5, "... ......"},
        Put{1, "  ", 3, "  ........"}, Put{9, "xyz", 12, "........xy"}}) {
    SCOPED_TRACE(::testing::Message() << "column " << c.cursorCol << " \"" << c.text << "\"");
    ClearWindow();
    Table().winCursorCol[1] = c.cursorCol;
    WindowPutText(win_, kColour, c.text);
    EXPECT_EQ(Table().winCursorCol[1], c.cursorAfter);
    EXPECT_EQ(Table().winCursorRow[1], 1);
    EXPECT_EQ(Written(1), c.row);
  }
}

TEST_F(PrintTest, AColourKeepsTheBackgroundAndSetsTheForeground) {
  struct Colour {
    std::int16_t windowAttr, colour, written;
  };
  // A colour takes the place of the low four bits by addition: 0x9F with 2 gives 0x90 + 2 = 0x92.
  // Colour 20 is 0x14 and carries into the background, 0x30 + 0x14 = 0x44; colour 0 leaves the
  // attribute as it is.
  for (const Colour& c : {Colour{0x30, 0, 0x30}, Colour{0x30, 4, 0x34}, Colour{0x30, 20, 0x44},
                          Colour{0x9F, 2, 0x92}, Colour{0x9F, 0, 0x9F}}) {
    SCOPED_TRACE(::testing::Message() << std::hex << c.windowAttr << " colour " << c.colour);
    Table().winAttr[1] = c.windowAttr;
    Table().winCursorRow[1] = 1;
    Table().winCursorCol[1] = 1;
    WindowPrint(win_, c.colour, "ab cd", 1);
    const Screenshot screen = TakeScreen(machine_);
    for (int col = 3; col <= 7; ++col) EXPECT_EQ(CellAttr(At(screen, 3, col)), c.written) << col;
    EXPECT_EQ(Chars(screen, 3, 3, 5), "ab cd");
  }
}

// Any number outside 1 to windowCount selects the top window, and the
// caller's variable shows which one.
TEST_F(PrintTest, ANumberOutsideTheStackSelectsTheTopWindow) {
  Open({.row = 12, .col = 30, .height = 6, .width = 20, .attr = 0x4F});
  struct Selection {
    std::int16_t win, selected;
  };
  for (const Selection& c :
       {Selection{0, 2}, Selection{-1, 2}, Selection{3, 2}, Selection{-32768, 2},
        Selection{32767, 2}, Selection{1, 1}, Selection{2, 2}}) {
    SCOPED_TRACE(::testing::Message() << "win " << c.win);
    for (std::int16_t level = 1; level <= 2; ++level) {
      Table().winCursorRow[level] = 1;
      Table().winCursorCol[level] = 1;
    }
    // One copy for each call, since a call overwrites its number with the selected one and the
    // next would no longer see the case's value.
    std::int16_t printWin = c.win, putWin = c.win, newLineWin = c.win;
    WindowPrint(printWin, 0, "ab", 1);
    WindowPutText(putWin, 0, "cd");
    WindowNewLine(newLineWin);
    EXPECT_EQ(printWin, c.selected);
    EXPECT_EQ(putWin, c.selected);
    EXPECT_EQ(newLineWin, c.selected);
    EXPECT_EQ(Table().winCursorRow[c.selected], 2);
    EXPECT_EQ(Table().winCursorRow[3 - c.selected], 1);
    const auto screen = TakeScreen(machine_);
    EXPECT_EQ(Chars(screen, Table().winRow[c.selected] + 1, Table().winCol[c.selected] + 1, 4),
              "abcd");
  }
}

TEST_F(PrintTest, AnEmptyChunkStopsWithCode5) {
  // WindowPrint takes an empty text, but WindowPutText refuses an empty chunk when there is a
  // window to write to.
  ExpectStop(ExpectRunError([&] { WindowPutText(win_, 0, ""); }), ErrorCode::IllegalFunctionCall,
             "window/print.cpp");
}

// Only a cursor put past the line by WindowLocate, or a window without
// interior columns, leaves an over-long word no room, 0 or less.
TEST_F(PrintTest, CuttingAWordWithNoRoomLeftStopsWithCode5) {
  struct NoRoom {
    std::int16_t width, cursorCol;
  };
  // The room is width - 1 - cursorCol: 0 for width 12 at column 11, -19 at column 30, and 0 for
  // width 2 at column 1.
  for (const NoRoom& c :
       {NoRoom{12, 11}, NoRoom{12, 12}, NoRoom{12, 30}, NoRoom{2, 1}, NoRoom{1, 1}}) {
    SCOPED_TRACE(::testing::Message() << "width " << c.width << " column " << c.cursorCol);
    // Each case needs its own width at level 1, so the fixture's window has to go first.
    StartOver();
    Open({.row = 2, .col = 2, .height = 8, .width = c.width, .attr = kWindowAttr});
    WindowLocate(1, c.cursorCol);
    const auto before = TakeScreen(machine_);
    ExpectStop(ExpectRunError([&] { WindowPrint(win_, 0, "abcdefghijkl", 0); }),
               ErrorCode::IllegalFunctionCall, "window/print.cpp");
    EXPECT_EQ(TakeScreen(machine_), before);
  }
}

TEST_F(PrintTest, ACursorColumnBeyondTheIntegersStopsWithCode6) {
  // 32767 + 2 does not fit a 16-bit integer. The column is not set again, so WindowPrint starts
  // from what the first stop left.
  Table().winCursorCol[1] = 32767;
  ExpectStop(ExpectRunError([&] { WindowPutText(win_, 0, "ab"); }), ErrorCode::Overflow,
             "window/print.cpp");
  ExpectStop(ExpectRunError([&] { WindowPrint(win_, 0, "ab", 1); }), ErrorCode::Overflow,
             "window/print.cpp");
}

// With no one watching the BIOS and an unpaced port the chunks of a line go
// to the screen together: every output must leave the same cells, cursor and
// port reads as when each chunk is watched, and stop where it stops, with the
// same cells written before the stop.
TEST_F(PrintTest, UnwatchedOutputLeavesWhatWatchedOutputDoes) {
  struct Output {
    std::int16_t colour;
    std::string text;
    std::int16_t stayOnLine;
  };
  struct Case {
    const char* name;
    std::int16_t width, height, cursorCol;
    std::vector<Output> outputs;
  };
  const std::string words = "the quick brown  fox jumps over   the lazy dog; a b c d e f g h i j ";
  std::string many;
  for (int k = 0; k < 6; ++k) many += words;
  // Every byte, so that words hold characters above 127 and below 32.
  std::string bytes;
  // 37 and 256 share no factor, so 512 steps give each byte value exactly twice, in mixed order:
  // 0, 37, 74 and so on to 222, then 3.
  for (int k = 0; k < 512; ++k) bytes.push_back(static_cast<char>((k * 37) % 256));
  // The last two reach sums a 16-bit integer cannot hold: the cursor at 4 plus 32767 letters, and
  // 0x30 plus colour 32767.
  std::vector<Case> cases{
      Case{"the edge cases of a line",
           12,
           8,
           1,
           {{4, "abcdefghijklmnopqrstuvwxyz", 0},
            {4, "ab", 1},
            {4, "abcdefghijklmnopqrstuvwxyz", 0},
            {4, "abcdefghi xy", 0},
            {4, "abcdefgh x", 0},
            {4, "abcdefghij x", 0},
            {4, "   x", 1},
            {0, " x", 0},
            {4, "", 0},
            {4, "", 1}}},
      Case{"scrolling on every line", 20, 4, 1, {{0, many, 0}, {3, many, 1}, {5, many, 0}}},
      Case{"characters of every kind", 30, 6, 1, {{0, bytes, 0}, {2, bytes, 1}}},
      Case{"a cursor put past the line", 12, 8, 11, {{4, "abc def", 0}}},
      Case{"a cut with no room left", 12, 8, 12, {{4, "abcdefghijkl", 0}}},
      Case{"no interior columns", 2, 8, 1, {{4, "ab", 0}}},
      Case{"a word past the integers", 12, 8, 1, {{4, "ab ", 1}, {4, std::string(32767, 'w'), 0}}},
      Case{"a colour past the integers", 12, 8, 1, {{32767, "ab", 0}}},
  };
  // Words and runs of blanks of every length about a line's, from every
  // column, in lines of 1 to 55 columns: each way a line can end.
  std::mt19937 random(24);
  const auto upTo = [&random](int most) {
    return std::uniform_int_distribution<int>(1, most)(random);
  };
  for (const int width : {3, 4, 5, 6, 9, 12, 20, 57}) {
    for (int round = 0; round < 6; ++round) {
      const int line = width - 2;
      Case c{"",
             static_cast<std::int16_t>(width),
             static_cast<std::int16_t>(3 + round % 4),
             static_cast<std::int16_t>(upTo(line)),
             {}};
      for (int k = 0; k < 8; ++k) {
        std::string text;
        const int runs = upTo(12);
        for (int run = 0; run < runs; ++run) {
          const bool blank = (run + k) % 2 == 1;
          // About one run in four may be up to three cells longer than the line, which can force a
          // cut; the rest stay within 2 blanks or 6 letters.
          const int length = upTo(4) == 1 ? upTo(line + 3) : upTo(blank ? 2 : 6);
          text.append(static_cast<std::size_t>(length), blank ? ' ' : static_cast<char>('a' + run));
        }
        c.outputs.push_back(
            {static_cast<std::int16_t>(upTo(3) - 1), text, static_cast<std::int16_t>(upTo(2) - 1)});
      }
      cases.push_back(c);
    }
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << c.name << " width " << c.width << " from column " << c.cursorCol << " "
                 << c.outputs.front().text.substr(0, 60));
    struct Left {
      std::vector<ScreenCell> screen;
      std::int16_t cursorRow, cursorCol;
      std::uint64_t portReads;
      std::vector<int> stops;
    };
    const auto run = [&c, this](bool watched) {
      StartOver();
      std::optional<emu::ScopedBiosObserver> observer;
      // The observer does nothing; being there is enough to have each chunk watched, and the
      // optional keeps it in place until the run returns.
      if (watched)
        observer.emplace(
            machine_, [](void*, const emu::Registers&) {}, nullptr);
      // Without this check both runs could take the same way to the screen and agree without
      // proving anything.
      EXPECT_EQ(TextsWatched(session_.display), watched);
      Open({.row = 2, .col = 2, .height = c.height, .width = c.width, .attr = kWindowAttr});
      WindowLocate(1, c.cursorCol);
      Left left{};
      const std::uint64_t reads = machine_.PortReads();
      for (const Output& output : c.outputs) {
        // Caught per output: a stop is noted and the next output goes on from the state it left,
        // so the later ones are compared too.
        try {
          std::int16_t win = 1;
          WindowPrint(win, output.colour, output.text, output.stayOnLine);
        } catch (const RunErrorThrown& error) {
          left.stops.push_back(static_cast<int>(error.code));
          EXPECT_TRUE(std::string_view(error.at.file).ends_with("window/print.cpp"));
        }
      }
      const Screenshot screen = TakeScreen(machine_);
      left.screen.assign(screen.begin(), screen.end());
      left.cursorRow = Table().winCursorRow[1];
      left.cursorCol = Table().winCursorCol[1];
      left.portReads = machine_.PortReads() - reads;
      return left;
    };
    const Left watched = run(true);
    const Left unwatched = run(false);
    EXPECT_EQ(unwatched.screen, watched.screen);
    EXPECT_EQ(unwatched.cursorRow, watched.cursorRow);
    EXPECT_EQ(unwatched.cursorCol, watched.cursorCol);
    EXPECT_EQ(unwatched.portReads, watched.portReads);
    EXPECT_EQ(unwatched.stops, watched.stops);
  }
}

// There is no window to write into: nothing is written and no cursor moves.
TEST_F(PrintTest, WithNoWindowOutputDoesNothing) {
  RemoveWindow();
  // With no window open this sets the entries of level 0, which the loop then expects unmoved at 5
  // and 10.
  WindowLocate(5, 10);
  PaintPattern();
  const auto before = TakeScreen(machine_);
  struct Output {
    const char* name;
    void (*call)(std::int16_t& win);
  };
  // An empty WindowPutText does not stop here, so the missing window is found before the text is
  // refused.
  for (const Output& c :
       {Output{"Print", [](std::int16_t& win) { WindowPrint(win, 0, "text", 0); }},
        Output{"Print empty", [](std::int16_t& win) { WindowPrint(win, 0, "", 0); }},
        Output{"PutText", [](std::int16_t& win) { WindowPutText(win, 3, "x"); }},
        Output{"PutText empty", [](std::int16_t& win) { WindowPutText(win, 0, ""); }}}) {
    SCOPED_TRACE(c.name);
    std::int16_t win = 3;
    c.call(win);
    EXPECT_EQ(win, 0);
    EXPECT_EQ(TakeScreen(machine_), before);
    EXPECT_EQ(Table().winCursorRow[0], 5);
    EXPECT_EQ(Table().winCursorCol[0], 10);
  }
}

}  // namespace
}  // namespace popwin
