// A count of every allocation the program makes through operator new, so a
// benchmark can show what the library allocates after start-up.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>

namespace popwin::bench {

[[nodiscard]] std::int64_t AllocationsSoFar();

// Reports the allocations made since construction as the counter
// "allocs", per iteration.
class AllocationCounter {
 public:
  AllocationCounter() : start_(AllocationsSoFar()) {}
  void Report(benchmark::State& state) const {
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(AllocationsSoFar() - start_),
                                                  benchmark::Counter::kAvgIterations);
  }

 private:
  std::int64_t start_;
};

}  // namespace popwin::bench
