// The display's scan in time: where the beam of the colour or monochrome
// adapter is, and the status port's retrace bit that follows it.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

#include "popwin/emu/machine.hpp"
#include "popwin/emu/unpaced_port.hpp"

namespace popwin::emu {

// How the status port is paced. Off: the port alternates and a retrace wait
// ends at once. Adapter: the timing of the adapter whose port is read (mode 7's
// port 0x3BA gives the monochrome one, the colour port the colour one). Cga,
// Mono: that adapter's timing whatever the mode.
enum class Pace : std::uint8_t { Off, Adapter, Cga, Mono };

// The pace of a run shown to a person unless it is told another: the
// adapter's, as on the PC. The live programs, popwin-script --live, the page
// and RunProgram all start from it.
inline constexpr Pace kDefaultPace = Pace::Adapter;

// One adapter's scan, counted in dots of its dot clock (numerator / denominator
// dots a second). Each line draws displayedDots and retraces horizontally for
// the rest; after displayedLines lines the rest of the frame is vertical
// retrace. numerator * denominator * 10^9 must fit in 64 bits.
struct CrtTiming {
  std::uint64_t dotClockNumerator;
  std::uint64_t dotClockDenominator;
  std::int64_t dotsPerLine;
  std::int64_t displayedDots;
  std::int64_t linesPerFrame;
  std::int64_t displayedLines;
};

// 14.318 MHz, 912 dots a line, 262 lines: 15.70 kHz lines, 59.92 frames a second.
inline constexpr CrtTiming kColorTiming{315'000'000, 22, 912, 640, 262, 200};
// 16.257 MHz, 882 dots a line, 369 lines: 18.43 kHz lines, 49.95 frames a second.
inline constexpr CrtTiming kMonoTiming{16'257'000, 1, 882, 720, 369, 350};

// The timing of the adapter that a mode's status port belongs to: the
// monochrome adapter's for port 0x3BA (mode 7), the colour adapter's for any
// other. Pace::Adapter follows it, and whatever shows the screen blinks by it.
[[nodiscard]] const CrtTiming& AdapterTiming(std::uint16_t statusPort);

[[nodiscard]] double LineRate(const CrtTiming& timing);
[[nodiscard]] double FrameRate(const CrtTiming& timing);
// Cells a second that a retrace-paced run writes: one per displayed line.
[[nodiscard]] double PacedCellsPerSecond(const CrtTiming& timing);

// Where the beam is: frame 0 begins at the top of the first displayed line.
struct ScanPosition {
  std::int64_t frame = 0;
  std::int64_t line = 0;  // 0 .. linesPerFrame - 1
  std::int64_t dot = 0;   // 0 .. dotsPerLine - 1
};

// The position `elapsed` after frame 0 began; a negative time counts as 0.
[[nodiscard]] ScanPosition ScanAt(const CrtTiming& timing, std::chrono::nanoseconds elapsed);
// Bit 0 of the status port: set in every horizontal retrace and through the
// whole vertical retrace, clear while a displayed line is drawn.
[[nodiscard]] bool InRetrace(const CrtTiming& timing, const ScanPosition& position);

// Told that a new frame's vertical retrace has passed.
using FrameObserver = void (*)(void* context);

// The status port on an emulated clock, so that a run of cells is written at
// one cell per displayed line without any real time passing. Time moves only
// while the program waits on the port, as the beam would move meanwhile: a
// read while a line is drawn lasts until that line's retrace begins, the
// first read to see a retrace takes no time (the cell access that follows it
// falls at the retrace's start), and a further read in the same retrace lasts
// until the retrace ends. So a retrace wait from the start of one retrace
// ends at the start of the next line's, a run of n cells takes exactly n
// displayed lines, and the same run gives the same frames on every machine.
// A front-end that shows the screen in real time follows the clock: it
// sleeps until the wall clock reaches Now(), and calls CatchUp when it falls
// behind. Both adapters' scans start at the top of frame 0 when the clock is
// made; a change of pace or of mode switches between them without a jump in
// time.
class RetraceClock {
 public:
  explicit RetraceClock(Pace pace = Pace::Off);

