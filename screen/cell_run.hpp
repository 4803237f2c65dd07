// A run of consecutive cells from one offset: a text, or one rectangle row.
// Only the cells whose wrapped offset lies on the visible screen are visited,
// in order, each after its own retrace wait, with interrupts off for the run.
#pragma once

#include <cstdint>

#include "screen/video.hpp"

namespace popwin {

// Calls stretch(k, offset, n) for the visible cells of the run of `count`
// cells that starts at `start`: cells k .. k+n-1 at offsets offset,
// offset+2, ..., each whole on the screen. Offsets wrap at 64 KiB like the
// adapter's, so a run can leave the screen at its end and come back at its
// start; cells between are dropped without a wait. Cell offsets are even; a
// run from an odd offset has no whole cell to visit.
//
// On a paced port every stretch is one cell, after its own retrace wait. On
// an unpaced port nothing can watch a wait and every wait ends at once, so
// the waits of all the visible cells up to the screen's end are done
// together and those cells come as one stretch: the same port reads, the
// same cells in the same order, at the cost of the cells alone.
template <class StretchAction>
void ForEachStretchOfRun(const VideoState& video, std::uint16_t start, int count,
                         StretchAction&& stretch) {
  if (start % 2 != 0) return;
  Machine& machine = *video.machine;
  const InterruptsOff interruptsOff(machine);
  const unsigned screenBytes = video.screenBytes;
  const bool unpaced = !machine.PortPaced() && video.statusPort == machine.StatusPort();
  // The usual run, whole on the screen and ending before the screen does:
  // one stretch, and no wrapped part to look for (the screen is less than
  // 64 KiB, so the run ends before its offsets could wrap).
  if (unpaced && start < screenBytes && static_cast<unsigned>(count) <= (screenBytes - start) / 2) {
    if (count < 1) return;
    machine.UnpacedRetraceWaits(static_cast<unsigned>(count));
    auto stretchAction = stretch;
    stretchAction(0, start, count);
    return;
  }
  // Inline at both its calls, so that the run's facts stay in registers
  // across each wait's reads of the port.
  const auto visit = [&](unsigned first, unsigned end) __attribute__((always_inline)) {
    if (end > static_cast<unsigned>(count)) end = static_cast<unsigned>(count);
    if (first >= end) return;
    if (unpaced) {
      machine.UnpacedRetraceWaits(end - first);
      // A copy of its own lets the compiler keep the action's state in
      // registers while the cells are written.
      auto stretchAction = stretch;
      stretchAction(static_cast<int>(first), OffsetPlus(start, 2 * first),
                    static_cast<int>(end - first));
      return;
    }
    for (unsigned k = first; k < end; ++k) {
      RetraceWait(video);
      stretch(static_cast<int>(k), OffsetPlus(start, 2 * k), 1);
    }
  };
  if (start < screenBytes) visit(0, (screenBytes - start) / 2);
  const unsigned wrapAt = (0x10000u - start) / 2;  // first k whose offset is 0 again
  if (start != 0) visit(wrapAt, wrapAt + screenBytes / 2);
}

// The same run cell by cell: action(k, offset) for each visible cell.
template <class CellAction>
void ForEachCellOfRun(const VideoState& video, std::uint16_t start, int count,
                      CellAction&& action) {
  ForEachStretchOfRun(video, start, count, [&action](int k, std::uint16_t offset, int n) {
    for (int i = 0; i < n; ++i) action(k + i, OffsetPlus(offset, 2 * static_cast<unsigned>(i)));
  });
}

}  // namespace popwin
