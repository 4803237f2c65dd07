// The live terminal front-end on ncursesw: shows the emulated screen at the
// terminal's top-left and feeds the console the keys typed. It only reads
// video memory and the console cursor, and only supplies keys.
#pragma once

#include "popwin/emu/keys.hpp"
#include "popwin/emu/retrace_clock.hpp"
#include "popwin/screen/display.hpp"

namespace popwin::term {

// Takes over the terminal on standard input and output: UTF-8 output in any
// locale, colours as deep as the terminal offers, and the machine's key
// source and the runtime-error handler set to the terminal's. False, with
// nothing changed, when TERM names no terminal the description database has.
[[nodiscard]] bool StartTerminal(Display& display);

// While `clock` paces the status port, presents the display's screen
// once a frame from the clock's frame observer: only the cells that changed,
// without calling a primitive, so a growing window or a long text shows as
// it is written. Each frame also follows a resize and looks for a stop
// signal; a stop turns the pace off on its machine, since nothing can
// end the primitive the frame falls in, so the program runs on unpaced to its
// next key request, which ends it. Until FinishTerminal.
void PresentFrames(emu::RetraceClock& clock);

// Whether an interrupt, termination or hang-up has stopped the run, looking
// for one that came in meanwhile. Once stopped, every key request gets
// EndOfInput.
[[nodiscard]] bool TerminalStopped();

// Presents the screen and waits for the next key the console knows (a typed
// character, Enter, Escape, Backspace or the left arrow); EndOfInput once the
// run is stopped or the terminal went away.
[[nodiscard]] emu::Key WaitForKey();

// Shows the last screen, gives the terminal back as it was, then prints the
// final screen into it. Returns the exit status: 0, or 128 plus the signal
// that ended the run (130 for Ctrl-C, 143 for SIGTERM, 129 for SIGHUP or a
// terminal that went away).
[[nodiscard]] int FinishTerminal();

}  // namespace popwin::term
