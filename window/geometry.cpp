/*
 * Works out a window's covered rectangle and its two shadow strips with 16-bit sums that stop on
 * overflow, unlike the unchecked inline forms in the header.
 */
#include "window/geometry.hpp"

#include "popwin/common/checked.hpp"

namespace popwin {

Rect CoveredRect(const std::int16_t& row, const std::int16_t& col, const std::int16_t& height,
                 const std::int16_t& width, const std::int16_t& shadowMode) {
  // The sums that could leave the integers, checked before the rectangle is
  // worked out as a stack change works it out.
  if (HasShadow(shadowMode)) {
    // The results are dropped on purpose: the calls are there to stop on overflow, because
    // CoveredOf narrows its sums without checking.
    if (shadowMode == kShadowLowerLeft) (void)Sub16(col, 2);
    (void)Add16(height, 1);
    (void)Add16(width, 2);
  }
  return CoveredOf(row, col, height, width, shadowMode);
}

Rect ShadowSide(std::int16_t row, std::int16_t col, std::int16_t height, std::int16_t width,
                std::int16_t shadowMode, Place at) {
  if (!HasShadow(shadowMode)) return Rect{row, col, 0, 0};
  const std::int16_t sideCol =
      shadowMode == kShadowLowerLeft ? Sub16(col, 2, at) : Add16(col, width, at);
  // For row 5, col 10, height 4, width 20 in mode 2 this gives row 6, col 30, three rows of two
  // columns.
  return Rect{Add16(row, 1, at), sideCol, Sub16(height, 1, at), 2};
}

Rect ShadowBelow(std::int16_t row, std::int16_t col, std::int16_t height, std::int16_t width,
                 std::int16_t shadowMode, Place at) {
  if (!HasShadow(shadowMode)) return Rect{row, col, 0, 0};
  const std::int16_t belowCol =
      shadowMode == kShadowLowerLeft ? Sub16(col, 2, at) : Add16(col, 2, at);
  return Rect{Add16(row, height, at), belowCol, 1, width};
}

}  // namespace popwin
