#include "tests/e2e/process.hpp"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "tests/e2e/temp_file.hpp"

namespace popwin::testing {

Finished RunToEnd(const std::vector<std::string>& argv, const std::string& input,
                  const std::vector<std::string>& environment) {
  const TempFile in(input);
  const TempFile out;
  const TempFile err;
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);

  std::fflush(nullptr);
  const pid_t child = fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    dup2(in.Fd(), STDIN_FILENO);
    dup2(out.Fd(), STDOUT_FILENO);
    dup2(err.Fd(), STDERR_FILENO);
    for (const std::string& entry : environment) {
      const std::size_t equals = entry.find('=');
      if (equals == std::string::npos) {
        unsetenv(entry.c_str());
      } else {
        setenv(entry.substr(0, equals).c_str(), entry.substr(equals + 1).c_str(), 1);
      }
    }
    execvp(args[0], args.data());
    _exit(127);
  }
  int wait = 0;
  while (waitpid(child, &wait, 0) < 0 && errno == EINTR) {
  }
  Finished finished;
  finished.status = WIFEXITED(wait) ? WEXITSTATUS(wait) : 128 + WTERMSIG(wait);
  finished.out = out.Contents();
  finished.err = err.Contents();
  return finished;
}

bool OnPath(const std::string& name) {
  return RunToEnd({"sh", "-c", "command -v " + name}).status == 0;
}

}  // namespace popwin::testing
