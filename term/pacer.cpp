#include "term/pacer.hpp"

#include <time.h>

#include "term/signals.hpp"

namespace popwin::term {

namespace {

std::chrono::nanoseconds MonotonicNow(void* /*context*/) {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

void SleepUntilMonotonic(void* /*context*/, std::chrono::nanoseconds time) {
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(time);
  const timespec until{static_cast<time_t>(seconds.count()),
                       static_cast<long>((time - seconds).count())};
  // The signals that come meanwhile are taken as they come, so the frame
  // after the sleep need not look for them again; a stop ends it early.
  SleepLettingSignalsIn(until);
}

}  // namespace

WallClock MonotonicClock() { return WallClock{MonotonicNow, SleepUntilMonotonic, nullptr}; }

FramePacer::FramePacer(emu::RetraceClock& clock, WallClock wall)
    : clock_(clock),
      wall_(wall),
      offset_(wall.now(wall.context) - clock.Now()),
      keptAt_(clock.Now()) {}

void FramePacer::KeepPace() {
  const std::chrono::nanoseconds due = clock_.Now() + offset_;
  const std::chrono::nanoseconds now = wall_.now(wall_.context);
  if (now < due) {
    ++sleeps_;
    wall_.sleepUntil(wall_.context, due);
  } else if (now - due > kMaxLag) {
    ++catchUps_;
    clock_.CatchUp(now - offset_);
  }
  keptAt_ = clock_.Now();
}

void FramePacer::Resume() {
  clock_.CatchUp(wall_.now(wall_.context) - offset_);
  keptAt_ = clock_.Now();
}

}  // namespace popwin::term
