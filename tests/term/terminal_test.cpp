#include "term/terminal.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "popwin/emu/retrace_clock.hpp"
#include "popwin/screen/text.hpp"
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
  explicit LiveOnFiles(const std::string& keys = "") : input_(keys) {
    setenv("TERM", "xterm-256color", 1);
    setenv("LINES", "25", 1);
    setenv("COLUMNS", "80", 1);
    unsetenv("NO_COLOR");
    std::fflush(stdout);
    savedInput_ = dup(STDIN_FILENO);
    savedOutput_ = dup(STDOUT_FILENO);
    dup2(input_.Fd(), STDIN_FILENO);
    dup2(output_.Fd(), STDOUT_FILENO);
    started_ = StartTerminal(CurrentDisplay());
  }
  ~LiveOnFiles() { static_cast<void>(Finish()); }
  LiveOnFiles(const LiveOnFiles&) = delete;
  LiveOnFiles& operator=(const LiveOnFiles&) = delete;

  [[nodiscard]] bool Started() const { return started_; }

  [[nodiscard]] long Sent() const {
    std::fflush(stdout);
    struct stat status {};
    fstat(STDOUT_FILENO, &status);
    return static_cast<long>(status.st_size);
  }

  // Gives the terminal back and the test its own standard input and output.
  int Finish() {
    if (savedOutput_ < 0) return status_;
    if (started_) status_ = FinishTerminal();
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
  bool started_ = false;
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
      testing::FakeClock fake{nanoseconds(0), nanoseconds(1000)};
      emu::RetraceClock clock(c.pace, fake.Source());
      PresentFrames(clock);
      emu::SetDisplayPace(machine_, clock, c.pace);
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
      emu::SetDisplayPace(machine_, clock, emu::Pace::Off);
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

// A stop cannot end the primitive its frame falls in: the pace goes off, the
// run finishes unpaced, and the next key request ends it.
TEST_F(LiveTerminalTest, StopSignalInAPacedRunTurnsThePaceOffAndEndsAtTheNextKey) {
  struct Case {
    const char* name;
    int signal;
    int status;
  };
  for (const Case& c :
       {Case{"SIGINT", SIGINT, 130}, Case{"SIGTERM", SIGTERM, 143}, Case{"SIGHUP", SIGHUP, 129}}) {
    SCOPED_TRACE(c.name);
    testing::FakeClock fake{nanoseconds(0), nanoseconds(1000)};
    emu::RetraceClock clock(emu::Pace::Off, fake.Source());
    bool portPaced = true;
    bool stopped = false;
    emu::Key key = emu::Key::Typed('x');
    int status = 0;
    {
      LiveOnFiles live("typed");
      ASSERT_TRUE(live.Started());
      PresentFrames(clock);
      emu::SetDisplayPace(machine_, clock, emu::Pace::Cga);
      std::raise(c.signal);
      PutText(1, 1, ScreenOfText(), 0x1e);
      portPaced = machine_.PortPaced();
      stopped = TerminalStopped();
      key = WaitForKey();
      status = live.Finish();
    }
    EXPECT_FALSE(portPaced);
    EXPECT_EQ(clock.GetPace(), emu::Pace::Off);
    EXPECT_TRUE(stopped);
    // Paced to the end, 2000 cells take ten frames; the stop came in the
    // first.
    EXPECT_LT(fake.now, nanoseconds(std::chrono::milliseconds(20)));
    EXPECT_EQ(Cell(25, 80), 0x1e00 | static_cast<std::uint16_t>('a' + 1999 % 23));
    EXPECT_EQ(key.kind, emu::Key::Kind::EndOfInput);
    EXPECT_EQ(status, c.status);
  }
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
    static_cast<void>(WaitForKey());
    {
      const ScopedSession current(other);
      PutText(1, 1, ScreenOfText(), 0x1e);
      const long before = live.Sent();
      key = WaitForKey();
      shownOther = live.Sent() - before;
    }
    PutText(1, 1, ScreenOfText(), 0x1e);
    const long before = live.Sent();
    static_cast<void>(WaitForKey());
    shownOwn = live.Sent() - before;
    static_cast<void>(live.Finish());
  }
  EXPECT_LT(shownOther, 100);
  EXPECT_GT(shownOwn, 1000);
  EXPECT_EQ(key.kind, emu::Key::Kind::Character);
  EXPECT_EQ(key.code, 'r');
  EXPECT_EQ(machine_.ReadKey().kind, emu::Key::Kind::EndOfInput);
}

}  // namespace
}  // namespace popwin::term
