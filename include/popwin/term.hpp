// The public header of the terminal front-end: a program run on the current
// session, shown live in the terminal when there is one and headless
// otherwise, and the display's pace by name.
#pragma once

#include "popwin/term/pace_name.hpp"
#include "popwin/term/run.hpp"
