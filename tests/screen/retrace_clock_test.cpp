#include "popwin/emu/retrace_clock.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "popwin/screen/text.hpp"
#include "screen/cell_run.hpp"
#include "screen/video.hpp"
#include "tests/support/fake_clock.hpp"
#include "tests/support/fixture.hpp"

namespace popwin {
namespace {

using std::chrono::nanoseconds;

using testing::FakeClock;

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

  [[nodiscard]] double LineNanos() const { return dotsPerLine * 1e9 / dotClockHz; }
  [[nodiscard]] double DisplayedNanos() const { return displayedDots * 1e9 / dotClockHz; }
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

// Every reading of the port under a clock that moves 10 ns a reading; the
// times at which bit 0 changes.
std::vector<double> RetraceEdges(emu::RetraceClock& clock, FakeClock& fake, std::uint16_t port,
                                 nanoseconds until) {
  std::vector<double> edges;
  std::uint8_t last = 0;
  while (fake.now < until) {
    const auto when = static_cast<double>(fake.now.count());
    const std::uint8_t bit = clock.ReadStatus(port) & emu::kRetraceBit;
    if (bit != last) edges.push_back(when);
    last = bit;
  }
  return edges;
}

TEST(RetraceClockTest, BitIsClearWhileALineIsDrawnAndSetInItsRetrace) {
  for (const Adapter& adapter : {kCga, kMono}) {
    SCOPED_TRACE(adapter.name);
    FakeClock fake{nanoseconds(0), nanoseconds(10)};
    emu::RetraceClock clock(emu::Pace::Adapter, fake.Source());
    const std::vector<double> edges = RetraceEdges(clock, fake, adapter.port, adapter.At(0, 2, 1));
    // Set at the end of each line's drawing, clear at the start of the next.
    ASSERT_EQ(edges.size(), 4u);
    EXPECT_NEAR(edges[0], adapter.DisplayedNanos(), 10);
    EXPECT_NEAR(edges[1], adapter.LineNanos(), 10);
    EXPECT_NEAR(edges[2], adapter.LineNanos() + adapter.DisplayedNanos(), 10);
    EXPECT_NEAR(edges[3], 2 * adapter.LineNanos(), 10);
  }
}

TEST(RetraceClockTest, BitStaysSetThroughTheVerticalRetrace) {
  for (const Adapter& adapter : {kCga, kMono}) {
    SCOPED_TRACE(adapter.name);
    FakeClock fake;
    emu::RetraceClock clock(emu::Pace::Adapter, fake.Source());
    for (int line = 0; line <= adapter.linesPerFrame; ++line) {
      SCOPED_TRACE(::testing::Message() << "line " << line);
      fake.now = adapter.At(0, line, adapter.displayedDots / 2);
      const bool drawn = line < adapter.displayedLines || line == adapter.linesPerFrame;
      EXPECT_EQ(clock.ReadStatus(adapter.port), drawn ? 0 : emu::kRetraceBit);
      fake.now = adapter.At(0, line, adapter.displayedDots + 10);
      EXPECT_EQ(clock.ReadStatus(adapter.port), emu::kRetraceBit);
    }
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
    FakeClock fake;
    const emu::RetraceClock clock(row.pace, fake.Source());
    const std::optional<emu::CrtTiming> timing = clock.TimingFor(row.port);
    ASSERT_EQ(timing.has_value(), row.expected.has_value());
    if (timing) {
      EXPECT_EQ(timing->linesPerFrame, row.expected->linesPerFrame);
    }
  }
}

// A machine whose status port follows a fake clock that moves 1 us a reading,
// about one pass of the retrace wait's loop on the PC: well inside even the
// shortest horizontal retrace (about 10 us on the monochrome adapter).
class PacedScreen : public testing::FreshScreen {
 protected:
  PacedScreen() { emu::InstallRetraceClock(machine_, &clock_); }
  ~PacedScreen() override { emu::InstallRetraceClock(machine_, nullptr); }

  [[nodiscard]] emu::ScanPosition Scan() const { return clock_.Scan(machine_.StatusPort()); }

