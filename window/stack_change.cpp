#include <utility>

#include "popwin/common/checked.hpp"
#include "popwin/common/error.hpp"
#include "window/geometry.hpp"
#include "window/lift.hpp"
#include "window/stack.hpp"
#include "window/stack_plan.hpp"

namespace popwin {

namespace {

WindowRow ReadRow(const Session& session, std::int16_t level) {
  const WindowTable& table = session.windows.table;
  return WindowRow{table.winRow[level],       table.winHeight[level],
                   table.winCol[level],       table.winWidth[level],
                   table.winAttr[level],      table.winFrame[level],
                   table.winShadow[level],    table.winCursorRow[level],
                   table.winCursorCol[level], session.windows.stack.winHidden[level]};
}

void WriteRow(Session& session, std::int16_t level, const WindowRow& window) {
  WindowTable& table = session.windows.table;
  table.winRow[level] = window.row;
  table.winHeight[level] = window.height;
  table.winCol[level] = window.col;
  table.winWidth[level] = window.width;
  table.winAttr[level] = window.attr;
  table.winFrame[level] = window.frame;
  table.winShadow[level] = window.shadow;
  table.winCursorRow[level] = window.cursorRow;
  table.winCursorCol[level] = window.cursorCol;
  session.windows.stack.winHidden[level] = window.hidden;
}

// Whether a window's place and size are so small that no sum of drawing it
// there, its frame's, its shadow's or its covered rectangle's, can leave 16
// bits; its reservation was worked out when it was opened.
[[nodiscard]] bool NearTheScreen(const WindowRow& window) {
  constexpr int kNear = 8192;
  const auto near = [](int v) { return v > -kNear && v < kNear; };
  return near(window.row) && near(window.col) && near(window.height) && near(window.width);
}

// As OpenWindow checks a save area: its first element, and its last.
void RequireArea(int offset, std::size_t cells, Place at) {
  if (offset < 0 || offset > kSaveBufferSize) RunError(ErrorCode::SubscriptOutOfRange, at);
  if (cells > 0 && static_cast<std::size_t>(offset) + cells - 1 > kSaveBufferSize) {
    RunError(ErrorCode::SubscriptOutOfRange, at);
  }
}

}  // namespace

Plan MakePlan(const Session& session, const StackChange& change, Place at) {
  const WindowTable& table = session.windows.table;
  Plan plan;
  plan.lowest = change.lowest;
  plan.top = table.windowCount;
  for (std::int16_t level = plan.lowest; level <= plan.top; ++level) {
    plan.before[level] = ReadRow(session, level);
    plan.offsetBefore[level] = table.winSaveOffset[level];
  }
  for (std::int16_t level = plan.lowest; level <= plan.top; ++level) {
    const std::int16_t from = change.from[level];
    if (from < plan.lowest || from > plan.top) RunError(ErrorCode::SubscriptOutOfRange, at);
    WindowRow window = plan.before[from];
    if (from == change.moved) {
      window.row = change.row;
      window.col = change.col;
    }
    if (from == change.hidden) window.hidden = 1;
    if (from == change.shown) window.hidden = 0;
    plan.after[level] = window;
  }

  // What comes off the screen: a shown window's save area, a hidden one's
  // face; and room for every face at once.
  std::size_t lifted = 0;
  for (std::int16_t level = plan.lowest; level <= plan.top; ++level) {
    const WindowRow& window = plan.before[level];
    // Near the screen no sum can overflow; the check is for places far off.
    if (!NearTheScreen(window)) {
      RequireDrawableAt(window.row, window.col, window.height, window.width, window.shadow, at);
    }
    const Rect covered = CoveredOf(window);
    plan.coveredBefore[level] = covered;
    RequireArea(plan.offsetBefore[level],
                window.hidden != 0 ? FaceCells(window) : CellsOf(covered.height, covered.width),
                at);
    plan.liftedAt[level] = lifted;
    lifted += FaceCells(window);
  }
  if (lifted > SaveBuffer::kLast + 1u) RunError(ErrorCode::SubscriptOutOfRange, at);

  // What goes back: each level's save area by the reservation rule, as
  // opening the windows in the new order would place them. A hidden window
  // keeps its reservation, and its face lies where its save area would.
  int offset = table.winSaveOffset[plan.lowest];
  for (std::int16_t level = plan.lowest; level <= plan.top; ++level) {
    const WindowRow& window = plan.after[level];
    // Only the moved window has a place that was not checked above.
    const std::int16_t from = change.from[level];
    Rect covered = plan.coveredBefore[from];
    if (from == change.moved) {
      RequireDrawableAt(window.row, window.col, window.height, window.width, window.shadow, at);
      covered = CoveredOf(window);
    }
    plan.coveredAfter[level] = covered;
    RequireArea(offset, CellsOf(covered.height, covered.width), at);
    plan.offsetAfter[level] = static_cast<std::int16_t>(offset);
    offset += 2 * int{covered.height} * int{covered.width} + 1;
    if (!std::in_range<std::int16_t>(offset)) RunError(ErrorCode::Overflow, at);
  }
  plan.offsetAfter[plan.top + 1] = static_cast<std::int16_t>(offset);

  if (change.moved != 0 && plan.before[change.moved].hidden == 0) {
    plan.wholeFace = change.moved;
  } else if (change.hidden != 0 && plan.before[change.hidden].hidden == 0) {
    plan.wholeFace = change.hidden;
  }
  return plan;
}

namespace {

[[nodiscard]] bool Fits(long value) { return std::in_range<std::int16_t>(value); }

}  // namespace

void Rearrange(Session& session, const Plan& plan) {
  WindowTable& table = session.windows.table;
  StackState& stack = session.windows.stack;
  for (std::int16_t level = plan.lowest; level <= plan.top; ++level) {
    const WindowRow& before = plan.before[level];
    const WindowRow& after = plan.after[level];
    if (before.hidden != 0) stack.hiddenCount = Sub16(stack.hiddenCount, 1);
    if (after.hidden != 0) stack.hiddenCount = Add16(stack.hiddenCount, 1);
    // Most rows of a change stay as they are.
    if (!(before == after)) WriteRow(session, level, after);
    table.winSaveOffset[level] = plan.offsetAfter[level];
  }
  // As OpenWindow of the top window writes it; there is no level above 30.
  if (plan.top < kMaxWindows) {
    table.winSaveOffset[plan.top + 1] = plan.offsetAfter[plan.top + 1];
  }
}

void RequireOpenLevel(const Session& session, std::int16_t level, Place at) {
  if (level < 1 || level > session.windows.table.windowCount)
    RunError(ErrorCode::SubscriptOutOfRange, at);
}

StackChange UnchangedFrom(const Session& session, std::int16_t lowest) {
  StackChange change;
  change.lowest = lowest;
  for (std::int16_t level = lowest; level <= session.windows.table.windowCount; ++level) {
    change.from[level] = level;
  }
  return change;
}

void RequireDrawableAt(std::int16_t row, std::int16_t col, std::int16_t height, std::int16_t width,
                       std::int16_t shadowMode, Place at) {
  const long r = row, c = col, h = height, w = width;
  bool fits = true;
  // The frame's far row and column, and the interior's corner.
  if (h > 2 && w > 2) fits = Fits(r + 1) && Fits(c + 1) && Fits(r + h) && Fits(c + w);
  // The covered rectangle, its reservation, and the two strips of shadow.
  if (shadowMode == 1) {
    fits = fits && Fits(c - 2) && Fits(h + 1) && Fits(w + 2) && Fits(r + 1) && Fits(h - 1) &&
           Fits(r + h);
  } else if (shadowMode == 2) {
    fits = fits && Fits(h + 1) && Fits(w + 2) && Fits(r + 1) && Fits(h - 1) && Fits(r + h) &&
           Fits(c + w) && Fits(c + 2);
  }
  if (fits) {
    const Rect covered = CoveredRect(row, col, height, width, shadowMode);
    fits = Fits(2L * covered.height * covered.width);
  }
  if (!fits) RunError(ErrorCode::Overflow, at);
}

void ChangeStack(Session& session, const StackChange& change, Place at) {
  const Plan plan = MakePlan(session, change, at);
  if (FitsTheScreen(session, plan)) {
    ChangeCellByCell(session, plan, change);
  } else {
    ChangeByReopening(session, plan, change);
  }
}

}  // namespace popwin
