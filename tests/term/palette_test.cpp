/*
 * Checks how a PC text attribute byte becomes a terminal cell style. DepthFor picks a colour depth
 * from the number of colours offered and the no-colour flag; StyleOf turns an attribute, a video
 * mode and such a depth into colour numbers and marks. In colour mode the low four bits are the
 * foreground, bits 4 to 6 the background, and bit 7 blinks. The monochrome mode reads the same
 * byte as marks alone, and a colour screen without colours falls back to reverse, bold and hidden.
 */
#include "term/palette.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>

#include "popwin/emu/machine.hpp"
#include "popwin/screen/attribute.hpp"

namespace popwin::term {
namespace {

TEST(PaletteTest, DepthFollowsTheColoursOfferedUnlessColourIsRefused) {
  struct Case {
    int colours;
    bool noColour;
    ColourDepth depth;
  };
  // A count between two depths falls to the lower one, so 88 colours are used as 16. Refusing
  // colour wins even over 0x1000000 colours.
  for (const Case& c :
       {Case{0, false, ColourDepth::Monochrome}, Case{2, false, ColourDepth::Monochrome},
        Case{8, false, ColourDepth::Ansi8}, Case{16, false, ColourDepth::Ansi16},
        Case{88, false, ColourDepth::Ansi16}, Case{256, false, ColourDepth::Xterm256},
        Case{0x1000000, false, ColourDepth::Direct}, Case{256, true, ColourDepth::Monochrome},
        Case{0x1000000, true, ColourDepth::Monochrome}}) {
    SCOPED_TRACE(::testing::Message() << c.colours << " colours, NO_COLOR " << c.noColour);
    EXPECT_EQ(DepthFor(c.colours, c.noColour), c.depth);
  }
}

// Each of the sixteen colours as a foreground, the low eight also as a
// background, at the depths that give every colour its own number.
TEST(PaletteTest, EveryPaletteColourHasItsNumberAtEachDepth) {
  constexpr std::array<int, 16> xterm = {16,  19, 34, 37, 124, 127, 130, 248,
                                         240, 63, 83, 87, 203, 207, 227, 231};
  // The PC has blue in bit 0 and red in bit 2, ANSI the other way round, so 1 becomes 4 and 3
  // becomes 6; bit 3, brightness, stays, so 9 becomes 12.
  constexpr std::array<int, 16> ansi16 = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  std::array<int, 16> rgb{};
  // Direct colour expects the palette's own RGB value as the number, so these expectations follow
  // kPaletteRgb when it changes.
  for (std::size_t k = 0; k < rgb.size(); ++k) rgb[k] = static_cast<int>(kPaletteRgb[k]);
  struct Depth {
    ColourDepth depth;
    const std::array<int, 16>& numbers;
  };
  for (const Depth& d : {Depth{ColourDepth::Direct, rgb}, Depth{ColourDepth::Xterm256, xterm},
                         Depth{ColourDepth::Ansi16, ansi16}}) {
    for (int colour = 0; colour < 16; ++colour) {
      SCOPED_TRACE(::testing::Message()
                   << "depth " << static_cast<int>(d.depth) << " colour " << colour);
      const CellStyle asForeground =
          StyleOf(static_cast<std::uint8_t>(colour), emu::kMode80Color, d.depth);
      EXPECT_EQ(asForeground.foreground, d.numbers[static_cast<std::size_t>(colour)]);
      EXPECT_EQ(asForeground.background, d.numbers[0]);
      EXPECT_FALSE(asForeground.bold);
      // Colour draws a hidden glyph in its colours rather than blanking it.
      EXPECT_FALSE(asForeground.hidden);
      // Bit 7 is blink, which leaves three bits for the background: colour 7 shifted gives 0x70,
      // while 8 would give 0x80, blinking on black.
      if (colour < 8) {
        const CellStyle asBackground =
            StyleOf(static_cast<std::uint8_t>(colour << 4), emu::kMode80Color, d.depth);
        EXPECT_EQ(asBackground.background, d.numbers[static_cast<std::size_t>(colour)]);
      }
    }
  }
}

TEST(PaletteTest, EightColoursShowBrightForegroundsAsBold) {
  struct Case {
    std::uint8_t attr;
    int foreground, background;
    bool bold;
  };
  // 0x29 is background 2 and foreground 9: the 9 gives up its bright bit to bold, leaving 1, which
  // ANSI numbers 4.
  for (const Case& c : {Case{0x21, 4, 2, false}, Case{0x29, 4, 2, true}, Case{0x46, 3, 1, false},
                        Case{0x3E, 3, 6, true}, Case{0x0F, 7, 0, true}}) {
    SCOPED_TRACE(::testing::Message() << std::hex << int{c.attr});
    const CellStyle style = StyleOf(c.attr, emu::kMode80Color, ColourDepth::Ansi8);
    EXPECT_EQ(style.foreground, c.foreground);
    EXPECT_EQ(style.background, c.background);
    EXPECT_EQ(style.bold, c.bold);
  }
}

TEST(PaletteTest, BitSevenBlinksAtEveryDepth) {
  for (const ColourDepth depth : {ColourDepth::Monochrome, ColourDepth::Ansi8, ColourDepth::Ansi16,
                                  ColourDepth::Xterm256, ColourDepth::Direct}) {
    for (const std::uint8_t mode : {emu::kMode80Color, emu::kMode80Mono}) {
      SCOPED_TRACE(::testing::Message()
                   << "depth " << static_cast<int>(depth) << " mode " << int{mode});
      EXPECT_TRUE(StyleOf(0xA7, mode, depth).blink);
      EXPECT_FALSE(StyleOf(0x27, mode, depth).blink);
    }
  }
}

CellStyle Plain() { return CellStyle{}; }
CellStyle With(bool bold, bool blink, bool underline, bool reverse, bool hidden) {
  CellStyle style;
  style.bold = bold;
  style.blink = blink;
  style.underline = underline;
  style.reverse = reverse;
  style.hidden = hidden;
  return style;
}

// Mode 7 shows the monochrome adapter's marks, and no colours, whatever
// colours the terminal has.
TEST(PaletteTest, ModeSevenTakesTheMonochromeMeanings) {
  struct Case {
    std::uint8_t attr;
    CellStyle style;
  };
  // 0x09 is bright with foreground 1, the adapter's underline; 0xF0 is reverse video with blink;
  // 0x88 has no colour bits in either half, so it is hidden even with the bright and blink bits
  // set.
  const Case cases[] = {
      {0x07, Plain()},
      {0x09, With(true, false, true, false, false)},
      {0xF0, With(false, true, false, true, false)},
      {0x88, With(true, true, false, false, true)},
  };
  for (const ColourDepth depth : {ColourDepth::Monochrome, ColourDepth::Direct}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(::testing::Message()
                   << std::hex << int{c.attr} << " depth " << static_cast<int>(depth));
      EXPECT_EQ(StyleOf(c.attr, emu::kMode80Mono, depth), c.style);
    }
  }
}

// Without colours the windows still stand out: a coloured background shows
// reversed, and text in the background's colour stays unseen as it is on
// the colour screen.
TEST(PaletteTest, ColourScreenInMonochromeKeepsWindowsApart) {
  struct Case {
    std::uint8_t attr;
    CellStyle style;
  };
  // 0x33 is colour 3 on 3 and hides, but 0x3B is 11 on 3, differs by brightness and stays visible.
  // 0x00 hides without reversing because its background is black; so is that of 0x8E, whose bit 7
  // only blinks.
  const Case cases[] = {
      {0x07, Plain()},
      {0x20, With(false, false, false, true, false)},
      {0x24, With(false, false, false, true, false)},
      {0x33, With(false, false, false, true, true)},
      {0x3B, With(true, false, false, true, false)},
      {0x00, With(false, false, false, false, true)},
      {0x8E, With(true, true, false, false, false)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << std::hex << int{c.attr});
    EXPECT_EQ(StyleOf(c.attr, emu::kMode80Color, ColourDepth::Monochrome), c.style);
  }
}

}  // namespace
}  // namespace popwin::term
