// SCRDUMP FILE: writes what the screen holds to FILE, for the tests to read
// back after a program has ended: the 2000 cell words of the 80x25 colour
// screen at B800:0000, character and attribute, then the BIOS cursor's
// column and row, one byte each.
#include <array>
#include <cstdint>

#include "dos/machine/pc_ports.hpp"
#include "dos/runtime/dos.hpp"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  static std::array<std::uint16_t, 2001> dump;
  popwin::pc::RealModePorts::CopyWordsIn(0xB800, 0, dump.data(), 2000);
  std::uint16_t ax = 0x0300;  // read the cursor of page 0: DH row, DL column
  std::uint16_t bx = 0;
  std::uint16_t cx = 0;
  std::uint16_t dx = 0;
  popwin::pc::RealModePorts::VideoInterrupt(ax, bx, cx, dx);
  dump[2000] = dx;
  const popwin::dos::Result file = popwin::dos::Create(argv[1]);
  if (file.failed) return 1;
  const popwin::dos::Result written =
      popwin::dos::Write(file.value, dump.data(), static_cast<std::uint16_t>(sizeof dump));
  const bool closed = popwin::dos::Close(file.value);
  return !written.failed && written.value == sizeof dump && closed ? 0 : 1;
}
