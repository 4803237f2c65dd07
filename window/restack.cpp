#include "popwin/common/checked.hpp"
#include "popwin/window.hpp"
#include "window/lift.hpp"

namespace popwin {

void RaiseWindow(const std::int16_t& level) {
  RequireOpenLevel(level, Place::Here());
  const std::int16_t top = Table().windowCount;
  if (level == top) return;
  StackChange change = UnchangedFrom(level);
  change.kind = StackChange::Kind::Raise;
  change.target = level;
  for (std::int16_t above = level; above < top; ++above) change.from[above] = Add16(above, 1);
  change.from[top] = level;
  ChangeStack(change, Place::Here());
}

void LowerWindow(const std::int16_t& level) {
  RequireOpenLevel(level, Place::Here());
  if (level == 1) return;
  // Every window is put back: the one lowered now lies under all of them.
  StackChange change = UnchangedFrom(1);
  change.kind = StackChange::Kind::Lower;
  change.target = level;
  change.from[1] = level;
  for (std::int16_t below = 2; below <= level; ++below) change.from[below] = Sub16(below, 1);
  ChangeStack(change, Place::Here());
}

}  // namespace popwin
