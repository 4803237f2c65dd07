// What the terminal shows of the emulated screen, so that presenting it sends
// only the cells that changed since the last time.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "popwin/emu/machine.hpp"

namespace popwin::term {

class ShownScreen {
 public:
  // Nothing is known to be shown: the next update draws every cell. For a
  // fresh or resized terminal, and after anything else was drawn over it.
  void Forget() { known_ = false; }

  // Calls draw(row, col, cell, mode) with 0-based row and column for every
  // cell of the machine's screen that differs from what was drawn, then
  // remembers the screen. A change of mode redraws all, since the same cell
  // looks different in mode 7. Returns the number of cells drawn.
  template <class Draw>
  int Update(const emu::Machine& machine, Draw&& draw) {
    const bool all = !known_ || mode_ != machine.Mode() || columns_ != machine.Columns();
    int drawn = 0;
    for (int row = 0; row < machine.Rows(); ++row) {
      for (int col = 0; col < machine.Columns(); ++col) {
        const std::uint16_t cell = machine.CellAt(row, col);
        std::uint16_t& shown = cells_[static_cast<std::size_t>(row * machine.Columns() + col)];
        if (!all && shown == cell) continue;
        draw(row, col, cell, machine.Mode());
        shown = cell;
        ++drawn;
      }
    }
    known_ = true;
    mode_ = machine.Mode();
    columns_ = machine.Columns();
    return drawn;
  }

 private:
  std::array<std::uint16_t, std::size_t{emu::kScreenRows} * emu::kMaxColumns> cells_{};
  bool known_ = false;
  std::uint8_t mode_ = 0;
  int columns_ = 0;
};

}  // namespace popwin::term
