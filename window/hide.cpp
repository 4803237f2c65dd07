/*
 * Hides and shows a window by describing the change and handing it to ChangeStack, and separately
 * lets a hidden mark be dropped without any redrawing.
 */
#include "popwin/common/checked.hpp"
#include "popwin/window.hpp"
#include "window/lift.hpp"
#include "window/stack.hpp"

namespace popwin {

StackChange HideChange(const Session& session, std::int16_t level) {
  StackChange change = UnchangedFrom(session, level);
  change.kind = StackChange::Kind::Hide;
  change.target = level;
  change.hidden = level;
  return change;
}

StackChange ShowChange(const Session& session, std::int16_t level) {
  StackChange change = UnchangedFrom(session, level);
  change.kind = StackChange::Kind::Show;
  change.target = level;
  change.shown = level;
  return change;
}

void HideWindow(Session& session, const std::int16_t& level) {
  RequireOpenLevel(session, level, Place::Here());
  // The level is checked first, so that a bad level stops before its hidden flag is looked up.
  if (IsHidden(session, level)) return;
  ChangeStack(session, HideChange(session, level), Place::Here());
}

void ShowWindow(Session& session, const std::int16_t& level) {
  RequireOpenLevel(session, level, Place::Here());
  if (!IsHidden(session, level)) return;
  ChangeStack(session, ShowChange(session, level), Place::Here());
}

bool ForgetHiddenWindow(Session& session, std::int16_t level) {
  StackState& stack = session.windows.stack;
  // The count goes down only when a flag was really set, keeping hiddenCount equal to the flags;
  // OutputTarget relies on it to skip its lookup at zero.
  if (stack.winHidden[level] == 0) return false;
  stack.winHidden[level] = 0;
  stack.hiddenCount = Sub16(stack.hiddenCount, 1);
  return true;
}

}  // namespace popwin
