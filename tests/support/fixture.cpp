/*
 * Gives a test a screen to draw on and read back, keys to feed it and a count of its BIOS calls,
 * and checks at the end that nothing was written outside the screen or the save buffer. The
 * machine's callbacks hold pointers into the fixture, so they are valid only while it lives.
 */
#include "tests/support/fixture.hpp"

#include "popwin/window/table.hpp"

namespace popwin::testing {

FreshScreen::FreshScreen() {
  machine_.SetBiosObserver(
      [](void* context, const emu::Registers&) { ++*static_cast<int*>(context); }, &biosCalls_);
}

FreshScreen::~FreshScreen() {
  EXPECT_TRUE(machine_.GuardsIntact()) << "a write landed outside the screen";
}

std::uint16_t FreshScreen::Cell(int row, int col) const {
  return machine_.CellAt(row - 1, col - 1);
}

std::vector<std::uint16_t> FreshScreen::Cells() const {
  std::vector<std::uint16_t> cells;
  for (int row = 0; row < machine_.Rows(); ++row) {
    for (int col = 0; col < machine_.Columns(); ++col) cells.push_back(machine_.CellAt(row, col));
  }
  return cells;
}

// Replaces any earlier keys and starts again from the first. Past the last one, each read gets
// EndOfInput.
void FreshScreen::TypeKeys(std::vector<emu::Key> keys) {
  keys_ = std::move(keys);
  nextKey_ = 0;
  machine_.SetKeySource(emu::KeySource{[](void* context) {
                                         auto* self = static_cast<FreshScreen*>(context);
                                         if (self->nextKey_ >= self->keys_.size())
                                           return emu::Key::Of(emu::Key::Kind::EndOfInput);
                                         return self->keys_[self->nextKey_++];
                                       },
                                       this});
}

void FreshScreen::PaintPattern() {
  for (int row = 0; row < machine_.Rows(); ++row) {
    for (int col = 0; col < machine_.Columns(); ++col) {
      // Each row starts 7 letters further on, so a shift by one row shows. Row 1, column 2 gets
      // 'J' and attribute 31 + 6 = 0x25, the cell 0x254A.
      const auto code = static_cast<std::uint8_t>('A' + (row * 7 + col) % 26);
      const auto attr = static_cast<std::uint8_t>((row * 31 + col * 3) & 0xFF);
      machine_.SetCellAt(row, col, static_cast<std::uint16_t>((attr << 8) | code));
    }
  }
}

FreshWindows::FreshWindows() = default;

// Runs before the base destructor, while the session is still current.
FreshWindows::~FreshWindows() {
  EXPECT_TRUE(SaveBufferGuardsIntact()) << "a write landed outside screenSave";
}

}  // namespace popwin::testing
