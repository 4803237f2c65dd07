#include "term/terminal.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "popwin/emu/retrace_clock.hpp"
#include "popwin/screen/text.hpp"
#include "term/live_display.hpp"
#include "tests/e2e/temp_file.hpp"
#include "tests/support/fake_clock.hpp"
#include "tests/support/fixture.hpp"

namespace popwin::term {
namespace {

using std::chrono::nanoseconds;

// The live front-end for the length of a test on files: standard output goes
// to one, whose size is what the terminal was sent, and standard input reads
// the keys given. Test output written meanwhile would land in the file, so a
// test checks what it saw only after Finish.
class LiveOnFiles {
 public:
  explicit LiveOnFiles(const std::string& keys = "", bool start = true) : input_(keys) {
    setenv("TERM", "xterm-256color", 1);
    setenv("LINES", "25", 1);
    setenv("COLUMNS", "80", 1);
    unsetenv("NO_COLOR");
    std::fflush(stdout);
    savedInput_ = dup(STDIN_FILENO);
    savedOutput_ = dup(STDOUT_FILENO);
    dup2(input_.Fd(), STDIN_FILENO);
    dup2(output_.Fd(), STDOUT_FILENO);
    if (start) terminal_ = Terminal::Start(CurrentDisplay());
  }
  ~LiveOnFiles() { static_cast<void>(Finish()); }
  LiveOnFiles(const LiveOnFiles&) = delete;
  LiveOnFiles& operator=(const LiveOnFiles&) = delete;

  [[nodiscard]] bool Started() const { return terminal_ != nullptr; }
  [[nodiscard]] Terminal& terminal() const { return *terminal_; }

  [[nodiscard]] long Sent() const {
    std::fflush(stdout);
    struct stat status {};
    fstat(STDOUT_FILENO, &status);
    return static_cast<long>(status.st_size);
  }

  // Gives the terminal back and the test its own standard input and output.
  int Finish() {
    if (savedOutput_ < 0) return status_;
    if (terminal_ != nullptr) status_ = terminal_->Finish();
    std::fflush(stdout);
    dup2(savedInput_, STDIN_FILENO);
    dup2(savedOutput_, STDOUT_FILENO);
    close(savedInput_);
    close(savedOutput_);
    savedOutput_ = -1;
    return status_;
  }

