// The pop-ups allocate nothing while they run: this test program's operator
// new counts, and every pop-up, fed many keys, must leave the count as it
// found it.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "popwin/screen/keyboard.hpp"
#include "popwin/window.hpp"
#include "tests/window/window_support.hpp"

namespace {

// Initialised at compile time, so it is ready for allocations made before `main`. The test uses
// only differences, never the total.
std::atomic<long> allocations{0};

// A request for 0 bytes takes one, because `operator new` must not return null and `malloc(0)`
// may. The count needs no ordering with other memory, so relaxed is enough.
void* CountedAllocation(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
  throw std::bad_alloc();
}

}  // namespace

// These replace the operators for the whole program, the library under test and gtest included.
void* operator new(std::size_t size) { return CountedAllocation(size); }
void* operator new[](std::size_t size) { return CountedAllocation(size); }
// Blocks come from `malloc`, so each form of delete has to hand them to `free`; the sized forms
// ignore the size.
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }

namespace popwin {
namespace {

using PopupAllocationTest = testing::WindowTest;

// Keys from a list made beforehand, handed out without allocating.
struct Feed {
  // Borrowed: the list must outlive the feed.
  const std::vector<std::uint16_t>* words;
  std::size_t next = 0;

  // A static function with a context pointer, as the key source takes it. Past the last key it
  // keeps reporting the end of input.
  static emu::Key Next(void* context) {
    auto& feed = *static_cast<Feed*>(context);
    if (feed.next >= feed.words->size()) return emu::Key::Of(emu::Key::Kind::EndOfInput);
    return emu::Key::Pressed((*feed.words)[feed.next++]);
  }
};

TEST_F(PopupAllocationTest, NoPopupAllocatesWhileItRuns) {
  std::vector<std::uint16_t> keys;
  // 200 rounds of ten keys, none of which may end a pop-up, make 2000 before the one Enter.
  for (int k = 0; k < 200; ++k) {
    for (const std::uint16_t key : {KeyDown, KeyRight, std::uint16_t{0x1E61}, KeyPageDown, KeyLeft,
                                    KeyBackspace, KeyInsert, KeyEnd, KeyTab, AltKey('e')}) {
      keys.push_back(key);
    }
  }
  keys.push_back(KeyEnter);
  std::string items;
  for (int k = 0; k < 100; ++k) items += "item|";
  const std::string message(3000, 'm');
  // Room for the longest field, so that accepting it needs no allocation
  // either.
  std::string text = "start";
  text.reserve(255);
  std::string values = "start|1|2";
  values.reserve(300);
  std::string lines;
  for (int k = 0; k < 200; ++k) lines += "A line of the text to view, wrapped at blanks.\n";
  for (int popup = 0; popup < 6; ++popup) {
    SCOPED_TRACE(popup);
    Feed feed{&keys};
    // Set up before the count is read, like the trace above, so that only the pop-up's own work
    // falls between the two readings.
    machine_.SetKeySource(emu::KeySource{Feed::Next, &feed});
    std::int16_t result = 0;
    const long before = allocations.load();
    if (popup == 0) PickList(2, 2, 20, 30, 0x1E, 0x70, FrameDouble, "Items", items, result);
    if (popup == 1) MessageBox("Message", message, "Yes|No|Cancel", result);
    if (popup == 2) InputBox("Input", "Text:", 255, text, result);
    std::int16_t item = 0;
    if (popup == 3) {
      MenuBar(0x70, 0x07, "~File=~New|-|!~Save|~Quit;~Edit=Cu~t|~Copy;~Help", result, item);
    }
    if (popup == 5) ViewText("Text", lines, 2, 2, 20, 40, result);
    if (popup == 4) {
      Dialog("Dialog", "input:~Text:20|check:~Whole|list:~List:3=a,b,c,d,e|buttons:OK,Cancel",
             values, result);
    }
    const long after = allocations.load();
    EXPECT_EQ(after - before, 0);
    // Guards against an empty success: a pop-up that ended early would allocate nothing either,
    // but would leave keys unread.
    EXPECT_EQ(feed.next, keys.size());
    // `feed` goes out of scope here, so the machine must not keep its address.
    machine_.SetKeySource(emu::KeySource{});
  }
}

}  // namespace
}  // namespace popwin
