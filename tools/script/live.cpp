#include "tools/script/live.hpp"

#include <unistd.h>

#include <cstdlib>

#include "term/headless.hpp"
#include "term/terminal.hpp"

namespace popwin::script {

namespace {

bool StopRequested(void* /*context*/) { return term::TerminalStopped(); }

}  // namespace

std::string StartLiveTerminal(Session& library) {
  if (isatty(STDIN_FILENO) != 1 || isatty(STDOUT_FILENO) != 1) {
    return "--live needs a terminal on standard input and output";
  }
  const char* name = std::getenv("TERM");
  if (term::ChooseHeadless(true, true, name) || !term::StartTerminal(library.display)) {
    return std::string("--live needs TERM to name a terminal with a description, not \"") +
           (name == nullptr ? "" : name) + '"';
  }
  return {};
}

ScriptRun RunScriptLive(std::string_view script, Session& library, emu::Pace pace) {
  emu::RetraceClock clock(pace);
  term::PresentFrames(clock);
  ScriptDisplay display;
  display.clock = &clock;
  display.pace = pace;
  display.stopRequested = StopRequested;
  ScriptRun run = RunScript(script, library, display);
  // The screen stays until a key is pressed; the terminal's status is kept
  // for the run's.
  static_cast<void>(term::WaitForKey());
  if (const int terminalStatus = term::FinishTerminal(); terminalStatus != 0) {
    run.status = terminalStatus;
  }
  return run;
}

}  // namespace popwin::script
