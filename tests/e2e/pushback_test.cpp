// popwin-demo and popwin-script --live on a terminal that pushes back, in
// tmux: output made non-blocking by another program sharing the terminal
// while tmux reads nothing, a terminal closed in the middle of a paced run,
// the smallest and a very large size, and a storm of resizes while typing.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/process.hpp"
#include "tests/e2e/tmux_session.hpp"

namespace popwin::testing {
namespace {

const std::string kPrompt = "Enter a string to print to the windows [or END] :";
const std::string kWindow1Top = " ┌──[ Window 1 ]────┐";

std::string ProcFile(int pid, const std::string& name) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/" + name);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

bool WaitsInPpoll(int pid) {
  std::istringstream syscall(ProcFile(pid, "syscall"));
  std::string number;
  syscall >> number;
  return number == std::to_string(SYS_ppoll);
}

int OnlyChild(int pid) {
  std::istringstream children(ProcFile(pid, "task/" + std::to_string(pid) + "/children"));
  int child = 0;
  children >> child;
  return child;
}

// A folder for a test's files, removed with the object.
class Folder {
 public:
  Folder() {
    char pattern[] = "/tmp/popwin-pushback-XXXXXX";
    if (mkdtemp(pattern) != nullptr) path_ = pattern;
  }
  ~Folder() {
    if (!path_.empty()) std::filesystem::remove_all(path_);
  }
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;

  [[nodiscard]] std::string File(const std::string& name) const { return path_ + "/" + name; }
  [[nodiscard]] std::string Read(const std::string& name) const {
    std::ifstream file(File(name));
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
  }

 private:
  std::string path_;
};

// The program under a shell that compares the terminal's modes before and
// after it and writes them with its status to `report`, which a pane too
// small to show a line can still be read by.
std::string ReportingTo(const std::string& program, const std::string& report) {
  return "before=$(stty -g); " + program +
         "; status=$?; after=$(stty -g); "
         "if [ \"$before\" = \"$after\" ]; then kept=kept; else kept=changed; fi; "
         "echo \"modes $kept, status $status\" > '" +
         report + "'; read line";
}

class PushbackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TmuxSession::Available()) GTEST_SKIP() << "tmux or infocmp is not installed";
  }

  // The run ended as the report says, the terminal out of the full-screen
  // mode with its cursor shown.
  static void ExpectRestored(TmuxSession& session, const Folder& folder, int status) {
    EXPECT_TRUE(PollUntil([&] { return !folder.Read("report").empty(); }));
    EXPECT_EQ(folder.Read("report"), "modes kept, status " + std::to_string(status) + "\n");
    EXPECT_EQ(session.Format("#{alternate_on} #{cursor_flag}"), "0 1");
  }
};

// Another program sharing the terminal makes its output non-blocking in the
// middle of a paced cycle, and tmux then reads nothing while the demo writes
// more than the terminal holds: every byte still arrives once tmux reads
// again, and the screen is the headless one.
TEST_F(PushbackTest, NonBlockingOutputKeepsEveryByteOfThePacedCycles) {
  std::vector<std::string> lines;
  for (const char letter : {'a', 'b', 'c'}) {
    std::string text;
    for (int k = 0; k < 150; ++k) text += static_cast<char>(k % 10 == 9 ? ' ' : letter);
    lines.push_back(text);
  }
  Folder folder;
  PaneSetup setup;
  setup.command =
      ReportingTo(std::string("'") + POPWIN_SHARE_TERMINAL_PATH + "' '" + POPWIN_DEMO_PATH + "'",
                  folder.File("report"));
  TmuxSession session(setup);
  ASSERT_TRUE(session.WaitForRow(22, kPrompt)) << session.Capture();
  const int sharer = OnlyChild(session.PanePid());
  const int demo = OnlyChild(sharer);
  ASSERT_GT(demo, 0);
  session.Type(lines[0]);
  session.Press("Enter");
  ASSERT_EQ(kill(sharer, SIGUSR1), 0);
  ASSERT_TRUE(PollUntil([&] {
    std::istringstream info(ProcFile(demo, "fdinfo/1"));
    std::string field;
    long flags = 0;
    while (info >> field) {
      if (field == "flags:") info >> std::oct >> flags;
    }
    return (flags & O_NONBLOCK) != 0;
  }));
  session.Type(lines[1]);
  session.Press("Enter");
  session.Type(lines[2]);
  session.Press("Enter");
  const int server = std::stoi(session.Format("#{pid}"));
  ASSERT_EQ(kill(server, SIGSTOP), 0);
  // The demo waits for room (or, all written, for a key), not spinning.
  const bool waited = PollUntil([&] { return WaitsInPpoll(demo); });
  ASSERT_EQ(kill(server, SIGCONT), 0);
  ASSERT_TRUE(waited);
  ASSERT_TRUE(session.WaitFor([&](const std::string& capture) {
    const std::vector<std::string> shown = TrimmedLines(capture);
    return shown.size() > 23 && shown[21] == kPrompt && shown[22].empty() &&
           capture.find(lines[2].substr(0, 9)) != std::string::npos;
  })) << session.Capture();

  const Finished headless =
      RunToEnd({POPWIN_DEMO_PATH}, lines[0] + "\n" + lines[1] + "\n" + lines[2] + "\n");
  const std::vector<std::string> expected = TrimmedLines(headless.out);
  ASSERT_TRUE(session.WaitFor([&](const std::string& capture) {
    const std::vector<std::string> shown = TrimmedLines(capture);
    return shown.size() >= 22 && std::equal(expected.begin(), expected.begin() + 22, shown.begin());
  })) << session.Capture()
      << "\nheadless:\n"
      << headless.out;
  session.Type("END");
  session.Press("Enter");
  ExpectRestored(session, folder, 0);
}

