// The emulated screen printed into the normal terminal once the front-end has
// given it back, in colour through the terminal's description, so the
// windows stay in view after the program has ended.
#pragma once

#include <string>

#include "popwin/emu/machine.hpp"
#include "term/palette.hpp"

namespace popwin::term {

// The bytes that print every row of the machine's screen, each cell in its
// style, the style reset at the end of each row. Needs the terminal's
// description loaded (the curses screen not yet deleted); capabilities the
// terminal lacks are left out.
[[nodiscard]] std::string FinalScreenBytes(const emu::Machine& machine, ColourDepth depth,
                                           int terminalColumns);

}  // namespace popwin::term
