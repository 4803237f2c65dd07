/*
 * Holds a scoped display pace only when the display has a clock, so End may find nothing to drop.
 */
#include "tools/script/run_pacing.hpp"

#include "popwin/emu/retrace_clock.hpp"

namespace popwin::script {

struct RunPacing::Paced {
  emu::ScopedDisplayPace pace;
};

RunPacing::RunPacing(Machine& machine, const ScriptDisplay& display) {
  if (display.clock != nullptr) {
    paced_.reset(new Paced{emu::ScopedDisplayPace(machine, *display.clock, display.pace)});
  }
}

// Defined where Paced is complete, as deleting it requires.
RunPacing::~RunPacing() = default;

void RunPacing::End() { paced_.reset(); }

}  // namespace popwin::script
