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
// More than the curses library keeps between two reads.
constexpr std::size_t kRunLength = 16;

// The left button's press and release, never merged into a click, since a
// drag is a press at one cell and a release at another; and its moves, which
// terminals in button-event mode report while it is held.
// The wheel's turns come as presses of buttons 4 and 5.
constexpr mmask_t kReportedEvents =
    BUTTON1_PRESSED | BUTTON1_RELEASED | REPORT_MOUSE_POSITION | BUTTON4_PRESSED | BUTTON5_PRESSED;

// What leaves the mouse mode of the curses library's default when the
// description names none of its own.
constexpr const char* kPlainMouseOff = "\033[?1000l";

struct MouseState {
  bool wanted = false;
  bool active = false;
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

std::optional<MouseEvent> MouseEventOf(unsigned long buttonState, int y, int x) {
  MouseEvent event;
  event.row = y + 1;
  event.col = x + 1;
  // A press or release comes with the position bit set by some terminals;
  // what the button did wins over where it is.
  if ((buttonState & BUTTON1_PRESSED) != 0) {
    event.action = MouseEvent::Action::Press;
  } else if ((buttonState & BUTTON1_RELEASED) != 0) {
    event.action = MouseEvent::Action::Release;
  } else if ((buttonState & BUTTON4_PRESSED) != 0) {
    event.action = MouseEvent::Action::WheelUp;
  } else if ((buttonState & BUTTON5_PRESSED) != 0) {
    event.action = MouseEvent::Action::WheelDown;
  } else if ((buttonState & REPORT_MOUSE_POSITION) != 0) {
    event.action = MouseEvent::Action::Move;
  } else {
    return std::nullopt;
  }
  return event;
}

void StartMouse() {
  ForgetMouseEvents();
  mouse.active = false;
  if (!mouse.wanted) return;
  mouseinterval(0);
  mouse.active = mousemask(kReportedEvents, nullptr) != 0;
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

std::optional<emu::Key> KeyOfMouse() {
  // Reports that came in together are one KEY_MOUSE, and getmouse gives
  // their events newest first, until none is left: all of them are read,
  // then queued oldest first, so that a release is never taken for what
  // came before it.
  std::array<MouseEvent, kRunLength> run{};
  std::size_t count = 0;
  MEVENT event{};
  while (getmouse(&event) == OK) {
    const std::optional<MouseEvent> decoded = MouseEventOf(event.bstate, event.y, event.x);
    if (decoded && count < run.size()) run[count++] = *decoded;
  }
  if (!mouse.active || count == 0) return std::nullopt;
  while (count > 0) Queue(run[--count]);
  return emu::Key::Pressed(kMouseKeyWord);
}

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
