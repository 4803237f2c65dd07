// The passes that carry a stack change out cell by cell, in memory, on the
// cells it can change: each takes its windows from the sides before and
// after the change, and leaves on the screen, in the save areas and in the
// hidden windows' faces what taking the windows off and putting them back
// would leave there.
#pragma once

#include <cstdint>
#include <optional>

#include "window/geometry.hpp"
#include "window/lift.hpp"
#include "window/pass_window.hpp"
#include "window/stack_plan.hpp"

namespace popwin {

// The side after a change, made only when a cell needs it: most of the
// changes OwnerPass makes never look at it.
class LaterSide {
 public:
  LaterSide(const Plan& plan, const StackChange& change) : plan_(plan), change_(change) {}
  [[nodiscard]] const PassSide& Get();

 private:
  const Plan& plan_;
  const StackChange& change_;
  std::optional<PassSide> side_;
};

[[nodiscard]] PassSide SideBefore(const Plan& plan, const StackChange& change);
[[nodiscard]] PassSide SideAfter(const Plan& plan, const StackChange& change);

// Takes off, top first, and puts back, bottom first, every window that
// reaches `area`, as ChangeByReopening does, but on the area's cells alone
// and in memory: each cell goes through the same saves and writes as there.
// A window shown on `was` and hidden on `becomes` leaves its face in
// hiddenFaces; one hidden on `was` and shown on `becomes` takes it from
// there.
void Pass(Session& session, const PassSide& was, const PassSide& becomes, const Rect& area);

// One cell of the screen (`screen`, at row, col) through every window of
// both sides, as Pass takes it.
void OneCell(Session& session, const PassSide& was, const PassSide& becomes, int row, int col,
             ScreenCell& screen);

enum class Change : std::uint8_t { Show, Hide, Raise };

// Showing, hiding or raising `target` (a level of `was`) over its covered
// rectangle. At each cell only the lowest shown window above the target (its
// owner there) and the target take part where the owner leaves its face
// there, which stops the change from reaching higher; any other cell goes
// through OneCell.
void OwnerPass(Session& session, const PassSide& was, LaterSide& becomes, std::int16_t target,
               Change change);

// The save areas of the shown windows, and the faces of the hidden ones, to
// the places of the new order, by way of liftedFaces.
void MoveSaveAreas(Session& session, const Plan& plan, const StackChange& change);

}  // namespace popwin
