// What a change of the stack reads and works out before any of it happens,
// and the two ways of carrying it out: cell by cell when every window it
// touches lies on the screen, else by taking the windows off and putting
// them back as removing and opening them would.
#pragma once

#include <cstddef>
#include <cstdint>

#include "popwin/common/checked_array.hpp"
#include "popwin/window/session.hpp"
#include "window/geometry.hpp"
#include "window/lift.hpp"

namespace popwin {

// A window's row of the table, every field but its save offset, which
// belongs to the level. Plain, so that the arrays of a plan cost nothing to
// set up.
struct WindowRow {
  std::int16_t row;
  std::int16_t height;
  std::int16_t col;
  std::int16_t width;
  std::int16_t attr;
  std::int16_t frame;
  std::int16_t shadow;
  std::int16_t cursorRow;
  std::int16_t cursorCol;
  std::int16_t hidden;

  bool operator==(const WindowRow&) const = default;
};

// The arrays hold the levels from lowest to top (offsetAfter one more), which
// MakePlan writes before anything reads them; the rest is left unset, since a
// change of the upper windows would pay for zeroing all thirty.
struct Plan {
  std::int16_t lowest = 1;
  std::int16_t top = 0;
  // By level before the change.
  CheckedArray<WindowRow, 0, kMaxWindows> before{LeftUnset{}};
  CheckedArray<Rect, 0, kMaxWindows> coveredBefore{LeftUnset{}};
  LevelArray offsetBefore{LeftUnset{}};
  // Where each window's face lies in liftedFaces while the windows are off
  // the screen.
  CheckedArray<std::size_t, 0, kMaxWindows> liftedAt{LeftUnset{}};
  // By level after the change, and the save offset of the level above.
  CheckedArray<WindowRow, 0, kMaxWindows> after{LeftUnset{}};
  CheckedArray<Rect, 0, kMaxWindows> coveredAfter{LeftUnset{}};
  CheckedArray<std::int16_t, 0, kMaxWindows + 1> offsetAfter{LeftUnset{}};
  // The window, by its level before, whose face must be whole: it will be
  // drawn at another place, or kept while hidden.
  std::int16_t wholeFace = 0;
};

[[nodiscard]] inline std::size_t CellsOf(std::int16_t height, std::int16_t width) {
  if (height < 1 || width < 1) return 0;
  return static_cast<std::size_t>(height) * static_cast<std::size_t>(width);
}

[[nodiscard]] inline std::size_t FaceCells(const WindowRow& window) {
  return CellsOf(window.height, window.width);
}

// Every window of a plan has been checked to be drawable where it is and
// where it goes, so its rectangles are worked out unchecked.
[[nodiscard]] constexpr Rect CoveredOf(const WindowRow& window) {
  return CoveredOf(window.row, window.col, window.height, window.width, window.shadow);
}

[[nodiscard]] constexpr Rect FaceOf(const WindowRow& window) {
  return Rect{window.row, window.col, window.height, window.width};
}

[[nodiscard]] constexpr ShadowStrips ShadowStripsOf(const WindowRow& window) {
  return ShadowStripsOf(window.row, window.col, window.height, window.width, window.shadow);
}

// Works out every position, save area and face `change` needs, stopping with
// code 6 or 9 at `at` when one does not fit; nothing changes here.
[[nodiscard]] Plan MakePlan(const Session& session, const StackChange& change, Place at);

// The table's rows and save offsets of the new order; nothing here can stop.
void Rearrange(Session& session, const Plan& plan);

// The change by taking the windows from plan.lowest up off the screen and
// putting them back; any place, on the screen or off it, in any mode.
void ChangeByReopening(Session& session, const Plan& plan, const StackChange& change);

// Whether the change can go cell by cell: an 80-column screen, and every
// window it takes off or puts on, at each place it has, with its covered
// rectangle wholly on the screen.
[[nodiscard]] bool FitsTheScreen(const Session& session, const Plan& plan);

// The same change worked out cell by cell, with one read and one write of
// the screen: what it leaves on the screen, in the save areas and in the
// hidden windows' faces is what ChangeByReopening leaves there.
void ChangeCellByCell(Session& session, const Plan& plan, const StackChange& change);

}  // namespace popwin
