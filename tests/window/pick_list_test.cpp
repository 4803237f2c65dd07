/*
 * Runs `PickList` against scripted keys and checks the number it leaves in `choice`, the screens
 * it drew and the state it gives back. A `Keyboard` has to exist before the call: it feeds the
 * keys and keeps a screenshot for each request, so `Seen()[0]` is the list before the first key
 * and `Seen()[n]` the list after n keys. When the keys run out the list ends as if nothing was
 * chosen. Item numbers start at 1, and 0 means no item. The refusal tests take a snapshot first
 * and compare it afterwards, to show that a stopped call left no trace.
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

using PickListTest = testing::WindowTest;

constexpr Text kFruit = "Apple|Banana|Cherry";

// The bar goes between items only, because a trailing one would add an item of no characters:
// `Numbered(2)` is "Item 1|Item 2".
std::string Numbered(int count) {
  std::string items;
  for (int k = 1; k <= count; ++k) {
    if (k > 1) items += '|';
    items += "Item " + std::to_string(k);
  }
  return items;
}

// Takes its first list by value, so the caller's list is left alone while the second is appended
// to the copy.
std::vector<std::uint16_t> Then(std::vector<std::uint16_t> first,
                                const std::vector<std::uint16_t>& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

// `choice` goes in as the item to start on and comes back as the one picked. The height counts
// both frame rows, so the default 6 shows four items.
std::int16_t Pick(emu::Machine& machine, Text items, std::vector<std::uint16_t> keys,
                  std::int16_t height = 6, std::int16_t choice = 0) {
  const Keyboard keyboard(machine, std::move(keys));
  PickList(3, 10, height, 20, 0x1E, 0x70, FrameSingle, "Fruit", items, choice);
  return choice;
}

// Each case starts with the bar on item 1, since `Pick` passes 0 unless told otherwise.
TEST_F(PickListTest, KeysMoveTheBarAndEnterOrEscapeEndTheList) {
  struct Case {
    const char* what;
    std::string items;
    std::vector<std::uint16_t> keys;
    std::int16_t height;
    std::int16_t choice;
  };
  const std::string thirty = Numbered(30);
  // From Apple, each "a" looks further down regardless of case: avocado is 2, Apricot 4, and the
  // third wraps round to 1. The last bar adds a blank item that the search has to pass over.
  const std::string initials = "Apple|avocado|Banana|Apricot|";
  // A height of 12 shows ten rows, and a page is those ten: 1 goes to 11, 21 and then 30, where 31
  // would be past the end. From 30 a page up gives 20.
  const Case cases[] = {
      {"down twice", std::string(kFruit), {KeyDown, KeyDown, KeyEnter}, 6, 3},
      {"escape", std::string(kFruit), {KeyDown, KeyEscape}, 6, 0},
      {"a letter", std::string(kFruit), Then(Typing("c"), {KeyEnter}), 6, 3},
      {"a capital", std::string(kFruit), Then(Typing("B"), {KeyEnter}), 6, 2},
      {"enter at once", std::string(kFruit), {KeyEnter}, 6, 1},
      {"up stops at the first", std::string(kFruit), {KeyUp, KeyUp, KeyEnter}, 6, 1},
      {"down stops at the last",
       std::string(kFruit),
       {KeyDown, KeyDown, KeyDown, KeyDown, KeyEnter},
       6,
       3},
      {"end and home", std::string(kFruit), {KeyEnd, KeyHome, KeyEnter}, 6, 1},
      {"no item begins so", std::string(kFruit), Then(Typing("x"), {KeyEnter}), 6, 1},
      {"keys run out", std::string(kFruit), {KeyDown}, 6, 0},
      {"other keys move nothing",
       std::string(kFruit),
       {KeyLeft, KeyRight, KeyTab, KeyF1, KeyInsert, KeyBackspace, 0x1E01, KeyEnter},
       6,
       1},
      {"the next with the letter", initials, Then(Typing("a"), {KeyEnter}), 7, 2},
      {"and the next", initials, Then(Typing("aa"), {KeyEnter}), 7, 4},
      {"round to the first", initials, Then(Typing("aaa"), {KeyEnter}), 7, 1},
      {"thirty: end", thirty, {KeyEnd, KeyEnter}, 12, 30},
      {"thirty: page down", thirty, {KeyPageDown, KeyEnter}, 12, 11},
      {"thirty: page down to the last",
       thirty,
       {KeyPageDown, KeyPageDown, KeyPageDown, KeyEnter},
       12,
       30},
      {"thirty: page up from the end", thirty, {KeyEnd, KeyPageUp, KeyEnter}, 12, 20},
      {"thirty: page up to the first", thirty, {KeyDown, KeyPageUp, KeyEnter}, 12, 1},
      // Ten rows: from item 10 a page up goes to item 0, which is no item,
      // and from 11 exactly to the first.
      {"thirty: page up from the item numbered as the rows", thirty,
       Then(std::vector<std::uint16_t>(9, KeyDown), {KeyPageUp, KeyEnter}), 12, 1},
      {"thirty: page up from the row after", thirty,
       Then(std::vector<std::uint16_t>(10, KeyDown), {KeyPageUp, KeyEnter}), 12, 1},
      {"thirty: down past the rows", thirty,
       Then(std::vector<std::uint16_t>(11, KeyDown), {KeyEnter}), 12, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StartOver();
    EXPECT_EQ(Pick(machine_, c.items, c.keys, c.height), c.choice);
  }
}

// The screen starts out random, so blanks inside the frame can only match if the list draws them.
TEST_F(PickListTest, TheListShowsItsItemsWithTheBarOnTheCurrentOne) {
  testing::FillRandomScreen(machine_, 7);
  const Keyboard keyboard(machine_, {KeyDown});
  std::int16_t choice = 0;
  PickList(3, 10, 6, 20, 0x1E, 0x70, FrameSingle, "Fruit", kFruit, choice);
  // One key makes two requests, the second finding no key left. The check has to stop the test,
  // because both screenshots are indexed below.
  ASSERT_EQ(keyboard.Requests(), 2U);
  const testing::Screenshot& first = keyboard.Seen()[0];
  EXPECT_EQ(Shown(first, 3, 10, 20), "┌──────Fruit───────┐");
  EXPECT_EQ(Shown(first, 4, 10, 20), "│ Apple            │");
  EXPECT_EQ(Shown(first, 5, 10, 20), "│ Banana           │");
  EXPECT_EQ(Shown(first, 6, 10, 20), "│ Cherry           │");
  EXPECT_EQ(Shown(first, 7, 10, 20), "│                  │");
  EXPECT_EQ(Shown(first, 8, 10, 20), "└──────────────────┘");
  // The bar fills the 18 cells between the frame lines, columns 11 to 28, and not just the item's
  // text. The frame at column 10 keeps the normal attribute.
  EXPECT_EQ(SharedAttr(first, 4, 11, 18), 0x70);
  EXPECT_EQ(SharedAttr(first, 5, 11, 18), 0x1E);
  EXPECT_EQ(CellAttr(testing::At(first, 4, 10)), 0x1E);
  // The console cursor waits on the bar.
  EXPECT_EQ(keyboard.CursorCells()[0], 3 * 80 + 10);
  const testing::Screenshot& second = keyboard.Seen()[1];
  EXPECT_EQ(SharedAttr(second, 4, 11, 18), 0x1E);
  EXPECT_EQ(SharedAttr(second, 5, 11, 18), 0x70);
  // Cursor cells count from 0 along rows of 80, so this is row 5, column 11: the cursor followed
  // the bar down one row.
  EXPECT_EQ(keyboard.CursorCells()[1], 4 * 80 + 10);
}

// Ten rows show at a time, on screen rows 3 to 12. The bar goes 30, 29, 19, 1, and the list
// scrolls only when the bar would leave the rows in view.
TEST_F(PickListTest, ALongListScrollsToKeepTheBarInView) {
  const std::string items = Numbered(30);
  const Keyboard keyboard(machine_, {KeyEnd, KeyUp, KeyPageUp, KeyHome});
  std::int16_t choice = 0;
  PickList(2, 5, 12, 20, 0x1E, 0x70, FrameSingle, "", items, choice);
  const auto& seen = keyboard.Seen();
  // Four keys and the request that finds none left.
  ASSERT_EQ(seen.size(), 5U);
  // After End: items 21 to 30, the bar on the last row.
  EXPECT_EQ(Shown(seen[1], 3, 6, 18), " Item 21          ");
  EXPECT_EQ(Shown(seen[1], 12, 6, 18), " Item 30          ");
  EXPECT_EQ(SharedAttr(seen[1], 12, 6, 18), 0x70);
  // Up moves the bar without scrolling.
  EXPECT_EQ(Shown(seen[2], 3, 6, 18), " Item 21          ");
  // Items 21 to 30 are still in view, so item 29 is on row 11.
  EXPECT_EQ(SharedAttr(seen[2], 11, 6, 18), 0x70);
  EXPECT_EQ(SharedAttr(seen[2], 12, 6, 18), 0x1E);
  // PgUp from 29 to 19 scrolls it onto the first row.
  EXPECT_EQ(Shown(seen[3], 3, 6, 18), " Item 19          ");
  EXPECT_EQ(SharedAttr(seen[3], 3, 6, 18), 0x70);
  // Home from 19 brings the top of the list back as well as the bar.
  EXPECT_EQ(Shown(seen[4], 3, 6, 18), " Item 1           ");
}

// Of the 10 columns, 8 are inside the frame. An item has a blank before it and so keeps 7
// characters, while the title keeps 6 and leaves two cells of frame line.
TEST_F(PickListTest, LongItemsAndTitlesAreCutAtTheFrame) {
  const Keyboard keyboard(machine_, {});
  std::int16_t choice = 0;
  PickList(3, 10, 4, 10, 0x1E, 0x70, FrameSingle, "A title far too wide", "abcdefghijkl|", choice);
  const auto& seen = keyboard.Seen()[0];
  EXPECT_EQ(Shown(seen, 3, 10, 10), "┌A titl──┐");
  EXPECT_EQ(Shown(seen, 4, 10, 10), "│ abcdefg│");
  // An item of 0 characters is a blank row.
  EXPECT_EQ(Shown(seen, 5, 10, 10), "│        │");
  EXPECT_EQ(choice, 0);
}

// Enter has no item to give, so it ends in 0 just as Escape does. The choice starts at 5 to show
// that the old value is overwritten.
TEST_F(PickListTest, AnEmptyListShowsNoBarAndGivesNothing) {
  for (const std::uint16_t last : {KeyEnter, KeyEscape}) {
    StartOver();
    const Keyboard keyboard(machine_, {KeyDown, KeyEnd, 0x1E61, last});
    std::int16_t choice = 5;
    PickList(3, 10, 5, 20, 0x1E, 0x70, FrameSingle, "None", "", choice);
    EXPECT_EQ(choice, 0);
    // The first three keys were taken without ending the list or showing a bar, and the fourth
    // ended it.
    EXPECT_EQ(keyboard.Requests(), 4U);
    for (const testing::Screenshot& seen : keyboard.Seen()) {
      EXPECT_EQ(SharedAttr(seen, 4, 11, 18), 0x1E);
    }
  }
}

TEST_F(PickListTest, TheBarStartsOnTheItemTheChoiceNames) {
  struct Case {
    std::int16_t choice, picked;
  };
  // With three items, 2 and 3 are taken as they are; 0, -1 and 4 name no item, and the bar then
  // starts on the first.
  for (const Case c : {Case{2, 2}, Case{3, 3}, Case{0, 1}, Case{-1, 1}, Case{4, 1}}) {
    SCOPED_TRACE(c.choice);
    StartOver();
    EXPECT_EQ(Pick(machine_, kFruit, {KeyEnter}, 6, c.choice), c.picked);
  }
  // A choice below the first rows starts the list scrolled to it.
  const Keyboard keyboard(machine_, {});
  // The list scrolls just far enough: item 25 is on the last of ten rows, which puts item 16 on
  // the first.
  std::int16_t choice = 25;
  PickList(2, 5, 12, 20, 0x1E, 0x70, FrameSingle, "", Numbered(30), choice);
  EXPECT_EQ(Shown(keyboard.Seen()[0], 12, 6, 18), " Item 25          ");
  EXPECT_EQ(SharedAttr(keyboard.Seen()[0], 12, 6, 18), 0x70);
}

TEST_F(PickListTest, BadArgumentsStopWithCode5BeforeAnythingIsDrawn) {
  struct Case {
    std::int16_t row, col, height, width;
  };
  // The boxes have no interior, start before row or column 1, or end past the 25 x 80 screen: 20 +
  // 7 - 1 is row 26, and 62 + 20 - 1 is column 81. The last four have extreme values whose sums
  // need more than 16 bits, so a wrapped sum must not make them look as if they fit.
  const Case cases[] = {{3, 10, 2, 20},   {3, 10, 6, 2},    {0, 10, 6, 20},    {3, 0, 6, 20},
                        {20, 10, 7, 20},  {3, 62, 6, 20},   {26, 1, 3, 3},     {1, 81, 3, 3},
                        {32767, 1, 3, 3}, {1, 1, 32767, 3}, {-32768, 1, 3, 3}, {1, 1, 3, 32767}};
  for (const Case& c : cases) {
    SCOPED_TRACE((testing::Box{c.row, c.col, c.height, c.width}));
    StartOver();
    const testing::Kept before = KeptNow(session_);
    const Keyboard keyboard(machine_, {KeyEnter});
    std::int16_t choice = 7;
    EXPECT_EQ(ExpectRunError([&] {
                PickList(c.row, c.col, c.height, c.width, 0x1E, 0x70, 1, "t", kFruit, choice);
              }).code,
              ErrorCode::IllegalFunctionCall);
    // The arguments are checked before the first key is asked for and before `choice` is written.
    EXPECT_EQ(KeptNow(session_), before);
    EXPECT_EQ(keyboard.Requests(), 0U);
    EXPECT_EQ(choice, 7);
  }
}

TEST_F(PickListTest, MoreItemsThanTheIntegersCountStopWithCode5) {
  const std::string items(32767, '|');  // 32768 items of 0 characters
  std::int16_t choice = 0;
  const testing::Kept before = KeptNow(session_);
  EXPECT_EQ(ExpectRunError([&] { PickList(3, 10, 6, 20, 0x1E, 0x70, 1, "t", items, choice); }).code,
            ErrorCode::IllegalFunctionCall);
  EXPECT_EQ(KeptNow(session_), before);
  // One fewer is a list: End reaches its last item.
  const Keyboard keyboard(machine_, {KeyEnd, KeyPageDown, KeyEnter});
  // Dropping one bar leaves 32767 items, the largest number `choice` can hold. PgDn on the last
  // one must stay there: adding the four rows shown would give 32771.
  PickList(3, 10, 6, 20, 0x1E, 0x70, 1, "t", items.substr(1), choice);
  EXPECT_EQ(choice, 32767);
}

// The box ends at column 29 and would fit in 40 columns, so it is the mode that is refused and not
// the size.
TEST_F(PickListTest, TheFortyColumnModeIsRefused) {
  machine_.SetMode(emu::kMode40Color);
  std::int16_t choice = 0;
  EXPECT_EQ(
      ExpectRunError([&] { PickList(3, 10, 6, 20, 0x1E, 0x70, 1, "t", kFruit, choice); }).code,
      ErrorCode::IllegalFunctionCall);
}

}  // namespace
}  // namespace popwin
