// popwin-script --live in a terminal emulator (tmux): the paced display seen
// as a user sees it, pass by pass, and a long paced run that still answers
// a resize and Ctrl-C.
#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/e2e/pane_cells.hpp"
#include "tests/e2e/process.hpp"
#include "tests/e2e/tmux_session.hpp"

namespace popwin::testing {
namespace {

const std::string kGrow = "OpenWindow 3 25 10 30 0x30 2 0 1\n";
const std::string kEndMark = "the script has ended";

// A script file for the pane's program, removed with the object.
class ScriptFile {
 public:
  explicit ScriptFile(const std::string& text) {
    char pattern[] = "/tmp/popwin-live-XXXXXX";
    const int fd = mkstemp(pattern);
    if (fd < 0) throw std::runtime_error("no temporary script");
    close(fd);
    path_ = pattern;
    std::ofstream(path_, std::ios::binary) << text;
  }
  ~ScriptFile() { std::remove(path_.c_str()); }
  ScriptFile(const ScriptFile&) = delete;
  ScriptFile& operator=(const ScriptFile&) = delete;

  [[nodiscard]] const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

// The 10 x 30 window grown `times` times, each taken away again but the
// last, then a line that says the end has come.
std::string GrowingScript(int times) {
  std::string script = "InitWindowTable\n";
  for (int k = 1; k < times; ++k) script += kGrow + "RemoveWindow\n";
  return script + kGrow + "PutText 25 1 \"" + kEndMark + "\" 0x07\n";
}

// The live run under a shell that reports its status and then waits, so the
// terminal can be looked at afterwards.
PaneSetup LiveRun(const ScriptFile& script) {
  PaneSetup setup;
  setup.command = std::string("'") + POPWIN_SCRIPT_PATH + "' --live '" + script.Path() +
                  "'; echo \"live status $?\"; read line";
  return setup;
}

// Which frame of the growing window a capture shows, by where its top-left
// corner is: the passes put it at (6, 32), (5, 28), (4, 25), then (3, 25).
enum class Grown { None, Partial, Full };

Grown Classify(const std::string& capture) {
  const std::vector<PaneRow> rows = ParsePaneCells(capture);
  const auto cornerAt = [&](int row, int col) { return CellAt(rows, row, col).glyph == "╔"; };
  if (cornerAt(3, 25) && CellAt(rows, 12, 25).glyph == "╚") return Grown::Full;
  if (cornerAt(6, 32) || cornerAt(5, 28) || cornerAt(4, 25)) return Grown::Partial;
  return Grown::None;
}

class ScriptLiveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TmuxSession::Available()) GTEST_SKIP() << "tmux or infocmp is not installed";
  }
};

// Forty grows take a few seconds at the colour adapter's pace, so even a
// slow poll catches a pass; the last one leaves the whole window.
TEST_F(ScriptLiveTest, GrowingWindowShowsItsPassesBeforeTheFullFrame) {
  const ScriptFile script(GrowingScript(40));
  TmuxSession session(LiveRun(script));
  bool partialSeen = false;
  bool fullAfterPartial = false;
  ASSERT_TRUE(session.WaitFor([&](const std::string& capture) {
    const Grown grown = Classify(capture);
    if (grown == Grown::Partial) partialSeen = true;
    if (grown == Grown::Full && partialSeen) fullAfterPartial = true;
    return capture.find(kEndMark) != std::string::npos;
  })) << session.Capture();
  EXPECT_TRUE(partialSeen) << "no capture showed the window part grown";
  EXPECT_TRUE(fullAfterPartial);
  EXPECT_EQ(Classify(session.Capture()), Grown::Full);

  // The screen stays until a key; then the terminal is back with the
  // final screen printed into it.
  EXPECT_EQ(session.Format("#{alternate_on}"), "1");
  session.Type("x");
  ASSERT_TRUE(session.WaitForText("live status 0")) << session.Capture();
  EXPECT_EQ(session.Format("#{alternate_on} #{cursor_flag}"), "0 1");
  EXPECT_NE(session.Capture(false, true).find(kEndMark), std::string::npos);
}

// Two thousand grows would take minutes, longer than any wait here: the
// resize and the stop must be answered while it runs.
TEST_F(ScriptLiveTest, LongPacedRunFollowsAResizeAndEndsOnCtrlC) {
  const ScriptFile script(GrowingScript(2000));
  TmuxSession session(LiveRun(script));
  const auto growing = [](const std::string& capture) { return Classify(capture) != Grown::None; };
  ASSERT_TRUE(session.WaitFor(growing)) << session.Capture();
  ASSERT_TRUE(CatchesSignal(ProgramUnder(session.PanePid()), SIGWINCH));

  session.Resize(70, 20);
  ASSERT_TRUE(session.WaitForRow(1, "Terminal too small: 70x20, popwin needs 80x25; Ctrl-C quits"))
      << session.Capture();
  session.Resize(80, 25);
  ASSERT_TRUE(session.WaitFor(growing)) << session.Capture();

  session.Press("C-c");
  ASSERT_TRUE(session.WaitForText("live status 130")) << session.Capture();
  EXPECT_EQ(session.Format("#{alternate_on} #{cursor_flag}"), "0 1");
  EXPECT_EQ(session.Capture(false, true).find(kEndMark), std::string::npos);
}

