#include "term/pacer.hpp"

#include <gtest/gtest.h>

#include <chrono>

#include "popwin/emu/retrace_clock.hpp"
#include "tests/support/fake_clock.hpp"

namespace popwin::term {
namespace {

using std::chrono::milliseconds;
using std::chrono::nanoseconds;

// The pacer against a wall clock that moves only when told: where the
// emulated time is ahead it sleeps to it, a little behind it lets it be, and
// more than kMaxLag behind it moves the emulated time on to the wall's.
TEST(FramePacerTest, SleepsWhenAheadAndCatchesUpWhenFarBehind) {
  struct Case {
    const char* name;
    nanoseconds emulatedAhead;  // of the wall clock; negative: behind
    bool slept, caughtUp;
  };
  for (const Case& c :
       {Case{"ahead", milliseconds(10), true, false}, Case{"in step", nanoseconds(0), false, false},
        Case{"a little behind", -kMaxLag, false, false},
        Case{"far behind", -kMaxLag - milliseconds(1), false, true}}) {
    SCOPED_TRACE(c.name);
    testing::FakeClock wall;
    wall.now = std::chrono::seconds(50);
    emu::RetraceClock clock(emu::Pace::Cga);
    FramePacer pacer(clock, wall.Wall());
    if (c.emulatedAhead > nanoseconds(0)) clock.CatchUp(c.emulatedAhead);
    if (c.emulatedAhead < nanoseconds(0)) wall.now -= c.emulatedAhead;
    const nanoseconds wallBefore = wall.now;
    pacer.KeepPace();
    EXPECT_EQ(pacer.Sleeps(), c.slept ? 1 : 0);
    EXPECT_EQ(pacer.CatchUps(), c.caughtUp ? 1 : 0);
    if (c.slept) {
      ASSERT_EQ(wall.sleeps.size(), 1u);
      EXPECT_EQ(wall.sleeps[0] - std::chrono::seconds(50), clock.Now());
    }
    if (c.caughtUp) {
      EXPECT_GE(clock.Now(), wallBefore - std::chrono::seconds(50));
      EXPECT_LT(clock.Now(), wallBefore - std::chrono::seconds(50) + nanoseconds(100));
    }
  }
}

TEST(FramePacerTest, ResumeMovesTheEmulatedTimeOnToTheWallClocks) {
  testing::FakeClock wall;
  emu::RetraceClock clock(emu::Pace::Cga);
  FramePacer pacer(clock, wall.Wall());
  wall.now = std::chrono::seconds(7);
  pacer.Resume();
  EXPECT_GE(clock.Now(), std::chrono::seconds(7));
  EXPECT_LT(clock.Now(), std::chrono::seconds(7) + nanoseconds(100));
  // Never back: a wall clock behind the emulated time changes nothing.
  clock.CatchUp(std::chrono::seconds(9));
  pacer.Resume();
  EXPECT_GE(clock.Now(), std::chrono::seconds(9));
  EXPECT_TRUE(wall.sleeps.empty());
}

}  // namespace
}  // namespace popwin::term
