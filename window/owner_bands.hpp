// How showing, hiding or raising a window divides its covered rectangle: into
// bands of rows along which nothing changes from row to row, and each band's
// rows into stretches of columns with one owner (the lowest window above the
// target that reaches them) and one part of the target. Pure: rectangles in,
// rows and columns out.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "popwin/window/table.hpp"
#include "window/geometry.hpp"
#include "window/pass_window.hpp"

namespace popwin {

// Where a covered rectangle, a face or a shadow strip begins or ends: two
// rows of the target's rectangle, and up to four of each window above.
inline constexpr std::size_t kMaxBandRows = 6 * kMaxWindows + 8;
// Where a covered rectangle or a face begins or ends along a row: the
// rectangle's two columns, four of the target, four of each window above.
inline constexpr std::size_t kMaxStretches = 4 * kMaxWindows + 6;

inline constexpr std::size_t kNoOwner = kMaxWindows;

struct Stretch {
  int first;
  int end;
  // An index into the windows above, or kNoOwner.
  std::size_t owner;
  // Whether the owner leaves its face here.
  bool ownerFace;
  // What the target does here.
  Part here;

  bool operator==(const Stretch&) const = default;
};

// The rows at which bands of the target's covered rectangle begin, in order
// and each once, its first row first and the row below its last one last.
// `above` are the windows above the target that reach its rectangle, bottom
// first. Gives how many rows it wrote. Both take a rectangle that lies on a
// screen (at most 127 rows or columns) and stop with code 9 on a larger one.
std::size_t BandRowsOf(const WindowShape& target, std::span<const WindowShape> above,
                       std::span<int, kMaxBandRows> rows);

// The stretches of the band that starts at `row`, left to right across the
// target's covered rectangle, neighbours always differing. Gives how many.
std::size_t StretchesOf(const WindowShape& target, std::span<const WindowShape> above, int row,
                        std::span<Stretch, kMaxStretches> stretches);

}  // namespace popwin