  FakeClock fake_{nanoseconds(0), nanoseconds(1000)};
  emu::RetraceClock clock_{emu::Pace::Adapter, fake_.Source()};
};

TEST_F(PacedScreen, EachCellOfARunFallsAtTheStartOfTheNextLinesRetrace) {
  for (const Adapter& adapter : {kCga, kMono}) {
    SCOPED_TRACE(adapter.name);
    machine_.SetMode(adapter.mode);
    const VideoState video = QueryVideo();
    fake_.now = adapter.At(4, 0);
    std::vector<emu::ScanPosition> written;
    const int cells = adapter.displayedLines + 3;
    ForEachCellOfRun(video, 0, cells, [&](int, std::uint16_t) { written.push_back(Scan()); });
    ASSERT_EQ(written.size(), static_cast<std::size_t>(cells));
    for (int k = 0; k < cells; ++k) {
      SCOPED_TRACE(::testing::Message() << "cell " << k);
      const emu::ScanPosition& at = written[static_cast<std::size_t>(k)];
      EXPECT_EQ(at.frame, 4 + k / adapter.displayedLines);
      EXPECT_EQ(at.line, k % adapter.displayedLines);
      // Two readings late at most: 1 us is 15 to 17 dots.
      EXPECT_GE(at.dot, adapter.displayedDots);
      EXPECT_LE(at.dot, adapter.displayedDots + 34);
    }
  }
}

TEST_F(PacedScreen, PutTextTakesOneDisplayedLineACell) {
  // From where the scan is when the text starts to where it is after the
  // last cell: whole frames of displayed lines, the vertical retrace skipped.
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
    machine_.SetMode(row.adapter.mode);
    fake_.now = row.adapter.At(0, row.startLine, row.startDot);
    PutText(1, 1, std::string(static_cast<std::size_t>(row.cells), 'x'), 0x1E);
    const emu::ScanPosition end = Scan();
    EXPECT_EQ(end.frame, row.endFrame);
    EXPECT_EQ(end.line, row.endLine);
    EXPECT_EQ(Cell(1, 1), 0x1E78);
  }
}

TEST_F(PacedScreen, OffLeavesTheClockAloneAndTheWaitAtTwoReads) {
  // Whether the clock answers at Pace::Off or the machine's own port does.
  for (const bool clockInstalled : {true, false}) {
    SCOPED_TRACE(clockInstalled ? "clock at Off" : "display pace Off");
    if (clockInstalled) {
      clock_.SetPace(emu::Pace::Off);
    } else {
      emu::SetDisplayPace(machine_, clock_, emu::Pace::Off);
    }
    const int readingsBefore = fake_.readings;
    const std::uint64_t portReadsBefore = machine_.PortReads();
    PutText(1, 1, "abc", 7);
    EXPECT_EQ(fake_.readings, readingsBefore);
    EXPECT_EQ(machine_.PortReads() - portReadsBefore, 6u);
    EXPECT_EQ(Cell(1, 3), 0x0763);
  }
}

TEST_F(PacedScreen, DisplayPaceInstallsTheClockOnlyWhilePaced) {
  emu::SetDisplayPace(machine_, clock_, emu::Pace::Off);
  emu::SetDisplayPace(machine_, clock_, emu::Pace::Cga);
  EXPECT_EQ(clock_.GetPace(), emu::Pace::Cga);
  fake_.now = kCga.At(0, 0);
  PutText(1, 1, std::string(201, 'x'), 7);
  EXPECT_EQ(Scan().frame, 1);
}

// Counts the frame observer's calls and when they came.
struct FrameLog {
  const FakeClock* fake;
  std::vector<nanoseconds> calls;

  static void Record(void* context) {
    auto* self = static_cast<FrameLog*>(context);
    self->calls.push_back(self->fake->now);
  }
};

TEST(RetraceClockTest, FrameObserverIsCalledOnceAFrameAsTheVerticalRetraceBegins) {
  for (const Adapter& adapter : {kCga, kMono}) {
    SCOPED_TRACE(adapter.name);
    FakeClock fake{nanoseconds(0), nanoseconds(1000)};
    emu::RetraceClock clock(emu::Pace::Adapter, fake.Source());
    FrameLog log{&fake, {}};
    clock.SetFrameObserver(FrameLog::Record, &log);
    while (fake.now < adapter.At(3, 100)) (void)clock.ReadStatus(adapter.port);
    ASSERT_EQ(log.calls.size(), 3u);
    for (std::size_t frame = 0; frame < 3; ++frame) {
      SCOPED_TRACE(::testing::Message() << "frame " << frame);
      const double retraceStart =
          adapter.StartNanos(static_cast<double>(frame), adapter.displayedLines);
      // The reading that saw the retrace was taken one step before `now`.
      const auto seenAt = static_cast<double>((log.calls[frame] - fake.step).count());
      EXPECT_GE(seenAt, retraceStart - 1);
      EXPECT_LT(seenAt, retraceStart + static_cast<double>(fake.step.count()) + 1);
    }
  }
}

TEST(RetraceClockTest, FrameObserverTellsFramesWithoutReadsAsOneAndNothingUnpaced) {
  FakeClock fake;
  emu::RetraceClock clock(emu::Pace::Cga, fake.Source());
  FrameLog log{&fake, {}};
  clock.SetFrameObserver(FrameLog::Record, &log);
  (void)clock.ReadStatus(emu::kColorStatusPort);
  fake.now = kCga.At(10, 5);
  (void)clock.ReadStatus(emu::kColorStatusPort);
  (void)clock.ReadStatus(emu::kColorStatusPort);
  EXPECT_EQ(log.calls.size(), 1u);

  // Switching to the other adapter's timing starts its count afresh rather
  // than reporting its frames since the origin.
  clock.SetPace(emu::Pace::Mono);
  fake.now = kMono.At(8, 10);
  (void)clock.ReadStatus(emu::kColorStatusPort);
  EXPECT_EQ(log.calls.size(), 1u);
  fake.now = kMono.At(8, 360);
  (void)clock.ReadStatus(emu::kColorStatusPort);
  EXPECT_EQ(log.calls.size(), 2u);

  clock.SetPace(emu::Pace::Off);
  fake.now = kCga.At(30, 0);
  for (int k = 0; k < 10; ++k) (void)clock.ReadStatus(emu::kColorStatusPort);
  EXPECT_EQ(log.calls.size(), 2u);

  clock.SetPace(emu::Pace::Cga);
  fake.now = kCga.At(40, 0);
  (void)clock.ReadStatus(emu::kColorStatusPort);
  clock.SetFrameObserver(nullptr, nullptr);
  fake.now = kCga.At(41, 0);
  (void)clock.ReadStatus(emu::kColorStatusPort);
  EXPECT_EQ(log.calls.size(), 2u);
}

}  // namespace
}  // namespace popwin
