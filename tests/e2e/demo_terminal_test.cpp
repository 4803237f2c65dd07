// popwin-demo live in a terminal emulator (tmux), typed at and read back as a
// user would see it, colours included.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/e2e/pane_cells.hpp"
#include "tests/e2e/process.hpp"
#include "tests/e2e/tmux_session.hpp"

namespace popwin::testing {
namespace {

const std::string kPrompt = "Enter a string to print to the windows [or END] :";
const std::string kWindow1Top = " ┌──[ Window 1 ]────┐";

std::vector<std::string> GoldenRows() {
  std::ifstream file(std::string(POPWIN_E2E_DIR) + "/hello_world.out", std::ios::binary);
  std::vector<std::string> rows;
  for (std::string line; std::getline(file, line);) {
    line.erase(line.find_last_not_of(' ') + 1);
    rows.push_back(line);
  }
  return rows;
}

// A terminal description with 24-bit colour, made for these tests from
// xterm-256color, since the database may lack one; removed at exit.
class DirectColourDescription {
 public:
  DirectColourDescription() {
    char pattern[] = "/tmp/popwin-terminfo-XXXXXX";
    if (mkdtemp(pattern) == nullptr) return;
    directory_ = pattern;
    std::ofstream(directory_ + "/direct.src")
        << "popwin-direct|xterm-256color with direct colour,\n"
           "\tRGB, colors#0x1000000, pairs#0x10000,\n"
           "\tsetab=\\E[48;2;%p1%{65536}%/%d;%p1%{256}%/%{255}%&%d;%p1%{255}%&%dm,\n"
           "\tsetaf=\\E[38;2;%p1%{65536}%/%d;%p1%{256}%/%{255}%&%d;%p1%{255}%&%dm,\n"
           "\tuse=xterm-256color,\n";
    compiled_ = RunToEnd({"tic", "-x", "-o", directory_, directory_ + "/direct.src"}).status == 0;
  }
  ~DirectColourDescription() {
    if (!directory_.empty()) std::filesystem::remove_all(directory_);
  }
  DirectColourDescription(const DirectColourDescription&) = delete;
  DirectColourDescription& operator=(const DirectColourDescription&) = delete;

  // The database folder to name in TERMINFO; empty when tic failed.
  [[nodiscard]] std::string Database() const { return compiled_ ? directory_ : std::string(); }

 private:
  std::string directory_;
  bool compiled_ = false;
};

// The demo under a shell that compares the terminal's modes before and after
// it, reports them with the demo's status, then waits at a line read as a
// shell would, so the terminal's state can be looked at.
std::string ReportingModes(const std::string& program) {
  return "before=$(stty -g); '" + program +
         "'; status=$?; after=$(stty -g); "
         "if [ \"$before\" = \"$after\" ]; then kept=kept; else kept=changed; fi; "
         "echo \"modes $kept, status $status\"; read line";
}
std::string DemoReportingModes() { return ReportingModes(POPWIN_DEMO_PATH); }

PaneSetup Pane(const std::string& term = "xterm-256color",
               const std::vector<std::string>& environment = {}) {
  PaneSetup setup;
  setup.term = term;
  setup.environment = environment;
  return setup;
}

PaneSetup PaneRunning(const std::string& command) {
  PaneSetup setup;
  setup.command = command;
  return setup;
}

class DemoTerminalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TmuxSession::Available()) GTEST_SKIP() << "tmux or infocmp is not installed";
  }

  // Starts the demo and waits for its first prompt.
  std::unique_ptr<TmuxSession> Start(PaneSetup setup) {
    if (setup.command.empty()) setup.command = std::string("'") + POPWIN_DEMO_PATH + "'";
    auto session = std::make_unique<TmuxSession>(setup);
    EXPECT_TRUE(session->WaitForRow(22, kPrompt)) << session->Capture();
    return session;
  }

  // Types a line and waits until the demo has shown it and prompts again.
  static void EnterLine(TmuxSession& session, const std::string& line) {
    session.Type(line);
    ASSERT_TRUE(session.WaitForRow(23, line)) << session.Capture();
    session.Press("Enter");
    ASSERT_TRUE(session.WaitForRow(23, "")) << session.Capture();
  }

  // The pid of the demo run by the pane's shell.
  static pid_t DemoPid(TmuxSession& session) {
    const std::string shell = std::to_string(session.PanePid());
    std::ifstream children("/proc/" + shell + "/task/" + shell + "/children");
    pid_t pid = 0;
    children >> pid;
    return pid;
  }

  // After the demo ended: the terminal is out of the full-screen mode with
  // its cursor shown and its cursor keys as before, and the final screen
  // was printed into it.
  static void ExpectTerminalRestoredWithFinalScreen(TmuxSession& session, int status) {
    EXPECT_TRUE(session.WaitForText("modes kept, status " + std::to_string(status)))
        << session.Capture();
    EXPECT_EQ(session.Format("#{alternate_on} #{cursor_flag} #{keypad_cursor_flag}"), "0 1 0");
    EXPECT_NE(session.Capture(false, true).find(kWindow1Top), std::string::npos);
  }
};

