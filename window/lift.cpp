#include <algorithm>
#include <cstddef>
#include <span>

#include "popwin/screen/rect.hpp"
#include "popwin/window.hpp"
#include "window/frame_codes.hpp"
#include "window/geometry.hpp"
#include "window/shadow.hpp"
#include "window/stack.hpp"
#include "window/stack_plan.hpp"

namespace popwin {

namespace {

// What a face cell holds before it is read. A cell that holds it after one
// read, and the other value after a second read, was off the screen: the
// primitives leave the element of such a cell as it was.
constexpr ScreenCell kUnread = 0x0000;
constexpr ScreenCell kUnreadAgain = 0xFFFF;

// `cells` elements of a buffer from `offset` on; the caller has checked that
// they lie inside it.
[[nodiscard]] std::span<ScreenCell> Cells(SaveBuffer& buffer, int offset, std::size_t cells) {
  return buffer.From(offset).first(cells);
}

// What OpenWindow draws in each cell of the window, worked out from its
// style and attribute alone: nothing is drawn, and neither the screen nor
// the frame characters change.
[[nodiscard]] ScreenCell DrawnAt(const WindowRow& window, std::size_t index) {
  const auto width = static_cast<std::size_t>(window.width);
  return DrawnCell(window.height, window.width, window.attr, window.frame,
                   static_cast<int>(index / width), static_cast<int>(index % width));
}

// The face of a shown window, read off the screen. With `whole`, its cells
// that are off the screen, which the screen cannot give, become what
// OpenWindow draws there; `probe` is room for the second read that finds
// them.
void ReadFace(Display& display, const WindowRow& window, std::span<ScreenCell> face, bool whole,
              std::span<ScreenCell> probe) {
  if (!whole) {
    SaveRect(display, window.row, window.col, window.height, window.width, face);
    return;
  }
  std::fill(face.begin(), face.end(), kUnread);
  SaveRect(display, window.row, window.col, window.height, window.width, face);
  if (std::find(face.begin(), face.end(), kUnread) == face.end()) return;
  std::fill(probe.begin(), probe.end(), kUnreadAgain);
  SaveRect(display, window.row, window.col, window.height, window.width, probe);
  for (std::size_t k = 0; k < face.size(); ++k) {
    if (face[k] == kUnread && probe[k] == kUnreadAgain) face[k] = DrawnAt(window, k);
  }
}

// Top first, as RemoveWindow would take each off, keeping the faces.
void TakeOff(Session& session, const Plan& plan) {
  StackState& stack = session.windows.stack;
  for (std::int16_t level = plan.top; level >= plan.lowest; --level) {
    const WindowRow& window = plan.before[level];
    const std::size_t cells = FaceCells(window);
    const std::span<ScreenCell> face =
        stack.liftedFaces.From(static_cast<int>(plan.liftedAt[level])).first(cells);
    if (window.hidden != 0) {
      const std::span<ScreenCell> kept = Cells(stack.hiddenFaces, plan.offsetBefore[level], cells);
      std::copy(kept.begin(), kept.end(), face.begin());
      continue;
    }
    // A shown window's place in hiddenFaces is free: the second read of a
    // whole face goes there.
    ReadFace(session.display, window, face, level == plan.wholeFace,
             Cells(stack.hiddenFaces, plan.offsetBefore[level], cells));
    const Rect covered = CoveredOf(window);
    RestoreRect(session.display, covered.row, covered.col, covered.height, covered.width,
                session.windows.table.screenSave.From(plan.offsetBefore[level]));
  }
}

// Bottom first, each shown window as OpenWindow puts it there: its covered
// rectangle saved, then drawn (here its face, which the frame OpenWindow
// draws would lie under), then its shadow.
void PutBack(Session& session, const Plan& plan, const StackChange& change) {
  StackState& stack = session.windows.stack;
  Display& display = session.display;
  for (std::int16_t level = plan.lowest; level <= plan.top; ++level) {
    const WindowRow& window = plan.after[level];
    const std::int16_t from = change.from[level];
    const std::size_t cells = FaceCells(window);
    const std::span<ScreenCell> face =
        stack.liftedFaces.From(static_cast<int>(plan.liftedAt[from])).first(cells);
    if (window.hidden != 0) {
      std::copy(face.begin(), face.end(),
                Cells(stack.hiddenFaces, plan.offsetAfter[level], cells).begin());
      continue;
    }
    const Rect covered = CoveredOf(window);
    SaveRect(display, window.row, covered.col, covered.height, covered.width,
             session.windows.table.screenSave.From(plan.offsetAfter[level]));
    RestoreRect(display, window.row, window.col, window.height, window.width, face);
    PaintWindowShadow(display, window.row, window.col, window.height, window.width, window.shadow);
  }
}

}  // namespace

void ChangeByReopening(Session& session, const Plan& plan, const StackChange& change) {
  TakeOff(session, plan);
  Rearrange(session, plan);
  PutBack(session, plan, change);
}

}  // namespace popwin
