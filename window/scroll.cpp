#include "common/checked.hpp"
#include "screen/emu/machine.hpp"
#include "window/select.hpp"
#include "window/window.hpp"

namespace popwin {

namespace {

constexpr std::uint8_t kScrollOneLine = 1;

bool FitsByte(std::int16_t v) { return v >= 0 && v <= 0xFF; }

// Scrolls the interior up one row through the BIOS. The registers hold
// bytes, so the attribute's low byte goes to BH as it is; an interior whose
// 0-based corners do not fit in bytes, or that is empty, is not scrolled,
// which keeps the request from ever reaching rows outside the window.
void ScrollInterior(std::int16_t win) {
  const std::int16_t top = winRow[win];
  const std::int16_t left = winCol[win];
  const std::int16_t bottom = Sub16(Add16(winRow[win], winHeight[win]), 3);
  const std::int16_t right = Sub16(Add16(winCol[win], winWidth[win]), 3);
  if (!FitsByte(top) || !FitsByte(left) || !FitsByte(bottom) || !FitsByte(right)) return;
  if (bottom < top || right < left) return;
  emu::Registers registers;
  registers.ax = emu::Word(emu::kBiosScrollUp, kScrollOneLine);
  registers.bx = emu::Word(LowByte(winAttr[win]), 0);
  registers.cx = emu::Word(LowByte(top), LowByte(left));
  registers.dx = emu::Word(LowByte(bottom), LowByte(right));
  emu::ActiveMachine().Int10(registers);
}

}  // namespace

void WindowNewLine(std::int16_t& win) {
  SelectWindow(win);
  winCursorCol[win] = 1;
  // Level 0 stands for no window: its cursor column is reset and nothing
  // else happens, so the screen stays as it is.
  if (windowCount == 0) return;
  if (winCursorRow[win] < Sub16(winHeight[win], 2)) {
    winCursorRow[win] = Add16(winCursorRow[win], 1);
    return;
  }
  ScrollInterior(win);
}

}  // namespace popwin
