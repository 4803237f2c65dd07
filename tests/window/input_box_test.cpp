/*
 * Drives InputBox with scripted keystrokes on an emulated machine and checks the edited text, the
 * accepted flag and the screen at the moments the box asked for a key. A Keyboard is built on the
 * fixture's machine_ before the call and then answers the requests; request k sees the screen and
 * cursor after k keys, which is how the drawing tests pick their moment. When the keys run out the
 * box ends as if cancelled, so a script without Enter or Escape still finishes. A refused length
 * must leave both output arguments as they were.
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

using InputBoxTest = testing::WindowTest;

// Joins the parts in order into one script, so that typed text and braced lists of named keys can
// be mixed in one expression.
std::vector<std::uint16_t> Keys(std::initializer_list<std::vector<std::uint16_t>> parts) {
  std::vector<std::uint16_t> keys;
  for (const auto& part : parts) keys.insert(keys.end(), part.begin(), part.end());
  return keys;
}

TEST_F(InputBoxTest, KeysEditTheFieldAndEnterAcceptsIt) {
  struct Case {
    const char* what;
    std::string start;
    std::int16_t maxLength;
    std::vector<std::uint16_t> keys;
    std::string text;
    std::int16_t accepted;
  };
  // The cursor starts behind the start text, and typing inserts until Ins is pressed. In the first
  // case abc and two Lefts put the cursor between a and b, so X gives aXbc. Accepted is 1 after
  // Enter and 0 after Escape or when the keys run out, and then the start text comes back although
  // xx was typed.
  const Case cases[] = {
      {"put in at the cursor", "", 20,
       Keys({Typing("abc"), {KeyLeft, KeyLeft}, Typing("X"), {KeyEnter}}), "aXbc", 1},
      {"backspace", "", 20, Keys({Typing("abc"), {KeyLeft, KeyBackspace, KeyEnter}}), "ac", 1},
      {"delete", "abc", 20, {KeyHome, KeyDelete, KeyEnter}, "bc", 1},
      {"delete at the end", "abc", 20, {KeyDelete, KeyEnter}, "abc", 1},
      {"backspace at the start", "abc", 20, {KeyHome, KeyBackspace, KeyEnter}, "abc", 1},
      {"home and end", "mid", 20, Keys({{KeyHome}, Typing("<"), {KeyEnd}, Typing(">"), {KeyEnter}}),
       "<mid>", 1},
      {"left and right stop at the ends", "ab", 20,
       Keys({{KeyRight, KeyRight},
             Typing("c"),
             {KeyLeft, KeyLeft, KeyLeft, KeyLeft},
             Typing("0"),
             {KeyEnter}}),
       "0abc", 1},
      {"typing over", "abc", 20, Keys({{KeyHome, KeyInsert}, Typing("XY"), {KeyEnter}}), "XYc", 1},
      {"typing over past the end", "ab", 20, Keys({{KeyInsert}, Typing("cd"), {KeyEnter}}), "abcd",
       1},
      {"ins twice puts in again", "ab", 20,
       Keys({{KeyHome, KeyInsert, KeyInsert}, Typing("X"), {KeyEnter}}), "Xab", 1},
      {"the field is full", "", 3, Keys({Typing("abcd"), {KeyEnter}}), "abc", 1},
      {"full, typing over still works", "abc", 3,
       Keys({{KeyHome, KeyInsert}, Typing("xyz"), {KeyEnter}}), "xyz", 1},
      {"a start longer than the field", "abcdef", 3, {KeyEnter}, "abc", 1},
      {"escape keeps the text", "hello", 20, Keys({Typing("xx"), {KeyEscape}}), "hello", 0},
      {"keys run out", "hello", 20, Typing("xx"), "hello", 0},
      {"keys without a character", "", 20,
       Keys({{KeyTab, KeyShiftTab, KeyUp, KeyDown, KeyPageUp, KeyF1, 0x1E01, 0x0E7F},
             Typing("a"),
             {KeyEnter}}),
       "a", 1},
      {"codes above 127", "", 20, {0x0082, 0x00FF, KeyEnter}, "\x82\xff", 1},
      {"a field of no characters", "abc", 0, Keys({Typing("abc"), {KeyEnter}}), "", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StartOver();
    const Keyboard keyboard(machine_, c.keys);
    std::string text = c.start;
    // 7 is neither of the two results, so a call that left accepted alone would fail the check.
    std::int16_t accepted = 7;
    InputBox("Title", "Prompt", c.maxLength, text, accepted);
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(accepted, c.accepted);
  }
}

TEST_F(InputBoxTest, TheBoxShowsThePromptAndTheFieldWithTheCursorInIt) {
  // Three keys are answered and the fourth request finds none, which ends the box with 0 and the
  // start text Desk, not the Deskab on show.
  const Keyboard keyboard(machine_, Keys({Typing("ab"), {KeyLeft}}));
  std::string text = "Desk";
  std::int16_t accepted = 0;
  InputBox("Rename", "Title of the window:", 10, text, accepted);
  ASSERT_EQ(keyboard.Requests(), 4U);
  // The prompt decides: 20 + 4 columns, centred; 4 rows from row 11.
  const testing::Screenshot& seen = keyboard.Seen()[0];
  EXPECT_EQ(Shown(seen, 11, 29, 24), "╔═══════Rename═════════╗");
  EXPECT_EQ(Shown(seen, 12, 29, 24), "║ Title of the window: ║");
  EXPECT_EQ(Shown(seen, 13, 29, 24), "║ Desk                 ║");
  EXPECT_EQ(Shown(seen, 14, 29, 24), "╚══════════════════════╝");
  // The field is 11 cells: 10 characters and the cursor behind them.
  EXPECT_EQ(SharedAttr(seen, 13, 31, 11), PopupFocusAttr);
  EXPECT_EQ(SharedAttr(seen, 13, 42, 10), PopupAttr);
  EXPECT_EQ(SharedAttr(seen, 15, 31, 24), 0x08);
  // Cells count from 0, row by row: row 13, column 35 is 12 * 80 + 34, four cells past the field's
  // start at column 31 and so just behind Desk.
  EXPECT_EQ(keyboard.CursorCells()[0], 12 * 80 + 34);
  // This screen is the one after a and b; Left then takes the cursor from behind b to column 36,
  // onto b.
  EXPECT_EQ(Shown(keyboard.Seen()[2], 13, 31, 11), "Deskab     ");
  EXPECT_EQ(keyboard.CursorCells()[3], 12 * 80 + 35);
  EXPECT_EQ(text, "Desk");
  EXPECT_EQ(accepted, 0);
}

TEST_F(InputBoxTest, AFieldWiderThanTheBoxScrollsToKeepTheCursorInView) {
  std::string typed;
  // The letters change from cell to cell, so a field scrolled one column too far or too little
  // reads differently.
  for (int k = 0; k < 70; ++k) typed += static_cast<char>('a' + k % 26);
  const Keyboard keyboard(machine_, Keys({Typing(typed), {KeyHome, KeyEnd, KeyEnter}}));
  std::string text;
  std::int16_t accepted = 0;
  InputBox("", "", 100, text, accepted);
  EXPECT_EQ(text, typed);
  const auto& seen = keyboard.Seen();
  // A box of 60 columns at column 11 with a field of 56 cells from column 13.
  const testing::Screenshot& full = seen[70];
  // The cursor behind the 70th letter needs a cell of its own, so 55 letters fit before it and 70
  // - 55 = 15 are scrolled off. Home scrolls back to the first 56 letters, and End returns to the
  // same offset as before.
  EXPECT_EQ(Shown(full, 13, 13, 56), typed.substr(15) + " ");
  EXPECT_EQ(keyboard.CursorCells()[70], 12 * 80 + 12 + 55);
  EXPECT_EQ(Shown(seen[71], 13, 13, 56), typed.substr(0, 56));
  EXPECT_EQ(keyboard.CursorCells()[71], 12 * 80 + 12);
  EXPECT_EQ(Shown(seen[72], 13, 13, 56), typed.substr(15) + " ");
}

TEST_F(InputBoxTest, ALengthBelow0OrAbove255StopsWithCode5BeforeAnythingIsDrawn) {
  // The nearest value outside the range at each end, and both limits of std::int16_t. No Keyboard
  // is set up, because the call must stop before it asks for a key.
  for (const int maxLength : {-1, 256, -32768, 32767}) {
    SCOPED_TRACE(maxLength);
    StartOver();
    const testing::Kept before = KeptNow(session_);
    std::string text = "kept";
    std::int16_t accepted = 5;
    EXPECT_EQ(ExpectRunError([&] {
                InputBox("t", "p", static_cast<std::int16_t>(maxLength), text, accepted);
              }).code,
              ErrorCode::IllegalFunctionCall);
    EXPECT_EQ(KeptNow(session_), before);
    EXPECT_EQ(text, "kept");
    EXPECT_EQ(accepted, 5);
  }
  // 255 itself is allowed: of 300 typed letters the field takes 255 and drops the other 45.
  const Keyboard keyboard(machine_, Keys({Typing(std::string(300, 'k')), {KeyEnter}}));
  std::string text;
  std::int16_t accepted = 0;
  InputBox("t", "p", 255, text, accepted);
  EXPECT_EQ(text, std::string(255, 'k'));
}

TEST_F(InputBoxTest, TheFortyColumnModeIsRefused) {
  // The length of 5 is within range, so the error has to come from the mode.
  machine_.SetMode(emu::kMode40Color);
  std::string text;
  std::int16_t accepted = 0;
  EXPECT_EQ(ExpectRunError([&] { InputBox("t", "p", 5, text, accepted); }).code,
            ErrorCode::IllegalFunctionCall);
}

}  // namespace
}  // namespace popwin
