// The standard peer beside popwin: the same window stack and the same demo
// cycle on the curses library and its panel library, in memory (composed by
// update_panels) and sent to a terminal opened on a file (doupdate), with
// the bytes it sends.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/peer.hpp"
#include "bench/setup.hpp"
#include "bench/summary.hpp"
#include "bench/terminal_file.hpp"
#include "demo/demo.hpp"

namespace popwin::bench {

namespace {

constexpr int kSettleCycles = 40;

// The peer's terminal for the lifetime of the object, with the demo's
// windows open and run for a while, so every window already scrolls.
class PeerDemo {
 public:
  explicit PeerDemo(TypedLines& lines) {
    peer::OpenTerminal(file_.File());
    peer::PrepareDemo();
    for (int cycle = 0; cycle < kSettleCycles; ++cycle) peer::ShowLine(lines.Next());
    peer::Compose();
    peer::Send();
    file_.Empty();
  }
  ~PeerDemo() { peer::CloseTerminal(); }
  PeerDemo(const PeerDemo&) = delete;
  PeerDemo& operator=(const PeerDemo&) = delete;

  TerminalFile& file() { return file_; }

 private:
  TerminalFile file_;
};

// Whether the peer shows what popwin shows after the same cycles: the
// comparison is only fair for the same change on the screen.
bool PeerMatchesPopwin(int length, int cycles) {
  FreshMachine fresh;
  demo::PrepareWindows();
  TypedLines popwinLines(length);
  for (int cycle = 0; cycle < cycles; ++cycle) demo::ShowLine(popwinLines.Next());
  TerminalFile file;
  peer::OpenTerminal(file.File());
  peer::PrepareDemo();
  TypedLines peerLines(length);
  for (int cycle = 0; cycle < cycles; ++cycle) peer::ShowLine(peerLines.Next());
  peer::Compose();
  const int differing = peer::CellsDifferingFrom(fresh.machine());
  peer::CloseTerminal();
  return differing == 0;
}

void BM_PeerOpenTitleRemove(benchmark::State& state) {
  TerminalFile file;
  peer::OpenTerminal(file.File());
  for (auto _ : state) {
    peer::OpenWindow(10, 30, 5, 20, 0x1F, 1, "[ Bench ]");
    peer::Compose();
    peer::RemoveWindow();
    peer::Compose();
  }
  peer::CloseTerminal();
}

// The twelve outputs composed in memory: the peer's counterpart of
// BM_DemoCycle.
void BM_PeerCycle(benchmark::State& state) {
  const auto length = static_cast<int>(state.range(0));
  if (!PeerMatchesPopwin(length, kSettleCycles + 3)) {
    state.SkipWithError("the peer's screen differs from popwin's");
    return;
  }
  TypedLines lines(length);
  PeerDemo demo(lines);
  for (auto _ : state) {
    peer::ShowLine(lines.Next());
    peer::Compose();
  }
  state.counters["line"] = static_cast<double>(state.range(0));
}

// The same, sent to the terminal: the bytes are what doupdate writes for one
// cycle's change.
void BM_PeerTermCycle(benchmark::State& state) {
  TypedLines lines(static_cast<int>(state.range(0)));
  PeerDemo demo(lines);
  ReportBytes(state, TimeAndCountBytes(state, demo.file(), [&] {
                peer::ShowLine(lines.Next());
                peer::Compose();
                peer::Send();
              }));
  state.counters["line"] = static_cast<double>(state.range(0));
}

// Every cell of the demo's screen sent again, as after a resize.
void BM_PeerFullRedraw(benchmark::State& state) {
  TypedLines lines(80);
  PeerDemo demo(lines);
  ReportBytes(state, TimeAndCountBytes(state, demo.file(), [] {
                peer::ForgetShown();
                peer::Send();
              }));
}

#define POPWIN_LINE_LENGTHS \
  Arg(10)->Arg(20)->Arg(40)->Arg(60)->Arg(80)->Arg(100)->Arg(128)->Arg(160)->Arg(200)->Arg(255)

BENCHMARK(BM_PeerOpenTitleRemove);
BENCHMARK(BM_PeerCycle)->POPWIN_LINE_LENGTHS;
BENCHMARK(BM_PeerTermCycle)->UseManualTime()->POPWIN_LINE_LENGTHS;
BENCHMARK(BM_PeerFullRedraw)->UseManualTime();

// At least five times faster than the peer: popwin / peer at most 0.2; the
// longest cycle, where the peer's cost per character is highest, ten times.
void AddPeerGoals() {
  AddGoal(Goal{"open+title+remove vs peer", Measure{"BM_OpenTitleRemove/0", ""},
               Measure{"BM_PeerOpenTitleRemove", ""}, 0, 0.2, "ns"});
  AddGoal(Goal{"demo cycle 255 vs peer, in memory", Measure{"BM_DemoCycle/255", ""},
               Measure{"BM_PeerCycle/255", ""}, 0, 0.1, "ns"});
  AddGoal(Goal{"demo cycle 80 vs peer, in memory", Measure{"BM_DemoCycle/80", ""},
               Measure{"BM_PeerCycle/80", ""}, 0, 0.2, "ns"});
}

[[maybe_unused]] const bool kGoalsAdded = (AddPeerGoals(), true);

}  // namespace

}  // namespace popwin::bench
