#include "popwin/emu/retrace_clock.hpp"

#include <limits>

#include "popwin/emu/machine.hpp"

namespace popwin::emu {

namespace {

constexpr std::uint64_t kNanosPerSecond = 1'000'000'000;

constexpr bool FitsDotArithmetic(const CrtTiming& timing) {
  const std::uint64_t unit = timing.dotClockDenominator * kNanosPerSecond;
  return unit / kNanosPerSecond == timing.dotClockDenominator &&
         timing.dotClockNumerator <= std::numeric_limits<std::uint64_t>::max() / unit;
}
static_assert(FitsDotArithmetic(kColorTiming) && FitsDotArithmetic(kMonoTiming));

// Whole dots since frame 0 began, exactly: the time is split at a multiple of
// the period whose dot count is whole, so neither product can overflow for
// any time a clock can show.
std::int64_t DotsIn(const CrtTiming& timing, std::chrono::nanoseconds elapsed) {
  if (elapsed.count() <= 0) return 0;
  const std::uint64_t unit = timing.dotClockDenominator * kNanosPerSecond;
  const auto nanos = static_cast<std::uint64_t>(elapsed.count());
  const std::uint64_t dots =
      nanos / unit * timing.dotClockNumerator + nanos % unit * timing.dotClockNumerator / unit;
  return static_cast<std::int64_t>(dots);
}

std::int64_t DotsPerFrame(const CrtTiming& timing) {
  return timing.dotsPerLine * timing.linesPerFrame;
}

// Vertical retraces begun by dot `dots`: frame f's begins after its
// displayed lines.
std::int64_t FramesBegun(const CrtTiming& timing, std::int64_t dots) {
  const std::int64_t retraceDots =
      (timing.linesPerFrame - timing.displayedLines) * timing.dotsPerLine;
  return (dots + retraceDots) / DotsPerFrame(timing);
}

// The time at which dot `dots` begins, rounded down to a nanosecond; split
// like DotsIn, so no product overflows.
std::chrono::nanoseconds NanosOf(const CrtTiming& timing, std::int64_t dots) {
  if (dots <= 0) return std::chrono::nanoseconds(0);
  const std::uint64_t unit = timing.dotClockDenominator * kNanosPerSecond;
  const auto count = static_cast<std::uint64_t>(dots);
  const std::uint64_t nanos = count / timing.dotClockNumerator * unit +
                              count % timing.dotClockNumerator * unit / timing.dotClockNumerator;
  return std::chrono::nanoseconds(static_cast<std::int64_t>(nanos));
}

// The first dot that begins at `time` or after it, so that the time never
// goes back when it is counted afresh.
std::int64_t DotsAfter(const CrtTiming& timing, std::chrono::nanoseconds time) {
  std::int64_t dots = DotsIn(timing, time);
  if (NanosOf(timing, dots) < time) ++dots;
  return dots;
}

ScanPosition PositionOf(const CrtTiming& timing, std::int64_t dots) {
  const std::int64_t inFrame = dots % DotsPerFrame(timing);
  return ScanPosition{dots / DotsPerFrame(timing), inFrame / timing.dotsPerLine,
                      inFrame % timing.dotsPerLine};
}

// The timing of an adapter, Cga or Mono.
const CrtTiming& TimingOf(Pace adapter) {
  return adapter == Pace::Mono ? kMonoTiming : kColorTiming;
}

// The adapter, Cga or Mono, whose status port `port` is.
Pace AdapterOfPort(std::uint16_t port) { return port == kMonoStatusPort ? Pace::Mono : Pace::Cga; }

std::uint8_t ReadClock(void* clock, std::uint16_t port) {
  return static_cast<RetraceClock*>(clock)->ReadStatus(port);
}

}  // namespace

const CrtTiming& AdapterTiming(std::uint16_t statusPort) {
  return TimingOf(AdapterOfPort(statusPort));
}

double LineRate(const CrtTiming& timing) {
  return static_cast<double>(timing.dotClockNumerator) /
         static_cast<double>(timing.dotClockDenominator) / static_cast<double>(timing.dotsPerLine);
}

double FrameRate(const CrtTiming& timing) {
  return LineRate(timing) / static_cast<double>(timing.linesPerFrame);
}

double PacedCellsPerSecond(const CrtTiming& timing) {
  return FrameRate(timing) * static_cast<double>(timing.displayedLines);
}

ScanPosition ScanAt(const CrtTiming& timing, std::chrono::nanoseconds elapsed) {
  return PositionOf(timing, DotsIn(timing, elapsed));
}

bool InRetrace(const CrtTiming& timing, const ScanPosition& position) {
  return position.line >= timing.displayedLines || position.dot >= timing.displayedDots;
}

RetraceClock::RetraceClock(Pace pace) : pace_(pace) {}

void RetraceClock::SetPace(Pace pace) { pace_ = pace; }

void RetraceClock::SetFrameObserver(FrameObserver observer, void* context) {
  frameObserver_ = observer;
  frameObserverContext_ = context;
}

Pace RetraceClock::AdapterFor(std::uint16_t port) const {
  if (pace_ == Pace::Adapter) return AdapterOfPort(port);
  return pace_;
}

std::optional<CrtTiming> RetraceClock::TimingFor(std::uint16_t port) const {
  if (pace_ == Pace::Off) return std::nullopt;
  return TimingOf(AdapterFor(port));
}

std::chrono::nanoseconds RetraceClock::Now() const { return NanosOf(TimingOf(adapter_), dots_); }

ScanPosition RetraceClock::Scan(std::uint16_t port) const {
  const std::optional<CrtTiming> timing = TimingFor(port);
  if (!timing) return ScanPosition{};
  // The adapter that counts the time is exact; the other is found from the
  // time in nanoseconds.
  return AdapterFor(port) == adapter_ ? at_ : PositionOf(*timing, DotsAfter(*timing, Now()));
}

void RetraceClock::MoveTo(std::int64_t dots) {
  dots_ = dots;
  at_ = PositionOf(TimingOf(adapter_), dots);
}

void RetraceClock::CountIn(Pace adapter) {
  const std::chrono::nanoseconds now = Now();
  adapter_ = adapter;
  MoveTo(DotsAfter(TimingOf(adapter), now));
  // The other adapter's frames since the origin are not this one's to tell.
  framesTold_ = FramesBegun(TimingOf(adapter), dots_);
  retraceSeen_ = false;
}

void RetraceClock::CatchUp(std::chrono::nanoseconds time) {
  if (time <= Now()) return;
  const CrtTiming& timing = TimingOf(adapter_);
  MoveTo(DotsAfter(timing, time));
  framesTold_ = FramesBegun(timing, dots_);
  retraceSeen_ = false;
}

std::uint8_t RetraceClock::ReadStatus(std::uint16_t port) {
  if (pace_ == Pace::Off) {
    // As the unpaced machine does: each half of the retrace wait ends on its
    // first read, and no time passes.
    retraceSeen_ = false;
    return unpaced_.Read();
  }
  const Pace adapter = AdapterFor(port);
  if (adapter != adapter_) CountIn(adapter);
  const CrtTiming& timing = TimingOf(adapter_);
  // The beam's place is kept up as the time moves, so that a read, which
  // every cell's wait makes three of, costs no division.
  const bool retrace = at_.line >= timing.displayedLines || at_.dot >= timing.displayedDots;
  if (!retrace) {
    dots_ += timing.displayedDots - at_.dot;
    at_.dot = timing.displayedDots;
  } else if (retraceSeen_) {
    // The retrace ends where the next displayed line begins: the next line,
    // or after the vertical retrace the first line of the next frame.
    if (at_.line + 1 < timing.displayedLines) {
      dots_ += timing.dotsPerLine - at_.dot;
      ++at_.line;
    } else {
      ++at_.frame;
      dots_ = at_.frame * DotsPerFrame(timing);
      at_.line = 0;
    }
    at_.dot = 0;
  }
  retraceSeen_ = retrace;
  // Frame f's vertical retrace begins after its displayed lines.
  const std::int64_t framesBegun = at_.frame + (at_.line >= timing.displayedLines ? 1 : 0);
  const bool frameBegun = framesBegun > framesTold_;
  framesTold_ = framesBegun;
  // Last, so that an observer that moves the time on is not undone.
  if (frameBegun && frameObserver_ != nullptr) frameObserver_(frameObserverContext_);
  return retrace ? kRetraceBit : 0;
}

void InstallRetraceClock(Machine& machine, RetraceClock* clock) {
  if (clock == nullptr) {
    machine.SetStatusPortSource(nullptr, nullptr);
    return;
  }
  machine.SetStatusPortSource(ReadClock, clock);
}

void SetDisplayPace(Machine& machine, RetraceClock& clock, Pace pace) {
  clock.SetPace(pace);
  InstallRetraceClock(machine, pace == Pace::Off ? nullptr : &clock);
}

ScopedDisplayPace::ScopedDisplayPace(Machine& machine, RetraceClock& clock, Pace pace)
    : machine_(machine), clock_(clock) {
  Set(pace);
}

ScopedDisplayPace::~ScopedDisplayPace() { Set(Pace::Off); }

void ScopedDisplayPace::Set(Pace pace) {
  clock_.SetPace(pace);
  if (pace == Pace::Off) {
    installed_.reset();
  } else if (!installed_) {
    installed_.emplace(machine_, ReadClock, &clock_);
  }
}

}  // namespace popwin::emu
