// The glyphs a picture draws as shapes instead of font text: the box-drawing
// lines, shades and half blocks of code page 437, which must meet their
// neighbours edge to edge whatever font the viewer has.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace popwin::script {

// One screen cell of a picture, in pixels.
inline constexpr int kCellWidth = 10;
inline constexpr int kCellHeight = 20;

// A rectangle inside a cell, from the cell's top-left corner.
struct CellRect {
  int x, y, width, height;
  friend bool operator==(const CellRect&, const CellRect&) = default;
};

// How the rectangles are filled: solid, or one of the three shade densities.
enum class ShapeFill : std::uint8_t { Solid, LightShade, MediumShade, DarkShade };

struct GlyphShape {
  ShapeFill fill = ShapeFill::Solid;
  std::vector<CellRect> rects;
};

// The shape of codes 0xB0 to 0xDF, nothing for any other code. A line runs
// to the cell's edge where it goes on into the next cell, and a double line
// is two single lines; corners, tees and crossings join the way the PC's own
// font joins them.
[[nodiscard]] std::optional<GlyphShape> GlyphShapeOf(std::uint8_t code);

}  // namespace popwin::script
