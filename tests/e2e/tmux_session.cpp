#include "tests/e2e/tmux_session.hpp"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "tests/e2e/process.hpp"

namespace popwin::testing {

namespace {

constexpr auto kDeadline = std::chrono::seconds(60);
// Only paces the polling so that it leaves the machine to the program under
// test; no result depends on it.
constexpr auto kPollPause = std::chrono::milliseconds(10);

}  // namespace

bool PollUntil(const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + kDeadline;
  for (;;) {
    if (done()) return true;
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(kPollPause);
  }
}

bool TmuxSession::Available() { return OnPath("tmux") && OnPath("infocmp"); }

TmuxSession::TmuxSession(const PaneSetup& setup) {
  char pattern[] = "/tmp/popwin-e2e-XXXXXX";
  if (mkdtemp(pattern) == nullptr) throw std::runtime_error("no temporary directory");
  directory_ = pattern;
  // A server of its own, its socket in the test's own directory: nothing is
  // shared with the user's tmux or with tests running beside this one, and
  // nothing is left behind.
  socket_ = directory_ + "/socket";
  StartReaper();
  // remain-on-exit keeps the pane and its last screen after the program
  // ends; no status line takes a row from the pane.
  const std::string config = directory_ + "/tmux.conf";
  std::ofstream(config) << "set -g remain-on-exit on\n"
                        << "set -g status off\n"
                        << "set -g default-terminal " << setup.term << "\n";
  std::vector<std::string> arguments = {"-f",          config,
                                        "new-session", "-d",
                                        "-x",          std::to_string(setup.width),
                                        "-y",          std::to_string(setup.height)};
  // The colour depth a pane's program chooses must not hang on whether the
  // terminal the tests were started from asks for 24-bit colour.
  std::vector<std::string> environment = {"COLORTERM="};
  environment.insert(environment.end(), setup.environment.begin(), setup.environment.end());
  for (const std::string& entry : environment) {
    arguments.push_back("-e");
    arguments.push_back(entry);
  }
  arguments.push_back(setup.command);
  Tmux(arguments);
}

TmuxSession::~TmuxSession() {
  // The reaper sees the end of its pipe and does the rest.
  close(reaperPipe_);
  while (waitpid(reaper_, nullptr, 0) < 0 && errno == EINTR) {
  }
}

// The tmux server leaves the test's process group as it starts, so nothing
// that ends the test reaches it. A process of its own, in a session of its
// own, waits on a pipe that only the test process holds (close-on-exec, so
// tmux never gets it): its end, at the destructor or at the test's death,
// is the word to end the server, which hangs up the pane's program.
void TmuxSession::StartReaper() {
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) throw std::runtime_error("no pipe for the reaper");
  const std::string killServer = "tmux -S \"$0\" kill-server >/dev/null 2>&1; rm -rf \"$1\"";
  std::fflush(nullptr);
  const pid_t reaper = fork();
  if (reaper < 0) throw std::runtime_error("no reaper");
  if (reaper == 0) {
    setsid();
    // Nothing of the test's but the pipe: its output pipe to ctest, held
    // here, would keep ctest waiting.
    const int devNull = open("/dev/null", O_RDWR);
    dup2(ends[0], 3);
    for (const int fd : {0, 1, 2}) dup2(devNull, fd);
    close_range(4, ~0U, 0);
    char byte = 0;
    while (read(3, &byte, 1) != 0 && errno == EINTR) {
    }
    unsetenv("TMUX");
    execl("/bin/sh", "sh", "-c", killServer.c_str(), socket_.c_str(), directory_.c_str(),
          static_cast<char*>(nullptr));
    _exit(127);
  }
  close(ends[0]);
  reaperPipe_ = ends[1];
  reaper_ = reaper;
}

std::string TmuxSession::Tmux(const std::vector<std::string>& arguments) {
  std::vector<std::string> argv = {"tmux", "-S", socket_};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  // A test run from inside tmux must not talk to the user's own server.
  return RunToEnd(argv, "", {"TMUX"}).out;
}

void TmuxSession::Type(const std::string& text) { Tmux({"send-keys", "-l", text}); }

void TmuxSession::Press(const std::string& key) { Tmux({"send-keys", key}); }

void TmuxSession::Resize(int width, int height) {
  Tmux({"resize-window", "-x", std::to_string(width), "-y", std::to_string(height)});
}

void TmuxSession::RunTogether(const std::vector<std::vector<std::string>>& commands) {
  std::vector<std::string> arguments;
  for (const std::vector<std::string>& command : commands) {
    if (!arguments.empty()) arguments.push_back(";");
    arguments.insert(arguments.end(), command.begin(), command.end());
  }
  Tmux(arguments);
}

std::string TmuxSession::Capture(bool escapes, bool history) {
  std::vector<std::string> arguments = {"capture-pane", "-p"};
  if (escapes) arguments.push_back("-e");
  if (history) {
    arguments.insert(arguments.end(), {"-S", "-"});
  }
  return Tmux(arguments);
}

std::vector<std::string> TrimmedLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    line.erase(line.find_last_not_of(' ') + 1);
    lines.push_back(line);
  }
  return lines;
}

std::string TmuxSession::Row(int row) {
  std::istringstream rows(Capture());
  std::string line;
  for (int at = 1; std::getline(rows, line); ++at) {
    if (at == row) break;
    line.clear();
  }
  line.erase(line.find_last_not_of(' ') + 1);
  return line;
}

std::string TmuxSession::Format(const std::string& format) {
  std::string value = Tmux({"display-message", "-p", format});
  if (!value.empty() && value.back() == '\n') value.pop_back();
  return value;
}

bool TmuxSession::WaitFor(const std::function<bool(const std::string&)>& done, bool escapes,
                          bool history) {
  return PollUntil([&] { return done(Capture(escapes, history)); });
}

bool TmuxSession::WaitForRow(int row, const std::string& text) {
  return PollUntil([&] { return Row(row) == text; });
}

int TmuxSession::PanePid() { return std::stoi(Format("#{pane_pid}")); }

}  // namespace popwin::testing
