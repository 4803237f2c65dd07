// popwin-script: runs a script of library calls against the emulated screen,
// prints what the script asks to see and can draw the screen it leaves; or
// shows it live in the terminal at the display's pace.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

#include "tools/script/command_line.hpp"
#include "tools/script/live.hpp"

int main(int argc, char** argv) {
  const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  int status = popwin::script::RunCommandLine(arguments, {}, {popwin::script::RunScriptLive});
  // The output was flushed and checked; a failure of the close itself (a
  // file system that reports a lost write late) is one too. After a failed
  // flush the close fails again and is not said twice, and a standard output
  // closed from the start that was never written to is no loss.
  const bool flushed = std::ferror(stdout) == 0;
  if (std::fclose(stdout) != 0 && flushed && errno != EBADF) {
    std::fprintf(stderr, "popwin-script: write error: %s\n", std::strerror(errno));
    if (status == 0) status = popwin::script::kFileStatus;
  }
  return status;
}
