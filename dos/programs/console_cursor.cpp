#include "dos/programs/console_cursor.hpp"

#include <cstdint>

#include "popwin/machine.hpp"
#include "popwin/screen/console.hpp"

namespace popwin::dos {

void ShowConsoleCursor(void* display) {
  const ConsolePosition cursor = ConsoleCursor(*static_cast<const Display*>(display));
  std::uint16_t ax = 0x0200;  // set the cursor of page 0 (BH) to DH, DL
  std::uint16_t bx = 0;
  std::uint16_t cx = 0;
  auto dx = static_cast<std::uint16_t>(((cursor.row - 1) << 8) | (cursor.col - 1));
  pc::Ports::VideoInterrupt(ax, bx, cx, dx);
}

}  // namespace popwin::dos