TEST_F(DemoTerminalTest, ShowsFramesTitlesPromptAndTheEchoOnRow23) {
  auto session = Start(Pane());
  EXPECT_EQ(session->Row(2), kWindow1Top);
  EXPECT_EQ(session->Row(3), " │                  │   ╔═══════[ Window 2 ]═════════╗");
  EXPECT_EQ(session->Row(8),
            "                        ║                            ║      Window 3 ─╖");
  EXPECT_EQ(session->Row(17),
            " ╒═════════════════════[ Window 4 ]══════════════════════╕ ║          ║");
  EXPECT_EQ(session->Row(21),
            "                                                           ╙──────────╜");

  session->Type("hello");
  ASSERT_TRUE(session->WaitForRow(23, "hello"));
  // The terminal's cursor is the console's, behind the echo.
  EXPECT_EQ(session->Format("#{cursor_y} #{cursor_x}"), "22 5");
  session->Type(" world");
  session->Press("Enter");
  ASSERT_TRUE(session->WaitForRow(23, ""));
  const std::vector<std::string> shown = TrimmedLines(session->Capture());
  const std::vector<std::string> golden = GoldenRows();
  for (std::size_t row = 0; row < 22; ++row) {
    SCOPED_TRACE(::testing::Message() << "row " << row + 1);
    EXPECT_EQ(shown[row], golden[row]);
  }
}

// Each window's background, the foreground of a copy in another colour, and
// the console's grey, at every depth a terminal description can offer.
TEST_F(DemoTerminalTest, WindowColoursAtEveryColourDepth) {
  const DirectColourDescription direct;
  const std::string directColourTerminfo = direct.Database();
  struct Depth {
    std::string term;
    std::vector<std::string> environment;
    std::string background[4];
    std::string cyanText;       // call 6 in window 1
    std::string lightBlueText;  // call 12 in window 4
    bool lightBlueBold;
    std::string promptText;
  };
  std::vector<Depth> depths = {
      {"xterm-256color",
       {},
       {"48;5;34", "48;5;37", "48;5;124", "48;5;127"},
       "38;5;37",
       "38;5;63",
       false,
       "38;5;248"},
      {"xterm", {}, {"42", "46", "41", "45"}, "36", "34", true, "37"},
  };
  // COLORTERM asks for 24-bit colour where TERM names a description without
  // it: the description database's direct-colour form of the terminal gives
  // it, the exact CGA colours (brown #AA5500 among them).
  for (const char* colourTerm : {"COLORTERM=truecolor", "COLORTERM=24bit"}) {
    depths.push_back({"xterm-256color",
                      {colourTerm},
                      {"48;2;0;170;0", "48;2;0;170;170", "48;2;170;0;0", "48;2;170;0;170"},
                      "38;2;0;170;170",
                      "38;2;85;85;255",
                      false,
                      "38;2;170;170;170"});
  }
  EXPECT_FALSE(directColourTerminfo.empty()) << "tic could not make the description";
  if (!directColourTerminfo.empty()) {
    depths.push_back({"popwin-direct",
                      {"TERMINFO=" + directColourTerminfo},
                      {"48;2;0;170;0", "48;2;0;170;170", "48;2;170;0;0", "48;2;170;0;170"},
                      "38;2;0;170;170",
                      "38;2;85;85;255",
                      false,
                      "38;2;170;170;170"});
  }
  for (const Depth& depth : depths) {
    SCOPED_TRACE("TERM=" + depth.term +
                 (depth.environment.empty() ? std::string() : " " + depth.environment[0]));
    auto session = Start(Pane(depth.term, depth.environment));
    EnterLine(*session, "hello world");
    const std::vector<PaneRow> cells = ParsePaneCells(session->Capture(true));
    // An interior cell of each window, and a frame cell.
    const int probes[4][2] = {{4, 10}, {10, 40}, {19, 65}, {19, 30}};
    for (int window = 0; window < 4; ++window) {
      SCOPED_TRACE(::testing::Message() << "window " << window + 1);
      EXPECT_EQ(CellAt(cells, probes[window][0], probes[window][1]).background,
                depth.background[window]);
    }
    EXPECT_EQ(CellAt(cells, 2, 2).background, depth.background[0]);
    const PaneCell cyan = CellAt(cells, 3, 3);
    EXPECT_EQ(cyan.glyph, "h");
    EXPECT_EQ(cyan.foreground, depth.cyanText);
    const PaneCell lightBlue = CellAt(cells, 18, 14);
    EXPECT_EQ(lightBlue.glyph, "h");
    EXPECT_EQ(lightBlue.foreground, depth.lightBlueText);
    EXPECT_EQ(lightBlue.bold, depth.lightBlueBold);
    EXPECT_EQ(CellAt(cells, 22, 1).foreground, depth.promptText);
  }
}

