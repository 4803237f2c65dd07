// The string capabilities of the terminal's description as the front-end
// sends them: parameters put in and padding interpreted, never passed on as
// text.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace popwin::term {

// A string capability of the description loaded, or empty where it has none.
[[nodiscard]] std::string CapabilityString(const char* name);

// Appends a capability with its parameters put in (those it names; the rest
// are ignored), its padding sent as the terminal library's own output routine
// sends it: each `$<ms>` becomes the pad characters the terminal needs at its
// speed, which are none for a terminal with XON/XOFF flow control or slower
// than its padding rate unless the delay is marked mandatory (`/`), and
// never the text `$<ms>` itself. The padding is read from the capability as
// written, not from the bytes after the parameters are in, where a row or a
// column sent as a character ('$', '<') would be taken for padding. Null
// appends nothing.
void AppendCapability(std::string& bytes, const char* capability, int first = 0, int second = 0);

// A capability of the shape nearly every terminal's cursor movements and
// erasures have (text, `%i`, the first and second parameters in decimal,
// no padding), taken apart once so that putting the parameters in is
// appending text and digits: a full redraw sends hundreds of movements,
// each to another place.
class DecimalCapability {
 public:
  // False, and nothing kept, where the capability has any other shape:
  // that one goes through AppendCapability.
  bool Compile(std::string_view capability);
  [[nodiscard]] bool Compiled() const { return compiled_; }
  // What AppendCapability appends for the capability compiled.
  void Append(std::string& bytes, int first, int second) const;

 private:
  // Text, then the parameter (1 or 2; 0 after the last text).
  struct Piece {
    std::uint8_t from = 0;
    std::uint8_t to = 0;
    std::uint8_t parameter = 0;
  };
  static constexpr std::size_t kMaxPieces = 4;
  std::array<char, 32> text_{};
  std::array<Piece, kMaxPieces> pieces_{};
  std::uint8_t count_ = 0;
  bool increment_ = false;
  bool compiled_ = false;
};

}  // namespace popwin::term
