// The line advance of window output, on the display the output goes to:
// WindowNewLine's own, and WindowPrint's between its chunks.
#pragma once

#include <cstdint>

#include "popwin/screen/display.hpp"
#include "popwin/window/table.hpp"

namespace popwin {

// Moves the cursor of window `win` (selected already) to column 1 of the
// next interior row, or scrolls the interior of `target` up one row when it
// is on the last row.
void NewLineOn(Display& target, WindowTable& table, std::int16_t win);

}  // namespace popwin
