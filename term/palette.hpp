// How a cell's attribute looks on a terminal: the CGA colours in the depth the
// terminal offers, or the monochrome meanings of mode 7 and of NO_COLOR.
#pragma once

#include <cstdint>

namespace popwin::term {

enum class ColourDepth : std::uint8_t {
  Monochrome,  // attributes only: no colours, or the user's NO_COLOR
  Ansi8,       // the eight ANSI colours; bright foregrounds as bold
  Ansi16,      // the eight ANSI colours and their bright forms
  Xterm256,    // the nearest entries of xterm's 256-colour table
  Direct,      // the exact CGA RGB values
};

// The depth for a terminal that reports `colours` colours; a user who set
// NO_COLOR (to anything but the empty string) gets monochrome.
[[nodiscard]] ColourDepth DepthFor(int colours, bool noColour);

inline constexpr int kDefaultColour = -1;

struct CellStyle {
  // A colour number as the terminal's description takes it: an RGB value
  // (0xRRGGBB) for direct colour, else a palette index; kDefaultColour means
  // the terminal's own colours.
  int foreground = kDefaultColour;
  int background = kDefaultColour;
  bool bold = false;
  bool blink = false;
  bool underline = false;
  bool reverse = false;
  // The glyph is not shown: the cell is a blank in the style's other parts.
  bool hidden = false;

  friend bool operator==(const CellStyle&, const CellStyle&) = default;
};

// The style of attribute `attr` in video mode `mode` (as DecodeAttribute
// reads it) at `depth`. Mode 7 at any depth, and the colour modes in
// monochrome, show by marks alone: intensity as bold, a background other
// than black reversed, a hidden glyph as a blank; so a window stays apart
// from the screen around it without colours.
[[nodiscard]] CellStyle StyleOf(std::uint8_t attr, std::uint8_t mode, ColourDepth depth);

}  // namespace popwin::term
