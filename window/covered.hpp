// The covered rectangle of a window: the window plus its shadow, the cells
// that opening saves and removing puts back. Both compute it here, so what
// is restored is always exactly what was saved.
#pragma once

#include <cstdint>

namespace popwin {

struct Rect {
  std::int16_t row;
  std::int16_t col;
  std::int16_t height;
  std::int16_t width;
};

inline constexpr std::int16_t kShadowLowerLeft = 1;
inline constexpr std::int16_t kShadowLowerRight = 2;

// Mode 1 reaches two columns left and one row down, mode 2 two columns right
// and one row down; any other mode covers just the window.
[[nodiscard]] Rect CoveredRect(const std::int16_t& row, const std::int16_t& col,
                               const std::int16_t& height, const std::int16_t& width,
                               const std::int16_t& shadowMode);

}  // namespace popwin
