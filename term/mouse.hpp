// The mouse of a live run, through the curses library's mouse support: the
// button presses, moves and releases it decodes, kept as plain events for a
// program to take, with a key word in the keyboard's stream to say that one
// is waiting.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "popwin/emu/keys.hpp"

namespace popwin::term {

// What the left button or the wheel did, at a cell of the terminal counted from 1, 1 at
// its top-left corner (where the emulated screen's row 1, column 1 is).
struct MouseEvent {
  enum class Action : std::uint8_t { Press, Move, Release, WheelUp, WheelDown };
  Action action = Action::Press;
  int row = 0;
  int col = 0;
};

// The word a key request gives when mouse events have come in: its scan code
// is one no PC key has and its character 0, so a reader of keys that knows
// nothing of the mouse (a pop-up, the console's line input) passes over it.
inline constexpr std::uint16_t kMouseKeyWord = KeyPointer;

// Asks for the mouse in the live runs that start from now on: the left
// button's presses and releases, and its moves while held where the
// terminal reports them. Without this call no run asks for the mouse, and a
// headless run never has one.
void WantMouse();

// The oldest mouse event not yet taken, if any.
[[nodiscard]] std::optional<MouseEvent> TakeMouseEvent();

// Drops the mouse events not yet taken: those that came while a reader that
// passes over them (a pop-up) had the keyboard.
void ForgetMouseEvents();

// What the curses library's event means for the left button, from its
// button state bits and 0-based cell: a press, a release, a move (any
// report of the position), a turn of the wheel; nothing for the other
// buttons.
[[nodiscard]] std::optional<MouseEvent> MouseEventOf(unsigned long buttonState, int y, int x);

// For the terminal front-end. StartMouse asks the terminal just taken over
// for the mouse when WantMouse was called, and empties the queue;
// MouseRestoreBytes is what gives a terminal's mouse back on a crash (empty
// when the run does not ask for the mouse); KeyOfMouse reads the events the
// curses library has when it gave KEY_MOUSE (one or several that came in
// together), queues them in the order they came and gives the key of
// kMouseKeyWord, or nothing when none is for the left button or no one
// asked for the mouse.
void StartMouse();
// The queue as the machine's pointer, for a program that lets the library's
// pop-ups have the mouse: Install it with SetPointerSource.
[[nodiscard]] emu::PointerSource MousePointer();
[[nodiscard]] std::string MouseRestoreBytes();
[[nodiscard]] std::optional<emu::Key> KeyOfMouse();

}  // namespace popwin::term
