// The console's cursor shown where a person at the PC sees it: the BIOS
// cursor. The programs call it before every key, so the cursor stands where
// typing goes.
#pragma once

#include "popwin/screen/display.hpp"

namespace popwin::dos {

// `display` is the Display whose console cursor is shown. Straight to the
// BIOS: the call is the program's, not one of the library's, and no
// observer of the library's BIOS calls sees it.
void ShowConsoleCursor(void* display);

}  // namespace popwin::dos
