// The paced display against its timing model: a full screen written at one
// cell a displayed line in real time; and the unpaced retrace wait against
// the same cell writes without it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <string>

#include "bench/setup.hpp"
#include "bench/summary.hpp"
#include "screen/emu/retrace_clock.hpp"
#include "screen/text.hpp"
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

// The same cell writes as PutText's, with or without the retrace wait before
// each; range(1) 1 puts a retrace clock at Pace::Off on the port.
template <bool kWait>
void WriteScreen(const VideoState& video) {
  for (unsigned k = 0; k < kCells; ++k) {
    const std::uint16_t offset = OffsetPlus(0, 2 * k);
    if constexpr (kWait) RetraceWait(video);
    WriteCharByte(video, offset, static_cast<std::uint8_t>('A' + k % 26));
    WriteAttrByte(video, offset, static_cast<std::uint8_t>(kAttr));
  }
}

template <bool kWait>
void BM_UnpacedWrites(benchmark::State& state) {
  FreshMachine fresh;
  emu::RetraceClock clock(emu::Pace::Off);
  if (state.range(0) == 1) emu::InstallRetraceClock(fresh.machine(), &clock);
  const VideoState video = QueryVideo();
  for (auto _ : state) {
    WriteScreen<kWait>(video);
    benchmark::ClobberMemory();
  }
  emu::InstallRetraceClock(fresh.machine(), nullptr);
  state.SetItemsProcessed(state.iterations() * kCells);
}

void BM_UnpacedWritesWithWait(benchmark::State& state) { BM_UnpacedWrites<true>(state); }
void BM_UnpacedWritesNoWait(benchmark::State& state) { BM_UnpacedWrites<false>(state); }

BENCHMARK(BM_PacedPutText)
    ->Arg(emu::kMode80Color)
    ->Arg(emu::kMode80Mono)
    ->Iterations(kPacedIterations)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnpacedWritesWithWait)->Arg(0)->Arg(1);
BENCHMARK(BM_UnpacedWritesNoWait)->Arg(0);

// Paced: within 5% of the model either way. Unpaced, with the machine's own
// port or a clock at Pace::Off on it: the wait's two port reads a cell add at
// most half to the cell writes they come before.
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
  for (const char* installed : {"0", "1"}) {
    AddGoal(Goal{std::string("unpaced wait, clock installed ") + installed + " vs no wait",
                 Measure{std::string("BM_UnpacedWritesWithWait/") + installed, ""},
                 Measure{"BM_UnpacedWritesNoWait/0", ""}, 0, 1.5, "ns"});
  }
}

[[maybe_unused]] const bool kGoalsAdded = (AddPaceGoals(), true);

}  // namespace

}  // namespace popwin::bench