TEST_F(DemoTerminalTest, WithoutColoursWindowsShowReversed) {
  for (const PaneSetup& setup : {Pane("xterm-256color", {"NO_COLOR=1"}), Pane("xterm-mono")}) {
    SCOPED_TRACE("TERM=" + setup.term);
    auto session = Start(setup);
    const std::vector<PaneRow> cells = ParsePaneCells(session->Capture(true));
    // A frame corner of each window.
    const int corners[4][2] = {{2, 2}, {3, 25}, {8, 71}, {17, 2}};
    for (const auto& corner : corners) {
      SCOPED_TRACE(::testing::Message() << "row " << corner[0] << " col " << corner[1]);
      const PaneCell frame = CellAt(cells, corner[0], corner[1]);
      EXPECT_TRUE(frame.reverse);
      EXPECT_EQ(frame.foreground + frame.background, "");
    }
    const PaneCell prompt = CellAt(cells, 22, 1);
    EXPECT_FALSE(prompt.reverse);
    EXPECT_EQ(prompt.foreground + prompt.background, "");
  }
}

TEST_F(DemoTerminalTest, GlyphsShowUnderTheCLocale) {
  auto session = Start(Pane("xterm-256color", {"LANG=C", "LC_ALL=C"}));
  EXPECT_EQ(session->Row(2), kWindow1Top);
  EXPECT_EQ(session->Row(17).substr(0, 4), " ╒");
}

TEST_F(DemoTerminalTest, BackspaceLeftArrowAndEscapeEditTheLine) {
  auto session = Start(Pane());
  session->Type("abcd");
  ASSERT_TRUE(session->WaitForRow(23, "abcd"));
  session->Press("BSpace");  // DEL, 0x7F
  ASSERT_TRUE(session->WaitForRow(23, "abc"));
  session->Press("C-h");  // BS, 0x08
  ASSERT_TRUE(session->WaitForRow(23, "ab"));
  session->Press("Left");
  ASSERT_TRUE(session->WaitForRow(23, "a"));
  session->Type("xyz");
  ASSERT_TRUE(session->WaitForRow(23, "axyz"));
  // Escape alone, at once: it erases the whole line.
  session->Press("Escape");
  ASSERT_TRUE(session->WaitForRow(23, ""));
  EXPECT_EQ(session->Format("#{cursor_y} #{cursor_x}"), "22 0");
  EnterLine(*session, "ok");
  // Window 2 shows the line entered.
  const std::vector<PaneRow> cells = ParsePaneCells(session->Capture());
  EXPECT_EQ(CellAt(cells, 4, 26).glyph + CellAt(cells, 4, 27).glyph + CellAt(cells, 4, 28).glyph,
            "ok ");
}

TEST_F(DemoTerminalTest, EndLeavesTheFinalScreenAndTheTerminalAsItWas) {
  auto session = Start(PaneRunning(DemoReportingModes()));
  EnterLine(*session, "hello world");
  session->Type("END");
  session->Press("Enter");
  ExpectTerminalRestoredWithFinalScreen(*session, 0);

  // The final screen, printed into the terminal's normal screen, is the
  // golden one, in colour.
  const std::string printed = session->Capture(false, true);
  const std::vector<std::string> lines = TrimmedLines(printed);
  const std::vector<std::string> golden = GoldenRows();
  std::size_t top = 0;
  while (top < lines.size() && lines[top] != golden[1]) ++top;
  ASSERT_LT(top + 23, lines.size()) << printed;
  for (std::size_t row = 1; row < 23; ++row) {
    EXPECT_EQ(lines[top + row - 1], golden[row]) << "row " << row + 1;
  }
  const std::vector<PaneRow> cells = ParsePaneCells(session->Capture(true, true));
  EXPECT_EQ(CellAt(cells, static_cast<int>(top) + 2, 10).background, "48;5;34");
  EXPECT_EQ(CellAt(cells, static_cast<int>(top) + 17, 10).background, "48;5;127");
}

