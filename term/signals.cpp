#include "term/signals.hpp"

#include <poll.h>

#include <array>
#include <csignal>

namespace popwin::term {

namespace {

constexpr std::array<int, 4> kHeldSignals = {SIGINT, SIGTERM, SIGHUP, SIGWINCH};

volatile std::sig_atomic_t stopSignal = 0;
volatile std::sig_atomic_t windowChanged = 0;

sigset_t heldSignals;
std::array<struct sigaction, kHeldSignals.size()> previousActions{};
sigset_t previousMask;
// The mask while waiting: the one the program had, so held signals come in.
sigset_t waitMask;

void NoteSignal(int signal) {
  if (signal == SIGWINCH) {
    windowChanged = 1;
  } else if (stopSignal == 0) {
    stopSignal = signal;
  }
}

// ppoll lets a held signal in only when the signal is what ends the wait;
// one that comes while input is ready stays pending, and is taken here.
void TakePendingSignals() {
  const timespec now{0, 0};
  for (int signal; (signal = sigtimedwait(&heldSignals, nullptr, &now)) > 0;) NoteSignal(signal);
}

}  // namespace

void HoldSignals() {
  stopSignal = 0;
  windowChanged = 0;
  sigemptyset(&heldSignals);
  for (const int signal : kHeldSignals) sigaddset(&heldSignals, signal);
  sigprocmask(SIG_BLOCK, &heldSignals, &previousMask);
  waitMask = previousMask;
  for (const int signal : kHeldSignals) sigdelset(&waitMask, signal);

  struct sigaction action {};
  action.sa_handler = NoteSignal;
  sigfillset(&action.sa_mask);
  // No SA_RESTART: a wait must end when a signal comes in.
  action.sa_flags = 0;
  for (std::size_t i = 0; i < kHeldSignals.size(); ++i) {
    sigaction(kHeldSignals[i], &action, &previousActions[i]);
  }
}

void ReleaseSignals() {
  // The mask first: a signal still pending reaches our handler, not a default
  // action that would end the program before it has finished.
  sigprocmask(SIG_SETMASK, &previousMask, nullptr);
  for (std::size_t i = 0; i < kHeldSignals.size(); ++i) {
    sigaction(kHeldSignals[i], &previousActions[i], nullptr);
  }
}

int StopSignal() {
  TakePendingSignals();
  return stopSignal;
}

bool TakeWindowChange() {
  TakePendingSignals();
  const bool changed = windowChanged != 0;
  windowChanged = 0;
  return changed;
}

bool WaitForInputOrSignal(int fd) {
  pollfd input{fd, POLLIN, 0};
  // Signals are let in only inside ppoll, atomically: one that arrives after
  // the flags were read still ends this wait.
  const int ready = ppoll(&input, fd < 0 ? 0 : 1, nullptr, &waitMask);
  TakePendingSignals();
  // A terminal that hung up stays "ready" for ever; what it still holds is
  // typing for a screen no one sees any more.
  return ready <= 0 || (input.revents & (POLLHUP | POLLERR | POLLNVAL)) == 0;
}

}  // namespace popwin::term
