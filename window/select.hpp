// The window selection rule shared by the output operations: a number below
// 1 or above windowCount selects the top window, and the caller sees it.
#pragma once

#include <cstdint>

#include "popwin/window/table.hpp"

namespace popwin {

inline void SelectWindow(const WindowTable& table, std::int16_t& win) {
  if (win < 1 || win > table.windowCount) win = table.windowCount;
}

}  // namespace popwin