  // Takes effect at the next status read; the time stays where it is.
  void SetPace(Pace pace);
  [[nodiscard]] Pace GetPace() const { return pace_; }

  // Called once per emulated frame, by the status read whose wait carried the
  // time past the start of the frame's vertical retrace, after the time has
  // moved; null means none. Frames are counted from the first paced read
  // under an adapter's timing on, and frames that CatchUp passes over are
  // never told. The observer runs inside the port read, in the middle of a
  // primitive's run of cells: it may read video memory, Now() and call
  // CatchUp, but must not call the primitives.
  void SetFrameObserver(FrameObserver observer, void* context);

  // The port's bit 0 at the emulated time, moving the time on as above and
  // telling the frame observer when a frame has passed. At Pace::Off the bit
  // alternates, each half of a wait ends on its first read and the time
  // stands still.
  [[nodiscard]] std::uint8_t ReadStatus(std::uint16_t port);

  // The timing that reads of `port` follow; none when the pace is Off.
  [[nodiscard]] std::optional<CrtTiming> TimingFor(std::uint16_t port) const;
  // Where the beam of `port`'s adapter is now (frame 0, line 0 when Off).
  [[nodiscard]] ScanPosition Scan(std::uint16_t port) const;

  // The emulated time since the clock was made, rounded down to a nanosecond.
  [[nodiscard]] std::chrono::nanoseconds Now() const;
  // Moves the emulated time on to `time` (to its dot) when it is behind it;
  // the frames passed over are not told. An earlier time changes nothing.
  void CatchUp(std::chrono::nanoseconds time);

 private:
  // Cga or Mono: the adapter whose timing reads of `port` follow; Off when off.
  [[nodiscard]] Pace AdapterFor(std::uint16_t port) const;
  // Counts the time in `adapter`'s dots from now on.
  void CountIn(Pace adapter);
  // Sets the time to dot `dots` of adapter_'s timing.
  void MoveTo(std::int64_t dots);

  Pace pace_;
  Pace adapter_ = Pace::Cga;  // whose dots dots_ counts
  std::int64_t dots_ = 0;     // the emulated time since the clock was made
  ScanPosition at_{};         // where dots_ puts adapter_'s beam
  std::int64_t framesTold_ = 0;
  bool retraceSeen_ = false;  // the last read saw the retrace it is still in
  detail::UnpacedPort unpaced_;
  FrameObserver frameObserver_ = nullptr;
  void* frameObserverContext_ = nullptr;
};

// Makes `clock` the machine's status port source; null takes it away, and
// the port is unpaced again. The clock must outlive its installation.
void InstallRetraceClock(Machine& machine, RetraceClock* clock);

// The display's pace as one setting: sets the clock's pace and installs it
// while paced; at Pace::Off it takes the clock away, so the machine's own
// unpaced port, which costs the primitives nothing, answers again.
void SetDisplayPace(Machine& machine, RetraceClock& clock, Pace pace);

// The display paced by `clock` at `pace` for the object's lifetime, as
// SetDisplayPace paces it: the clock is the machine's status port source
// while paced, and at Pace::Off the source there was before answers again,
// as it does at the end of the lifetime, also when an exception leaves the
// scope. Every front-end that shows a run in real time paces it through one
// of these, so that none leaves behind a clock that no longer exists.
class ScopedDisplayPace {
 public:
  ScopedDisplayPace(Machine& machine, RetraceClock& clock, Pace pace);
  // The clock is left at Pace::Off.
  ~ScopedDisplayPace();
  ScopedDisplayPace(const ScopedDisplayPace&) = delete;
  ScopedDisplayPace& operator=(const ScopedDisplayPace&) = delete;

  // Another pace for the rest of the lifetime.
  void Set(Pace pace);

 private:
  Machine& machine_;
  RetraceClock& clock_;
  std::optional<ScopedStatusPortSource> installed_;
};

}  // namespace popwin::emu
