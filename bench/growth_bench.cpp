// How the cost grows with what an operation touches: a window opened and
// removed at sizes from 5 x 3 to 80 x 25, a window opened and removed on top
// of stacks 1 to 29 deep and the bottom one of such a stack raised, each
// with the cells it touches. Every cell a primitive touches has its own
// retrace wait, two reads of the unpaced port, so the reads count the cells
// exactly; bench/plot.py divides the time by them and sets the memory
// limit's time a cell (BM_FillRectLimit's) beside it.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench/setup.hpp"
#include "popwin/window.hpp"

namespace popwin::bench {

namespace {

// Cells touched an iteration since `before`, as a counter.
void ReportCells(benchmark::State& state, FreshMachine& fresh, std::uint64_t before) {
  const auto reads = static_cast<double>(fresh.machine().PortReads() - before);
  state.counters["cells"] = reads / 2 / static_cast<double>(state.iterations());
}

void BM_GrowthWindow(benchmark::State& state) {
  FreshMachine fresh;
  const auto width = static_cast<std::int16_t>(state.range(0));
  const auto height = static_cast<std::int16_t>(state.range(1));
  const std::uint64_t before = fresh.machine().PortReads();
  for (auto _ : state) {
    OpenWindow(1, 1, height, width, 0x1F, FrameSingle, ShadowNone, DrawAtOnce);
    RemoveWindow();
    benchmark::ClobberMemory();
  }
  ReportCells(state, fresh, before);
}

// Window k of a stack: 6 x 16, each a row down and two columns right of the
// one below, so that each covers part of several below it.
void OpenStackWindow(int k) {
  OpenWindow(static_cast<std::int16_t>(1 + k % 19), static_cast<std::int16_t>(1 + 2 * k), 6, 16,
             static_cast<std::int16_t>(0x10 * (1 + k % 7) + 0x0F), FrameSingle, ShadowNone,
             DrawAtOnce);
}

// range(0) windows in all: the top one opened and removed again.
void BM_GrowthStackOpenRemove(benchmark::State& state) {
  FreshMachine fresh;
  const auto depth = static_cast<int>(state.range(0));
  for (int k = 0; k + 1 < depth; ++k) OpenStackWindow(k);
  const std::uint64_t before = fresh.machine().PortReads();
  for (auto _ : state) {
    OpenStackWindow(depth - 1);
    RemoveWindow();
    benchmark::ClobberMemory();
  }
  ReportCells(state, fresh, before);
}

// range(0) windows: the bottom one raised to the top, again and again.
void BM_GrowthStackRaiseBottom(benchmark::State& state) {
  FreshMachine fresh;
  const auto depth = static_cast<int>(state.range(0));
  for (int k = 0; k < depth; ++k) OpenStackWindow(k);
  const std::uint64_t before = fresh.machine().PortReads();
  for (auto _ : state) {
    RaiseWindow(1);
    benchmark::ClobberMemory();
  }
  ReportCells(state, fresh, before);
}

BENCHMARK(BM_GrowthWindow)
    ->Args({5, 3})
    ->Args({10, 5})
    ->Args({20, 8})
    ->Args({40, 12})
    ->Args({60, 18})
    ->Args({80, 25});
BENCHMARK(BM_GrowthStackOpenRemove)->DenseRange(1, 29, 4);
BENCHMARK(BM_GrowthStackRaiseBottom)->DenseRange(1, 29, 4);

}  // namespace

}  // namespace popwin::bench
