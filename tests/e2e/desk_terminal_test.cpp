// popwin-desk live in a terminal emulator (tmux): driven by keys and by the
// mouse reports a terminal sends (xterm's SGR form, and the X10 form, which
// the front-end reads), read back cell by cell, and the terminal checked to be
// as it was found once the desk is gone.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tests/e2e/pane_cells.hpp"
#include "tests/e2e/tmux_session.hpp"

namespace popwin::testing {
namespace {

const std::string kStatusLine =
    " Tab next  Arrows move  H hide  S show  T title  M menu  Q quit  F1 help";
// The windows' top frame lines as the desk opens them.
const std::string kNotesTop = "╔═════════[ Notes ]══════════╗";
const std::string kKeysTop = "┌──────────[ Keys ]────────────┐";
// Notes' second interior row, all of it showing only while nothing covers
// it: Keys lies over its right end when the desk opens.
const std::string kNotesRow = "║covers and gives it back    ║";

// The glyphs of `length` cells from a 1-based row and column.
std::string CellsAt(const std::vector<PaneRow>& rows, int row, int col, int length) {
  std::string text;
  for (int c = col; c < col + length; ++c) text += CellAt(rows, row, c).glyph;
  return text;
}

// A cell as a user sees it. A blank that is neither underlined nor reversed
// shows no foreground, boldness or blinking, and the terminal keeps them as
// sent where a space is written but as its own where cells are erased: the
// same screen reached by other presents may differ there alone.
std::string Seen(const PaneCell& cell) {
  const bool blank = cell.glyph == " " && !cell.underline && !cell.reverse;
  if (blank) return "' ' bg " + cell.background;
  return "'" + cell.glyph + "' fg " + cell.foreground + " bg " + cell.background +
         (cell.bold ? " bold" : "") + (cell.blink ? " blink" : "") +
         (cell.underline ? " underline" : "") + (cell.reverse ? " reverse" : "");
}

// The cells of a capture with escapes that a user sees otherwise than in an
// earlier one, with their colours (the plain capture a failure prints shows
// glyphs only); empty when the two look the same.
std::string CellsSeenOtherwise(const std::string& was, const std::string& is) {
  constexpr int kShownAtMost = 20;
  const std::vector<PaneRow> wasRows = ParsePaneCells(was);
  const std::vector<PaneRow> isRows = ParsePaneCells(is);
  std::string report;
  int shown = 0;
  for (int row = 1; row <= 25; ++row) {
    for (int col = 1; col <= 80; ++col) {
      const std::string before = Seen(CellAt(wasRows, row, col));
      const std::string now = Seen(CellAt(isRows, row, col));
      if (before == now) continue;
      if (++shown > kShownAtMost) return report + "and more\n";
      report +=
          std::to_string(row) + "," + std::to_string(col) + ": " + before + " now " + now + "\n";
    }
  }
  return report;
}

// The desk under a shell that compares the terminal's modes before and
// after it and reports them with its status, then waits at a line read, so
// the terminal's state can be looked at.
std::string DeskReportingModes() {
  return std::string("before=$(stty -g); '") + POPWIN_DESK_PATH +
         "'; status=$?; after=$(stty -g); "
         "if [ \"$before\" = \"$after\" ]; then kept=kept; else kept=changed; fi; "
         "echo \"modes $kept, status $status\"; read line";
}

// A press or release of the left button at a 1-based cell, as a terminal in
// the SGR mouse mode reports it.
std::string Button(int row, int col, bool press) {
  return "\x1b[<0;" + std::to_string(col) + ";" + std::to_string(row) + (press ? "M" : "m");
}

class DeskTerminalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TmuxSession::Available()) GTEST_SKIP() << "tmux or infocmp is not installed";
  }

  // Starts the desk under a description with mouse support, whose reports
  // the curses library reads, and waits for its status line.
  void Start(const std::string& term = "xterm-256color", const std::string& before = "") {
    PaneSetup setup;
    setup.command = before + DeskReportingModes();
    setup.term = term;
    session_ = std::make_unique<TmuxSession>(setup);
    ASSERT_TRUE(session_->WaitForRow(25, kStatusLine)) << session_->Capture();
  }

  // Polls until the cells from row, col read `text`.
  bool WaitForCells(int row, int col, const std::string& text) {
    const int length = static_cast<int>(ParsePaneCells(text).front().size());
    return session_->WaitFor(
        [&](const std::string& capture) {
          return CellsAt(ParsePaneCells(capture), row, col, length) == text;
        },
        true);
  }

  void Click(int row, int col) {
    session_->Type(Button(row, col, true));
    session_->Type(Button(row, col, false));
  }

  // After the desk ended: the shell's modes as before, the alternate screen
  // left, the cursor shown, the cursor keys and the mouse given back.
  void ExpectTerminalAsFound(int status) {
    EXPECT_TRUE(session_->WaitForText("modes kept, status " + std::to_string(status)))
        << session_->Capture();
    EXPECT_EQ(session_->Format("#{alternate_on} #{cursor_flag} #{keypad_cursor_flag} "
                               "#{mouse_any_flag} #{mouse_sgr_flag}"),
              "0 1 0 0 0");
  }

  std::unique_ptr<TmuxSession> session_;
};

