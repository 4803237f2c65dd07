// The demo live on an 80x25 pseudo-terminal, as a person at a terminal runs
// it: the processor time the same typed lines cost paced and unpaced, and the
// wall time of the longest line's cycle against what the timing model
// predicts for it. The demo is the real program, started on the terminal's
// far side; its processor time is the child's, from wait4.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "bench/setup.hpp"
#include "bench/summary.hpp"
#include "demo/demo.hpp"
#include "popwin/emu/retrace_clock.hpp"
#include "popwin/screen/text.hpp"
#include "term/pacer.hpp"

namespace popwin::bench {

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kLines = 50;
constexpr int kLineLength = 60;
constexpr int kLongest = 255;
constexpr int kRuns = 3;
constexpr int kLineGapMs = 150;
const std::string kPromptText = "[or END] :";

struct LiveRun {
  double wallSeconds = 0;  // from the first prompt to the end
  double cpuSeconds = 0;   // the demo's user and system time, start-up included
  long bytes = 0;          // what it sent the terminal
  int status = -1;
};

// The demo on a fresh pseudo-terminal of 80x25, POPWIN_PACE=`pace`: waits
// for its first prompt, then types each of `lines` at once, as a terminal
// sends a burst, the next one `gap` after the one before began, while
// reading everything it draws, and waits for it to end.
LiveRun RunOnTerminal(const std::string& pace, const std::vector<std::string>& lines,
                      Clock::duration gap) {
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
    throw std::runtime_error("no pseudo-terminal");
  }
  const std::string slaveName = ptsname(master);
  const winsize size{25, 80, 0, 0};
  const pid_t child = fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    setsid();
    const int slave = open(slaveName.c_str(), O_RDWR);
    ioctl(slave, TIOCSCTTY, 0);
    ioctl(slave, TIOCSWINSZ, &size);
    dup2(slave, STDIN_FILENO);
    dup2(slave, STDOUT_FILENO);
    dup2(slave, STDERR_FILENO);
    close(master);
    setenv("TERM", "xterm-256color", 1);
    setenv("POPWIN_PACE", pace.c_str(), 1);
    unsetenv("COLORTERM");
    unsetenv("NO_COLOR");
    execl(POPWIN_DEMO_PATH, POPWIN_DEMO_PATH, static_cast<char*>(nullptr));
    _exit(127);
  }
  std::string seen;
  long bytes = 0;
  std::size_t line = 0;
  std::size_t typed = 0;  // of lines[line]
  bool prompted = false;
  Clock::time_point start{};
  Clock::time_point nextLine{};
  char buffer[65536];
  for (;;) {
    const bool due = prompted && line < lines.size() && Clock::now() >= nextLine;
    int timeoutMs = -1;
    if (prompted && line < lines.size() && !due) {
      timeoutMs = static_cast<int>(
          std::chrono::ceil<std::chrono::milliseconds>(nextLine - Clock::now()).count());
    }
    pollfd ends{master, static_cast<short>(POLLIN | (due ? POLLOUT : 0)), 0};
    if (poll(&ends, 1, timeoutMs) <= 0) continue;
    if ((ends.revents & POLLIN) != 0) {
      const ssize_t got = read(master, buffer, sizeof buffer);
      if (got <= 0) break;  // the demo has ended and closed the terminal
      bytes += got;
      if (!prompted) {
        seen.append(buffer, static_cast<std::size_t>(got));
        if (seen.find(kPromptText) != std::string::npos) {
          prompted = true;
          start = Clock::now();
          nextLine = start;
        }
      }
    } else if ((ends.revents & POLLOUT) != 0) {
      const std::string& keys = lines[line];
      const ssize_t put = write(master, keys.data() + typed, keys.size() - typed);
      if (put > 0) typed += static_cast<std::size_t>(put);
      if (typed == keys.size()) {
        ++line;
        typed = 0;
        nextLine += gap;
      }
    } else if ((ends.revents & (POLLHUP | POLLERR)) != 0) {
      break;
    }
  }
  int wait = 0;
  rusage usage{};
  wait4(child, &wait, 0, &usage);
  const auto end = Clock::now();
  close(master);
  const auto seconds = [](const timeval& time) {
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) * 1e-6;
  };
  LiveRun run;
  run.wallSeconds = std::chrono::duration<double>(end - start).count();
  run.cpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
  run.bytes = bytes;
  run.status = WIFEXITED(wait) ? WEXITSTATUS(wait) : 128 + WTERMSIG(wait);
  return run;
}

std::vector<std::string> FiftyLines() {
  TypedLines typed(kLineLength);
  std::vector<std::string> lines;
  for (int k = 0; k < kLines; ++k) lines.push_back(typed.Next() + '\r');
  lines.push_back("END\r");
  return lines;
}

// The retrace waits of one cycle of `line` after start-up, counted on the
// unpaced port, where every wait is two reads: the twelve outputs, then the
// blanking of the input rows that begins the next cycle.
double PredictedCycleSeconds(const std::string& line) {
  FreshMachine fresh;
  demo::PrepareWindows();
  const std::uint64_t before = fresh.machine().PortReads();
  demo::ShowLine(line);
  PutText(23, 1, std::string(160, ' '), 0);
  const auto waits = static_cast<double>(fresh.machine().PortReads() - before) / 2;
  return waits / emu::PacedCellsPerSecond(emu::kColorTiming);
}

