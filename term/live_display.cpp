#include "term/live_display.hpp"

#include "term/terminal.hpp"

namespace popwin::term {

LiveDisplay::LiveDisplay(Display& display, emu::Pace pace, WallClock wall)
    : display_(display), clock_(pace), pacer_(clock_, wall) {
  clock_.SetFrameObserver(AtFrame, this);
  emu::SetDisplayPace(display_.machine, clock_, pace);
  if (pace != emu::Pace::Off) PaceKeyWaits(&pacer_);
}

LiveDisplay::~LiveDisplay() {
  PaceKeyWaits(nullptr);
  emu::SetDisplayPace(display_.machine, clock_, emu::Pace::Off);
  clock_.SetFrameObserver(nullptr, nullptr);
}

// Inside a port read, in the middle of a primitive's run of cells: it reads
// the screen and the console cursor, sleeps, and calls no primitive.
void LiveDisplay::AtFrame(void* context) {
  if (TerminalStopped()) return;
  auto& live = *static_cast<LiveDisplay*>(context);
  // The frame is shown when its time has come, not ahead of it.
  live.pacer_.KeepPace();
  PresentFrame();
}

}  // namespace popwin::term
