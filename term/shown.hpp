// What the terminal shows of the emulated screen, so that presenting it sends
// only the cells that changed since the last time.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <type_traits>

#include "popwin/emu/machine.hpp"

namespace popwin::term {

class ShownScreen {
 public:
  // Nothing is known to be shown: the next update draws every cell. For a
  // fresh or resized terminal, and after anything else was drawn over it.
  void Forget() { known_ = false; }

  // Whether the next Update would draw a cell, without drawing or
  // remembering anything: for a frame that may pass unshown.
  [[nodiscard]] bool Differs(const emu::Machine& machine) const {
    if (!known_ || mode_ != machine.Mode() || columns_ != machine.Columns()) return true;
    const std::span<const std::uint8_t> screen = machine.Screen();
    if constexpr (std::endian::native == std::endian::little) {
      return std::memcmp(screen.data(), cells_.data(), screen.size()) != 0;
    }
    for (std::size_t at = 0; at < screen.size() / 2; ++at) {
      if (cells_[at] != (screen[2 * at] | screen[2 * at + 1] << 8)) return true;
    }
    return false;
  }

  // Calls draw(row, col, cell, mode) with 0-based row and column for every
  // cell of the machine's screen that differs from what was drawn, then
  // remembers the screen. A draw may return how many of the cells after
  // its own on the row it showed too; where all are drawn, those are not
  // drawn again. A change of mode redraws all, since the same cell
  // looks different in mode 7. Returns the number of cells drawn.
  template <class Draw>
  int Update(const emu::Machine& machine, Draw&& draw) {
    const bool all = !known_ || mode_ != machine.Mode() || columns_ != machine.Columns();
    // The screen as video memory holds it, two bytes a cell, read once; a
    // present happens at every key and every frame, and most find few or no
    // cells changed.
    const std::span<const std::uint8_t> screen = machine.Screen();
    const std::size_t cells = screen.size() / 2;
    const auto columns = static_cast<std::size_t>(machine.Columns());
    const std::uint8_t mode = machine.Mode();
    int drawn = 0;
    if (all) {
      // Every cell, row by row: a full redraw has no cell to pass over. The
      // screen is remembered first, in one copy where the words lie as
      // video memory's bytes do.
      if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(cells_.data(), screen.data(), 2 * cells);
      } else {
        for (std::size_t at = 0; at < cells; ++at) {
          cells_[at] = static_cast<std::uint16_t>(screen[2 * at] | screen[2 * at + 1] << 8);
        }
      }
      std::size_t at = 0;
      for (int row = 0; at < cells; ++row) {
        for (std::size_t col = 0; col < columns && at < cells; ++col, ++at) {
          if constexpr (std::is_void_v<decltype(draw(0, 0, std::uint16_t{}, mode))>) {
            draw(row, static_cast<int>(col), cells_[at], mode);
          } else {
            // The cells after it on its row that the draw showed with it
            // (an erasure) are passed over.
            const auto with = static_cast<std::size_t>(
                std::max(0, static_cast<int>(draw(row, static_cast<int>(col), cells_[at], mode))));
            const std::size_t over = std::min(with, columns - 1 - col);
            col += over;
            at += over;
          }
        }
      }
      drawn = static_cast<int>(cells);
    }
    for (std::size_t at = 0; !all && at < cells; ++at) {
      // Four cells unchanged at once: the remembered words lie in memory as
      // video memory's bytes do where the low byte comes first.
      if constexpr (std::endian::native == std::endian::little) {
        if (at % 4 == 0 && at + 4 <= cells &&
            std::memcmp(screen.data() + 2 * at, cells_.data() + at, 8) == 0) {
          at += 3;
          continue;
        }
      }
      const auto cell = static_cast<std::uint16_t>(screen[2 * at] | screen[2 * at + 1] << 8);
      std::uint16_t& shown = cells_[at];
      if (shown == cell) continue;
      draw(static_cast<int>(at / columns), static_cast<int>(at % columns), cell, mode);
      shown = cell;
      ++drawn;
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
