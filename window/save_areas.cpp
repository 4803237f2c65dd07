#include <algorithm>
#include <span>

#include "popwin/common/checked_array.hpp"
#include "window/cell_pass.hpp"
#include "window/pass_cells.hpp"

namespace popwin {

void MoveSaveAreas(Session& session, const Plan& plan, const StackChange& change) {
  StackState& stack = session.windows.stack;
  // A shown window's save area, or a hidden one's face, by its level before
  // the change; only the windows whose offset changes move.
  const auto kept = [&](std::int16_t level, int offset) {
    const WindowRow& window = plan.before[level];
    const Rect& covered = plan.coveredBefore[level];
    const bool hidden = window.hidden != 0;
    const auto cells =
        static_cast<int>(hidden ? FaceCells(window) : CellsOf(covered.height, covered.width));
    return Run(hidden ? stack.hiddenFaces : session.windows.table.screenSave, offset, cells);
  };
  // A raise moves every other window down a level and a lower every other
  // one up, each by the target's reservation: they shift in place, in the
  // order that never overwrites a window not yet moved, and only the target
  // goes by way of liftedFaces.
  bool down = true;
  bool up = true;
  bool moving = false;
  for (std::int16_t level = plan.lowest; level <= plan.top; ++level) {
    const std::int16_t from = change.from[level];
    moving = moving || plan.offsetAfter[level] != plan.offsetBefore[from];
    if (from == change.target) continue;
    down = down && plan.offsetAfter[level] <= plan.offsetBefore[from];
    up = up && plan.offsetAfter[level] >= plan.offsetBefore[from];
  }
  if (!moving) return;
  const auto shift = [&](std::int16_t level) {
    const std::int16_t from = change.from[level];
    if (from == change.target || plan.offsetBefore[from] == plan.offsetAfter[level]) return;
    const std::span<ScreenCell> was = kept(from, plan.offsetBefore[from]);
    const std::span<ScreenCell> into = kept(from, plan.offsetAfter[level]);
    if (down) {
      std::copy(was.begin(), was.end(), into.begin());
    } else {
      std::copy_backward(was.begin(), was.end(), into.end());
    }
  };
  if (down || up) {
    std::int16_t targetAfter = plan.lowest;
    for (std::int16_t level = plan.lowest; level <= plan.top; ++level) {
      if (change.from[level] == change.target) targetAfter = level;
    }
    const std::span<ScreenCell> target = kept(change.target, plan.offsetBefore[change.target]);
    const std::span<ScreenCell> lift = Run(stack.liftedFaces, 0, static_cast<int>(target.size()));
    Copy(target, lift);
    if (down) {
      for (std::int16_t level = plan.lowest; level <= plan.top; ++level) shift(level);
    } else {
      for (std::int16_t level = plan.top; level >= plan.lowest; --level) shift(level);
    }
    Copy(lift, kept(change.target, plan.offsetAfter[targetAfter]));
    return;
  }
  CheckedArray<int, 0, kMaxWindows> liftedAt;
  int lifted = 0;
  for (std::int16_t level = plan.lowest; level <= plan.top; ++level) {
    const std::int16_t from = change.from[level];
    if (plan.offsetBefore[from] == plan.offsetAfter[level]) continue;
    const std::span<ScreenCell> cells = kept(from, plan.offsetBefore[from]);
    liftedAt[from] = lifted;
    Copy(cells, Run(stack.liftedFaces, lifted, static_cast<int>(cells.size())));
    lifted += static_cast<int>(cells.size());
  }
  for (std::int16_t level = plan.lowest; level <= plan.top; ++level) {
    const std::int16_t from = change.from[level];
    if (plan.offsetBefore[from] == plan.offsetAfter[level]) continue;
    const std::span<ScreenCell> into = kept(from, plan.offsetAfter[level]);
    Copy(Run(stack.liftedFaces, liftedAt[from], static_cast<int>(into.size())), into);
  }
}

}  // namespace popwin
