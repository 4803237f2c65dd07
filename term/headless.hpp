// The headless path: whether to run without a terminal, and standard input
// typed line by line as keystrokes.
#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "popwin/emu/keys.hpp"

namespace popwin::term {

// Headless unless both standard input and output are terminals and TERM
// names a terminal (set, not empty, not "dumb").
[[nodiscard]] bool ChooseHeadless(bool inputIsTerminal, bool outputIsTerminal, const char* term);

// Why a run goes headless although a person is at a terminal (standard input
// is one): standard output is not a terminal, TERM is unset, empty or "dumb",
// or `unknownTerminal`, a TERM that the description database does not have
// (quoted through Printable). One line for standard error, without its line
// end; empty when no word is due.
[[nodiscard]] std::string HeadlessNotice(bool inputIsTerminal, bool outputIsTerminal,
                                         const char* term, bool unknownTerminal);

// Types the bytes of a file descriptor as keys: '\n' is Enter, 0x08 and 0x7F
// Backspace, 0x1B Escape, 32 to 126 themselves, each with the word of its PC
// key; every other byte (a '\r' before '\n' among them) is skipped. A last
// line without '\n' still ends with Enter. Then EndOfInput, for good; a read
// that fails ends the input too, and ReadError keeps why. Reads
// through one fixed buffer, so a line of any length costs no memory. With
// `stopped`, the input also ends once it says so; the wait for input then
// lets the held signals in (see HoldSignals), so one that arrives while it
// waits ends it.
class LineKeys {
 public:
  explicit LineKeys(int fd, bool (*stopped)() = nullptr) : fd_(fd), stopped_(stopped) {}

  [[nodiscard]] emu::Key Next();
  // Whether Next can answer without waiting for the descriptor: bytes are
  // buffered, the input has ended, or a read would return at once. (Buffered
  // bytes that are all skipped can still leave Next waiting for more.)
  [[nodiscard]] bool Ready();
  // The machine's key source reading from this object.
  [[nodiscard]] emu::KeySource Source();
  // The errno of a read that failed (the input then ended there), or 0.
  [[nodiscard]] int ReadError() const { return readError_; }

 private:
  [[nodiscard]] bool Refill();

  int fd_;
  bool (*stopped_)();
  std::array<unsigned char, 4096> buffer_{};
  std::size_t next_ = 0;
  std::size_t end_ = 0;
  bool lineOpen_ = false;
  bool ended_ = false;
  bool interrupted_ = false;
  int readError_ = 0;
};

}  // namespace popwin::term