TEST_F(DeskTerminalTest, KeysRaiseMoveHideAndShowAndTheMenuAndQuitAnswerThem) {
  Start();
  TmuxSession& session = *session_;
  EXPECT_EQ(session.Format("#{mouse_any_flag} #{mouse_sgr_flag}"), "1 1");

  // Tab raises the bottom window, Notes, over Keys.
  session.Type("\t");
  ASSERT_TRUE(WaitForCells(5, 4, kNotesRow)) << session.Capture();

  session.Press("Right");
  session.Press("Right");
  session.Press("Down");
  ASSERT_TRUE(WaitForCells(4, 6, kNotesTop)) << session.Capture();
  EXPECT_EQ(CellsAt(ParsePaneCells(session.Capture(true)), 3, 4, 2), "▒▒");

  session.Type("h");
  ASSERT_TRUE(session.WaitFor([](const std::string& capture) {
    return capture.find("[ Notes ]") == std::string::npos &&
           capture.find("1 hidden") != std::string::npos;
  })) << session.Capture();
  session.Type("s");
  ASSERT_TRUE(WaitForCells(4, 6, kNotesTop)) << session.Capture();
  ASSERT_TRUE(session.WaitForRow(25, kStatusLine)) << session.Capture();

  // The Window menu's third entry hides the current window.
  session.Press("F10");
  session.Press("Enter");
  ASSERT_TRUE(session.WaitForText("Show the last hidden")) << session.Capture();
  session.Press("Down");
  session.Press("Down");
  session.Press("Enter");
  ASSERT_TRUE(session.WaitFor([](const std::string& capture) {
    return capture.find("[ Notes ]") == std::string::npos &&
           capture.find("Show the last hidden") == std::string::npos &&
           capture.find("1 hidden") != std::string::npos;
  })) << session.Capture();

  // Escape leaves the menu bar, and the question before quitting, as they
  // were.
  const std::string before = session.Capture(true);
  session.Type("m");
  session.Press("Down");
  ASSERT_TRUE(session.WaitForText("Raise the next")) << session.Capture();
  session.Press("Escape");
  ASSERT_TRUE(session.WaitFor([](const std::string& capture) {
    return capture.find("Raise the next") == std::string::npos;
  })) << session.Capture();
  session.Press("Escape");
  ASSERT_TRUE(session.WaitFor(
      [&](const std::string& capture) { return CellsSeenOtherwise(before, capture).empty(); },
      true))
      << session.Capture() << CellsSeenOtherwise(before, session.Capture(true));
  session.Press("Escape");
  ASSERT_TRUE(session.WaitForText("Quit the desk?")) << session.Capture();
  session.Press("Escape");
  ASSERT_TRUE(session.WaitFor(
      [&](const std::string& capture) { return CellsSeenOtherwise(before, capture).empty(); },
      true))
      << session.Capture() << CellsSeenOtherwise(before, session.Capture(true));

  session.Type("q");
  ASSERT_TRUE(session.WaitForText("Quit the desk?")) << session.Capture();
  session.Press("Enter");
  ExpectTerminalAsFound(0);
}

