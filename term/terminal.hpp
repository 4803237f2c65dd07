// The live terminal front-end on ncursesw: shows the emulated screen at the
// terminal's top-left and feeds the console the keys typed. It only reads
// video memory and the console cursor, and only supplies keys.
#pragma once

#include <string_view>

#include "popwin/emu/keys.hpp"
#include "popwin/screen/display.hpp"
#include "term/pacer.hpp"

namespace popwin::term {

// Takes over the terminal on standard input and output: UTF-8 output in any
// locale, colours as deep as the terminal offers (24-bit when COLORTERM is
// truecolor or 24bit and the description database has the direct-colour
// form of TERM's terminal), and the machine's key source and the
// runtime-error handler set to the terminal's; a crash signal gives the
// terminal back before it ends the program. False, with nothing changed,
// when TERM names no terminal the description database has.
[[nodiscard]] bool StartTerminal(Display& display);

// A frame of a live run (see LiveDisplay): follows a resize, then presents
// the cells that changed, without calling a primitive.
void PresentFrame();

// Until called again with null, every wait for a key first lets `pacer`
// keep the pace (the frames written before the wait are shown in real time)
// and afterwards resumes it, since the beam runs in real time while a person
// types.
void PaceKeyWaits(FramePacer* pacer);

// One line shown outside the emulated screen while the terminal is live:
// below it when the terminal has a row more, beside its last row when it has
// the columns, and over the right end of its last row in reverse video only
// when it has neither. Empty takes it away.
void ShowNotice(std::string_view notice);

// Whether an interrupt, termination or hang-up has stopped the run, looking
// for one that came in meanwhile. Once stopped, every key request gets
// EndOfInput.
[[nodiscard]] bool TerminalStopped();

// Presents the screen and waits for the next key the PC keyboard has (see
// KeyOfCurses); EndOfInput once the run is stopped or the terminal went away.
[[nodiscard]] emu::Key WaitForKey();

// Shows the last screen, gives the terminal back as it was, then prints the
// final screen into it. Returns the exit status: 0, or 128 plus the signal
// that ended the run (130 for Ctrl-C, 143 for SIGTERM, 129 for SIGHUP or a
// terminal that went away).
[[nodiscard]] int FinishTerminal();

}  // namespace popwin::term
