#include "tools/script/live.hpp"

#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "popwin/common/printable.hpp"
#include "term/headless.hpp"
#include "term/live_display.hpp"
#include "term/terminal.hpp"

namespace popwin::script {

namespace {

bool StopRequested(void* context) { return static_cast<term::Terminal*>(context)->Stopped(); }

// "line 3: unknown command nope" from the message printed at the end, whose
// quoted bytes are already made printable.
std::string FailureNotice(std::string_view errors) {
  constexpr std::string_view kProgram = "popwin-script: ";
  if (errors.substr(0, kProgram.size()) == kProgram) errors.remove_prefix(kProgram.size());
  if (!errors.empty() && errors.back() == '\n') errors.remove_suffix(1);
  return "Stopped at " + std::string(errors) + "; a key leaves.";
}

}  // namespace

LiveRun RunScriptLive(std::string_view script, Session& library, emu::Pace pace) {
  if (isatty(STDIN_FILENO) != 1 || isatty(STDOUT_FILENO) != 1) {
    return LiveRun{"--live needs a terminal on standard input and output", {}};
  }
  const char* name = std::getenv("TERM");
  const std::unique_ptr<term::Terminal> terminal =
      term::ChooseHeadless(true, true, name) ? nullptr : term::Terminal::Start(library.display);
  if (terminal == nullptr) {
    return LiveRun{std::string("--live needs TERM to name a terminal with a description, not \"") +
                       Printable(name == nullptr ? "" : name) + '"',
                   {}};
  }
  ScriptRun run;
  {
    term::LiveDisplay live(*terminal, pace);
    // The script starts its machine afresh, so it paces it again itself.
    ScriptDisplay display;
    display.clock = &live.Clock();
    display.pace = pace;
    display.stopRequested = StopRequested;
    display.context = terminal.get();
    run = RunScript(script, library, display);
    // The screen stays until a key is pressed; the line that says so lies
    // outside the emulated screen where the terminal has room. A script that
    // failed says why there at once: its message is otherwise printed only
    // once the terminal is given back.
    terminal->ShowNotice(run.errors.empty()
                             ? std::string("The script has ended: press a key to leave.")
                             : FailureNotice(run.errors));
    static_cast<void>(terminal->WaitForKey());
  }
  // The terminal's status is kept for the run's.
  if (const int terminalStatus = terminal->Finish(); terminalStatus != 0) {
    run.status = terminalStatus;
  }
  return LiveRun{{}, run};
}

}  // namespace popwin::script
