#include "popwin/common/checked.hpp"
#include "popwin/window.hpp"
#include "window/lift.hpp"

namespace popwin {

StackChange RaiseChange(std::int16_t level) {
  const std::int16_t top = Table().windowCount;
  StackChange change = UnchangedFrom(level);
  change.kind = StackChange::Kind::Raise;
  change.target = level;
  for (std::int16_t above = level; above < top; ++above) change.from[above] = Add16(above, 1);
  change.from[top] = level;
  return change;
}

StackChange LowerChange(std::int16_t level) {
  // Every window is put back: the one lowered now lies under all of them.
  StackChange change = UnchangedFrom(1);
  change.kind = StackChange::Kind::Lower;
  change.target = level;
  change.from[1] = level;
  for (std::int16_t below = 2; below <= level; ++below) change.from[below] = Sub16(below, 1);
  return change;
}

void RaiseWindow(const std::int16_t& level) {
  RequireOpenLevel(level, Place::Here());
  if (level == Table().windowCount) return;
  ChangeStack(RaiseChange(level), Place::Here());
}

void LowerWindow(const std::int16_t& level) {
  RequireOpenLevel(level, Place::Here());
  if (level == 1) return;
  ChangeStack(LowerChange(level), Place::Here());
}

}  // namespace popwin
