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

// Vertical retraces begun: frame f's begins after its displayed lines.
std::int64_t FramesBegun(const CrtTiming& timing, std::chrono::nanoseconds elapsed) {
  const std::int64_t retraceDots =
      (timing.linesPerFrame - timing.displayedLines) * timing.dotsPerLine;
  return (DotsIn(timing, elapsed) + retraceDots) / DotsPerFrame(timing);
}

// The timing of an adapter, Cga or Mono.
const CrtTiming& TimingOf(Pace adapter) {
  return adapter == Pace::Mono ? kMonoTiming : kColorTiming;
}

}  // namespace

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
  const std::int64_t dots = DotsIn(timing, elapsed);
  const std::int64_t inFrame = dots % DotsPerFrame(timing);
  return ScanPosition{dots / DotsPerFrame(timing), inFrame / timing.dotsPerLine,
                      inFrame % timing.dotsPerLine};
}

bool InRetrace(const CrtTiming& timing, const ScanPosition& position) {
  return position.line >= timing.displayedLines || position.dot >= timing.displayedDots;
}

ClockSource SteadyClock() {
  return ClockSource{[](void*) {
                       return std::chrono::duration_cast<std::chrono::nanoseconds>(
                           std::chrono::steady_clock::now().time_since_epoch());
                     },
                     nullptr};
}

RetraceClock::RetraceClock(Pace pace, ClockSource clock) : pace_(pace), clock_(clock) {
  origin_ = clock_.now(clock_.context);
}

void RetraceClock::SetPace(Pace pace) { pace_ = pace; }

void RetraceClock::SetFrameObserver(FrameObserver observer, void* context) {
  frameObserver_ = observer;
  frameObserverContext_ = context;
}

Pace RetraceClock::AdapterFor(std::uint16_t port) const {
  if (pace_ == Pace::Adapter) return port == kMonoStatusPort ? Pace::Mono : Pace::Cga;
  return pace_;
}

std::optional<CrtTiming> RetraceClock::TimingFor(std::uint16_t port) const {
  if (pace_ == Pace::Off) return std::nullopt;
  return TimingOf(AdapterFor(port));
}

std::chrono::nanoseconds RetraceClock::Elapsed() const {
  return clock_.now(clock_.context) - origin_;
}

ScanPosition RetraceClock::Scan(std::uint16_t port) const {
  const std::optional<CrtTiming> timing = TimingFor(port);
  return timing ? ScanAt(*timing, Elapsed()) : ScanPosition{};
}

std::uint8_t RetraceClock::ReadStatus(std::uint16_t port) {
  if (pace_ == Pace::Off) {
    // As the unpaced machine does: each half of the retrace wait ends on its
    // first read, and the clock is not even read.
    lastAdapter_ = Pace::Off;
    unpacedRetrace_ = !unpacedRetrace_;
    return unpacedRetrace_ ? 0 : kRetraceBit;
  }
  const Pace adapter = AdapterFor(port);
  const CrtTiming& timing = TimingOf(adapter);
  const std::chrono::nanoseconds elapsed = Elapsed();
  const std::int64_t framesBegun = FramesBegun(timing, elapsed);
  // Frames are told from the first read under an adapter's timing on, so a
  // switch of pace or mode does not report the other adapter's frames.
  if (adapter == lastAdapter_ && framesBegun > framesTold_ && frameObserver_ != nullptr) {
    frameObserver_(frameObserverContext_);
  }
  lastAdapter_ = adapter;
  framesTold_ = framesBegun;
  return InRetrace(timing, ScanAt(timing, elapsed)) ? kRetraceBit : 0;
}

void InstallRetraceClock(Machine& machine, RetraceClock* clock) {
  if (clock == nullptr) {
    machine.SetStatusPortSource(nullptr, nullptr);
    return;
  }
  machine.SetStatusPortSource(
      [](void* context, std::uint16_t port) {
        return static_cast<RetraceClock*>(context)->ReadStatus(port);
      },
      clock);
}

void SetDisplayPace(Machine& machine, RetraceClock& clock, Pace pace) {
  clock.SetPace(pace);
  InstallRetraceClock(machine, pace == Pace::Off ? nullptr : &clock);
}

}  // namespace popwin::emu
