#include "popwin/screen/glyph_shapes.hpp"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "popwin/screen/cp437.hpp"

namespace popwin {
namespace {

// Where a shape's strokes leave the cell on one edge: the pixel positions
// along that edge that a stroke covers there.
std::string Exits(const GlyphShape& shape, char edge) {
  std::string covered(edge == 'u' || edge == 'd' ? kCellWidth : kCellHeight, '.');
  for (const CellRect& r : shape.Rects()) {
    const bool touches = (edge == 'u' && r.y == 0) ||
                         (edge == 'd' && r.y + r.height == kCellHeight) ||
                         (edge == 'l' && r.x == 0) || (edge == 'r' && r.x + r.width == kCellWidth);
    if (!touches) continue;
    const bool alongX = edge == 'u' || edge == 'd';
    const int from = alongX ? r.x : r.y;
    const int length = alongX ? r.width : r.height;
    for (int k = from; k < from + length; ++k) covered[static_cast<std::size_t>(k)] = '#';
  }
  return covered;
}

std::vector<CellRect> RectsOf(std::uint8_t code) {
  const std::optional<GlyphShape> shape = GlyphShapeOf(code);
  const std::span<const CellRect> rects = shape->Rects();
  return {rects.begin(), rects.end()};
}

// The arms each box-drawing glyph shows, keyed by the glyph itself, so the
// shapes are checked against the code page's own pictures.
const std::map<char32_t, std::string>& ArmsByGlyph() {
  static const std::map<char32_t, std::string> arms = {
      {U'│', "1100"}, {U'┤', "1110"}, {U'╡', "1120"}, {U'╢', "2210"}, {U'╖', "0210"},
      {U'╕', "0120"}, {U'╣', "2220"}, {U'║', "2200"}, {U'╗', "0220"}, {U'╝', "2020"},
      {U'╜', "2010"}, {U'╛', "1020"}, {U'┐', "0110"}, {U'└', "1001"}, {U'┴', "1011"},
      {U'┬', "0111"}, {U'├', "1101"}, {U'─', "0011"}, {U'┼', "1111"}, {U'╞', "1102"},
      {U'╟', "2201"}, {U'╚', "2002"}, {U'╔', "0202"}, {U'╩', "2022"}, {U'╦', "0222"},
      {U'╠', "2202"}, {U'═', "0022"}, {U'╬', "2222"}, {U'╧', "1022"}, {U'╨', "2011"},
      {U'╤', "0122"}, {U'╥', "0211"}, {U'╙', "2001"}, {U'╘', "1002"}, {U'╒', "0102"},
      {U'╓', "0201"}, {U'╫', "2211"}, {U'╪', "1122"}, {U'┘', "1010"}, {U'┌', "0101"},
  };
  return arms;
}

TEST(GlyphShapes, LinesLeaveEachCellWhereTheGlyphsArmsAre) {
  // A single arm crosses the edge on the centre, a double one on both sides.
  const std::string acrossWidth[] = {"..........", "....##....", ".##....##."};
  const std::string acrossHeight[] = {"....................", ".........##.........",
                                      "......##....##......"};
  int checked = 0;
  for (int code = 0xB3; code <= 0xDA; ++code) {
    const char32_t glyph = Cp437Glyph(static_cast<std::uint8_t>(code));
    SCOPED_TRACE(testing::Message() << std::hex << code);
    ASSERT_EQ(ArmsByGlyph().count(glyph), 1u);
    const std::string& arms = ArmsByGlyph().at(glyph);
    const std::optional<GlyphShape> shape = GlyphShapeOf(static_cast<std::uint8_t>(code));
    ASSERT_TRUE(shape.has_value());
    EXPECT_EQ(Exits(*shape, 'u'), acrossWidth[arms[0] - '0']);
    EXPECT_EQ(Exits(*shape, 'd'), acrossWidth[arms[1] - '0']);
    EXPECT_EQ(Exits(*shape, 'l'), acrossHeight[arms[2] - '0']);
    EXPECT_EQ(Exits(*shape, 'r'), acrossHeight[arms[3] - '0']);
    ++checked;
  }
  EXPECT_EQ(checked, 40);
}

TEST(GlyphShapes, CornersCloseAndDoubleCornersNest) {
  // ┌: the horizontal stroke reaches over the vertical one's top end.
  EXPECT_EQ(RectsOf(0xDA), (std::vector<CellRect>{{4, 9, 2, 11}, {4, 9, 6, 2}}));
  // ╔: an outer corner on the outer tracks, an inner one on the inner tracks.
  EXPECT_EQ(RectsOf(0xC9),
            (std::vector<CellRect>{{1, 6, 2, 14}, {7, 12, 2, 8}, {1, 6, 9, 2}, {7, 12, 3, 2}}));
  // ╬: four separate corners, nothing across the middle.
  EXPECT_EQ(RectsOf(0xCE).size(), kMostShapeRects);
}

TEST(GlyphShapes, ShadesBlocksAndTheRest) {
  EXPECT_EQ(GlyphShapeOf(0xB0)->fill, ShapeFill::LightShade);
  EXPECT_EQ(GlyphShapeOf(0xB1)->fill, ShapeFill::MediumShade);
  EXPECT_EQ(GlyphShapeOf(0xB2)->fill, ShapeFill::DarkShade);
  EXPECT_EQ(RectsOf(0xDB), (std::vector<CellRect>{{0, 0, 10, 20}}));
  EXPECT_EQ(RectsOf(0xDC), (std::vector<CellRect>{{0, 10, 10, 10}}));
  EXPECT_EQ(RectsOf(0xDD), (std::vector<CellRect>{{0, 0, 5, 20}}));
  EXPECT_EQ(RectsOf(0xDE), (std::vector<CellRect>{{5, 0, 5, 20}}));
  EXPECT_EQ(RectsOf(0xDF), (std::vector<CellRect>{{0, 0, 10, 10}}));
  for (const int code : {0x00, 0x20, 0x41, 0xAF, 0xE0, 0xFE, 0xFF}) {
    SCOPED_TRACE(code);
    EXPECT_FALSE(GlyphShapeOf(static_cast<std::uint8_t>(code)).has_value());
  }
}

}  // namespace
}  // namespace popwin
