// The shadow as OpenWindow shades it, for the operations that put a window
// on the screen again at another depth or place.
#pragma once

#include <cstdint>

#include "popwin/screen/display.hpp"

namespace popwin {

// Mode 1 darkens a strip two columns wide left of the window from its second
// row down and the row below it shifted two columns left; mode 2 the same to
// the right; any other mode nothing.
void PaintWindowShadow(Display& display, const std::int16_t& row, const std::int16_t& col,
                       const std::int16_t& height, const std::int16_t& width,
                       const std::int16_t& shadowMode);

}  // namespace popwin
