/*
 * Runs the demo in a tmux pane and compares what it shows with a headless run of the same input.
 * ReportingModes builds the pane's shell command, and ExpectTerminalRestored waits for the report
 * that command echoes, so a pane started any other way fails that check.
 */
#include "tests/reliability/terminal_runs.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tests/e2e/tmux_session.hpp"
#include "tests/reliability/demo_runs.hpp"

namespace popwin::testing {

namespace {}  // namespace

std::string ReportingModes(const std::string& program) {
  // The program text goes in unquoted, so a caller quotes the path itself. $? is saved at once
  // because the next stty would overwrite it.
  return "before=$(stty -g); " + program +
         "; status=$?; after=$(stty -g); "
         "if [ \"$before\" = \"$after\" ]; then kept=kept; else kept=changed; fi; "
         "echo \"modes $kept, status $status\"; exec tail -f /dev/null";
}

bool StartedAtPrompt(TmuxSession& session) { return session.WaitForRow(22, kPrompt); }

void ExpectTerminalRestored(TmuxSession& session, int status) {
  // Keys still on their way when a run ends are echoed after it, so the
  // report may have scrolled into the history.
  const std::string report = "modes kept, status " + std::to_string(status);
  EXPECT_TRUE(session.WaitFor(
      [&](const std::string& printed) { return printed.find(report) != std::string::npos; }, false,
      true))
      << session.Capture(false, true);
  EXPECT_EQ(session.Format("#{alternate_on} #{cursor_flag} #{keypad_cursor_flag}"), "0 1 0");
}

std::vector<std::string> HeadlessRows(const std::string& input) {
  const Finished run = RunHeadlessDemo(kDemoPath, input);
  EXPECT_EQ(run.status, 0) << run.err;
  std::vector<std::string> rows = TrimmedLines(run.out);
  rows.insert(rows.begin(), std::string());
  return rows;
}

bool WindowsShow(TmuxSession& session, const std::vector<std::string>& rows) {
  return session.WaitFor([&](const std::string& capture) {
    const std::vector<std::string> shown = TrimmedLines(capture);
    // The loop reads up to shown[20] and rows[21]; a shorter capture counts as not matching yet.
    if (shown.size() < 21 || rows.size() < 22) return false;
    for (std::size_t row = 2; row <= 21; ++row) {
      // Captured lines count from 0 and `rows` from 1, so screen row 2 is shown[1] against
      // rows[2].
      if (shown[row - 1] != rows[row]) return false;
    }
    return true;
  });
}

std::vector<std::string> PrintedLines(TmuxSession& session) {
  return TrimmedLines(session.Capture(false, true));
}

pid_t ProgramPid(TmuxSession& session) {
  const std::string shell = std::to_string(session.PanePid());
  std::ifstream children("/proc/" + shell + "/task/" + shell + "/children");
  // Stays 0 when the list is missing or empty; kill on 0 would signal the test's own process
  // group.
  pid_t pid = 0;
  children >> pid;
  return pid;
}

}  // namespace popwin::testing