TEST_F(DeskTerminalTest, AClickRaisesAWindowAndDraggingItsTopFrameLineMovesIt) {
  Start();
  TmuxSession& session = *session_;
  // Row 12 at column 59 is the last letter of Menu's title, over Keys' right
  // side.
  ASSERT_EQ(CellAt(ParsePaneCells(session.Capture(true)), 12, 59).glyph, "u");
  Click(13, 40);
  ASSERT_TRUE(WaitForCells(12, 59, "│")) << session.Capture();

  // Picked up twelve columns into its top line, Keys goes where the line is
  // let go, and what it covered at its old place comes back.
  session.Type(Button(5, 40, true));
  session.Type(Button(8, 20, false));
  ASSERT_TRUE(WaitForCells(8, 8, kKeysTop)) << session.Capture();
  EXPECT_EQ(CellsAt(ParsePaneCells(session.Capture(true)), 5, 4, 30), kNotesRow);

  // A press inside a window raises it without picking it up: the release
  // moves nothing.
  session.Type(Button(4, 10, true));
  session.Type(Button(20, 60, false));
  ASSERT_TRUE(WaitForCells(5, 4, kNotesRow)) << session.Capture();
  ASSERT_TRUE(WaitForCells(3, 4, kNotesTop)) << session.Capture();

  session.Press("C-c");
  ExpectTerminalAsFound(130);
}

// A report of 40 parameters, which the curses library's own reading once
// overran its stack on, typed into the desk: it is dropped whole, the desk
// runs on, and clicks still raise windows, in the SGR form and the X10 form
// alike.
TEST_F(DeskTerminalTest, AnOverLongMouseReportIsDroppedAndClicksStillWork) {
  Start();
  TmuxSession& session = *session_;
  std::string forty = "\x1b[<0";
  for (int parameter = 1; parameter < 40; ++parameter) forty += ";1";
  session.Type(forty + "M");
  Click(13, 40);
  ASSERT_TRUE(WaitForCells(12, 59, "│")) << session.Capture();
  // Menu raised again by a click inside it at row 16, column 65, as the X10
  // form reports it: each value a byte plus 32.
  session.Type("\x1b[M a0\x1b[M#a0");
  ASSERT_TRUE(WaitForCells(12, 59, "u")) << session.Capture();
  session.Press("C-c");
  ExpectTerminalAsFound(130);
}

// A crash signal (here SIGQUIT, from Ctrl-\) switches the mouse reporting
// off with the rest of what it gives back, worked out at the start.
TEST_F(DeskTerminalTest, ACrashSignalGivesTheMouseBackWithTheRest) {
  Start("xterm-256color", "ulimit -c 0; ");
  ASSERT_EQ(session_->Format("#{mouse_any_flag} #{mouse_sgr_flag}"), "1 1");
  session_->Press("C-\\");
  ExpectTerminalAsFound(131);
}

// A description whose mouse mode reports moves while the button is held:
// the window is seen at each place the pointer passes.
TEST_F(DeskTerminalTest, WhereTheTerminalReportsMovesTheWindowFollowsThePointer) {
  Start("xterm-1002");
  TmuxSession& session = *session_;
  ASSERT_EQ(session.Format("#{mouse_button_flag}"), "1");
  session.Type(Button(5, 40, true));
  session.Type("\x1b[<32;41;7M");
  ASSERT_TRUE(WaitForCells(7, 29, kKeysTop)) << session.Capture();
  session.Type("\x1b[<32;30;9M");
  ASSERT_TRUE(WaitForCells(9, 18, kKeysTop)) << session.Capture();
  session.Type(Button(9, 30, false));
  // Moves after the release are no drag.
  session.Type("\x1b[<35;60;2M");
  session.Type("q");
  ASSERT_TRUE(session.WaitForText("Quit the desk?")) << session.Capture();
  EXPECT_EQ(CellsAt(ParsePaneCells(session.Capture(true)), 9, 18, 11), "┌──────────")
      << session.Capture();
  session.Press("Enter");
  ExpectTerminalAsFound(0);
}

TEST_F(DeskTerminalTest, ClicksWhileAPopUpIsOpenAreNotActedOnAfterIt) {
  Start();
  TmuxSession& session = *session_;
  session.Type("m");
  session.Press("Down");
  ASSERT_TRUE(session.WaitForText("Raise the next")) << session.Capture();
  // On Keys, off the open menu, which a click on the desk would raise: the
  // menu bar takes it and closes its menu.
  Click(6, 50);
  ASSERT_TRUE(session.WaitFor([](const std::string& capture) {
    return capture.find("Raise the next") == std::string::npos;
  })) << session.Capture();
  session.Press("Escape");
  // A click on the backdrop, which does nothing, then H hides the top
  // window: Menu, as before the clicks, not Keys.
  Click(23, 2);
  session.Type("h");
  ASSERT_TRUE(session.WaitForText("1 hidden")) << session.Capture();
  const std::string capture = session.Capture();
  EXPECT_EQ(capture.find("[ Menu ]"), std::string::npos) << capture;
  EXPECT_NE(capture.find("[ Keys ]"), std::string::npos) << capture;

  session.Type("q");
  ASSERT_TRUE(session.WaitForText("Quit the desk?")) << session.Capture();
  session.Type("y");
  ExpectTerminalAsFound(0);
}

