// popwin-demo live under the terminal descriptions installed, shown by tmux:
// no description's padding reaches the screen as text, and wherever the
// description speaks the sequences tmux does, the windows stand where they
// belong.
#include <gtest/gtest.h>
#include <sys/syscall.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/pane_cells.hpp"
#include "tests/e2e/process.hpp"
#include "tests/e2e/tmux_session.hpp"

namespace popwin::testing {
namespace {

const std::string kPrompt = "Enter a string to print to the windows [or END] :";

std::vector<std::string> StartUpRows() {
  std::ifstream file(std::string(POPWIN_E2E_DIR) + "/start_up.out", std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return TrimmedLines(text.str());
}

struct Description {
  std::string name;
  bool ecma = false;
  bool padded = false;
};

std::vector<Description> InstalledDescriptions() {
  std::vector<Description> descriptions;
  std::istringstream in(RunToEnd({POPWIN_DESCRIBE_TERMINALS_PATH}).out);
  for (std::string name, speaks, padding; in >> name >> speaks >> padding;) {
    descriptions.push_back({name, speaks == "ecma", padding == "padded"});
  }
  return descriptions;
}

// The demo, unpaced so that its first screen is drawn at once, and the
// pane's program itself (exec), so that its state can be read from /proc.
PaneSetup DemoUnder(const std::string& term) {
  PaneSetup setup;
  setup.term = term;
  setup.command = std::string("exec '") + POPWIN_DEMO_PATH + "'";
  setup.environment = {"POPWIN_PACE=off"};
  return setup;
}

// Whether the program waits for input in ppoll: all its first screen is
// written by then.
bool WaitsForKeys(int pid) {
  std::ifstream syscall("/proc/" + std::to_string(pid) + "/syscall");
  std::string number;
  syscall >> number;
  return number == std::to_string(SYS_ppoll);
}

// What went wrong under one description, or empty.
std::string TryDescription(const Description& description, const std::vector<std::string>& rows) {
  TmuxSession session(DemoUnder(description.name));
  const int demo = session.PanePid();
  if (!PollUntil([&] { return WaitsForKeys(demo); })) return "never waited for a key";
  std::string capture;
  if (description.ecma) {
    // tmux may still be reading the last bytes written.
    const bool placed = session.WaitFor([&](const std::string& shown) {
      const std::vector<std::string> lines = TrimmedLines(shown);
      capture = shown;
      return lines.size() >= 22 &&
             std::equal(rows.begin() + 1, rows.begin() + 22, lines.begin() + 1);
    });
    if (!placed) return "windows out of place:\n" + capture;
  } else {
    // What tmux makes of another terminal's sequences is its own; the
    // padding must not be there as text all the same, once the screen is
    // still.
    std::string before = session.Capture();
    PollUntil([&] {
      capture = session.Capture();
      const bool still = capture == before;
      before = capture;
      return still;
    });
  }
  if (capture.find("$<") != std::string::npos) return "padding shown as text:\n" + capture;
  return {};
}

class TerminalDescriptionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TmuxSession::Available()) GTEST_SKIP() << "tmux or infocmp is not installed";
  }
};

// Every description is tried when POPWIN_EVERY_DESCRIPTION is set (by hand:
// a few minutes); otherwise a fixed sample weighted to those with padding,
// and the VT100 family, whose every string has it.
TEST_F(TerminalDescriptionsTest, NoPaddingAsTextAndTheWindowsInPlace) {
  const std::vector<Description> installed = InstalledDescriptions();
  ASSERT_FALSE(installed.empty());
  const char* every = std::getenv("POPWIN_EVERY_DESCRIPTION");
  std::vector<Description> tried;
  long padded = 0;
  long plain = 0;
  for (const Description& description : installed) {
    const bool family = description.name == "vt100" || description.name == "vt102";
    const bool sampled = description.padded ? padded++ % 15 == 0 : plain++ % 150 == 0;
    if ((every != nullptr && every[0] != '\0') || family || sampled) tried.push_back(description);
  }
  const std::vector<std::string> rows = StartUpRows();
  ASSERT_GE(rows.size(), 22U);
  std::mutex guard;
  std::vector<std::string> failures;
  std::size_t next = 0;
  const auto work = [&] {
    for (;;) {
      std::size_t at = 0;
      {
        const std::lock_guard<std::mutex> lock(guard);
        if (next == tried.size()) return;
        at = next++;
      }
      const std::string failure = TryDescription(tried[at], rows);
      if (!failure.empty()) {
        const std::lock_guard<std::mutex> lock(guard);
        failures.push_back("TERM=" + tried[at].name + ": " + failure);
      }
    }
  };
  std::vector<std::thread> workers;
  for (int k = 0; k < 4; ++k) workers.emplace_back(work);
  for (std::thread& worker : workers) worker.join();
  for (const std::string& failure : failures) ADD_FAILURE() << failure;
  std::printf("tried %zu of %zu descriptions with cursor addressing\n", tried.size(),
              installed.size());
}

// A cell as a person sees it: a glyph drawn in its own background's colour
// is a blank, as the monochrome terminals show it.
std::string Seen(const PaneCell& cell) {
  const bool sameColour = !cell.foreground.empty() && !cell.background.empty() && !cell.bold &&
                          cell.foreground.substr(1) == cell.background.substr(1);
  return sameColour ? " " : cell.glyph;
}

TEST_F(TerminalDescriptionsTest, Vt100AndVt102ShowWhatXtermShows) {
  std::vector<std::string> screens;
  std::vector<std::string> cursors;
  for (const char* term : {"xterm", "vt100", "vt102"}) {
    SCOPED_TRACE(term);
    PaneSetup setup;
    setup.term = term;
    setup.command = std::string("'") + POPWIN_DEMO_PATH + "'";
    TmuxSession session(setup);
    ASSERT_TRUE(session.WaitForRow(22, kPrompt)) << session.Capture();
    session.Type("hello world");
    ASSERT_TRUE(session.WaitForRow(23, "hello world")) << session.Capture();
    session.Press("Enter");
    // The next cycle has blanked the echo: the line is in every window. The
    // frames come at the adapter's pace, so the cursor reaches the input row
    // a frame or so after the row is blank; the screen is whole once it has.
    ASSERT_TRUE(session.WaitForRow(23, "")) << session.Capture();
    ASSERT_TRUE(PollUntil([&] { return session.Format("#{cursor_y} #{cursor_x}") == "22 0"; }))
        << session.Format("#{cursor_y} #{cursor_x}");
    std::string screen;
    for (const PaneRow& row : ParsePaneCells(session.Capture(true))) {
      std::string line;
      for (const PaneCell& cell : row) line += Seen(cell);
      line.erase(line.find_last_not_of(' ') + 1);
      screen += line + "\n";
    }
    EXPECT_EQ(screen.find("$<"), std::string::npos) << screen;
    screens.push_back(screen);
    cursors.push_back(session.Format("#{cursor_y} #{cursor_x}"));
  }
  ASSERT_EQ(screens.size(), 3U);
  EXPECT_EQ(screens[1], screens[0]);
  EXPECT_EQ(screens[2], screens[0]);
  EXPECT_EQ(cursors[1], cursors[0]);
  EXPECT_EQ(cursors[2], cursors[0]);
}

}  // namespace
}  // namespace popwin::testing