// The terminal closes while a paced script draws. Out of the terminal's
// session, the program gets no hang-up: its writes fail with EIO, and it
// ends as for a hang-up rather than writing on or waiting for ever.
TEST_F(PushbackTest, ATerminalClosedMidFrameEndsTheRun) {
  Folder folder;
  std::string script = "InitWindowTable\n";
  for (int k = 0; k < 400; ++k) script += "OpenWindow 3 25 10 30 0x30 2 0 1\nRemoveWindow\n";
  std::ofstream(folder.File("grow.pws")) << script;
  PaneSetup setup;
  setup.command = "setsid -w sh -c \"'" + std::string(POPWIN_SCRIPT_PATH) + "' --live '" +
                  folder.File("grow.pws") + "'; echo \\$? > '" + folder.File("status") + "'\"";
  auto session = std::make_unique<TmuxSession>(setup);
  ASSERT_TRUE(session->WaitForText("╔")) << session->Capture();
  session.reset();
  EXPECT_TRUE(PollUntil([&] { return !folder.Read("status").empty(); }));
  EXPECT_EQ(folder.Read("status"), "129\n");
}

TEST_F(PushbackTest, OneByOneAndFiveHundredByTwoHundred) {
  {
    SCOPED_TRACE("1x1");
    Folder folder;
    PaneSetup setup;
    setup.width = 1;
    setup.height = 1;
    setup.command = ReportingTo(std::string("'") + POPWIN_DEMO_PATH + "'", folder.File("report"));
    TmuxSession session(setup);
    ASSERT_TRUE(session.WaitForRow(1, "T")) << session.Capture();
    session.Press("C-c");
    ExpectRestored(session, folder, 130);
  }
  {
    SCOPED_TRACE("500x200");
    Folder folder;
    PaneSetup setup;
    setup.width = 500;
    setup.height = 200;
    setup.command = ReportingTo(std::string("'") + POPWIN_DEMO_PATH + "'", folder.File("report"));
    TmuxSession session(setup);
    ASSERT_TRUE(session.WaitForRow(22, kPrompt)) << session.Capture();
    EXPECT_EQ(session.Row(2), kWindow1Top);
    EXPECT_EQ(session.Row(26), "");
    session.Type("wide");
    ASSERT_TRUE(session.WaitForRow(23, "wide"));
    EXPECT_EQ(session.Format("#{cursor_y} #{cursor_x}"), "22 4");
    session.Press("Enter");
    ASSERT_TRUE(session.WaitForRow(23, ""));
    session.Type("END");
    session.Press("Enter");
    ExpectRestored(session, folder, 0);
    EXPECT_NE(session.Capture(false, true).find(kWindow1Top), std::string::npos);
  }
}

// 200 resizes, among them sizes too small for the screen, with a key typed
// between every two: every key reaches the line, in order.
TEST_F(PushbackTest, AStormOfResizesWhileTypingLosesNoKey) {
  Folder folder;
  PaneSetup setup;
  setup.command = ReportingTo(std::string("'") + POPWIN_DEMO_PATH + "'", folder.File("report"));
  TmuxSession session(setup);
  ASSERT_TRUE(session.WaitForRow(22, kPrompt)) << session.Capture();
  const int sizes[][2] = {{100, 30}, {79, 25}, {132, 43}, {81, 24}, {80, 25}};
  std::string typed;
  std::vector<std::vector<std::string>> storm;
  for (int k = 0; k < 200; ++k) {
    const auto& size = sizes[k % 5];
    storm.push_back(
        {"resize-window", "-x", std::to_string(size[0]), "-y", std::to_string(size[1])});
    if (k % 2 == 1) {
      const std::string key(1, static_cast<char>('a' + (k / 2) % 26));
      storm.push_back({"send-keys", "-l", key});
      typed += key;
    }
  }
  session.RunTogether(storm);
  session.Resize(80, 25);
  ASSERT_TRUE(session.WaitForRow(23, typed.substr(0, 80))) << session.Capture();
  ASSERT_TRUE(session.WaitForRow(24, typed.substr(80))) << session.Capture();
  EXPECT_EQ(session.Row(2), kWindow1Top);
  session.Press("Enter");
  ASSERT_TRUE(session.WaitForRow(23, ""));
  session.Type("END");
  session.Press("Enter");
  ExpectRestored(session, folder, 0);
}

}  // namespace
}  // namespace popwin::testing
