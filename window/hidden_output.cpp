#include "window/hidden_output.hpp"

#include <cstddef>
#include <span>

#include "popwin/common/error.hpp"
#include "popwin/screen/rect.hpp"
#include "window/stack.hpp"

namespace popwin {

void OutputTarget::Begin(Session& session, std::int16_t level) {
  const WindowTable& table = session.windows.table;
  StackState& stack = session.windows.stack;
  if (level < 1 || level > table.windowCount || !IsHidden(session, level)) return;
  row_ = table.winRow[level];
  col_ = table.winCol[level];
  height_ = table.winHeight[level];
  width_ = table.winWidth[level];
  const std::span<ScreenCell> kept = stack.hiddenFaces.From(table.winSaveOffset[level]);
  const std::size_t cells = height_ < 1 || width_ < 1 ? 0
                                                      : static_cast<std::size_t>(height_) *
                                                            static_cast<std::size_t>(width_);
  // Checked before anything is laid out, so that a stop leaves all as it was.
  if (cells > kept.size()) RunError(ErrorCode::SubscriptOutOfRange);
  // The cells lie where the same rectangle lies on the screen, and go where
  // the screen's would, only in the same mode.
  Display& own = stack.faceDisplay;
  const std::uint8_t mode = ScreenMode(session.display);
  if (ScreenMode(own) != mode) SetScreenMode(own, mode);
  RestoreRect(own, row_, col_, height_, width_, std::span<const ScreenCell>(kept.data(), cells));
  face_ = kept.data();
  faceCells_ = cells;
  target_ = &own;
}

void OutputTarget::End() {
  SaveRect(*target_, row_, col_, height_, width_, std::span<ScreenCell>(face_, faceCells_));
}

}  // namespace popwin
