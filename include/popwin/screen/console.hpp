// The console: clear, cursor, print, end line, read line and upper case, on
// the same emulated screen as the primitives, at its own cursor, always in
// light grey on black.
#pragma once

#include <cstdint>
#include <string>

#include "popwin/common/place.hpp"
#include "popwin/common/text.hpp"
#include "popwin/screen/display.hpp"

namespace popwin {

inline constexpr std::uint8_t kConsoleAttr = 0x07;
inline constexpr std::size_t kMaxLineLength = 255;

struct ConsolePosition {
  std::int16_t row;  // 1-based
  std::int16_t col;
};

// Every cell becomes a blank in 0x07 and the cursor goes to row 1, column 1.
void ConsoleClear(Display& display);
inline void ConsoleClear() { ConsoleClear(CurrentDisplay()); }

// Rows 1 to 25 and columns 1 to the screen's width are accepted; any other
// position stops with code 5 (illegal function call).
void ConsoleLocate(Display& display, const std::int16_t& row, const std::int16_t& col,
                   Place at = Place::Here());
inline void ConsoleLocate(const std::int16_t& row, const std::int16_t& col,
                          Place at = Place::Here()) {
  ConsoleLocate(CurrentDisplay(), row, col, at);
}

// The cursor as a front-end shows it. Output that ran past the last cell of
// the screen leaves it on that cell.
[[nodiscard]] ConsolePosition ConsoleCursor(const Display& display);
[[nodiscard]] inline ConsolePosition ConsoleCursor() { return ConsoleCursor(CurrentDisplay()); }

// Writes the bytes from the cursor on in 0x07, wrapping from the last column
// to the next row. The console never scrolls: output past the bottom-right
// cell is dropped, so nothing the windows hold moves.
void ConsolePrint(Display& display, const Text& text);
inline void ConsolePrint(const Text& text) { ConsolePrint(CurrentDisplay(), text); }

// The cursor goes to column 1 of the next row (past the screen below row 25).
void ConsoleNewLine(Display& display);
inline void ConsoleNewLine() { ConsoleNewLine(CurrentDisplay()); }

enum class LineEnd : std::uint8_t { Enter, EndOfInput };

// Reads keys from the machine's key source into `line`, echoing from the
// cursor: codes 32 to 126 enter, at most 255 of them; Backspace and the left
// arrow delete the last character, Escape the whole line, on the screen too.
// Enter ends the line and the console line. EndOfInput comes back when the
// key source has no more keys; `line` then holds what was typed. The echo
// runs on to the screen's last cell; what would go past it is dropped.
LineEnd ConsoleReadLine(Display& display, std::string& line);
inline LineEnd ConsoleReadLine(std::string& line) {
  return ConsoleReadLine(CurrentDisplay(), line);
}
// The same with the echo kept to the `echoCells` cells from the cursor on
// (fewer where the screen ends first): a longer line scrolls to the left in
// them, so they always show its last characters, and the cursor stands just
// after them. No cell outside them is written, so nothing typed is left
// where a caller does not blank it.
LineEnd ConsoleReadLine(Display& display, std::string& line, int echoCells);
inline LineEnd ConsoleReadLine(std::string& line, int echoCells) {
  return ConsoleReadLine(CurrentDisplay(), line, echoCells);
}

// `result` becomes a copy of `text` with a to z replaced by A to Z.
void UpperCase(const Text& text, std::string& result);

}  // namespace popwin
