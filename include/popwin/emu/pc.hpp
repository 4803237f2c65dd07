// Facts of the PC that every machine shares, emulated or real: the text
// modes, where their video memory and status ports lie, the BIOS video
// functions the library calls, and the screen's size.
#pragma once

#include <cstddef>
#include <cstdint>

namespace popwin::emu {

inline constexpr std::uint8_t kMode40Color = 1;
inline constexpr std::uint8_t kMode80Color = 3;
inline constexpr std::uint8_t kMode80Mono = 7;

inline constexpr std::uint16_t kColorSegment = 0xB800;
inline constexpr std::uint16_t kMonoSegment = 0xB000;
inline constexpr std::uint16_t kColorStatusPort = 0x3DA;
inline constexpr std::uint16_t kMonoStatusPort = 0x3BA;
inline constexpr std::uint8_t kRetraceBit = 0x01;

inline constexpr std::uint8_t kBiosGetMode = 0x0F;
inline constexpr std::uint8_t kBiosScrollUp = 0x06;

inline constexpr int kScreenRows = 25;
inline constexpr int kMaxColumns = 80;
inline constexpr std::size_t kMaxScreenBytes = std::size_t{kScreenRows} * kMaxColumns * 2;

// How many of the `count` cells from byte `offset` lie whole on a screen of
// `screenBytes` bytes, up to its end: what every machine's run of cells
// reaches on its adapter's segment.
[[nodiscard]] constexpr std::size_t CellsWithin(std::size_t screenBytes, std::uint16_t offset,
                                                std::size_t count) {
  if (std::size_t{offset} + 2 > screenBytes) return 0;
  const std::size_t room = (screenBytes - offset) / 2;
  return count < room ? count : room;
}

}  // namespace popwin::emu
