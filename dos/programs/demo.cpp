// POPDEMO: the demonstration program on a PC. The windows are written into
// the adapter's video memory at its own pace, and the lines come from
// standard input, typed or redirected from a file (POPDEMO < KEYS.TXT);
// the run ends at END or at the end of the input, with the windows left on
// the screen.
#include "demo/demo.hpp"
#include "dos/programs/console_cursor.hpp"
#include "dos/programs/input_keys.hpp"
#include "popwin/screen/display.hpp"

int main(int, char**) {
  popwin::Display& display = popwin::CurrentDisplay();
  display.machine.UseAdapter();
  popwin::dos::InputKeys keys(popwin::dos::ShowConsoleCursor, &display);
  display.machine.SetKeySource(keys.Source());
  popwin::demo::RunDemo();
  display.machine.SetKeySource(popwin::emu::KeySource{});
  // Where the console stopped, DOS goes on.
  popwin::dos::ShowConsoleCursor(&display);
  return 0;
}