TEST_F(DemoTerminalTest, InterruptTerminationAndHangUpRestoreTheTerminal) {
  struct Stop {
    const char* name;
    int signal;  // 0: Ctrl-C typed
    int status;
  };
  for (const Stop& stop :
       {Stop{"Ctrl-C", 0, 130}, Stop{"SIGTERM", SIGTERM, 143}, Stop{"SIGHUP", SIGHUP, 129}}) {
    SCOPED_TRACE(stop.name);
    auto session = Start(PaneRunning(DemoReportingModes()));
    session->Type("half a line");
    ASSERT_TRUE(session->WaitForRow(23, "half a line"));
    if (stop.signal == 0) {
      session->Press("C-c");
    } else {
      const pid_t demo = DemoPid(*session);
      ASSERT_GT(demo, 0);
      ASSERT_TRUE(CatchesSignal(demo, stop.signal)) << "no handler: the signal would kill it";
      ASSERT_EQ(kill(demo, stop.signal), 0);
    }
    ExpectTerminalRestoredWithFinalScreen(*session, stop.status);
  }
}

// The report of a runtime error comes below the final screen, once the
// terminal is back.
TEST_F(DemoTerminalTest, RuntimeErrorRestoresTheTerminalThenReports) {
  TmuxSession session(PaneRunning(ReportingModes(POPWIN_FAILING_PROGRAM_PATH)));
  ASSERT_TRUE(session.WaitForRow(1, "written before the error")) << session.Capture();
  EXPECT_EQ(session.Format("#{alternate_on}"), "1");
  session.Press("Enter");
  ASSERT_TRUE(session.WaitForText("modes kept, status 6")) << session.Capture();
  EXPECT_EQ(session.Format("#{alternate_on} #{cursor_flag} #{keypad_cursor_flag}"), "0 1 0");
  const std::string shown = session.Capture(false, true);
  const std::size_t screen = shown.find("written before the error");
  const std::size_t report = shown.find("popwin: runtime error 6 (Overflow) at ");
  ASSERT_NE(screen, std::string::npos) << shown;
  ASSERT_NE(report, std::string::npos) << shown;
  EXPECT_LT(screen, report);
}

// A terminal that closes under the demo (its window shut) hangs up: the demo
// ends rather than waiting on input that can never come.
TEST_F(DemoTerminalTest, ClosedTerminalEndsTheRun) {
  auto session = Start(Pane());
  const pid_t demo = session->PanePid();
  session.reset();
  EXPECT_TRUE(PollUntil([&] {
    std::ifstream stat("/proc/" + std::to_string(demo) + "/stat");
    std::string pid, name, state;
    // Gone, or a zombie left for a parent that does not reap.
    return !(stat >> pid >> name >> state) || state == "Z";
  }));
}

TEST_F(DemoTerminalTest, SmallTerminalShowsTheSizeNeededUntilItGrows) {
  PaneSetup small = Pane();
  small.width = 70;
  small.height = 20;
  small.command = std::string("'") + POPWIN_DEMO_PATH + "'";
  TmuxSession session(small);
  ASSERT_TRUE(session.WaitForRow(1, "Terminal too small: 70x20, popwin needs 80x25; Ctrl-C quits"))
      << session.Capture();
  // Without a handler for the window change nothing would follow the
  // resizes below: said at once, not at the deadline of the waits.
  ASSERT_TRUE(CatchesSignal(ProgramUnder(session.PanePid()), SIGWINCH));
  // Keys typed meanwhile wait for the screen to be seen.
  session.Type("early");
  session.Resize(80, 25);
  ASSERT_TRUE(session.WaitForRow(22, kPrompt)) << session.Capture();
  ASSERT_TRUE(session.WaitForRow(23, "early")) << session.Capture();
  EXPECT_EQ(session.Row(2), kWindow1Top);

  session.Resize(79, 25);
  ASSERT_TRUE(session.WaitForRow(1, "Terminal too small: 79x25, popwin needs 80x25; Ctrl-C quits"));
  session.Resize(100, 30);
  ASSERT_TRUE(session.WaitForRow(2, kWindow1Top)) << session.Capture();
  EXPECT_EQ(session.Row(23), "early");
  EXPECT_EQ(session.Row(1), "");
}

