/*
 * Moves a window to the top or the bottom of the stack. RaiseChange and LowerChange only describe
 * the new order, with `from` giving for each new level the old one; RaiseWindow and LowerWindow
 * check the level, skip a window already in place and pass the description to ChangeStack.
 */
#include "popwin/common/checked.hpp"
#include "popwin/window.hpp"
#include "window/lift.hpp"

namespace popwin {

StackChange RaiseChange(const Session& session, std::int16_t level) {
  const std::int16_t top = session.windows.table.windowCount;
  StackChange change = UnchangedFrom(session, level);
  change.kind = StackChange::Kind::Raise;
  change.target = level;
  // Raising level 2 of 4 gives from[2] = 3, from[3] = 4 and from[4] = 2.
  for (std::int16_t above = level; above < top; ++above) change.from[above] = Add16(above, 1);
  change.from[top] = level;
  return change;
}

StackChange LowerChange(const Session& session, std::int16_t level) {
  // Every window is put back: the one lowered now lies under all of them.
  StackChange change = UnchangedFrom(session, 1);
  change.kind = StackChange::Kind::Lower;
  change.target = level;
  change.from[1] = level;
  // Lowering level 3 gives from[1] = 3, from[2] = 1 and from[3] = 2.
  for (std::int16_t below = 2; below <= level; ++below) change.from[below] = Sub16(below, 1);
  return change;
}

void RaiseWindow(Session& session, const std::int16_t& level) {
  RequireOpenLevel(session, level, Place::Here());
  if (level == session.windows.table.windowCount) return;
  ChangeStack(session, RaiseChange(session, level), Place::Here());
}

void LowerWindow(Session& session, const std::int16_t& level) {
  RequireOpenLevel(session, level, Place::Here());
  if (level == 1) return;
  ChangeStack(session, LowerChange(session, level), Place::Here());
}

}  // namespace popwin
