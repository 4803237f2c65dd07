#include "tests/e2e/process.hpp"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace popwin::testing {

namespace {

// A temporary file that holds bytes for the child's standard input or takes
// its output; files, unlike pipes, need no thread to keep them drained.
class TempFile {
 public:
  TempFile() : file_(std::tmpfile()) {
    if (file_ == nullptr) throw std::runtime_error("no temporary file");
  }
  ~TempFile() { std::fclose(file_); }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;

  [[nodiscard]] int Fd() const { return fileno(file_); }
  void Write(const std::string& bytes) {
    std::fwrite(bytes.data(), 1, bytes.size(), file_);
    std::fflush(file_);
    std::rewind(file_);
  }
  [[nodiscard]] std::string Read() {
    std::rewind(file_);
    std::string bytes;
    char chunk[8192];
    for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, file_)) > 0;) {
      bytes.append(chunk, got);
    }
    return bytes;
  }

 private:
  std::FILE* file_;
};

}  // namespace

Finished RunToEnd(const std::vector<std::string>& argv, const std::string& input,
                  const std::vector<std::string>& environment) {
  TempFile in;
  TempFile out;
  TempFile err;
  in.Write(input);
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
  finished.out = out.Read();
  finished.err = err.Read();
  return finished;
}

bool OnPath(const std::string& name) {
  return RunToEnd({"sh", "-c", "command -v " + name}).status == 0;
}

}  // namespace popwin::testing
