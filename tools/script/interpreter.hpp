// The script interpreter: runs a script against a fresh emulated screen and
// window table and gives back what it printed, its status and the screen.
#pragma once

#include <string>
#include <string_view>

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
};

// Runs every line of the script in order, until its end or the first error.
// The script starts on blanks in 0x07 with the console cursor at 1, 1 and an
// all-zero window table; afterwards the library is left in that same fresh
// state (and the machine that was active before is active again), so runs in
// one process never see each other.
[[nodiscard]] ScriptRun RunScript(std::string_view script);

}  // namespace popwin::script
