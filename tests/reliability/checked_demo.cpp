// popwin-demo as a test build runs it: the same program on the same
// front-end, then the checks no release build makes. Its status is the
// demo's, or 70 when a write landed outside the screen or the save buffer.
//
// With the argument --fail-after-first-line it shows the first line in the
// windows and then stops with a runtime error, as a fault deep in the
// library would: the window cursor is placed below the screen, which the
// console refuses with code 5.
#include <cstdio>
#include <cstring>
#include <string>

#include "demo/demo.hpp"
#include "popwin/emu/machine.hpp"
#include "popwin/inspect.hpp"
#include "popwin/screen/console.hpp"
#include "popwin/term/run.hpp"
#include "popwin/window.hpp"

namespace {

constexpr int kBrokenGuardStatus = 70;

void FailAfterFirstLine() {
  using namespace popwin;
  ConsoleClear();
  demo::PrepareWindows();
  ConsoleLocate(22, 1);
  ConsolePrint("Enter a line; the run then stops with a runtime error: ");
  ConsoleNewLine();
  std::string line;
  (void)ConsoleReadLine(line);
  demo::ShowLine(line);
  WindowLocate(24, 1);
}

}  // namespace

int main(int argc, char** argv) {
  const bool fail = argc > 1 && std::strcmp(argv[1], "--fail-after-first-line") == 0;
  const int status = popwin::term::RunProgram(fail ? FailAfterFirstLine : popwin::demo::RunDemo,
                                              popwin::emu::Pace::Off);
  if (!popwin::CurrentMachine().GuardsIntact() || !popwin::SaveBufferGuardsIntact()) {
    std::fputs("popwin-checked-demo: a write landed outside the screen or Table().screenSave\n",
               stderr);
    return kBrokenGuardStatus;
  }
  return status;
}
