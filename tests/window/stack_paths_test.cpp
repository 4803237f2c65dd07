// The two ways of carrying out a stack change, checked against each other:
// random changes of random stacks on the screen, each worked out once and
// carried out cell by cell on one copy of the session and by taking the
// windows off and putting them back on another. Both copies must end with
// the same screen, table, save buffer and hidden windows' faces.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>

#include "popwin/inspect.hpp"
#include "popwin/window.hpp"
#include "tests/window/window_support.hpp"
#include "window/lift.hpp"
#include "window/stack.hpp"
#include "window/stack_plan.hpp"

namespace popwin {
namespace {

using testing::ContentsOf;
using testing::FillRandomScreen;
using testing::WindowArgs;

constexpr std::uint32_t kSeed = 20261225;
constexpr int kTrials = 500;
constexpr int kChangesPerTrial = 36;
constexpr int kRows = 25;
constexpr int kColumns = 80;

class StackPathsTest : public testing::WindowTest {
 protected:
  std::mt19937 random_{kSeed};

  int Between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

  // A top-left corner at which a window of this size and shadow lies wholly
  // on the screen, shadow included.
  void PlaceOnScreen(int height, int width, int shadow, std::int16_t& row, std::int16_t& col) {
    const int shadowRows = shadow == 1 || shadow == 2 ? 1 : 0;
    row = static_cast<std::int16_t>(Between(1, kRows - height + 1 - shadowRows));
    const int firstCol = shadow == 1 ? 3 : 1;
    const int lastCol = kColumns - width + 1 - (shadow == 2 ? 2 : 0);
    col = static_cast<std::int16_t>(Between(firstCol, lastCol));
  }

  // A stack of windows on a random screen, with text in some and some of
  // them hidden, within the save buffer.
  void RandomStack() {
    StartOver();
    FillRandomScreen(machine_, static_cast<std::uint32_t>(random_()));
    const int count = Between(1, 9);
    int reserved = 0;
    for (int n = 0; n < count; ++n) {
      WindowArgs window{.row = 0, .col = 0, .height = 0, .width = 0};
      window.height = static_cast<std::int16_t>(Between(1, 12));
      window.width = static_cast<std::int16_t>(Between(1, 36));
      window.shadowMode = static_cast<std::int16_t>(Between(0, 2));
      window.frameStyle = static_cast<std::int16_t>(Between(0, 10));
      window.attr = static_cast<std::int16_t>(Between(0, 255));
      reserved += 2 * (window.height + 1) * (window.width + 2) + 1;
      if (reserved > kSaveBufferSize) break;
      PlaceOnScreen(window.height, window.width, window.shadowMode, window.row, window.col);
      testing::Open(window);
      // Text only where a window's interior is: output that lands on a
      // shadow or beside a window is shaded afresh when the reopening path
      // puts that window back, while the cell-by-cell path leaves cells
      // outside the changed window's rectangles as they are.
      if (window.height >= 3 && window.width >= 3 && Between(0, 1) == 1) {
        std::int16_t level = Table().windowCount;
        WindowPrint(level, static_cast<std::int16_t>(Between(1, 255)),
                    "some words to wrap " + std::to_string(n), 0);
      }
    }
    for (std::int16_t level = 1; level <= Table().windowCount; ++level) {
      if (Between(0, 3) == 0) HideWindow(level);
    }
  }

  // One random change the operations could make of the current stack, or
  // none when the one drawn would change nothing.
  bool RandomChange(StackChange& change) {
    const std::int16_t top = Table().windowCount;
    const auto level = static_cast<std::int16_t>(Between(1, top));
    switch (Between(0, 4)) {
      case 0:
        if (level == top) return false;
        change = RaiseChange(session_, level);
        return true;
      case 1:
        if (level == 1) return false;
        change = LowerChange(session_, level);
        return true;
      case 2: {
        if (IsHidden(session_, level)) return false;
        std::int16_t row = 0, col = 0;
        PlaceOnScreen(Table().winHeight[level], Table().winWidth[level], Table().winShadow[level],
                      row, col);
        change = MoveChange(session_, level, row, col);
        return true;
      }
      case 3:
        if (IsHidden(session_, level)) return false;
        change = HideChange(session_, level);
        return true;
      default:
        if (!IsHidden(session_, level)) return false;
        change = ShowChange(session_, level);
        return true;
    }
  }
};

// A hidden window's face is the only part of hiddenFaces that means
// anything; the rest is room the two paths use as they need.
std::vector<ScreenCell> HiddenFaces(const Session& session) {
  const WindowTable& table = session.windows.table;
  const StackState& stack = session.windows.stack;
  std::vector<ScreenCell> faces{static_cast<ScreenCell>(stack.hiddenCount)};
  for (std::int16_t level = 1; level <= table.windowCount; ++level) {
    faces.push_back(static_cast<ScreenCell>(stack.winHidden[level]));
    if (stack.winHidden[level] == 0) continue;
    const auto cells = static_cast<std::size_t>(table.winHeight[level] * table.winWidth[level]);
    const auto face = stack.hiddenFaces.All().subspan(
        static_cast<std::size_t>(table.winSaveOffset[level]), cells);
    faces.insert(faces.end(), face.begin(), face.end());
  }
  return faces;
}

TEST_F(StackPathsTest, CellByCellLeavesWhatReopeningLeaves) {
  int compared = 0;
  for (int trial = 0; trial < kTrials; ++trial) {
    RandomStack();
    for (int step = 0; step < kChangesPerTrial; ++step) {
      StackChange change;
      if (!RandomChange(change)) continue;
      const Plan plan = MakePlan(session_, change, Place::Here());
      ASSERT_TRUE(FitsTheScreen(session_, plan)) << "trial " << trial << " step " << step;
      // Heap copies: a session is too large for the stack of a sanitized
      // build.
      auto byCells = std::make_unique<Session>(session_);
      auto byReopening = std::make_unique<Session>(session_);
      ChangeCellByCell(*byCells, plan, change);
      ChangeByReopening(*byReopening, plan, change);
      SCOPED_TRACE(::testing::Message()
                   << "trial " << trial << " step " << step << " kind "
                   << static_cast<int>(change.kind) << " target " << change.target);
      ASSERT_TRUE(ContentsOf(*byCells) == ContentsOf(*byReopening));
      ASSERT_EQ(HiddenFaces(*byCells), HiddenFaces(*byReopening));
      session_ = *byCells;
      ++compared;
    }
  }
  EXPECT_GE(compared, 10000);
}

}  // namespace
}  // namespace popwin
