// Keys typed from DOS standard input, for the PC machine's key source: a
// file redirected with `<` or the console. A line ends with CR or LF, and a
// CR LF pair ends one line; 0x08 (and 0x7F) is Backspace, 0x1B Escape, 32 to
// 126 themselves; other bytes are skipped. A last line without its end still
// ends with Enter. Then EndOfInput, for good: at the end of a file, or when
// Ctrl-Z is typed at the console. At the console an extended key (a zero,
// then its scan code) is that key: the left arrow edits the line.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "popwin/emu/keys.hpp"

namespace popwin::dos {

class InputKeys {
 public:
  // `beforeKey` is called before every key is taken, with `context`: the
  // program shows the console's cursor there, so a person sees where typing
  // goes.
  InputKeys(void (*beforeKey)(void* context), void* context);

  [[nodiscard]] emu::Key Next();
  [[nodiscard]] bool Ready();
  [[nodiscard]] emu::KeySource Source();

 private:
  // The next byte of input, or -1 at its end.
  [[nodiscard]] int NextByte();

  void (*beforeKey_)(void* context);
  void* context_;
  bool console_;
  static constexpr std::uint16_t kBufferBytes = 128;
  std::array<std::uint8_t, kBufferBytes> buffer_{};
  std::uint16_t next_ = 0;
  std::uint16_t end_ = 0;
  bool afterCarriageReturn_ = false;
  bool lineOpen_ = false;
  bool ended_ = false;
};

}  // namespace popwin::dos
