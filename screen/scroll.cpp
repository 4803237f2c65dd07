/*
 * Hands a scroll's arguments unchanged to a temporary request, run on the display at once.
 */
#include "popwin/screen/scroll.hpp"

namespace popwin {

void ScrollUp(Display& display, std::uint8_t lines, std::uint8_t attr, std::uint8_t top,
              std::uint8_t left, std::uint8_t bottom, std::uint8_t right) {
  ScrollRequest(lines, attr, top, left, bottom, right).On(display);
}

}  // namespace popwin
