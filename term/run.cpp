#include "popwin/term/run.hpp"

#include <unistd.h>

#include <cstdlib>
#include <string>

#include "popwin/common/error.hpp"
#include "popwin/screen/display.hpp"
#include "popwin/screen/dump.hpp"
#include "term/headless.hpp"
#include "term/live_display.hpp"
#include "term/signals.hpp"
#include "term/terminal.hpp"

namespace popwin::term {

namespace {

std::FILE* headlessOutput = nullptr;

void WriteFinalScreen(std::FILE* output) {
  const std::string rows = DumpTextRows();
  std::fwrite(rows.data(), 1, rows.size(), output);
  std::fflush(output);
}

void RunErrorHeadless(ErrorCode code, const Place& at) {
  if (headlessOutput != nullptr) WriteFinalScreen(headlessOutput);
  ReportAndExit(code, at);
}

bool HeadlessStopped() { return StopSignal() != 0; }

}  // namespace

int RunHeadless(Program program, int inputFd, std::FILE* output) {
  // Held, so that a stop is seen at the next key read, which then ends the
  // input, and the screen is still written.
  HoldSignals();
  LineKeys keys(inputFd, HeadlessStopped);
  emu::Machine& machine = CurrentMachine();
  machine.SetKeySource(keys.Source());
  headlessOutput = output;
  const RunErrorHandler previous = SetRunErrorHandler(RunErrorHeadless);
  program();
  SetRunErrorHandler(previous);
  headlessOutput = nullptr;
  machine.SetKeySource(emu::KeySource{});
  const int stop = StopSignal();
  ReleaseSignals();
  WriteFinalScreen(output);
  return stop == 0 ? 0 : 128 + stop;
}

int RunProgram(Program program, emu::Pace pace) {
  const bool inputIsTerminal = isatty(STDIN_FILENO) == 1;
  const char* name = std::getenv("TERM");
  const bool headless = ChooseHeadless(inputIsTerminal, isatty(STDOUT_FILENO) == 1, name);
  if (headless || !StartTerminal(CurrentDisplay())) {
    const std::string notice = HeadlessNotice(inputIsTerminal, name, !headless);
    if (!notice.empty()) std::fprintf(stderr, "%s\n", notice.c_str());
    return RunHeadless(program, STDIN_FILENO, stdout);
  }
  {
    const LiveDisplay live(CurrentDisplay(), pace);
    program();
  }
  return FinishTerminal();
}

}  // namespace popwin::term
