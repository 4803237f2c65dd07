// What the operations beyond the stack share with the Parts' own: the
// current session's stack state, and whether a window is hidden.
#pragma once

#include <cstdint>

#include "popwin/window/table.hpp"

namespace popwin {

[[nodiscard]] inline StackState& Stack() { return detail::currentWindows->stack; }

// Whether the window at `level` is hidden; a level outside 0 to 30 stops
// with code 9 as any index into the table does.
[[nodiscard]] inline bool IsHidden(std::int16_t level) { return Stack().winHidden[level] != 0; }

// For RemoveWindow: true, with the window no longer counted as hidden, when
// the window at `level` is hidden and so covers nothing to put back.
bool ForgetHiddenWindow(std::int16_t level);

}  // namespace popwin
