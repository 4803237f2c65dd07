// Where output into a window goes: the session's screen, or for a hidden
// window its face. A hidden window's face is laid on the stack's own display
// at the window's place for the lifetime of the object, the output is handed
// that display, and afterwards the face is read back from it. Cells the
// output writes outside the window are lost with that display.
#pragma once

#include <cstddef>
#include <cstdint>

#include "popwin/common/text.hpp"
#include "popwin/window/session.hpp"

namespace popwin {

class OutputTarget {
 public:
  // The face of the window at `level` when it is open and hidden, else the
  // screen. The first test alone runs while no window is hidden.
  OutputTarget(Session& session, std::int16_t level) : target_(&session.display) {
    if (session.windows.stack.hiddenCount > 0) [[unlikely]]
      Begin(session, level);
  }
  ~OutputTarget() {
    if (face_ != nullptr) End();
  }
  OutputTarget(const OutputTarget&) = delete;
  OutputTarget& operator=(const OutputTarget&) = delete;

  // What the output is to be written on.
  [[nodiscard]] Display& Target() const { return *target_; }

 private:
  void Begin(Session& session, std::int16_t level);
  void End();

  Display* target_;
  // Null unless the output goes to a face; the rest is set with it, so that
  // output into a shown window pays for two stores and a test.
  ScreenCell* face_ = nullptr;
  std::size_t faceCells_ = 0;
  std::int16_t row_ = 0;
  std::int16_t col_ = 0;
  std::int16_t height_ = 0;
  std::int16_t width_ = 0;
};

}  // namespace popwin
