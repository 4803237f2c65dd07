// POPDESK: the desk on a PC, keyboard only. Its windows are written into the
// adapter's video memory at its own pace, and the keys come from standard
// input, typed at the console (the arrows, Tab, the F keys and Alt with a
// letter as their BIOS words) or redirected from a file; it ends when the
// desk is quit or the input has ended, with the desk left on the screen.
#include "desk/desk.hpp"
#include "dos/programs/console_cursor.hpp"
#include "dos/programs/input_keys.hpp"
#include "popwin/screen/display.hpp"

int main(int, char**) {
  popwin::Display& display = popwin::CurrentDisplay();
  display.machine.UseAdapter();
  popwin::dos::InputKeys keys(popwin::dos::ShowConsoleCursor, &display);
  display.machine.SetKeySource(keys.Source());
  popwin::desk::RunDesk();
  display.machine.SetKeySource(popwin::emu::KeySource{});
  // Where the console stopped, DOS goes on.
  popwin::dos::ShowConsoleCursor(&display);
  return 0;
}