// A crash gives the terminal back before the signal ends the demo: the
// normal screen, the cursor shown, the cursor keys and the modes as they
// were, and the status the shell reports for the signal. No core file is
// left behind by the test.
TEST_F(DemoTerminalTest, CrashSignalsRestoreTheTerminalAndEndWithTheSignal) {
  struct Crash {
    const char* name;
    int signal;
    int status;
  };
  for (const Crash& crash : {Crash{"SIGSEGV", SIGSEGV, 139}, Crash{"SIGABRT", SIGABRT, 134},
                             Crash{"SIGQUIT", SIGQUIT, 131}, Crash{"SIGBUS", SIGBUS, 135},
                             Crash{"SIGFPE", SIGFPE, 136}, Crash{"SIGILL", SIGILL, 132}}) {
    SCOPED_TRACE(crash.name);
    auto session = Start(PaneRunning("ulimit -c 0; " + DemoReportingModes()));
    session->Type("half a line");
    ASSERT_TRUE(session->WaitForRow(23, "half a line"));
    EXPECT_EQ(session->Format("#{alternate_on} #{cursor_flag}"), "1 1");
    // The cursor hidden behind the demo's back, as another program sharing
    // the terminal may leave it: only the crash's own bytes show it again.
    std::ofstream(session->Format("#{pane_tty}")) << "\033[?25l" << std::flush;
    ASSERT_TRUE(PollUntil([&] { return session->Format("#{cursor_flag}") == "0"; }));
    const pid_t demo = DemoPid(*session);
    ASSERT_GT(demo, 0);
    ASSERT_TRUE(CatchesSignal(demo, crash.signal)) << "no handler gives the terminal back";
    ASSERT_EQ(kill(demo, crash.signal), 0);
    EXPECT_TRUE(session->WaitForText("modes kept, status " + std::to_string(crash.status)))
        << session->Capture();
    EXPECT_EQ(session->Format("#{alternate_on} #{cursor_flag} #{keypad_cursor_flag}"), "0 1 0");
  }
}

// Ctrl-\ is the terminal's own way to send SIGQUIT: the demo leaves the
// terminal as it found it and ends by the signal.
TEST_F(DemoTerminalTest, QuitKeyRestoresTheTerminal) {
  auto session = Start(PaneRunning("ulimit -c 0; " + DemoReportingModes()));
  session->Press("C-\\");
  EXPECT_TRUE(session->WaitForText("modes kept, status 131")) << session->Capture();
  EXPECT_EQ(session->Format("#{alternate_on} #{cursor_flag} #{keypad_cursor_flag}"), "0 1 0");
}

// At a terminal whose TERM cannot be used the demo says, in one line, that
// it runs headless and why, then reads the lines typed.
TEST_F(DemoTerminalTest, HeadlessAtATerminalSaysWhy) {
  struct Case {
    const char* setting;
    // Where the output goes: the terminal, a file, or a pipe with the
    // errors (`make run 2>&1 | tee log`).
    const char* redirection;
    std::string said;
  };
  const std::string ending = "; running headless (Ctrl-D ends the input)";
  const std::string redirected = "popwin: output is not a terminal" + ending;
  for (const Case& c : {Case{"env -u TERM", "", "popwin: TERM is not set" + ending},
                        Case{"TERM=dumb", "", "popwin: TERM is dumb" + ending},
                        Case{"TERM=nosuchterm", "", "popwin: unknown TERM=nosuchterm" + ending},
                        Case{"", " >/dev/null", redirected}, Case{"", " 2>&1 | cat", redirected}}) {
    SCOPED_TRACE(std::string(c.setting) + c.redirection);
    TmuxSession session(PaneRunning(std::string(c.setting) + " '" + POPWIN_DEMO_PATH + "'" +
                                    c.redirection + "; echo \"status $?\"; read line"));
    ASSERT_TRUE(session.WaitForRow(1, c.said)) << session.Capture();
    EXPECT_EQ(session.Row(2), "");
    session.Type("END");
    session.Press("Enter");
    ASSERT_TRUE(session.WaitForText("status 0")) << session.Capture();
    const bool screenShown = std::string_view(c.redirection) != " >/dev/null";
    EXPECT_EQ(session.Capture(false, true).find(kWindow1Top) != std::string::npos, screenShown);
  }
}

}  // namespace
}  // namespace popwin::testing
