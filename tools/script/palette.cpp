/*
 * Spells the palette's colours as text once, at compile time, and pairs them with a decoded
 * attribute. The views handed out point into that constant table, so callers may keep them.
 */
#include "tools/script/palette.hpp"

#include <array>
#include <cstddef>

#include "popwin/screen/attribute.hpp"

namespace popwin::script {

namespace {

using HexColour = std::array<char, 7>;

constexpr HexColour HexOf(std::uint32_t rgb) {
  constexpr std::string_view kDigits = "0123456789ABCDEF";
  HexColour hex{'#'};
  // Fills from the lowest digit backwards and leaves the `#` at index 0: 0xAA5500 becomes #AA5500.
  for (std::size_t k = 6; k > 0; --k, rgb >>= 4) hex[k] = kDigits[rgb & 0x0F];
  return hex;
}

constexpr std::array<HexColour, 16> kHex = [] {
  std::array<HexColour, 16> table{};
  for (std::size_t k = 0; k < table.size(); ++k) table[k] = HexOf(kPaletteRgb[k]);
  return table;
}();

}  // namespace

std::string_view CgaColour(int index) {
  const HexColour& hex = kHex[static_cast<std::size_t>(index & 0x0F)];
  // The array has no terminating zero, so the length is given.
  return {hex.data(), hex.size()};
}

CellLook LookOf(std::uint8_t attr, std::uint8_t mode) {
  const AttributeMeaning meaning = DecodeAttribute(attr, mode);
  return CellLook{CgaColour(meaning.foreground), CgaColour(meaning.background), meaning.blink,
                  meaning.underline};
}

}  // namespace popwin::script
