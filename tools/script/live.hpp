// popwin-script --live: a script run in the terminal at the display's pace,
// its screen shown while it is written.
#pragma once

#include <string>
#include <string_view>

#include "popwin/emu/retrace_clock.hpp"
#include "popwin/window/session.hpp"
#include "tools/script/command_line.hpp"
#include "tools/script/interpreter.hpp"

namespace popwin::script {

// Takes over the terminal on standard input and output to show `library`,
// or says why it cannot (refused), with nothing changed. Then runs the script
// on it, the display at `pace` and each frame presented as the wall clock
// reaches it (term::LiveDisplay); at the end, however the script ended, says
// that a key ends it (outside the emulated screen when the terminal has
// room), waits for the key, then gives the terminal back with the final
// screen printed into it. A stop signal ends the run at once, at the next
// line; the status is then 128 plus the signal, else the script's.
[[nodiscard]] LiveRun RunScriptLive(std::string_view script, Session& library, emu::Pace pace);

}  // namespace popwin::script
