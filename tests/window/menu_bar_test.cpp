/*
 * Runs MenuBar from scripted keys and compares the menu and item it reports, the screens between
 * keys and the state it leaves. One string describes the bar: semicolons part menus, an equals
 * sign parts a title from its entries, bars part the entries, a lone minus is a separator, a tilde
 * precedes a hotkey, an exclamation mark disables an entry and a tab starts its shortcut. Item
 * numbers count disabled entries but not separators. The Keyboard must exist before the call, and
 * its recorded screens are indexed by the number of keys already handled.
 */
#include <gtest/gtest.h>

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
using testing::Typing;

using MenuBarTest = testing::WindowTest;

constexpr Text kMenus = "~File=~New|~Open|-|~Quit;~Edit=Cu~t|~Copy";
// Adds what kMenus lacks: shortcuts, disabled entries, Help as a title without entries, and
// Options with nothing that can be chosen. Quit is item 4 here and item 3 in kMenus, since the
// disabled Save still takes a number.
constexpr Text kFuller =
    "~File=~New|~Open\tCtrl+O|-|!~Save|~Quit\tAlt+X;~Edit=Cu~t|~Copy;~Help;~Options=!~None";

// Starts at -1, which no case expects, so an output left unwritten shows up as a mismatch. Menu 0
// with item 0 means nothing was chosen; a menu number with item 0 means the title itself was.
struct Choice {
  std::int16_t menu = -1;
  std::int16_t item = -1;
  bool operator==(const Choice&) const = default;
};

// GoogleTest finds this operator through the type's namespace and prints a failed comparison as
// the two numbers.
std::ostream& operator<<(std::ostream& out, const Choice& choice) {
  return out << "menu " << choice.menu << " item " << choice.item;
}

