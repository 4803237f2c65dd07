#include "term/mouse.hpp"

#include <curses.h>

#include <algorithm>
#include <array>
#include <cstddef>

namespace popwin::term {

namespace {

// Enough for the presses and releases of several quick clicks; a run of
// moves takes one place.
constexpr std::size_t kQueueLength = 32;

// What the curses library is asked for, so that it switches the terminal's
// mouse mode on (the mode is the description's): the left button, its moves
// and the wheel. It decodes none of the reports; they are read here.
constexpr mmask_t kReportedEvents =
    BUTTON1_PRESSED | BUTTON1_RELEASED | REPORT_MOUSE_POSITION | BUTTON4_PRESSED | BUTTON5_PRESSED;

// What leaves the mouse mode of the curses library's default when the
// description names none of its own.
constexpr const char* kPlainMouseOff = "\033[?1000l";

struct MouseState {
  bool wanted = false;
  bool active = false;
  MouseReportReader reports;
  std::array<MouseEvent, kQueueLength> queue{};
  std::size_t first = 0;
  std::size_t count = 0;
};

MouseState mouse;

MouseEvent& QueuedAt(std::size_t position) {
  return mouse.queue[(mouse.first + position) % kQueueLength];
}

void Queue(const MouseEvent& event) {
  // Only where the button was last matters between a press and a release,
  // so a run of moves is one move, however slowly the events are taken.
  if (event.action == MouseEvent::Action::Move && mouse.count > 0) {
    MouseEvent& last = QueuedAt(mouse.count - 1);
    if (last.action == MouseEvent::Action::Move) {
      last = event;
      return;
    }
  }
  // A full queue has lost its reader's attention: the oldest event goes.
  if (mouse.count == kQueueLength) {
    mouse.first = (mouse.first + 1) % kQueueLength;
    --mouse.count;
  }
  QueuedAt(mouse.count) = event;
  ++mouse.count;
}

}  // namespace

void WantMouse() { mouse.wanted = true; }

std::optional<MouseEvent> TakeMouseEvent() {
  if (mouse.count == 0) return std::nullopt;
  const MouseEvent event = QueuedAt(0);
  mouse.first = (mouse.first + 1) % kQueueLength;
  --mouse.count;
  return event;
}

void ForgetMouseEvents() {
  mouse.first = 0;
  mouse.count = 0;
}

void StartMouse() {
  ForgetMouseEvents();
  mouse.reports.Reset();
  mouse.active = false;
  if (mouse.wanted) {
    mouseinterval(0);
    mouse.active = mousemask(kReportedEvents, nullptr) != 0;
  }
  // The library keeps the mouse's prefix in its key table, disabled there
  // while the mode is off and enabled again as it is switched on: back in
  // the table first, then out of it for good, so that no switching brings
  // it back.
  keyok(KEY_MOUSE, TRUE);
  define_key(nullptr, KEY_MOUSE);
}

std::string MouseRestoreBytes() {
  if (!mouse.active) return {};
  // XM is the description's own sequence that switches the mouse mode on
  // (1) and off (0), which the curses library itself sends.
  char name[] = "XM";
  const char* mode = tigetstr(name);
  if (mode == nullptr || mode == reinterpret_cast<char*>(-1)) return kPlainMouseOff;
  const char* off = tiparm(mode, 0);
  return off != nullptr ? std::string(off) : std::string(kPlainMouseOff);
}

bool IntroducesMouseReport(int kind, wint_t code) {
  return kind == OK && (code == L'<' || code == L'M');
}

std::optional<emu::Key> ReadMouseReport(wint_t introducer) {
  mouse.reports.Begin(introducer == L'<' ? MouseReportReader::Form::Sgr
                                         : MouseReportReader::Form::X10);
  return ReadOnInMouseReport();
}

std::optional<emu::Key> ReadOnInMouseReport() {
  while (mouse.reports.Underway()) {
    // Bytes, not characters: the X10 form's values above 95 are bytes
    // above 127 that are no UTF-8.
    const int input = getch();
    if (input == ERR) return std::nullopt;
    const MouseReportStep step = mouse.reports.Feed(input);
    if (step.kind == MouseReportStep::Kind::Cut) {
      ungetch(input);
      return std::nullopt;
    }
    if (step.kind == MouseReportStep::Kind::Ended) {
      if (!mouse.active || !step.event) return std::nullopt;
      Queue(*step.event);
      return emu::Key::Pressed(kMouseKeyWord);
    }
  }
  return std::nullopt;
}

bool MouseReportUnderway() { return mouse.reports.Underway(); }

emu::PointerSource MousePointer() {
  const auto take = [](void*, emu::PointerEvent& pointer) {
    const std::optional<MouseEvent> event = TakeMouseEvent();
    if (!event) return false;
    using Action = emu::PointerEvent::Action;
    constexpr Action kActions[] = {Action::Press, Action::Move, Action::Release, Action::WheelUp,
                                   Action::WheelDown};
    pointer.action = kActions[static_cast<std::size_t>(event->action)];
    // Terminal cells beyond 16 bits are far off the screen either way.
    pointer.row = static_cast<std::int16_t>(std::min(event->row, 32767));
    pointer.col = static_cast<std::int16_t>(std::min(event->col, 32767));
    return true;
  };
  return emu::PointerSource{take, nullptr};
}

}  // namespace popwin::term
