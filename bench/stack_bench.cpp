// Raising, moving, hiding and showing windows beside the panel library doing
// the same to the same stack: ten framed and titled 20 x 10 windows with a
// line of text, composed by update_panels. Before either is timed,
// the two composed screens are compared cell by cell, glyph and colours.
#include <benchmark/benchmark.h>
#include <curses.h>
#include <panel.h>

#include <array>
#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "bench/alloc_count.hpp"
#include "bench/peer.hpp"
#include "bench/setup.hpp"
#include "bench/summary.hpp"
#include "bench/terminal_file.hpp"
#include "popwin/screen/cp437.hpp"
#include "popwin/window.hpp"
#include "term/palette.hpp"

namespace popwin::bench {

namespace {

constexpr int kWindows = 10;
constexpr int kHeight = 10;
constexpr int kWidth = 20;
constexpr int kMiddle = 5;

struct Place {
  int row, col;
  std::uint8_t attr;
};

// Each window two rows down and six columns right of the one below it, so
// that every window overlaps the next few.
Place PlaceOf(int k) {
  constexpr std::array<std::uint8_t, 4> kAttrs = {0x1F, 0x2F, 0x4F, 0x3F};
  return Place{2 + k, 3 + 6 * k, kAttrs[static_cast<std::size_t>(k) % kAttrs.size()]};
}

std::string TitleOf(int k) {
  std::string title = " window ";
  title += std::to_string(k + 1);
  title += ' ';
  return title;
}
constexpr const char* kText = "Some text in the window, over two lines.";

void OpenPopwinStack() {
  for (int k = 0; k < kWindows; ++k) {
    const Place place = PlaceOf(k);
    OpenWindow(static_cast<std::int16_t>(place.row), static_cast<std::int16_t>(place.col), kHeight,
               kWidth, place.attr, FrameSingle, ShadowNone, DrawAtOnce);
    TitleWindow(TitleTopCenter, TitleOf(k));
    WindowPrint(0, 0, kText, 0);
  }
}

// The same stack on the panel library, each window as the standard peer of
// bench/peer.cpp builds one: a framed window with its title, and its
// interior a window of its own on a panel above it, so that it scrolls
// alone. A window's two panels are raised, moved, hidden and shown together.
// With `interiors` false, for comparison, each window is one panel with its
// text in the framed window itself.
class PeerStack {
 public:
  explicit PeerStack(bool interiors = true) : interiors_(interiors) {
    peer::OpenTerminal(file_.File());
    depth_ = term::DepthFor(COLORS, false);
    for (int k = 0; k < kWindows; ++k) {
      const Place place = PlaceOf(k);
      WINDOW* frameWindow = newwin(kHeight, kWidth, place.row - 1, place.col - 1);
      const cchar_t blank = Glyph(' ', place.attr);
      wbkgrnd(frameWindow, &blank);
      constexpr std::array<std::uint8_t, 8> kSingle = {0xDA, 0xC4, 0xBF, 0xB3,
                                                       0xB3, 0xC0, 0xC4, 0xD9};
      std::array<cchar_t, 8> frame{};
      for (std::size_t part = 0; part < frame.size(); ++part) {
        frame[part] = Glyph(kSingle[part], place.attr);
      }
      wborder_set(frameWindow, &frame[3], &frame[4], &frame[1], &frame[6], &frame[0], &frame[2],
                  &frame[5], &frame[7]);
      int pair = PairOf(place.attr);
      wattr_set(frameWindow, A_NORMAL, 0, &pair);
      const std::string title = TitleOf(k);
      const int centre = ((place.col + place.col + kWidth - 1) & 0xFF) >> 1;
      const int titleCol = centre - static_cast<int>(title.size() >> 1);
      mvwaddnstr(frameWindow, 0, titleCol - place.col, title.c_str(),
                 static_cast<int>(title.size()));
      if (!interiors_) {
        mvwaddstr(frameWindow, 1, 1, "Some text in the");
        mvwaddstr(frameWindow, 2, 1, "window, over two");
        mvwaddstr(frameWindow, 3, 1, "lines.");
        windows_.push_back(Window{frameWindow, nullptr, new_panel(frameWindow), nullptr});
        continue;
      }
      WINDOW* interior = newwin(kHeight - 2, kWidth - 2, place.row, place.col);
      wbkgrnd(interior, &blank);
      wattr_set(interior, A_NORMAL, 0, &pair);
      mvwaddstr(interior, 0, 0, "Some text in the");
      mvwaddstr(interior, 1, 0, "window, over two");
      mvwaddstr(interior, 2, 0, "lines.");
      windows_.push_back(
          Window{frameWindow, interior, new_panel(frameWindow), new_panel(interior)});
    }
    update_panels();
  }
  ~PeerStack() {
    for (const Window& window : windows_) {
      if (window.interiorPanel != nullptr) del_panel(window.interiorPanel);
      del_panel(window.framePanel);
      if (window.interior != nullptr) delwin(window.interior);
      delwin(window.frame);
    }
    peer::CloseTerminal();
  }
  PeerStack(const PeerStack&) = delete;
  PeerStack& operator=(const PeerStack&) = delete;

