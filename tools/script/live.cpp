#include "tools/script/live.hpp"

#include <unistd.h>

#include <cstdlib>

#include "screen/term/headless.hpp"
#include "screen/term/terminal.hpp"

namespace popwin::script {

namespace {

bool StopRequested(void* /*context*/) { return term::TerminalStopped(); }

// The screen stays until a key is pressed; the terminal's status is kept
// for the run's.
void Finished(void* context) {
  static_cast<void>(term::WaitForKey());
  *static_cast<int*>(context) = term::FinishTerminal();
}

}  // namespace

std::string StartLiveTerminal() {
  if (isatty(STDIN_FILENO) != 1 || isatty(STDOUT_FILENO) != 1) {
    return "--live needs a terminal on standard input and output";
  }
  const char* name = std::getenv("TERM");
  if (term::ChooseHeadless(true, true, name) || !term::StartTerminal()) {
    return std::string("--live needs TERM to name a terminal with a description, not \"") +
           (name == nullptr ? "" : name) + '"';
  }
  return {};
}

ScriptRun RunScriptLive(std::string_view script, emu::Pace pace) {
  emu::RetraceClock clock(pace);
  term::PresentFrames(clock);
  int terminalStatus = 0;
  ScriptDisplay display;
  display.clock = &clock;
  display.pace = pace;
  display.stopRequested = StopRequested;
  display.finished = Finished;
  display.context = &terminalStatus;
  ScriptRun run = RunScript(script, display);
  if (terminalStatus != 0) run.status = terminalStatus;
  return run;
}

}  // namespace popwin::script
