#include "popwin/window.hpp"
#include "window/lift.hpp"
#include "window/stack.hpp"

namespace popwin {

StackChange MoveChange(const Session& session, std::int16_t level, std::int16_t row,
                       std::int16_t col) {
  StackChange change = UnchangedFrom(session, level);
  change.kind = StackChange::Kind::Move;
  change.target = level;
  change.moved = level;
  change.row = row;
  change.col = col;
  return change;
}

void MoveWindow(Session& session, const std::int16_t& level, const std::int16_t& row,
                const std::int16_t& col) {
  RequireOpenLevel(session, level, Place::Here());
  const std::int16_t height = session.windows.table.winHeight[level];
  const std::int16_t width = session.windows.table.winWidth[level];
  RequireDrawableAt(row, col, height, width, session.windows.table.winShadow[level], Place::Here());
  // A hidden window covers nothing, so only its place changes; its face,
  // kept whole, is drawn there when it is shown.
  if (IsHidden(session, level)) {
    session.windows.table.winRow[level] = row;
    session.windows.table.winCol[level] = col;
    return;
  }
  ChangeStack(session, MoveChange(session, level, row, col), Place::Here());
}

}  // namespace popwin