  // The window whose frame panel is at `depth` from the bottom, counting
  // windows, 1 the bottom one, and its interior's panel (null for none).
  [[nodiscard]] std::pair<PANEL*, PANEL*> AtDepth(int depth) const {
    const auto next = [this](PANEL* panel) {
      return interiors_ ? panel_above(panel_above(panel)) : panel_above(panel);
    };
    PANEL* framePanel = panel_above(nullptr);
    for (int k = 1; k < depth; ++k) framePanel = next(framePanel);
    return {framePanel, interiors_ ? panel_above(framePanel) : nullptr};
  }
  void Raise(int depth) const {
    const auto [framePanel, interiorPanel] = AtDepth(depth);
    top_panel(framePanel);
    if (interiorPanel != nullptr) top_panel(interiorPanel);
  }
  void Move(int depth, int row, int col) const {
    const auto [framePanel, interiorPanel] = AtDepth(depth);
    move_panel(framePanel, row - 1, col - 1);
    if (interiorPanel != nullptr) move_panel(interiorPanel, row, col);
  }
  static void Hide(std::pair<PANEL*, PANEL*> panels) {
    if (panels.second != nullptr) hide_panel(panels.second);
    hide_panel(panels.first);
  }
  static void Show(std::pair<PANEL*, PANEL*> panels) {
    show_panel(panels.first);
    if (panels.second != nullptr) show_panel(panels.second);
  }

 private:
  [[nodiscard]] int PairOf(std::uint8_t attr) const {
    const term::CellStyle style = term::StyleOf(attr, emu::kMode80Color, depth_);
    const int pair = alloc_pair(style.foreground, style.background);
    return pair < 0 ? 0 : pair;
  }

  [[nodiscard]] cchar_t Glyph(std::uint8_t code, std::uint8_t attr) const {
    const wchar_t glyph[] = {static_cast<wchar_t>(Cp437Glyph(code)), L'\0'};
    const int pair = PairOf(attr);
    cchar_t cell;
    setcchar(&cell, glyph, A_NORMAL, 0, &pair);
    return cell;
  }

  struct Window {
    WINDOW* frame;
    WINDOW* interior;
    PANEL* framePanel;
    PANEL* interiorPanel;
  };

