/*
 * Splits a text attribute byte into colours and flags. DecodeAttribute takes the intensity and
 * blink bits first, then either reads the two colour fields directly or, in the monochrome mode,
 * hands over to MonochromeAdapter, which reduces them to black, light grey and white.
 */
#include "popwin/screen/attribute.hpp"

#include "popwin/emu/pc.hpp"

namespace popwin {

namespace {

constexpr std::uint8_t kBlack = 0;
constexpr std::uint8_t kLightGrey = 7;
constexpr std::uint8_t kWhite = 15;
constexpr std::uint8_t kIntenseBit = 0x08;
constexpr std::uint8_t kBlinkBit = 0x80;

AttributeMeaning MonochromeAdapter(std::uint8_t attr, AttributeMeaning meaning) {
  const int foreground = attr & 0x07;
  const int background = (attr >> 4) & 0x07;
  meaning.background = kBlack;
  // Background 7 has to be tested before the plain zero foreground: 0x70 is reversed, while 0x00
  // and 0x10 are hidden.
  if (background == 7 && foreground == 0) {
    meaning.foreground = kBlack;
    meaning.background = kLightGrey;
    meaning.reverse = true;
  } else if (foreground == 0) {
    meaning.foreground = kBlack;
    meaning.hidden = true;
  } else {
    meaning.foreground = meaning.intense ? kWhite : kLightGrey;
    meaning.underline = foreground == 1;
  }
  return meaning;
}

}  // namespace

AttributeMeaning DecodeAttribute(std::uint8_t attr, std::uint8_t mode) {
  AttributeMeaning meaning;
  meaning.intense = (attr & kIntenseBit) != 0;
  meaning.blink = (attr & kBlinkBit) != 0;
  if (mode == emu::kMode80Mono) return MonochromeAdapter(attr, meaning);
  meaning.foreground = static_cast<std::uint8_t>(attr & 0x0F);
  meaning.background = static_cast<std::uint8_t>((attr >> 4) & 0x07);
  // The foreground still holds its intensity bit, so 0x11 is hidden but 0x08 is not.
  meaning.hidden = meaning.foreground == meaning.background;
  return meaning;
}

}  // namespace popwin
