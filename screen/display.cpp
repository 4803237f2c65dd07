#include "popwin/screen/display.hpp"

namespace popwin {

namespace detail {
Display builtInDisplay;
}  // namespace detail

void Display::Reset() {
  machine = emu::Machine();
  consoleCursorCell = 0;
}

void UseDisplay(Display* display) {
  detail::currentDisplay = display != nullptr ? display : &detail::builtInDisplay;
}

}  // namespace popwin
