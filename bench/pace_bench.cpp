// The paced display against its timing model: a full screen written at one
// cell a displayed line in real time; and the unpaced retrace wait against
// the same cell writes without it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <span>
#include <string>

#include "bench/setup.hpp"
#include "bench/summary.hpp"
#include "popwin/emu/retrace_clock.hpp"
#include "popwin/screen/text.hpp"
#include "screen/video.hpp"

namespace popwin::bench {

namespace {

constexpr int kCells = 2000;  // 80 x 25
constexpr std::int16_t kAttr = 0x1E;
constexpr int kPacedIterations = 12;

double PredictedSeconds(const emu::CrtTiming& timing) {
  return kCells / emu::PacedCellsPerSecond(timing);
}

// PutText of a whole screen under the real clock, in the mode given; the
// counters give the model's time for it and measured / predicted.
void BM_PacedPutText(benchmark::State& state) {
  FreshMachine fresh;
  fresh.machine().SetMode(static_cast<std::uint8_t>(state.range(0)));
  emu::RetraceClock clock(emu::Pace::Adapter);
  emu::InstallRetraceClock(fresh.machine(), &clock);
  const std::string text(kCells, 'x');
  const double predicted = PredictedSeconds(*clock.TimingFor(fresh.machine().StatusPort()));
  std::chrono::steady_clock::duration spent{};
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    PutText(1, 1, text, kAttr);
    spent += std::chrono::steady_clock::now() - start;
    benchmark::ClobberMemory();
  }
  emu::InstallRetraceClock(fresh.machine(), nullptr);
  const double measured =
      std::chrono::duration<double>(spent).count() / static_cast<double>(state.iterations());
  state.counters["predicted_ns"] = predicted * 1e9;
  state.counters["ratio"] = measured / predicted;
  state.SetItemsProcessed(state.iterations() * kCells);
}

// The cells PutText writes, each after the retrace wait as it is written
// (two port reads) or with no wait at all.
template <bool kWait>
void BM_CellWrites(benchmark::State& state) {
  FreshMachine fresh;
  for (auto _ : state) {
    const VideoState video = QueryVideo();
    for (unsigned k = 0; k < kCells; ++k) {
      const std::uint16_t offset = OffsetPlus(0, 2 * k);
      if constexpr (kWait) RetraceWait(video);
      const std::span<std::uint8_t> cell = CellBytes(video, offset, 1);
      cell[0] = 'x';
      cell[1] = static_cast<std::uint8_t>(kAttr);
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

BENCHMARK(BM_PacedPutText)
    ->Arg(emu::kMode80Color)
    ->Arg(emu::kMode80Mono)
    ->Iterations(kPacedIterations)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnpacedPutText)->Arg(0)->Arg(1);
BENCHMARK(BM_CellWritesWithWaits);
BENCHMARK(BM_CellWritesNoWait);

// Paced: within 5% of the model either way. Unpaced, as the display setting
// leaves it: PutText costs what the same cell writes without any wait cost.
void AddPaceGoals() {
  for (const char* mode : {"3", "7"}) {
    const std::string name = std::string("BM_PacedPutText/") + mode +
                             "/iterations:" + std::to_string(kPacedIterations) + "/real_time";
    const std::string label = std::string("paced 2000 cells, mode ") + mode;
    AddGoal(
        Goal{label + " vs model", Measure{name, ""}, Measure{name, "predicted_ns"}, 0, 1.05, "ns"});
    AddGoal(
        Goal{"model vs " + label, Measure{name, "predicted_ns"}, Measure{name, ""}, 0, 1.05, "ns"});
  }
  AddGoal(Goal{"unpaced PutText 2000 vs no wait", Measure{"BM_UnpacedPutText/0", ""},
               Measure{"BM_CellWritesNoWait", ""}, 0, 1.25, "ns"});
}

[[maybe_unused]] const bool kGoalsAdded = (AddPaceGoals(), true);

}  // namespace

}  // namespace popwin::bench
