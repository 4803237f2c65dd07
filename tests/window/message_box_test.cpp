/*
 * Checks MessageBox against scripted keys: which button a sequence chooses, how the box is sized
 * and placed, and what it refuses. The same choice variable goes in as the button to focus first
 * and comes out as the button chosen, counted from 1, or 0 when the box is left without one. The
 * Keyboard must exist before the call, and Seen()[k] is the screen after k keys. With an empty
 * script the first request already ends the box, so the wrapping and title tests get one finished
 * drawing that way.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "popwin/screen/keyboard.hpp"
#include "popwin/window.hpp"
#include "tests/window/popup_support.hpp"
#include "tests/window/window_support.hpp"

namespace popwin {
namespace {

using testing::At;
using testing::ExpectRunError;
using testing::KeptNow;
using testing::Keyboard;
using testing::SharedAttr;
using testing::Shown;
using testing::TakeScreen;
using testing::Typing;

using MessageBoxTest = testing::WindowTest;

TEST_F(MessageBoxTest, KeysMoveTheFocusAndChooseAButton) {
  struct Case {
    const char* what;
    Text buttons;
    std::vector<std::uint16_t> keys;
    std::int16_t choice;
  };
  // Focus moves wrap at both ends: with two buttons Right twice is back at 1, and Shift-Tab from
  // the first of three reaches 3. A letter chooses at once without Enter, whatever its case, and
  // takes the leftmost match, so s gives Save. 0x2D78 carries x in its low byte; no label begins
  // with it, so the focus stays and Enter chooses 1.
  const Case cases[] = {
      {"right, enter", "OK|Cancel", {KeyRight, KeyEnter}, 2},
      {"escape", "OK|Cancel", {KeyEscape}, 0},
      {"enter at once", "OK|Cancel", {KeyEnter}, 1},
      {"tab", "OK|Cancel", {KeyTab, KeyEnter}, 2},
      {"right wraps round", "OK|Cancel", {KeyRight, KeyRight, KeyEnter}, 1},
      {"left wraps round", "OK|Cancel", {KeyLeft, KeyEnter}, 2},
      {"shift-tab", "Yes|No|Cancel", {KeyShiftTab, KeyEnter}, 3},
      {"a first letter", "OK|Cancel", Typing("c"), 2},
      {"a capital", "Yes|No|Cancel", Typing("N"), 2},
      {"the first that begins so", "Save|Skip|Stop", Typing("s"), 1},
      {"no button begins so", "OK|Cancel", {0x2D78, KeyEnter}, 1},
      {"keys run out", "OK|Cancel", {KeyRight}, 0},
      {"other keys do nothing",
       "OK|Cancel",
       {KeyUp, KeyDown, KeyHome, KeyF10, 0x1E01, KeyEnter},
       1},
      {"one button", "OK", {KeyRight, KeyLeft, KeyEnter}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StartOver();
    const Keyboard keyboard(machine_, c.keys);
    // 0 names no button, so the focus begins on the first.
    std::int16_t choice = 0;
    MessageBox("Title", "Text", c.buttons, choice);
    EXPECT_EQ(choice, c.choice);
  }
}

TEST_F(MessageBoxTest, TheBoxIsCentredAndSizedToItsTextAndButtons) {
  const Keyboard keyboard(machine_, {KeyRight});
  std::int16_t choice = 0;
  MessageBox("T", "Hi", "OK|Cancel", choice);
  ASSERT_EQ(keyboard.Requests(), 2U);
  // The width is 6 for [ OK ], a gap of 2 and 10 for [ Cancel ], plus two columns on each side.
  // The rows are one of text and five for the frame, two blank rows and the buttons. Centring
  // gives row (25 - 6) / 2 + 1 = 10 and column (80 - 22) / 2 + 1 = 30.
  const testing::Screenshot& seen = keyboard.Seen()[0];
  // Buttons 18 wide, so the box is 22 by 6, at row 10, column 30.
  EXPECT_EQ(Shown(seen, 10, 30, 22), "╔═════════T══════════╗");
  EXPECT_EQ(Shown(seen, 11, 30, 22), "║                    ║");
  EXPECT_EQ(Shown(seen, 12, 30, 22), "║ Hi                 ║");
  EXPECT_EQ(Shown(seen, 13, 30, 22), "║                    ║");
  EXPECT_EQ(Shown(seen, 14, 30, 22), "║ [ OK ]  [ Cancel ] ║");
  EXPECT_EQ(Shown(seen, 15, 30, 22), "╚════════════════════╝");
  EXPECT_EQ(SharedAttr(seen, 12, 30, 22), PopupAttr);
  EXPECT_EQ(SharedAttr(seen, 14, 32, 6), PopupFocusAttr);
  // Starts in the gap between the buttons, which keeps the box's attribute: the focus covers the
  // button with its brackets and stops there.
  EXPECT_EQ(SharedAttr(seen, 14, 38, 12), PopupAttr);
  // The shadow to the lower right.
  EXPECT_EQ(SharedAttr(seen, 16, 32, 22), 0x08);
  EXPECT_EQ(CellAttr(At(seen, 11, 52)), 0x08);
  // The console cursor waits on the focused button's label.
  EXPECT_EQ(keyboard.CursorCells()[0], 13 * 80 + 33);
  const testing::Screenshot& moved = keyboard.Seen()[1];
  EXPECT_EQ(SharedAttr(moved, 14, 32, 6), PopupAttr);
  EXPECT_EQ(SharedAttr(moved, 14, 40, 10), PopupFocusAttr);
  // Cancel's bracket is at column 40 and its label two further on at column 42, which is cell 41
  // of the row counted from 0.
  EXPECT_EQ(keyboard.CursorCells()[1], 13 * 80 + 41);
}

// The text in the box reads exactly as WindowPrint writes it into a window of
// the same interior, the first 19 rows of it when it needs more, and the box
// never scrolls.
TEST_F(MessageBoxTest, TheTextIsWrappedAsWindowOutputIsAndNeverScrolls) {
  // Long enough to need more than 19 rows, yet short enough not to scroll the window it is
  // compared with. Every seventh word has two blanks behind it, so the wrapping also meets runs of
  // blanks.
  std::string longText;
  for (int k = 0; k < 165; ++k) longText += "word" + std::to_string(k) + (k % 7 == 0 ? "  " : " ");
  const std::string longWord(150, 'x');
  struct Case {
    const char* what;
    std::string text;
    int rows;  // of the box's text
  };
  const Case cases[] = {
      {"short", "A short text.", 1},
      {"two lines", "This line is long enough that it has to be wrapped onto a second row.", 2},
      {"a long word", longWord, 3},
      {"more than the screen", longText, 19},
      {"empty", "", 0},
      {"blanks", "   ", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StartOver();
    testing::BiosLog bios(machine_);
    const Keyboard keyboard(machine_, {});
    std::int16_t choice = 0;
    MessageBox("", c.text, "OK|Cancel", choice);
    EXPECT_TRUE(bios.Scrolls().empty());
    const testing::Screenshot seen = keyboard.Seen()[0];
    // Two frame rows, a blank row above and below the text, and the row of buttons. With 19 rows
    // of text the box has 24, starts at row (25 - 24) / 2 + 1 = 1 and leaves row 25 free.
    const int height = c.rows + 5;
    const int top = (25 - height) / 2 + 1;
    // The width follows the text, so it is measured on the screen: one scan finds the left corner
    // in the top row, the next widens until it meets the right one. Both stop at column 80, and if
    // no corner is there the centring check fails.
    int left = 1;
    while (left < 80 && Shown(seen, top, left, 1) != "╔") ++left;
    int width = 1;
    while (left + width <= 80 && Shown(seen, top, left + width - 1, 1) != "╗") ++width;
    EXPECT_EQ(left, (80 - width) / 2 + 1) << "the box is not centred";
    EXPECT_EQ(Shown(seen, top + height - 1, left, 1), "╚");
    EXPECT_LE(width, 60);

    // The reference print starts on a fresh machine state. A window of width - 2 columns loses one
    // on each side to the frame, which leaves width - 4 for text, as much as the box has inside
    // its frame and blank columns.
    StartOver();
    OpenWindow(1, 1, 25, static_cast<std::int16_t>(width - 2), 0x70, 0, 0, 0);
    const testing::BiosLog direct(machine_);
    WindowPrint(1, 0, c.text, 1);
    ASSERT_TRUE(direct.Scrolls().empty()) << "the text is too long to compare";
    const testing::Screenshot printed = TakeScreen(machine_);
    for (int r = 1; r <= c.rows; ++r) {
      // Row r = 1 lies two rows below the box's top, past the frame and a blank row, but on row 2
      // of the reference window, which has no blank row.
      EXPECT_EQ(Shown(seen, top + 1 + r, left + 2, width - 4), Shown(printed, 1 + r, 2, width - 4))
          << "row " << r;
    }
    // Nothing of the text beyond its last row, and the row of buttons below.
    EXPECT_EQ(Shown(seen, top + 2 + c.rows, left + 2, width - 4),
              std::string(static_cast<std::size_t>(width - 4), ' '));
  }
}

TEST_F(MessageBoxTest, ALongTitleIsCutAtTheFrame) {
  const Keyboard keyboard(machine_, {});
  std::int16_t choice = 0;
  MessageBox(std::string(70, 't'), "Hi", "OK", choice);
  const testing::Screenshot& seen = keyboard.Seen()[0];
  // The title widens the box to 60 columns and is cut to 56.
  const int top = (25 - 6) / 2 + 1;
  // The title starts right behind the corner, and the two columns left over stay frame: 1 + 56 + 2
  // + 1 = 60.
  EXPECT_EQ(Shown(seen, top, 11, 60), "╔" + std::string(56, 't') + "══╗");
}

TEST_F(MessageBoxTest, BadButtonsStopWithCode5BeforeAnythingIsDrawn) {
  // A label of 53 with 4 for its brackets and 4 for the box needs 61 of 60 columns. The two labels
  // of 30 fail on their sum, 34 + 2 + 34 + 4 = 74. A|B|C|D would fit by width and is refused for
  // its fourth button; A||B and OK| are refused for an empty label.
  const std::string wide(53, 'w');
  for (const std::string& buttons :
       {std::string(""), std::string("A|B|C|D"), std::string("A||B"), std::string("OK|"),
        std::string("|"), wide, std::string(30, 'a') + "|" + std::string(30, 'b'),
        std::string(32767, 'x')}) {
    // One of the strings has 32767 characters, so the trace shows the first 20.
    SCOPED_TRACE(buttons.substr(0, 20));
    StartOver();
    const testing::Kept before = KeptNow(session_);
    std::int16_t choice = 3;
    EXPECT_EQ(ExpectRunError([&] { MessageBox("t", "text", buttons, choice); }).code,
              ErrorCode::IllegalFunctionCall);
    EXPECT_EQ(KeptNow(session_), before);
    EXPECT_EQ(choice, 3);
  }
  // The widest row of buttons that fits: a label of 52 in a box of 60.
  const Keyboard keyboard(machine_, {KeyEnter});
  std::int16_t choice = 0;
  MessageBox("t", "text", std::string(52, 'w'), choice);
  EXPECT_EQ(choice, 1);
}

TEST_F(MessageBoxTest, TheFocusStartsOnTheButtonTheChoiceNames) {
  struct Case {
    std::int16_t choice, chosen;
  };
  // 2 and 3 name buttons and get the focus, so Enter returns them. 0, 4 and -7 lie outside 1 to 3
  // and fall back to the first button.
  for (const Case c : {Case{2, 2}, Case{3, 3}, Case{0, 1}, Case{4, 1}, Case{-7, 1}}) {
    SCOPED_TRACE(c.choice);
    StartOver();
    const Keyboard keyboard(machine_, {KeyEnter});
    std::int16_t choice = c.choice;
    MessageBox("t", "text", "Yes|No|Cancel", choice);
    EXPECT_EQ(choice, c.chosen);
  }
}

TEST_F(MessageBoxTest, TheFortyColumnModeIsRefused) {
  // The text and the button are acceptable in themselves, so the mode is what the call must
  // refuse.
  machine_.SetMode(emu::kMode40Color);
  std::int16_t choice = 0;
  EXPECT_EQ(ExpectRunError([&] { MessageBox("t", "text", "OK", choice); }).code,
            ErrorCode::IllegalFunctionCall);
}

}  // namespace
}  // namespace popwin
