// The paced display against its timing model: a full screen written at one
// cell a displayed line, exactly in emulated time and in real time as the
// live display follows the wall clock; and the unpaced retrace wait against
// the same cell writes without it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <ctime>
#include <span>
#include <string>

#include "bench/setup.hpp"
#include "bench/summary.hpp"
#include "popwin/emu/retrace_clock.hpp"
#include "popwin/screen/text.hpp"
#include "screen/video.hpp"
#include "term/pacer.hpp"
#include "term/signals.hpp"

namespace popwin::bench {

namespace {

constexpr int kCells = 2000;  // 80 x 25
constexpr std::int16_t kAttr = 0x1E;
constexpr int kPacedIterations = 12;

double PredictedSeconds(const emu::CrtTiming& timing) {
  return kCells / emu::PacedCellsPerSecond(timing);
}

// The model's time for a run of kCells from the retrace of displayed line
// `line`, exactly: a displayed line a cell, and each vertical retrace the run
// passes through. For the colour adapter 2000 cells are ten whole frames
// from any line; the monochrome adapter's 350-line frames make it depend on
// where the run begins.
double ExactSeconds(const emu::CrtTiming& timing, std::int64_t line) {
  const std::int64_t framesPassed =
      (line + kCells) / timing.displayedLines - line / timing.displayedLines;
  const std::int64_t lines = kCells + framesPassed * (timing.linesPerFrame - timing.displayedLines);
  return static_cast<double>(lines) / emu::LineRate(timing);
}

// PutText of a whole screen in the mode given, paced in emulated time with
// the wall clock following it as the live display does: each frame sleeps
// until the wall clock reaches it, and the end of the run too, as the next
// key wait would. Each run starts at the start of a retrace, so it takes
// exactly 2000 displayed lines; the counters give the model's time, the
// emulated time measured and the processor time spent.
void BM_PacedPutText(benchmark::State& state) {
  FreshMachine fresh;
  fresh.machine().SetMode(static_cast<std::uint8_t>(state.range(0)));
  emu::RetraceClock clock(emu::Pace::Adapter);
  term::FramePacer pacer(clock, term::MonotonicClock());
  clock.SetFrameObserver([](void* context) { static_cast<term::FramePacer*>(context)->KeepPace(); },
                         &pacer);
  emu::InstallRetraceClock(fresh.machine(), &clock);
  const std::string text(kCells, 'x');
  const std::uint16_t port = fresh.machine().StatusPort();
  const emu::CrtTiming timing = *clock.TimingFor(port);
  PutText(1, 1, "x", kAttr);
  pacer.KeepPace();
  std::chrono::nanoseconds emulated{};
  double predicted = 0;
  const std::clock_t cpuStart = std::clock();
  for (auto _ : state) {
    const std::chrono::nanoseconds start = clock.Now();
    predicted += ExactSeconds(timing, clock.Scan(port).line);
    PutText(1, 1, text, kAttr);
    pacer.KeepPace();
    emulated += clock.Now() - start;
    benchmark::ClobberMemory();
  }
  const double cpu = static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
  emu::InstallRetraceClock(fresh.machine(), nullptr);
  const auto runs = static_cast<double>(state.iterations());
  state.counters["predicted_ns"] = predicted * 1e9 / runs;
  state.counters["average_ns"] = PredictedSeconds(timing) * 1e9;
  state.counters["emulated_ns"] = static_cast<double>(emulated.count()) / runs;
  state.counters["cpu_ns"] = cpu * 1e9 / runs;
  state.counters["catch_ups"] = static_cast<double>(pacer.CatchUps());
  state.SetItemsProcessed(state.iterations() * kCells);
}

// The cells PutText writes, each after the retrace wait as it is written
// (two port reads) or with no wait at all.
template <bool kWait>
void BM_CellWrites(benchmark::State& state) {
  FreshMachine fresh;
  for (auto _ : state) {
    const VideoState video = QueryVideo(CurrentDisplay());
    for (unsigned k = 0; k < kCells; ++k) {
      const std::uint16_t offset = OffsetPlus(0, 2 * k);
      if constexpr (kWait) RetraceWait(video);
      video.machine->WriteCell(video.segment, offset,
                               MakeCell('x', static_cast<std::uint8_t>(kAttr)));
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kCells);
}

void BM_CellWritesWithWaits(benchmark::State& state) { BM_CellWrites<true>(state); }
void BM_CellWritesNoWait(benchmark::State& state) { BM_CellWrites<false>(state); }

// PutText of a whole screen with the pace off: range(0) 0 as the display
// setting leaves it (the machine's own port), 1 with a clock at Pace::Off
// left on the port.
void BM_UnpacedPutText(benchmark::State& state) {
  FreshMachine fresh;
  emu::RetraceClock clock(emu::Pace::Off);
  if (state.range(0) == 0) {
    emu::SetDisplayPace(fresh.machine(), clock, emu::Pace::Off);
  } else {
    emu::InstallRetraceClock(fresh.machine(), &clock);
  }
  const std::string text(kCells, 'x');
  for (auto _ : state) {
    PutText(1, 1, text, kAttr);
    benchmark::ClobberMemory();
  }
  emu::InstallRetraceClock(fresh.machine(), nullptr);
  state.SetItemsProcessed(state.iterations() * kCells);
}

// The live display's sleep to a frame's time, a colour frame on from the
// last, in turn with no signal held (cpu_ns) and with the front-end's held as
// the live terminal holds them (held_cpu_ns): what letting them in while it
// sleeps costs in processor time, beside the wake itself. The two take turns
// so that both see the same load.
void BM_PacedSleep(benchmark::State& state) {
  const term::WallClock wall = term::MonotonicClock();
  const auto frame =
      std::chrono::nanoseconds(static_cast<std::int64_t>(1e9 / emu::FrameRate(emu::kColorTiming)));
  std::chrono::nanoseconds due = wall.now(wall.context);
  std::clock_t plain = 0;
  std::clock_t held = 0;
  const auto sleepOnce = [&](std::clock_t& spent) {
    due += frame;
    const std::clock_t start = std::clock();
    wall.sleepUntil(wall.context, due);
    spent += std::clock() - start;
  };
  for (auto _ : state) {
    sleepOnce(plain);
    term::HoldSignals();
    sleepOnce(held);
    term::ReleaseSignals();
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["cpu_ns"] = static_cast<double>(plain) * 1e9 / CLOCKS_PER_SEC / runs;
  state.counters["held_cpu_ns"] = static_cast<double>(held) * 1e9 / CLOCKS_PER_SEC / runs;
}

BENCHMARK(BM_PacedPutText)
    ->Arg(emu::kMode80Color)
    ->Arg(emu::kMode80Mono)
    ->Iterations(kPacedIterations)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PacedSleep)->Iterations(30)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnpacedPutText)->Arg(0)->Arg(1);
BENCHMARK(BM_CellWritesWithWaits);
BENCHMARK(BM_CellWritesNoWait);

// Paced: the emulated time is the model's exactly (to the nanosecond the
// clock rounds to), the wall time within 1% of it either way. The exact
// model is predicted_ns; average_ns is the adapter's average rate's. Unpaced, as
// the display setting leaves it: PutText costs what the same cell writes
// without any wait cost.
void AddPaceGoals() {
  for (const char* mode : {"3", "7"}) {
    const std::string name = std::string("BM_PacedPutText/") + mode +
                             "/iterations:" + std::to_string(kPacedIterations) + "/real_time";
    const std::string label = std::string("paced 2000 cells, mode ") + mode;
    AddGoal(Goal{label + ", emulated vs model", Measure{name, "emulated_ns"},
                 Measure{name, "predicted_ns"}, 0, 1.0000001, "ns"});
    AddGoal(Goal{"model vs " + label + ", emulated", Measure{name, "predicted_ns"},
                 Measure{name, "emulated_ns"}, 0, 1.0000001, "ns"});
    AddGoal(Goal{label + ", wall vs model", Measure{name, ""}, Measure{name, "predicted_ns"}, 0,
                 1.01, "ns"});
    AddGoal(Goal{"model vs " + label + ", wall", Measure{name, "predicted_ns"}, Measure{name, ""},
                 0, 1.01, "ns"});
  }
  AddGoal(Goal{"unpaced PutText 2000 vs no wait", Measure{"BM_UnpacedPutText/0", ""},
               Measure{"BM_CellWritesNoWait", ""}, 0, 1.25, "ns"});
}

[[maybe_unused]] const bool kGoalsAdded = (AddPaceGoals(), true);

}  // namespace

}  // namespace popwin::bench
