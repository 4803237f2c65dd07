/*
 * Runs ViewText against a scripted keyboard that notes the screen at each request for a key, then
 * checks those pictures, the line handed back and the state left behind. Picture n shows the view
 * after n keys, so picture 0 is the first page. The view also ends when the script runs out, which
 * is why several key lists, some of them empty, hold no closing key. Line wrapping is checked
 * against WindowPrint's own output, so the two must change together.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "popwin/inspect.hpp"
#include "popwin/screen/keyboard.hpp"
#include "popwin/window.hpp"
#include "tests/window/popup_support.hpp"
#include "tests/window/window_support.hpp"

namespace popwin {
namespace {

using testing::ExpectRunError;
using testing::KeptNow;
using testing::Keyboard;
using testing::SharedAttr;
using testing::Shown;

using TextViewerTest = testing::WindowTest;

// 30 lines of "Line N".
std::string Numbered(int count) {
  // The last line ends in a line feed too, which must not count as the start of one more line.
  std::string text;
  for (int k = 1; k <= count; ++k) text += "Line " + std::to_string(k) + "\n";
  return text;
}

TEST_F(TextViewerTest, KeysScrollTheTextAndTheFirstLineShownComesBack) {
  struct Case {
    const char* what;
    std::vector<std::uint16_t> keys;
    std::int16_t line;  // in
    std::int16_t viewed;
  };
  // 30 lines in 8 rows: the last page starts on line 23.
  const Case cases[] = {
      {"escape at once", {KeyEscape}, 1, 1},
      {"down twice, enter", {KeyDown, KeyDown, KeyEnter}, 1, 3},
      {"up stops at the top", {KeyUp, KeyDown, KeyUp, KeyUp}, 1, 1},
      {"a page down", {KeyPageDown, KeyEscape}, 1, 9},
      {"pages stop at the last", {KeyPageDown, KeyPageDown, KeyPageDown, KeyPageDown}, 1, 23},
      {"end, then down", {KeyEnd, KeyDown}, 1, 23},
      {"home from a start line", {KeyHome}, 12, 1},
      {"a page up from a start line", {KeyPageUp}, 12, 4},
      {"a start line past the last page", {}, 30, 23},
      {"a start line before the first", {}, -5, 1},
      {"other keys do nothing", {KeyLeft, KeyTab, 0x1E61, KeyF1}, 5, 5},
  };
  const std::string text = Numbered(30);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StartOver();
    const testing::Kept before = KeptNow(session_);
    std::int16_t line = c.line;
    {
      const Keyboard keyboard(machine_, c.keys);
      ViewText(" Lines ", text, 3, 10, 10, 30, line);
    }
    EXPECT_EQ(line, c.viewed);
    EXPECT_EQ(KeptNow(session_), before);
  }
}

TEST_F(TextViewerTest, TheScrollBarAndThePositionFollowTheFirstLine) {
  const Keyboard keyboard(machine_, {KeyDown, KeyEnd});
  ViewText(" Lines ", Numbered(30), 3, 10, 10, 30);
  ASSERT_EQ(keyboard.Requests(), 3U);
  // Column 39 is the right edge, 10 + 30 - 1. Its ten rows are two corners, two arrows and six
  // cells of bar.
  const auto rightFrame = [&](std::size_t seen) {
    std::string column;
    for (int row = 3; row <= 12; ++row) column += Shown(keyboard.Seen()[seen], row, 39, 1);
    return column;
  };
  EXPECT_EQ(rightFrame(0), "┐↑█░░░░░↓┘");
  EXPECT_EQ(rightFrame(2), "┐↑░░░░░█↓┘");
  EXPECT_EQ(Shown(keyboard.Seen()[0], 12, 10, 30), "└───────────────────── 1/30 ─┘");
  EXPECT_EQ(Shown(keyboard.Seen()[1], 12, 10, 30), "└───────────────────── 2/30 ─┘");
  EXPECT_EQ(Shown(keyboard.Seen()[2], 12, 10, 30), "└──────────────────── 23/30 ─┘");
  EXPECT_EQ(Shown(keyboard.Seen()[2], 4, 10, 30), "│ Line 23                    ↑");
  EXPECT_EQ(SharedAttr(keyboard.Seen()[0], 4, 10, 30), PopupAttr);
}

// Each line is laid out as WindowPrint lays it out in a window as wide as the
// viewer's text, over random texts of words and runs of blanks.
TEST_F(TextViewerTest, LinesWrapAsWindowOutputWraps) {
  std::mt19937 random(4242);
  const auto pick = [&random](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  for (int trial = 0; trial < 200; ++trial) {
    SCOPED_TRACE(trial);
    StartOver();
    std::string text;
    // Five of the eleven characters are blanks, so runs of blanks often fall at the end of a line,
    // where wrapping is hardest to match.
    for (int length = pick(0, 300); length > 0; --length) text += "ab  xyzw   "[pick(0, 10)];
    const auto lineWidth = static_cast<std::int16_t>(pick(1, 40));
    OpenWindow(1, 1, 25, static_cast<std::int16_t>(lineWidth + 2), 0x07, FrameNone, ShadowNone, 0);
    WindowPrint(1, 0, text, 1);
    // Output that reached the bottom row may have scrolled its first rows
    // away; the viewer's 22 rows hold what is left.
    if (Table().winCursorRow[1] > 20) continue;
    // The picture has to be taken before RemoveWindow gives back what the window covered.
    const testing::Screenshot printed = testing::TakeScreen(machine_);
    RemoveWindow();
    std::vector<std::string> expected;
    for (int row = 2; row <= 24; ++row) expected.push_back(Shown(printed, row, 2, lineWidth));
    // Blank rows at the end carry no text to compare; a text of blanks alone may leave no rows at
    // all.
    while (!expected.empty() &&
           expected.back() == std::string(static_cast<std::size_t>(lineWidth), ' '))
      expected.pop_back();

    const Keyboard keyboard(machine_, {});
    // Two columns wider than the printed window for the same text width, since the viewer keeps a
    // blank column between its frame and the text on either side.
    ViewText("", text, 1, 1, 24, static_cast<std::int16_t>(lineWidth + 4));
    ASSERT_EQ(keyboard.Requests(), 1U);
    const testing::Screenshot& seen = keyboard.Seen()[0];
    for (std::size_t row = 0; row < expected.size(); ++row) {
      EXPECT_EQ(Shown(seen, static_cast<int>(row) + 2, 3, lineWidth), expected[row]) << row;
    }
  }
}

// A width of 14 leaves 10 columns for text, so the last line breaks after "three". With the empty
// line that makes four lines, as the 1/4 in the frame says.
TEST_F(TextViewerTest, LineEndsStartNewLinesAndEmptyLinesAreBlankRows) {
  const Keyboard keyboard(machine_, {});
  ViewText("", "one\n\ntwo three four five\n", 1, 1, 8, 14);
  const testing::Screenshot& seen = keyboard.Seen()[0];
  EXPECT_EQ(Shown(seen, 2, 2, 12), " one        ");
  EXPECT_EQ(Shown(seen, 3, 2, 12), "            ");
  EXPECT_EQ(Shown(seen, 4, 2, 12), " two three  ");
  EXPECT_EQ(Shown(seen, 5, 2, 12), " four five  ");
  EXPECT_EQ(Shown(seen, 6, 2, 12), "            ");
  EXPECT_EQ(Shown(seen, 8, 1, 14), "└────── 1/4 ─┘");
}

TEST_F(TextViewerTest, BadArgumentsStopWithCode5BeforeAnythingIsDrawn) {
  struct Case {
    std::int16_t row, col, height, width;
  };
  // In turn: no row left for text, no column left for text, a row above the screen, a bottom edge
  // on row 26, a right edge on column 81, and a height whose sum with the row exceeds 16 bits.
  for (const Case& c : {Case{1, 1, 2, 20}, Case{1, 1, 10, 4}, Case{0, 1, 10, 20},
                        Case{20, 1, 7, 20}, Case{1, 62, 5, 20}, Case{1, 1, 32767, 20}}) {
    SCOPED_TRACE((testing::Box{c.row, c.col, c.height, c.width}));
    StartOver();
    const testing::Kept before = KeptNow(session_);
    const Keyboard keyboard(machine_, {KeyEnter});
    // A one-line text that was really viewed would hand back 1, so a 7 afterwards shows the
    // argument was left alone.
    std::int16_t line = 7;
    EXPECT_EQ(
        ExpectRunError([&] { ViewText("t", "text", c.row, c.col, c.height, c.width, line); }).code,
        ErrorCode::IllegalFunctionCall);
    EXPECT_EQ(KeptNow(session_), before);
    EXPECT_EQ(keyboard.Requests(), 0U);
    EXPECT_EQ(line, 7);
  }
  // One more line end than the largest std::int16_t, 32767, the type in which line numbers are
  // handed back.
  const std::string tooLong(32768, '\n');
  std::int16_t line = 1;
  EXPECT_EQ(ExpectRunError([&] { ViewText("t", tooLong, 1, 1, 5, 20, line); }).code,
            ErrorCode::IllegalFunctionCall);
}

}  // namespace
}  // namespace popwin
