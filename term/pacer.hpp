// The wall clock that a live display follows the emulated clock with, and
// the pacer that keeps the two in step: the only place the front-end looks
// at real time.
#pragma once

#include <chrono>

#include "popwin/emu/retrace_clock.hpp"

namespace popwin::term {

// A clock that never goes back, from any fixed origin, and a sleep until a
// time on it.
struct WallClock {
  std::chrono::nanoseconds (*now)(void* context) = nullptr;
  void (*sleepUntil)(void* context, std::chrono::nanoseconds time) = nullptr;
  void* context = nullptr;
};

// The monotonic clock of the system, slept on to an absolute time, so that
// the time spent between sleeps does not add up; the front-end's held
// signals come in during a sleep (see SleepLettingSignalsIn).
[[nodiscard]] WallClock MonotonicClock();

// How far the emulated time may fall behind the wall clock before it is
// moved on: a little more than a frame of either adapter.
inline constexpr std::chrono::milliseconds kMaxLag{25};

// How long in emulated time a run that shows nothing new goes on without a
// wait: its frames are not slept for one by one, but it still waits this
// often, so that its time does not run far ahead of the wall clock's and a
// resize or a stop that comes meanwhile is taken.
inline constexpr std::chrono::milliseconds kMaxLead{100};

// Keeps an emulated clock in step with a wall clock from the moment it is
// made: emulated time t is wall time t plus a fixed offset.
class FramePacer {
 public:
  FramePacer(emu::RetraceClock& clock, WallClock wall);

  // Where a frame is shown, and before the program waits for a key: while
  // the emulated time is ahead, sleeps until the wall clock reaches it; when
  // it is more than kMaxLag behind (a slow terminal, a loaded machine), moves
  // it on to the wall clock's at once, so the frames in between are dropped
  // rather than shown late, and the run never drifts.
  void KeepPace();

  // Whether a frame that shows nothing new may pass without KeepPace: its
  // time is then slept away by the next frame that changes something. True
  // until kMaxLead of emulated time has passed since the last KeepPace or
  // Resume; reads no clock.
  [[nodiscard]] bool MayPassUnwaited() const { return clock_.Now() - keptAt_ < kMaxLead; }

  // After a wait for a key: the beam ran on in real time meanwhile, so the
  // emulated time moves on to the wall clock's.
  void Resume();

  // How often KeepPace slept, and how often it moved the time on.
  [[nodiscard]] long Sleeps() const { return sleeps_; }
  [[nodiscard]] long CatchUps() const { return catchUps_; }

 private:
  emu::RetraceClock& clock_;
  WallClock wall_;
  std::chrono::nanoseconds offset_;  // wall time minus emulated time
  std::chrono::nanoseconds keptAt_;  // the emulated time of the last wait
  long sleeps_ = 0;
  long catchUps_ = 0;
};

}  // namespace popwin::term
