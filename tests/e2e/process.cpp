/*
 * Starts real programs and reports how they ended, in two ways. RunToEnd feeds all input from a
 * file and waits, while RunningProgram keeps a pipe open so that input can be written step by step
 * until Finish. Both send output to files, so a child cannot stall on a full output pipe that
 * nobody reads. The remaining functions look up a command through the shell or read a process's
 * state from /proc.
 */
#include "tests/e2e/process.hpp"

#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "tests/e2e/temp_file.hpp"
#include "tests/e2e/tmux_session.hpp"

namespace popwin::testing {

namespace {

// Splits at the first '=', so a value may itself contain one. Called only in the forked child,
// which leaves the test's own environment untouched.
void SetEnvironment(const std::vector<std::string>& environment) {
  for (const std::string& entry : environment) {
    const std::size_t equals = entry.find('=');
    if (equals == std::string::npos) {
      unsetenv(entry.c_str());
    } else {
      setenv(entry.substr(0, equals).c_str(), entry.substr(equals + 1).c_str(), 1);
    }
  }
}

// Exit status 3 stays 3; an end by SIGINT, signal 2, becomes 130, as a shell reports it.
int StatusOf(int wait) { return WIFEXITED(wait) ? WEXITSTATUS(wait) : 128 + WTERMSIG(wait); }

std::string ContentsOf(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream contents;
  contents << file.rdbuf();
  return contents.str();
}

}  // namespace

RunningProgram::RunningProgram(const std::vector<std::string>& argv,
                               const std::vector<std::string>& environment) {
  char outPattern[] = "/tmp/popwin-out-XXXXXX";
  char errPattern[] = "/tmp/popwin-err-XXXXXX";
  const int out = mkstemp(outPattern);
  const int err = mkstemp(errPattern);
  int pipeEnds[2];
  if (out < 0 || err < 0 || pipe(pipeEnds) != 0) throw std::runtime_error("no files or pipe");
  outPath_ = outPattern;
  errPath_ = errPattern;
  // These pointers borrow the strings in argv, and execvp needs the null at the end.
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  // Empties the stdio buffers first, so the child does not inherit a copy of pending output.
  std::fflush(nullptr);
  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    dup2(pipeEnds[0], STDIN_FILENO);
    dup2(out, STDOUT_FILENO);
    dup2(err, STDERR_FILENO);
    // If the child kept its copy of the write end, its standard input would never reach end of
    // file.
    close(pipeEnds[1]);
    SetEnvironment(environment);
    execvp(args[0], args.data());
    // Reached only when execvp fails; _exit leaves without running the test process's exit
    // handlers in the child.
    _exit(127);
  }
  close(pipeEnds[0]);
  close(out);
  close(err);
  input_ = pipeEnds[1];
}

RunningProgram::~RunningProgram() {
  // Finish sets pid_ to -1, so a program already collected is not waited for twice.
  if (pid_ > 0) static_cast<void>(Finish());
  std::remove(outPath_.c_str());
  std::remove(errPath_.c_str());
}

void RunningProgram::Write(const std::string& bytes) {
  // A pipe may accept only part of the bytes, so the loop continues from where the last write
  // stopped.
  for (std::size_t written = 0; written < bytes.size();) {
    const ssize_t put = write(input_, bytes.data() + written, bytes.size() - written);
    if (put <= 0) throw std::runtime_error("cannot write to the program");
    written += static_cast<std::size_t>(put);
  }
}

bool RunningProgram::WaitsForInputAfterReadingAll() {
  return PollUntil([&] {
    // The pipe must be empty first: a program blocked in a call with bytes still unread has not
    // taken all its input.
    int unread = 0;
    if (ioctl(input_, FIONREAD, &unread) != 0 || unread != 0) return false;
    // The number of the system call it is blocked in; "running" otherwise.
    std::ifstream syscall("/proc/" + std::to_string(pid_) + "/syscall");
    std::string number;
    syscall >> number;
    return !number.empty() && number != "running";
  });
}

Finished RunningProgram::Finish() {
  // Closing comes before waiting, because a program that reads to end of file would otherwise
  // never finish.
  if (input_ >= 0) close(input_);
  input_ = -1;
  int wait = 0;
  // A signal arriving in the test process interrupts the wait, which is then simply repeated.
  while (waitpid(pid_, &wait, 0) < 0 && errno == EINTR) {
  }
  pid_ = -1;
  Finished finished;
  finished.status = StatusOf(wait);
  finished.out = ContentsOf(outPath_);
  finished.err = ContentsOf(errPath_);
  return finished;
}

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
    SetEnvironment(environment);
    execvp(args[0], args.data());
    _exit(127);
  }
  int wait = 0;
  while (waitpid(child, &wait, 0) < 0 && errno == EINTR) {
  }
  Finished finished;
  finished.status = StatusOf(wait);
  finished.out = out.Contents();
  finished.err = err.Contents();
  return finished;
}

bool OnPath(const std::string& name) {
  return RunToEnd({"sh", "-c", "command -v " + name}).status == 0;
}

bool CatchesSignal(int pid, int signal) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("SigCgt:", 0) != 0) continue;
    const unsigned long long caught = std::stoull(line.substr(7), nullptr, 16);
    // The mask is hexadecimal with signal n at bit n - 1, so SIGWINCH, 28 on common Linux
    // platforms, is tested at bit 27.
    return ((caught >> (signal - 1)) & 1U) != 0;
  }
  return false;
}

int ProgramUnder(int pid) {
  std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
  std::string name;
  comm >> name;
  if (name != "sh" && name != "dash" && name != "bash") return pid;
  const std::string task = std::to_string(pid);
  std::ifstream children("/proc/" + task + "/task/" + task + "/children");
  // Stays 0 when the shell has no child at this moment.
  int child = 0;
  children >> child;
  return child;
}

}  // namespace popwin::testing
