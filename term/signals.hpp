// The signals the live terminal answers. Interrupt, termination and hang-up
// end the run; a window change resizes. They are held back except while the
// front-end waits for input, so none slips in between looking at the flags
// and starting to wait.
#pragma once

namespace popwin::term {

// Installs the handlers and holds the signals back. Before the terminal is
// set up, so that the curses library leaves them to us.
void HoldSignals();

// Puts the previous handlers and signal mask back.
void ReleaseSignals();

// The first of SIGINT, SIGTERM and SIGHUP that arrived, or 0.
[[nodiscard]] int StopSignal();

// Whether the window changed size since the last call.
[[nodiscard]] bool TakeWindowChange();

// Waits until `fd` has input, or only for a signal when fd is negative; any
// held signal that arrives ends the wait. False when the input is gone (hung
// up or closed) and nothing is left to read.
[[nodiscard]] bool WaitForInputOrSignal(int fd);

}  // namespace popwin::term
