#include "popwin/emu/retrace_clock.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "popwin/common/checked.hpp"
#include "popwin/screen/rect.hpp"
#include "popwin/screen/text.hpp"
#include "screen/cell_run.hpp"
#include "screen/video.hpp"
#include "tests/support/fixture.hpp"

namespace popwin {
namespace {

using std::chrono::nanoseconds;

// The adapters as their data sheets give them, independent of the model's
// integer dot arithmetic.
struct Adapter {
  const char* name;
  std::uint8_t mode;
  std::uint16_t port;
  double dotClockHz;
  int dotsPerLine;
  int displayedDots;
  int linesPerFrame;
  int displayedLines;

  // When dot `dot` of line `line` of frame `frame` begins.
  [[nodiscard]] double StartNanos(double frame, double line, double dot = 0) const {
    return ((frame * linesPerFrame + line) * dotsPerLine + dot) * 1e9 / dotClockHz;
  }
  // A time well inside that dot.
  [[nodiscard]] nanoseconds At(double frame, double line, double dot = 0) const {
    return nanoseconds(static_cast<std::int64_t>(StartNanos(frame, line, dot + 0.5) + 0.5));
  }
};

constexpr Adapter kCga{"cga", emu::kMode80Color, emu::kColorStatusPort, 14'318'181.8, 912, 640, 262,
                       200};
constexpr Adapter kMono{"mono", emu::kMode80Mono, emu::kMonoStatusPort, 16'257'000.0, 882, 720, 369,
                        350};

void ExpectAt(const emu::ScanPosition& at, std::int64_t frame, std::int64_t line,
              std::int64_t dot) {
  EXPECT_EQ(at.frame, frame);
  EXPECT_EQ(at.line, line);
  EXPECT_EQ(at.dot, dot);
}

TEST(RetraceTimingTest, RatesAreTheAdapters) {
  struct Row {
    emu::CrtTiming timing;
    double lineHz, frameHz, cellsPerSecond;
  };
  for (const Row& row : {Row{emu::kColorTiming, 15'700, 59.92, 11'984},
                         Row{emu::kMonoTiming, 18'432, 49.95, 17'483}}) {
    SCOPED_TRACE(::testing::Message() << row.lineHz << " Hz lines");
    EXPECT_NEAR(emu::LineRate(row.timing), row.lineHz, 1);
    EXPECT_NEAR(emu::FrameRate(row.timing), row.frameHz, 0.01);
    EXPECT_NEAR(emu::PacedCellsPerSecond(row.timing), row.cellsPerSecond, 1);
  }
}

TEST(RetraceTimingTest, ScanPositionStaysExactFarFromTheOrigin) {
  // A colour frame lasts 16,688,152.38 ns, so every 21st frame begins on a
  // whole nanosecond (21 frames: 350,451,200 ns). A year on, one dot (69.84
  // ns) after such a frame begins, the scan must still be on its dot 1.
  const std::int64_t frame = 21 * 100'000'000LL;
  const auto start = nanoseconds(100'000'000LL * 350'451'200LL);
  const emu::ScanPosition position = emu::ScanAt(emu::kColorTiming, start + nanoseconds(70));
  EXPECT_EQ(position.frame, frame);
  EXPECT_EQ(position.line, 0);
  EXPECT_EQ(position.dot, 1);
}

// Each read moves the beam from one edge of bit 0 to the next as a program
// polling the port would see it, and no further: the reads a retrace wait
// makes, one after the other, from the clock's origin.
TEST(RetraceClockTest, ReadsMoveTheBeamToTheNextEdgeOfTheRetraceBit) {
  for (const Adapter& adapter : {kCga, kMono}) {
    SCOPED_TRACE(adapter.name);
    emu::RetraceClock clock(emu::Pace::Adapter);
    struct Step {
      std::uint8_t bit;
      std::int64_t frame, line, dot;
    };
    const std::int64_t last = adapter.displayedLines - 1;
    // In a drawn line: until its retrace. The first read in a retrace: no
    // time. A second: to the next drawn line.
    const Step steps[] = {{0, 0, 0, adapter.displayedDots},
                          {1, 0, 0, adapter.displayedDots},
                          {1, 0, 1, 0},
                          {0, 0, 1, adapter.displayedDots}};
    for (const Step& step : steps) {
      EXPECT_EQ(clock.ReadStatus(adapter.port), step.bit);
      ExpectAt(clock.Scan(adapter.port), step.frame, step.line, step.dot);
    }
    // The last drawn line's retrace runs on through the vertical retrace.
    clock.CatchUp(adapter.At(0, static_cast<double>(last), adapter.displayedDots + 3));
    EXPECT_EQ(clock.ReadStatus(adapter.port), emu::kRetraceBit);
    EXPECT_EQ(clock.Scan(adapter.port).line, last);
    EXPECT_EQ(clock.ReadStatus(adapter.port), emu::kRetraceBit);
    ExpectAt(clock.Scan(adapter.port), 1, 0, 0);
    // Inside the vertical retrace, as a catch-up can leave the beam.
    clock.CatchUp(adapter.At(1, adapter.displayedLines + 5, 100));
    EXPECT_EQ(clock.ReadStatus(adapter.port), emu::kRetraceBit);
    EXPECT_EQ(clock.Scan(adapter.port).line, adapter.displayedLines + 5);
    EXPECT_EQ(clock.ReadStatus(adapter.port), emu::kRetraceBit);
    ExpectAt(clock.Scan(adapter.port), 2, 0, 0);
  }
}

TEST(RetraceClockTest, PaceChoosesTheTiming) {
  struct Row {
    emu::Pace pace;
    std::uint16_t port;
    std::optional<emu::CrtTiming> expected;
  };
  for (const Row& row : {Row{emu::Pace::Adapter, emu::kColorStatusPort, emu::kColorTiming},
                         Row{emu::Pace::Adapter, emu::kMonoStatusPort, emu::kMonoTiming},
                         Row{emu::Pace::Cga, emu::kMonoStatusPort, emu::kColorTiming},
                         Row{emu::Pace::Mono, emu::kColorStatusPort, emu::kMonoTiming},
                         Row{emu::Pace::Off, emu::kColorStatusPort, std::nullopt}}) {
    SCOPED_TRACE(::testing::Message()
                 << "pace " << static_cast<int>(row.pace) << " port " << row.port);
    const emu::RetraceClock clock(row.pace);
    const std::optional<emu::CrtTiming> timing = clock.TimingFor(row.port);
    ASSERT_EQ(timing.has_value(), row.expected.has_value());
    if (timing) {
      EXPECT_EQ(timing->linesPerFrame, row.expected->linesPerFrame);
    }
    // What a front-end blinks by is what the adapter's pace follows.
    if (row.pace == emu::Pace::Adapter) {
      EXPECT_EQ(emu::AdapterTiming(row.port).linesPerFrame, row.expected->linesPerFrame);
    }
  }
}

// Time never goes back: not by a catch-up to an earlier time, nor by the
// switches between the adapters' dot clocks.
TEST(RetraceClockTest, TimeNeverGoesBack) {
  emu::RetraceClock clock(emu::Pace::Cga);
  clock.CatchUp(nanoseconds(1'000'000));
  const nanoseconds caughtUp = clock.Now();
  EXPECT_GE(caughtUp, nanoseconds(1'000'000));
  EXPECT_LT(caughtUp, nanoseconds(1'000'070));
  clock.CatchUp(nanoseconds(10));
  EXPECT_EQ(clock.Now(), caughtUp);
  nanoseconds before = clock.Now();
  for (int k = 0; k < 1000; ++k) {
    clock.SetPace(k % 2 == 0 ? emu::Pace::Mono : emu::Pace::Cga);
    static_cast<void>(clock.ReadStatus(emu::kColorStatusPort));
    ASSERT_GE(clock.Now(), before) << "read " << k;
    before = clock.Now();
  }
}

// 21 colour frames end on a whole nanosecond, 350,451,200 ns: caught up to
// that time exactly, the clock is on the frame's first dot, not the next.
TEST(RetraceClockTest, CatchingUpToTheStartOfADotStaysOnThatDot) {
  emu::RetraceClock clock(emu::Pace::Cga);
  clock.CatchUp(nanoseconds(350'451'200));
  EXPECT_EQ(clock.Now(), nanoseconds(350'451'200));
  ExpectAt(clock.Scan(emu::kColorStatusPort), 21, 0, 0);
}

// A machine whose status port follows an emulated clock.
class PacedScreen : public testing::FreshScreen {
 protected:
  PacedScreen() { emu::InstallRetraceClock(machine_, &clock_); }
  ~PacedScreen() override { emu::InstallRetraceClock(machine_, nullptr); }

