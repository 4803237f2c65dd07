#include "screen/video.hpp"

namespace popwin {

VideoState QueryVideo() {
  emu::Machine& machine = emu::ActiveMachine();
  emu::Registers registers;
  registers.ax = emu::Word(emu::kBiosGetMode, 0);
  machine.Int10(registers);
  const bool mono = emu::Low(registers.ax) == emu::kMode80Mono;
  return VideoState{mono ? emu::kMonoSegment : emu::kColorSegment,
                    mono ? emu::kMonoStatusPort : emu::kColorStatusPort,
                    static_cast<std::int16_t>(emu::High(registers.ax))};
}

void RetraceWait(const VideoState& video) {
  emu::Machine& machine = emu::ActiveMachine();
  while ((machine.ReadPort(video.statusPort) & emu::kRetraceBit) != 0) {
  }
  while ((machine.ReadPort(video.statusPort) & emu::kRetraceBit) == 0) {
  }
}

bool CellOnScreen(const VideoState& video, std::uint16_t offset) {
  return emu::ActiveMachine().OnScreen(video.segment, offset);
}

std::uint16_t ReadCell(const VideoState& video, std::uint16_t offset) {
  const emu::Machine& machine = emu::ActiveMachine();
  return emu::Word(machine.ReadByte(video.segment, OffsetPlus(offset, 1)),
                   machine.ReadByte(video.segment, offset));
}

void WriteCell(const VideoState& video, std::uint16_t offset, std::uint16_t cell) {
  WriteCharByte(video, offset, emu::Low(cell));
  WriteAttrByte(video, offset, emu::High(cell));
}

void WriteCharByte(const VideoState& video, std::uint16_t offset, std::uint8_t code) {
  emu::ActiveMachine().WriteByte(video.segment, offset, code);
}

void WriteAttrByte(const VideoState& video, std::uint16_t offset, std::uint8_t attr) {
  emu::ActiveMachine().WriteByte(video.segment, OffsetPlus(offset, 1), attr);
}

}  // namespace popwin
