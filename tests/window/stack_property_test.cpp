// Random stacks of windows over random screens, written into and removed one
// by one: each removal must give back exactly what its window covered.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "popwin/inspect.hpp"
#include "popwin/screen/text.hpp"
#include "popwin/window.hpp"
#include "tests/window/window_support.hpp"

namespace popwin {
namespace {

using testing::Box;
using testing::Open;
using testing::Pos;
using testing::Screenshot;
using testing::TakeScreen;
using testing::WindowArgs;

using StackPropertyTest = testing::WindowTest;

constexpr std::uint32_t kSeed = 20240611;
constexpr int kTrials = 300;

class Stack {
 public:
  Stack(emu::Machine& machine, std::mt19937& random, bool writesOutside)
      : machine_(machine), random_(random), writesOutside_(writesOutside) {}

  // Opens a random window whose covered rectangle lies on the screen, unless
  // the table or the save buffer has no room left for it.
  bool OpenOne() {
    WindowArgs window = RandomWindow();
    const Box covered = Covered(window);
    const int next = Table().winSaveOffset[Table().windowCount + 1];
    if (Table().windowCount == 29 || next + covered.height * covered.width - 1 > kSaveBufferSize) {
      return false;
    }
    snapshots_.push_back(TakeScreen(machine_));
    coveredRects_.push_back(covered);
    Open(window);
    return true;
  }

  // Removes the top window and checks the screen against the model: its
  // covered cells as they were just before it opened, every other cell as
  // it was just before the removal.
  void RemoveOneAndCheck() {
    const Screenshot expected =
        testing::Overlay(TakeScreen(machine_), snapshots_.back(), coveredRects_.back());
    RemoveWindow();
    const Screenshot actual = TakeScreen(machine_);
    EXPECT_EQ(testing::ChangedCells(expected, actual), std::vector<Pos>{})
        << "removing level " << snapshots_.size() << " covering " << coveredRects_.back();
    snapshots_.pop_back();
    coveredRects_.pop_back();
  }

  // A few random writes: into the top window or any window below it, and
  // in some trials straight onto the screen wherever it may fall.
  void WriteSome() {
    for (int count = Pick(0, 3); count > 0; --count) {
      switch (Pick(0, writesOutside_ ? 5 : 4)) {
        case 0:
          Title();
          break;
        case 1:
        case 2:
          PrintInto();
          break;
        case 3:
          PlaceInTop();
          break;
        case 4:
          if (Table().windowCount > 0 && Pick(0, 3) == 0) ClearWindow();
          break;
        default:
          PutText(Narrow(Pick(1, 25)), Narrow(Pick(1, 80)), RandomText(30), Narrow(Pick(0, 255)));
      }
    }
  }

 private:
  int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
  static std::int16_t Narrow(int v) { return static_cast<std::int16_t>(v); }

  static Box Covered(const WindowArgs& w) {
    if (w.shadowMode == 1) return Box{w.row, w.col - 2, w.height + 1, w.width + 2};
    if (w.shadowMode == 2) return Box{w.row, w.col, w.height + 1, w.width + 2};
    return Box{w.row, w.col, w.height, w.width};
  }

  WindowArgs RandomWindow() {
    const std::int16_t shadow = Narrow(Pick(0, 3));
    const bool shadowed = shadow == 1 || shadow == 2;
    // Small windows are likelier, so that stacks grow high.
    const int height = Pick(1, Pick(1, shadowed ? 24 : 25));
    const int width = Pick(1, Pick(1, shadowed ? 78 : 80));
    const int coveredHeight = height + (shadowed ? 1 : 0);
    const int coveredWidth = width + (shadowed ? 2 : 0);
    const int row = Pick(1, 25 - coveredHeight + 1);
    const int coveredCol = Pick(1, 80 - coveredWidth + 1);
    return WindowArgs{.row = Narrow(row),
                      .col = Narrow(coveredCol + (shadow == 1 ? 2 : 0)),
                      .height = Narrow(height),
                      .width = Narrow(width),
                      .attr = Narrow(Pick(0, 255)),
                      .frameStyle = Narrow(Pick(-1, 11)),
                      .shadowMode = shadow,
                      .explode = Narrow(Pick(0, 2))};
  }

