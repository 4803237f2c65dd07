// POPDEMO: the demonstration program on a PC. The windows are written into
// the adapter's video memory at its own pace, and the lines come from
// standard input, typed or redirected from a file (POPDEMO < KEYS.TXT);
// the run ends at END or at the end of the input, with the windows left on
// the screen.
#include "demo/demo.hpp"
#include "dos/machine/pc_ports.hpp"
#include "dos/programs/input_keys.hpp"
#include "popwin/screen/console.hpp"

namespace {

// The BIOS cursor goes where the console's cursor is before every key, so a
// person sees where typing goes. Straight to the BIOS: the call is the
// program's, not one of the library's.
void ShowConsoleCursor(void* context) {
  const popwin::ConsolePosition cursor =
      popwin::ConsoleCursor(*static_cast<const popwin::Display*>(context));
  std::uint16_t ax = 0x0200;
  std::uint16_t bx = 0;
  std::uint16_t cx = 0;
  auto dx = static_cast<std::uint16_t>(((cursor.row - 1) << 8) | (cursor.col - 1));
  popwin::pc::VideoInterrupt(ax, bx, cx, dx);
}

}  // namespace

int main(int, char**) {
  popwin::Display& display = popwin::CurrentDisplay();
  popwin::dos::InputKeys keys(ShowConsoleCursor, &display);
  display.machine.SetKeySource(keys.Source());
  popwin::demo::RunDemo();
  display.machine.SetKeySource(popwin::emu::KeySource{});
  return 0;
}
