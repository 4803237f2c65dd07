// The windows of a stack change as the cell-by-cell path sees them: each
// with its place, its rectangles and where its save area lies while the
// change runs, by level, on the side before the change and the side after.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "popwin/common/error.hpp"
#include "popwin/common/text.hpp"
#include "popwin/window/table.hpp"
#include "window/geometry.hpp"
#include "window/stack_plan.hpp"

namespace popwin {

// One window as a pass sees it: the same window has the same identity (its
// level before the change) on both sides.
struct PassWindow {
  WindowRow row;
  Rect covered;
  std::int16_t identity;
  bool shown;
  // Where its save area lies while the pass runs. A shown window's face
  // lies at the same element of hiddenFaces, which only a hidden window
  // uses otherwise.
  int saveOffset;
};

// The windows of one side by level. Only the levels from lowest to top are
// filled, and only they can be read: the rest is left as it is, since a
// change makes two or three sides and most of them would go unread.
class PassSide {
 public:
  PassSide(std::int16_t first, std::int16_t last) : lowest(first), top(last) {}

  [[nodiscard]] PassWindow& at(int level) { return windows_[Slot(level)]; }
  [[nodiscard]] const PassWindow& at(int level) const { return windows_[Slot(level)]; }

  std::int16_t lowest;
  std::int16_t top;

 private:
  [[nodiscard]] std::size_t Slot(int level) const {
    if (level < lowest || level > top) RunError(ErrorCode::SubscriptOutOfRange);
    return static_cast<std::size_t>(level);
  }

  std::array<PassWindow, kMaxWindows + 1> windows_;
};

// What OpenWindow's shadow makes of a cell: attribute 8, the character kept.
[[nodiscard]] constexpr ScreenCell Shaded(ScreenCell cell) {
  return static_cast<ScreenCell>((cell & 0x00FFu) | 0x0800u);
}

// What a window does at a cell of its covered rectangle: leaves its face,
// darkens what lies under it, or lets it show through at a corner that its
// shadow leaves out; or nothing, outside the rectangle.
enum class Part : std::uint8_t { None, Face, Shade, Through };

[[nodiscard]] constexpr Part PartAt(const WindowShape& shape, int row, int col) {
  if (!Contains(shape.covered, row, col)) return Part::None;
  if (Contains(shape.face, row, col)) return Part::Face;
  return Contains(shape.shadow.side, row, col) || Contains(shape.shadow.below, row, col)
             ? Part::Shade
             : Part::Through;
}

[[nodiscard]] constexpr WindowShape ShapeOf(const PassWindow& window) {
  return WindowShape{FaceOf(window.row), window.covered, ShadowStripsOf(window.row)};
}

// The same for a window of a pass, whose face and shadow are worked out only
// for a cell inside its covered rectangle: most cells a pass asks about lie
// outside most windows.
[[nodiscard]] constexpr Part PartAt(const PassWindow& window, int row, int col) {
  if (!Contains(window.covered, row, col)) return Part::None;
  return PartAt(ShapeOf(window), row, col);
}

// The columns, first to end, that a window's shadow darkens on one screen
// row; first == end for none.
struct Columns {
  int first = 0;
  int end = 0;
};
[[nodiscard]] constexpr Columns ShadeOn(const ShadowStrips& shadow, int row) {
  for (const Rect& strip : {shadow.side, shadow.below}) {
    if (HoldsRow(strip, row)) return Columns{strip.col, strip.col + strip.width};
  }
  return Columns{};
}

}  // namespace popwin
