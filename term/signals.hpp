// The signals the live terminal answers. Interrupt, termination and hang-up
// end the run; a window change resizes. They are held back except while the
// front-end waits for input, so none slips in between looking at the flags
// and starting to wait. A crash gives the terminal back before it ends the
// program.
#pragma once

#include <termios.h>
#include <time.h>

#include <string_view>

namespace popwin::term {

// Installs the handlers and holds the signals back. Before the terminal is
// set up, so that the curses library leaves them to us. SIGPIPE is ignored
// meanwhile: a write to a terminal that is gone fails with EPIPE and the run
// ends as for a hang-up, with the terminal given back, rather than being
// killed in the middle of a frame.
void HoldSignals();

// Puts the previous handlers and signal mask back.
void ReleaseSignals();

// The first of SIGINT, SIGTERM and SIGHUP that arrived, or 0.
[[nodiscard]] int StopSignal();

// How many stop signals arrived since HoldSignals, the first included.
[[nodiscard]] int StopSignalCount();

// Whether the window changed size since the last call.
[[nodiscard]] bool TakeWindowChange();

// The same two as the last look at the held signals left them (either
// function above, a wait, a sleep), without looking again: each look is a
// system call, and a caller that has just looked need not look twice.
[[nodiscard]] int StopSignalSeen();
[[nodiscard]] bool TakeWindowChangeSeen();
// Whether a window change seen is still to be taken, leaving it there.
[[nodiscard]] bool WindowChangeSeen();

// Sleeps until `until` on the monotonic clock with the held signals let in:
// each that comes is noted as a look would note it, and a stop ends the sleep.
void SleepLettingSignalsIn(const timespec& until);

// Until DisarmCrashRestore, SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL and
// SIGQUIT first give the terminal back: the bytes of SetCrashRestoreBytes go
// to standard output and `modes` (when not null) become standard input's
// terminal modes again. Then the signal ends the program by its default
// action, so the status (128 plus the signal) and any core dump are what the
// user expects. The handler makes async-signal-safe calls only.
void ArmCrashRestore(const termios* modes);
// The escape sequences that leave the full-screen mode, show the cursor and
// reset the attributes, worked out ahead; cut at 256 bytes.
void SetCrashRestoreBytes(std::string_view bytes);
// Puts the crash signals' previous actions back.
void DisarmCrashRestore();

// Waits until `fd` has input, or only for a signal when fd is negative; any
// held signal that arrives ends the wait. False when the input is gone (hung
// up or closed) and nothing is left to read.
[[nodiscard]] bool WaitForInputOrSignal(int fd);

// Waits until `fd` takes more output (set non-blocking by whoever shares it,
// the terminal has no room), or for a held signal. False when it is gone.
[[nodiscard]] bool WaitForOutputRoomOrSignal(int fd);

}  // namespace popwin::term
