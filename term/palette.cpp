#include "term/palette.hpp"

#include <array>

#include "popwin/emu/machine.hpp"

namespace popwin::term {

namespace {

constexpr std::array<int, 16> kCgaRgb = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// The entries of xterm's table nearest to each CGA colour; the terminal's own
// palette is never reprogrammed.
constexpr std::array<int, 16> kXterm256 = {
    16, 19, 34, 37, 124, 127, 130, 248, 240, 63, 83, 87, 203, 207, 227, 231,
};

// The PC counts blue, green, red as bits 0, 1, 2; ANSI counts red, green,
// blue, so blue and red (and cyan and brown) trade places.
constexpr std::array<int, 8> kAnsiOfPc = {0, 4, 2, 6, 1, 5, 3, 7};

constexpr std::uint8_t kBlinkBit = 0x80;
constexpr std::uint8_t kIntenseBit = 0x08;

// Intensity and blink mean the same in both monochrome renderings.
CellStyle IntenseAndBlinking(std::uint8_t attr) {
  CellStyle style;
  style.bold = (attr & kIntenseBit) != 0;
  style.blink = (attr & kBlinkBit) != 0;
  return style;
}

CellStyle MonochromeAdapterStyle(std::uint8_t attr) {
  const int foreground = attr & 0x07;
  const int background = (attr >> 4) & 0x07;
  CellStyle style = IntenseAndBlinking(attr);
  if (background == 7 && foreground == 0) {
    style.reverse = true;
  } else if (foreground == 0) {
    style.hidden = true;
  } else if (foreground == 1) {
    style.underline = true;
  }
  return style;
}

CellStyle ColourScreenInMonochrome(std::uint8_t attr) {
  const int foreground = attr & 0x0F;
  const int background = (attr >> 4) & 0x07;
  CellStyle style = IntenseAndBlinking(attr);
  style.reverse = background != 0;
  style.hidden = foreground == background;
  return style;
}

}  // namespace

ColourDepth DepthFor(int colours, bool noColour) {
  if (noColour || colours < 8) return ColourDepth::Monochrome;
  if (colours >= 0x1000000) return ColourDepth::Direct;
  if (colours >= 256) return ColourDepth::Xterm256;
  if (colours >= 16) return ColourDepth::Ansi16;
  return ColourDepth::Ansi8;
}

CellStyle StyleOf(std::uint8_t attr, std::uint8_t mode, ColourDepth depth) {
  if (mode == emu::kMode80Mono) return MonochromeAdapterStyle(attr);
  if (depth == ColourDepth::Monochrome) return ColourScreenInMonochrome(attr);
  const int foreground = attr & 0x0F;
  const int background = (attr >> 4) & 0x07;
  CellStyle style;
  style.blink = (attr & kBlinkBit) != 0;
  switch (depth) {
    case ColourDepth::Direct:
      style.foreground = kCgaRgb[static_cast<std::size_t>(foreground)];
      style.background = kCgaRgb[static_cast<std::size_t>(background)];
      break;
    case ColourDepth::Xterm256:
      style.foreground = kXterm256[static_cast<std::size_t>(foreground)];
      style.background = kXterm256[static_cast<std::size_t>(background)];
      break;
    case ColourDepth::Ansi16:
      style.foreground = kAnsiOfPc[static_cast<std::size_t>(foreground & 0x07)] +
                         ((foreground & kIntenseBit) != 0 ? 8 : 0);
      style.background = kAnsiOfPc[static_cast<std::size_t>(background)];
      break;
    case ColourDepth::Ansi8:
    case ColourDepth::Monochrome:
      style.foreground = kAnsiOfPc[static_cast<std::size_t>(foreground & 0x07)];
      style.background = kAnsiOfPc[static_cast<std::size_t>(background)];
      style.bold = (foreground & kIntenseBit) != 0;
      break;
  }
  return style;
}

}  // namespace popwin::term
