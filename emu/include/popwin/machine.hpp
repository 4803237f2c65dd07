// The machine this build runs on: the emulated PC. Each machine has a header
// of this name on the include path of its own target, declaring
// popwin::Machine as its class, so the screen layer names one type and every
// cell access it makes stays inline. The members the screen layer uses, and
// what each means, are in popwin/emu/machine.hpp; another machine gives them
// the same meaning.
#pragma once

#include "popwin/emu/machine.hpp"

namespace popwin {

using Machine = emu::Machine;

}  // namespace popwin
