// The four general registers as the BIOS video interrupt sees them.
#pragma once

#include <cstdint>

namespace popwin::emu {

struct Registers {
  std::uint16_t ax = 0;
  std::uint16_t bx = 0;
  std::uint16_t cx = 0;
  std::uint16_t dx = 0;
};

[[nodiscard]] constexpr std::uint8_t High(std::uint16_t word) {
  return static_cast<std::uint8_t>(word >> 8);
}
[[nodiscard]] constexpr std::uint8_t Low(std::uint16_t word) {
  return static_cast<std::uint8_t>(word & 0xFFu);
}
[[nodiscard]] constexpr std::uint16_t Word(std::uint8_t high, std::uint8_t low) {
  return static_cast<std::uint16_t>((high << 8) | low);
}

}  // namespace popwin::emu
