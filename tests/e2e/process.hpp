// Runs a program to its end with given standard input bytes, collecting what
// it writes and how it ended: the real binaries, driven as a user would.
#pragma once

#include <string>
#include <vector>

namespace popwin::testing {

struct Finished {
  int status = -1;  // the exit status, or 128 plus the signal that ended it
  std::string out;
  std::string err;
};

// Runs argv[0] (a path, or a name looked up in PATH) with `input` as standard
// input. `environment` entries NAME=VALUE are set and entries NAME (without
// '=') are removed for the child only.
[[nodiscard]] Finished RunToEnd(const std::vector<std::string>& argv, const std::string& input = "",
                                const std::vector<std::string>& environment = {});

// A program started with a pipe for its standard input that stays open until
// CloseInput or Finish, so a test can type a line, see it taken, and then
// signal the program while it waits for more. Output goes to files.
class RunningProgram {
 public:
  explicit RunningProgram(const std::vector<std::string>& argv,
                          const std::vector<std::string>& environment = {});
  ~RunningProgram();
  RunningProgram(const RunningProgram&) = delete;
  RunningProgram& operator=(const RunningProgram&) = delete;

  void Write(const std::string& bytes);
  // Whether the program has read everything written and now waits in a
  // system call for more (polled from /proc; a deadline bounds a failure).
  [[nodiscard]] bool WaitsForInputAfterReadingAll();
  [[nodiscard]] int Pid() const { return pid_; }
  // Closes the input, waits for the end and collects the output.
  [[nodiscard]] Finished Finish();

 private:
  int pid_ = -1;
  int input_ = -1;
  std::string outPath_;
  std::string errPath_;
};

// Whether a program of this name is found in PATH.
[[nodiscard]] bool OnPath(const std::string& name);

// Whether process `pid` has a handler of its own for `signal` now (read from
// /proc), so that a test sends a signal only to a program that will answer
// it and fails at once, not at a deadline, when the handler is missing.
[[nodiscard]] bool CatchesSignal(int pid, int signal);

// The program a shell started: the shell's first child, or `pid` itself when
// it is no shell (a shell may exec its last command).
[[nodiscard]] int ProgramUnder(int pid);

}  // namespace popwin::testing
