/*
 * Checks the colours a cell is drawn in: first the sixteen base colours by number, then whole
 * attribute bytes decoded under a given video mode. The second test compares the two colours,
 * blink and underline separately, so a failure shows which part of the decoding went wrong.
 */
#include "tools/script/palette.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string_view>

namespace popwin::script {
namespace {

TEST(Palette, TheSixteenCgaColours) {
  constexpr std::array<std::string_view, 16> kExpected = {
      "#000000", "#0000AA", "#00AA00", "#00AAAA", "#AA0000", "#AA00AA", "#AA5500", "#AAAAAA",
      "#555555", "#5555FF", "#55FF55", "#55FFFF", "#FF5555", "#FF55FF", "#FFFF55", "#FFFFFF"};
  for (int k = 0; k < 16; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(CgaColour(k), kExpected[static_cast<std::size_t>(k)]);
  }
}

struct Look {
  std::uint8_t attr;
  std::uint8_t mode;
  std::string_view foreground, background;
  bool blink, underline;
};

// The decoder's colours as the picture writes them; a hidden glyph keeps
// its background's colour so that the picture leaves it out.
TEST(Palette, CellsTakeTheDecodedColours) {
  // In mode 3, 0x9F is background 1 and foreground 15 with bit 7 as blink, so the background stays
  // blue and does not become entry 9. In mode 7, the low bits of 0x89 are 1, which underlines.
  for (const Look& c : {
           Look{0x1E, 3, "#FFFF55", "#0000AA", false, false},
           Look{0x9F, 3, "#FFFFFF", "#0000AA", true, false},
           Look{0x33, 1, "#00AAAA", "#00AAAA", false, false},
           Look{0x89, 7, "#FFFFFF", "#000000", true, true},
           Look{0xF8, 7, "#000000", "#AAAAAA", true, false},
           Look{0x20, 7, "#000000", "#000000", false, false},
       }) {
    SCOPED_TRACE(testing::Message() << std::hex << int{c.attr} << " in mode " << int{c.mode});
    const CellLook look = LookOf(c.attr, c.mode);
    EXPECT_EQ(look.foreground, c.foreground);
    EXPECT_EQ(look.background, c.background);
    EXPECT_EQ(look.blink, c.blink);
    EXPECT_EQ(look.underline, c.underline);
  }
}

}  // namespace
}  // namespace popwin::script
