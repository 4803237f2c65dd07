// The terminal's keys: the key source it gives the machine, which brings the
// screen up to date whenever the program asks for a key, and the stops.
#include <curses.h>
#include <unistd.h>

#include <csignal>
#include <optional>

#include "term/key_words.hpp"
#include "term/mouse.hpp"
#include "term/signals.hpp"
#include "term/terminal.hpp"

namespace popwin::term {

namespace {

constexpr wint_t kCtrlC = 0x03;

// A mouse report comes in among the keys, after an Escape, and is read
// there.
std::optional<emu::Key> KeyOfInput(int kind, wint_t code) {
  if (kind == OK && code == 0x1B) return KeyAfterEscape();
  return KeyOfCurses(kind, code);
}

}  // namespace

void Terminal::Stop(int status) {
  stopped_ = true;
  status_ = status;
}

bool Terminal::Stopped() {
  if (!stopped_) {
    if (const int signal = StopSignal(); signal != 0) Stop(128 + signal);
  }
  return stopped_;
}

bool Terminal::StoppedMeanwhile() {
  if (!stopped_) {
    if (const int signal = StopSignalSeen(); signal != 0) Stop(128 + signal);
  }
  return stopped_;
}

// The console asks for a key: this is when the screen is brought up to date,
// and then the wait for the keyboard begins.
emu::Key Terminal::NextKey() {
  if (pending_) {
    const emu::Key key = *pending_;
    pending_.reset();
    return key;
  }
  // What was written before the wait is shown at its pace; the typing then
  // takes real time.
  bool keepPace = pacer_ != nullptr;
  for (;;) {
    // The held signals are looked at once a turn, here: each look is a
    // system call, and a present comes at every key.
    if (Stopped()) return emu::Key::Of(emu::Key::Kind::EndOfInput);
    if (keepPace) {
      keepPace = false;
      pacer_->KeepPace();
      if (StoppedMeanwhile()) continue;
    }
    if (TakeWindowChangeSeen()) FollowTerminalSize();
    if (tooSmall_) {
      // Keys wait in the terminal until the emulated screen can be seen.
      if (!WaitForInputOrSignal(-1)) Stop(128 + SIGHUP);
      continue;
    }
    Present();
    std::optional<emu::Key> key;
    if (MouseReportUnderway()) {
      // The rest of a mouse report the terminal sent in pieces comes before
      // any key.
      key = ReadOnInMouseReport();
      if (!key && MouseReportUnderway() && !WaitForInputOrSignal(STDIN_FILENO)) {
        Stop(128 + SIGHUP);
      }
    } else {
      wint_t code = 0;
      const int kind = get_wch(&code);
      if (kind == ERR) {
        if (!WaitForInputOrSignal(STDIN_FILENO)) Stop(128 + SIGHUP);
        continue;
      }
      if (kind == KEY_CODE_YES && code == KEY_RESIZE) {
        FollowTerminalSize();
        continue;
      }
      if (kind == OK && code == kCtrlC) {
        Stop(128 + SIGINT);
        continue;
      }
      key = KeyOfInput(kind, code);
    }
    if (key) {
      if (pacer_ != nullptr) pacer_->Resume();
      return *key;
    }
  }
}

// Whether a key is there for the keyboard status, without waiting. A
// program that polls the keyboard expects to be seen meanwhile, so the screen
// is brought up to date first; a stop makes the key request answer at once.
bool Terminal::KeyReady() {
  if (pending_ || Stopped()) return true;
  // A program that polls spends real time: the beam runs on in it.
  if (pacer_ != nullptr) {
    pacer_->KeepPace();
    pacer_->Resume();
  }
  if (TakeWindowChange()) FollowTerminalSize();
  // Keys wait in the terminal until the emulated screen can be seen.
  if (tooSmall_) return false;
  Present();
  for (;;) {
    if (MouseReportUnderway()) {
      pending_ = ReadOnInMouseReport();
      if (pending_) return true;
      if (MouseReportUnderway()) return false;
      continue;
    }
    wint_t code = 0;
    const int kind = get_wch(&code);
    if (kind == ERR) return false;
    if (kind == KEY_CODE_YES && code == KEY_RESIZE) {
      FollowTerminalSize();
      if (tooSmall_) return false;
      continue;
    }
    if (kind == OK && code == kCtrlC) {
      Stop(128 + SIGINT);
      return true;
    }
    pending_ = KeyOfInput(kind, code);
    if (pending_) return true;
  }
}

emu::Key Terminal::NextKeyOf(void* context) { return static_cast<Terminal*>(context)->NextKey(); }

bool Terminal::KeyReadyOf(void* context) { return static_cast<Terminal*>(context)->KeyReady(); }

}  // namespace popwin::term
