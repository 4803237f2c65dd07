// Keys as the keyboard delivers them, and the pluggable source that delivers
// them: scripted in tests, stdin when headless, a terminal live. Each key
// carries two readings: the kind the console's line input acts on, and the
// 16-bit word the BIOS keyboard service gives for it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace popwin {

// BIOS key words: the scan code in the high byte, the character in the low
// byte, 0 there for a key without a character. The words of the keys that
// are not characters, and of the characters that have keys of their own; a
// character key's word is its scan code and its code: 'a' is 0x1E61, 'A'
// 0x1E41, '1' 0x0231, the blank 0x3920. The library's one spelling of the
// key names, for the machine, the front-ends and programs alike.
inline constexpr std::uint16_t KeyEnter = 0x1C0D;
inline constexpr std::uint16_t KeyEscape = 0x011B;
inline constexpr std::uint16_t KeyBackspace = 0x0E08;
inline constexpr std::uint16_t KeyTab = 0x0F09;
inline constexpr std::uint16_t KeyShiftTab = 0x0F00;
inline constexpr std::uint16_t KeyUp = 0x4800;
inline constexpr std::uint16_t KeyDown = 0x5000;
inline constexpr std::uint16_t KeyLeft = 0x4B00;
inline constexpr std::uint16_t KeyRight = 0x4D00;
inline constexpr std::uint16_t KeyHome = 0x4700;
inline constexpr std::uint16_t KeyEnd = 0x4F00;
inline constexpr std::uint16_t KeyPageUp = 0x4900;
inline constexpr std::uint16_t KeyPageDown = 0x5100;
inline constexpr std::uint16_t KeyInsert = 0x5200;
inline constexpr std::uint16_t KeyDelete = 0x5300;
inline constexpr std::uint16_t KeyF1 = 0x3B00;  // F2 to F10 follow on: 0x3C00 to 0x4400
inline constexpr std::uint16_t KeyF10 = 0x4400;
// What the keyboard gives once the keys have run out: no key has this word.
inline constexpr std::uint16_t NoKey = 0;
// The word a key request gives when pointer events have come in: its scan
// code is one no PC key has and its character 0, so a reader of keys that
// knows nothing of the pointer passes over it.
inline constexpr std::uint16_t KeyPointer = 0xFF00;

}  // namespace popwin

namespace popwin::emu {

namespace detail {

// The scan code of the key that types each code 0 to 127 on the PC's US
// keyboard, shifted or with Ctrl where it takes that. Where two keys type
// the same code, the key of its own wins: 8 is Backspace (not Ctrl-H), 9 Tab,
// 13 Enter, 27 Escape, 10 Ctrl-Enter.
inline constexpr std::array<std::uint8_t, 128> kScanOfCode = [] {
  std::array<std::uint8_t, 128> scan{};
  constexpr std::array<std::uint8_t, 26> kLetters = {
      0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
      0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
  for (std::size_t k = 0; k < kLetters.size(); ++k) {
    scan['a' + k] = kLetters[k];
    scan['A' + k] = kLetters[k];
    scan[1 + k] = kLetters[k];  // Ctrl-A to Ctrl-Z
  }
  constexpr char kDigitRow[] = "1234567890-=";
  constexpr char kShiftedDigitRow[] = "!@#$%^&*()_+";
  for (std::size_t k = 0; k < 12; ++k) {
    scan[static_cast<unsigned char>(kDigitRow[k])] = static_cast<std::uint8_t>(0x02 + k);
    scan[static_cast<unsigned char>(kShiftedDigitRow[k])] = static_cast<std::uint8_t>(0x02 + k);
  }
  struct Pair {
    char plain, shifted;
    std::uint8_t scan;
  };
  constexpr Pair kOthers[] = {
      {'[', '{', 0x1A},  {']', '}', 0x1B}, {';', ':', 0x27}, {'\'', '"', 0x28}, {'`', '~', 0x29},
      {'\\', '|', 0x2B}, {',', '<', 0x33}, {'.', '>', 0x34}, {'/', '?', 0x35},  {' ', ' ', 0x39}};
  for (const Pair& pair : kOthers) {
    scan[static_cast<unsigned char>(pair.plain)] = pair.scan;
    scan[static_cast<unsigned char>(pair.shifted)] = pair.scan;
  }
  scan[0x00] = 0x03;  // Ctrl-2
  scan[0x08] = 0x0E;
  scan[0x09] = 0x0F;
  scan[0x0A] = 0x1C;
  scan[0x0D] = 0x1C;
  scan[0x1B] = 0x01;
  scan[0x1C] = 0x2B;  // Ctrl-backslash
  scan[0x1D] = 0x1B;  // Ctrl-]
  scan[0x1E] = 0x07;  // Ctrl-6
  scan[0x1F] = 0x0C;  // Ctrl-minus
  scan[0x7F] = 0x0E;  // Ctrl-Backspace
  return scan;
}();

}  // namespace detail

// The word of the key that types `code`. Codes above 127 have no key of their
// own; the BIOS gives them, typed on the numeric keypad with Alt held, with
// scan code 0.
[[nodiscard]] constexpr std::uint16_t PcKeyWord(std::uint8_t code) {
  const std::uint8_t scan = code < 128 ? detail::kScanOfCode[code] : 0;
  return static_cast<std::uint16_t>((scan << 8) | code);
}

// The word of Alt held with a letter (either case) or a digit, as the BIOS
// gives it: the key's scan code and character 0, with the digit row's Alt
// codes of their own (Alt+F 0x2100, Alt+X 0x2D00, Alt+1 0x7800, Alt+0
// 0x8100). NoKey for any other code: the BIOS has no Alt word for it.
[[nodiscard]] constexpr std::uint16_t AltKeyWord(std::uint8_t code) {
  if (code >= 'A' && code <= 'Z') code = static_cast<std::uint8_t>(code - 'A' + 'a');
  if (code >= 'a' && code <= 'z') return static_cast<std::uint16_t>(detail::kScanOfCode[code] << 8);
  if (code == '0') return 0x8100;
  if (code >= '1' && code <= '9') return static_cast<std::uint16_t>((0x78 + code - '1') << 8);
  return NoKey;
}

// The letter (in lower case) or digit of an Alt word; 0 for any other word.
[[nodiscard]] constexpr std::uint8_t AltKeyCharacter(std::uint16_t word) {
  if ((word & 0xFFu) != 0 || word == NoKey) return 0;
  for (std::uint8_t c = 'a'; c <= 'z'; ++c) {
    if (AltKeyWord(c) == word) return c;
  }
  for (std::uint8_t c = '0'; c <= '9'; ++c) {
    if (AltKeyWord(c) == word) return c;
  }
  return 0;
}

// The character of a key word: 0 for a key without one.
[[nodiscard]] constexpr std::uint8_t KeyCharacter(std::uint16_t word) {
  return static_cast<std::uint8_t>(word & 0xFFu);
}

struct Key {
  // What the console's line input acts on. Every key without a line-editing
  // meaning is a Character, and one whose code is not 32 to 126 (a Tab, an
  // arrow but the left one, a function key, code 0) the console ignores.
  enum class Kind : std::uint8_t { Character, Backspace, LeftArrow, Escape, Enter, EndOfInput };
  Kind kind = Kind::EndOfInput;
  std::uint8_t code = 0;  // the byte typed, for Kind::Character
  // What the BIOS keyboard service gives for the key; NoKey for EndOfInput.
  std::uint16_t word = NoKey;

