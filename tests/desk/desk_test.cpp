// The desk's actions headless: the stack, hidden set and places they leave,
// checked against the window table and the screen, with the pop-ups fed
// their keys.
#include "desk/desk.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "popwin/inspect.hpp"
#include "popwin/screen/console.hpp"
#include "popwin/screen/dump.hpp"
#include "popwin/screen/keyboard.hpp"
#include "popwin/window.hpp"
#include "term/mouse.hpp"
#include "tests/support/fixture.hpp"

namespace popwin {
namespace {

using desk::Desk;
using desk::Input;
using desk::Pointer;
using Action = desk::Pointer::Action;

constexpr std::uint16_t KeyH = emu::PcKeyWord('h');
constexpr std::uint16_t KeyS = emu::PcKeyWord('s');
constexpr std::uint16_t KeyM = emu::PcKeyWord('m');
constexpr std::uint16_t KeyT = emu::PcKeyWord('t');
constexpr std::uint16_t KeyQ = emu::PcKeyWord('q');

// Each window's attribute as the desk opens it, by number: what tells the
// table's rows apart.
constexpr std::array<std::int16_t, desk::kDeskWindows> kAttrs = {0x1F, 0x2F, 0x4E, 0x30};

std::vector<emu::Key> Words(std::initializer_list<std::uint16_t> words) {
  std::vector<emu::Key> keys;
  for (const std::uint16_t word : words) keys.push_back(emu::Key::Pressed(word));
  return keys;
}

std::vector<emu::Key> Typed(const std::string& text) {
  std::vector<emu::Key> keys;
  for (const char c : text) keys.push_back(emu::Key::Typed(static_cast<std::uint8_t>(c)));
  return keys;
}

std::vector<std::string> TextRows() {
  std::vector<std::string> rows;
  std::istringstream in(DumpTextRows());
  for (std::string line; std::getline(in, line);) rows.push_back(line);
  return rows;
}

Input Key(std::uint16_t word) { return Input::OfKey(word); }
Input At(Action action, std::int16_t row, std::int16_t col) {
  return Input::OfPointer(Pointer{action, row, col});
}

class DeskTest : public testing::FreshWindows {
 protected:
  DeskTest() {
    desk_.Open();
    opened_ = Cells();
    openedRows_ = TextRows();
  }

  // The window numbers bottom to top, read from the table's attributes, so
  // the desk's own record is checked against the stack it changed.
  [[nodiscard]] static std::vector<int> StackFromTable() {
    std::vector<int> numbers;
    for (std::int16_t level = 1; level <= Table().windowCount; ++level) {
      int number = 0;
      for (int n = 1; n <= desk::kDeskWindows; ++n) {
        if (kAttrs[static_cast<std::size_t>(n - 1)] == Table().winAttr[level]) number = n;
      }
      numbers.push_back(number);
    }
    return numbers;
  }

  [[nodiscard]] std::vector<int> StackFromDesk() const {
    std::vector<int> numbers(desk::kDeskWindows);
    for (int n = 1; n <= desk::kDeskWindows; ++n) {
      numbers[static_cast<std::size_t>(desk_.LevelOf(n) - 1)] = n;
    }
    return numbers;
  }

  [[nodiscard]] std::vector<int> HiddenOnes() const {
    std::vector<int> hidden;
    for (int n = 1; n <= desk::kDeskWindows; ++n) {
      if (desk_.Window(n).hidden) hidden.push_back(n);
    }
    return hidden;
  }

  // Row and column of window `number` in the table.
  [[nodiscard]] std::pair<int, int> PlaceOf(int number) const {
    const std::int16_t level = desk_.LevelOf(number);
    return {Table().winRow[level], Table().winCol[level]};
  }

  void Handle(const std::vector<Input>& inputs) {
    for (const Input& input : inputs) ASSERT_TRUE(desk_.Handle(input));
  }

