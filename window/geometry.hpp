// Where a window lies: its face (frame and interior), the strips its shadow
// darkens, and its covered rectangle (the window plus its shadow, the cells
// that opening saves and removing puts back). Opening, removing and both
// ways of changing the stack take them from here, so what is restored is
// always exactly what was saved and shaded.
#pragma once

#include <cstdint>

#include "popwin/common/place.hpp"

namespace popwin {

struct Rect {
  std::int16_t row;
  std::int16_t col;
  std::int16_t height;
  std::int16_t width;

  bool operator==(const Rect&) const = default;
};

inline constexpr std::int16_t kShadowLowerLeft = 1;
inline constexpr std::int16_t kShadowLowerRight = 2;

[[nodiscard]] constexpr bool HasShadow(std::int16_t shadowMode) {
  return shadowMode == kShadowLowerLeft || shadowMode == kShadowLowerRight;
}

// Mode 1 reaches two columns left and one row down, mode 2 two columns right
// and one row down; any other mode covers just the window.
[[nodiscard]] Rect CoveredRect(const std::int16_t& row, const std::int16_t& col,
                               const std::int16_t& height, const std::int16_t& width,
                               const std::int16_t& shadowMode);

// The two strips a shadow darkens: beside the window, two columns wide from
// its second row down (left of it in mode 1, right of it in mode 2), and the
// row below it, the window's width shifted two columns the same way. Without
// a shadow both are empty. The sums are checked at `at`, the drawing
// operation's place; OpenWindow shades the side before it works out the row
// below, so a stop there leaves the side shaded, as it always has.
[[nodiscard]] Rect ShadowSide(std::int16_t row, std::int16_t col, std::int16_t height,
                              std::int16_t width, std::int16_t shadowMode,
                              Place at = Place::Here());
[[nodiscard]] Rect ShadowBelow(std::int16_t row, std::int16_t col, std::int16_t height,
                               std::int16_t width, std::int16_t shadowMode,
                               Place at = Place::Here());
struct ShadowStrips {
  Rect side;
  Rect below;
};

[[nodiscard]] constexpr bool Contains(const Rect& rect, int row, int col) {
  return row >= rect.row && row < rect.row + rect.height && col >= rect.col &&
         col < rect.col + rect.width;
}

[[nodiscard]] constexpr bool HoldsRow(const Rect& rect, int row) {
  return rect.width > 0 && row >= rect.row && row < rect.row + rect.height;
}

// A window's three rectangles together.
struct WindowShape {
  Rect face;
  Rect covered;
  ShadowStrips shadow;
};

// The rectangles again, for a window whose drawing sums all fit in 16 bits,
// as a stack change checks before it works anything out: inline and
// unchecked, since a change takes them for every window it touches.
[[nodiscard]] constexpr Rect CoveredOf(std::int16_t row, std::int16_t col, std::int16_t height,
                                       std::int16_t width, std::int16_t shadowMode) {
  const auto at = [](int value) { return static_cast<std::int16_t>(value); };
  if (!HasShadow(shadowMode)) return Rect{row, col, height, width};
  return Rect{row, at(shadowMode == kShadowLowerLeft ? col - 2 : col), at(height + 1),
              at(width + 2)};
}

[[nodiscard]] constexpr ShadowStrips ShadowStripsOf(std::int16_t row, std::int16_t col,
                                                    std::int16_t height, std::int16_t width,
                                                    std::int16_t shadowMode) {
  const auto at = [](int value) { return static_cast<std::int16_t>(value); };
  if (!HasShadow(shadowMode)) return ShadowStrips{Rect{row, col, 0, 0}, Rect{row, col, 0, 0}};
  const bool left = shadowMode == kShadowLowerLeft;
  return ShadowStrips{Rect{at(row + 1), at(left ? col - 2 : col + width), at(height - 1), 2},
                      Rect{at(row + height), at(left ? col - 2 : col + 2), 1, width}};
}

[[nodiscard]] constexpr WindowShape ShapeOf(std::int16_t row, std::int16_t col, std::int16_t height,
                                            std::int16_t width, std::int16_t shadowMode) {
  return WindowShape{Rect{row, col, height, width}, CoveredOf(row, col, height, width, shadowMode),
                     ShadowStripsOf(row, col, height, width, shadowMode)};
}

}  // namespace popwin
