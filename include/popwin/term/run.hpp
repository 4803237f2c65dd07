// Runs a program on the emulated screen, shown live in the terminal when
// there is one, headless otherwise.
#pragma once

#include <cstdio>

#include "popwin/emu/retrace_clock.hpp"

namespace popwin::term {

using Program = void (&)();

// Live when standard input and output are terminals and TERM names one the
// description database knows; headless otherwise, with one line on standard
// error that says why when standard input is a terminal. A live run has the
// display at `pace`, at one cell a displayed line in emulated time, its
// frames shown as the wall clock reaches them; the processor sleeps between
// frames. A headless one is never paced, since no one watches it. Returns
// the exit status: 0 when the program returns, 128 plus the signal that
// ended the run, kFileStatus for a headless run whose input or output failed
// (see RunHeadless). A runtime error gives the terminal back and shows the final
// screen before its report and exit; a crash signal gives the terminal back
// before the program ends by it.
[[nodiscard]] int RunProgram(Program program, emu::Pace pace = emu::kDefaultPace);

// The status of a headless run whose input could not be read or whose final
// screen could not be written, and of a failed close of standard output.
inline constexpr int kFileStatus = 1;

// The headless run: keys typed from `inputFd` line by line, then the final
// screen written to `output` as text rows, without a single escape sequence.
// The end of input ends the program's key reads; the status is 0. SIGINT,
// SIGTERM or SIGHUP end the input at the next key read, unfinished line and
// all; the screen is still written and the status is 128 plus the signal. A
// runtime error writes the screen too before its report on standard error.
// A read of the input that fails ends it as its end would, and a write of
// the screen that fails (a full disk) is checked through the flush: each
// gives one line on standard error ("popwin: write error: No space left on
// device") and the status kFileStatus, unless a signal's is due.
[[nodiscard]] int RunHeadless(Program program, int inputFd, std::FILE* output);

// Closes standard output at the program's end and returns `status`, or
// kFileStatus with one line on standard error when the close fails and
// `status` was 0: `return CloseStandardOutput(RunProgram(...));`.
[[nodiscard]] int CloseStandardOutput(int status);

}  // namespace popwin::term
