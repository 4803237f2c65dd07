#include "term/live_display.hpp"

namespace popwin::term {

LiveDisplay::LiveDisplay(Terminal& terminal, emu::Pace pace, WallClock wall)
    : terminal_(terminal),
      clock_(pace),
      pacer_(clock_, wall),
      pacing_(terminal_.Shown().machine, clock_, pace) {
  clock_.SetFrameObserver(AtFrame, this);
  if (pace != emu::Pace::Off) terminal_.PaceKeyWaits(&pacer_);
}

// The pace goes with pacing_, after the observer.
LiveDisplay::~LiveDisplay() {
  terminal_.PaceKeyWaits(nullptr);
  clock_.SetFrameObserver(nullptr, nullptr);
}

// Inside a port read, in the middle of a primitive's run of cells: it reads
// the screen and the console cursor, sleeps, and calls no primitive.
void LiveDisplay::AtFrame(void* context) {
  auto& live = *static_cast<LiveDisplay*>(context);
  // The frame is shown when its time has come, not ahead of it.
  static_cast<void>(live.terminal_.PresentPacedFrame(live.pacer_));
}

}  // namespace popwin::term
