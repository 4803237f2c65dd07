// popwin-demo live in tmux under input a person can throw at a terminal:
// text pasted with its line breaks, keys as fast as the terminal delivers
// them, and the window resized while a line is being typed. Whatever the
// pace, the windows must end as a headless run of the same lines leaves them.
#include <gtest/gtest.h>
#include <signal.h>

#include <string>
#include <vector>

#include "tests/reliability/demo_runs.hpp"
#include "tests/reliability/terminal_runs.hpp"

namespace popwin::testing {
namespace {

class TerminalInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TmuxSession::Available()) GTEST_SKIP() << "tmux or infocmp is not installed";
  }

  static PaneSetup DemoPane() {
    PaneSetup setup;
    setup.command = ReportingModes(std::string("'") + kDemoPath + "'");
    return setup;
  }
};

TEST_F(TerminalInputTest, PastedLinesShowAsIfTypedOneByOne) {
  // A paste arrives as one burst: CR between lines as a terminal sends them,
  // or LF as some clipboards hold them.
  for (const char* lineEnd : {"\r", "\n"}) {
    SCOPED_TRACE(lineEnd[0] == '\r' ? "CR" : "LF");
    TmuxSession session(DemoPane());
    ASSERT_TRUE(StartedAtPrompt(session)) << session.Capture();
    const std::vector<std::string> lines = {"pasted first line", "second one", "", "third"};
    std::string paste;
    std::string typed;
    for (const std::string& line : lines) {
      paste += line + lineEnd;
      typed += line + '\n';
    }
    session.Type(paste);
    EXPECT_TRUE(WindowsShow(session, HeadlessRows(typed))) << session.Capture();
    session.Type(std::string("END") + lineEnd);
    ExpectTerminalRestored(session, 0);
  }
}

TEST_F(TerminalInputTest, KeysAtFullSpeedAreAllTaken) {
  TmuxSession session(DemoPane());
  ASSERT_TRUE(StartedAtPrompt(session)) << session.Capture();
  std::string burst;
  std::string typed;
  for (int k = 0; k < 200; ++k) {
    const std::string line = "line " + std::to_string(k) + " of words, typed fast\x7fT";
    burst += line + '\r';
    typed += line + '\n';
  }
  session.Type(burst + "END\r");
  ExpectTerminalRestored(session, 0);
  // The final screen printed after the run shows the windows as the headless
  // run of the same lines does.
  const std::vector<std::string> expected = HeadlessRows(typed + "END\n");
  const std::vector<std::string> printed = PrintedLines(session);
  std::size_t top = 0;
  while (top < printed.size() && printed[top] != expected[2]) ++top;
  ASSERT_LT(top + 20, printed.size()) << session.Capture(false, true);
  for (std::size_t row = 2; row <= 21; ++row) {
    EXPECT_EQ(printed[top + row - 2], expected[row]) << "row " << row;
  }
}

TEST_F(TerminalInputTest, ResizingWhileTypingLosesNoKey) {
  TmuxSession session(DemoPane());
  ASSERT_TRUE(StartedAtPrompt(session)) << session.Capture();
  ASSERT_TRUE(CatchesSignal(ProgramPid(session), SIGWINCH));
  // Too small, larger, and back, between the pieces of one line: each resize
  // lays the screen out anew while the line is half typed.
  const int sizes[][2] = {{60, 20}, {100, 30}, {80, 25}, {79, 24}, {120, 40}, {80, 25}};
  std::string line;
  for (int piece = 0; piece < 12; ++piece) {
    const std::string word = "w" + std::to_string(piece) + ' ';
    session.Type(word);
    line += word;
    session.Resize(sizes[piece % 6][0], sizes[piece % 6][1]);
  }
  session.Press("Enter");
  EXPECT_TRUE(WindowsShow(session, HeadlessRows(line + '\n'))) << session.Capture();
  session.Type("END\r");
  ExpectTerminalRestored(session, 0);
}

}  // namespace
}  // namespace popwin::testing
