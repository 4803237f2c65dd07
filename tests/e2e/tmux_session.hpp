// A private tmux server with one detached pane running a command, driven as a
// user at a real terminal would: keys in, the pane's cells and colours out.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace popwin::testing {

struct PaneSetup {
  std::string command;
  int width = 80;
  int height = 25;
  // The TERM the pane's program sees; a description must exist for it.
  std::string term = "xterm-256color";
  // NAME=VALUE pairs for the pane's environment.
  std::vector<std::string> environment;
};

// Polls until `done` holds; false when the deadline passed first. The
// deadline is generous: it only bounds a failing test.
bool PollUntil(const std::function<bool()>& done);

// The server is ended, and its pane's program with it, when the object goes
// or when the test process ends without it (ctest's timeout kills it).
// A capture's lines, each without its trailing blanks, as a pane and a
// headless run are compared.
[[nodiscard]] std::vector<std::string> TrimmedLines(const std::string& text);

class TmuxSession {
 public:
  explicit TmuxSession(const PaneSetup& setup);
  ~TmuxSession();
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  // Text typed literally, and keys by tmux's names (Enter, BSpace, C-c...).
  void Type(const std::string& text);
  void Press(const std::string& key);
  void Resize(int width, int height);
  // Several commands (each its arguments, as "send-keys", "-l", "a") in one
  // call of tmux, so that they follow each other as fast as tmux runs them.
  void RunTogether(const std::vector<std::vector<std::string>>& commands);

  // The pane's visible rows, plain or with the escape sequences of their
  // colours and attributes; with history, the rows scrolled off above too.
  [[nodiscard]] std::string Capture(bool escapes = false, bool history = false);
  // A row of the plain capture, 1-based, without trailing blanks.
  [[nodiscard]] std::string Row(int row);
  // A tmux format evaluated for the pane, such as #{pane_dead}.
  [[nodiscard]] std::string Format(const std::string& format);

  // Polls the capture until `done` holds for it, as PollUntil.
  bool WaitFor(const std::function<bool(const std::string& capture)>& done, bool escapes = false,
               bool history = false);
  bool WaitForText(const std::string& text) {
    return WaitFor(
        [&](const std::string& capture) { return capture.find(text) != std::string::npos; });
  }
  bool WaitForRow(int row, const std::string& text);
  // The process id of the pane's program, the shell of a shell command.
  [[nodiscard]] int PanePid();

  // tmux and the description database are there to run these tests.
  [[nodiscard]] static bool Available();

 private:
  std::string Tmux(const std::vector<std::string>& arguments);

  // Ends the server, the pane's program and the directory once the test
  // process lets go of it, however it ends: by the destructor, or killed.
  void StartReaper();

  std::string socket_;
  std::string directory_;
  int reaperPipe_ = -1;
  int reaper_ = -1;
};

}  // namespace popwin::testing