// Takes first by value, so the second script is appended to the function's own copy.
std::vector<std::uint16_t> Then(std::vector<std::uint16_t> first,
                                const std::vector<std::uint16_t>& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

TEST_F(MenuBarTest, KeysMoveOverTheBarAndTheMenusAndChoose) {
  struct Case {
    const char* what;
    Text menus;
    std::vector<std::uint16_t> keys;
    Choice chosen;
  };
  // Down or Enter on the bar opens a menu with its first entry in focus, and a hotkey letter in a
  // menu chooses at once. Down over the separator: the first Down opens File on New, the second
  // goes to Open and the third passes the separator to Quit, item 3. Left and Right wrap on the
  // bar, and in an open menu they open the neighbour. One Escape closes a menu, a second leaves
  // the bar with 0, 0.
  const Case cases[] = {
      {"right, open, down, enter", kMenus, {KeyRight, KeyEnter, KeyDown, KeyEnter}, {2, 2}},
      {"escape on the bar", kMenus, {KeyEscape}, {0, 0}},
      {"alt and an item's letter", kMenus, Then({AltKey('f')}, Typing("q")), {1, 3}},
      {"an item's letter in capitals", kMenus, Then({KeyDown}, Typing("O")), {1, 2}},
      {"a title's letter on the bar", kMenus, Then(Typing("E"), {KeyEnter}), {2, 1}},
      {"down over the separator", kMenus, {KeyDown, KeyDown, KeyDown, KeyEnter}, {1, 3}},
      {"up round the top", kMenus, {KeyEnter, KeyUp, KeyEnter}, {1, 3}},
      {"down round the bottom", kMenus, {KeyEnter, KeyUp, KeyDown, KeyEnter}, {1, 1}},
      {"left round the bar", kMenus, {KeyLeft, KeyDown, KeyEnter}, {2, 1}},
      {"right round the bar", kMenus, {KeyRight, KeyRight, KeyEnter, KeyEnter}, {1, 1}},
      {"right in a menu opens the next", kMenus, {KeyDown, KeyRight, KeyDown, KeyEnter}, {2, 2}},
      {"left in a menu opens the one before", kMenus, {KeyDown, KeyLeft, KeyEnter}, {2, 1}},
      {"alt opens another menu from a menu", kMenus, {KeyDown, AltKey('E'), KeyEnter}, {2, 1}},
      {"escape closes the menu, escape leaves", kMenus, {KeyDown, KeyEscape, KeyEscape}, {0, 0}},
      {"escape closes the menu, the bar goes on",
       kMenus,
       {KeyDown, KeyEscape, KeyRight, KeyEnter, KeyEnter},
       {2, 1}},
      {"keys run out in a menu", kMenus, {KeyDown, KeyDown}, {0, 0}},
      {"a disabled entry is skipped", kFuller, {KeyDown, KeyDown, KeyDown, KeyEnter}, {1, 4}},
      {"a disabled entry's letter does nothing", kFuller, Then({KeyDown}, Typing("sq")), {1, 4}},
      {"a title chosen by itself", kFuller, Then(Typing("h"), {}), {3, 0}},
      {"a title chosen by itself from a menu", kFuller, {KeyDown, AltKey('h')}, {3, 0}},
      {"right onto a title chosen by itself", kFuller, {KeyRight, KeyRight, KeyEnter}, {3, 0}},
      {"enter in a menu of nothing to choose",
       kFuller,
       {AltKey('o'), KeyDown, KeyEnter, KeyEscape, KeyEscape},
       {0, 0}},
      {"other keys do nothing", kMenus, {KeyF1, KeyTab, KeyUp, KeyDown, KeyF10, KeyEnter}, {1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StartOver();
    // Taken before the call and compared after it: whether an entry was chosen, Escape was pressed
    // or the keys ran out, the state must come back unchanged.
    const testing::Kept before = KeptNow(session_);
    Choice choice;
    {
      const Keyboard keyboard(machine_, c.keys);
      MenuBar(0x70, 0x07, c.menus, choice.menu, choice.item);
    }
    EXPECT_EQ(choice, c.chosen);
    EXPECT_EQ(KeptNow(session_), before);
  }
}

TEST_F(MenuBarTest, TheBarAndAMenuAreDrawnWithHotkeysShortcutsAndSeparators) {
  // The first Down opens File on New and the second moves to Open, so Seen()[0] shows the bar
  // alone and Seen()[2] the menu with its second entry in focus.
  const Keyboard keyboard(machine_, {KeyDown, KeyDown});
  Choice choice;
  MenuBar(0x70, 0x17, kFuller, choice.menu, choice.item);
  ASSERT_EQ(keyboard.Requests(), 3U);
  const testing::Screenshot& onBar = keyboard.Seen()[0];
  EXPECT_EQ(Shown(onBar, 1, 1, 30), "  File  Edit  Help  Options   ");
  EXPECT_EQ(SharedAttr(onBar, 1, 1, 1), 0x70);
  // The focused title takes the second attribute over its name and the blank on each side, columns
  // 2 to 7. A hotkey adds the intensity bit 0x08 to the attribute around it: 0x17 becomes 0x1F
  // here, and 0x70 becomes 0x78 on the title out of focus.
  EXPECT_EQ(SharedAttr(onBar, 1, 2, 1), 0x17);
  EXPECT_EQ(SharedAttr(onBar, 1, 3, 1), 0x1F);
  EXPECT_EQ(SharedAttr(onBar, 1, 4, 4), 0x17);
  EXPECT_EQ(SharedAttr(onBar, 1, 8, 1), 0x70);
  EXPECT_EQ(SharedAttr(onBar, 1, 9, 1), 0x78);
  EXPECT_EQ(SharedAttr(onBar, 1, 10, 5), 0x70);
  EXPECT_EQ(Shown(onBar, 2, 2, 16), "                ");

  const testing::Screenshot& open = keyboard.Seen()[2];
  // The width comes from the longest entry: Open, two blanks and Ctrl+O make 12, and a blank and a
  // frame line on each side make 16. Shortcuts are aligned at their right end, so Alt+X begins one
  // column later than Ctrl+O.
  EXPECT_EQ(Shown(open, 2, 2, 16), "┌──────────────┐");
  EXPECT_EQ(Shown(open, 3, 2, 16), "│ New          │");
  EXPECT_EQ(Shown(open, 4, 2, 16), "│ Open  Ctrl+O │");
  EXPECT_EQ(Shown(open, 5, 2, 16), "├──────────────┤");
  EXPECT_EQ(Shown(open, 6, 2, 16), "│ Save         │");
  EXPECT_EQ(Shown(open, 7, 2, 16), "│ Quit   Alt+X │");
  EXPECT_EQ(Shown(open, 8, 2, 16), "└──────────────┘");
  // The entry under the bar is the second, the disabled one dim throughout.
  EXPECT_EQ(SharedAttr(open, 3, 3, 14), -1);
  // The row above has no single attribute, since the N is brighter than the rest of New. Here the
  // focus fills the full inside width, with only the O brightened.
  EXPECT_EQ(SharedAttr(open, 4, 3, 1), 0x17);
  EXPECT_EQ(SharedAttr(open, 4, 4, 1), 0x1F);
  EXPECT_EQ(SharedAttr(open, 4, 5, 12), 0x17);
  EXPECT_EQ(SharedAttr(open, 6, 3, 14), 0x78);
  // The shadow to the lower right.
  EXPECT_EQ(SharedAttr(open, 9, 4, 15), 0x08);
}

TEST_F(MenuBarTest, AMenuNearTheRightEdgeMovesLeftToFit) {
  // The 70-letter title takes columns 2 to 73 with its blanks, so Wide starts at column 74. Its
  // menu is 15 + 4 = 19 columns wide and would reach column 92 from there; moved left to column 62
  // it ends at 80.
  const std::string menus = std::string(70, 'x') + "=a|b;~Wide=Long entry here";
  const Keyboard keyboard(machine_, {KeyRight, KeyDown});
  Choice choice;
  MenuBar(0x70, 0x07, menus, choice.menu, choice.item);
  ASSERT_EQ(keyboard.Requests(), 3U);
  const testing::Screenshot& open = keyboard.Seen()[2];
  EXPECT_EQ(Shown(open, 1, 74, 7), " Wide  ");
  EXPECT_EQ(Shown(open, 2, 62, 19), "┌─────────────────┐");
  EXPECT_EQ(Shown(open, 3, 62, 19), "│ Long entry here │");
}

TEST_F(MenuBarTest, BadMenusStopWithCode5BeforeAnythingIsDrawn) {
  // Each description built here is just too big. 23 entries, 2 frame rows and the bar need 26 rows
  // of 25; 27 one-letter titles need 1 + 27 * 3 = 82 columns of 80; an entry of 77 needs 77 + 4 =
  // 81; titles of 75 and 1 need 1 + 77 + 3 = 81.
  std::string manyEntries = "M=";
  for (int k = 0; k < 23; ++k) manyEntries += "e|";
  manyEntries.pop_back();
  std::string manyTitles;
  for (int k = 0; k < 27; ++k) manyTitles += "a;";
  manyTitles.pop_back();
  const std::string tooWide = "M=" + std::string(77, 'w');
  const std::string barFull = std::string(75, 't') + ";u";
  for (const std::string& menus : {std::string(), manyEntries, manyTitles, tooWide, barFull}) {
    SCOPED_TRACE(menus);
    StartOver();
    const testing::Kept before = KeptNow(session_);
    const Keyboard keyboard(machine_, {KeyEnter});
    // A stopped call must leave both outputs alone, so they start with values that can be
    // recognised afterwards.
    Choice choice{7, 7};
    EXPECT_EQ(ExpectRunError([&] { MenuBar(0x70, 0x07, menus, choice.menu, choice.item); }).code,
              ErrorCode::IllegalFunctionCall);
    EXPECT_EQ(KeptNow(session_), before);
    EXPECT_EQ(keyboard.Requests(), 0U);
    EXPECT_EQ(choice, (Choice{7, 7}));
  }
  // One fewer of each is a bar.
  manyEntries.resize(manyEntries.size() - 2);
  for (const std::string& menus : {manyEntries, manyTitles.substr(2), "M=" + std::string(76, 'w'),
                                   std::string(74, 't') + ";u"}) {
    SCOPED_TRACE(menus);
    Choice choice;
    const Keyboard keyboard(machine_, {KeyEnter, KeyEnter});
    MenuBar(0x70, 0x07, menus, choice.menu, choice.item);
    // The item is not compared, because it differs: a title without entries is chosen by the first
    // Enter with item 0, while a menu opens first and the second Enter chooses an entry.
    EXPECT_EQ(choice.menu, 1);
  }
}

// A menu the save buffer has no room for stops the call with the index
// error, as OpenWindow does; the bar's row, the frame characters and the
// console cursor are given back on the way, and the menu before it is
// closed. The table is as OpenWindow's stop leaves it.
TEST_F(MenuBarTest, AMenuTheSaveBufferCannotHoldStopsWithTheBarGivenBack) {
  // The two windows save 24 * 80 + 16 * 80 = 3200 cells between them. The small menu still finds
  // room after that, but the wide one needs at least 64 * 24 = 1536 cells more.
  OpenWindow(2, 1, 24, 80, 0x1E, FrameDouble, ShadowNone, 0);
  OpenWindow(2, 1, 16, 80, 0x1E, FrameDouble, ShadowNone, 0);
  const testing::Screenshot before = testing::TakeScreen(machine_);
  const int cursor = CurrentDisplay().consoleCursorCell;
  // Held by value, so that the later Frame() is compared with the characters as they stood before
  // the call.
  const FrameChars frame = Frame();
  std::string wide = "~Small=~a;~Wide=";
  for (int k = 0; k < 22; ++k) wide += std::string(60, 'w') + "|";
  wide.pop_back();
  // Down opens Small and Right goes on to Wide, where the call stops. Two requests and no third
  // show that no key was asked for after the failure.
  const Keyboard keyboard(machine_, {KeyDown, KeyRight});
  Choice choice{7, 7};
  EXPECT_EQ(ExpectRunError([&] { MenuBar(0x70, 0x07, wide, choice.menu, choice.item); }).code,
            ErrorCode::SubscriptOutOfRange);
  EXPECT_EQ(keyboard.Requests(), 2U);
  EXPECT_EQ(testing::TakeScreen(machine_), before);
  EXPECT_EQ(CurrentDisplay().consoleCursorCell, cursor);
  EXPECT_EQ(Frame().frameTopLeft, frame.frameTopLeft);
}

}  // namespace
}  // namespace popwin
