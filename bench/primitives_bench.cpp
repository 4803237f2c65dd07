// The text and rectangle primitives on the emulated screen, each beside the
// plain loop or memcpy over a 16-bit cell array that does the same work: the
// memory limit the primitive is held against, timed apart and in turn.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "bench/setup.hpp"
#include "bench/summary.hpp"
#include "popwin/common/text.hpp"
#include "popwin/screen/rect.hpp"
#include "popwin/screen/text.hpp"

namespace popwin::bench {

namespace {

constexpr int kColumns = 80;
constexpr int kRows = 25;
constexpr std::int64_t kCells = std::int64_t{kColumns} * kRows;
constexpr std::int16_t kAttr = 0x1E;
constexpr auto kCellAttr = static_cast<std::uint8_t>(kAttr);

using CellArray = std::array<ScreenCell, static_cast<std::size_t>(kCells)>;

// A text of `length` letters on a line of its own: where a text lies
// against the cache lines changes how fast a loop reads it, so the text and
// its limit each read one that starts a line.
class LineText {
 public:
  explicit LineText(int length) : length_(static_cast<std::size_t>(length)) {
    for (std::size_t k = 0; k < length_; ++k) letters_[k] = static_cast<char>('A' + k % 26);
  }
  [[nodiscard]] Text View() const { return Text(letters_.data(), length_); }

 private:
  alignas(64) std::array<char, kCells> letters_{};
  std::size_t length_;
};

// The limit of saving and restoring: a memcpy a rectangle row.
void CopyRows(CellArray& to, const CellArray& from) {
  for (int row = 0; row < kRows; ++row) {
    std::memcpy(to.data() + row * kColumns, from.data() + row * kColumns,
                kColumns * sizeof(ScreenCell));
  }
}

// Each primitive and its limit as one call on state of its own, so that a
// benchmark can time either alone or the two in turn. `length` is the
// text's; the rectangles are always the whole screen. The limits' cells
// start a cache line, as the texts do.
class PutTextCall {
 public:
  explicit PutTextCall(int length) : text_(length) {}
  void operator()() {
    PutText(1, 1, text_.View(), kAttr);
    benchmark::ClobberMemory();
  }

 private:
  FreshMachine fresh_;
  LineText text_;
};

class PutTextLimitCall {
 public:
  explicit PutTextLimitCall(int length) : text_(length) {}
  void operator()() {
    ScreenCell* cells = cells_.data();
    const char* text = text_.View().data();
    const std::size_t length = text_.View().size();
    benchmark::DoNotOptimize(cells);
    for (std::size_t k = 0; k < length; ++k) {
      cells[k] = MakeCell(static_cast<std::uint8_t>(text[k]), kCellAttr);
    }
    benchmark::ClobberMemory();
  }

 private:
  alignas(64) CellArray cells_{};
  LineText text_;
};

class FillRectCall {
 public:
  explicit FillRectCall(int /*length*/) {}
  void operator()() {
    FillRect(1, 1, kRows, kColumns, 0xB0, kAttr);
    benchmark::ClobberMemory();
  }

 private:
  FreshMachine fresh_;
};

class FillRectLimitCall {
 public:
  explicit FillRectLimitCall(int /*length*/) {}
  void operator()() {
    benchmark::DoNotOptimize(cells_.data());
    for (int row = 0; row < kRows; ++row) {
      std::fill_n(cells_.begin() + row * kColumns, kColumns, MakeCell(0xB0, kCellAttr));
    }
    benchmark::ClobberMemory();
  }

 private:
  alignas(64) CellArray cells_{};
};

class PaintRectCall {
 public:
  explicit PaintRectCall(int /*length*/) {}
  void operator()() {
    PaintRect(1, 1, kRows, kColumns, 8);
    benchmark::ClobberMemory();
  }

 private:
  FreshMachine fresh_;
};

class PaintRectLimitCall {
 public:
  explicit PaintRectLimitCall(int /*length*/) {}
  void operator()() {
    benchmark::DoNotOptimize(cells_.data());
    for (int row = 0; row < kRows; ++row) {
      for (int col = 0; col < kColumns; ++col) {
        ScreenCell& cell = cells_[static_cast<std::size_t>(row * kColumns + col)];
        cell = MakeCell(CellCode(cell), 8);
      }
    }
    benchmark::ClobberMemory();
  }

 private:
  alignas(64) CellArray cells_{};
};

class SaveRectCall {
 public:
  explicit SaveRectCall(int /*length*/) {}
  void operator()() {
    SaveRect(1, 1, kRows, kColumns, CellBuffer(buffer_));
    benchmark::ClobberMemory();
  }

 private:
  FreshMachine fresh_;
  alignas(64) CellArray buffer_{};
};

class RestoreRectCall {
 public:
  explicit RestoreRectCall(int /*length*/) { buffer_.fill(MakeCell('x', 0x4F)); }
  void operator()() {
    RestoreRect(1, 1, kRows, kColumns, std::span<const ScreenCell>(buffer_));
    benchmark::ClobberMemory();
  }

 private:
  FreshMachine fresh_;
  alignas(64) CellArray buffer_{};
};

// The limits of saving, from the cells into a buffer, and of restoring, from
// a filled buffer onto the cells.
template <bool kRestore>
class CopyRowsLimitCall {
 public:
  explicit CopyRowsLimitCall(int /*length*/) {
    if constexpr (kRestore) buffer_.fill(MakeCell('x', 0x4F));
  }
  void operator()() {
    CellArray& from = kRestore ? buffer_ : cells_;
    CellArray& to = kRestore ? cells_ : buffer_;
    benchmark::DoNotOptimize(from.data());
    CopyRows(to, from);
    benchmark::ClobberMemory();
  }

