#include "popwin/window.hpp"
#include "window/lift.hpp"
#include "window/stack.hpp"

namespace popwin {

StackChange MoveChange(std::int16_t level, std::int16_t row, std::int16_t col) {
  StackChange change = UnchangedFrom(level);
  change.kind = StackChange::Kind::Move;
  change.target = level;
  change.moved = level;
  change.row = row;
  change.col = col;
  return change;
}

void MoveWindow(const std::int16_t& level, const std::int16_t& row, const std::int16_t& col) {
  RequireOpenLevel(level, Place::Here());
  const std::int16_t height = Table().winHeight[level];
  const std::int16_t width = Table().winWidth[level];
  RequireDrawableAt(row, col, height, width, Table().winShadow[level], Place::Here());
  // A hidden window covers nothing, so only its place changes; its face,
  // kept whole, is drawn there when it is shown.
  if (IsHidden(level)) {
    Table().winRow[level] = row;
    Table().winCol[level] = col;
    return;
  }
  ChangeStack(MoveChange(level, row, col), Place::Here());
}

}  // namespace popwin
