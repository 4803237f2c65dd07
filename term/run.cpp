#include "popwin/term/run.hpp"

#include <unistd.h>

#include <cstdlib>
#include <string>

#include "popwin/common/error.hpp"
#include "popwin/screen/display.hpp"
#include "popwin/screen/dump.hpp"
#include "term/headless.hpp"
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

}  // namespace

int RunHeadless(Program program, int inputFd, std::FILE* output) {
  LineKeys keys(inputFd);
  emu::Machine& machine = CurrentMachine();
  machine.SetKeySource(keys.Source());
  headlessOutput = output;
  const RunErrorHandler previous = SetRunErrorHandler(RunErrorHeadless);
  program();
  SetRunErrorHandler(previous);
  headlessOutput = nullptr;
  machine.SetKeySource(emu::KeySource{});
  WriteFinalScreen(output);
  return 0;
}

int RunProgram(Program program, emu::Pace pace) {
  if (ChooseHeadless(isatty(STDIN_FILENO) == 1, isatty(STDOUT_FILENO) == 1, std::getenv("TERM")) ||
      !StartTerminal(CurrentDisplay())) {
    return RunHeadless(program, STDIN_FILENO, stdout);
  }
  emu::Machine& machine = CurrentMachine();
  emu::RetraceClock clock(pace);
  PresentFrames(clock);
  emu::SetDisplayPace(machine, clock, pace);
  program();
  // The machine outlives this call's clock.
  emu::SetDisplayPace(machine, clock, emu::Pace::Off);
  return FinishTerminal();
}

}  // namespace popwin::term
