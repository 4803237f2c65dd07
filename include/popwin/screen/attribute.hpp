// What a cell's attribute byte means in a video mode, before any device
// shows it: the colour modes' sixteen colours, the monochrome adapter's
// shades and marks in mode 7.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace popwin {

struct AttributeMeaning {
  // Colour numbers of the sixteen-colour palette. In the colour modes the
  // background has only eight, as bit 7 blinks instead of brightening; in
  // mode 7 both are the adapter's shades: black, light grey, white.
  std::uint8_t foreground = 7;
  std::uint8_t background = 0;
  bool intense = false;    // bit 3, the bright half of the foregrounds
  bool blink = false;      // bit 7
  bool underline = false;  // mode 7 only: foreground 1
  bool reverse = false;    // mode 7 only: background 7 on foreground 0
  bool hidden = false;     // no part of the glyph shows

  friend bool operator==(const AttributeMeaning&, const AttributeMeaning&) = default;
};

// The meaning of `attr` in `mode`. Mode 7 takes the monochrome adapter's
// rules: 0x70 (any intensity or blink) is reverse video, black on light
// grey; any other foreground 0 shows nothing; foreground 1 is underlined;
// the rest is light grey, or white when intense, on black. Every other mode
// is a colour mode, where the glyph is hidden when its colour is the
// background's.
[[nodiscard]] AttributeMeaning DecodeAttribute(std::uint8_t attr, std::uint8_t mode);

inline constexpr std::array<std::uint32_t, 16> kPaletteRgb = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// Colour `number` of the palette (taken modulo 16) as 0xRRGGBB.
[[nodiscard]] constexpr std::uint32_t PaletteRgb(int number) {
  return kPaletteRgb[static_cast<std::size_t>(number & 0x0F)];
}

}  // namespace popwin
