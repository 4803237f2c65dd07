// The emulated screen as text: one line a row, as glyphs or as attributes.
// Tests, the headless demo and the script tool all print the screen this way.
#pragma once

#include <string>

#include "popwin/screen/display.hpp"

namespace popwin {

// Each row as the UTF-8 glyphs of its cells, ending in a line feed.
[[nodiscard]] std::string DumpTextRows(const Display& display);
[[nodiscard]] inline std::string DumpTextRows() { return DumpTextRows(CurrentDisplay()); }

// Each row as two lowercase hex digits a cell, no separators, ending in a
// line feed.
[[nodiscard]] std::string DumpAttrRows(const Display& display);
[[nodiscard]] inline std::string DumpAttrRows() { return DumpAttrRows(CurrentDisplay()); }

}  // namespace popwin
