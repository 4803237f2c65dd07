// A run of consecutive cells from one offset: a text, or one rectangle row.
// Only the cells whose wrapped offset lies on the visible screen are visited,
// in order, each after its own retrace wait, with interrupts off for the run.
#pragma once

#include <cstdint>

#include "screen/video.hpp"

namespace popwin {

// Calls action(k, offset) for the visible cells k = 0 .. count-1 of the run
// that starts at `start`. Offsets wrap at 64 KiB like the adapter's, so a run
// can leave the screen at its end and come back at its start; cells between
// are dropped without a wait.
template <class CellAction>
void ForEachCellOfRun(const VideoState& video, std::uint16_t start, int count,
                      CellAction&& action) {
  const InterruptsOff interruptsOff;
  const auto screenBytes = static_cast<unsigned>(emu::ActiveMachine().ScreenBytes());
  const auto visit = [&](unsigned first, unsigned end) {
    for (unsigned k = first; k < end && k < static_cast<unsigned>(count); ++k) {
      RetraceWait(video);
      action(static_cast<int>(k), OffsetPlus(start, 2 * k));
    }
  };
  if (start < screenBytes) visit(0, (screenBytes - start + 1) / 2);
  const unsigned wrapAt = (0x10000u - start) / 2;  // first k whose offset is 0 again
  if (start != 0) visit(wrapAt, wrapAt + screenBytes / 2);
}

}  // namespace popwin
