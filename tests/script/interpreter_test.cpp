/*
 * Runs whole scripts through RunScript and checks how they end: status, printed output, error
 * text, the final screen and the line where a display stopped them. Script errors give
 * kScriptErrorStatus and runtime errors give their own code, and in both cases what was printed
 * before the error stays. Other tests check that a run leaves no state in the library, whose
 * window table, machine and error handler are shared by the process. The last ones attach a clock
 * or a stop callback, to watch a paced run frame by frame or to end it early.
 */
#include "tools/script/interpreter.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "popwin/common/error.hpp"
#include "popwin/emu/retrace_clock.hpp"
#include "popwin/inspect.hpp"
#include "popwin/screen/console.hpp"
#include "popwin/window/table.hpp"
#include "tests/support/fixture.hpp"

namespace popwin::script {
namespace {

// Each script runs behind a line 1 that prints, and before a line that
// would print if the error did not stop the run.
struct Failing {
  // Shown by SCOPED_TRACE when a check fails, to tell which row of the table it was.
  const char* name;
  std::string script;
  std::string message;  // standard error, without the program's name
};

// The table covers errors from splitting a line into tokens, from looking up the command, from the
// number and kind of its arguments, and from commands that refuse a value. They share one status
// and one message form, so a new check in the interpreter needs just a new row here.
TEST(Interpreter, ScriptErrorsNameTheLineAndStopWithStatusTwo) {
  for (const Failing& c : {
           Failing{"unknown command", "bogus 1", "line 2: unknown command bogus"},
           Failing{"names are case-sensitive", "openwindow", "line 2: unknown command openwindow"},
           Failing{"a line opening with a number", "5 echo",
                   "line 2: a line must start with a command name"},
           Failing{"a line opening with a string", "\"echo\"",
                   "line 2: a line must start with a command name"},
           Failing{"too few arguments", "OpenWindow 1 2",
                   "line 2: OpenWindow takes 8 arguments, not 2"},
           Failing{"too many arguments", "WordLength \"a\" \"b\"",
                   "line 2: WordLength takes 1 argument, not 2"},
           Failing{"an argument to a command without", "show 1",
                   "line 2: show takes no arguments, not 1"},
           Failing{"a string for an integer", "TitleWindow \"x\" 2",
                   "line 2: argument 1 of TitleWindow must be an integer"},
           Failing{"an integer for a string", "echo 5",
                   "line 2: argument 1 of echo must be a string"},
           Failing{"a name for a string", "PutText 1 1 abc 7",
                   "line 2: argument 3 of PutText must be a string"},
           Failing{"a name for an integer", "cell one 1",
                   "line 2: argument 1 of cell must be an integer"},
           Failing{"trace without on or off", "trace maybe",
                   "line 2: argument 1 of trace must be on or off"},
           Failing{"trace with a string", "trace \"on\"",
                   "line 2: argument 1 of trace must be on or off"},
           Failing{"unterminated string", "echo \"abc", "line 2: unterminated string"},
           Failing{"bad escape", "ConsolePrint \"\\q\"", "line 2: bad escape \\q in string"},
           Failing{"key escape outside ConsoleRead", "echo \"\\e\"",
                   "line 2: bad escape \\e in string"},
           Failing{"integer out of range", "cell 1 40000", "line 2: integer out of range: 40000"},
           Failing{"a cell above the screen", "cell 0 1", "line 2: cell 0 1 is off the screen"},
           Failing{"a cell below the screen", "cell 26 1", "line 2: cell 26 1 is off the screen"},
           Failing{"a cell right of the screen", "cell 1 81",
                   "line 2: cell 1 81 is off the screen"},
           Failing{"a negative count", "save 0 -1", "line 2: save count must not be negative"},
           Failing{"blank and comment lines count", "\n# a comment\n\n  bogus",
                   "line 5: unknown command bogus"},
       }) {
    SCOPED_TRACE(c.name);
    const ScriptRun run = RunScript("echo \"before\"\n" + c.script + "\necho \"after\"\n");
    EXPECT_EQ(run.status, kScriptErrorStatus);
    EXPECT_EQ(run.errors, "popwin-script: " + c.message + '\n');
    // This one comparison proves two things: the output before the error is kept, and the line
    // after it did not run.
    EXPECT_EQ(run.output, "before\n");
  }
}

// One script that passes the interpreter's own checks but makes a library operation fail while it
// runs.
struct Stopping {
  const char* name;
  std::string script;
  // Both the status of the run and the number printed after "runtime error".
  int status;
  std::string where;  // the library operation named in the report
};

TEST(Interpreter, RuntimeErrorsReportTheCodeAndPlaceAndKeepWhatWasPrinted) {
  const std::string window1 = "OpenWindow 2 2 5 20 0x20 1 0 0\n";
  std::string thirtyWindows;
  for (int k = 0; k < 30; ++k) thirtyWindows += "OpenWindow 1 1 1 1 7 0 0 0\n";
  // In these rows, code 5 stands for a position or length that is not allowed, 6 for a row too
  // large to compute with, and 9 for an index outside the window table or the save buffer. The
  // buffer ends at index 8000, so a rectangle of two cells starting there, or three words from
  // 7999, runs over by one.
  for (const Stopping& c : {
           Stopping{"a window cursor off the screen", window1 + "WindowLocate 24 1", 5,
                    "WindowLocate"},
           Stopping{"a console cursor off the screen", "ConsoleCursor 26 1", 5, "ConsoleCursor"},
           Stopping{"an empty chunk", window1 + "WindowPutText 1 0 \"\"", 5, "WindowPutText"},
           Stopping{"an overflowing row", window1 + "WindowPrintAt 32767 1 \"x\"", 6,
                    "WindowPrintAt"},
           Stopping{"a thirtieth window", thirtyWindows, 9, "OpenWindow"},
           Stopping{"a save buffer index past the end", "SaveRect 1 1 1 1 8001", 9, "SaveRect"},
           Stopping{"a negative save buffer index", "RestoreRect 1 1 1 1 -1", 9, "RestoreRect"},
           Stopping{"a rectangle running past the buffer", "RestoreRect 1 1 2 1 8000", 9,
                    "RestoreRect"},
           Stopping{"inspecting past the buffer", "save 7999 3", 9, "RunSave"},
       }) {
    SCOPED_TRACE(c.name);
    const ScriptRun run = RunScript("echo \"before\"\n" + c.script + "\necho \"after\"\n");
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.output, "before\n");
    const std::string report = "runtime error " + std::to_string(c.status) + " (";
    // The line number and the rest of the wording are left open; the start of the report, its code
    // and the operation are what the rows fix.
    EXPECT_EQ(run.errors.rfind("popwin-script: line ", 0), 0u) << run.errors;
    EXPECT_NE(run.errors.find(report), std::string::npos) << run.errors;
    EXPECT_NE(run.errors.find(c.where), std::string::npos) << run.errors;
    EXPECT_EQ(run.errors.back(), '\n');
  }
}

TEST(Interpreter, TheScreenIsKeptAfterARuntimeError) {
  // The cursor position 0 0 is refused, since rows and columns count from 1, and that ends the run
  // between the two PutText lines.
  const ScriptRun run = RunScript("PutText 1 1 \"A\" 0x1e\nConsoleCursor 0 0\nPutText 1 2 \"B\" 7");
  ASSERT_EQ(run.status, 5);
  // A cell holds the attribute in its high byte and the character in its low one: 0x1e with 'A'
  // (0x41). The next cell is still the starting blank, 0x20 with attribute 07.
  EXPECT_EQ(run.screen.cells.at(0), 0x1e41);
  EXPECT_EQ(run.screen.cells.at(1), 0x0720);
}

TEST(Interpreter, ReadsLinesWithOrWithoutEndsAndWithDosEnds) {
  // The carriage return must go with the line end; left in place, it would follow the closing
  // quote and make the line an error.
  EXPECT_EQ(RunScript("echo \"a\"\r\necho \"b\"\r\n").output, "a\nb\n");
  EXPECT_EQ(RunScript("echo \"a\"").output, "a\n");
  const ScriptRun empty = RunScript("");
  EXPECT_EQ(empty.status, 0);
  EXPECT_EQ(empty.output, "");
  EXPECT_EQ(empty.errors, "");
}

TEST(Interpreter, ModeErrorsAreScriptErrors) {
  const ScriptRun late = RunScript("echo \"a\"\nmode 7\necho \"b\"");
  EXPECT_EQ(late.status, kScriptErrorStatus);
  EXPECT_EQ(late.errors, "popwin-script: line 2: mode must be the first command\n");
  EXPECT_EQ(late.output, "a\n");
  // The refused command must not have switched the adapter before it failed.
  EXPECT_EQ(late.screen.mode, 3);
  EXPECT_EQ(RunScript("mode 2").errors, "popwin-script: line 1: mode must be 1, 3 or 7\n");
  EXPECT_EQ(RunScript("mode 1\ncell 1 41").errors,
            "popwin-script: line 2: cell 1 41 is off the screen\n");
}

TEST(Interpreter, ModeIsTakenAsTheFirstCommandAfterCommentsAndBlankLines) {
  const ScriptRun run = RunScript("# mono\n\nmode 7\ncell 1 1\n");
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.screen.mode, 7);
  EXPECT_EQ(run.output, "cell 1 1 ch=20 attr=07\n");
}

