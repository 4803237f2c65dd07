// A change of the stack on one region of the screen, in memory. Where every
// window lies on the screen, taking the windows off and putting them back
// touches each cell on its own, so only the cells of the changed window's
// covered rectangle (where it was and where it goes) can change, and only
// the windows that reach them take part. Those cells are read off the
// screen once, go through the same saves and writes as in
// ChangeByReopening, and are written back once.
#include <algorithm>

#include "popwin/screen/display.hpp"
#include "popwin/screen/rect.hpp"
#include "window/cell_pass.hpp"

namespace popwin {

namespace {

[[nodiscard]] bool OnTheScreen(const WindowRow& window, const Rect& covered, int rows,
                               int columns) {
  return window.height >= 1 && window.width >= 1 && covered.row >= 1 &&
         covered.row + covered.height - 1 <= rows && covered.col >= 1 &&
         covered.col + covered.width - 1 <= columns;
}

}  // namespace

const PassSide& LaterSide::Get() {
  if (!side_) side_.emplace(SideAfter(plan_, change_));
  return *side_;
}

PassSide SideBefore(const Plan& plan, const StackChange& change) {
  PassSide side(plan.lowest, plan.top);
  for (std::int16_t level = plan.lowest; level <= plan.top; ++level) {
    PassWindow& window = side.at(level);
    window.row = plan.before[level];
    window.covered = plan.coveredBefore[level];
    window.identity = level;
    window.shown = window.row.hidden == 0;
  }
  // The save areas have their new places while the pass runs.
  for (std::int16_t level = plan.lowest; level <= plan.top; ++level) {
    side.at(change.from[level]).saveOffset = plan.offsetAfter[level];
  }
  return side;
}

PassSide SideAfter(const Plan& plan, const StackChange& change) {
  PassSide side(plan.lowest, plan.top);
  for (std::int16_t level = plan.lowest; level <= plan.top; ++level) {
    PassWindow& window = side.at(level);
    window.row = plan.after[level];
    window.covered = plan.coveredAfter[level];
    window.identity = change.from[level];
    window.shown = window.row.hidden == 0;
    window.saveOffset = plan.offsetAfter[level];
  }
  return side;
}

bool FitsTheScreen(const Session& session, const Plan& plan) {
  const int rows = ScreenRows(session.display);
  const int columns = ScreenColumns(session.display);
  // The passes take a rectangle's rows for the screen's.
  if (columns != kRectRowCells) return false;
  for (std::int16_t level = plan.lowest; level <= plan.top; ++level) {
    if (plan.before[level].hidden == 0 &&
        !OnTheScreen(plan.before[level], plan.coveredBefore[level], rows, columns)) {
      return false;
    }
    if (plan.after[level].hidden == 0 &&
        !OnTheScreen(plan.after[level], plan.coveredAfter[level], rows, columns)) {
      return false;
    }
  }
  return true;
}

void ChangeCellByCell(Session& session, const Plan& plan, const StackChange& change) {
  using Kind = StackChange::Kind;
  MoveSaveAreas(session, plan, change);
  const PassSide before = SideBefore(plan, change);
  // Only the cells of the target's covered rectangle, where it was and
  // where it goes, can change.
  std::int16_t targetAfter = plan.lowest;
  for (std::int16_t level = plan.lowest; level <= plan.top; ++level) {
    if (change.from[level] == change.target) targetAfter = level;
  }
  const WindowRow& was = plan.before[change.target];
  const WindowRow& becomes = plan.after[targetAfter];
  if (was.hidden != 0 && becomes.hidden != 0) {
    // Nothing of it shows, before or after.
  } else if (change.kind == Kind::Hide || change.kind == Kind::Show ||
             (change.kind == Kind::Raise && change.lowest == change.target)) {
    LaterSide after(plan, change);
    OwnerPass(session, before, after, change.target,
              change.kind == Kind::Hide   ? Change::Hide
              : change.kind == Kind::Show ? Change::Show
                                          : Change::Raise);
  } else {
    const PassSide after = SideAfter(plan, change);
    const Rect there = plan.coveredBefore[change.target];
    const Rect here = plan.coveredAfter[targetAfter];
    const Rect both{
        std::min(there.row, here.row), std::min(there.col, here.col),
        static_cast<std::int16_t>(std::max(there.row + there.height, here.row + here.height) -
                                  std::min(there.row, here.row)),
        static_cast<std::int16_t>(std::max(there.col + there.width, here.col + here.width) -
                                  std::min(there.col, here.col))};
    const int apart = int{there.height} * int{there.width} + int{here.height} * int{here.width};
    if (change.kind != Kind::Move || int{both.height} * int{both.width} <= apart) {
      // One pass over both places, which a short move makes little more
      // than either.
      Pass(session, before, after,
           change.kind == Kind::Move ? both : (was.hidden == 0 ? there : here));
    } else {
      // Hidden where it was, then shown where it goes, at its own depth.
      PassSide hidden(plan.lowest, plan.top);
      for (std::int16_t level = plan.lowest; level <= plan.top; ++level) {
        hidden.at(level) = after.at(level);
        if (hidden.at(level).identity == change.target) hidden.at(level).shown = false;
      }
      Pass(session, before, hidden, there);
      Pass(session, hidden, after, here);
    }
  }
  Rearrange(session, plan);
}

}  // namespace popwin
