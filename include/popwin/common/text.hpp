// The system's strings: counted byte strings, each byte a code page 437
// character. Operations read them through a view, so passing one never copies.
#pragma once

#include <cstdint>
#include <string_view>

namespace popwin {

using Text = std::string_view;

// A screen cell: character code in the low byte, attribute in the high byte.
using ScreenCell = std::uint16_t;

[[nodiscard]] constexpr ScreenCell MakeCell(std::uint8_t code, std::uint8_t attr) {
  return static_cast<ScreenCell>((attr << 8) | code);
}
[[nodiscard]] constexpr std::uint8_t CellCode(ScreenCell cell) {
  return static_cast<std::uint8_t>(cell & 0xFFu);
}
[[nodiscard]] constexpr std::uint8_t CellAttr(ScreenCell cell) {
  return static_cast<std::uint8_t>(cell >> 8);
}

}  // namespace popwin
