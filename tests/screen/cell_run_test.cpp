#include "screen/cell_run.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/support/fixture.hpp"

namespace popwin {
namespace {

using CellRunTest = testing::FreshScreen;

// A run visits exactly the cells whose wrapped offset is on the screen, and
// hands each its own k so a caller can index its text or buffer.
TEST_F(CellRunTest, VisitsOnlyTheCellsOnTheScreen) {
  struct Run {
    const char* name;
    std::uint8_t mode;
    std::uint16_t start;
    int count;
    int firstK, lastK, visited;
  };
  for (const Run& c : {
           Run{"on the screen", 3, 0, 3, 0, 2, 3},
           Run{"off the end", 3, 3996, 4, 0, 1, 2},
           Run{"from just below offset 0", 3, 65534, 3, 1, 2, 2},
           Run{"from row 0", 3, 65376, 200, 80, 199, 120},
           Run{"never reaching the wrap", 3, 4000, 30000, 0, 0, 0},
           Run{"longest text from below the screen", 3, 4000, 32767, 30768, 32766, 1999},
           Run{"leaving at the end and coming back at 0", 3, 4, 32767, 0, 32766, 1999},
           Run{"off the end at 40 columns", 1, 1998, 2, 0, 0, 1},
       }) {
    SCOPED_TRACE(c.name);
    machine_.SetMode(c.mode);
    std::vector<int> ks;
    ForEachCellOfRun(QueryVideo(session_.display), c.start, c.count,
                     [&](int k, std::uint16_t offset) {
                       EXPECT_EQ(offset, static_cast<std::uint16_t>(c.start + 2 * k));
                       ks.push_back(k);
                     });
    ASSERT_EQ(static_cast<int>(ks.size()), c.visited);
    if (ks.empty()) continue;
    EXPECT_EQ(ks.front(), c.firstK);
    EXPECT_EQ(ks.back(), c.lastK);
    for (std::size_t i = 1; i < ks.size(); ++i) EXPECT_GT(ks[i], ks[i - 1]);
  }
}

// Each status read records whether interrupts were off and how many cells
// had been done: every cell must come after a wait of its own, inside one
// interrupts-off stretch.
TEST_F(CellRunTest, WaitsForTheRetraceBeforeEachCellWithInterruptsOff) {
  struct Probe {
    emu::Machine* machine;
    int cellsDone = 0;
    bool high = false;
    std::vector<int> doneAtRead{};
    bool interruptsSeenOn = false;
  } probe{.machine = &machine_};
  machine_.SetStatusPortSource(
      [](void* context, std::uint16_t) -> std::uint8_t {
        auto& p = *static_cast<Probe*>(context);
        p.doneAtRead.push_back(p.cellsDone);
        p.interruptsSeenOn = p.interruptsSeenOn || p.machine->InterruptsEnabled();
        p.high = !p.high;
        return p.high ? 0 : 1;
      },
      &probe);
  ForEachCellOfRun(QueryVideo(session_.display), 0, 3,
                   [&](int, std::uint16_t) { ++probe.cellsDone; });
  EXPECT_EQ(probe.doneAtRead, (std::vector<int>{0, 0, 1, 1, 2, 2}));
  EXPECT_FALSE(probe.interruptsSeenOn);
  EXPECT_TRUE(machine_.InterruptsEnabled());
}

// On the unpaced port a run does its cells' waits at once; the port must be
// read as often, and left as it is, as by a wait before each cell, also when
// a stray read left it between the two halves of a wait.
TEST_F(CellRunTest, AnUnpacedRunReadsThePortAsWaitingBeforeEachCellWould) {
  for (const int strayReads : {0, 1, 2, 3}) {
    SCOPED_TRACE(::testing::Message() << strayReads << " stray reads");
    Display runDisplay;
    Display waitedDisplay;
    emu::Machine& run = runDisplay.machine;
    emu::Machine& waited = waitedDisplay.machine;
    for (emu::Machine* machine : {&run, &waited}) {
      for (int k = 0; k < strayReads; ++k) (void)machine->ReadPort(emu::kColorStatusPort);
    }
    int cells = 0;
    ForEachCellOfRun(QueryVideo(runDisplay), 0, 5, [&](int, std::uint16_t) { ++cells; });
    const VideoState waitedVideo = QueryVideo(waitedDisplay);
    for (int k = 0; k < 5; ++k) RetraceWait(waitedVideo);
    EXPECT_EQ(cells, 5);
    EXPECT_EQ(run.PortReads(), waited.PortReads());
    EXPECT_EQ(run.ReadPort(emu::kColorStatusPort), waited.ReadPort(emu::kColorStatusPort));
  }
}

}  // namespace
}  // namespace popwin
