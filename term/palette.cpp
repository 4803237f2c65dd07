#include "term/palette.hpp"

#include <array>
#include <cstddef>

#include "popwin/emu/machine.hpp"
#include "popwin/screen/attribute.hpp"

namespace popwin::term {

namespace {

// The entries of xterm's table nearest to each palette colour; the
// terminal's own palette is never reprogrammed.
constexpr std::array<int, 16> kXterm256 = {
    16, 19, 34, 37, 124, 127, 130, 248, 240, 63, 83, 87, 203, 207, 227, 231,
};

// The PC counts blue, green, red as bits 0, 1, 2; ANSI counts red, green,
// blue, so blue and red (and cyan and brown) trade places.
constexpr std::array<int, 8> kAnsiOfPc = {0, 4, 2, 6, 1, 5, 3, 7};

int AnsiOf(int colour) { return kAnsiOfPc[static_cast<std::size_t>(colour & 0x07)]; }

}  // namespace

ColourDepth DepthFor(int colours, bool noColour) {
  if (noColour || colours < 8) return ColourDepth::Monochrome;
  if (colours >= 0x1000000) return ColourDepth::Direct;
  if (colours >= 256) return ColourDepth::Xterm256;
  if (colours >= 16) return ColourDepth::Ansi16;
  return ColourDepth::Ansi8;
}

CellStyle StyleOf(std::uint8_t attr, std::uint8_t mode, ColourDepth depth) {
  const AttributeMeaning meaning = DecodeAttribute(attr, mode);
  CellStyle style;
  style.blink = meaning.blink;
  if (mode == emu::kMode80Mono || depth == ColourDepth::Monochrome) {
    // Marks alone: a lit background (mode 7's reverse video, or any colour
    // behind a window) shows reversed, so the windows still stand out.
    style.bold = meaning.intense;
    style.underline = meaning.underline;
    style.reverse = meaning.background != 0;
    style.hidden = meaning.hidden;
    return style;
  }
  // In colour the glyph takes its own colours, so a hidden one is drawn in
  // the background's colour rather than blanked.
  const int foreground = meaning.foreground;
  const int background = meaning.background;
  switch (depth) {
    case ColourDepth::Direct:
      style.foreground = static_cast<int>(PaletteRgb(foreground));
      style.background = static_cast<int>(PaletteRgb(background));
      break;
    case ColourDepth::Xterm256:
      style.foreground = kXterm256[static_cast<std::size_t>(foreground)];
      style.background = kXterm256[static_cast<std::size_t>(background)];
      break;
    case ColourDepth::Ansi16:
      style.foreground = AnsiOf(foreground) + (meaning.intense ? 8 : 0);
      style.background = AnsiOf(background);
      break;
    case ColourDepth::Ansi8:
    case ColourDepth::Monochrome:
      style.foreground = AnsiOf(foreground);
      style.background = AnsiOf(background);
      style.bold = meaning.intense;
      break;
  }
  return style;
}

}  // namespace popwin::term
