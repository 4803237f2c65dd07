#include "popwin/term/run.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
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

// Returns the errno of a failed write, or 0: the flush is part of the
// write, so that a full disk is seen here and not lost at the exit.
int WriteFinalScreen(const Display& display, std::FILE* output) {
  const std::string rows = DumpTextRows(display);
  errno = 0;
  const std::size_t wrote = std::fwrite(rows.data(), 1, rows.size(), output);
  if (std::fflush(output) != 0 || wrote != rows.size() || std::ferror(output) != 0) {
    return errno != 0 ? errno : EIO;
  }
  return 0;
}

void SayFailure(const char* what, int error) {
  std::fprintf(stderr, "popwin: %s: %s\n", what, std::strerror(error));
}

// What the runtime-error handler of a headless run is handed.
struct HeadlessRun {
  const Display& display;
  std::FILE* output;
};

void RunErrorHeadless(void* context, ErrorCode code, const Place& at) {
  // The runtime error's code is the status either way; a lost screen is
  // said before its report.
  const auto& run = *static_cast<const HeadlessRun*>(context);
  if (const int error = WriteFinalScreen(run.display, run.output); error != 0) {
    SayFailure("write error", error);
  }
  ReportAndExit(code, at);
}

// The signals held for the lifetime of the object, however the run ends.
class SignalsHeld {
 public:
  SignalsHeld() { HoldSignals(); }
  ~SignalsHeld() { ReleaseSignals(); }
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;
};

bool HeadlessStopped() { return StopSignal() != 0; }

}  // namespace

int RunHeadless(Program program, int inputFd, std::FILE* output) {
  Display& display = CurrentDisplay();
  int stop = 0;
  int readError = 0;
  {
    // Held, so that a stop is seen at the next key read, which then ends
    // the input, and the screen is still written.
    const SignalsHeld held;
    LineKeys keys(inputFd, HeadlessStopped);
    HeadlessRun run{display, output};
    {
      // Installed for the program alone: one that throws leaves neither
      // behind.
      const emu::ScopedKeySource typed(display.machine, keys.Source());
      const ScopedRunErrorHandler onError(RunErrorHandler{RunErrorHeadless, &run});
      program();
    }
    stop = StopSignal();
    readError = keys.ReadError();
  }
  if (readError != 0) SayFailure("read error", readError);
  const int writeError = WriteFinalScreen(display, output);
  if (writeError != 0) SayFailure("write error", writeError);
  if (stop != 0) return 128 + stop;
  return readError != 0 || writeError != 0 ? kFileStatus : 0;
}

int CloseStandardOutput(int status) {
  // A failed flush was said already and makes the close fail again; a
  // standard output closed from the start that was never written is no loss.
  const bool flushed = std::ferror(stdout) == 0;
  if (std::fclose(stdout) != 0 && flushed && errno != EBADF) {
    SayFailure("write error", errno);
    if (status == 0) return kFileStatus;
  }
  return status;
}

int RunProgram(Program program, emu::Pace pace) {
  const bool inputIsTerminal = isatty(STDIN_FILENO) == 1;
  const bool outputIsTerminal = isatty(STDOUT_FILENO) == 1;
  const char* name = std::getenv("TERM");
  const bool headless = ChooseHeadless(inputIsTerminal, outputIsTerminal, name);
  const std::unique_ptr<Terminal> terminal = headless ? nullptr : Terminal::Start(CurrentDisplay());
  if (terminal == nullptr) {
    const std::string notice = HeadlessNotice(inputIsTerminal, outputIsTerminal, name, !headless);
    if (!notice.empty()) std::fprintf(stderr, "%s\n", notice.c_str());
    return RunHeadless(program, STDIN_FILENO, stdout);
  }
  {
    const LiveDisplay live(*terminal, pace);
    program();
  }
  return terminal->Finish();
}

}  // namespace popwin::term
