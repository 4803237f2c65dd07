// The window operations on the emulated screen: a window pushed, titled and
// popped, one long line into each demo window, and the demo's whole cycle.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "bench/alloc_count.hpp"
#include "bench/setup.hpp"
#include "bench/summary.hpp"
#include "demo/demo.hpp"
#include "popwin/window.hpp"

namespace popwin::bench {

namespace {

constexpr int kLongestLine = 255;

// A 20 x 5 window in the middle of the screen, drawn at once (0) or grown
// (1), with a centred title, then removed again.
void BM_OpenTitleRemove(benchmark::State& state) {
  FreshMachine fresh;
  const auto explode = static_cast<std::int16_t>(state.range(0));
  const AllocationCounter allocations;
  for (auto _ : state) {
    OpenWindow(10, 30, 5, 20, 0x1F, 1, 0, explode);
    TitleWindow(TitleTopCenter, "[ Bench ]");
    RemoveWindow();
    benchmark::ClobberMemory();
  }
  allocations.Report(state);
}

// One line of 255 characters into demo window `win`, which scrolls at
// every line once it is full.
void BM_WindowPrintLine(benchmark::State& state) {
  FreshMachine fresh;
  demo::PrepareWindows();
  TypedLines lines(kLongestLine);
  const auto window = static_cast<std::int16_t>(state.range(0));
  const AllocationCounter allocations;
  for (auto _ : state) {
    std::int16_t win = window;
    WindowPrint(win, 0, lines.Next(), 0);
    benchmark::ClobberMemory();
  }
  allocations.Report(state);
}

// The twelve outputs of one typed line after the four windows are open.
void BM_DemoCycle(benchmark::State& state) {
  FreshMachine fresh;
  demo::PrepareWindows();
  TypedLines lines(static_cast<int>(state.range(0)));
  const std::uint64_t reads = fresh.machine().PortReads();
  const AllocationCounter allocations;
  for (auto _ : state) {
    demo::ShowLine(lines.Next());
    benchmark::ClobberMemory();
  }
  allocations.Report(state);
  state.counters["line"] = static_cast<double>(state.range(0));
  // Each cell written has its retrace wait, two reads of the unpaced port.
  state.counters["cells"] = static_cast<double>(fresh.machine().PortReads() - reads) / 2 /
                            static_cast<double>(state.iterations());
}

BENCHMARK(BM_OpenTitleRemove)->Arg(0)->Arg(1);
BENCHMARK(BM_WindowPrintLine)->DenseRange(1, 4);
BENCHMARK(BM_DemoCycle)
    ->Arg(10)
    ->Arg(20)
    ->Arg(40)
    ->Arg(60)
    ->Arg(80)
    ->Arg(100)
    ->Arg(128)
    ->Arg(160)
    ->Arg(200)
    ->Arg(255);

void AddWindowGoals() {
  // "Well under" 20 microseconds, read as at most half of it.
  AddGoal(Goal{"demo cycle, 255 characters", Measure{"BM_DemoCycle/255", ""}, Measure{}, 20000, 0.5,
               "ns"});
  for (const char* name : {"BM_OpenTitleRemove/0", "BM_OpenTitleRemove/1", "BM_WindowPrintLine/4",
                           "BM_DemoCycle/255"}) {
    AddGoal(Goal{std::string(name).substr(3) + " allocations", Measure{name, "allocs"}, Measure{},
                 0, 1, "allocations"});
  }
}

[[maybe_unused]] const bool kGoalsAdded = (AddWindowGoals(), true);

}  // namespace

}  // namespace popwin::bench
