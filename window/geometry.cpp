#include "window/geometry.hpp"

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

Rect ShadowSide(std::int16_t row, std::int16_t col, std::int16_t height, std::int16_t width,
                std::int16_t shadowMode, Place at) {
  if (!HasShadow(shadowMode)) return Rect{row, col, 0, 0};
  const std::int16_t sideCol =
      shadowMode == kShadowLowerLeft ? Sub16(col, 2, at) : Add16(col, width, at);
  return Rect{Add16(row, 1, at), sideCol, Sub16(height, 1, at), 2};
}

Rect ShadowBelow(std::int16_t row, std::int16_t col, std::int16_t height, std::int16_t width,
                 std::int16_t shadowMode, Place at) {
  if (!HasShadow(shadowMode)) return Rect{row, col, 0, 0};
  const std::int16_t belowCol =
      shadowMode == kShadowLowerLeft ? Sub16(col, 2, at) : Add16(col, 2, at);
  return Rect{Add16(row, height, at), belowCol, 1, width};
}

WindowShape ShapeOf(std::int16_t row, std::int16_t col, std::int16_t height, std::int16_t width,
                    std::int16_t shadowMode) {
  return WindowShape{Rect{row, col, height, width},
                     CoveredRect(row, col, height, width, shadowMode),
                     ShadowStrips{ShadowSide(row, col, height, width, shadowMode),
                                  ShadowBelow(row, col, height, width, shadowMode)}};
}

}  // namespace popwin
