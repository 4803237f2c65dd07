/*
 * Grows the window's rectangle by its shadow: a 5 by 20 window at column 10 in mode 1 becomes 6 by
 * 22 at column 8.
 */
#include "window/covered.hpp"

#include "popwin/common/checked.hpp"

namespace popwin {

Rect CoveredRect(const std::int16_t& row, const std::int16_t& col, const std::int16_t& height,
                 const std::int16_t& width, const std::int16_t& shadowMode) {
  if (shadowMode == kShadowLowerLeft) {
    return Rect{row, Sub16(col, 2), Add16(height, 1), Add16(width, 2)};
  }
  if (shadowMode == kShadowLowerRight) return Rect{row, col, Add16(height, 1), Add16(width, 2)};
  return Rect{row, col, height, width};
}

}  // namespace popwin
