// The BIOS scroll service as the screen layer offers it: the window layer
// scrolls an interior through here and never packs registers itself.
#pragma once

#include <cstdint>

#include "popwin/emu/registers.hpp"
#include "popwin/screen/display.hpp"

namespace popwin {

// Interrupt 0x10 with AH 0x06: moves the rows of the 0-based rectangle
// top..bottom, left..right up by `lines` and blanks those that come free in
// `attr`; 0 lines blanks the whole rectangle. The machine clips the
// rectangle to the screen, so nothing outside it is reached.
void ScrollUp(Display& display, std::uint8_t lines, std::uint8_t attr, std::uint8_t top,
              std::uint8_t left, std::uint8_t bottom, std::uint8_t right);

// The same scroll made again and again: the registers are packed once, and
// each call of `On` is the BIOS call ScrollUp makes with those arguments.
class ScrollRequest {
 public:
  ScrollRequest(std::uint8_t lines, std::uint8_t attr, std::uint8_t top, std::uint8_t left,
                std::uint8_t bottom, std::uint8_t right) {
    registers_.ax = emu::Word(emu::kBiosScrollUp, lines);
    registers_.bx = emu::Word(attr, 0);
    registers_.cx = emu::Word(top, left);
    registers_.dx = emu::Word(bottom, right);
  }
  // A copy of the registers goes to the BIOS, which may write into them.
  void On(Display& display) const {
    emu::Registers registers = registers_;
    display.machine.Int10(registers);
  }

 private:
  emu::Registers registers_;
};
inline void ScrollUp(std::uint8_t lines, std::uint8_t attr, std::uint8_t top, std::uint8_t left,
                     std::uint8_t bottom, std::uint8_t right) {
  ScrollUp(CurrentDisplay(), lines, attr, top, left, bottom, right);
}

}  // namespace popwin
