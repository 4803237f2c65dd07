// How the operations beyond the stack change it: the windows from one level
// up come off the screen top first, each as RemoveWindow takes it off with
// its face kept, their table rows are rearranged, and they go back bottom
// first, each as OpenWindow puts it there with its face written over it.
// Hidden windows only have their faces carried along.
#pragma once

#include <cstdint>

#include "popwin/common/checked_array.hpp"
#include "popwin/common/place.hpp"
#include "popwin/window/session.hpp"

namespace popwin {

// Stops with code 9 unless a window is open at `level`.
void RequireOpenLevel(const Session& session, std::int16_t level, Place at);

struct StackChange {
  enum class Kind : std::uint8_t { Raise, Lower, Move, Hide, Show };
  Kind kind = Kind::Raise;
  // The lowest level whose window changes depth, place or visibility.
  std::int16_t lowest = 1;
  // The window the change is about, by its level before the change: the only
  // one whose depth, place or visibility changes.
  std::int16_t target = 0;
  // For each level from `lowest` to windowCount, the level its window holds
  // before the change.
  LevelArray from;
  // The window, by its level before the change, whose top-left corner goes
  // to row, col; 0 for none.
  std::int16_t moved = 0;
  std::int16_t row = 0;
  std::int16_t col = 0;
  // The window, by its level before the change, that is hidden or shown.
  std::int16_t hidden = 0;
  std::int16_t shown = 0;
};

// The identity from `lowest` up, to edit.
[[nodiscard]] StackChange UnchangedFrom(const Session& session, std::int16_t lowest);

// The change each operation makes, for a window open at `level` whose change
// is not a no-op (raising the top window, lowering the bottom one, hiding a
// hidden one, showing a shown one, moving a hidden one); the operations check
// that before they ask.
[[nodiscard]] StackChange RaiseChange(const Session& session, std::int16_t level);
[[nodiscard]] StackChange LowerChange(const Session& session, std::int16_t level);
[[nodiscard]] StackChange MoveChange(const Session& session, std::int16_t level, std::int16_t row,
                                     std::int16_t col);
[[nodiscard]] StackChange HideChange(const Session& session, std::int16_t level);
[[nodiscard]] StackChange ShowChange(const Session& session, std::int16_t level);

// Works out every position, save area and face the change needs and stops
// with code 6 or 9 at `at` before anything changes when one does not fit;
// then carries the change out, cell by cell where it can.
void ChangeStack(Session& session, const StackChange& change, Place at);

// Stops with code 6 at `at` unless every sum that drawing a window of this
// size and shadow at row, col computes (its frame, its covered rectangle,
// its shadow) fits in 16 bits.
void RequireDrawableAt(std::int16_t row, std::int16_t col, std::int16_t height, std::int16_t width,
                       std::int16_t shadowMode, Place at);

}  // namespace popwin
