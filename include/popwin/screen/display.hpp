// What the screen layer remembers between calls: the emulated machine that
// the primitives and the console write to, and the console's cursor. The
// primitives act on the current display, which a session chooses.
#pragma once

#include "popwin/emu/machine.hpp"

namespace popwin {

struct Display {
  emu::Machine machine;
  // The console's cursor as a cell number from the top-left corner; one past
  // the last cell means output has run off the bottom of the screen.
  int consoleCursorCell = 0;

  // A fresh machine in mode 3 with a blank screen and nothing installed, and
  // the console's cursor at row 1, column 1.
  void Reset();
};

namespace detail {
extern Display builtInDisplay;
// Never null, so that finding the machine costs one load.
inline constinit Display* currentDisplay = &builtInDisplay;
}  // namespace detail

[[nodiscard]] inline Display& CurrentDisplay() { return *detail::currentDisplay; }
// The machine every primitive and the console talk to.
[[nodiscard]] inline emu::Machine& CurrentMachine() { return detail::currentDisplay->machine; }

// Makes `display` current; null goes back to the built-in one. Sessions call
// it; a program that uses only the screen layer may too.
void UseDisplay(Display* display);

}  // namespace popwin
