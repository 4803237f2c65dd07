#include "popwin/screen/cp437.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>

namespace popwin {
namespace {

// Decodes one UTF-8 sequence of one to three bytes; 0 when it is not one.
char32_t DecodeUtf8(std::string_view bytes) {
  const auto byte = [&](std::size_t i) {
    return static_cast<char32_t>(static_cast<unsigned char>(bytes[i]));
  };
  if (bytes.size() == 1 && byte(0) < 0x80) return byte(0);
  if (bytes.size() == 2 && (byte(0) & 0xE0) == 0xC0 && (byte(1) & 0xC0) == 0x80) {
    const char32_t glyph = ((byte(0) & 0x1F) << 6) | (byte(1) & 0x3F);
    return glyph >= 0x80 ? glyph : 0;
  }
  if (bytes.size() == 3 && (byte(0) & 0xF0) == 0xE0 && (byte(1) & 0xC0) == 0x80 &&
      (byte(2) & 0xC0) == 0x80) {
    const char32_t glyph = ((byte(0) & 0x0F) << 12) | ((byte(1) & 0x3F) << 6) | (byte(2) & 0x3F);
    return glyph >= 0x800 ? glyph : 0;
  }
  return 0;
}

TEST(Cp437Test, PicturesStandInForTheControlCodes) {
  std::string pictures;
  for (int code = 1; code <= 31; ++code) pictures += Cp437Utf8(static_cast<std::uint8_t>(code));
  EXPECT_EQ(pictures, "☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼");
  EXPECT_EQ(Cp437Utf8(0), " ");
  EXPECT_EQ(Cp437Utf8(127), "⌂");
  EXPECT_EQ(Cp437Utf8(255), "\u00A0");
}

TEST(Cp437Test, UpperHalfHasTheStandardGlyphs) {
  struct Glyph {
    std::uint8_t code;
    const char* utf8;
  };
  for (const Glyph& c :
       {Glyph{128, "Ç"}, Glyph{158, "₧"}, Glyph{169, "⌐"}, Glyph{176, "░"}, Glyph{179, "│"},
        Glyph{201, "╔"}, Glyph{205, "═"}, Glyph{219, "█"}, Glyph{224, "α"}, Glyph{225, "ß"},
        Glyph{249, "∙"}, Glyph{250, "·"}, Glyph{254, "■"}}) {
    SCOPED_TRACE(int{c.code});
    EXPECT_EQ(Cp437Utf8(c.code), c.utf8);
  }
}

// A slip in the table shows as a glyph that appears twice or as UTF-8 that
// does not say what Cp437Glyph says.
TEST(Cp437Test, EveryCodeHasItsOwnGlyphEncodedAsUtf8) {
  std::set<char32_t> seen;
  for (int code = 0; code < 256; ++code) {
    SCOPED_TRACE(code);
    const auto byte = static_cast<std::uint8_t>(code);
    EXPECT_EQ(DecodeUtf8(Cp437Utf8(byte)), Cp437Glyph(byte));
    if (code >= 32 && code <= 126) {
      EXPECT_EQ(Cp437Glyph(byte), static_cast<char32_t>(code));
    }
    if (code != 0) {
      EXPECT_TRUE(seen.insert(Cp437Glyph(byte)).second);
    }
    // Only the codes above 127 are found back from their glyphs: below, a
    // glyph is an ASCII character or the picture of a control code.
    EXPECT_EQ(Cp437CodeOf(Cp437Glyph(byte)), code >= 128 ? code : 0);
  }
  EXPECT_EQ(Cp437CodeOf(U'€'), 0);
}

}  // namespace
}  // namespace popwin
