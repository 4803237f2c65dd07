// A run shown live: the display's pace and the presentation of its frames,
// installed together and taken away together, for the demo and for
// popwin-script --live alike.
#pragma once

#include "popwin/emu/retrace_clock.hpp"
#include "term/pacer.hpp"
#include "term/terminal.hpp"

namespace popwin::term {

// For its lifetime, on `terminal`: the machine of the display it shows is
// paced at `pace` on an emulated clock,
// each emulated frame is presented (only the cells that changed, so a
// growing window or a long text shows as it is written) and the wall clock
// is kept in step with the frames; a wait for a key runs in real time. Each
// frame also follows a resize. Once a stop signal has come, frames are
// neither presented nor waited for: the run goes on at full speed to its
// next key request, which ends it. At Pace::Off nothing is paced and the
// screen is presented when the program asks for a key. The destructor puts
// the machine's own unpaced port back.
class LiveDisplay {
 public:
  LiveDisplay(Terminal& terminal, emu::Pace pace, WallClock wall = MonotonicClock());
  ~LiveDisplay();
  LiveDisplay(const LiveDisplay&) = delete;
  LiveDisplay& operator=(const LiveDisplay&) = delete;

  // The clock whose frames are presented: for a caller that starts its
  // machine afresh and has to pace it again (an emu::ScopedDisplayPace).
  [[nodiscard]] emu::RetraceClock& Clock() { return clock_; }
  [[nodiscard]] const FramePacer& Pacer() const { return pacer_; }

 private:
  static void AtFrame(void* context);

  Terminal& terminal_;
  emu::RetraceClock clock_;
  FramePacer pacer_;
  emu::ScopedDisplayPace pacing_;
};

}  // namespace popwin::term
