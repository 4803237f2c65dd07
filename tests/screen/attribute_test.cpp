/*
 * Checks how an attribute byte decodes into colours and flags under the colour modes and under
 * monochrome mode, and which RGB value each colour number gives. The decoding tests run tables of
 * a byte with its expected meaning through DecodeAttribute. The mode matters as much as the byte:
 * 0x01 is plain blue in colour but underlined 7 on 0 in monochrome.
 */
#include "popwin/screen/attribute.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "popwin/emu/machine.hpp"

namespace popwin {
namespace {

// The tables fill this by position, so the field order must match their columns.
struct Meaning {
  std::uint8_t attr;
  std::uint8_t foreground, background;
  bool intense, blink, underline, reverse, hidden;
};

AttributeMeaning Expected(const Meaning& c) {
  return AttributeMeaning{c.foreground, c.background, c.intense, c.blink,
                          c.underline,  c.reverse,    c.hidden};
}

// Both colour modes read the byte alike: four bits of foreground, three of
// background, bit 7 blinking rather than brightening the background.
TEST(AttributeTest, ColourModesGiveSixteenForegroundsOnEightBackgrounds) {
  // For 0x9F the low four bits give foreground 15, bits 4 to 6 background 1, and bit 7 blink; bit
  // 3 makes it intense. Equal foreground and background mean hidden, even when blinking, as in
  // 0xB3.
  const Meaning cases[] = {
      {0x07, 7, 0, false, false, false, false, false},
      {0x1E, 14, 1, true, false, false, false, false},
      {0x08, 8, 0, true, false, false, false, false},  // the shadow's dark grey
      {0x9F, 15, 1, true, true, false, false, false},
      {0xF0, 0, 7, false, true, false, false, false},
      {0x01, 1, 0, false, false, false, false, false},  // blue, not underlined
      {0x70, 0, 7, false, false, false, false, false},  // not reverse video
      {0x33, 3, 3, false, false, false, false, true},
      {0x00, 0, 0, false, false, false, false, true},
      {0xB3, 3, 3, false, true, false, false, true},
      {0x3B, 11, 3, true, false, false, false, false},  // bright cyan on cyan shows
  };
  for (const std::uint8_t mode : {emu::kMode40Color, emu::kMode80Color}) {
    for (const Meaning& c : cases) {
      // The braces widen the bytes to int, since a uint8_t would be streamed as a character.
      SCOPED_TRACE(::testing::Message() << std::hex << int{c.attr} << " in mode " << int{mode});
      EXPECT_EQ(DecodeAttribute(c.attr, mode), Expected(c));
    }
  }
}

TEST(AttributeTest, ModeSevenTakesTheMonochromeAdapterMeanings) {
  // Here the low three bits choose underline when they are 1, so 0x89 is underlined, with bit 3
  // making it 15 and bit 7 blinking. With those bits 0, background 7 gives reverse, and the other
  // backgrounds listed, 0 and 2, give hidden. Intensity is still reported for 0x78 and 0x08,
  // though their foreground stays 0.
  const Meaning cases[] = {
      {0x07, 7, 0, false, false, false, false, false},
      {0x0F, 15, 0, true, false, false, false, false},
      {0x01, 7, 0, false, false, true, false, false},
      {0x09, 15, 0, true, false, true, false, false},
      {0x89, 15, 0, true, true, true, false, false},
      {0x71, 7, 0, false, false, true, false, false},  // underline wins over the background
      {0x1E, 15, 0, true, false, false, false, false},
      {0x77, 7, 0, false, false, false, false, false},
      {0x70, 0, 7, false, false, false, true, false},
      {0x78, 0, 7, true, false, false, true, false},
      {0xF0, 0, 7, false, true, false, true, false},
      {0x00, 0, 0, false, false, false, false, true},
      {0x08, 0, 0, true, false, false, false, true},
      {0x88, 0, 0, true, true, false, false, true},
      {0x20, 0, 0, false, false, false, false, true},
  };
  for (const Meaning& c : cases) {
    SCOPED_TRACE(::testing::Message() << std::hex << int{c.attr});
    EXPECT_EQ(DecodeAttribute(c.attr, emu::kMode80Mono), Expected(c));
  }
}

TEST(AttributeTest, PaletteHasTheSixteenColours) {
  constexpr std::array<std::uint32_t, 16> rgb = {
      0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
      0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
  for (int number = 0; number < 16; ++number) {
    SCOPED_TRACE(number);
    EXPECT_EQ(PaletteRgb(number), rgb[static_cast<std::size_t>(number)]);
    // Numbers past 15 wrap round, so 16 is black again.
    EXPECT_EQ(PaletteRgb(number + 16), rgb[static_cast<std::size_t>(number)]);
  }
  // A negative number wraps too: the low four bits of -1 are 15, white.
  EXPECT_EQ(PaletteRgb(-1), 0xFFFFFFu);
}

}  // namespace
}  // namespace popwin
