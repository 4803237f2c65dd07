/*
 * One BIOS get-mode call on the active machine decides the segment, status port and column count
 * returned.
 */
#include "screen/video.hpp"

namespace popwin {

VideoState QueryVideo() {
  emu::Machine& machine = emu::ActiveMachine();
  emu::Registers registers;
  registers.ax = emu::Word(emu::kBiosGetMode, 0);
  machine.Int10(registers);
  // Any mode but the mono one counts as colour: AX 0x5003 is mode 3 with 80 columns.
  const bool mono = emu::Low(registers.ax) == emu::kMode80Mono;
  const std::uint16_t segment = mono ? emu::kMonoSegment : emu::kColorSegment;
  return VideoState{&machine, machine.VideoMemory(segment), segment,
                    mono ? emu::kMonoStatusPort : emu::kColorStatusPort,
                    static_cast<std::int16_t>(emu::High(registers.ax))};
}

}  // namespace popwin
