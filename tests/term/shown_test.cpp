/*
 * Checks which cells ShownScreen::Update passes to its callback as an emulated machine's screen
 * changes. The first call, one after Forget and one after a mode change pass the whole screen; the
 * others here pass just the cells that differ from the last call.
 */
#include "term/shown.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "popwin/emu/machine.hpp"

namespace popwin::term {
namespace {

struct Drawn {
  int row, col;
  std::uint16_t cell;
  bool operator==(const Drawn&) const = default;
};

// Collects the cells one update draws, and checks each time that the count returned equals the
// number of callbacks.
std::vector<Drawn> Update(ShownScreen& shown, const emu::Machine& machine) {
  std::vector<Drawn> drawn;
  const int count = shown.Update(machine, [&](int row, int col, std::uint16_t cell, std::uint8_t) {
    drawn.push_back({row, col, cell});
  });
  EXPECT_EQ(count, static_cast<int>(drawn.size()));
  return drawn;
}

TEST(ShownScreenTest, DrawsAllOnceThenOnlyChangedCells) {
  emu::Machine machine;
  ShownScreen shown;
  EXPECT_EQ(Update(shown, machine).size(), 25u * 80u);
  EXPECT_TRUE(Update(shown, machine).empty());

  // Written last cell first, yet expected in screen order, row 0 before row 24.
  machine.SetCellAt(24, 79, 0x4F41);
  machine.SetCellAt(0, 0, 0x1E42);
  EXPECT_EQ(Update(shown, machine), (std::vector<Drawn>{{0, 0, 0x1E42}, {24, 79, 0x4F41}}));
  // Writing a cell's own value again is no change.
  machine.SetCellAt(0, 0, 0x1E42);
  EXPECT_TRUE(Update(shown, machine).empty());
}

TEST(ShownScreenTest, ForgettingOrChangingModeDrawsEverything) {
  emu::Machine machine;
  ShownScreen shown;
  static_cast<void>(Update(shown, machine));
  shown.Forget();
  EXPECT_EQ(Update(shown, machine).size(), 25u * 80u);

  // The same cells look different on the monochrome adapter.
  machine.SetMode(emu::kMode80Mono);
  EXPECT_EQ(Update(shown, machine).size(), 25u * 80u);
  machine.SetMode(emu::kMode40Color);
  EXPECT_EQ(Update(shown, machine).size(), 25u * 40u);
}

}  // namespace
}  // namespace popwin::term
