// The pop-ups of popwin-script --live in a terminal emulator (tmux): the
// queued keys are typed at a person's pace, so the pick list's bar is seen on
// each item it passes before the list is chosen from and gone.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/e2e/pane_cells.hpp"
#include "tests/e2e/tmux_session.hpp"

namespace popwin::testing {
namespace {

const std::string kEndMark = "the list is gone";

// A pick list at row 5, column 10, its items on rows 6 to 9; the bar is
// taken down three items and Enter picks the fourth.
const std::string kScript =
    "InitWindowTable\n"
    "keys \"{Down}{Down}{Down}{Enter}\"\n"
    "PickList 5 10 6 24 0x70 0x1f 1 \" Pick \" \"one|two|three|four\"\n"
    "PutText 25 1 \"" +
    kEndMark + "\" 0x07\n";

class ScriptFile {
 public:
  explicit ScriptFile(const std::string& text) {
    char pattern[] = "/tmp/popwin-popup-XXXXXX";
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

// The item row the bar is on, 1 to 4, from the background of its first
// interior cell against the frame's; 0 when no list shows.
int BarRow(const std::string& capture) {
  const std::vector<PaneRow> rows = ParsePaneCells(capture);
  if (CellAt(rows, 5, 10).glyph != "┌") return 0;
  const std::string listBackground = CellAt(rows, 5, 10).background;
  for (int item = 1; item <= 4; ++item) {
    if (CellAt(rows, 5 + item, 11).background != listBackground) return item;
  }
  return 0;
}

TEST(PopupLiveTest, QueuedKeysAreTypedAtAPersonsPace) {
  if (!TmuxSession::Available()) GTEST_SKIP() << "tmux or infocmp is not installed";
  const ScriptFile script(kScript);
  PaneSetup setup;
  setup.command = std::string("'") + POPWIN_SCRIPT_PATH + "' --live '" + script.Path() +
                  "'; echo \"live status $?\"; read line";
  TmuxSession session(setup);
  std::vector<int> seen;
  ASSERT_TRUE(session.WaitFor(
      [&](const std::string& capture) {
        const int bar = BarRow(capture);
        if (bar != 0 && (seen.empty() || seen.back() != bar)) seen.push_back(bar);
        return capture.find(kEndMark) != std::string::npos;
      },
      true))
      << session.Capture();
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4}));
  // The list gave back what it covered.
  EXPECT_EQ(session.Row(5), "");
  session.Type("x");
  ASSERT_TRUE(session.WaitForText("live status 0")) << session.Capture();
  EXPECT_EQ(session.Format("#{alternate_on} #{cursor_flag}"), "0 1");
}

}  // namespace
}  // namespace popwin::testing
