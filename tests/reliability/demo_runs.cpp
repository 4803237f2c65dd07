#include "tests/reliability/demo_runs.hpp"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <stdexcept>

#include "tests/e2e/temp_file.hpp"

namespace popwin::testing {

namespace {

// Not a timing assertion: only a run that hangs ever meets it.
constexpr const char* kHangGuardSeconds = "300";

}  // namespace

Finished RunHeadlessDemo(const std::string& path, const std::string& input) {
  return RunToEnd({"timeout", "-k", "10", kHangGuardSeconds, path}, input, {"TERM=xterm"});
}

Finished RunWithClosedOutput(const std::string& path, const std::string& input,
                             bool sigpipeIgnored) {
  const TempFile in(input);
  const TempFile err;
  int output[2];
  if (pipe(output) != 0) throw std::runtime_error("no pipe");
  close(output[0]);
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    // As a shell starts a pipeline's command: SIGPIPE at its default, or
    // ignored as a shell or a service manager may leave it.
    signal(SIGPIPE, sigpipeIgnored ? SIG_IGN : SIG_DFL);
    dup2(in.Fd(), STDIN_FILENO);
    dup2(output[1], STDOUT_FILENO);
    dup2(err.Fd(), STDERR_FILENO);
    execl(path.c_str(), path.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(output[1]);
  int wait = 0;
  while (waitpid(child, &wait, 0) < 0 && errno == EINTR) {
  }
  Finished finished;
  finished.status = WIFEXITED(wait) ? WEXITSTATUS(wait) : 128 + WTERMSIG(wait);
  finished.err = err.Contents();
  return finished;
}

}  // namespace popwin::testing
