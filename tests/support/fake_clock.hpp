// A wall clock for the live display's pacer that moves only when it is read
// or slept on, so a test sees every sleep and catch-up without real time
// passing.
#pragma once

#include <chrono>
#include <vector>

#include "term/pacer.hpp"

namespace popwin::testing {

// Each reading shows `now`, then moves it on by `step`; a sleep moves it to
// the time slept until and records that time.
struct FakeClock {
  std::chrono::nanoseconds now{0};
  std::chrono::nanoseconds step{0};
  int readings = 0;
  std::vector<std::chrono::nanoseconds> sleeps;

  [[nodiscard]] term::WallClock Wall() {
    return term::WallClock{[](void* context) {
                             auto* self = static_cast<FakeClock*>(context);
                             ++self->readings;
                             const std::chrono::nanoseconds shown = self->now;
                             self->now += self->step;
                             return shown;
                           },
                           [](void* context, std::chrono::nanoseconds time) {
                             auto* self = static_cast<FakeClock*>(context);
                             self->sleeps.push_back(time);
                             if (self->now < time) self->now = time;
                           },
                           this};
  }
};

}  // namespace popwin::testing
