#include "window/hidden_output.hpp"

#include <cstddef>
#include <span>

#include "popwin/common/error.hpp"
#include "popwin/screen/rect.hpp"
#include "popwin/window/table.hpp"

namespace popwin {

void HiddenWindowOutput::Begin(std::int16_t level) {
  StackState& stack = Stack();
  if (stack.writingFace || level < 1 || level > Table().windowCount || !IsHidden(level)) return;
  row_ = Table().winRow[level];
  col_ = Table().winCol[level];
  height_ = Table().winHeight[level];
  width_ = Table().winWidth[level];
  const std::span<ScreenCell> kept = stack.hiddenFaces.From(Table().winSaveOffset[level]);
  const std::size_t cells = height_ < 1 || width_ < 1 ? 0
                                                      : static_cast<std::size_t>(height_) *
                                                            static_cast<std::size_t>(width_);
  // Checked before the display changes, so that a stop leaves it as it was.
  if (cells > kept.size()) RunError(ErrorCode::SubscriptOutOfRange);
  face_ = kept.data();
  faceCells_ = cells;
  // The cells lie where the same rectangle lies on the screen, and go where
  // the screen's would, only in the same mode.
  Display& own = stack.faceDisplay;
  const std::uint8_t mode = CurrentMachine().Mode();
  if (own.machine.Mode() != mode) own.machine.SetMode(mode);
  previous_ = &CurrentDisplay();
  UseDisplay(&own);
  stack.writingFace = true;
  RestoreRect(row_, col_, height_, width_, std::span<const ScreenCell>(face_, faceCells_));
}

void HiddenWindowOutput::End() {
  SaveRect(row_, col_, height_, width_, std::span<ScreenCell>(face_, faceCells_));
  Stack().writingFace = false;
  UseDisplay(previous_);
}

}  // namespace popwin