// range(0): 1 paced at the adapter's pace, 0 unpaced; range(1): the time
// between the lines in milliseconds, 0 for all of them in one burst. The
// time is the wall time from the first prompt to the end; cpu_ns the demo's
// processor time. Typed as a person types, a line after the last one's
// cycle has been seen (150 ms is more than the paced cycle of a line this
// long takes), both runs draw every cycle; in one burst the unpaced run
// draws the cycles typed ahead together, while the paced one still shows
// each frame of each.
void BM_LiveDemoFiftyLines(benchmark::State& state) {
  const std::string pace = state.range(0) == 1 ? "adapter" : "off";
  const std::vector<std::string> lines = FiftyLines();
  const auto gap = std::chrono::milliseconds(state.range(1));
  double cpu = 0;
  double bytes = 0;
  for (auto _ : state) {
    const LiveRun run = RunOnTerminal(pace, lines, gap);
    if (run.status != 0) {
      state.SkipWithError("the demo did not end with status 0");
      break;
    }
    state.SetIterationTime(run.wallSeconds);
    cpu += run.cpuSeconds;
    bytes += static_cast<double>(run.bytes);
  }
  state.counters["cpu_ns"] = benchmark::Counter(cpu * 1e9, benchmark::Counter::kAvgIterations);
  state.counters["bytes"] = benchmark::Counter(bytes, benchmark::Counter::kAvgIterations);
}

// The longest line, typed at the first prompt and then END: the time is the
// wall time until the demo has ended; predicted_ns what the model gives the
// cycle's cells.
void BM_LiveDemoLongestCycle(benchmark::State& state) {
  const std::string pace = state.range(0) == 1 ? "adapter" : "off";
  const std::string line = LineOfWords(kLongest);
  double cpu = 0;
  for (auto _ : state) {
    const LiveRun run = RunOnTerminal(pace, {line + "\rEND\r"}, Clock::duration{});
    if (run.status != 0) {
      state.SkipWithError("the demo did not end with status 0");
      break;
    }
    state.SetIterationTime(run.wallSeconds);
    cpu += run.cpuSeconds;
  }
  state.counters["cpu_ns"] = benchmark::Counter(cpu * 1e9, benchmark::Counter::kAvgIterations);
  state.counters["predicted_ns"] = PredictedCycleSeconds(line) * 1e9;
}

// What a shown frame costs at the least on the machine that runs this,
// whatever the front-end does: the live display's sleep to a frame's time
// (one colour frame from the last), and with range(0) = 1 the write of a
// present's 800 bytes after it to a pseudo-terminal whose other end a thread
// reads, as a terminal does. The processor time is this thread's alone, a
// sleep's and a write's; the paced demo's figure above less the unpaced one
// is about this times the frames it shows (some 250 for its 50 lines).
void BM_LiveFrameWake(benchmark::State& state) {
  const bool writes = state.range(0) == 1;
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
    state.SkipWithError("no pseudo-terminal");
    return;
  }
  const int slave = open(ptsname(master), O_RDWR | O_NOCTTY);
  std::thread reader([master] {
    char buffer[4096];
    while (read(master, buffer, sizeof buffer) > 0) {
    }
  });
  const std::string present(800, 'x');
  const term::WallClock wall = term::MonotonicClock();
  const auto frame = std::chrono::duration_cast<std::chrono::nanoseconds>(
      std::chrono::duration<double>(1 / emu::FrameRate(emu::kColorTiming)));
  std::chrono::nanoseconds due = wall.now(wall.context);
  for (auto _ : state) {
    due += frame;
    wall.sleepUntil(wall.context, due);
    if (writes && write(slave, present.data(), present.size()) < 0) {
      state.SkipWithError("the write failed");
      break;
    }
  }
  close(slave);
  reader.join();
  close(master);
}

BENCHMARK(BM_LiveFrameWake)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(120)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LiveDemoFiftyLines)
    ->Args({1, kLineGapMs})
    ->Args({0, kLineGapMs})
    ->Args({1, 0})
    ->Args({0, 0})
    ->Iterations(kRuns)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LiveDemoLongestCycle)
    ->Arg(1)
    ->Arg(0)
    ->Iterations(kRuns)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

std::string Name(const std::string& benchmark, int paced) {
  return benchmark + "/" + std::to_string(paced) + "/iterations:" + std::to_string(kRuns) +
         "/manual_time";
}

// Paced, the same lines cost at most 1.5 times the processor time of the
// unpaced run, and the longest cycle still takes its predicted wall time.
void AddLiveGoals() {
  const std::string typed = "BM_LiveDemoFiftyLines/";
  const std::string gap = "/" + std::to_string(kLineGapMs);
  AddGoal(Goal{"live demo, 50 lines typed: processor time paced vs unpaced",
               Measure{typed + "1" + gap + "/iterations:" + std::to_string(kRuns) + "/manual_time",
                       "cpu_ns"},
               Measure{typed + "0" + gap + "/iterations:" + std::to_string(kRuns) + "/manual_time",
                       "cpu_ns"},
               0, 1.5, "ns"});
  const std::string longest = Name("BM_LiveDemoLongestCycle", 1);
  AddGoal(Goal{"live demo, 255-character cycle: wall time vs model", Measure{longest, ""},
               Measure{longest, "predicted_ns"}, 0, 1.1, "ns"});
  AddGoal(Goal{"live demo, model vs 255-character cycle's wall time",
               Measure{longest, "predicted_ns"}, Measure{longest, ""}, 0, 1.0, "ns"});
}

[[maybe_unused]] const bool kGoalsAdded = (AddLiveGoals(), true);

}  // namespace

}  // namespace popwin::bench
