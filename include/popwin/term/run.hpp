// Runs a program on the emulated screen, shown live in the terminal when
// there is one, headless otherwise.
#pragma once

#include <cstdio>

#include "popwin/emu/retrace_clock.hpp"

namespace popwin::term {

using Program = void (&)();

// Live when standard input and output are terminals and TERM names one the
// description database knows; headless otherwise. A live run has the display
// at `pace` on the real clock, its frames presented as they pass; a headless
// one is never paced, since no one watches it. Returns the exit status: 0
// when the program returns, 128 plus the signal that ended a live run. A
// runtime error gives the terminal back and shows the final screen before
// its report and exit.
[[nodiscard]] int RunProgram(Program program, emu::Pace pace = emu::Pace::Off);

// The headless run: keys typed from `inputFd` line by line, then the final
// screen written to `output` as text rows, without a single escape sequence.
// The end of input ends the program's key reads; the status is 0. A runtime
// error writes the screen too before its report on standard error.
[[nodiscard]] int RunHeadless(Program program, int inputFd, std::FILE* output);

}  // namespace popwin::term
