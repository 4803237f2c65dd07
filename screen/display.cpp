/*
 * Resets a display and passes questions about its screen on to its machine.
 */
#include "popwin/screen/display.hpp"

namespace popwin {

// The console cursor is kept beside the machine, so replacing the machine alone would not move it
// home.
void Display::Reset() {
  machine = Machine();
  consoleCursorCell = 0;
}

std::uint8_t ScreenMode(const Display& display) { return display.machine.Mode(); }

std::int16_t ScreenRows(const Display& display) {
  return static_cast<std::int16_t>(display.machine.Rows());
}

std::int16_t ScreenColumns(const Display& display) {
  return static_cast<std::int16_t>(display.machine.Columns());
}

void SetScreenMode(Display& display, std::uint8_t mode) { display.machine.SetMode(mode); }

}  // namespace popwin
