// The live terminal front-end on ncursesw: shows the emulated screen at the
// terminal's top-left and feeds the console the keys typed. It only reads
// video memory and the console cursor, and only supplies keys.
#pragma once

namespace popwin::term {

// Takes over the terminal on standard input and output: UTF-8 output in any
// locale, colours as deep as the terminal offers, and the machine's key
// source and the runtime-error handler set to the terminal's. False, with
// nothing changed, when TERM names no terminal the description database has.
[[nodiscard]] bool StartTerminal();

// Shows the last screen, gives the terminal back as it was, then prints the
// final screen into it. Returns the exit status: 0, or 128 plus the signal
// that ended the run (130 for Ctrl-C, 143 for SIGTERM, 129 for SIGHUP or a
// terminal that went away).
[[nodiscard]] int FinishTerminal();

}  // namespace popwin::term
