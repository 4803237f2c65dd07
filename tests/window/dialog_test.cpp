/*
 * Runs Dialog on scripted keys and checks both what the caller gets back and what is on the screen
 * meanwhile. One string describes the controls and another holds their values, which Dialog reads
 * at the start and rewrites when a button is pressed. Keyboard feeds the keys and records a
 * screenshot and the cursor at each request, so a test can look at the dialog as it stood before a
 * given key. Malformed or oversized controls must stop the call before it has any effect.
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

using testing::ExpectRunError;
using testing::KeptNow;
using testing::Keyboard;
using testing::SharedAttr;
using testing::Shown;
using testing::Typing;

using DialogTest = testing::WindowTest;

// Bars separate the controls and a tilde marks the hotkey after it. The input's field is 20 cells
// wide. Its text, the check box's 0 or 1 and the radio group's 1-based choice make up the values,
// so "abc|1|2" is abc, checked, Everywhere; the buttons have no part in them.
constexpr Text kFind =
    "input:~Text:20|check:~Whole words|radio:~Where=Here,Everywhere|buttons:OK,Cancel";
// The list shows 3 of its 5 entries at a time. The text line has no value, so "3|0" is Green
// without the shadow.
constexpr Text kLook =
    "text:The look|list:~Colour:3=Black,Blue,Green,Cyan,Red|check:~Shadow|buttons:~Apply,"
    "~Cancel,~Help";

std::vector<std::uint16_t> Keys(const std::string& typed, const std::vector<std::uint16_t>& then) {
  std::vector<std::uint16_t> keys = Typing(typed);
  keys.insert(keys.end(), then.begin(), then.end());
  return keys;
}

TEST_F(DialogTest, KeysFillInTheControlsAndPressAButton) {
  struct Case {
    const char* what;
    Text controls;
    std::string values;
    std::vector<std::uint16_t> keys;
    // Buttons count from 1 in the order given; 0 means that Escape or the end of the keys closed
    // the dialog.
    std::int16_t button;
    std::string out;
  };
  // A BIOS key code has the scan code in the high byte and the ASCII code in the low one. In the
  // same way 0x1E61 below types an a.
  const std::uint16_t space = 0x3920;
  // Two Alt-W leave the check box at 0 because each toggles it, though Where has the same hotkey.
  // In the list, End goes to entry 5, Down stays there and PageUp goes back a page of 3 to entry
  // 2. Enter is ignored while the list has the focus, so a Tab to the check box must come before
  // the Enter that presses Apply.
  const Case cases[] = {
      {"type, toggle, choose, enter", kFind, "|0|1",
       Keys("abc", {KeyTab, space, KeyTab, KeyDown, KeyEnter}), 1, "abc|1|2"},
      {"escape leaves the values", kFind, "x|1|2", Keys("abc", {KeyTab, space, KeyEscape}), 0,
       "x|1|2"},
      {"keys run out", kFind, "x|1|2", Keys("abc", {}), 0, "x|1|2"},
      {"missing values start empty", kFind, "", {KeyEnter}, 1, "|0|1"},
      {"unreadable values start at the first", kFind, "a|7|9", {KeyEnter}, 1, "a|0|1"},
      {"a focused button", kFind, "", {KeyShiftTab, KeyEnter}, 2, "|0|1"},
      {"tab round to the start", kFind, "", {KeyTab, KeyTab, KeyTab, KeyTab, KeyTab}, 0, ""},
      {"space on a button", kFind, "", {KeyShiftTab, KeyShiftTab, space}, 1, "|0|1"},
      {"left and right along the buttons", kFind, "", {KeyShiftTab, KeyRight, KeyEnter}, 1, "|0|1"},
      {"up round the group", kFind, "", {KeyTab, KeyTab, KeyUp, KeyEnter}, 1, "|0|2"},
      {"space round the group", kFind, "||2", {KeyTab, KeyTab, space, KeyEnter}, 1, "|0|1"},
      {"alt on a check box toggles it", kFind, "", {AltKey('w'), KeyEnter}, 1, "|1|1"},
      {"alt on an input only focuses it", kFind, "",
       Keys("", {KeyTab, AltKey('t'), 0x1E61, KeyEnter}), 1, "a|0|1"},
      {"the first of two with a hotkey takes it",
       kFind,
       "",
       {AltKey('W'), AltKey('w'), KeyEnter},
       1,
       "|0|1"},
      {"editing the input",
       kFind,
       "hello",
       {KeyHome, KeyDelete, KeyEnd, KeyBackspace, KeyEnter},
       1,
       "ell|0|1"},
      {"alt presses a button", kLook, "", {AltKey('h')}, 3, "1|0"},
      {"enter in a list presses nothing",
       kLook,
       "",
       {KeyDown, KeyEnter, KeyDown, KeyTab, KeyEnter},
       1,
       "3|0"},
      {"the list stops at its ends",
       kLook,
       "2",
       {KeyEnd, KeyDown, KeyPageUp, KeyTab, KeyEnter},
       1,
       "2|0"},
      {"home and page down", kLook, "4", {KeyHome, KeyPageDown, KeyTab, KeyEnter}, 1, "4|0"},
      {"alt on a list, then a check box",
       kLook,
       "",
       {AltKey('s'), AltKey('c'), KeyDown, AltKey('a')},
       1,
       "2|1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StartOver();
    const testing::Kept before = KeptNow(session_);
    std::string values = c.values;
    // No case expects 7, so a button left unwritten shows up, also where 0 is expected.
    std::int16_t button = 7;
    {
      const Keyboard keyboard(machine_, c.keys);
      Dialog(" Find ", c.controls, values, button);
    }
    EXPECT_EQ(button, c.button);
    EXPECT_EQ(values, c.out);
    EXPECT_EQ(KeptNow(session_), before);
  }
}

TEST_F(DialogTest, TheControlsAreLaidOutTopToBottomInACentredBox) {
  const Keyboard keyboard(machine_, {KeyTab, KeyTab, KeyTab});
  std::string values = "abc|1|2";
  std::int16_t button = 0;
  Dialog(" Find ", kFind, values, button);
  ASSERT_EQ(keyboard.Requests(), 4U);
  // The input sets the width: its label and a blank take 5 columns and the field 20, a blank at
  // either side makes 27, and the borders make 29.
  const testing::Screenshot& seen = keyboard.Seen()[0];
  // 27 columns wide, 11 rows high, centred.
  EXPECT_EQ(Shown(seen, 8, 26, 29), "╔══════════ Find ═══════════╗");
  EXPECT_EQ(Shown(seen, 10, 26, 29), "║ Text abc                  ║");
  EXPECT_EQ(Shown(seen, 11, 26, 29), "║ [X] Whole words           ║");
  EXPECT_EQ(Shown(seen, 12, 26, 29), "║ Where                     ║");
  EXPECT_EQ(Shown(seen, 13, 26, 29), "║   ( ) Here                ║");
  EXPECT_EQ(Shown(seen, 14, 26, 29), "║   (•) Everywhere          ║");
  EXPECT_EQ(Shown(seen, 16, 26, 29), "║    [ OK ]  [ Cancel ]     ║");
  EXPECT_EQ(Shown(seen, 18, 26, 29), "╚═══════════════════════════╝");
  // Hotkeys bright, the field and the default button in the focus colours.
  EXPECT_EQ(SharedAttr(seen, 10, 28, 1), PopupAttr | 0x08);
  EXPECT_EQ(SharedAttr(seen, 10, 33, 20), PopupFocusAttr);
  EXPECT_EQ(SharedAttr(seen, 16, 31, 6), PopupFocusAttr);
  EXPECT_EQ(SharedAttr(seen, 16, 39, 10), PopupAttr);
  // The console cursor follows the focus: the field, the check mark, the
  // chosen radio button, the first button.
  const auto cell = [](int row, int col) { return (row - 1) * 80 + col - 1; };
  // The field starts at column 33, so the cursor after abc is at column 36. As an offset from the
  // top-left cell that is 9 * 80 + 35 = 755.
  EXPECT_EQ(keyboard.CursorCells()[0], cell(10, 36));
  EXPECT_EQ(keyboard.CursorCells()[1], cell(11, 29));
  EXPECT_EQ(keyboard.CursorCells()[2], cell(14, 31));
  EXPECT_EQ(keyboard.CursorCells()[3], cell(16, 33));
}

TEST_F(DialogTest, AListScrollsToKeepItsBarInViewWithAScrollBar) {
  const Keyboard keyboard(machine_, {KeyDown, KeyEnd});
  std::string values = "2";
  std::int16_t button = 0;
  Dialog("", kLook, values, button);
  ASSERT_EQ(keyboard.Requests(), 3U);
  const auto column = [&](std::size_t seen, int row) {
    return Shown(keyboard.Seen()[seen], row, 25, 8);
  };
  // Rows 11 to 13 hold the list; its bar on the chosen entry.
  EXPECT_EQ(column(0, 11), " Black ↑");
  EXPECT_EQ(column(0, 12), " Blue  █");
  EXPECT_EQ(column(0, 13), " Green ↓");
  EXPECT_EQ(SharedAttr(keyboard.Seen()[0], 12, 25, 7), PopupFocusAttr);
  // End chose entry 5, so the three rows have moved on by two and hold entries 3 to 5. Between its
  // arrows the scroll bar has a single cell, so its mark stays where it was.
  EXPECT_EQ(column(2, 11), " Green ↑");
  EXPECT_EQ(column(2, 12), " Cyan  █");
  EXPECT_EQ(column(2, 13), " Red   ↓");
  EXPECT_EQ(SharedAttr(keyboard.Seen()[2], 13, 25, 7), PopupFocusAttr);
  // No default button is lit while the list has the focus: Enter presses none.
  EXPECT_EQ(SharedAttr(keyboard.Seen()[0], 16, 25, 2), PopupAttr);
  EXPECT_EQ(SharedAttr(keyboard.Seen()[1], 16, 25, 2), PopupAttr);
}

TEST_F(DialogTest, BadControlsStopWithCode5BeforeAnythingIsDrawn) {
  // Nineteen text rows, with the blank row and the button row after them, make 21, two more than
  // the largest dialog accepted below.
  std::string tooMany;
  for (int k = 0; k < 19; ++k) tooMany += "text:x|";
  const std::vector<std::string> bad = {std::string(),
                                        std::string("text:no buttons"),
                                        std::string("buttons:"),
                                        std::string("buttons:OK,"),
                                        std::string("box:x|buttons:OK"),
                                        std::string("input|buttons:OK"),
                                        std::string("input:Name|buttons:OK"),
                                        std::string("input:Name:0|buttons:OK"),
                                        std::string("input:Name:x|buttons:OK"),
                                        std::string("radio:R|buttons:OK"),
                                        std::string("radio:R=|buttons:OK"),
                                        std::string("list:L=a|buttons:OK"),
                                        std::string("list:L:0=a|buttons:OK"),
                                        "input:Name:75|buttons:OK",
                                        "text:" + std::string(75, 'w') + "|buttons:OK",
                                        tooMany + "buttons:OK"};
  for (const std::string& controls : bad) {
    SCOPED_TRACE(controls);
    StartOver();
    const testing::Kept before = KeptNow(session_);
    const Keyboard keyboard(machine_, {KeyEnter});
    std::string values = "kept";
    std::int16_t button = 7;
    EXPECT_EQ(ExpectRunError([&] { Dialog("t", controls, values, button); }).code,
              ErrorCode::IllegalFunctionCall);
    EXPECT_EQ(KeptNow(session_), before);
    EXPECT_EQ(keyboard.Requests(), 0U);
    EXPECT_EQ(button, 7);
    EXPECT_EQ(values, "kept");
  }
  // Just inside the limits: 74 columns and 19 rows of controls.
  const std::vector<std::string> good = {"input:Name:69|buttons:OK",
                                         "text:" + std::string(74, 'w') + "|buttons:OK",
                                         tooMany.substr(14) + "buttons:OK"};
  for (const std::string& controls : good) {
    SCOPED_TRACE(controls);
    std::string values;
    std::int16_t button = 0;
    const Keyboard keyboard(machine_, {KeyEnter});
    Dialog("t", controls, values, button);
    EXPECT_EQ(button, 1);
  }
}

}  // namespace
}  // namespace popwin