// The first cell, row and column from 1, where a text's glyphs are shown;
// 0, 0 when nowhere.
std::pair<int, int> Find(const std::string& capture, const std::string& text) {
  const std::vector<PaneRow> rows = ParsePaneCells(capture);
  const int length = static_cast<int>(ParsePaneCells(text).front().size());
  for (int row = 1; row <= 25; ++row) {
    for (int col = 1; col + length - 1 <= 80; ++col) {
      if (CellsAt(rows, row, col, length) == text) return {row, col};
    }
  }
  return {0, 0};
}

// The wheel turned once at a cell, as SGR reports it.
std::string Wheel(int row, int col, bool down) {
  return std::string("\x1b[<") + (down ? "65;" : "64;") + std::to_string(col) + ";" +
         std::to_string(row) + "M";
}

// The desk as an application: the menu bar, the help viewer and the
// Properties dialog, each by keys and by the mouse, and the terminal as it
// was found after Alt+X.
TEST_F(DeskTerminalTest, TheMenuBarTheHelpViewerAndThePropertiesAnswerKeysAndTheMouse) {
  Start();
  TmuxSession& session = *session_;
  ASSERT_TRUE(session.WaitForRow(1, "  Window  Help")) << session.Capture();
  const std::string before = session.Capture(true);
  const auto asBefore = [&] {
    return session.WaitFor(
        [&](const std::string& capture) { return CellsSeenOtherwise(before, capture).empty(); },
        true);
  };

  // A click on Help opens its menu, a click on Keys the viewer; the wheel
  // scrolls it three lines and its scroll bar's end goes to the last page.
  Click(1, 12);
  ASSERT_TRUE(session.WaitForText("About")) << session.Capture();
  const std::pair<int, int> keys = Find(session.Capture(true), "Keys");
  ASSERT_NE(keys.first, 0) << session.Capture();
  Click(keys.first, keys.second);
  ASSERT_TRUE(session.WaitForText("The keys of the desk")) << session.Capture();
  session.Type(Wheel(10, 30, true));
  ASSERT_TRUE(session.WaitForText(" 4/")) << session.Capture();
  Click(15, 70);
  ASSERT_TRUE(session.WaitFor([](const std::string& capture) {
    return capture.find(" 1/") == std::string::npos && capture.find(" 4/") == std::string::npos;
  })) << session.Capture();
  session.Press("Escape");
  ASSERT_TRUE(asBefore()) << CellsSeenOtherwise(before, session.Capture(true));

  // F1 shows it too, and Enter closes it; the screen is as before.
  session.Press("F1");
  ASSERT_TRUE(session.WaitForText("The keys of the desk")) << session.Capture();
  session.Press("Enter");
  ASSERT_TRUE(asBefore()) << CellsSeenOtherwise(before, session.Capture(true));

  // Properties by the Window menu's keys: a new title typed, the shadow
  // unticked by a click, OK clicked.
  session.Press("F10");
  session.Press("Enter");
  ASSERT_TRUE(session.WaitForText("Properties...")) << session.Capture();
  session.Type("p");
  ASSERT_TRUE(session.WaitForText("[X] Shadow")) << session.Capture();
  // The field starts with the title and the cursor behind it.
  session.Type("!");
  const std::pair<int, int> shadow = Find(session.Capture(true), "[X] Shadow");
  Click(shadow.first, shadow.second + 1);
  ASSERT_TRUE(session.WaitForText("[ ] Shadow")) << session.Capture();
  const std::pair<int, int> ok = Find(session.Capture(true), "[ OK ]");
  ASSERT_NE(ok.first, 0) << session.Capture();
  Click(ok.first, ok.second + 2);
  ASSERT_TRUE(session.WaitForText("[ Menu! ]")) << session.Capture();
  EXPECT_EQ(session.Capture().find("Shadow"), std::string::npos) << session.Capture();

  session.Type("\x1bx");
  ASSERT_TRUE(session.WaitForText("Quit the desk?")) << session.Capture();
  session.Press("Enter");
  ExpectTerminalAsFound(0);
}

}  // namespace
}  // namespace popwin::testing
