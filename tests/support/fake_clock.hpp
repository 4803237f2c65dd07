// A clock for the paced display that moves only when it is read, so a busy
// retrace wait makes progress without any real time passing.
#pragma once

#include <chrono>

#include "popwin/emu/retrace_clock.hpp"

namespace popwin::testing {

// Each reading shows `now`, then moves it on by `step`.
struct FakeClock {
  std::chrono::nanoseconds now{0};
  std::chrono::nanoseconds step{0};
  int readings = 0;

  [[nodiscard]] emu::ClockSource Source() {
    return emu::ClockSource{[](void* context) {
                              auto* self = static_cast<FakeClock*>(context);
                              ++self->readings;
                              const std::chrono::nanoseconds shown = self->now;
                              self->now += self->step;
                              return shown;
                            },
                            this};
  }
};

}  // namespace popwin::testing
