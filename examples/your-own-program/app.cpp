// Two windows, and what you type goes into the second until Enter: live in a
// terminal, headless otherwise (keys from standard input, the screen printed).
#include <popwin/screen.hpp>
#include <popwin/term.hpp>
#include <popwin/window.hpp>

using namespace popwin;

void App() {
  InitWindowTable();
  OpenWindow(3, 6, 8, 44, 0x1F, FrameDouble, ShadowLowerRight, Explode);  // white on blue
  TitleWindow(TitleTopCenter, " Your own program ");
  WindowPrint(1, 14, "Pop-up windows on a PC text screen, live in your terminal.", 0);
  OpenWindow(9, 30, 8, 40, 0x4F, FrameSingle, ShadowLowerRight, Explode);  // white on red
  TitleWindow(TitleBottomRight, " Enter ends ");
  WindowPrint(2, 0, "Type here: ", 1);  // colour 0: the window's own
  // Each key is a word to compare with the key names; NoKey once the keys
  // run out (the end of the input, headless).
  for (std::uint16_t key = ReadKey(); key != KeyEnter && key != NoKey; key = ReadKey()) {
    const char typed = static_cast<char>(KeyChar(key));
    if (KeyChar(key) >= ' ') WindowPrint(2, 14, Text(&typed, 1), 1);  // yellow
  }
}

int main() { return term::RunProgram(App); }  // live at the adapter's pace
