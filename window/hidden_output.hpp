// Output into a hidden window goes to its face: while an output operation
// runs, the current display is the stack's own, with the window's face at
// the window's place, and afterwards the face is read back from it. Cells
// the operation writes outside the window are lost with that display.
#pragma once

#include <cstdint>
#include <span>

#include "popwin/common/text.hpp"
#include "popwin/screen/display.hpp"
#include "window/stack.hpp"

namespace popwin {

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

  Display* previous_ = nullptr;
  std::int16_t row_ = 0;
  std::int16_t col_ = 0;
  std::int16_t height_ = 0;
  std::int16_t width_ = 0;
  std::span<ScreenCell> face_;
};

}  // namespace popwin
