// The line advance of window output, on the display the output goes to:
// WindowNewLine's own, and WindowPrint's between its chunks.
#pragma once

#include <cstdint>
#include <optional>

#include "popwin/screen/display.hpp"
#include "popwin/screen/scroll.hpp"
#include "popwin/window/table.hpp"

namespace popwin {

// Moves the cursor of window `win` (selected already) to column 1 of the
// next interior row, or scrolls the interior of `target` up one row when it
// is on the last row.
void NewLineOn(Display& target, WindowTable& table, std::int16_t win);

// The line advances of one window with what they read of the table read
// once, for a run of advances in which nothing else changes the window:
// each moves the cursor and scrolls as NewLineOn does, with the same BIOS
// call.
class LineAdvances {
 public:
  // None where NewLineOn could stop with an error in this window (no window
  // open, a sum of its rows or columns past the integers): such advances are
  // left to NewLineOn, which meets the error where it does.
  [[nodiscard]] static std::optional<LineAdvances> Of(const WindowTable& table, std::int16_t win);

  // NewLineOn's advance from `cursorRow`; the cursor column, which it puts at
  // 1, is the caller's to set.
  void Advance(Display& target, std::int16_t& cursorRow) const {
    if (cursorRow < lastRow_) {
      ++cursorRow;
      return;
    }
    if (scroll_) scroll_->On(target);
  }

 private:
  LineAdvances(std::int16_t lastRow, std::optional<ScrollRequest> scroll)
      : lastRow_(lastRow), scroll_(scroll) {}

  // The interior row from which an advance scrolls instead of moving down.
  std::int16_t lastRow_;
  // None for an interior that is not scrolled.
  std::optional<ScrollRequest> scroll_;
};

}  // namespace popwin
