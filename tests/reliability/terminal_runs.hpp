// The demonstration program live in tmux for the reliability tests: run
// under a shell that reports whether the terminal's modes survived, and
// compared with what a headless run of the same lines leaves.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "tests/e2e/tmux_session.hpp"

namespace popwin::testing {

inline const std::string kPrompt = "Enter a string to print to the windows [or END] :";

// A shell command line that runs `program` (a path, with arguments after it
// if any), then prints "modes kept, status N" or "modes changed, status N"
// from stty -g before and after. The pane then stays open, since tmux hides
// the cursor of a pane whose program has ended.
[[nodiscard]] std::string ReportingModes(const std::string& program);

// Starts `command` in a fresh 80x25 pane and waits for the demo's prompt.
[[nodiscard]] bool StartedAtPrompt(TmuxSession& session);

// After the program ended: its status and the kept modes reported, the normal
// screen back with the cursor shown and the cursor keys in normal mode.
void ExpectTerminalRestored(TmuxSession& session, int status);

// The rows of the screen a headless run of popwin-demo leaves on `input`,
// without trailing blanks, 1-based (element 0 is empty).
[[nodiscard]] std::vector<std::string> HeadlessRows(const std::string& input);

// Waits until rows 2 to 21, the windows, show what they show in `rows`.
[[nodiscard]] bool WindowsShow(TmuxSession& session, const std::vector<std::string>& rows);

// The lines of everything the pane printed, history included, without
// trailing blanks.
[[nodiscard]] std::vector<std::string> PrintedLines(TmuxSession& session);

// The program the pane's shell started.
[[nodiscard]] pid_t ProgramPid(TmuxSession& session);

}  // namespace popwin::testing
