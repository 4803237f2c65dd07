// The keyboard as the BIOS keyboard service gives it: every key one 16-bit
// word, the scan code in the high byte and the character in the low byte (0
// there for a key without a character, such as an arrow or a function key).
#pragma once

#include <cstdint>

#include "popwin/emu/keys.hpp"
#include "popwin/screen/display.hpp"

namespace popwin {

// The key words KeyEnter to KeyF10 and NoKey are in popwin/emu/keys.hpp,
// included here.

// What ReadKey gives when pointer events have come in; TakePointer then
// gives them, oldest first.
using PointerEvent = emu::PointerEvent;

// Waits for the next key and gives its word; NoKey once the keyboard has no
// more keys (the end of a script's or a file's keys, a stopped terminal).
[[nodiscard]] std::uint16_t ReadKey(Display& display);
[[nodiscard]] inline std::uint16_t ReadKey() { return ReadKey(CurrentDisplay()); }
// The same, written back to `key`.
void ReadKey(Display& display, std::uint16_t& key);
inline void ReadKey(std::uint16_t& key) { ReadKey(CurrentDisplay(), key); }

// `waiting` becomes 1 when a key is there to be read without waiting, else
// 0 (also once the keys have run out). The key stays to be read.
void KeyWaiting(Display& display, std::int16_t& waiting);
inline void KeyWaiting(std::int16_t& waiting) { KeyWaiting(CurrentDisplay(), waiting); }
// The same as a truth value.
[[nodiscard]] bool KeyWaiting(Display& display);
[[nodiscard]] inline bool KeyWaiting() { return KeyWaiting(CurrentDisplay()); }

// Puts the key of `key`'s word in front of the keyboard's next keys, as the
// BIOS's write to the keyboard buffer does; `stuffed` becomes 1, or 0 when a
// key already waits there (KeyWaiting has read one ahead).
void StuffKey(Display& display, const std::uint16_t& key, std::int16_t& stuffed);
inline void StuffKey(const std::uint16_t& key, std::int16_t& stuffed) {
  StuffKey(CurrentDisplay(), key, stuffed);
}

// Takes the oldest pointer event not yet taken into `event`; false when
// none is there (and always without a pointer).
[[nodiscard]] bool TakePointer(Display& display, PointerEvent& event);
[[nodiscard]] inline bool TakePointer(PointerEvent& event) {
  return TakePointer(CurrentDisplay(), event);
}

// The character of a key word; 0 for a key without one.
[[nodiscard]] constexpr std::uint8_t KeyChar(std::uint16_t key) { return emu::KeyCharacter(key); }

// The word of Alt with a letter (either case) or a digit, NoKey for any other
// character; and the other way, the letter (lower case) or digit of an Alt
// word, 0 for any other word.
[[nodiscard]] constexpr std::uint16_t AltKey(std::uint8_t c) { return emu::AltKeyWord(c); }
[[nodiscard]] constexpr std::uint8_t AltKeyChar(std::uint16_t key) {
  return emu::AltKeyCharacter(key);
}

}  // namespace popwin
