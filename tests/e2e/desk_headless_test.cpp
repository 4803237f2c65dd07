// popwin-desk headless through pipes: keys from standard input, the final
// screen as text on standard output, and its arguments and status.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/process.hpp"

namespace popwin::testing {
namespace {

std::vector<std::string> Rows(const std::string& screen) {
  std::vector<std::string> rows;
  std::istringstream in(screen);
  for (std::string line; std::getline(in, line);) rows.push_back(line);
  return rows;
}

TEST(DeskHeadlessTest, KeysFromStandardInputActAndTheFinalScreenIsWritten) {
  struct Case {
    const char* input;
    // Row 5 from column 4: Notes' second row, whole only while Notes is
    // above Keys.
    bool notesOnTop;
  };
  // Headless, only the printable keys, Enter, Escape and Backspace are
  // typed; M and Enter open the Window menu, whose first entry raises the
  // next window.
  for (const Case& c : {Case{"", false}, Case{"m\n\n", true}, Case{"m\n\nq\n", true},
                        Case{"m\n\nm\n\nq\x1bq\n", false}}) {
    SCOPED_TRACE(c.input);
    const Finished run = RunToEnd({POPWIN_DESK_PATH}, c.input, {"TERM=xterm-256color"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out.find('\x1b'), std::string::npos);
    const std::vector<std::string> rows = Rows(run.out);
    ASSERT_EQ(rows.size(), 25u) << run.out;
    EXPECT_EQ(rows[4].find("║covers and gives it back    ║") != std::string::npos, c.notesOnTop)
        << rows[4];
    EXPECT_EQ(rows[24].rfind(" Tab next  Arrows move", 0), 0u) << rows[24];
    // The question before quitting is gone from the final screen.
    EXPECT_EQ(run.out.find("Quit the desk?"), std::string::npos);
  }
}

TEST(DeskHeadlessTest, HelpVersionAndPaceAnswerAndAnythingElseIsRefused) {
  struct Case {
    std::vector<std::string> arguments;
    std::vector<std::string> environment;
    int status;
    std::string out;
    std::string err;
  };
  const Case cases[] = {
      {{"--help"}, {}, 0, "usage: popwin-desk", ""},
      {{"-h"}, {}, 0, "Tab raises the next window", ""},
      {{"--version"}, {}, 0, "popwin-desk ", ""},
      {{"--mouse"}, {}, 2, "", "popwin-desk: unknown argument --mouse"},
      {{"--help", "extra"}, {}, 2, "", "popwin-desk: unknown argument extra"},
      {{}, {"POPWIN_PACE=fast"}, 2, "", "POPWIN_PACE must be"},
      {{}, {"POPWIN_PACE=CGA"}, 0, "Tab next", ""},
  };
  for (const Case& c : cases) {
    std::vector<std::string> argv = {POPWIN_DESK_PATH};
    argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
    std::vector<std::string> environment = {"TERM=xterm-256color"};
    environment.insert(environment.end(), c.environment.begin(), c.environment.end());
    SCOPED_TRACE(argv.size() > 1 ? argv[1] : c.environment.front());
    const Finished run = RunToEnd(argv, "", environment);
    EXPECT_EQ(run.status, c.status) << run.err;
    EXPECT_NE(run.out.find(c.out), std::string::npos) << run.out;
    EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
  }
}

}  // namespace
}  // namespace popwin::testing
