// The text and rectangle primitives on the emulated screen, each beside the
// plain loop or memcpy over a 16-bit cell array that does the same work: the
// memory limit the primitive is held against.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>

#include "bench/setup.hpp"
#include "bench/summary.hpp"
#include "popwin/common/text.hpp"
#include "popwin/screen/rect.hpp"
#include "popwin/screen/text.hpp"

namespace popwin::bench {

namespace {

constexpr int kColumns = 80;
constexpr int kRows = 25;
constexpr std::size_t kCells = std::size_t{kColumns} * kRows;
constexpr std::int16_t kAttr = 0x1E;

using CellArray = std::array<ScreenCell, kCells>;

std::string TextOf(int length) {
  std::string text;
  for (int k = 0; k < length; ++k) text += static_cast<char>('A' + k % 26);
  return text;
}

// The limit of saving and restoring: a memcpy a rectangle row.
void CopyRows(CellArray& to, const CellArray& from) {
  for (int row = 0; row < kRows; ++row) {
    std::memcpy(to.data() + row * kColumns, from.data() + row * kColumns,
                kColumns * sizeof(ScreenCell));
  }
}

void BM_PutText(benchmark::State& state) {
  FreshMachine fresh;
  const std::string text = TextOf(static_cast<int>(state.range(0)));
  const Text view = text;
  for (auto _ : state) {
    PutText(1, 1, view, kAttr);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_PutTextLimit(benchmark::State& state) {
  CellArray cells{};
  const std::string text = TextOf(static_cast<int>(state.range(0)));
  const auto attr = static_cast<std::uint8_t>(kAttr);
  for (auto _ : state) {
    benchmark::DoNotOptimize(cells.data());
    for (std::size_t k = 0; k < text.size(); ++k) {
      cells[k] = MakeCell(static_cast<std::uint8_t>(text[k]), attr);
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_FillRect(benchmark::State& state) {
  FreshMachine fresh;
  for (auto _ : state) {
    FillRect(1, 1, kRows, kColumns, 0xB0, kAttr);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kCells));
}

void BM_FillRectLimit(benchmark::State& state) {
  CellArray cells{};
  const ScreenCell cell = MakeCell(0xB0, static_cast<std::uint8_t>(kAttr));
  for (auto _ : state) {
    benchmark::DoNotOptimize(cells.data());
    for (int row = 0; row < kRows; ++row) {
      std::fill_n(cells.begin() + row * kColumns, kColumns, cell);
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kCells));
}

void BM_PaintRect(benchmark::State& state) {
  FreshMachine fresh;
  for (auto _ : state) {
    PaintRect(1, 1, kRows, kColumns, 8);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kCells));
}

void BM_PaintRectLimit(benchmark::State& state) {
  CellArray cells{};
  for (auto _ : state) {
    benchmark::DoNotOptimize(cells.data());
    for (int row = 0; row < kRows; ++row) {
      for (int col = 0; col < kColumns; ++col) {
        ScreenCell& cell = cells[static_cast<std::size_t>(row * kColumns + col)];
        cell = MakeCell(CellCode(cell), 8);
      }
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kCells));
}

void BM_SaveRect(benchmark::State& state) {
  FreshMachine fresh;
  CellArray buffer{};
  const CellBuffer area(buffer);
  for (auto _ : state) {
    SaveRect(1, 1, kRows, kColumns, area);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kCells));
}

void BM_SaveRectLimit(benchmark::State& state) {
  CellArray cells{};
  CellArray buffer{};
  for (auto _ : state) {
    benchmark::DoNotOptimize(cells.data());
    CopyRows(buffer, cells);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kCells));
}

void BM_RestoreRect(benchmark::State& state) {
  FreshMachine fresh;
  CellArray buffer{};
  buffer.fill(MakeCell('x', 0x4F));
  const std::span<const ScreenCell> area(buffer);
  for (auto _ : state) {
    RestoreRect(1, 1, kRows, kColumns, area);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kCells));
}

void BM_RestoreRectLimit(benchmark::State& state) {
  CellArray cells{};
  CellArray buffer{};
  buffer.fill(MakeCell('x', 0x4F));
  for (auto _ : state) {
    benchmark::DoNotOptimize(buffer.data());
    CopyRows(cells, buffer);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kCells));
}

BENCHMARK(BM_PutText)->Arg(80)->Arg(2000);
BENCHMARK(BM_PutTextLimit)->Arg(80)->Arg(2000);
BENCHMARK(BM_FillRect);
BENCHMARK(BM_FillRectLimit);
BENCHMARK(BM_PaintRect);
BENCHMARK(BM_PaintRectLimit);
BENCHMARK(BM_SaveRect);
BENCHMARK(BM_SaveRectLimit);
BENCHMARK(BM_RestoreRect);
BENCHMARK(BM_RestoreRectLimit);

// Close to the memory limit, with the BIOS query, the retrace wait on the
// unpaced port and every check in place: a rectangle of whole rows within
// 1.5 times it, a text within twice (its fixed cost is most of 80 cells').
void AddPrimitiveGoals() {
  struct Primitive {
    const char* name;
    double goal;
  };
  for (const auto& [name, goal] :
       {Primitive{"BM_PutText/80", 2}, Primitive{"BM_PutText/2000", 2},
        Primitive{"BM_FillRect", 1.5}, Primitive{"BM_PaintRect", 1.5},
        Primitive{"BM_SaveRect", 1.5}, Primitive{"BM_RestoreRect", 1.5}}) {
    const std::string figure = name;
    const std::size_t slash = figure.find('/');
    const std::string limit = slash == std::string::npos
                                  ? figure + "Limit"
                                  : figure.substr(0, slash) + "Limit" + figure.substr(slash);
    AddGoal(Goal{figure.substr(3) + " vs memory", Measure{figure, ""}, Measure{limit, ""}, 0, goal,
                 "ns"});
  }
}

[[maybe_unused]] const bool kGoalsAdded = (AddPrimitiveGoals(), true);

}  // namespace

}  // namespace popwin::bench