 private:
  testing::TempFile input_;
  testing::TempFile output_;
  int savedInput_ = -1;
  int savedOutput_ = -1;
  std::unique_ptr<Terminal> terminal_;
  int status_ = -1;
};

// A whole screen of text that no run of one letter could shorten.
std::string ScreenOfText() {
  std::string text;
  for (int k = 0; k < 2000; ++k) text += static_cast<char>('a' + k % 23);
  return text;
}

class LiveTerminalTest : public testing::FreshScreen {};

TEST_F(LiveTerminalTest, PacedFramesSendTheChangedCellsWithoutAKeyRead) {
  struct Case {
    const char* name;
    emu::Pace pace;
    bool presented;
  };
  for (const Case& c : {Case{"paced", emu::Pace::Cga, true}, Case{"off", emu::Pace::Off, false}}) {
    SCOPED_TRACE(c.name);
    const std::string text = ScreenOfText();
    long first = 0;
    long again = 0;
    long resized = 0;
    int status = 0;
    {
      LiveOnFiles live;
      ASSERT_TRUE(live.Started());
      testing::FakeClock wall;
      const LiveDisplay paced(live.terminal(), c.pace, wall.Wall());
      const long before = live.Sent();
      PutText(1, 1, text, 0x1e);
      first = live.Sent() - before;
      // The same cells again, once the last frame's cells are out too:
      // every frame finds nothing changed.
      PutText(1, 1, text, 0x1e);
      const long settled = live.Sent();
      PutText(1, 1, text, 0x1e);
      again = live.Sent() - settled;
      // A resize lays the terminal out anew: the next frame sends it all.
      std::raise(SIGWINCH);
      PutText(1, 1, text, 0x1e);
      resized = live.Sent() - settled - again;
      status = live.Finish();
    }
    EXPECT_EQ(status, 0);
    if (c.presented) {
      EXPECT_GT(first, 1000);
      EXPECT_EQ(again, 0);
      EXPECT_GT(resized, 1000);
    } else {
      EXPECT_EQ(first + again + resized, 0);
    }
  }
}

// The wall clock follows the emulated one: each frame is shown when the wall
// clock reaches its time, and the wait for a key first lets the last frame's
// time come, so a run of cells takes its emulated time in wall time too.
TEST_F(LiveTerminalTest, FramesAreShownAsTheWallClockReachesThem) {
  testing::FakeClock wall;
  wall.now = std::chrono::seconds(100);
  std::vector<nanoseconds> sleeps;
  nanoseconds emulated{0};
  nanoseconds start{0};
  {
    LiveOnFiles live("k");
    ASSERT_TRUE(live.Started());
    LiveDisplay paced(live.terminal(), emu::Pace::Cga, wall.Wall());
    PutText(1, 1, "x", 7);
    start = paced.Clock().Now();
    PutText(1, 1, ScreenOfText(), 0x1e);
    emulated = paced.Clock().Now() - start;
    static_cast<void>(live.terminal().WaitForKey());
    sleeps = wall.sleeps;
    static_cast<void>(live.Finish());
  }
  // The run's 2000 lines pass ten frames, then the wait for the key sleeps to
  // the end of the last cell's line.
  ASSERT_EQ(sleeps.size(), 11u);
  const nanoseconds frame = std::chrono::duration_cast<nanoseconds>(
      std::chrono::duration<double>(1 / emu::FrameRate(emu::kColorTiming)));
  for (std::size_t k = 1; k + 1 < sleeps.size(); ++k) {
    EXPECT_NEAR(static_cast<double>((sleeps[k] - sleeps[k - 1]).count()),
                static_cast<double>(frame.count()), 1.0);
  }
  EXPECT_EQ(sleeps.back() - std::chrono::seconds(100), start + emulated);
}

// A frame that shows nothing new is not woken for: rewriting the same screen
// reads no clock and sleeps only once each kMaxLead, and its time is still
// waited for, by the next wait, so the run takes its emulated time in wall
// time as before.
TEST_F(LiveTerminalTest, FramesThatShowNothingNewAreSleptAwayTogether) {
  testing::FakeClock wall;
  wall.now = std::chrono::seconds(100);
  std::size_t changedSleeps = 0;
  std::size_t unchangedSleeps = 0;
  int unchangedReadings = 0;
  long unchangedSent = 0;
  nanoseconds end{0};
  std::vector<nanoseconds> sleeps;
  {
    LiveOnFiles live("k");
    ASSERT_TRUE(live.Started());
    LiveDisplay paced(live.terminal(), emu::Pace::Cga, wall.Wall());
    PutText(1, 1, "x", 7);
    PutText(1, 1, ScreenOfText(), 0x1e);
    changedSleeps = wall.sleeps.size();
    const int readings = wall.readings;
    const long sent = live.Sent();
    // The last frame's cells go out at the next one, which changes nothing.
    PutText(1, 1, ScreenOfText(), 0x1e);
    PutText(1, 1, ScreenOfText(), 0x1e);
    unchangedSleeps = wall.sleeps.size() - changedSleeps;
    unchangedReadings = wall.readings - readings;
    unchangedSent = live.Sent() - sent;
    end = paced.Clock().Now();
    static_cast<void>(live.terminal().WaitForKey());
    sleeps = wall.sleeps;
    static_cast<void>(live.Finish());
  }
  EXPECT_EQ(changedSleeps, 10u);
  // Twenty frames, 334 ms: one wait each 100 ms after the last, and for the
  // first of them the frame that sent the first screen's last cells.
  EXPECT_EQ(unchangedSleeps, 4u);
  EXPECT_EQ(static_cast<std::size_t>(unchangedReadings), unchangedSleeps);
  EXPECT_LT(unchangedSent, 1000);
  ASSERT_FALSE(sleeps.empty());
  EXPECT_EQ(sleeps.back() - std::chrono::seconds(100), end);
}

// A slow terminal or a loaded machine: the emulated clock is moved on to the
// wall clock's instead of drifting behind it, and the frames it passes over
// are dropped, not shown late one after the other.
TEST_F(LiveTerminalTest, FallingBehindDropsFramesInsteadOfDrifting) {
  // Every reading of the wall clock costs 30 ms, nearly two frames.
  testing::FakeClock wall;
  wall.step = std::chrono::milliseconds(30);
  long catchUps = 0;
  nanoseconds lag{0};
  nanoseconds emulated{0};
  {
    LiveOnFiles live;
    ASSERT_TRUE(live.Started());
    LiveDisplay paced(live.terminal(), emu::Pace::Cga, wall.Wall());
    // Each screen in the other attribute, so that every frame has cells to
    // send and is waited for.
    for (int screen = 0; screen < 10; ++screen) {
      PutText(1, 1, ScreenOfText(), screen % 2 == 0 ? 0x1e : 0x1f);
    }
    catchUps = paced.Pacer().CatchUps();
    emulated = paced.Clock().Now();
    lag = wall.now - emulated;
    static_cast<void>(live.Finish());
  }
  EXPECT_TRUE(wall.sleeps.empty());
  // The wall clock gains 13 ms a frame on the run: every second frame or so
  // finds it more than kMaxLag behind, and the time passed over is frames
  // that are never shown, so the run ends later in emulated time than its
  // 20,000 lines alone would take, and no further behind than one reading.
  EXPECT_GT(catchUps, 20);
  EXPECT_GT(emulated,
            std::chrono::duration<double>(20'000 / emu::PacedCellsPerSecond(emu::kColorTiming)));
  EXPECT_LT(lag, kMaxLag + 2 * wall.step);
}

// A stop cannot end the primitive its frame falls in: from the stop on, no
// frame is shown or waited for, the run finishes at once in emulated time,
// and the next key request ends it.
TEST_F(LiveTerminalTest, StopSignalInAPacedRunEndsItAtTheNextKeyWithoutWaiting) {
  struct Case {
    const char* name;
    int signal;
    int status;
  };
  for (const Case& c :
       {Case{"SIGINT", SIGINT, 130}, Case{"SIGTERM", SIGTERM, 143}, Case{"SIGHUP", SIGHUP, 129}}) {
    SCOPED_TRACE(c.name);
    testing::FakeClock wall;
    bool stopped = false;
    long sent = 0;
    emu::Key key = emu::Key::Typed('x');
    int status = 0;
    {
      LiveOnFiles live("typed");
      ASSERT_TRUE(live.Started());
      LiveDisplay paced(live.terminal(), emu::Pace::Cga, wall.Wall());
      std::raise(c.signal);
      const long before = live.Sent();
      PutText(1, 1, ScreenOfText(), 0x1e);
      sent = live.Sent() - before;
      stopped = live.terminal().Stopped();
      key = live.terminal().WaitForKey();
      status = live.Finish();
    }
    EXPECT_TRUE(stopped);
    EXPECT_TRUE(wall.sleeps.empty());
    EXPECT_EQ(sent, 0);
    EXPECT_EQ(Cell(25, 80), 0x1e00 | static_cast<std::uint16_t>('a' + 1999 % 23));
    EXPECT_EQ(key.kind, emu::Key::Kind::EndOfInput);
    EXPECT_EQ(status, c.status);
  }
}

// While a person types, the beam runs in real time: after the key the
// emulated clock stands at the wall clock's time.
TEST_F(LiveTerminalTest, TheBeamRunsInRealTimeWhileAKeyIsAwaited) {
  testing::FakeClock wall;
  wall.step = std::chrono::seconds(3);
  nanoseconds afterKey{0};
  {
    LiveOnFiles live("k");
    ASSERT_TRUE(live.Started());
    LiveDisplay paced(live.terminal(), emu::Pace::Cga, wall.Wall());
    static_cast<void>(live.terminal().WaitForKey());
    afterKey = paced.Clock().Now();
    static_cast<void>(live.Finish());
  }
  // Made at 0; the key wait read the clock twice more, at 3 and 6 s.
  EXPECT_GE(afterKey, std::chrono::seconds(6));
  EXPECT_LT(afterKey, std::chrono::seconds(6) + std::chrono::microseconds(1));
}

// The front-end shows the display it was handed, whichever session is
// current meanwhile; the keys still come, and the end takes the key source
// back from the machine that had it.
TEST_F(LiveTerminalTest, ShowsTheDisplayItWasHandedWhateverSessionIsCurrent) {
  Session other;
  long shownOther = 0;
  long shownOwn = 0;
  emu::Key key = emu::Key::Of(emu::Key::Kind::EndOfInput);
  {
    LiveOnFiles live("qrs");
    ASSERT_TRUE(live.Started());
    static_cast<void>(live.terminal().WaitForKey());
    {
      const ScopedSession current(other);
      PutText(1, 1, ScreenOfText(), 0x1e);
      const long before = live.Sent();
      key = live.terminal().WaitForKey();
      shownOther = live.Sent() - before;
    }
    PutText(1, 1, ScreenOfText(), 0x1e);
    const long before = live.Sent();
    static_cast<void>(live.terminal().WaitForKey());
    shownOwn = live.Sent() - before;
    static_cast<void>(live.Finish());
  }
  EXPECT_LT(shownOther, 100);
  EXPECT_GT(shownOwn, 1000);
  EXPECT_EQ(key.kind, emu::Key::Kind::Character);
  EXPECT_EQ(key.code, 'r');
  EXPECT_EQ(machine_.ReadKey().kind, emu::Key::Kind::EndOfInput);
}

// The terminal's lifetime is the order of its use: one is live at a time,
// and one that a run leaves by an exception is given back as it unwinds,
// taking its key source and error handler with it, so the next can start.
TEST_F(LiveTerminalTest, OneTerminalAtATimeGivenBackHoweverTheRunEnds) {
  const RunErrorHandler handler = CurrentRunErrorHandler();
  long sent = 0;
  bool refusedSecond = false;
  bool startedAgain = false;
  {
    LiveOnFiles files("k", false);
    try {
      const std::unique_ptr<Terminal> terminal = Terminal::Start(CurrentDisplay());
      if (terminal == nullptr) throw std::logic_error("not started");
      refusedSecond = Terminal::Start(session_.display) == nullptr;
      testing::FakeClock wall;
      const LiveDisplay paced(*terminal, emu::Pace::Cga, wall.Wall());
      PutText(1, 1, ScreenOfText(), 0x1e);
      throw std::runtime_error("the program gave up");
    } catch (const std::runtime_error&) {
    }
    sent = files.Sent();
    startedAgain = Terminal::Start(CurrentDisplay()) != nullptr;
    static_cast<void>(files.Finish());
  }
  EXPECT_TRUE(refusedSecond);
  EXPECT_TRUE(startedAgain);
  // The screen, presented, then printed as the final one below it.
  EXPECT_GT(sent, 4000);
  EXPECT_EQ(machine_.ReadKey().kind, emu::Key::Kind::EndOfInput);
  EXPECT_EQ(SetRunErrorHandler(handler), handler);
}

}  // namespace
}  // namespace popwin::term
