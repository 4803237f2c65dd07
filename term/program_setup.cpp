/*
 * Turns the command line, then the environment, into either an exit status or a pace to run with.
 * Any argument at all ends in a status, so POPWIN_PACE is read only when there are none, and
 * --help works even while the pace is misspelt. Requested text goes to standard output, complaints
 * to standard error.
 */
#include "term/program_setup.hpp"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "popwin/common/printable.hpp"
#include "popwin/term/pace_name.hpp"
#include "popwin/term/run.hpp"

namespace popwin::term {

namespace {

constexpr int kUsageStatus = 2;

void Print(std::FILE* to, std::string_view text) { std::fwrite(text.data(), 1, text.size(), to); }

void PrintUsage(std::FILE* to, std::string_view name) {
  Print(to, "usage: ");
  Print(to, name);
  Print(to, " [--help | --version]\n");
}

}  // namespace

ProgramSetup ReadProgramSetup(int argc, char** argv, std::string_view name, std::string_view help) {
  const std::string program(name);
  if (argc > 1) {
    const std::string_view argument = argv[1];
    if (argc == 2 && (argument == "--help" || argument == "-h")) {
      PrintUsage(stdout, name);
      Print(stdout, help);
      return ProgramSetup{0};
    }
    if (argc == 2 && argument == "--version") {
      std::printf("%s %s\n", program.c_str(), std::string(Version()).c_str());
      return ProgramSetup{0};
    }
    // The program takes no input but the keyboard: anything else on the
    // command line is a mistake worth saying so.
    const bool knownFirst = argument == "--help" || argument == "-h" || argument == "--version";
    // A known option gets here only with more arguments after it, since alone it has returned
    // above, so argv[2] exists: "--help x" reports x.
    const std::string_view unknown = knownFirst ? std::string_view(argv[2]) : argument;
    std::fprintf(stderr, "%s: unknown argument %s\n", program.c_str(),
                 Printable(unknown.substr(0, 200)).c_str());
    PrintUsage(stderr, name);
    return ProgramSetup{kUsageStatus};
  }
  ProgramSetup setup;
  // A variable set to the empty string counts as unset and leaves the default pace.
  if (const char* chosen = std::getenv("POPWIN_PACE"); chosen != nullptr && chosen[0] != '\0') {
    const std::optional<emu::Pace> named = PaceNamed(chosen);
    if (!named) {
      std::fprintf(stderr, "%s: POPWIN_PACE must be %s, not %s\n", program.c_str(),
                   std::string(kPaceNames).c_str(), Printable(chosen).c_str());
      return ProgramSetup{kUsageStatus};
    }
    setup.pace = *named;
  }
  return setup;
}

}  // namespace popwin::term