// At the end the user is told that a key ends the run: below the emulated
// screen when the terminal has a row to spare, so that no cell of the screen
// changes, and over the right end of its last row only when it has none.
TEST_F(ScriptLiveTest, TheEndIsToldOutsideTheScreenWhereThereIsRoom) {
  const std::string notice = "The script has ended: press a key to leave.";
  const ScriptFile script(GrowingScript(1));
  struct Size {
    int height;
    int noticeRow;
  };
  for (const Size& size : {Size{26, 26}, Size{25, 25}}) {
    SCOPED_TRACE(::testing::Message() << "80x" << size.height);
    PaneSetup setup = LiveRun(script);
    setup.height = size.height;
    TmuxSession session(setup);
    ASSERT_TRUE(session.WaitFor([&](const std::string& capture) {
      return capture.find(notice) != std::string::npos;
    })) << session.Capture();
    const std::string row = session.Row(size.noticeRow);
    if (size.height > 25) {
      EXPECT_EQ(row, notice);
      EXPECT_EQ(session.Row(25), kEndMark);
    } else {
      EXPECT_TRUE(row.starts_with(kEndMark)) << row;
      EXPECT_TRUE(row.ends_with(notice)) << row;
    }
    EXPECT_EQ(Classify(session.Capture()), Grown::Full);
    session.Type("x");
    ASSERT_TRUE(session.WaitForText("live status 0")) << session.Capture();
    EXPECT_EQ(session.Capture(false, true).find(notice), std::string::npos);
  }
}

// A failing script says why on the screen's edge while the screen is still
// shown, its bytes made printable, and not only once the key is pressed.
TEST_F(ScriptLiveTest, AFailingScriptSaysWhyAtOnce) {
  const ScriptFile script(GrowingScript(1) + "Bogus\x1b]0;owned\x07\n");
  PaneSetup setup = LiveRun(script);
  setup.height = 26;
  TmuxSession session(setup);
  const std::string notice =
      "Stopped at line 4: unknown command Bogus\\x1b]0;owned\\x07; a key leaves.";
  ASSERT_TRUE(session.WaitForRow(26, notice)) << session.Capture();
  EXPECT_EQ(session.Row(25), kEndMark);
  EXPECT_EQ(session.Format("#{pane_title}").find("owned"), std::string::npos);
  session.Type("x");
  ASSERT_TRUE(session.WaitForText("live status 2")) << session.Capture();
}

// After a cell that blinks, or in mode 7 is bright, underlined or reversed,
// the plain cell of the same colours beside it is sent plain: the terminal
// keeps no attribute of the cell before.
TEST_F(ScriptLiveTest, APlainCellAfterAStyledOneIsShownPlain) {
  const ScriptFile script(
      "mode 7\nPutText 1 1 \"S\" 0x87\nPutText 1 2 \"p\" 0x07\nPutText 2 1 \"S\" 0x0f\n"
      "PutText 2 2 \"p\" 0x07\nPutText 3 1 \"S\" 0x01\nPutText 3 2 \"p\" 0x07\n"
      "PutText 4 1 \"S\" 0x70\nPutText 4 2 \"p\" 0x07\nPutText 25 1 \"" +
      kEndMark + "\" 0x07\n");
  PaneSetup setup = LiveRun(script);
  setup.command = std::string("'") + POPWIN_SCRIPT_PATH + "' --live --pace off '" + script.Path() +
                  "'; echo \"live status $?\"; read line";
  TmuxSession session(setup);
  ASSERT_TRUE(session.WaitForText(kEndMark)) << session.Capture();
  const std::vector<PaneRow> rows = ParsePaneCells(session.Capture(true));
  EXPECT_TRUE(CellAt(rows, 1, 1).blink);
  EXPECT_TRUE(CellAt(rows, 2, 1).bold);
  EXPECT_TRUE(CellAt(rows, 3, 1).underline);
  EXPECT_TRUE(CellAt(rows, 4, 1).reverse);
  for (int row = 1; row <= 4; ++row) {
    SCOPED_TRACE(::testing::Message() << "row " << row);
    const PaneCell plain = CellAt(rows, row, 2);
    EXPECT_EQ(plain.glyph, "p");
    EXPECT_FALSE(plain.blink || plain.bold || plain.underline || plain.reverse);
    EXPECT_EQ(plain.foreground, CellAt(rows, 5, 1).foreground);
    EXPECT_EQ(plain.background, CellAt(rows, 5, 1).background);
  }
  session.Type("x");
  ASSERT_TRUE(session.WaitForText("live status 0")) << session.Capture();
}

// The console cursor moved along its row while no cell changes (blanks
// written over blanks take paced time and change nothing): a frame in the
// middle of the run already shows the terminal's cursor at its new column.
TEST_F(ScriptLiveTest, TheCursorFollowsTheConsoleAlongItsRowWithNoCellWritten) {
  std::string blanks;
  for (int k = 0; k < 4; ++k) blanks += "PutText 1 1 \" \"*2000 0x07\n";
  std::string waitLong;
  for (int k = 0; k < 60; ++k) waitLong += "PutText 1 1 \" \"*2000 0x07\n";
  const ScriptFile script("ConsoleCursor 5 10\n" + blanks + "ConsoleCursor 5 30\n" + waitLong +
                          "PutText 25 1 \"" + kEndMark + "\" 0x07\n");
  TmuxSession session(LiveRun(script));
  ASSERT_TRUE(PollUntil([&] { return session.Format("#{cursor_x} #{cursor_y}") == "9 4"; }));
  ASSERT_TRUE(PollUntil([&] {
    return session.Format("#{cursor_x} #{cursor_y}") == "29 4" ||
           session.Capture().find(kEndMark) != std::string::npos;
  }));
  EXPECT_EQ(session.Capture().find(kEndMark), std::string::npos)
      << "the cursor moved only when the run ended";
  session.Press("C-c");
  ASSERT_TRUE(session.WaitForText("live status 130")) << session.Capture();
}

}  // namespace
}  // namespace popwin::testing
