// Keys as the console's line input receives them, and the pluggable source
// that delivers them: scripted in tests, stdin when headless, a terminal live.
#pragma once

#include <cstdint>

namespace popwin::emu {

struct Key {
  enum class Kind : std::uint8_t { Character, Backspace, LeftArrow, Escape, Enter, EndOfInput };
  Kind kind = Kind::EndOfInput;
  std::uint8_t code = 0;  // the byte typed, for Kind::Character

  [[nodiscard]] static constexpr Key Typed(std::uint8_t byte) { return {Kind::Character, byte}; }
  [[nodiscard]] static constexpr Key Of(Kind kind) { return {kind, 0}; }
};

// Blocks until a key is there. A source that has none left returns
// EndOfInput, and keeps returning it.
using KeySourceFunction = Key (*)(void* context);

struct KeySource {
  KeySourceFunction next = nullptr;
  void* context = nullptr;
};

}  // namespace popwin::emu
