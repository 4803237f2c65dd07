#include "term/signals.hpp"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstring>

namespace popwin::term {

namespace {

constexpr std::array<int, 4> kHeldSignals = {SIGINT, SIGTERM, SIGHUP, SIGWINCH};

volatile std::sig_atomic_t stopSignal = 0;
volatile std::sig_atomic_t windowChanged = 0;
volatile std::sig_atomic_t stopCount = 0;

sigset_t heldSignals;
std::array<struct sigaction, kHeldSignals.size()> previousActions{};
sigset_t previousMask;
struct sigaction previousPipeAction {};
// The mask while waiting: the one the program had, so held signals come in.
sigset_t waitMask;
// Until HoldSignals, and after ReleaseSignals, a wait keeps the mask the
// program has: nothing is held back to let in, and a signal the program
// blocks for itself stays blocked.
bool signalsHeld = false;

[[nodiscard]] const sigset_t* WaitMask() { return signalsHeld ? &waitMask : nullptr; }

void NoteSignal(int signal) {
  if (signal == SIGWINCH) {
    windowChanged = 1;
    return;
  }
  stopCount = stopCount + 1;
  if (stopSignal == 0) stopSignal = signal;
}

// ppoll lets a held signal in only when the signal is what ends the wait;
// one that comes while input is ready stays pending, and is taken here.
void TakePendingSignals() {
  const timespec now{0, 0};
  for (int signal; (signal = sigtimedwait(&heldSignals, nullptr, &now)) > 0;) NoteSignal(signal);
}

constexpr std::array<int, 6> kCrashSignals = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL, SIGQUIT};

std::array<struct sigaction, kCrashSignals.size()> previousCrashActions{};
bool crashRestoreArmed = false;
// Written before the handlers can read them; the length last, so a crash in
// between writes nothing rather than half a sequence.
std::array<char, 256> crashRestoreBytes{};
volatile std::sig_atomic_t crashRestoreLength = 0;
termios crashModes{};
volatile std::sig_atomic_t crashModesSaved = 0;

// Async-signal-safe calls only: write, tcsetattr, sigprocmask, raise.
void RestoreThenDie(int signal) {
  const auto length = static_cast<std::size_t>(crashRestoreLength);
  for (std::size_t written = 0; written < length;) {
    const ssize_t put = write(STDOUT_FILENO, crashRestoreBytes.data() + written, length - written);
    if (put <= 0) break;
    written += static_cast<std::size_t>(put);
  }
  if (crashModesSaved != 0) tcsetattr(STDIN_FILENO, TCSANOW, &crashModes);
  // SA_RESETHAND has made the action the default one again: unblocked, the
  // signal raised again ends the program here.
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
  raise(signal);
}

}  // namespace

void ArmCrashRestore(const termios* modes) {
  crashRestoreLength = 0;
  crashModesSaved = 0;
  if (modes != nullptr) {
    crashModes = *modes;
    crashModesSaved = 1;
  }
  struct sigaction action {};
  action.sa_handler = RestoreThenDie;
  // Nothing else runs while the terminal is given back.
  sigfillset(&action.sa_mask);
  action.sa_flags = static_cast<int>(SA_RESETHAND);
  for (std::size_t i = 0; i < kCrashSignals.size(); ++i) {
    sigaction(kCrashSignals[i], &action, &previousCrashActions[i]);
  }
  crashRestoreArmed = true;
}

void SetCrashRestoreBytes(std::string_view bytes) {
  crashRestoreLength = 0;
  const std::size_t length = std::min(bytes.size(), crashRestoreBytes.size());
  std::memcpy(crashRestoreBytes.data(), bytes.data(), length);
  crashRestoreLength = static_cast<std::sig_atomic_t>(length);
}

void DisarmCrashRestore() {
  if (!crashRestoreArmed) return;
  for (std::size_t i = 0; i < kCrashSignals.size(); ++i) {
    sigaction(kCrashSignals[i], &previousCrashActions[i], nullptr);
  }
  crashRestoreArmed = false;
  crashRestoreLength = 0;
  crashModesSaved = 0;
}

void HoldSignals() {
  stopSignal = 0;
  windowChanged = 0;
  stopCount = 0;
  sigemptyset(&heldSignals);
  for (const int signal : kHeldSignals) sigaddset(&heldSignals, signal);
  sigprocmask(SIG_BLOCK, &heldSignals, &previousMask);
  waitMask = previousMask;
  for (const int signal : kHeldSignals) sigdelset(&waitMask, signal);
  signalsHeld = true;

  struct sigaction action {};
  action.sa_handler = NoteSignal;
  sigfillset(&action.sa_mask);
  // No SA_RESTART: a wait must end when a signal comes in.
  action.sa_flags = 0;
  for (std::size_t i = 0; i < kHeldSignals.size(); ++i) {
    sigaction(kHeldSignals[i], &action, &previousActions[i]);
  }
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGPIPE, &ignore, &previousPipeAction);
}

void ReleaseSignals() {
  // The mask first: a signal still pending reaches our handler, not a default
  // action that would end the program before it has finished.
  sigprocmask(SIG_SETMASK, &previousMask, nullptr);
  signalsHeld = false;
  for (std::size_t i = 0; i < kHeldSignals.size(); ++i) {
    sigaction(kHeldSignals[i], &previousActions[i], nullptr);
  }
  sigaction(SIGPIPE, &previousPipeAction, nullptr);
}

int StopSignal() {
  TakePendingSignals();
  return stopSignal;
}

int StopSignalCount() {
  TakePendingSignals();
  return stopCount;
}

bool TakeWindowChange() {
  TakePendingSignals();
  const bool changed = windowChanged != 0;
  windowChanged = 0;
  return changed;
}

int StopSignalSeen() { return stopSignal; }

bool WindowChangeSeen() { return windowChanged != 0; }

bool TakeWindowChangeSeen() {
  const bool changed = windowChanged != 0;
  windowChanged = 0;
  return changed;
}

void SleepLettingSignalsIn(const timespec& until) {
  for (;;) {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    timespec left{until.tv_sec - now.tv_sec, until.tv_nsec - now.tv_nsec};
    if (left.tv_nsec < 0) {
      left.tv_nsec += 1'000'000'000;
      --left.tv_sec;
    }
    if (left.tv_sec < 0 || (left.tv_sec == 0 && left.tv_nsec == 0)) return;
    // The wait's mask lets the held signals in while it lasts, as the wait
    // for input does; one that comes ends it early with EINTR.
    if (ppoll(nullptr, 0, &left, WaitMask()) == 0 || stopSignal != 0) return;
  }
}

bool WaitForInputOrSignal(int fd) {
  pollfd input{fd, POLLIN, 0};
  // Signals are let in only inside ppoll, atomically: one that arrives after
  // the flags were read still ends this wait.
  const int ready = ppoll(&input, fd < 0 ? 0 : 1, nullptr, WaitMask());
  TakePendingSignals();
  // A terminal that hung up stays "ready" for ever; what it still holds is
  // typing for a screen no one sees any more.
  return ready <= 0 || (input.revents & (POLLHUP | POLLERR | POLLNVAL)) == 0;
}

bool WaitForOutputRoomOrSignal(int fd) {
  pollfd output{fd, POLLOUT, 0};
  const int ready = ppoll(&output, 1, nullptr, WaitMask());
  TakePendingSignals();
  return ready <= 0 || (output.revents & (POLLHUP | POLLERR | POLLNVAL)) == 0;
}

}  // namespace popwin::term
