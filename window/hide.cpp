#include "popwin/common/checked.hpp"
#include "popwin/window.hpp"
#include "window/lift.hpp"
#include "window/stack.hpp"

namespace popwin {

StackChange HideChange(std::int16_t level) {
  StackChange change = UnchangedFrom(level);
  change.kind = StackChange::Kind::Hide;
  change.target = level;
  change.hidden = level;
  return change;
}

StackChange ShowChange(std::int16_t level) {
  StackChange change = UnchangedFrom(level);
  change.kind = StackChange::Kind::Show;
  change.target = level;
  change.shown = level;
  return change;
}

void HideWindow(const std::int16_t& level) {
  RequireOpenLevel(level, Place::Here());
  if (IsHidden(level)) return;
  ChangeStack(HideChange(level), Place::Here());
}

void ShowWindow(const std::int16_t& level) {
  RequireOpenLevel(level, Place::Here());
  if (!IsHidden(level)) return;
  ChangeStack(ShowChange(level), Place::Here());
}

bool ForgetHiddenWindow(std::int16_t level) {
  StackState& stack = Stack();
  if (stack.winHidden[level] == 0) return false;
  stack.winHidden[level] = 0;
  stack.hiddenCount = Sub16(stack.hiddenCount, 1);
  return true;
}

}  // namespace popwin
