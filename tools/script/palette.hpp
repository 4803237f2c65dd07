// How a cell's attribute looks in a picture: its colours as "#RRGGBB", as
// DecodeAttribute gives them for the mode.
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

// Colour 0 to 15 of the palette as "#RRGGBB" (index taken modulo 16).
[[nodiscard]] std::string_view CgaColour(int index);

// A hidden glyph comes out in its background's colour, which is how the
// picture knows to leave it out.
[[nodiscard]] CellLook LookOf(std::uint8_t attr, std::uint8_t mode);

}  // namespace popwin::script
