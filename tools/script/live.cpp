#include "tools/script/live.hpp"

#include <unistd.h>

#include <cstdlib>

#include "term/headless.hpp"
#include "term/live_display.hpp"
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
  ScriptRun run;
  {
    term::LiveDisplay live(library.display, pace);
    // The script starts its machine afresh, so it paces it again itself.
    ScriptDisplay display;
    display.clock = &live.Clock();
    display.pace = pace;
    display.stopRequested = StopRequested;
    run = RunScript(script, library, display);
    // The screen stays until a key is pressed; the line that says so lies
    // outside the emulated screen where the terminal has room.
    term::ShowNotice("The script has ended: press a key to leave.");
    static_cast<void>(term::WaitForKey());
  }
  // The terminal's status is kept for the run's.
  if (const int terminalStatus = term::FinishTerminal(); terminalStatus != 0) {
    run.status = terminalStatus;
  }
  return run;
}

}  // namespace popwin::script
