#include "tests/reliability/demo_runs.hpp"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <stdexcept>

namespace popwin::testing {

namespace {

// Not a timing assertion: only a run that hangs ever meets it.
constexpr const char* kHangGuardSeconds = "300";

std::FILE* TempFileWith(const std::string& bytes) {
  std::FILE* file = std::tmpfile();
  if (file == nullptr) throw std::runtime_error("no temporary file");
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fflush(file);
  std::rewind(file);
  return file;
}

std::string ReadAll(std::FILE* file) {
  std::rewind(file);
  std::string bytes;
  char chunk[8192];
  for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, file)) > 0;) {
    bytes.append(chunk, got);
  }
  return bytes;
}

}  // namespace

Finished RunHeadlessDemo(const std::string& path, const std::string& input) {
  return RunToEnd({"timeout", "-k", "10", kHangGuardSeconds, path}, input, {"TERM=xterm"});
}

Finished RunWithClosedOutput(const std::string& path, const std::string& input) {
  std::FILE* in = TempFileWith(input);
  std::FILE* err = std::tmpfile();
  int output[2];
  if (err == nullptr || pipe(output) != 0) throw std::runtime_error("no pipe");
  close(output[0]);
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    // As a shell starts a pipeline's command: SIGPIPE at its default.
    signal(SIGPIPE, SIG_DFL);
    dup2(fileno(in), STDIN_FILENO);
    dup2(output[1], STDOUT_FILENO);
    dup2(fileno(err), STDERR_FILENO);
    execl(path.c_str(), path.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(output[1]);
  int wait = 0;
  while (waitpid(child, &wait, 0) < 0 && errno == EINTR) {
  }
  Finished finished;
  finished.status = WIFEXITED(wait) ? WEXITSTATUS(wait) : 128 + WTERMSIG(wait);
  finished.err = ReadAll(err);
  std::fclose(in);
  std::fclose(err);
  return finished;
}

}  // namespace popwin::testing