  [[nodiscard]] emu::ScanPosition Scan() const { return clock_.Scan(machine_.StatusPort()); }

  emu::RetraceClock clock_{emu::Pace::Adapter};
};

TEST_F(PacedScreen, EachCellOfARunFallsAtTheStartOfTheNextLinesRetrace) {
  for (const Adapter& adapter : {kCga, kMono}) {
    SCOPED_TRACE(adapter.name);
    machine_.SetMode(adapter.mode);
    emu::RetraceClock clock(emu::Pace::Adapter);
    emu::InstallRetraceClock(machine_, &clock);
    const VideoState video = QueryVideo(session_.display);
    clock.CatchUp(adapter.At(4, 0));
    std::vector<emu::ScanPosition> written;
    const int cells = adapter.displayedLines + 3;
    ForEachCellOfRun(video, 0, cells, [&](int, std::uint16_t) {
      written.push_back(clock.Scan(machine_.StatusPort()));
    });
    emu::InstallRetraceClock(machine_, &clock_);
    ASSERT_EQ(written.size(), static_cast<std::size_t>(cells));
    for (int k = 0; k < cells; ++k) {
      SCOPED_TRACE(::testing::Message() << "cell " << k);
      ExpectAt(written[static_cast<std::size_t>(k)], 4 + k / adapter.displayedLines,
               k % adapter.displayedLines, adapter.displayedDots);
    }
  }
}

TEST_F(PacedScreen, PutTextTakesOneDisplayedLineACell) {
  // From where the beam is when the text starts to where it is at the last
  // cell: whole frames of displayed lines, the vertical retrace skipped, and
  // the last cell always at the start of its line's retrace.
  struct Row {
    const Adapter& adapter;
    double startLine, startDot;
    int cells;
    std::int64_t endFrame, endLine;
  };
  for (const Row& row : {
           Row{kCga, 0, 0, 1, 0, 0},
           Row{kCga, 0, 0, 200, 0, 199},
           Row{kCga, 0, 0, 201, 1, 0},
           Row{kCga, 0, 0, 2000, 9, 199},
           Row{kCga, 5, 700, 1, 0, 6},    // in a horizontal retrace: the next line
           Row{kCga, 199, 700, 1, 1, 0},  // in the last one: past the vertical retrace
           Row{kCga, 230, 300, 2, 1, 1},  // in the vertical retrace
           Row{kCga, 17, 100, 2000, 10, 16},
           Row{kMono, 0, 0, 350, 0, 349},
           Row{kMono, 0, 0, 351, 1, 0},
           Row{kMono, 0, 0, 2000, 5, 249},
           Row{kMono, 360, 0, 1, 1, 0},
       }) {
    SCOPED_TRACE(::testing::Message() << row.adapter.name << " from line " << row.startLine
                                      << " dot " << row.startDot << ", " << row.cells << " cells");
    emu::RetraceClock clock(emu::Pace::Adapter);
    emu::InstallRetraceClock(machine_, &clock);
    machine_.SetMode(row.adapter.mode);
    clock.CatchUp(row.adapter.At(0, row.startLine, row.startDot));
    PutText(1, 1, std::string(static_cast<std::size_t>(row.cells), 'x'), 0x1E);
    ExpectAt(clock.Scan(machine_.StatusPort()), row.endFrame, row.endLine,
             row.adapter.displayedDots);
    EXPECT_EQ(Cell(1, 1), 0x1E78);
    emu::InstallRetraceClock(machine_, &clock_);
  }
}

// The timing model's prediction, exactly: from the start of one retrace, a
// whole screen of cells takes 2000 displayed lines, ten colour frames.
TEST_F(PacedScreen, AWholeScreenTakesExactlyThePredictedTime) {
  PutText(1, 1, "x", 7);
  const nanoseconds start = clock_.Now();
  const emu::ScanPosition from = Scan();
  PutText(1, 1, std::string(2000, 'y'), 7);
  ExpectAt(Scan(), from.frame + 10, from.line, from.dot);
  const double predicted = 2000 / emu::PacedCellsPerSecond(emu::kColorTiming) * 1e9;
  EXPECT_NEAR(static_cast<double>((clock_.Now() - start).count()), predicted, 1.0);
  // The same cells once more give the same time again.
  PutText(1, 1, std::string(2000, 'z'), 7);
  ExpectAt(Scan(), from.frame + 20, from.line, from.dot);
}

// What a front-end would present at each frame, for a run of rectangles
// and texts written twice from the same start: the same screens, frame by
// frame, and a frame for every 200 cells.
TEST_F(PacedScreen, TheSameRunGivesTheSameFrames) {
  struct Frames {
    std::vector<std::vector<std::uint16_t>> screens;
    const emu::Machine* machine;
    static void Capture(void* context) {
      auto& self = *static_cast<Frames*>(context);
      std::vector<std::uint16_t> cells;
      for (int row = 0; row < 25; ++row) {
        for (int col = 0; col < 80; ++col) cells.push_back(self.machine->CellAt(row, col));
      }
      self.screens.push_back(std::move(cells));
    }
  };
  Frames runs[2];
  for (Frames& run : runs) {
    run.machine = &machine_;
    emu::RetraceClock clock(emu::Pace::Cga);
    emu::InstallRetraceClock(machine_, &clock);
    clock.SetFrameObserver(Frames::Capture, &run);
    machine_.SetMode(emu::kMode80Color);
    for (std::int16_t size = 2; size <= 20; size += 2) {
      FillRect(3, 3, size, Add16(size, size), 0xB1, 0x1E);
      PutText(Add16(size, 3), 3, "one line of text, cell by cell", 0x4F);
    }
    emu::InstallRetraceClock(machine_, &clock_);
  }
  // 2 x 4 + 4 x 8 + ... + 20 x 40 cells and ten texts of 30 cells.
  int cells = 0;
  for (int size = 2; size <= 20; size += 2) cells += size * size * 2 + 30;
  EXPECT_EQ(runs[0].screens.size(), static_cast<std::size_t>(cells / 200));
  EXPECT_EQ(runs[0].screens, runs[1].screens);
  EXPECT_NE(runs[0].screens.front(), runs[0].screens.back());
}

TEST_F(PacedScreen, OffLeavesTheTimeAloneAndTheWaitAtTwoReads) {
  // Whether the clock answers at Pace::Off or the machine's own port does.
  for (const bool clockInstalled : {true, false}) {
    SCOPED_TRACE(clockInstalled ? "clock at Off" : "display pace Off");
    if (clockInstalled) {
      clock_.SetPace(emu::Pace::Off);
    } else {
      emu::SetDisplayPace(machine_, clock_, emu::Pace::Off);
    }
    const nanoseconds before = clock_.Now();
    const std::uint64_t portReadsBefore = machine_.PortReads();
    PutText(1, 1, "abc", 7);
    EXPECT_EQ(clock_.Now(), before);
    EXPECT_EQ(machine_.PortReads() - portReadsBefore, 6u);
    EXPECT_EQ(Cell(1, 3), 0x0763);
  }
}

// A front-end's pace, however its scope is left, gives the port back to
// the source there was before it: here the fixture's own clock.
TEST_F(PacedScreen, AScopedPaceInstallsTheClockWhilePacedAndPutsBackTheSourceBefore) {
  emu::RetraceClock shown(emu::Pace::Off);
  const auto ownSource = machine_.GetStatusPortSource();
  const void* ownContext = machine_.StatusPortSourceContext();
  try {
    emu::ScopedDisplayPace pacing(machine_, shown, emu::Pace::Cga);
    EXPECT_EQ(machine_.StatusPortSourceContext(), &shown);
    EXPECT_EQ(shown.GetPace(), emu::Pace::Cga);
    pacing.Set(emu::Pace::Off);
    EXPECT_EQ(machine_.StatusPortSourceContext(), ownContext);
    pacing.Set(emu::Pace::Mono);
    PutText(1, 1, std::string(351, 'x'), 7);
    EXPECT_EQ(shown.Scan(emu::kColorStatusPort).frame, 1) << "the monochrome timing paced it";
    throw std::runtime_error("the program stopped");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(machine_.GetStatusPortSource(), ownSource);
  EXPECT_EQ(machine_.StatusPortSourceContext(), ownContext);
}

TEST_F(PacedScreen, DisplayPaceInstallsTheClockOnlyWhilePaced) {
  emu::SetDisplayPace(machine_, clock_, emu::Pace::Off);
  EXPECT_FALSE(machine_.PortPaced());
  emu::SetDisplayPace(machine_, clock_, emu::Pace::Cga);
  EXPECT_TRUE(machine_.PortPaced());
  EXPECT_EQ(clock_.GetPace(), emu::Pace::Cga);
  PutText(1, 1, std::string(201, 'x'), 7);
  EXPECT_EQ(Scan().frame, 1);
}

// Counts the frame observer's calls and the emulated time of each.
struct FrameLog {
  emu::RetraceClock* clock;
  std::vector<nanoseconds> calls;
  // When set, each call moves the time on by this much, as a front-end that
  // fell behind does.
  nanoseconds catchUp{0};

  static void Record(void* context) {
    auto* self = static_cast<FrameLog*>(context);
    self->calls.push_back(self->clock->Now());
    if (self->catchUp > nanoseconds(0)) self->clock->CatchUp(self->clock->Now() + self->catchUp);
  }
};

TEST_F(PacedScreen, FrameObserverIsCalledOnceAFrameAsItsVerticalRetracePasses) {
  for (const Adapter& adapter : {kCga, kMono}) {
    SCOPED_TRACE(adapter.name);
    machine_.SetMode(adapter.mode);
    emu::RetraceClock clock(emu::Pace::Adapter);
    emu::InstallRetraceClock(machine_, &clock);
    FrameLog log{&clock, {}};
    clock.SetFrameObserver(FrameLog::Record, &log);
    PutText(1, 1, std::string(static_cast<std::size_t>(adapter.displayedLines * 3), 'x'), 7);
    ASSERT_EQ(log.calls.size(), 2u);
    // At the top of the next frame, which the wait for its first cell
    // reached; the third frame's retrace is still to come.
    for (std::size_t frame = 0; frame < 2; ++frame) {
      SCOPED_TRACE(::testing::Message() << "frame " << frame);
      EXPECT_NEAR(static_cast<double>(log.calls[frame].count()),
                  adapter.StartNanos(static_cast<double>(frame + 1), 0), 1.0);
    }
    PutText(1, 1, "x", 7);
    EXPECT_EQ(log.calls.size(), 3u);
    emu::InstallRetraceClock(machine_, &clock_);
  }
}

// The observer runs inside a primitive's run of cells; one that calls a
// primitive back is stopped with code 5 before it writes a cell, and the
// machine answers as before once the stop has left the run.
TEST_F(PacedScreen, AFrameObserverThatCallsAPrimitiveIsStopped) {
  emu::RetraceClock clock(emu::Pace::Cga);
  emu::InstallRetraceClock(machine_, &clock);
  clock.SetFrameObserver([](void*) { PutText(25, 1, "re-entered", 0x4F); }, nullptr);
  const RunErrorThrown error = testing::ExpectRunError([] {
    PutText(1, 1, std::string(static_cast<std::size_t>(kCga.displayedLines * 2), 'x'), 7);
  });
  EXPECT_EQ(error.code, ErrorCode::IllegalFunctionCall);
  EXPECT_NE(Cell(25, 1), MakeCell('r', 0x4F));
  clock.SetFrameObserver(nullptr, nullptr);
  PutText(25, 1, "after", 0x1E);
  EXPECT_EQ(Cell(25, 1), MakeCell('a', 0x1E));
  emu::InstallRetraceClock(machine_, &clock_);
}

TEST_F(PacedScreen, FramesPassedOverAreNeverTold) {
  emu::RetraceClock clock(emu::Pace::Cga);
  emu::InstallRetraceClock(machine_, &clock);
  FrameLog log{&clock, {}};
  clock.SetFrameObserver(FrameLog::Record, &log);
  // A catch-up of many frames tells none of them.
  clock.CatchUp(kCga.At(10, 5));
  PutText(1, 1, std::string(100, 'x'), 7);
  EXPECT_TRUE(log.calls.empty());
  // An observer that falls behind by three frames at each frame: the frames
  // it passes over are dropped, not told later.
  log.catchUp = std::chrono::duration_cast<nanoseconds>(std::chrono::milliseconds(50));
  PutText(1, 1, std::string(2000, 'x'), 7);
  EXPECT_EQ(log.calls.size(), 10u);
  for (std::size_t k = 1; k < log.calls.size(); ++k) {
    EXPECT_GT(log.calls[k] - log.calls[k - 1], std::chrono::milliseconds(50));
  }

  // Switching to the other adapter's timing starts its count afresh rather
  // than telling its frames since the origin.
  log.catchUp = nanoseconds(0);
  const std::size_t told = log.calls.size();
  clock.SetPace(emu::Pace::Mono);
  PutText(1, 1, "x", 7);
  EXPECT_EQ(log.calls.size(), told);
  PutText(1, 1, std::string(350, 'x'), 7);
  EXPECT_EQ(log.calls.size(), told + 1);

  // Nothing unpaced, and nothing once the observer is taken away.
  clock.SetPace(emu::Pace::Off);
  PutText(1, 1, std::string(2000, 'x'), 7);
  clock.SetPace(emu::Pace::Cga);
  clock.SetFrameObserver(nullptr, nullptr);
  PutText(1, 1, std::string(2000, 'x'), 7);
  EXPECT_EQ(log.calls.size(), told + 1);
  emu::InstallRetraceClock(machine_, &clock_);
}

}  // namespace
}  // namespace popwin
