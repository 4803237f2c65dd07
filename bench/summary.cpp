/*
 * Gathers goals and benchmark results and prints a table of which goals are met. Goals go into one
 * shared list before the run; the library then passes results to the reporter, which keeps them by
 * benchmark name and, once all runs are finished, looks up each goal's figures. A goal whose
 * figures are absent, as when a filter skips its benchmark, gets no row and is not counted. Missed
 * goals do not change the exit code.
 */
#include "bench/summary.hpp"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <vector>

namespace popwin::bench {

namespace {

std::vector<Goal>& Goals() {
  // Built on first use, so static initialisers in other source files can add goals whatever order
  // they run in.
  static std::vector<Goal> goals;
  return goals;
}

double NanosecondsPerUnit(benchmark::TimeUnit unit) {
  switch (unit) {
    case benchmark::kNanosecond:
      return 1;
    case benchmark::kMicrosecond:
      return 1e3;
    case benchmark::kMillisecond:
      return 1e6;
    case benchmark::kSecond:
      return 1e9;
  }
  return 1;
}

// One benchmark's figures: its time per iteration and its counters.
struct Figures {
  double nanoseconds = 0;
  std::map<std::string, double> counters;
};

// Console output as usual, and every run kept for the table. With
// repetitions the median stands for the benchmark.
class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& reports) override {
    for (const Run& run : reports) {
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if (run.run_type == Run::RT_Aggregate && !median) continue;
      if (run.error_occurred) continue;
      // An aggregate's benchmark_name ends in "_median", so the plain run name is used to let
      // goals find it.
      const std::string name = median ? run.run_name.str() : run.benchmark_name();
      // A median replaces single runs stored earlier under its name, and this keeps later ones
      // from replacing it.
      if (!median && medianSeen_.count(name) != 0) continue;
      if (median) medianSeen_[name] = true;
      Figures& figures = runs_[name];
      // Processor time, which other work on the machine disturbs least;
      // benchmarks that time themselves (the terminal's) report wall time.
      const bool ownTime = name.find("manual_time") != std::string::npos ||
                           name.find("real_time") != std::string::npos;
      // The adjusted times are per iteration in the run's own unit, so 2.5 microseconds is stored
      // as 2500.
      figures.nanoseconds = (ownTime ? run.GetAdjustedRealTime() : run.GetAdjustedCPUTime()) *
                            NanosecondsPerUnit(run.time_unit);
      for (const auto& [counterName, counter] : run.counters) {
        figures.counters[counterName] = counter.value;
      }
    }
    ConsoleReporter::ReportRuns(reports);
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    PrintTable();
  }

 private:
  [[nodiscard]] bool Read(const Measure& measure, double& value) const {
    const auto found = runs_.find(measure.benchmark);
    if (found == runs_.end()) return false;
    if (measure.counter.empty()) {
      value = found->second.nanoseconds;
      return true;
    }
    const auto counter = found->second.counters.find(measure.counter);
    if (counter == found->second.counters.end()) return false;
    value = counter->second;
    return true;
  }

  void PrintTable() const {
    std::printf("\n%-44s %15s %15s %8s %8s  %s\n", "figure", "value", "limit", "ratio", "goal",
                "met");
    int shown = 0;
    int met = 0;
    for (const Goal& goal : Goals()) {
      double value = 0;
      if (!Read(goal.figure, value)) continue;
      double limit = goal.fixedLimit;
      // Without a benchmark to compare with, the fixed limit stands.
      if (!goal.against.benchmark.empty() && !Read(goal.against, limit)) continue;
      // A limit of zero (no allocations) is met only by zero itself.
      const bool exact = limit == 0;
      // A value of 150 against a limit of 1000 gives 0.15, which meets a maximum of 0.2. An exact
      // goal skips the division by zero.
      const double ratio = exact ? 0 : value / limit;
      const bool holds = exact ? value <= 0 : ratio <= goal.maxRatio;
      ++shown;
      met += holds ? 1 : 0;
      char ratioText[32];
      char goalText[32];
      if (exact) {
        std::snprintf(ratioText, sizeof ratioText, "-");
        std::snprintf(goalText, sizeof goalText, "= 0");
      } else {
        std::snprintf(ratioText, sizeof ratioText, "%.2f", ratio);
        std::snprintf(goalText, sizeof goalText, "<= %.2f", goal.maxRatio);
      }
      std::printf("%-44s %12.1f %-2s %12.1f %-2s %8s %8s  %s\n", goal.label.c_str(), value,
                  Short(goal.unit), limit, Short(goal.unit), ratioText, goalText,
                  holds ? "yes" : "NO");
    }
    std::printf("%d of %d goals met\n", met, shown);
    std::fflush(stdout);
  }

  static const char* Short(const std::string& unit) {
    if (unit == "bytes") return "B";
    if (unit == "allocations") return "n";
    // Points into the goal's own string, so it is valid only while that goal is.
    return unit.c_str();
  }

  std::map<std::string, Figures> runs_;
  std::map<std::string, bool> medianSeen_;
};

}  // namespace

void AddGoal(const Goal& goal) { Goals().push_back(goal); }

int RunAndSummarise(int argc, char** argv) {
  // Initialize removes the flags it knows from argv; anything left over ends the program with 1
  // before a benchmark runs.
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}

}  // namespace popwin::bench
