// The mouse of a live run: the terminal's mouse mode switched on and off by
// the curses library, its reports read by the front-end itself (see
// mouse_report.hpp), and the button presses, moves and releases they bring
// kept as plain events for a program to take, with a key word in the
// keyboard's stream to say that one is waiting.
#pragma once

#include <cstdint>
#include <cwchar>
#include <optional>
#include <string>

#include "popwin/emu/keys.hpp"
#include "term/mouse_report.hpp"

namespace popwin::term {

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

// For the terminal front-end. StartMouse, once the curses library has its
// key table (keypad), asks the terminal just taken over for the mouse when
// WantMouse was called, empties the queue, forgets any report underway and
// the buttons held, and takes the mouse's reports away from the library's
// key table in every run, asked for or not: its own reading of them has
// overrun its stack on a long report, so they come in as plain characters
// after an Escape and are read by ReadMouseReport. The library still
// switches the terminal's mouse mode on, off around a suspend and at the
// end. MouseRestoreBytes is what gives a terminal's mouse back on a crash
// (empty when the run does not ask for the mouse).
void StartMouse();
// The queue as the machine's pointer, for a program that lets the library's
// pop-ups have the mouse: Install it with SetPointerSource.
[[nodiscard]] emu::PointerSource MousePointer();
[[nodiscard]] std::string MouseRestoreBytes();

// Whether what get_wch gave after an Escape and '[' begins a mouse report:
// '<' the SGR form, 'M' the X10 form.
[[nodiscard]] bool IntroducesMouseReport(int kind, wint_t code);

// Reads the report that `introducer` began, or (ReadOnInMouseReport) the
// one underway, as far as the input there goes without waiting. Once the
// report is whole and meant an event for the left button or the wheel, the
// event is queued and the key of kMouseKeyWord given; nothing when no one
// asked for the mouse, the report meant nothing for the left button, was
// malformed (dropped whole), was cut by input that is no part of it (put
// back to be read as a key), or is not whole yet: then MouseReportUnderway
// says so, and its rest is to be read before any key.
[[nodiscard]] std::optional<emu::Key> ReadMouseReport(wint_t introducer);
[[nodiscard]] std::optional<emu::Key> ReadOnInMouseReport();
[[nodiscard]] bool MouseReportUnderway();

}  // namespace popwin::term
