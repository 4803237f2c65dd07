// What a live program of this tree reads before it starts: its command line
// (--help, --version, nothing else) and the display's pace from POPWIN_PACE.
#pragma once

#include <optional>
#include <string_view>

#include "popwin/emu/retrace_clock.hpp"

namespace popwin::term {

struct ProgramSetup {
  // Set when the program is to end at once with this status: 0 after the
  // help or the version, 2 for an unknown argument or a misspelt pace.
  std::optional<int> exitStatus;
  emu::Pace pace = emu::kDefaultPace;
};

// `name` is the program's own ("popwin-demo"), `help` what --help prints
// after the usage line. A misspelt pace is refused rather than ignored,
// headless too, so that it is noticed where it was set.
[[nodiscard]] ProgramSetup ReadProgramSetup(int argc, char** argv, std::string_view name,
                                            std::string_view help);

}  // namespace popwin::term
