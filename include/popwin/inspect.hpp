// The window table and the frame characters of the current session, for
// inspection: what tests, tools and programs that look at the windows' state
// read. The operations themselves never need it.
#pragma once

#include "popwin/window/session.hpp"
#include "popwin/window/table.hpp"

namespace popwin {

// The current session's window table and frame characters; a session's
// own are session.windows.table and session.windows.frame.
[[nodiscard]] WindowTable& Table();
[[nodiscard]] FrameChars& Frame();

}  // namespace popwin
