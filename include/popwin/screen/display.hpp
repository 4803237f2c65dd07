// What the screen layer acts on: a machine whose screen the primitives and
// the console write to, and the console's cursor. Every operation takes its
// display explicitly; the forms that name none act on the current session's,
// which the session keeps (popwin/window/session.hpp).
#pragma once

#include <cstdint>

#include "popwin/machine.hpp"

namespace popwin {

struct Display {
  Machine machine;
  // The console's cursor as a cell number from the top-left corner; one past
  // the last cell means output has run off the bottom of the screen.
  int consoleCursorCell = 0;

  // A fresh machine in mode 3 with a blank screen and nothing installed, and
  // the console's cursor at row 1, column 1.
  void Reset();
};

// The current session's display: what every operation that names no display
// acts on.
[[nodiscard]] Display& CurrentDisplay();
// The machine of the current session's display.
[[nodiscard]] inline Machine& CurrentMachine() { return CurrentDisplay().machine; }

// The size of the screen in its widest modes, for what is laid out before a
// screen is asked: every mode has this many rows, and none more columns.
inline constexpr std::int16_t kTextRows = emu::kScreenRows;
inline constexpr std::int16_t kTextColumns = emu::kMaxColumns;

// The screen's mode, rows and columns, as the machine holds them: no BIOS
// call is made, so a trace of the BIOS shows only the primitives' own.
[[nodiscard]] std::uint8_t ScreenMode(const Display& display);
[[nodiscard]] std::int16_t ScreenRows(const Display& display);
[[nodiscard]] std::int16_t ScreenColumns(const Display& display);

// Sets the display's video mode (1, 3 or 7) as the BIOS does: the screen is
// cleared to blanks. Another mode stops with code 5.
void SetScreenMode(Display& display, std::uint8_t mode);

}  // namespace popwin
