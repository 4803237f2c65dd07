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
//
// On an unpaced port nothing can watch a wait and every wait ends at once, so
// the waits of a stretch of cells are done together before its cells: the
// same port reads, the same cells in the same order, at the cost of the cells
// alone.
template <class CellAction>
void ForEachCellOfRun(const VideoState& video, std::uint16_t start, int count,
                      CellAction&& action) {
  emu::Machine& machine = *video.machine;
  const InterruptsOff interruptsOff(machine);
  const auto screenBytes = static_cast<unsigned>(machine.ScreenBytes());
  const bool unpaced = !machine.PortPaced() && video.statusPort == machine.StatusPort();
  const auto visit = [&](unsigned first, unsigned end) {
    if (end > static_cast<unsigned>(count)) end = static_cast<unsigned>(count);
    if (first >= end) return;
    if (unpaced) {
      machine.UnpacedRetraceWaits(end - first);
      // A copy of its own lets the compiler keep the action's state in
      // registers while the cells are written.
      auto cellAction = action;
      for (unsigned k = first; k < end; ++k) {
        cellAction(static_cast<int>(k), OffsetPlus(start, 2 * k));
      }
      return;
    }
    for (unsigned k = first; k < end; ++k) {
      RetraceWait(video);
      action(static_cast<int>(k), OffsetPlus(start, 2 * k));
    }
  };
  if (start < screenBytes) visit(0, (screenBytes - start + 1) / 2);
  const unsigned wrapAt = (0x10000u - start) / 2;  // first k whose offset is 0 again
  if (start != 0) visit(wrapAt, wrapAt + screenBytes / 2);
}

}  // namespace popwin
