// Faults that end a run early: a signal while keys are still arriving, and a
// runtime error in the middle of the run, live and headless. Each must leave
// the terminal as it was and end with the documented status: 128 plus the
// signal, or the error's code.
#include <gtest/gtest.h>

#include <signal.h>

#include <string>
#include <vector>

#include "tests/reliability/demo_runs.hpp"
#include "tests/reliability/terminal_runs.hpp"

namespace popwin::testing {
namespace {

const std::string kWindow1Top = " ┌──[ Window 1 ]────┐";
const std::string kReport = "popwin: runtime error 5 (Illegal function call) at ";

class FaultsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TmuxSession::Available()) GTEST_SKIP() << "tmux or infocmp is not installed";
  }

  static PaneSetup PaneRunning(const std::string& program) {
    PaneSetup setup;
    setup.command = ReportingModes(program);
    return setup;
  }
};

TEST_F(FaultsTest, SignalsWhileKeysPourInRestoreTheTerminal) {
  struct Stop {
    const char* name;
    int signal;
    int status;
  };
  for (const Stop& stop :
       {Stop{"SIGINT", SIGINT, 130}, Stop{"SIGTERM", SIGTERM, 143}, Stop{"SIGHUP", SIGHUP, 129}}) {
    SCOPED_TRACE(stop.name);
    TmuxSession session(PaneRunning(std::string("'") + kDemoPath + "'"));
    ASSERT_TRUE(StartedAtPrompt(session)) << session.Capture();
    std::string burst;
    for (int k = 0; k < 300; ++k) burst += "a line typed while the signal comes\r";
    session.Type(burst);
    const pid_t demo = ProgramPid(session);
    ASSERT_GT(demo, 0);
    ASSERT_TRUE(CatchesSignal(demo, stop.signal)) << "no handler: the signal would kill it";
    ASSERT_EQ(kill(demo, stop.signal), 0);
    ExpectTerminalRestored(session, stop.status);
    EXPECT_NE(session.Capture(false, true).find(kWindow1Top), std::string::npos);
  }
}

TEST_F(FaultsTest, ARuntimeErrorGivesTheTerminalBackThenReports) {
  TmuxSession session(
      PaneRunning(std::string("'") + kCheckedDemoPath + "' --fail-after-first-line"));
  ASSERT_TRUE(session.WaitForRow(2, kWindow1Top)) << session.Capture();
  session.Type("hello world\r");
  ExpectTerminalRestored(session, 5);
  // The final screen, then the report below it on the normal screen.
  const std::string printed = session.Capture(false, true);
  const std::size_t screen = printed.find(kWindow1Top);
  const std::size_t report = printed.find(kReport);
  ASSERT_NE(screen, std::string::npos) << printed;
  ASSERT_NE(report, std::string::npos) << printed;
  EXPECT_LT(screen, report);
  EXPECT_NE(printed.find("hello world"), std::string::npos);
}

TEST(HeadlessFaultTest, ARuntimeErrorWritesTheFinalScreenThenReports) {
  const Finished run =
      RunToEnd({kCheckedDemoPath, "--fail-after-first-line"}, "hello world\n", {"TERM=xterm"});
  EXPECT_EQ(run.status, 5);
  EXPECT_TRUE(run.err.starts_with(kReport)) << run.err;
  EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line of report";
  EXPECT_NE(run.out.find(kWindow1Top), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("hello world"), std::string::npos);
}

}  // namespace
}  // namespace popwin::testing
