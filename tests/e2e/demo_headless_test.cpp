// popwin-demo without a terminal: lines on standard input, the final screen
// as text on standard output.
#include <gtest/gtest.h>

#include <signal.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/process.hpp"

namespace popwin::testing {
namespace {

std::string Golden(const std::string& name) {
  std::ifstream file(std::string(POPWIN_E2E_DIR) + "/" + name, std::ios::binary);
  std::ostringstream contents;
  contents << file.rdbuf();
  return contents.str();
}

// Headless even where TERM names a terminal: standard input and output are
// files here.
Finished RunDemo(const std::string& input) {
  return RunToEnd({POPWIN_DEMO_PATH}, input, {"TERM=xterm-256color"});
}

// Row `row` (1-based) of a screen written as text rows, and the other rows.
std::string RowOf(const std::string& screen, int row) {
  std::istringstream rows(screen);
  std::string line;
  for (int at = 1; std::getline(rows, line) && at < row; ++at) {
  }
  return line;
}
std::string AllRowsBut(const std::string& screen, int skipped) {
  std::istringstream rows(screen);
  std::string kept;
  std::string line;
  for (int at = 1; std::getline(rows, line); ++at) {
    if (at != skipped) kept += line + '\n';
  }
  return kept;
}

TEST(DemoHeadlessTest, NoInputLeavesTheStartUpScreenAtTheFirstPrompt) {
  const Finished run = RunDemo("");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, Golden("start_up.out"));
}

TEST(DemoHeadlessTest, PipedHelloWorldAndEndPrintTheOneCycleScreenExactly) {
  const Finished run = RunDemo("hello world\nEND\n");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, Golden("hello_world.out"));
  EXPECT_EQ(run.err, "");
}

// POPWIN_PACE changes nothing of a headless run, which is never paced; a
// pace it does not know is refused all the same, before anything is shown.
TEST(DemoHeadlessTest, PopwinPaceIsCheckedButAHeadlessRunIsUnpaced) {
  struct Case {
    const char* pace;
    int status;
    bool screen;
  };
  for (const Case& c : {Case{"POPWIN_PACE=mono", 0, true}, Case{"POPWIN_PACE=", 0, true},
                        Case{"POPWIN_PACE=CGA", 0, true}, Case{"POPWIN_PACE=Off", 0, true},
                        Case{"POPWIN_PACE=fast", 2, false}}) {
    SCOPED_TRACE(c.pace);
    const Finished run = RunToEnd({POPWIN_DEMO_PATH}, "", {"TERM=xterm-256color", c.pace});
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.out, c.screen ? Golden("start_up.out") : "");
    EXPECT_EQ(run.err, c.screen ? ""
                                : "popwin-demo: POPWIN_PACE must be off, adapter, cga or mono, "
                                  "not fast\n");
  }
}

TEST(DemoHeadlessTest, EveryWayTheInputEndsEndsTheRunWithStatusZero) {
  const std::string golden = Golden("hello_world.out");
  const std::string padding(77, ' ');
  struct Case {
    std::string input;
    std::string row23;  // the echo left on the screen
  };
  const Case cases[] = {
      {"hello world\r\nEND\r\n", "END" + padding},
      {"hello world\nend", "end" + padding},
      {"hello world\neNd\nnever shown\n", "eNd" + padding},
      // Input ending without "END" ends at the next prompt.
      {"hello world\n", std::string(80, ' ')},
      {"hello world", std::string(80, ' ')},
      // Typing mistakes put right with Backspace and Escape.
      {"hellp\x7fo wq\borld\nEND\n", "END" + padding},
      {"nonsense\x1bhello world\nEND\n", "END" + padding},
      {"hello\x01\t world\nEND\n", "END" + padding},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << '"' << c.input << '"');
    const Finished run = RunDemo(c.input);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(RowOf(run.out, 23), c.row23);
    EXPECT_EQ(AllRowsBut(run.out, 23), AllRowsBut(golden, 23));
    EXPECT_EQ(run.out.find('\x1b'), std::string::npos) << "an escape sequence";
  }
}