  [[nodiscard]] static constexpr Key Typed(std::uint8_t byte) {
    return {Kind::Character, byte, PcKeyWord(byte)};
  }
  [[nodiscard]] static constexpr Key Of(Kind kind) {
    switch (kind) {
      case Kind::Backspace:
        return {kind, 0, KeyBackspace};
      case Kind::LeftArrow:
        return {kind, 0, KeyLeft};
      case Kind::Escape:
        return {kind, 0, KeyEscape};
      case Kind::Enter:
        return {kind, 0, KeyEnter};
      case Kind::Character:
        return {kind, 0, PcKeyWord(0)};
      case Kind::EndOfInput:
        break;
    }
    return {Kind::EndOfInput, 0, NoKey};
  }
  // The key of a BIOS word, with the kind the console knows it by: Enter,
  // Escape, Backspace and the left arrow by their words, any other key a
  // Character with the word's low byte; NoKey is EndOfInput.
  [[nodiscard]] static constexpr Key Pressed(std::uint16_t word) {
    switch (word) {
      case NoKey:
        return Of(Kind::EndOfInput);
      case KeyBackspace:
        return Of(Kind::Backspace);
      case KeyLeft:
        return Of(Kind::LeftArrow);
      case KeyEscape:
        return Of(Kind::Escape);
      case KeyEnter:
        return Of(Kind::Enter);
      default:
        return {Kind::Character, KeyCharacter(word), word};
    }
  }
};

// Blocks until a key is there. A source that has none left returns
// EndOfInput, and keeps returning it.
using KeySourceFunction = Key (*)(void* context);
// Whether the source's next key would come at once, without waiting.
using KeyReadyFunction = bool (*)(void* context);

struct KeySource {
  KeySourceFunction next = nullptr;
  void* context = nullptr;
  // Null for a source that never waits (a list of keys, a file): its next key,
  // or its EndOfInput, is always there.
  KeyReadyFunction ready = nullptr;
};

// What the pointer did at a cell of the screen, counted from row 1, column
// 1: its button pressed, moved while held, released, or its wheel turned.
struct PointerEvent {
  enum class Action : std::uint8_t { Press, Move, Release, WheelUp, WheelDown };
  Action action = Action::Press;
  std::int16_t row = 0;
  std::int16_t col = 0;
};

// Takes the oldest pointer event not yet taken; false when none is there.
using PointerTakeFunction = bool (*)(void* context, PointerEvent& event);

struct PointerSource {
  PointerTakeFunction take = nullptr;
  void* context = nullptr;
};

}  // namespace popwin::emu