// Whatever one script did, the next starts from the contract's start state,
// and the library is left as a fresh program finds it.
class InterpreterState : public testing::FreshWindows {};

TEST_F(InterpreterState, EachRunStartsAndEndsFresh) {
  // The printing commands come first, so the text they give shows the state the run started from,
  // and the WindowPrint after them then changes the screen.
  const std::string look = "table\ncursor\nsave 0 4\nshow\nattrs\nWindowPrint 0 0 \"x\" 0\n";
  const ScriptRun first = RunScript(look);
  const ScriptRun messy = RunScript(
      "mode 7\ntrace on\nInitWindowTable\nOpenWindow 2 2 5 20 0x20 1 1 0\nConsoleCursor 9 9\n"
      "WindowPrint 1 0 \"abc\" 0\nConsoleRead \"typed\"\nOpenWindow 1 1 0 0 7 1 0 0\n");
  // The last OpenWindow asks for a window of no height and width, so the run ends in an error. The
  // checks below therefore cover the cleanup on the failing path, after the mode, trace, table,
  // cursor and typed keys were all touched.
  ASSERT_EQ(messy.status, 5) << messy.errors;
  EXPECT_EQ(Table().windowCount, 0);
  EXPECT_EQ(Table().maxWindows, 0);
  EXPECT_EQ(Table().winRow[1], 0);
  EXPECT_EQ(Table().screenSave[0], 0);
  EXPECT_EQ(ConsoleCursor().row, 1);
  // The script ran on a machine of its own; the one the fixture holds must be the current one
  // again.
  EXPECT_EQ(&CurrentMachine(), &machine_);
  const ScriptRun again = RunScript(look);
  EXPECT_EQ(again.output, first.output);
  EXPECT_EQ(again.screen.mode, 3);
  EXPECT_EQ(again.screen.cells, first.screen.cells);
}

