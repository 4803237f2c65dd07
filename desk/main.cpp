// popwin-desk: windows to raise, move, hide, show and retitle by keys and
// mouse, live in the terminal or headless. Live, the display is paced as
// the PC's was, so a window is seen moving; POPWIN_PACE (off, adapter, cga,
// mono) sets another pace. A headless run is never paced and has no mouse.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "desk/desk.hpp"
#include "popwin/term.hpp"
#include "term/mouse.hpp"

namespace {

constexpr int kUsageStatus = 2;

constexpr std::string_view kUsage = "usage: popwin-desk [--help | --version]\n";

constexpr std::string_view kHelp =
    "Opens four windows on an emulated PC text screen to try the window operations\n"
    "on. Tab raises the next window and Shift-Tab lowers the current one; the arrows\n"
    "move it; H hides it and S shows the window hidden last; T gives it a title;\n"
    "M or F10 opens a menu of these; Q or Escape asks before quitting, Ctrl-C quits\n"
    "at once. A click raises the window under the mouse, and dragging a window's\n"
    "top frame line moves it. In a terminal it runs live at the display adapter's\n"
    "pace; otherwise headless: keys are read from standard input and the final\n"
    "screen is written to standard output as text.\n"
    "  --help     print this help\n"
    "  --version  print the version\n"
    "Environment: POPWIN_PACE=off|adapter|cga|mono sets the live pace (default\n"
    "adapter); NO_COLOR shows it without colours; COLORTERM=truecolor asks for\n"
    "24-bit colour.\n"
    "Status: 0 on quitting or at the end of input, 2 for a bad argument or\n"
    "POPWIN_PACE, 128 plus the signal that ended the run.\n";

void Print(std::FILE* to, std::string_view text) { std::fwrite(text.data(), 1, text.size(), to); }

std::optional<popwin::desk::Pointer> TakePointer() {
  const std::optional<popwin::term::MouseEvent> event = popwin::term::TakeMouseEvent();
  if (!event) return std::nullopt;
  popwin::desk::Pointer pointer;
  switch (event->action) {
    case popwin::term::MouseEvent::Action::Press:
      pointer.action = popwin::desk::Pointer::Action::Press;
      break;
    case popwin::term::MouseEvent::Action::Move:
      pointer.action = popwin::desk::Pointer::Action::Move;
      break;
    case popwin::term::MouseEvent::Action::Release:
      pointer.action = popwin::desk::Pointer::Action::Release;
      break;
  }
  // Terminal cells beyond 16 bits are far off the screen either way.
  pointer.row = static_cast<std::int16_t>(std::min(event->row, 32767));
  pointer.col = static_cast<std::int16_t>(std::min(event->col, 32767));
  return pointer;
}

void RunDeskWithMouse() {
  popwin::desk::RunDesk(popwin::desk::PointerSource{popwin::term::kMouseKeyWord, TakePointer,
                                                    popwin::term::ForgetMouseEvents});
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) {
    const std::string_view argument = argv[1];
    if (argc == 2 && (argument == "--help" || argument == "-h")) {
      Print(stdout, kUsage);
      Print(stdout, kHelp);
      return 0;
    }
    if (argc == 2 && argument == "--version") {
      std::printf("popwin-desk %s\n", std::string(popwin::term::Version()).c_str());
      return 0;
    }
    const bool knownFirst = argument == "--help" || argument == "-h" || argument == "--version";
    const std::string_view unknown = knownFirst ? std::string_view(argv[2]) : argument;
    std::fprintf(stderr, "popwin-desk: unknown argument %s\n",
                 std::string(unknown.substr(0, 200)).c_str());
    Print(stderr, kUsage);
    return kUsageStatus;
  }
  popwin::emu::Pace pace = popwin::emu::Pace::Adapter;
  if (const char* chosen = std::getenv("POPWIN_PACE"); chosen != nullptr && chosen[0] != '\0') {
    const std::optional<popwin::emu::Pace> named = popwin::term::PaceNamed(chosen);
    if (!named) {
      std::fprintf(stderr, "popwin-desk: POPWIN_PACE must be %s, not %s\n",
                   std::string(popwin::term::kPaceNames).c_str(), chosen);
      return kUsageStatus;
    }
    pace = *named;
  }
  popwin::term::WantMouse();
  return popwin::term::RunProgram(RunDeskWithMouse, pace);
}
