// The public header of the text screen: the display, the primitives, the
// scroll, the console, the keyboard and the screen dump.
#pragma once

#include "popwin/screen/console.hpp"
#include "popwin/screen/display.hpp"
#include "popwin/screen/dump.hpp"
#include "popwin/screen/keyboard.hpp"
#include "popwin/screen/rect.hpp"
#include "popwin/screen/scroll.hpp"
#include "popwin/screen/text.hpp"