 private:
  alignas(64) CellArray cells_{};
  alignas(64) CellArray buffer_{};
};

using SaveRectLimitCall = CopyRowsLimitCall<false>;
using RestoreRectLimitCall = CopyRowsLimitCall<true>;

// `calls` calls in a row, out of line so that a primitive alone and in turn
// with its limit run the very same loop.
template <class Call>
[[gnu::noinline]] void Run(Call& call, int calls) {
  for (int k = 0; k < calls; ++k) call();
}

// The primitive or its limit alone, `calls` calls a batch of iterations.
template <class Call>
void Alone(benchmark::State& state, int length, std::int64_t cells, int calls) {
  Call call(length);
  while (state.KeepRunningBatch(calls)) Run(call, calls);
  state.SetItemsProcessed(state.iterations() * cells);
}

using Clock = std::chrono::steady_clock;

template <class Call>
double NanosecondsPerCall(Call& call, int calls) {
  const Clock::time_point start = Clock::now();
  Run(call, calls);
  return std::chrono::duration<double, std::nano>(Clock::now() - start).count() / calls;
}

double Median(std::vector<double>& values) {
  if (values.empty()) return 0;
  const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
  std::nth_element(values.begin(), middle, values.end());
  return *middle;
}

// The primitive and its limit in turn, a block of `calls` calls each, the
// order swapped every pair. This machine's speed changes over a run (it has
// a mode in which everything takes about twice as long), so two benchmarks
// a second apart can be timed at different speeds; two blocks a few
// microseconds apart are timed at the same one. vs_limit is the median of
// the pairs' ratios; figure_ns and limit_ns the medians of each side.
template <class Figure, class Limit>
void AgainstLimit(benchmark::State& state, int length, int calls) {
  Figure figure(length);
  Limit limit(length);
  std::vector<double> figureTimes;
  std::vector<double> limitTimes;
  std::vector<double> ratios;
  bool limitFirst = false;
  for (auto _ : state) {
    double figureTime = 0;
    double limitTime = 0;
    if (limitFirst) {
      limitTime = NanosecondsPerCall(limit, calls);
      figureTime = NanosecondsPerCall(figure, calls);
    } else {
      figureTime = NanosecondsPerCall(figure, calls);
      limitTime = NanosecondsPerCall(limit, calls);
    }
    limitFirst = !limitFirst;
    state.SetIterationTime((figureTime + limitTime) * calls * 1e-9);
    figureTimes.push_back(figureTime);
    limitTimes.push_back(limitTime);
    ratios.push_back(figureTime / limitTime);
  }
  state.counters["vs_limit"] = Median(ratios);
  state.counters["figure_ns"] = Median(figureTimes);
  state.counters["limit_ns"] = Median(limitTimes);
}

// The primitive alone, its limit alone, and the two in turn, each named
// after the primitive with `suffix`: "/80" gives BM_PutText/80,
// BM_PutTextLimit/80 and BM_PutTextAgainstLimit/80. `calls` makes a block
// of some microseconds.
template <class Figure, class Limit>
void AddPrimitive(const std::string& primitive, const std::string& suffix, int length,
                  std::int64_t cells, double goal, int calls) {
  const std::string figure = "BM_" + primitive + suffix;
  const std::string limit = "BM_" + primitive + "Limit" + suffix;
  const std::string inTurn = "BM_" + primitive + "AgainstLimit" + suffix;
  benchmark::RegisterBenchmark(
      figure.c_str(), [=](benchmark::State& state) { Alone<Figure>(state, length, cells, calls); });
  benchmark::RegisterBenchmark(
      limit.c_str(), [=](benchmark::State& state) { Alone<Limit>(state, length, cells, calls); });
  benchmark::RegisterBenchmark(inTurn.c_str(), [=](benchmark::State& state) {
    AgainstLimit<Figure, Limit>(state, length, calls);
  })->UseManualTime();
  const std::string label = primitive + suffix + " vs memory";
  AddGoal(Goal{label, Measure{figure, ""}, Measure{limit, ""}, 0, goal, "ns"});
  AddGoal(Goal{label + ", in turn", Measure{inTurn + "/manual_time", "vs_limit"}, Measure{}, 1,
               goal, "x"});
}

// Close to the memory limit, with the BIOS query, the retrace wait on the
// unpaced port and every check in place: a rectangle of whole rows within
// 1.5 times it, a text within twice (its fixed cost is most of 80 cells').
void AddPrimitives() {
  AddPrimitive<PutTextCall, PutTextLimitCall>("PutText", "/80", 80, 80, 2, 256);
  AddPrimitive<PutTextCall, PutTextLimitCall>("PutText", "/2000", 2000, 2000, 2, 16);
  AddPrimitive<FillRectCall, FillRectLimitCall>("FillRect", "", 0, kCells, 1.5, 8);
  AddPrimitive<PaintRectCall, PaintRectLimitCall>("PaintRect", "", 0, kCells, 1.5, 8);
  AddPrimitive<SaveRectCall, SaveRectLimitCall>("SaveRect", "", 0, kCells, 1.5, 8);
  AddPrimitive<RestoreRectCall, RestoreRectLimitCall>("RestoreRect", "", 0, kCells, 1.5, 8);
}

[[maybe_unused]] const bool kAdded = (AddPrimitives(), true);

}  // namespace

}  // namespace popwin::bench