  // Words and runs of blanks, now and then a word longer than most lines.
  std::string RandomText(int most) {
    std::string text;
    const int length = Pick(0, most);
    while (static_cast<int>(text.size()) < length) {
      if (Pick(0, 2) == 0) {
        text.append(static_cast<std::size_t>(Pick(1, 3)), ' ');
      } else {
        const int word = Pick(0, 9) == 0 ? Pick(10, 40) : Pick(1, 8);
        for (int k = 0; k < word; ++k) text.push_back(static_cast<char>(Pick(33, 254)));
      }
    }
    return text.substr(0, static_cast<std::size_t>(length));
  }

  // A title that stays on the top window's frame row.
  void Title() {
    if (Table().windowCount == 0) return;
    const int most = Table().winWidth[Table().windowCount] - 4;
    TitleWindow(Narrow(Pick(0, 7)), RandomText(std::max(0, most)));
  }

  // Word-wrapped output into any window with an interior, by its level or
  // by a number that selects the top window.
  void PrintInto() {
    std::vector<std::int16_t> levels;
    for (std::int16_t level = 1; level <= Table().windowCount; ++level) {
      if (Table().winHeight[level] >= 3 && Table().winWidth[level] >= 3) levels.push_back(level);
    }
    if (levels.empty()) return;
    std::int16_t win =
        levels[static_cast<std::size_t>(Pick(0, static_cast<int>(levels.size()) - 1))];
    if (win == Table().windowCount && Pick(0, 1) == 0) win = Narrow(Pick(0, 1) == 0 ? 0 : -1);
    WindowPrint(win, Narrow(Pick(0, 15)), RandomText(60), Narrow(Pick(0, 1)));
  }

  // Text placed and centred inside the top window's interior.
  void PlaceInTop() {
    if (Table().windowCount == 0) return;
    const int innerHeight = Table().winHeight[Table().windowCount] - 2;
    const int innerWidth = Table().winWidth[Table().windowCount] - 2;
    if (innerHeight < 1 || innerWidth < 1) return;
    const std::int16_t row = Narrow(Pick(1, innerHeight));
    if (Pick(0, 1) == 0) {
      const int col = Pick(1, innerWidth);
      WindowPrintAt(row, Narrow(col), RandomText(innerWidth - col + 1));
    } else {
      WindowCenter(row, RandomText(innerWidth));
    }
  }

  emu::Machine& machine_;
  std::mt19937& random_;
  bool writesOutside_;
  std::vector<Screenshot> snapshots_;
  std::vector<Box> coveredRects_;
};

TEST_F(StackPropertyTest, RemovingEachWindowGivesBackWhatItCovered) {
  std::mt19937 random(kSeed);
  int windowsOpened = 0;
  for (int trial = 0; trial < kTrials; ++trial) {
    SCOPED_TRACE(::testing::Message() << "trial " << trial << " of seed " << kSeed);
    StartOver();
    testing::FillRandomScreen(machine_, static_cast<std::uint32_t>(random()));
    const Screenshot original = TakeScreen(machine_);
    const bool writesOutside = trial % 2 == 1;
    Stack stack(machine_, random, writesOutside);
    const int wanted = std::uniform_int_distribution<int>(1, 29)(random);
    while (Table().windowCount < wanted && stack.OpenOne()) {
      ++windowsOpened;
      stack.WriteSome();
    }
    while (Table().windowCount > 0) {
      stack.RemoveOneAndCheck();
      stack.WriteSome();
    }
    if (::testing::Test::HasFailure()) return;
    // Every write fell into an open window's covered rectangle, so the
    // screen is the original again.
    if (!writesOutside) {
      ASSERT_EQ(testing::ChangedCells(original, TakeScreen(machine_)), std::vector<Pos>{});
    }
  }
  EXPECT_GT(windowsOpened, 5 * kTrials);
}

}  // namespace
}  // namespace popwin
