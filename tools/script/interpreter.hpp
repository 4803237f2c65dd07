// The script interpreter: runs a script against a fresh emulated screen and
// window table and gives back what it printed, its status and the screen.
#pragma once

#include <string>
#include <string_view>

#include "popwin/emu/retrace_clock.hpp"
#include "popwin/window/session.hpp"
#include "tools/script/picture.hpp"

namespace popwin::script {

inline constexpr int kScriptErrorStatus = 2;

struct ScriptRun {
  // 0 at the end of the script, 2 after a script error, the code (5, 6 or 9)
  // after a runtime error.
  int status = 0;
  std::string output;    // what goes to standard output
  std::string errors;    // what goes to standard error
  ScreenPicture screen;  // the screen as the script left it
  // The line a stop ended the run at (the one under way, or the next one when
  // the stop came between lines); 0 when nothing stopped it.
  int stoppedAtLine = 0;
};

// Thrown from inside a wait of the run (a frame observer of its clock) to
// end the run where it is: the line under way goes no further and no other
// line runs. The run's output and screen are what it had written by then.
struct ScriptStopped {};

// How a run is watched while it goes: the live terminal's part. The default
// watches nothing and paces nothing.
struct ScriptDisplay {
  // When set, the script's machine is paced by this clock at `pace` for the
  // run (whoever observes the clock's frames sees the script's screen as it
  // is written), and unpaced again before `finished`.
  emu::RetraceClock* clock = nullptr;
  emu::Pace pace = emu::Pace::Off;
  // Asked before each line: true ends the run there, as a stop.
  bool (*stopRequested)(void* context) = nullptr;
  void* context = nullptr;
};

// Runs every line of the script in order, until its end, the first error or
// a stop the display asks for, on a session of its own, so runs in one
// process never see each other or the caller's session. The script starts on
// blanks in 0x07 with the console cursor at 1, 1 and an all-zero window table.
[[nodiscard]] ScriptRun RunScript(std::string_view script, const ScriptDisplay& display = {});

// The same on `library`, which is started afresh first and left as the
// script leaves it: for a caller that shows the session (the live terminal).
// The session that was current before is current again afterwards.
[[nodiscard]] ScriptRun RunScript(std::string_view script, Session& library,
                                  const ScriptDisplay& display = {});

}  // namespace popwin::script
