// The window whose growth the pacing check counts, the same on DOS and in
// the emulation: large, so that its growing makes many retrace waits.
#pragma once

#include <cstdint>

namespace popwin::testing {

struct PaceWindow {
  std::int16_t row, col, height, width, attr, frameStyle, shadowMode, explode;
};

inline constexpr PaceWindow kPaceWindow{4, 10, 16, 60, 0x1F, 2, 2, 1};

}  // namespace popwin::testing