  bool interiors_;
  TerminalFile file_;
  term::ColourDepth depth_ = term::ColourDepth::Monochrome;
  std::vector<Window> windows_;
};

// Whether both show the same screen after the same change: the comparison
// is only fair for the same work.
template <class PopwinChange, class PeerChange>
bool SameScreens(bool interiors, PopwinChange&& popwinChange, PeerChange&& peerChange) {
  FreshMachine fresh;
  OpenPopwinStack();
  popwinChange();
  const PeerStack peer(interiors);
  peerChange(peer);
  update_panels();
  return peer::CellsDifferingFrom(fresh.machine()) == 0;
}

// The peer's benchmarks take the panels a window has: 2 as bench/peer.cpp
// builds it, 1 for comparison.
[[nodiscard]] bool Interiors(const benchmark::State& state) { return state.range(0) == 2; }

[[nodiscard]] double Since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_StackRaiseBottom(benchmark::State& state) {
  FreshMachine fresh;
  OpenPopwinStack();
  const AllocationCounter allocations;
  for (auto _ : state) RaiseWindow(1);
  allocations.Report(state);
}

void BM_PeerStackRaiseBottom(benchmark::State& state) {
  if (!SameScreens(
          Interiors(state), [] { RaiseWindow(1); }, [](const PeerStack& peer) { peer.Raise(1); })) {
    state.SkipWithError("the peer's screen differs from popwin's");
    return;
  }
  const PeerStack peer(Interiors(state));
  for (auto _ : state) {
    peer.Raise(1);
    update_panels();
  }
}

// One cell right, then one cell back left, in turn.
void BM_StackMoveTop(benchmark::State& state) {
  FreshMachine fresh;
  OpenPopwinStack();
  const Place top = PlaceOf(kWindows - 1);
  int step = 0;
  const AllocationCounter allocations;
  for (auto _ : state) {
    MoveWindow(kWindows, static_cast<std::int16_t>(top.row),
               static_cast<std::int16_t>(top.col + (++step & 1)));
  }
  allocations.Report(state);
}

void BM_PeerStackMoveTop(benchmark::State& state) {
  const Place top = PlaceOf(kWindows - 1);
  if (!SameScreens(
          Interiors(state),
          [&] {
            MoveWindow(kWindows, static_cast<std::int16_t>(top.row),
                       static_cast<std::int16_t>(top.col + 1));
          },
          [&](const PeerStack& peer) { peer.Move(kWindows, top.row, top.col + 1); })) {
    state.SkipWithError("the peer's screen differs from popwin's");
    return;
  }
  const PeerStack peer(Interiors(state));
  int step = 0;
  for (auto _ : state) {
    peer.Move(kWindows, top.row, top.col + (++step & 1));
    update_panels();
  }
}

// The hide alone is timed; the show that follows it is not, and the other
// way round below. The panel library shows a panel on top of the others,
// so its middle panel is another one each time; popwin's comes back at its
// own depth, which is more work.
void BM_StackHideMiddle(benchmark::State& state) {
  FreshMachine fresh;
  OpenPopwinStack();
  const AllocationCounter allocations;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    HideWindow(kMiddle);
    state.SetIterationTime(Since(start));
    ShowWindow(kMiddle);
  }
  allocations.Report(state);
}

void BM_PeerStackHideMiddle(benchmark::State& state) {
  if (!SameScreens(
          Interiors(state), [] { HideWindow(kMiddle); },
          [](const PeerStack& peer) { PeerStack::Hide(peer.AtDepth(kMiddle)); })) {
    state.SkipWithError("the peer's screen differs from popwin's");
    return;
  }
  const PeerStack peer(Interiors(state));
  for (auto _ : state) {
    const auto middle = peer.AtDepth(kMiddle);
    const auto start = std::chrono::steady_clock::now();
    PeerStack::Hide(middle);
    update_panels();
    state.SetIterationTime(Since(start));
    PeerStack::Show(middle);
    update_panels();
  }
}

void BM_StackShowMiddle(benchmark::State& state) {
  FreshMachine fresh;
  OpenPopwinStack();
  const AllocationCounter allocations;
  for (auto _ : state) {
    HideWindow(kMiddle);
    const auto start = std::chrono::steady_clock::now();
    ShowWindow(kMiddle);
    state.SetIterationTime(Since(start));
  }
  allocations.Report(state);
}

void BM_PeerStackShowMiddle(benchmark::State& state) {
  const PeerStack peer(Interiors(state));
  for (auto _ : state) {
    const auto middle = peer.AtDepth(kMiddle);
    PeerStack::Hide(middle);
    update_panels();
    const auto start = std::chrono::steady_clock::now();
    PeerStack::Show(middle);
    update_panels();
    state.SetIterationTime(Since(start));
  }
}

BENCHMARK(BM_StackRaiseBottom);
BENCHMARK(BM_PeerStackRaiseBottom)->Arg(2)->Arg(1);
BENCHMARK(BM_StackMoveTop);
BENCHMARK(BM_PeerStackMoveTop)->Arg(2)->Arg(1);
BENCHMARK(BM_StackHideMiddle)->UseManualTime();
BENCHMARK(BM_PeerStackHideMiddle)->UseManualTime()->Arg(2)->Arg(1);
BENCHMARK(BM_StackShowMiddle)->UseManualTime();
BENCHMARK(BM_PeerStackShowMiddle)->UseManualTime()->Arg(2)->Arg(1);

// At least five times faster than the peer: popwin / peer at most 0.2.
void AddStackGoals() {
  AddGoal(Goal{"raise the bottom of 10 vs peer", Measure{"BM_StackRaiseBottom", ""},
               Measure{"BM_PeerStackRaiseBottom/2", ""}, 0, 0.2, "ns"});
  AddGoal(Goal{"move the top one cell vs peer", Measure{"BM_StackMoveTop", ""},
               Measure{"BM_PeerStackMoveTop/2", ""}, 0, 0.2, "ns"});
  AddGoal(Goal{"hide a middle one vs peer", Measure{"BM_StackHideMiddle/manual_time", ""},
               Measure{"BM_PeerStackHideMiddle/2/manual_time", ""}, 0, 0.2, "ns"});
  AddGoal(Goal{"show a middle one vs peer", Measure{"BM_StackShowMiddle/manual_time", ""},
               Measure{"BM_PeerStackShowMiddle/2/manual_time", ""}, 0, 0.2, "ns"});
  for (const char* name : {"BM_StackRaiseBottom", "BM_StackMoveTop",
                           "BM_StackHideMiddle/manual_time", "BM_StackShowMiddle/manual_time"}) {
    AddGoal(Goal{std::string(name).substr(3) + " allocations", Measure{name, "allocs"}, Measure{},
                 0, 1, "allocations"});
  }
}

[[maybe_unused]] const bool kGoalsAdded = (AddStackGoals(), true);

}  // namespace

}  // namespace popwin::bench
