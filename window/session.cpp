/*
 * Resets the display, then replaces all window state with a default-constructed WindowState.
 */
#include "popwin/window/session.hpp"

namespace popwin {

void Session::Reset() {
  display.Reset();
  windows = WindowState();
}

}  // namespace popwin
