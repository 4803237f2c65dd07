// How a cell is drawn as pixels, shared by every drawing of the screen (the
// pictures and the page): the cell's size, where its text and underline sit,
// and the glyphs drawn as shapes instead of font text, the box-drawing
// lines, shades and half blocks of code page 437, which must meet their
// neighbours edge to edge whatever font the viewer has.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace popwin {

// One screen cell of an 80-column drawing, in pixels; a 40-column screen is
// drawn twice as wide.
inline constexpr int kCellWidth = 10;
inline constexpr int kCellHeight = 20;
// From a cell's top: the baseline of a 16-pixel font, and the underline's row.
inline constexpr int kGlyphBaseline = 15;
inline constexpr int kUnderlineTop = 17;

// A rectangle inside a cell, from the cell's top-left corner.
struct CellRect {
  int x, y, width, height;
  friend bool operator==(const CellRect&, const CellRect&) = default;
};

// How the rectangles are filled: solid, or one of the three shade densities.
enum class ShapeFill : std::uint8_t { Solid, LightShade, MediumShade, DarkShade };

// A double crossing, four corners of two strokes each, has the most.
inline constexpr std::size_t kMostShapeRects = 8;

// Kept in a fixed array so that a glyph's shape costs no allocation.
struct GlyphShape {
  ShapeFill fill = ShapeFill::Solid;
  std::array<CellRect, kMostShapeRects> rectStore{};
  std::size_t rectCount = 0;

  [[nodiscard]] std::span<const CellRect> Rects() const {
    return std::span(rectStore).first(rectCount);
  }
  void Add(const CellRect& rect) { rectStore.at(rectCount++) = rect; }
};

// The shape of codes 0xB0 to 0xDF, nothing for any other code. A line runs
// to the cell's edge where it goes on into the next cell, and a double line
// is two single lines; corners, tees and crossings join the way the PC's own
// font joins them.
[[nodiscard]] std::optional<GlyphShape> GlyphShapeOf(std::uint8_t code);

}  // namespace popwin
