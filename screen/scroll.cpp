#include "popwin/screen/scroll.hpp"

#include "popwin/emu/registers.hpp"

namespace popwin {

void ScrollUp(Display& display, std::uint8_t lines, std::uint8_t attr, std::uint8_t top,
              std::uint8_t left, std::uint8_t bottom, std::uint8_t right) {
  emu::Registers registers;
  registers.ax = emu::Word(emu::kBiosScrollUp, lines);
  registers.bx = emu::Word(attr, 0);
  registers.cx = emu::Word(top, left);
  registers.dx = emu::Word(bottom, right);
  display.machine.Int10(registers);
}

}  // namespace popwin
