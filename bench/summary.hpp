// The closing table of the benchmark run: every figure that has a limit or a
// goal, beside that limit as measured in the same process, with the ratio.
#pragma once

#include <string>

namespace popwin::bench {

// What a figure is read from: a benchmark's real time per iteration in
// nanoseconds, or one of its counters.
struct Measure {
  std::string benchmark;
  std::string counter;  // empty: time per iteration
};

// A figure against what bounds it: another measure of this run, or a fixed
// number (against.benchmark empty). The goal holds when figure / limit is at
// most maxRatio.
struct Goal {
  std::string label;
  Measure figure;
  Measure against;
  double fixedLimit = 0;
  double maxRatio = 1;
  std::string unit;  // of the figure and the limit: "ns", "bytes", "allocations"
};

// Goals register themselves from the file that defines their benchmarks.
void AddGoal(const Goal& goal);

// Runs the benchmarks that the command line selects with the console output
// of the library, then prints the table of goals whose figures ran.
int RunAndSummarise(int argc, char** argv);

}  // namespace popwin::bench
