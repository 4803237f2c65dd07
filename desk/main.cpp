// popwin-desk: windows to raise, move, hide, show, retitle and dress by
// keys and mouse, with a menu bar, dialogs and a help viewer, live in the
// terminal or headless. Live, the display is paced as
// the PC's was, so a window is seen moving; POPWIN_PACE (off, adapter, cga,
// mono) sets another pace. A headless run is never paced and has no mouse.
#include <algorithm>
#include <optional>
#include <string_view>

#include "desk/desk.hpp"
#include "popwin/screen/display.hpp"
#include "popwin/term.hpp"
#include "term/mouse.hpp"
#include "term/program_setup.hpp"

namespace {

constexpr std::string_view kHelp =
    "Opens four windows on an emulated PC text screen to try the window operations\n"
    "on. Tab raises the next window and Shift-Tab lowers the current one; the arrows\n"
    "move it; H hides it and S shows the window hidden last; T gives it a title and\n"
    "P its colour, frame and shadow; M or F10 opens the menu bar, Alt+W and Alt+H\n"
    "its menus; F1 shows the keys; Q, Escape or Alt+X asks before quitting, Ctrl-C\n"
    "quits at once. A click raises the window under the mouse, dragging a window's\n"
    "top frame line moves it, and the menus and dialogs take clicks and the wheel.\n"
    "In a terminal it runs live at the display adapter's pace; otherwise headless:\n"
    "keys are read from standard input and the final screen is written to standard\n"
    "output as text.\n"
    "  --help     print this help\n"
    "  --version  print the version\n"
    "Environment: POPWIN_PACE=off|adapter|cga|mono sets the live pace (default\n"
    "adapter); NO_COLOR shows it without colours; COLORTERM=truecolor asks for\n"
    "24-bit colour.\n"
    "Status: 0 on quitting or at the end of input, 2 for a bad argument or\n"
    "POPWIN_PACE, 1 when standard input cannot be read or the final screen cannot\n"
    "be written, 128 plus the signal that ended the run.\n";

std::optional<popwin::desk::Pointer> TakePointer() {
  std::optional<popwin::term::MouseEvent> event = popwin::term::TakeMouseEvent();
  // The desk itself has no use for the wheel, which only its pop-ups scroll
  // by.
  while (event && (event->action == popwin::term::MouseEvent::Action::WheelUp ||
                   event->action == popwin::term::MouseEvent::Action::WheelDown)) {
    event = popwin::term::TakeMouseEvent();
  }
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
    case popwin::term::MouseEvent::Action::WheelUp:
    case popwin::term::MouseEvent::Action::WheelDown:
      pointer.action = popwin::desk::Pointer::Action::Release;
      break;
  }
  // Terminal cells beyond 16 bits are far off the screen either way.
  pointer.row = static_cast<std::int16_t>(std::min(event->row, 32767));
  pointer.col = static_cast<std::int16_t>(std::min(event->col, 32767));
  return pointer;
}

// The pop-ups take the mouse from the machine's pointer while they run.
class MachinePointer {
 public:
  MachinePointer() { popwin::CurrentMachine().SetPointerSource(popwin::term::MousePointer()); }
  ~MachinePointer() { popwin::CurrentMachine().SetPointerSource({}); }
  MachinePointer(const MachinePointer&) = delete;
  MachinePointer& operator=(const MachinePointer&) = delete;
};

void RunDeskWithMouse() {
  const MachinePointer pointer;
  popwin::desk::RunDesk(popwin::desk::PointerSource{popwin::term::kMouseKeyWord, TakePointer,
                                                    popwin::term::ForgetMouseEvents});
}

}  // namespace

int main(int argc, char** argv) {
  const popwin::term::ProgramSetup setup =
      popwin::term::ReadProgramSetup(argc, argv, "popwin-desk", kHelp);
  if (setup.exitStatus) return *setup.exitStatus;
  popwin::term::WantMouse();
  return popwin::term::CloseStandardOutput(popwin::term::RunProgram(RunDeskWithMouse, setup.pace));
}