TEST(DemoHeadlessTest, OnlyTheFirst255CharactersOfAMillionByteLineEnter) {
  const Finished huge = RunDemo(std::string(1'000'000, 'w') + "\nEND\n");
  const Finished longest = RunDemo(std::string(255, 'w') + "\nEND\n");
  EXPECT_EQ(huge.status, 0);
  EXPECT_EQ(huge.out, longest.out);
  EXPECT_NE(longest.out, RunDemo(std::string(254, 'w') + "\nEND\n").out);
}

TEST(DemoHeadlessTest, HelpAndVersionAnswerAndAnyOtherArgumentIsRefused) {
  struct Case {
    std::vector<std::string> arguments;
    int status;
    std::string outStart, err;
  };
  const std::string usage = "usage: popwin-demo [--help | --version]\n";
  for (const Case& c : {
           Case{{"--help"}, 0, usage, ""},
           Case{{"-h"}, 0, usage, ""},
           Case{{"--version"}, 0, "popwin-demo " POPWIN_VERSION "\n", ""},
           Case{{"--colour"}, 2, "", "popwin-demo: unknown argument --colour\n" + usage},
           Case{{"hello"}, 2, "", "popwin-demo: unknown argument hello\n" + usage},
           Case{{"--help", "extra"}, 2, "", "popwin-demo: unknown argument extra\n" + usage},
       }) {
    std::vector<std::string> argv = {POPWIN_DEMO_PATH};
    argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
    SCOPED_TRACE(argv.back());
    const Finished run = RunToEnd(argv, "END\n", {"TERM=xterm-256color"});
    EXPECT_EQ(run.status, c.status);
    EXPECT_TRUE(run.out.starts_with(c.outStart)) << run.out;
    if (c.status != 0) {
      EXPECT_EQ(run.out, "");
    }
    EXPECT_EQ(run.err, c.err);
  }
}

// A stop signal ends a headless run as the end of its input would, at the
// key read it waits in: the screen it had is still written, and the status
// says which signal it was.
TEST(DemoHeadlessTest, AStopSignalWritesTheScreenAndEndsWithItsStatus) {
  struct Stop {
    const char* name;
    int signal;
    int status;
  };
  const std::string golden = Golden("hello_world.out");
  for (const Stop& stop :
       {Stop{"SIGTERM", SIGTERM, 143}, Stop{"SIGINT", SIGINT, 130}, Stop{"SIGHUP", SIGHUP, 129}}) {
    SCOPED_TRACE(stop.name);
    RunningProgram demo({POPWIN_DEMO_PATH}, {"TERM=xterm-256color"});
    demo.Write("hello world\n");
    ASSERT_TRUE(demo.WaitsForInputAfterReadingAll());
    // Half a line typed meanwhile is not entered.
    demo.Write("half");
    ASSERT_TRUE(demo.WaitsForInputAfterReadingAll());
    ASSERT_TRUE(CatchesSignal(demo.Pid(), stop.signal)) << "no handler: the signal would kill it";
    ASSERT_EQ(kill(demo.Pid(), stop.signal), 0);
    const Finished run = demo.Finish();
    EXPECT_EQ(run.status, stop.status);
    EXPECT_EQ(AllRowsBut(run.out, 23), AllRowsBut(golden, 23));
    EXPECT_EQ(RowOf(run.out, 23), "half" + std::string(76, ' '));
    EXPECT_EQ(run.err, "");
  }
}

// The echo of a line longer than rows 23 and 24 scrolls in them, so once the
// prompt is back after it and a short line, rows 23 to 25 hold nothing of
// it.
TEST(DemoHeadlessTest, ALongLineLeavesNothingBelowThePrompt) {
  std::string line;
  for (int k = 0; k < 255; ++k) line += static_cast<char>('a' + k % 26);
  const Finished run = RunDemo(line + "\nshort\n");
  EXPECT_EQ(run.status, 0);
  const std::string blank(80, ' ');
  for (int row = 23; row <= 25; ++row) EXPECT_EQ(RowOf(run.out, row), blank) << "row " << row;
  EXPECT_EQ(RowOf(run.out, 22).substr(0, 10), "Enter a st");
}

}  // namespace
}  // namespace popwin::testing
