// What the operations beyond the stack share with the Parts' own: whether a
// window is hidden.
#pragma once

#include <cstdint>

#include "popwin/window/session.hpp"

namespace popwin {

// Whether the window at `level` is hidden; a level outside 0 to 30 stops
// with code 9 as any index into the table does.
[[nodiscard]] inline bool IsHidden(const Session& session, std::int16_t level) {
  return session.windows.stack.winHidden[level] != 0;
}

// For RemoveWindow: true, with the window no longer counted as hidden, when
// the window at `level` is hidden and so covers nothing to put back.
bool ForgetHiddenWindow(Session& session, std::int16_t level);

}  // namespace popwin
