// A program that writes to the screen, waits for a line, then stops with a
// runtime error: the front-end's way out on an error, seen from outside.
#include <string>

#include "popwin/common/error.hpp"
#include "popwin/screen/console.hpp"
#include "popwin/term/run.hpp"

namespace {

void WriteThenOverflow() {
  popwin::ConsoleClear();
  popwin::ConsolePrint("written before the error");
  popwin::ConsoleNewLine();
  std::string line;
  static_cast<void>(popwin::ConsoleReadLine(line));
  popwin::RunError(popwin::ErrorCode::Overflow);
}

}  // namespace

int main() { return popwin::term::RunProgram(WriteThenOverflow, popwin::emu::Pace::Off); }
