// The cells a pass works on: rows of save areas, faces and the screen region
// held in the stack's buffers, found with their bounds checked, and copied
// in the short runs a window's width gives.
#pragma once

#include <cstddef>
#include <cstring>
#include <span>

#include "popwin/common/error.hpp"
#include "popwin/screen/rect.hpp"
#include "popwin/window/session.hpp"
#include "window/geometry.hpp"
#include "window/stack.hpp"

namespace popwin {

// `cells` elements of `buffer` from `first` on; the plan checked that every
// save area and face lies inside its buffer, so this stops only on a fault.
[[nodiscard]] inline std::span<ScreenCell> Run(SaveBuffer& buffer, int first, int cells) {
  const std::span<ScreenCell> from = buffer.From(first);
  if (cells < 0 || static_cast<std::size_t>(cells) > from.size()) {
    RunError(ErrorCode::SubscriptOutOfRange);
  }
  return from.first(static_cast<std::size_t>(cells));
}

// The columns first to end of a rectangle's row `row`, in a buffer that
// holds the rectangle row by row from element `at` on.
[[nodiscard]] inline std::span<ScreenCell> RowOf(SaveBuffer& buffer, int at, const Rect& rect,
                                                 int row, int first, int end) {
  return Run(buffer, at + (row - rect.row) * rect.width + (first - rect.col), end - first);
}

// The runs copied here are a window's width or less and never overlap: four
// cells a fixed-size move, which the compiler does inline, rather than a
// call to the library's general copy for a few dozen bytes.
inline void Copy(std::span<const ScreenCell> from, std::span<ScreenCell> into) {
  const std::size_t n = from.size();
  const ScreenCell* source = from.data();
  ScreenCell* target = into.data();
  constexpr std::size_t kFour = 4;
  if (n < kFour) {
    for (std::size_t i = 0; i < n; ++i) target[i] = source[i];
    return;
  }
  for (std::size_t i = 0; i + kFour <= n; i += kFour) {
    std::memcpy(target + i, source + i, kFour * sizeof(ScreenCell));
  }
  // The last four once more, over the cells already copied, rather than
  // one cell at a time.
  std::memcpy(target + n - kFour, source + n - kFour, kFour * sizeof(ScreenCell));
}

// The screen region the pass works on, held in liftedFaces row by row.
class Region {
 public:
  Region(Session& session, const Rect& rect)
      : display_(session.display), lifted_(session.windows.stack.liftedFaces), rect_(rect) {
    SaveRect(display_, rect_.row, rect_.col, rect_.height, rect_.width, Cells());
  }
  void Write() { RestoreRect(display_, rect_.row, rect_.col, rect_.height, rect_.width, Cells()); }

  [[nodiscard]] std::span<ScreenCell> Row(int row, int first, int end) {
    return RowOf(lifted_, 0, rect_, row, first, end);
  }

 private:
  [[nodiscard]] std::span<ScreenCell> Cells() {
    return Run(lifted_, 0, int{rect_.height} * int{rect_.width});
  }
  Display& display_;
  SaveBuffer& lifted_;
  Rect rect_;
};

}  // namespace popwin
