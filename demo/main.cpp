// popwin-demo: the demonstration program, live in the terminal or headless.
// Live, the display is paced as the PC's was, so windows build up and lines
// are written at the adapter's speed; POPWIN_PACE (off, adapter, cga, mono)
// sets another pace. A headless run is never paced.
#include <string_view>

#include "demo/demo.hpp"
#include "popwin/term.hpp"
#include "term/program_setup.hpp"

namespace {

constexpr std::string_view kHelp =
    "Opens four windows on an emulated PC text screen and writes each line typed\n"
    "into them in several colours; an empty line repeats the last one and END, in\n"
    "any letter case, ends the run. In a terminal it runs live at the display\n"
    "adapter's pace; otherwise headless: lines are read from standard input and\n"
    "the final screen is written to standard output as text.\n"
    "  --help     print this help\n"
    "  --version  print the version\n"
    "Environment: POPWIN_PACE=off|adapter|cga|mono sets the live pace (default\n"
    "adapter); NO_COLOR shows it without colours; COLORTERM=truecolor asks for\n"
    "24-bit colour.\n"
    "Status: 0 at END or the end of input, 2 for a bad argument or POPWIN_PACE,\n"
    "1 when standard input cannot be read or the final screen cannot be written,\n"
    "128 plus the signal that ended the run.\n";

}  // namespace

int main(int argc, char** argv) {
  const popwin::term::ProgramSetup setup =
      popwin::term::ReadProgramSetup(argc, argv, "popwin-demo", kHelp);
  if (setup.exitStatus) return *setup.exitStatus;
  return popwin::term::CloseStandardOutput(
      popwin::term::RunProgram(popwin::demo::RunDemo, setup.pace));
}
