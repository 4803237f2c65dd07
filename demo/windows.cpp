#include <array>
#include <cstdint>

#include "demo/demo.hpp"
#include "popwin/window.hpp"

namespace popwin::demo {

namespace {

struct DemoWindow {
  std::int16_t row, col, height, width, attr, frameStyle, shadowMode, explode;
  Text title;
};

constexpr std::array<DemoWindow, 4> kWindows = {{
    {2, 2, 5, 20, 0x20, 1, 0, 0, "[ Window 1 ]"},
    {3, 25, 10, 30, 0x30, 2, 0, 0, "[ Window 2 ]"},
    {8, 60, 14, 12, 0x40, 3, 0, 0, " Window 3 "},
    {17, 2, 4, 57, 0x50, 4, 0, 0, "[ Window 4 ]"},
}};

struct Output {
  std::int16_t win, colour, stayOnLine;
};

// Each window three times: own colours with an advance, then two foreground
// colours back to back with one advance after the pair.
constexpr std::array<Output, 12> kOutputs = {{
    {1, 0, 0},
    {2, 0, 0},
    {3, 0, 0},
    {4, 0, 0},
    {2, 4, 1},
    {1, 3, 1},
    {3, 5, 1},
    {4, 2, 1},
    {2, 3, 0},
    {1, 4, 0},
    {3, 2, 0},
    {4, 9, 0},
}};

}  // namespace

void PrepareWindows() {
  InitWindowTable();
  for (const DemoWindow& w : kWindows) {
    OpenWindow(w.row, w.col, w.height, w.width, w.attr, w.frameStyle, w.shadowMode, w.explode);
    TitleWindow(TitleTopCenter, w.title);
  }
}

void ShowLine(const Text& inputLine) {
  for (const Output& output : kOutputs) {
    // WindowPrint may write the window number back; a copy of its own keeps
    // the table of calls as it is.
    std::int16_t win = output.win;
    WindowPrint(win, output.colour, inputLine, output.stayOnLine);
  }
}

}  // namespace popwin::demo