// Has an address of its own, so the test can tell it from the handler that a run installs.
[[noreturn]] void MarkingHandler(void*, ErrorCode code, const Place& at) {
  ThrowRunError(code, at);
}

TEST(Interpreter, PutsBackTheRunErrorHandler) {
  int context = 0;
  // The address of a local makes the context unique too, so the comparison below would notice if
  // just the function were put back.
  const RunErrorHandler marking{MarkingHandler, &context};
  const RunErrorHandler before = SetRunErrorHandler(marking);
  (void)RunScript("ConsoleCursor 0 0");
  // Setting a handler returns the one it replaces, so this line reads what the run left and
  // restores the earlier handler in a single step.
  EXPECT_EQ(SetRunErrorHandler(before), marking);
}

// Where each frame of a paced run found the top-left corner of the double
// frame: the screen as the front-end would have presented it then.
struct CornersSeen {
  std::vector<std::pair<int, int>> corners;
  // Counts frames without a corner too, such as those before the window opens.
  int frames = 0;
};

// Called by the clock in the middle of a script command, so it reads whichever machine is current
// at that moment, which is the script's. It scans row by row and stops at the first corner, noting
// at most one per frame.
void NoteCorner(void* context) {
  auto& seen = *static_cast<CornersSeen*>(context);
  ++seen.frames;
  const emu::Machine& machine = CurrentMachine();
  for (int row = 0; row < machine.Rows(); ++row) {
    for (int col = 0; col < machine.Columns(); ++col) {
      if (CellCode(machine.CellAt(row, col)) == 0xC9) {
        // The machine counts cells from 0 and the scripts from 1; the corners are kept in the
        // scripts' numbering.
        seen.corners.emplace_back(row + 1, col + 1);
        return;
      }
    }
  }
}

