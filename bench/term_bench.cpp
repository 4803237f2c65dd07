// The terminal front-end: what presenting one demo cycle's change costs and
// sends, and a full redraw, on a terminal of the measured type opened on a
// file in memory. The live front-end talks only to standard input and
// output, so those are put on the file and on a pipe of keys while it runs;
// the front-end presents the screen whenever the console asks for a key.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "bench/alloc_count.hpp"
#include "bench/setup.hpp"
#include "bench/summary.hpp"
#include "bench/terminal_file.hpp"
#include "demo/demo.hpp"
#include "popwin/emu/machine.hpp"
#include "popwin/emu/retrace_clock.hpp"
#include "popwin/screen/text.hpp"
#include "term/live_display.hpp"
#include "term/terminal.hpp"

namespace popwin::bench {

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kSettleCycles = 40;
constexpr int kKeysAtOnce = 1 << 16;

double Seconds(Clock::duration duration) { return std::chrono::duration<double>(duration).count(); }

// The live front-end on the file for the lifetime of the object, showing the
// demo's windows after a few cycles.
class LiveDemo {
 public:
  LiveDemo() : redirected_(file_.Descriptor(), kKeysAtOnce) {
    UseMeasuredTerminalEnvironment();
    terminal_ = term::Terminal::Start(CurrentDisplay());
    if (terminal_ == nullptr) throw std::runtime_error("the front-end did not start");
    demo::PrepareWindows();
  }
  LiveDemo(const LiveDemo&) = delete;
  LiveDemo& operator=(const LiveDemo&) = delete;

  // What the console does when it wants a key: the front-end brings the
  // terminal up to date, then reads the key.
  void Present() {
    if (keysLeft_ == 0) {
      redirected_.Feed(kKeysAtOnce);
      keysLeft_ = kKeysAtOnce;
    }
    --keysLeft_;
    static_cast<void>(CurrentMachine().ReadKey());
  }

  TerminalFile& file() { return file_; }

 private:
  TerminalFile file_;
  RedirectedTerminal redirected_;
  std::unique_ptr<term::Terminal> terminal_;
  int keysLeft_ = kKeysAtOnce;
};

// One cycle's twelve outputs and then the present that shows them: the time
// is both, the counters the present alone and the bytes it sent.
void BM_TermCycle(benchmark::State& state) {
  FreshMachine fresh;
  TypedLines lines(static_cast<int>(state.range(0)));
  LiveDemo live;
  for (int cycle = 0; cycle < kSettleCycles; ++cycle) demo::ShowLine(lines.Next());
  live.Present();
  Clock::duration presenting{};
  const AllocationCounter allocations;
  const long bytes = TimeAndCountBytes(state, live.file(), [&] {
    demo::ShowLine(lines.Next());
    const auto shown = Clock::now();
    live.Present();
    presenting += Clock::now() - shown;
  });
  // Before any counter is added: adding one allocates.
  allocations.Report(state);
  ReportBytes(state, bytes);
  state.counters["present_ns"] =
      benchmark::Counter(Seconds(presenting) * 1e9, benchmark::Counter::kAvgIterations);
  state.counters["line"] = static_cast<double>(state.range(0));
}

// A present with nothing changed: the front-end's fixed cost, the key read
// included.
void BM_TermPresentUnchanged(benchmark::State& state) {
  FreshMachine fresh;
  LiveDemo live;
  live.Present();
  ReportBytes(state, TimeAndCountBytes(state, live.file(), [&] { live.Present(); }));
}

// The first present after the front-end takes over the terminal, which
// clears it and draws every cell: a full redraw of the demo's screen.
void BM_TermFullRedraw(benchmark::State& state) {
  FreshMachine fresh;
  TypedLines lines(80);
  demo::PrepareWindows();
  for (int cycle = 0; cycle < kSettleCycles; ++cycle) demo::ShowLine(lines.Next());
  TerminalFile file;
  long bytes = 0;
  for (auto _ : state) {
    RedirectedTerminal redirected(file.Descriptor(), 1);
    UseMeasuredTerminalEnvironment();
    const std::unique_ptr<term::Terminal> terminal = term::Terminal::Start(CurrentDisplay());
    if (terminal == nullptr) {
      state.SkipWithError("the front-end did not start");
      break;
    }
    file.Empty();
    const auto start = Clock::now();
    static_cast<void>(CurrentMachine().ReadKey());
    state.SetIterationTime(Seconds(Clock::now() - start));
    bytes += file.Bytes();
    static_cast<void>(terminal->Finish());
    file.Empty();
  }
  ReportBytes(state, bytes);
}

constexpr int kPacedIterations = 12;

std::string PacedBenchName() {
  return "BM_TermPacedPutText/iterations:" + std::to_string(kPacedIterations) + "/real_time";
}

// A whole screen written on the paced display in real time while the
// front-end presents every frame. With `changing`, each run other letters
// than the last, so every frame has cells to send; without, the same screen
// each time, so no frame after the first run shows anything new: such
// frames are slept away together (a sleep each term::kMaxLead), the time is
// still the model's, but for the last run's frames that no wait follows, and
// the sleeps a run and the processor time show what such a frame costs. The frames fall in the
// vertical retrace, where no cell is written, so presenting must leave the
// model's pace.
template <bool changing>
void PacedPutText(benchmark::State& state) {
  FreshMachine fresh;
  TerminalFile file;
  RedirectedTerminal redirected(file.Descriptor(), 1);
  UseMeasuredTerminalEnvironment();
  const std::unique_ptr<term::Terminal> terminal = term::Terminal::Start(CurrentDisplay());
  if (terminal == nullptr) {
    state.SkipWithError("the front-end did not start");
    return;
  }
  std::optional<term::LiveDisplay> live(std::in_place, *terminal, emu::Pace::Cga);
  std::string texts[2];
  for (int k = 0; k < 2000; ++k) {
    texts[0] += static_cast<char>('a' + k % 23);
    texts[1] += static_cast<char>((changing ? 'A' : 'a') + k % 23);
  }
  const double predicted = 2000 / emu::PacedCellsPerSecond(emu::kColorTiming);
  long bytes = 0;
  int run = 0;
  const long sleepsBefore = live->Pacer().Sleeps();
  for (auto _ : state) {
    PutText(1, 1, texts[run++ % 2], 0x1e);
    bytes += file.Bytes();
    file.Empty();
  }
  const long sleeps = live->Pacer().Sleeps() - sleepsBefore;
  live.reset();
  static_cast<void>(terminal->Finish());
  state.counters["predicted_ns"] = predicted * 1e9;
  state.counters["bytes"] =
      benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kAvgIterations);
  state.counters["sleeps"] =
      benchmark::Counter(static_cast<double>(sleeps), benchmark::Counter::kAvgIterations);
}

