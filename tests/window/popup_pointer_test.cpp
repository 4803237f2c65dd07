// The pop-ups by pointer: a press chooses what it lands on, the wheel
// scrolls, and whatever the pointer did, each gives back what it found.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "popwin/screen/keyboard.hpp"
#include "popwin/window.hpp"
#include "tests/window/popup_support.hpp"
#include "tests/window/window_support.hpp"

namespace popwin {
namespace {

using testing::KeptNow;
using testing::Keyboard;
using testing::PointerAt;
using Action = PointerEvent::Action;
using Batches = std::vector<std::vector<PointerEvent>>;

using PopupPointerTest = testing::WindowTest;

// Rows and columns are screen positions counted from 1. In these tests each `KeyPointer` among the
// keys goes with one batch of events, taken in order.
PointerEvent Press(int row, int col) { return PointerAt(Action::Press, row, col); }

// Item 2 is on row 5. A press picks and ends the list at once, with no Enter, while the wheel only
// moves the bar, one item a step, and works even with the pointer at 1,1 outside the list.
TEST_F(PopupPointerTest, APressOnAnItemPicksItAndTheWheelMovesTheBar) {
  struct Case {
    const char* what;
    Batches batches;
    std::vector<std::uint16_t> keys;
    std::int16_t picked;
  };
  // The list's interior is rows 4 to 7, columns 11 to 28.
  const Case cases[] = {
      {"a press on the second item", {{Press(5, 15)}}, {KeyPointer}, 2},
      {"the wheel down, then Enter",
       {{PointerAt(Action::WheelDown, 1, 1), PointerAt(Action::WheelDown, 1, 1)}},
       {KeyPointer, KeyEnter},
       3},
      {"a press on the frame or past the items does nothing",
       {{Press(3, 15), Press(7, 15), Press(5, 29), Press(-32768, 32767)}},
       {KeyPointer, KeyEnter},
       1},
      {"a release or a move picks nothing",
       {{PointerAt(Action::Release, 5, 15), PointerAt(Action::Move, 6, 15)}},
       {KeyPointer, KeyEnter},
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StartOver();
    const testing::Kept before = KeptNow(session_);
    std::int16_t choice = 0;
    {
      // The inner block ends the scripted keyboard before the state is compared with the snapshot.
      const Keyboard keyboard(machine_, c.keys, c.batches);
      PickList(3, 10, 6, 20, 0x1E, 0x70, FrameSingle, "Fruit", "Apple|Banana|Cherry", choice);
    }
    EXPECT_EQ(choice, c.picked);
    EXPECT_EQ(KeptNow(session_), before);
  }
}

// Each box is first run without keys just to get a picture of it, and the presses are then aimed
// at what was found there. This keeps the test free of fixed positions.
TEST_F(PopupPointerTest, APressOnAButtonOrTheFieldActsOnIt) {
  // The message box's buttons, and the input box's field, found on the
  // screen first.
  std::int16_t choice = 0;
  testing::Screenshot box;
  {
    const Keyboard keyboard(machine_, {});
    MessageBox("Question", "Go on?", "OK|Cancel", choice);
    box = keyboard.Seen()[0];
  }
  int buttonRow = 0;
  int cancelCol = 0;
  // 0 means not found yet, which works because columns count from 1.
  for (int row = 1; row <= 25 && cancelCol == 0; ++row) {
    const std::size_t at = testing::Chars(box, row, 1, 80).find("[ Cancel ]");
    if (at != std::string::npos) {
      buttonRow = row;
      cancelCol = static_cast<int>(at) + 1;
    }
  }
  // Without a position the presses below would be aimed at nothing meaningful.
  ASSERT_NE(cancelCol, 0);
  {
    // "[ Cancel ]" is ten characters, so + 9 is its last cell and still counts. The press one row
    // higher, in the same batch, must have done nothing.
    const Keyboard keyboard(machine_, {KeyPointer},
                            {{Press(buttonRow - 1, cancelCol), Press(buttonRow, cancelCol + 9)}});
    MessageBox("Question", "Go on?", "OK|Cancel", choice);
    EXPECT_EQ(choice, 2);
  }
  {
    choice = 0;
    // One cell past the closing bracket misses the button, so Enter then takes OK, the first one.
    const Keyboard keyboard(machine_, {KeyPointer, KeyEnter}, {{Press(buttonRow, cancelCol + 10)}});
    MessageBox("Question", "Go on?", "OK|Cancel", choice);
    EXPECT_EQ(choice, 1);
  }

  std::string text = "abc";
  std::int16_t accepted = 0;
  int fieldRow = 0;
  int fieldCol = 0;
  {
    const Keyboard keyboard(machine_, {});
    InputBox("Name", "A name:", 20, text, accepted);
    const testing::Screenshot& seen = keyboard.Seen()[0];
    for (int row = 1; row <= 25 && fieldCol == 0; ++row) {
      const std::size_t at = testing::Chars(seen, row, 1, 80).find("abc");
      if (at != std::string::npos) {
        fieldRow = row;
        fieldCol = static_cast<int>(at) + 1;
      }
    }
  }
  ASSERT_NE(fieldCol, 0);
  // The first press lands on the "b" and puts the cursor before it, so the X makes "aXbc". The
  // second is beyond the text but within the field of 20, and puts the cursor after the last
  // character, where the Y goes.
  const Keyboard keyboard(machine_, {KeyPointer, 0x2D58, KeyPointer, 0x1559, KeyEnter},
                          {{Press(fieldRow, fieldCol + 1)}, {Press(fieldRow, fieldCol + 15)}});
  InputBox("Name", "A name:", 20, text, accepted);
  EXPECT_EQ(accepted, 1);
  EXPECT_EQ(text, "aXbcY");
}

// A title with entries opens its menu, and one without is chosen at once with item 0. In "both at
// once" the second press already meets the menu that the first opened, so events of one batch act
// one after another.
TEST_F(PopupPointerTest, APressOnATitleOrAnEntryOfTheMenuBarChoosesIt) {
  struct Case {
    const char* what;
    Batches batches;
    std::vector<std::uint16_t> keys;
    std::int16_t menu, item;
  };
  // Edit's title is columns 8 to 13; its menu opens at column 8, its
  // entries on rows 3 and 4.
  const Case cases[] = {
      {"a title, then an entry", {{Press(1, 9)}, {Press(4, 10)}}, {KeyPointer, KeyPointer}, 2, 2},
      {"both at once", {{Press(1, 9), Press(3, 12)}}, {KeyPointer}, 2, 1},
      {"a title without entries", {{Press(1, 16)}}, {KeyPointer}, 3, 0},
      {"a press away closes the menu, another ends it",
       {{Press(1, 3)}, {Press(20, 40)}, {Press(20, 40)}},
       {KeyPointer, KeyPointer, KeyPointer},
       0,
       0},
      {"a press away from the menu, then Enter on the bar",
       {{Press(1, 3)}, {Press(20, 40)}},
       {KeyPointer, KeyPointer, KeyEnter, KeyEnter},
       1,
       1},
      {"the separator and a frame do nothing",
       {{Press(1, 3), Press(5, 5), Press(2, 5)}},
       {KeyPointer, KeyDown, KeyEnter},
       1,
       2},
      {"the wheel does nothing",
       {{PointerAt(Action::WheelDown, 1, 3)}},
       {KeyPointer, KeyEscape},
       0,
       0},
  };
  // After a press away the bar is still active with the title marked: one Enter opens File again
  // and the next takes its first entry. Another press away instead ends it all with 0 and 0.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StartOver();
    const testing::Kept before = KeptNow(session_);
    // Starts at -1, so a 0 afterwards was really written by the call.
    std::int16_t menu = -1;
    std::int16_t item = -1;
    {
      const Keyboard keyboard(machine_, c.keys, c.batches);
      MenuBar(0x70, 0x07, "~File=~New|~Open|-|~Quit;~Edit=Cu~t|~Copy;~Help", menu, item);
    }
    EXPECT_EQ(menu, c.menu);
    EXPECT_EQ(item, c.item);
    EXPECT_EQ(KeptNow(session_), before);
  }
}

// The values are the text, the check box and the radio choice in that order; buttons add none. In
// the first case one batch toggles, chooses and presses Cancel, and the changed values come back
// even so.
TEST_F(PopupPointerTest, APressOnAControlFocusesItAndActsAsAKeyWould) {
  struct Case {
    const char* what;
    Batches batches;
    std::vector<std::uint16_t> keys;
    std::int16_t button;
    std::string values;
  };
  // The box of the dialog tests: rows 8 to 18, columns 26 to 54; the input
  // on row 10 with its field from column 33, the check box on row 11, the
  // radio buttons on rows 13 and 14, the buttons on row 16 (Cancel from
  // column 39).
  const Case cases[] = {
      {"toggle, choose, cancel",
       {{Press(11, 28), Press(14, 30), Press(16, 40)}},
       {KeyPointer},
       2,
       "abc|1|2"},
      {"a press in the field places the cursor",
       {{Press(10, 34)}},
       {KeyPointer, 0x2D58, KeyEnter},
       1,
       "aXbc|0|1"},
      {"the radio group's label only focuses it",
       {{Press(12, 28)}},
       {KeyPointer, KeyDown, KeyEnter},
       1,
       "abc|0|2"},
      {"a press on nothing, then Escape",
       {{Press(9, 30), Press(16, 37)}},
       {KeyPointer, KeyEscape},
       0,
       "abc|0|1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StartOver();
    const testing::Kept before = KeptNow(session_);
    // In the field from column 33, a press on column 34 puts the cursor before the "b". Column 37
    // on the button row lies between the two buttons, so it presses neither.
    std::string values = "abc|0|1";
    std::int16_t button = -1;
    {
      const Keyboard keyboard(machine_, c.keys, c.batches);
      Dialog(" Find ",
             "input:~Text:20|check:~Whole words|radio:~Where=Here,Everywhere|buttons:OK,Cancel",
             values, button);
    }
    EXPECT_EQ(button, c.button);
    EXPECT_EQ(values, c.values);
    EXPECT_EQ(KeptNow(session_), before);
  }
  // A list's entry by a press, and its bar by the wheel once it has the
  // focus; the list's rows are 11 to 13 from column 25.
  std::string values;
  std::int16_t button = -1;
  // Row 13 is the third entry, Green, and the press also gives the list the focus. The wheel then
  // moves the bar to the fourth wherever the pointer is, which is the 4 in the result; the 0 is
  // the check box.
  const Keyboard keyboard(machine_, {KeyPointer, KeyPointer, KeyTab, KeyEnter},
                          {{Press(13, 26)}, {PointerAt(Action::WheelDown, 1, 1)}});
  Dialog("",
         "text:The look|list:~Colour:3=Black,Blue,Green,Cyan,Red|check:~Shadow|buttons:~Apply,"
         "~Cancel,~Help",
         values, button);
  EXPECT_EQ(values, "4|0");
}

TEST_F(PopupPointerTest, TheWheelAndTheScrollBarScrollTheViewer) {
  struct Case {
    const char* what;
    Batches batches;
    std::int16_t viewed;
  };
  // The scroll bar is column 39: its arrows on rows 4 and 11, its track
  // rows 5 to 10; 30 lines in 8 rows, the last page from line 23.
  const Case cases[] = {
      {"the wheel down twice",
       {{PointerAt(Action::WheelDown, 1, 1), PointerAt(Action::WheelDown, 1, 1)}},
       7},
      {"the wheel up past the top", {{PointerAt(Action::WheelUp, 1, 1)}}, 1},
      {"the track's end", {{Press(10, 39)}}, 23},
      {"the down arrow, twice", {{Press(11, 39), Press(11, 39)}}, 3},
      {"the up arrow from the end", {{Press(10, 39), Press(4, 39)}}, 22},
      {"a drag along the track",
       {{Press(5, 39), PointerAt(Action::Move, 8, 39), PointerAt(Action::Release, 8, 39),
         PointerAt(Action::Move, 10, 39)}},
       14},
      {"a press off the bar", {{Press(7, 38), Press(12, 39), Press(3, 39)}}, 1},
  };
  std::string text;
  for (int k = 1; k <= 30; ++k) text += "Line " + std::to_string(k) + "\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StartOver();
    const testing::Kept before = KeptNow(session_);
    std::int16_t line = 1;
    {
      const Keyboard keyboard(machine_, {KeyPointer, KeyEscape}, c.batches);
      // `line` is the first line shown on the way in and on the way out, and Escape reports it
      // too.
      ViewText(" Lines ", text, 3, 10, 10, 30, line);
    }
    EXPECT_EQ(line, c.viewed);
    EXPECT_EQ(KeptNow(session_), before);
  }
}

}  // namespace
}  // namespace popwin
