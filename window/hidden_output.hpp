// Output into a hidden window goes to its face: while an output operation
// runs, the current display is the stack's own, with the window's face at
// the window's place, and afterwards the face is read back from it. Cells
// the operation writes outside the window are lost with that display.
#pragma once

#include <cstddef>
#include <cstdint>

#include "popwin/common/text.hpp"
#include "popwin/screen/display.hpp"
#include "window/stack.hpp"

namespace popwin {

// Whether output into the window at `level` goes to its face: it is open
// and hidden, and no output into a face is under way already. The first
// test alone runs while no window is hidden.
[[nodiscard]] inline bool GoesToFace(std::int16_t level) {
  const StackState& stack = Stack();
  return stack.hiddenCount > 0 && !stack.writingFace && level >= 1 &&
         level <= Table().windowCount && stack.winHidden[level] != 0;
}

class HiddenWindowOutput {
 public:
  // Nothing at all unless the window at `level` is open and hidden, and
  // unless no output into a face is under way already (WindowPrint's line
  // advances and chunks are part of its own).
  explicit HiddenWindowOutput(std::int16_t level) {
    if (Stack().hiddenCount > 0) [[unlikely]]
      Begin(level);
  }
  ~HiddenWindowOutput() {
    if (previous_ != nullptr) End();
  }
  HiddenWindowOutput(const HiddenWindowOutput&) = delete;
  HiddenWindowOutput& operator=(const HiddenWindowOutput&) = delete;

 private:
  void Begin(std::int16_t level);
  void End();

  // Null unless the output goes to a face; the rest is set with it, so that
  // output into a shown window pays for one store and two tests.
  Display* previous_ = nullptr;
  std::int16_t row_;
  std::int16_t col_;
  std::int16_t height_;
  std::int16_t width_;
  ScreenCell* face_;
  std::size_t faceCells_;
};

}  // namespace popwin