TEST(Interpreter, PacedRunShowsTheFramesOfAGrowingWindowAndEndsAsUnpaced) {
  const std::string script = "InitWindowTable\nOpenWindow 3 25 10 30 0x30 2 0 1\nshow\n";
  // The clock starts without a pace. The run takes its pace from the display, which is why the
  // clock must fall silent again afterwards.
  emu::RetraceClock clock(emu::Pace::Off);
  CornersSeen seen;
  clock.SetFrameObserver(NoteCorner, &seen);
  ScriptDisplay display;
  display.clock = &clock;
  display.pace = emu::Pace::Adapter;
  const ScriptRun paced = RunScript(script, display);
  // Without a display nothing paces this run, so it gives the end result that the paced one must
  // match.
  const ScriptRun unpaced = RunScript(script);

  // The passes that show a frame put its corner at (6, 32), (5, 28), (4, 25)
  // and (3, 25); a frame between passes sees one of them, never another.
  const std::vector<std::pair<int, int>> passes = {{6, 32}, {5, 28}, {4, 25}, {3, 25}};
  EXPECT_GE(seen.frames, 2);
  // An empty list would let the loop below pass without having checked a corner.
  ASSERT_FALSE(seen.corners.empty());
  bool partial = false;
  for (const std::pair<int, int>& corner : seen.corners) {
    SCOPED_TRACE(::testing::Message() << corner.first << ", " << corner.second);
    EXPECT_NE(std::find(passes.begin(), passes.end(), corner), passes.end());
    // True once a frame has shown a corner other than the final (3, 25), which means the window
    // was caught while still growing.
    partial = partial || corner != passes.back();
  }
  EXPECT_TRUE(partial) << "no frame fell while the window grew";
  EXPECT_EQ(paced.status, 0) << paced.errors;
  EXPECT_EQ(paced.output, unpaced.output);
  EXPECT_EQ(paced.screen.cells, unpaced.screen.cells);
  // The pace went with the script's machine: frames stop.
  const int framesAfter = seen.frames;
  // Reading the status port is what a program does while waiting for the retrace. So many reads
  // would bring further frames if the pace were still set.
  for (int k = 0; k < 100'000; ++k) static_cast<void>(clock.ReadStatus(emu::kColorStatusPort));
  EXPECT_EQ(seen.frames, framesAfter);
}

struct Watcher {
  int linesAllowed;
  int asked = 0;
};

// Stopping on request is not an error: the status stays 0, and stoppedAtLine names the line that
// was about to run. It is 0 when the display did not stop the run, as in the row that ends in a
// script error.
TEST(Interpreter, DisplayStopsTheRunBeforeALineAndTheSessionKeepsItsScreen) {
  struct Case {
    const char* name;
    std::string script;
    int linesAllowed;
    int status;
    std::string output;
    int stoppedAtLine;
  };
  const std::string lines = "PutText 1 1 \"a\" 0x1e\necho \"one\"\necho \"two\"\nbogus\n";
  for (const Case& c : {Case{"stopped after two lines", lines, 2, 0, "one\n", 3},
                        Case{"stopped before the first", lines, 0, 0, "", 1},
                        Case{"a script error", lines, 10, 2, "one\ntwo\n", 0}}) {
    SCOPED_TRACE(c.name);
    Watcher watcher{c.linesAllowed};
    ScriptDisplay display;
    display.stopRequested = [](void* context) {
      auto& w = *static_cast<Watcher*>(context);
      return ++w.asked > w.linesAllowed;
    };
    display.context = &watcher;
    // Owned by the test and not by RunScript, so the screen can still be read from it after the
    // run returns.
    Session library;
    const ScriptRun run = RunScript(c.script, library, display);
    EXPECT_EQ(run.status, c.status) << run.errors;
    EXPECT_EQ(run.output, c.output);
    EXPECT_EQ(run.stoppedAtLine, c.stoppedAtLine);
    // At the end the script's screen is still in the session a front-end
    // shows.
    EXPECT_EQ(library.display.machine.CellAt(0, 0), c.linesAllowed == 0 ? 0x0720 : 0x1e61);
  }
}

void StopAtSecondFrame(void* context) {
  // Throws on the second frame and on no other, since the count then moves past 2. The exception
  // leaves through the clock and the library code that was waiting, up to RunScript.
  if (++*static_cast<int*>(context) == 2) throw ScriptStopped{};
}

TEST(Interpreter, AStopInsideAWaitEndsTheLineWhereItIs) {
  const std::string script =
      "echo \"before\"\nInitWindowTable\nOpenWindow 3 25 10 30 0x30 2 0 1\necho \"after\"\n";
  emu::RetraceClock clock(emu::Pace::Off);
  int frames = 0;
  clock.SetFrameObserver(StopAtSecondFrame, &frames);
  ScriptDisplay display;
  display.clock = &clock;
  display.pace = emu::Pace::Adapter;
  Session library;
  const ScriptRun run = RunScript(script, library, display);
  const ScriptRun whole = RunScript(script);
  EXPECT_EQ(run.stoppedAtLine, 3);
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.errors, "");
  EXPECT_EQ(run.output, "before\n");
  // The window was growing: the screen is neither the one before it nor the
  // one after.
  EXPECT_NE(run.screen.cells, whole.screen.cells);
  // An empty script gives the untouched start screen for comparison.
  EXPECT_NE(run.screen.cells, RunScript("").screen.cells);
  // Nothing of the run stays installed: the session starts the next run as
  // any other.
  const ScriptRun next = RunScript(script, library);
  // Uses the same session without a display. A clock, handler or half-grown window left over from
  // the stopped run would show up as a difference from the complete run.
  EXPECT_EQ(next.output, whole.output);
  EXPECT_EQ(next.screen.cells, whole.screen.cells);
}

}  // namespace
}  // namespace popwin::script
