#include "term/mouse.hpp"

#include <curses.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "term/key_words.hpp"

namespace popwin::term {
namespace {

using Action = MouseEvent::Action;

// The curses library reading a pipe as the live desk sets it up on a
// terminal (keypad keys decoded, the mouse asked for, reads that never
// wait), so that a test writes what a terminal sends, in as many pieces as
// it likes, and reads it as the front-end does.
class MouseOnAPipeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    fcntl(ends[0], F_SETFL, O_NONBLOCK);
    writeEnd_ = ends[1];
    input_ = fdopen(ends[0], "r");
    output_ = std::fopen("/dev/null", "w");
    setenv("TERM", "xterm-256color", 1);
    screen_ = newterm(nullptr, output_, input_);
    ASSERT_NE(screen_, nullptr);
    set_term(screen_);
    noecho();
    keypad(stdscr, TRUE);
    nodelay(stdscr, TRUE);
    set_escdelay(0);
    WantMouse();
    StartMouse();
  }
  void TearDown() override {
    if (screen_ != nullptr) {
      endwin();
      delscreen(screen_);
    }
    if (input_ != nullptr) std::fclose(input_);
    if (output_ != nullptr) std::fclose(output_);
    close(writeEnd_);
  }

  void Send(const std::string& bytes) const {
    ASSERT_EQ(write(writeEnd_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }

  // Every key the front-end reads from what was sent, as the live terminal
  // reads them (the rest of a report underway first), until the input runs
  // dry; a mouse key as 0xFF00.
  static std::vector<std::uint16_t> Keys() {
    std::vector<std::uint16_t> words;
    for (;;) {
      std::optional<emu::Key> key;
      if (MouseReportUnderway()) {
        key = ReadOnInMouseReport();
        if (!key && MouseReportUnderway()) return words;
      } else {
        wint_t code = 0;
        const int kind = get_wch(&code);
        if (kind == ERR) return words;
        EXPECT_FALSE(kind == KEY_CODE_YES && code == KEY_MOUSE) << "the library read a report";
        key = kind == OK && code == 0x1B ? KeyAfterEscape() : KeyOfCurses(kind, code);
      }
      if (key) words.push_back(key->word);
    }
  }

  static std::vector<MouseEvent> Events() {
    std::vector<MouseEvent> events;
    while (const std::optional<MouseEvent> event = TakeMouseEvent()) events.push_back(*event);
    return events;
  }

 private:
  int writeEnd_ = -1;
  std::FILE* input_ = nullptr;
  std::FILE* output_ = nullptr;
  SCREEN* screen_ = nullptr;
};

// A click and a drag give the events the desk acts on, one key each, and a
// report that comes in pieces is one report once its last piece comes,
// wherever it was cut after its ESC [ (those two must come together, as for
// any key of the library's).
TEST_F(MouseOnAPipeTest, ReportsBecomeTheQueuedEventsInWhateverPiecesTheyCome) {
  Send("\x1b[<0;12;5M\x1b[<0;12;5m");
  EXPECT_EQ(Keys(), (std::vector<std::uint16_t>{kMouseKeyWord, kMouseKeyWord}));
  std::vector<MouseEvent> events = Events();
  ASSERT_EQ(events.size(), 2U);
  EXPECT_EQ(events[0].action, Action::Press);
  EXPECT_EQ(events[1].action, Action::Release);
  EXPECT_EQ(events[1].row, 5);
  EXPECT_EQ(events[1].col, 12);

  // A press, a move while held (SGR), a release (X10).
  const std::vector<std::string> drag = {"\x1b[<0;40;5M", "\x1b[<32;41;7M", "\x1b[M#4("};
  for (std::size_t cutReport = 0; cutReport < drag.size(); ++cutReport) {
    for (std::size_t cut = 3; cut < drag[cutReport].size(); ++cut) {
      SCOPED_TRACE(testing::Message() << "report " << cutReport << " cut after " << cut);
      std::string first;
      std::string second;
      for (std::size_t report = 0; report < drag.size(); ++report) {
        if (report < cutReport) first += drag[report];
        if (report == cutReport) {
          first += drag[report].substr(0, cut);
          second += drag[report].substr(cut);
        }
        if (report > cutReport) second += drag[report];
      }
      Send(first);
      std::vector<std::uint16_t> keys = Keys();
      EXPECT_TRUE(MouseReportUnderway());
      Send(second);
      const std::vector<std::uint16_t> rest = Keys();
      keys.insert(keys.end(), rest.begin(), rest.end());
      EXPECT_EQ(keys, std::vector<std::uint16_t>(3, kMouseKeyWord));
      events = Events();
      ASSERT_EQ(events.size(), 3U);
      EXPECT_EQ(events[0].action, Action::Press);
      EXPECT_EQ(events[1].action, Action::Move);
      EXPECT_EQ(events[1].row, 7);
      EXPECT_EQ(events[1].col, 41);
      EXPECT_EQ(events[2].action, Action::Release);
      EXPECT_EQ(events[2].row, 8);
      EXPECT_EQ(events[2].col, 20);
    }
  }
}

// The report that overran the curses library's stack, and other malformed
// ones, give nothing; an Escape alone, Alt keys, the keys whose sequences
// start as a report does and input that cuts a report reach the keys as
// before.
TEST_F(MouseOnAPipeTest, MalformedReportsAreDroppedAndEveryKeyStaysAKey) {
  std::string forty = "\x1b[<0";
  for (int parameter = 1; parameter < 40; ++parameter) forty += ";1";
  const std::uint16_t q = emu::PcKeyWord('q');
  Send(forty + "Mq");
  EXPECT_EQ(Keys(), std::vector<std::uint16_t>{q});
  Send("\x1b[<0;1;1;1Mq\x1b[<0;1A");
  EXPECT_EQ(Keys(), std::vector<std::uint16_t>{q});
  EXPECT_TRUE(Events().empty());

  struct Case {
    std::string sent;
    std::vector<std::uint16_t> keys;
  };
  const std::uint16_t bracket = emu::PcKeyWord('[');
  for (const Case& c : {
           Case{"\x1b", {KeyEscape}},
           Case{"\x1bx", {emu::AltKeyWord('x')}},
           Case{"\x1bOA", {KeyUp}},
           Case{"\x1b[3~", {KeyDelete}},
           Case{"\x1b[", {KeyEscape, bracket}},
           Case{"\x1b[x", {KeyEscape, bracket, emu::PcKeyWord('x')}},
           Case{"\x1b\x1b[3~", {KeyEscape, KeyDelete}},
           Case{"\x1b[<0;1\x1bOA", {KeyUp}},
           Case{"\x1b[<0;1\x1b", {KeyEscape}},
           Case{"\x1b[M \x1b", {KeyEscape}},
           Case{"\x1b[<0;1\x03", {emu::PcKeyWord(0x03)}},
       }) {
    SCOPED_TRACE(testing::Message() << testing::PrintToString(c.sent));
    Send(c.sent);
    EXPECT_EQ(Keys(), c.keys);
    EXPECT_FALSE(MouseReportUnderway());
    EXPECT_TRUE(Events().empty());
  }
}

TEST(MouseTest, WithoutALiveTerminalThereIsNoEventAndNothingToGiveBack) {
  StartMouse();
  EXPECT_FALSE(TakeMouseEvent().has_value());
  EXPECT_FALSE(MouseReportUnderway());
  EXPECT_EQ(MouseRestoreBytes(), "");
  // No PC key has the word, and the console takes it for a character it
  // ignores.
  const emu::Key key = emu::Key::Pressed(kMouseKeyWord);
  EXPECT_EQ(key.kind, emu::Key::Kind::Character);
  EXPECT_EQ(key.code, 0);
}

}  // namespace
}  // namespace popwin::term
