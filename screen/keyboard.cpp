/*
 * Passes key and pointer requests on to the display's machine; the overloads that return nothing
 * hand their result back through a reference, with yes and no as 1 and 0.
 */
#include "popwin/screen/keyboard.hpp"

namespace popwin {

std::uint16_t ReadKey(Display& display) { return display.machine.ReadKeyWord(); }

void ReadKey(Display& display, std::uint16_t& key) { key = ReadKey(display); }

void StuffKey(Display& display, const std::uint16_t& key, std::int16_t& stuffed) {
  stuffed = display.machine.StuffKey(emu::Key::Pressed(key)) ? 1 : 0;
}

bool KeyWaiting(Display& display) { return display.machine.KeyWaiting(); }

void KeyWaiting(Display& display, std::int16_t& waiting) { waiting = KeyWaiting(display) ? 1 : 0; }

bool TakePointer(Display& display, PointerEvent& event) {
  return display.machine.TakePointer(event);
}

}  // namespace popwin