void BM_TermPacedPutText(benchmark::State& state) { PacedPutText<true>(state); }
void BM_TermPacedUnchanged(benchmark::State& state) { PacedPutText<false>(state); }

#define POPWIN_LINE_LENGTHS \
  Arg(10)->Arg(20)->Arg(40)->Arg(60)->Arg(80)->Arg(100)->Arg(128)->Arg(160)->Arg(200)->Arg(255)

BENCHMARK(BM_TermCycle)->UseManualTime()->POPWIN_LINE_LENGTHS;
BENCHMARK(BM_TermPresentUnchanged)->UseManualTime();
BENCHMARK(BM_TermFullRedraw)->UseManualTime();
BENCHMARK(BM_TermPacedPutText)
    ->Iterations(kPacedIterations)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TermPacedUnchanged)
    ->Iterations(kPacedIterations)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

void AddTermGoals() {
  for (const char* length : {"80", "255"}) {
    const std::string popwin = std::string("BM_TermCycle/") + length + "/manual_time";
    const std::string peer = std::string("BM_PeerTermCycle/") + length + "/manual_time";
    AddGoal(Goal{std::string("demo cycle ") + length + " on the terminal vs peer",
                 Measure{popwin, ""}, Measure{peer, ""}, 0, 0.2, "ns"});
    AddGoal(Goal{std::string("bytes a cycle ") + length + " vs peer", Measure{popwin, "bytes"},
                 Measure{peer, "bytes"}, 0, 1, "bytes"});
  }
  AddGoal(Goal{"front-end cycle 255 allocations", Measure{"BM_TermCycle/255/manual_time", "allocs"},
               Measure{}, 0, 1, "allocations"});
  AddGoal(Goal{"full redraw vs peer", Measure{"BM_TermFullRedraw/manual_time", ""},
               Measure{"BM_PeerFullRedraw/manual_time", ""}, 0, 0.2, "ns"});
  AddGoal(Goal{"bytes of a full redraw vs peer", Measure{"BM_TermFullRedraw/manual_time", "bytes"},
               Measure{"BM_PeerFullRedraw/manual_time", "bytes"}, 0, 1, "bytes"});
  const std::string paced = PacedBenchName();
  AddGoal(Goal{"paced 2000 cells presented live vs model", Measure{paced, ""},
               Measure{paced, "predicted_ns"}, 0, 1.05, "ns"});
  AddGoal(Goal{"model vs paced 2000 cells presented live", Measure{paced, "predicted_ns"},
               Measure{paced, ""}, 0, 1.05, "ns"});
}

[[maybe_unused]] const bool kGoalsAdded = (AddTermGoals(), true);

}  // namespace

}  // namespace popwin::bench
