#include "popwin/screen/keyboard.hpp"

#include "popwin/screen/display.hpp"

namespace popwin {

void ReadKey(std::uint16_t& key) { key = CurrentMachine().ReadKeyWord(); }

void StuffKey(const std::uint16_t& key, std::int16_t& stuffed) {
  stuffed = CurrentMachine().StuffKey(emu::Key::Pressed(key)) ? 1 : 0;
}

bool TakePointer(PointerEvent& event) { return CurrentMachine().TakePointer(event); }

void KeyWaiting(std::int16_t& waiting) { waiting = CurrentMachine().KeyWaiting() ? 1 : 0; }

}  // namespace popwin
