// The escape sequences that put cells on the terminal, composed by the
// front-end itself from the terminal's description: the curses library
// keeps the terminal's modes and the keyboard, and draws only the size
// message, but sending every changed cell through it cost a present four
// times what composing the bytes does.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "term/palette.hpp"

namespace popwin::term {

class CellOutput {
 public:
  // Reads the capabilities of the description loaded (the curses screen
  // made); capabilities the terminal lacks are left out.
  void Load(ColourDepth depth);

  // Starts the bytes of one present; the terminal's cursor and style are
  // taken as unknown.
  void Begin();
  // A cell at a 0-based row and column, in the style of `attr` in `mode`.
  void Cell(int row, int col, std::uint8_t code, std::uint8_t attr, std::uint8_t mode);
  // Text in the terminal's own colours, reversed or not, from a row and
  // column on.
  void Text(int row, int col, const std::string& text, bool reverse);
  // Puts the cursor there and the style back to normal; then the bytes are
  // complete.
  void End(int row, int col);
  [[nodiscard]] const std::string& Bytes() const { return bytes_; }

 private:
  void MoveTo(int row, int col);
  void Switch(const CellStyle& style);
  [[nodiscard]] const CellStyle& StyleFor(std::uint8_t attr, std::uint8_t mode);

  ColourDepth depth_ = ColourDepth::Monochrome;
  std::string cup_, sgr0_, bold_, blink_, smul_, rev_, setaf_, setab_;
  std::string bytes_;
  int row_ = -1;
  int col_ = -1;
  bool styleKnown_ = false;
  CellStyle style_;
  std::uint8_t stylesMode_ = 0xFF;
  std::array<CellStyle, 256> styles_{};
  std::array<bool, 256> stylesKnown_{};
};

}  // namespace popwin::term
