// What every primitive does before and around touching a cell: ask the BIOS
// for the mode, find the cell's offset, wait for the retrace.
#pragma once

#include <cstdint>

#include "popwin/emu/registers.hpp"
#include "popwin/screen/display.hpp"

namespace popwin {

// The facts one BIOS get-mode query gives a primitive, and the machine that
// answered it: a primitive's cells all go to the machine it asked, in the
// segment the mode gives.
struct VideoState {
  Machine* machine;
  std::uint16_t segment;
  std::uint16_t statusPort;
  std::int16_t columns;
  // The bytes of the visible screen in that segment; 0 when the machine
  // shows another.
  unsigned screenBytes;
};

// The CRT status port of the adapter whose memory is at `segment`.
[[nodiscard]] constexpr std::uint16_t StatusPortOf(std::uint16_t segment) {
  return segment == emu::kMonoSegment ? emu::kMonoStatusPort : emu::kColorStatusPort;
}

// Asks the display's BIOS (interrupt 0x10, AH 0x0F) afresh; nothing is
// remembered. Inline, since every primitive call makes it.
[[nodiscard]] inline VideoState QueryVideo(Display& display) {
  Machine& machine = display.machine;
  emu::Registers registers;
  registers.ax = emu::Word(emu::kBiosGetMode, 0);
  machine.Int10(registers);
  // The answer of the machine's own mode, as the emulated machine's BIOS
  // always gives: the facts of that mode are then the ones the machine
  // keeps, read as they stand, and the compiler sees that this segment and
  // port are the machine's own.
  const auto machineColumns = static_cast<std::uint8_t>(machine.Columns());
  if (registers.ax == emu::Word(machineColumns, machine.Mode())) [[likely]] {
    return VideoState{&machine, machine.Segment(), machine.StatusPort(), machineColumns,
                      static_cast<unsigned>(machine.ScreenBytes())};
  }
  const bool mono = emu::Low(registers.ax) == emu::kMode80Mono;
  const std::uint16_t segment = mono ? emu::kMonoSegment : emu::kColorSegment;
  const auto screenBytes =
      segment == machine.Segment() ? static_cast<unsigned>(machine.ScreenBytes()) : 0u;
  return VideoState{&machine, segment, StatusPortOf(segment),
                    static_cast<std::int16_t>(emu::High(registers.ax)), screenBytes};
}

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
inline void RetraceWait(const VideoState& video) {
  Machine& machine = *video.machine;
  while ((machine.ReadPort(video.statusPort) & emu::kRetraceBit) != 0) {
  }
  while ((machine.ReadPort(video.statusPort) & emu::kRetraceBit) == 0) {
  }
}

// Interrupts off for one text or one rectangle row, on again after it; the
// scope keeps the pairing even when a runtime error leaves early.
class InterruptsOff {
 public:
  explicit InterruptsOff(Machine& machine) : machine_(machine) { machine_.DisableInterrupts(); }
  ~InterruptsOff() { machine_.EnableInterrupts(); }
  InterruptsOff(const InterruptsOff&) = delete;
  InterruptsOff& operator=(const InterruptsOff&) = delete;

 private:
  Machine& machine_;
};

}  // namespace popwin
