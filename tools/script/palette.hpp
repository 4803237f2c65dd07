// How a cell's attribute looks in a picture: the sixteen CGA colours in the
// colour modes, the monochrome adapter's meanings in mode 7.
#pragma once

#include <cstdint>
#include <string_view>

namespace popwin::script {

struct CellLook {
  std::string_view foreground;  // "#RRGGBB"
  std::string_view background;
  bool blink = false;
  bool underline = false;
};

// Colour 0 to 15 of the CGA palette as "#RRGGBB" (index taken modulo 16).
[[nodiscard]] std::string_view CgaColour(int index);

// In modes 1 and 3 the foreground is bits 0 to 3, the background bits 4 to 6
// and bit 7 blinks. In mode 7 the background is black except in reverse video
// (background 7 on foreground 0), foreground 0 shows nothing, foreground 1
// is underlined, bit 3 is bright and bit 7 blinks.
[[nodiscard]] CellLook LookOf(std::uint8_t attr, std::uint8_t mode);

}  // namespace popwin::script