  Desk desk_;
  std::vector<std::uint16_t> opened_;
  std::vector<std::string> openedRows_;
};

TEST_F(DeskTest, OpensFourTitledWindowsOnTheBackdropUnderTheStatusLine) {
  EXPECT_EQ(Table().windowCount, 4);
  EXPECT_EQ(StackFromTable(), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(desk_.Current(), 4);
  EXPECT_EQ(openedRows_[2].rfind("▒▒▒╔═════════[ Notes ]══════════╗▒", 0), 0u);
  EXPECT_NE(openedRows_[4].find("[ Keys ]"), std::string::npos);
  EXPECT_NE(openedRows_[9].find("[ Mouse ]"), std::string::npos);
  EXPECT_NE(openedRows_[11].find("[ Menu ]"), std::string::npos);
  EXPECT_EQ(
      openedRows_[24].rfind(" Tab next  Arrows move  H hide  S show  T title  M menu  Q quit", 0),
      0u);
  // The cursor waits on the status line's last cell, clear of every text.
  EXPECT_EQ(ConsoleCursor().row, 25);
  EXPECT_EQ(ConsoleCursor().col, 80);
}

// Keys that change the stack: the order, the hidden ones and the current
// one the desk records, which the table's stack must agree with; and
// removing every window still gives back the backdrop.
TEST_F(DeskTest, KeysRestackHideAndShowAsTheDeskRecordsThem) {
  constexpr std::uint16_t H = KeyH;
  constexpr std::uint16_t S = KeyS;
  struct Case {
    const char* name;
    std::vector<std::uint16_t> keys;
    std::vector<int> stack;
    std::vector<int> hidden;
    int current;
  };
  const Case cases[] = {
      {"Tab", {KeyTab}, {2, 3, 4, 1}, {}, 1},
      {"Tab twice", {KeyTab, KeyTab}, {3, 4, 1, 2}, {}, 2},
      {"Tab round", {KeyTab, KeyTab, KeyTab, KeyTab}, {1, 2, 3, 4}, {}, 4},
      {"Shift-Tab", {KeyShiftTab}, {4, 1, 2, 3}, {}, 3},
      {"hide", {H}, {1, 2, 4, 3}, {4}, 3},
      {"hide twice", {H, H}, {1, 4, 3, 2}, {3, 4}, 2},
      {"hide then show", {H, S}, {1, 2, 3, 4}, {}, 4},
      {"show the one hidden last", {H, H, S}, {1, 4, 2, 3}, {4}, 3},
      {"hide all", {H, H, H, H}, {4, 3, 2, 1}, {1, 2, 3, 4}, 0},
      {"show after hiding all", {H, H, H, H, S}, {4, 3, 2, 1}, {2, 3, 4}, 1},
      {"Tab passes over the hidden", {H, KeyTab}, {2, 4, 3, 1}, {4}, 1},
      {"Shift-Tab under a hidden top", {H, KeyShiftTab}, {3, 1, 4, 2}, {4}, 2},
      {"Shift-Tab alone on the desk", {H, H, H, KeyShiftTab}, {4, 3, 2, 1}, {2, 3, 4}, 1},
      {"nothing to show", {S}, {1, 2, 3, 4}, {}, 4},
      {"Tab and arrows with every window hidden",
       {H, H, H, H, KeyTab, KeyUp, KeyShiftTab},
       {4, 3, 2, 1},
       {1, 2, 3, 4},
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetSession();
    desk_ = Desk();
    desk_.Open();
    for (const std::uint16_t key : c.keys) ASSERT_TRUE(desk_.Handle(Key(key)));
    EXPECT_EQ(StackFromDesk(), c.stack);
    EXPECT_EQ(StackFromTable(), c.stack);
    EXPECT_EQ(HiddenOnes(), c.hidden);
    EXPECT_EQ(desk_.Current(), c.current);
    const std::string status = TextRows()[24];
    EXPECT_EQ(status.find(std::to_string(c.hidden.size()) + " hidden") != std::string::npos,
              !c.hidden.empty())
        << status;
    while (Table().windowCount > 0) RemoveWindow();
    const std::vector<std::string> rows = TextRows();
    EXPECT_EQ(rows[0].rfind("  Window  Help ", 0), 0u);
    for (int row = 1; row < 24; ++row) {
      std::string backdrop;
      for (int col = 0; col < 80; ++col) backdrop += "▒";
      ASSERT_EQ(rows[static_cast<std::size_t>(row)], backdrop) << "row " << row + 1;
    }
  }
}

TEST_F(DeskTest, ArrowsMoveTheCurrentWindowAndStopWithItsShadowOnTheDesk) {
  ASSERT_EQ(PlaceOf(4), (std::pair<int, int>{12, 44}));
  Handle({Key(KeyRight), Key(KeyRight), Key(KeyDown), Key(KeyLeft), Key(KeyUp), Key(KeyUp)});
  EXPECT_EQ(PlaceOf(4), (std::pair<int, int>{11, 45}));

  // Menu is 9 rows by 30 columns; its shadow one row below and two columns
  // to the right stays above the status line and on the screen.
  struct Case {
    std::int16_t rows, cols;
    std::pair<int, int> place;
  };
  // The menu bar's row stays clear of windows.
  for (const Case& c : {Case{-100, -100, {2, 1}}, Case{100, 100, {15, 49}},
                        Case{-32768, 32767, {2, 49}}, Case{32767, -32768, {15, 1}}}) {
    SCOPED_TRACE(::testing::Message() << c.rows << ", " << c.cols);
    desk_.MoveCurrentBy(c.rows, c.cols);
    EXPECT_EQ(PlaceOf(4), c.place);
    EXPECT_EQ(TextRows()[24], openedRows_[24]);
  }
  // One step past the edge changes nothing at all.
  const std::vector<std::uint16_t> atEdge = Cells();
  desk_.MoveCurrentBy(1, 0);
  EXPECT_EQ(Cells(), atEdge);
}

TEST_F(DeskTest, APressRaisesTheWindowOnTopThereAndItsTopLineDragsIt) {
  // Menu (rows 12 to 20 from column 44) lies over Keys (rows 5 to 14,
  // columns 28 to 59).
  EXPECT_EQ(desk_.WindowAt(13, 50), 4);
  EXPECT_EQ(desk_.WindowAt(13, 40), 2);
  EXPECT_EQ(desk_.WindowAt(1, 1), 0);
  EXPECT_EQ(desk_.WindowAt(25, 10), 0);

  Handle({At(Action::Press, 13, 40), At(Action::Release, 13, 40)});
  EXPECT_EQ(desk_.Current(), 2);
  EXPECT_EQ(desk_.WindowAt(13, 50), 2);
  EXPECT_FALSE(desk_.Dragging());

  // Picked up 12 columns into its top line: the window follows the pointer
  // with that offset, and the release puts it down.
  Handle({At(Action::Press, 5, 40)});
  EXPECT_TRUE(desk_.Dragging());
  Handle({At(Action::Move, 6, 41)});
  EXPECT_EQ(PlaceOf(2), (std::pair<int, int>{6, 29}));
  Handle({At(Action::Release, 8, 20)});
  EXPECT_EQ(PlaceOf(2), (std::pair<int, int>{8, 8}));
  EXPECT_FALSE(desk_.Dragging());
  // Moves after the release are no drag.
  Handle({At(Action::Move, 2, 2), At(Action::Release, 2, 2)});
  EXPECT_EQ(PlaceOf(2), (std::pair<int, int>{8, 8}));

  // Let go far off the screen, the window stops at the desk's edge.
  Handle({At(Action::Press, 8, 9), At(Action::Release, 32767, -32768)});
  EXPECT_EQ(PlaceOf(2), (std::pair<int, int>{14, 1}));
}

// Let go far away with no move reported, the window goes there by a few
// moves, which leave the screen as the one move there would.
TEST_F(DeskTest, ALongDragEndsAsOneMoveThereWould) {
  Handle({At(Action::Press, 12, 50), At(Action::Release, 2, 10)});
  EXPECT_EQ(PlaceOf(4), (std::pair<int, int>{2, 4}));
  const std::vector<std::uint16_t> glided = Cells();
  ResetSession();
  desk_ = Desk();
  desk_.Open();
  desk_.MoveCurrentBy(2 - 12, 4 - 44);
  EXPECT_EQ(Cells(), glided);
}

TEST_F(DeskTest, APressOnTheBackdropOrInsideAWindowPicksNothingUp) {
  Handle({At(Action::Press, 1, 1), At(Action::Release, 20, 20)});
  EXPECT_EQ(Cells(), opened_);
  // Inside Notes: raised, not moved.
  Handle({At(Action::Press, 4, 10), At(Action::Release, 20, 60)});
  EXPECT_EQ(desk_.Current(), 1);
  EXPECT_EQ(PlaceOf(1), (std::pair<int, int>{3, 4}));
  // A release with no press before it, and a move, do nothing.
  const std::vector<std::uint16_t> before = Cells();
  Handle({At(Action::Move, 10, 10), At(Action::Release, 10, 10)});
  EXPECT_EQ(Cells(), before);
}

TEST_F(DeskTest, AHiddenWindowTakesNoPressTheWindowUnderItDoes) {
  Handle({Key(KeyH)});
  EXPECT_EQ(desk_.WindowAt(13, 50), 2);
  Handle({At(Action::Press, 13, 50), At(Action::Release, 13, 50)});
  EXPECT_EQ(desk_.Current(), 2);
  EXPECT_TRUE(desk_.Window(4).hidden);
}

// A key lets go of a window picked up, so that a release never moves the
// window a key brought to the top.
TEST_F(DeskTest, AKeyLetsGoOfTheWindowPickedUp) {
  for (const std::uint16_t key : {KeyH, KeyTab, KeyRight}) {
    SCOPED_TRACE(::testing::Message() << std::hex << key);
    ResetSession();
    desk_ = Desk();
    desk_.Open();
    Handle({At(Action::Press, 12, 50)});
    ASSERT_TRUE(desk_.Dragging());
    Handle({Key(key)});
    EXPECT_FALSE(desk_.Dragging());
    const std::vector<std::uint16_t> before = Cells();
    Handle({At(Action::Release, 2, 2)});
    EXPECT_EQ(Cells(), before);
  }
}

TEST_F(DeskTest, TheMenuBarDoesTheActionChosenAndEscapeLeavesAllAsItWas) {
  // Window, its third entry: Hide.
  TypeKeys(Words({KeyEnter, KeyDown, KeyDown, KeyEnter}));
  ASSERT_TRUE(desk_.Handle(Key(KeyF10)));
  EXPECT_EQ(HiddenOnes(), (std::vector<int>{4}));

  TypeKeys(Words({KeyDown, KeyEscape, KeyEscape}));
  const std::vector<std::uint16_t> before = Cells();
  ASSERT_TRUE(desk_.Handle(Key(KeyM)));
  EXPECT_EQ(Cells(), before);

  // Alt+W opens the Window menu at once; S, its hotkey, shows the window.
  TypeKeys(Words({KeyS}));
  ASSERT_TRUE(desk_.Handle(Key(AltKey('w'))));
  EXPECT_TRUE(HiddenOnes().empty());
  EXPECT_EQ(Cells(), opened_);

  // A window picked by its number comes to the top, hidden or not.
  ASSERT_TRUE(desk_.Handle(Key(KeyH)));
  TypeKeys(Words({AltKey('w'), emu::PcKeyWord('2')}));
  ASSERT_TRUE(desk_.Handle(Key(KeyM)));
  EXPECT_EQ(desk_.Current(), 2);
  TypeKeys(Words({emu::PcKeyWord('4')}));
  ASSERT_TRUE(desk_.Handle(Key(AltKey('w'))));
  EXPECT_EQ(desk_.Current(), 4);
  EXPECT_TRUE(HiddenOnes().empty());

  // Quitting from the menu asks first; Yes closes the desk. So does Alt+X.
  TypeKeys(Words({emu::PcKeyWord('q'), KeyEnter}));
  EXPECT_FALSE(desk_.Handle(Key(AltKey('w'))));
  TypeKeys(Words({KeyEnter}));
  EXPECT_FALSE(desk_.Handle(Key(AltKey('x'))));
}

TEST_F(DeskTest, APressOnTheBarsTitleOpensItsMenu) {
  // Help's title is columns 10 to 15; Keys is its first entry.
  TypeKeys(Words({KeyEnter, KeyEscape}));
  Handle({At(Action::Press, 1, 12)});
  EXPECT_EQ(Cells(), opened_);
  // A press on the bar off its titles does nothing.
  Handle({At(Action::Press, 1, 40)});
  EXPECT_EQ(Cells(), opened_);
}

// The Properties dialog changes the current window by opening it again in
// place: its title, colour, frame and shadow; Cancel changes nothing.
TEST_F(DeskTest, PropertiesOpenTheWindowAgainInPlaceAsChosen) {
  const std::pair<int, int> place = PlaceOf(4);
  // A new title, Blue from the list, Double from the radio group, no shadow.
  std::vector<emu::Key> keys = Words({KeyHome, KeyDelete, KeyDelete, KeyDelete, KeyDelete});
  for (const emu::Key& key : Typed("Todo")) keys.push_back(key);
  for (const std::uint16_t word :
       {KeyTab, KeyUp, KeyUp, KeyTab, KeyUp, KeyUp, KeyTab, std::uint16_t{0x3920}, KeyEnter}) {
    keys.push_back(emu::Key::Pressed(word));
  }
  TypeKeys(keys);
  ASSERT_TRUE(desk_.Handle(Key(emu::PcKeyWord('p'))));
  EXPECT_EQ(Table().windowCount, 4);
  EXPECT_EQ(PlaceOf(4), place);
  EXPECT_EQ(desk_.Window(4).title, "Todo");
  EXPECT_EQ(Table().winAttr[4], 0x10);
  EXPECT_EQ(Table().winFrame[4], FrameDouble);
  EXPECT_EQ(Table().winShadow[4], ShadowNone);
  EXPECT_NE(TextRows()[11].find("╔═════════[ Todo ]═══════════╗"), std::string::npos)
      << TextRows()[11];

  const std::vector<std::uint16_t> before = Cells();
  TypeKeys(Words({KeyDown, KeyShiftTab, KeyEnter}));
  ASSERT_TRUE(desk_.Handle(Key(emu::PcKeyWord('p'))));
  EXPECT_EQ(Cells(), before);
}

// The repeats of a held arrow that are already waiting make one move, and a
// key after them is handled next, not lost.
TEST_F(DeskTest, AHeldArrowsWaitingRepeatsMakeOneMove) {
  TypeKeys(Words({KeyRight, KeyRight, KeyRight, KeyDown, KeyH}));
  ASSERT_TRUE(desk_.Handle(Key(KeyRight)));
  EXPECT_EQ(PlaceOf(4), (std::pair<int, int>{12, 48}));
  // Down was read ahead: Run handles it, then H, then the keys run out.
  desk_.Run();
  EXPECT_EQ(HiddenOnes(), (std::vector<int>{4}));
  EXPECT_EQ(Table().winRow[desk_.LevelOf(4)], 13);
}

TEST_F(DeskTest, F1ShowsTheKeysAndGivesBackTheScreen) {
  TypeKeys(Words({KeyPageDown, KeyEscape}));
  ASSERT_TRUE(desk_.Handle(Key(KeyF1)));
  EXPECT_EQ(Cells(), opened_);
}

TEST_F(DeskTest, QuittingAsksAndOnlyYesCloses) {
  struct Case {
    std::uint16_t key;  // the key that asks
    std::vector<std::uint16_t> answer;
    bool stays;
  };
  const Case cases[] = {
      {KeyQ, {KeyEnter}, false},
      {emu::PcKeyWord('Q'), {emu::PcKeyWord('y')}, false},
      {KeyEscape, {KeyEscape}, true},
      {KeyQ, {KeyRight, KeyEnter}, true},
      {KeyQ, {emu::PcKeyWord('n')}, true},
      // The keys run out: the question is cancelled, and the next key
      // request ends the desk.
      {KeyQ, {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << std::hex << c.key);
    std::vector<emu::Key> keys;
    for (const std::uint16_t word : c.answer) keys.push_back(emu::Key::Pressed(word));
    TypeKeys(keys);
    EXPECT_EQ(desk_.Handle(Key(c.key)), c.stays);
    EXPECT_EQ(Cells(), opened_);
  }
  EXPECT_FALSE(desk_.Handle(Input{}));
}

TEST_F(DeskTest, ANewTitleReplacesTheOldOnTheFrameLine) {
  // Four Backspaces take "Menu" away.
  std::vector<emu::Key> keys = Words({KeyBackspace, KeyBackspace, KeyBackspace, KeyBackspace});
  for (const emu::Key& key : Typed("To do")) keys.push_back(key);
  keys.push_back(emu::Key::Pressed(KeyEnter));
  TypeKeys(keys);
  ASSERT_TRUE(desk_.Handle(Key(KeyT)));
  EXPECT_EQ(desk_.Window(4).title, "To do");
  EXPECT_EQ(TextRows()[11].substr(TextRows()[11].find("╒")),
            "╒═════════[ To do ]══════════╕▒▒▒▒▒▒▒");

  // A shorter title leaves nothing of the longer, and an empty one leaves
  // the plain frame line; Escape keeps the title.
  struct Case {
    std::string typed;
    bool accept;
    std::string title;
    std::string frameLine;
  };
  const Case cases[] = {
      {"X", true, "X", "╒═══════════[ X ]════════════╕"},
      {"", true, "", "╒════════════════════════════╕"},
      {"Not taken", false, "", "╒════════════════════════════╕"},
      {"A title far longer than twenty", true, "A title far longer t",
       "╒═[ A title far longer t ]═══╕"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    std::vector<emu::Key> edit = Words({KeyHome});
    for (int k = 0; k < 30; ++k) edit.push_back(emu::Key::Pressed(KeyDelete));
    for (const emu::Key& key : Typed(c.typed)) edit.push_back(key);
    edit.push_back(emu::Key::Pressed(c.accept ? KeyEnter : KeyEscape));
    TypeKeys(edit);
    desk_.RetitleCurrent();
    EXPECT_EQ(desk_.Window(4).title, c.title);
    const std::string row = TextRows()[11];
    EXPECT_NE(row.find(c.frameLine), std::string::npos) << row;
  }
}

TEST_F(DeskTest, ActionsOnNoCurrentWindowDoNothing) {
  Handle({Key(KeyH), Key(KeyH), Key(KeyH), Key(KeyH)});
  const std::vector<std::uint16_t> allHidden = Cells();
  TypeKeys(Typed("never\r"));
  Handle({Key(KeyT), Key(KeyRight), At(Action::Press, 3, 4), At(Action::Release, 9, 9)});
  EXPECT_EQ(Cells(), allHidden);
  EXPECT_EQ(desk_.Window(1).title, "Notes");
}

// The key word that says a pointer event is waiting reaches the pop-ups
// too when the pointer is used while one is open: they pass over it.
TEST_F(DeskTest, ThePopUpsPassOverThePointerKey) {
  const std::uint16_t pointerKey = term::kMouseKeyWord;
  std::int16_t choice = 0;
  TypeKeys(Words({pointerKey, KeyEnter}));
  PickList(5, 5, 5, 20, 0x70, 0x1F, 1, "", "one|two", choice);
  EXPECT_EQ(choice, 1);
  TypeKeys(Words({KeyRight, pointerKey, KeyEnter}));
  MessageBox("", "text", "OK|Cancel", choice);
  EXPECT_EQ(choice, 2);
  std::string text = "abc";
  std::int16_t accepted = 0;
  TypeKeys(Words({pointerKey, KeyEnter}));
  InputBox("", "prompt", 10, text, accepted);
  EXPECT_EQ(accepted, 1);
  EXPECT_EQ(text, "abc");
  EXPECT_EQ(Cells(), opened_);
}

// Events queued come before any key read after them; a pointer key with no
// event left (they were dropped) is passed over.
TEST(DeskInputTest, QueuedPointerEventsComeFirstAndAPointerKeyWithoutOneIsPassedOver) {
  static std::vector<Pointer> pending;
  pending = {Pointer{Action::Press, 3, 7}, Pointer{Action::Release, 4, 8}};
  const desk::PointerSource source{0xFF00,
                                   [] {
                                     if (pending.empty()) return std::optional<Pointer>();
                                     const Pointer first = pending.front();
                                     pending.erase(pending.begin());
                                     return std::optional<Pointer>(first);
                                   },
                                   [] { pending.clear(); }};
  Session session;
  const ScopedSession current(session);
  std::vector<emu::Key> keys = {emu::Key::Pressed(0xFF00), emu::Key::Pressed(KeyTab)};
  std::size_t next = 0;
  std::pair<std::vector<emu::Key>*, std::size_t*> state{&keys, &next};
  session.display.machine.SetKeySource(emu::KeySource{
      [](void* context) {
        auto& s = *static_cast<std::pair<std::vector<emu::Key>*, std::size_t*>*>(context);
        if (*s.second >= s.first->size()) return emu::Key::Of(emu::Key::Kind::EndOfInput);
        return (*s.first)[(*s.second)++];
      },
      &state});

  const Input first = desk::NextInput(source);
  ASSERT_EQ(first.kind, Input::Kind::Pointer);
  EXPECT_EQ(first.pointer.action, Action::Press);
  EXPECT_EQ(first.pointer.row, 3);
  EXPECT_EQ(first.pointer.col, 7);
  const Input second = desk::NextInput(source);
  ASSERT_EQ(second.kind, Input::Kind::Pointer);
  EXPECT_EQ(second.pointer.action, Action::Release);
  EXPECT_EQ(next, 0u);
  const Input third = desk::NextInput(source);
  ASSERT_EQ(third.kind, Input::Kind::Key);
  EXPECT_EQ(third.key, KeyTab);
  EXPECT_EQ(desk::NextInput(source).kind, Input::Kind::End);
  // Without a pointer, the pointer's key is a key like any other.
  next = 0;
  EXPECT_EQ(desk::NextInput(desk::PointerSource{}).key, 0xFF00);
}

TEST(RunDeskTest, RunsUntilTheKeysRunOutOrQuittingIsConfirmed) {
  for (const bool confirmed : {false, true}) {
    SCOPED_TRACE(confirmed);
    Session session;
    const ScopedSession current(session);
    static std::vector<emu::Key> keys;
    static std::size_t next;
    keys = confirmed ? std::vector<emu::Key>{emu::Key::Pressed(KeyTab), emu::Key::Typed('q'),
                                             emu::Key::Pressed(KeyEnter), emu::Key::Typed('h')}
                     : std::vector<emu::Key>{emu::Key::Pressed(KeyTab)};
    next = 0;
    session.display.machine.SetKeySource(emu::KeySource{[](void*) {
                                                          if (next >= keys.size())
                                                            return emu::Key::Of(
                                                                emu::Key::Kind::EndOfInput);
                                                          return keys[next++];
                                                        },
                                                        nullptr});
    desk::RunDesk();
    EXPECT_EQ(Table().windowCount, 4);
    // Quitting stops before the H after it.
    EXPECT_EQ(next, keys.size() - (confirmed ? 1 : 0));
    EXPECT_EQ(Table().winAttr[4], kAttrs[0]);
  }
}

}  // namespace
}  // namespace popwin
