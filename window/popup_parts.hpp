// What the three pop-ups share: what they put back besides the screen, the
// checks that come before anything is drawn, '|'-separated lists, and rows
// written padded and cut so that nothing lands outside a window.
#pragma once

#include <cstddef>
#include <cstdint>

#include "popwin/common/text.hpp"
#include "popwin/window/table.hpp"

namespace popwin::popup {

inline constexpr char kSeparator = '|';
// The screen the pop-ups lay themselves out on; RequireEightyColumns sees to
// it.
inline constexpr std::int16_t kScreenRows = 25;
inline constexpr std::int16_t kScreenColumns = 80;

// RemoveWindow gives back the cells; this keeps the rest a pop-up changes on
// its way: the frame characters its frame sets and the console cursor it
// places on its focus.
class Keeper {
 public:
  Keeper();
  void PutBack() const;

 private:
  FrameChars frame_;
  int consoleCursorCell_;
};

// Stops with code 5 unless the screen has 80 columns: in the 40-column mode a
// rectangle's rows lie 160 bytes apart, and a window would not give back all
// it covers.
void RequireEightyColumns();

// Stops with code 5 unless the rectangle lies wholly on the 80 x 25 screen.
void RequireOnScreen(std::int16_t row, std::int16_t col, std::int16_t height, std::int16_t width);

// Walks a '|'-separated list front to back. An empty list has no items; "|"
// has two of 0 characters.
class ListWalker {
 public:
  explicit ListWalker(Text list) : rest_(list), done_(list.empty()) {}
  // The next item, false after the last.
  bool Next(Text& item);

 private:
  Text rest_;
  bool done_;
};

// The number of items; more than 32767 stops with code 5.
[[nodiscard]] std::int16_t CountItems(Text list);

// The item `number` (from 1) of a list of at least that many.
[[nodiscard]] Text ItemOf(Text list, std::int16_t number);

// Letters of either case alike, every other code as it is.
[[nodiscard]] bool SameCharacter(std::uint8_t a, std::uint8_t b);

// Writes `text` at a position of the top window, cut or padded with blanks to
// exactly `width` cells, in the window's attribute; a width below 1 writes
// nothing. At most one screen row wide.
void PrintPadded(std::int16_t row, std::int16_t col, Text text, std::int16_t width);

// The title as it fits between a window's corners with a frame cell left on
// each side: its first width - 4 characters.
[[nodiscard]] Text FittedTitle(Text title, std::int16_t width);

// Places the console cursor on a cell of the top window; the Keeper puts it
// back.
void PointAt(std::int16_t row, std::int16_t col);

}  // namespace popwin::popup
