// What every primitive does before and around touching a cell: ask the BIOS
// for the mode, find the cell's offset, wait for the retrace.
#pragma once

#include <cstdint>

#include "screen/emu/machine.hpp"

namespace popwin {

// The facts one BIOS get-mode query gives a primitive.
struct VideoState {
  std::uint16_t segment;
  std::uint16_t statusPort;
  std::int16_t columns;
};

// Asks the BIOS (interrupt 0x10, AH 0x0F) afresh; nothing is remembered.
[[nodiscard]] VideoState QueryVideo();

// ((row - 1) * columns + (col - 1)) * 2 in unsigned 16-bit arithmetic: the
// one place the offset wraps, as the adapter's address arithmetic does.
[[nodiscard]] constexpr std::uint16_t CellOffset(std::int16_t row, std::int16_t col,
                                                 std::int16_t columns) {
  const auto r = static_cast<std::uint16_t>(row);
  const auto c = static_cast<std::uint16_t>(col);
  const auto w = static_cast<std::uint16_t>(columns);
  const auto cell = static_cast<std::uint16_t>((r - 1u) * w + (c - 1u));
  return static_cast<std::uint16_t>(cell * 2u);
}

// The next cell's offset along a row or a row step, wrapping the same way.
[[nodiscard]] constexpr std::uint16_t OffsetPlus(std::uint16_t offset, unsigned bytes) {
  return static_cast<std::uint16_t>(offset + bytes);
}

// Waits while bit 0 is set, then while it is clear: the access that follows
// falls at the start of a retrace interval.
void RetraceWait(const VideoState& video);

// Interrupts off for one text or one rectangle row, on again after it; the
// scope keeps the pairing even when a runtime error leaves early.
class InterruptsOff {
 public:
  InterruptsOff() { emu::ActiveMachine().DisableInterrupts(); }
  ~InterruptsOff() { emu::ActiveMachine().EnableInterrupts(); }
  InterruptsOff(const InterruptsOff&) = delete;
  InterruptsOff& operator=(const InterruptsOff&) = delete;
};

// Cell access in video memory; a cell off the screen is dropped.
[[nodiscard]] std::uint16_t ReadCell(const VideoState& video, std::uint16_t offset);
void WriteCell(const VideoState& video, std::uint16_t offset, std::uint16_t cell);
void WriteCharByte(const VideoState& video, std::uint16_t offset, std::uint8_t code);
void WriteAttrByte(const VideoState& video, std::uint16_t offset, std::uint8_t attr);
[[nodiscard]] bool CellOnScreen(const VideoState& video, std::uint16_t offset);

}  // namespace popwin
