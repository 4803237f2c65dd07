// The keyboard as the BIOS keyboard service gives it: every key one 16-bit
// word, the scan code in the high byte and the character in the low byte (0
// there for a key without a character, such as an arrow or a function key).
#pragma once

#include <cstdint>

#include "popwin/emu/keys.hpp"

namespace popwin {

// The words of the keys that are not characters, and of the characters that
// have keys of their own. A character key's word is its scan code and its
// code: 'a' is 0x1E61, 'A' 0x1E41, '1' 0x0231, the blank 0x3920.
inline constexpr std::uint16_t KeyEnter = emu::kKeyEnter;
inline constexpr std::uint16_t KeyEscape = emu::kKeyEscape;
inline constexpr std::uint16_t KeyBackspace = emu::kKeyBackspace;
inline constexpr std::uint16_t KeyTab = emu::kKeyTab;
inline constexpr std::uint16_t KeyShiftTab = emu::kKeyShiftTab;
inline constexpr std::uint16_t KeyUp = emu::kKeyUp;
inline constexpr std::uint16_t KeyDown = emu::kKeyDown;
inline constexpr std::uint16_t KeyLeft = emu::kKeyLeft;
inline constexpr std::uint16_t KeyRight = emu::kKeyRight;
inline constexpr std::uint16_t KeyHome = emu::kKeyHome;
inline constexpr std::uint16_t KeyEnd = emu::kKeyEnd;
inline constexpr std::uint16_t KeyPageUp = emu::kKeyPageUp;
inline constexpr std::uint16_t KeyPageDown = emu::kKeyPageDown;
inline constexpr std::uint16_t KeyInsert = emu::kKeyInsert;
inline constexpr std::uint16_t KeyDelete = emu::kKeyDelete;
inline constexpr std::uint16_t KeyF1 = emu::kKeyF1;
inline constexpr std::uint16_t KeyF10 = emu::kKeyF10;
// What ReadKey gives once the keys have run out; no key has this word.
inline constexpr std::uint16_t NoKey = emu::kNoKey;
// What ReadKey gives when pointer events have come in; TakePointer then
// gives them, oldest first.
inline constexpr std::uint16_t KeyPointer = emu::kKeyPointer;
using PointerEvent = emu::PointerEvent;

// Waits for the next key and gives its word; NoKey once the keyboard has no
// more keys (the end of a script's or a file's keys, a stopped terminal).
void ReadKey(std::uint16_t& key);

// `waiting` becomes 1 when a key is there to be read without waiting, else
// 0 (also once the keys have run out). The key stays to be read.
void KeyWaiting(std::int16_t& waiting);

// Puts the key of `key`'s word in front of the keyboard's next keys, as the
// BIOS's write to the keyboard buffer does; `stuffed` becomes 1, or 0 when a
// key already waits there (KeyWaiting has read one ahead).
void StuffKey(const std::uint16_t& key, std::int16_t& stuffed);

// Takes the oldest pointer event not yet taken into `event`; false when
// none is there (and always without a pointer).
[[nodiscard]] bool TakePointer(PointerEvent& event);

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
