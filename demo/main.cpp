// popwin-demo: the demonstration program, live in the terminal or headless.
// Live, the display is paced as the PC's was, so windows build up and lines
// are written at the adapter's speed; POPWIN_PACE (off, adapter, cga, mono)
// sets another pace. A headless run is never paced.
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "demo/demo.hpp"
#include "popwin/term.hpp"

namespace {

constexpr int kUsageStatus = 2;

constexpr std::string_view kUsage = "usage: popwin-demo [--help | --version]\n";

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
    "128 plus the signal that ended the run.\n";

void Print(std::FILE* to, std::string_view text) { std::fwrite(text.data(), 1, text.size(), to); }

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) {
    const std::string_view argument = argv[1];
    if (argc == 2 && (argument == "--help" || argument == "-h")) {
      Print(stdout, kUsage);
      Print(stdout, kHelp);
      return 0;
    }
    if (argc == 2 && argument == "--version") {
      std::printf("popwin-demo %s\n", std::string(popwin::term::Version()).c_str());
      return 0;
    }
    // The program takes no input but the keyboard: anything else on the
    // command line is a mistake worth saying so.
    const bool knownFirst = argument == "--help" || argument == "-h" || argument == "--version";
    const std::string_view unknown = knownFirst ? std::string_view(argv[2]) : argument;
    std::fprintf(stderr, "popwin-demo: unknown argument %s\n",
                 std::string(unknown.substr(0, 200)).c_str());
    Print(stderr, kUsage);
    return kUsageStatus;
  }
  popwin::emu::Pace pace = popwin::emu::Pace::Adapter;
  // A misspelt pace is refused rather than ignored, headless too, so that it
  // is noticed where it was set.
  if (const char* chosen = std::getenv("POPWIN_PACE"); chosen != nullptr && chosen[0] != '\0') {
    const std::optional<popwin::emu::Pace> named = popwin::term::PaceNamed(chosen);
    if (!named) {
      std::fprintf(stderr, "popwin-demo: POPWIN_PACE must be %s, not %s\n",
                   std::string(popwin::term::kPaceNames).c_str(), chosen);
      return kUsageStatus;
    }
    pace = *named;
  }
  return popwin::term::RunProgram(popwin::demo::RunDemo, pace);
}
