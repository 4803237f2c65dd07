// What the page reads straight from the module's memory: each cell's glyph,
// colours and marks as the screen layer decodes them, the mode's geometry and
// the console cursor, and a run's results, all as 32-bit words, with a
// description of where each word is.
#pragma once

#include <array>
#include <cstdint>

#include "popwin/emu/machine.hpp"
#include "popwin/screen/display.hpp"

namespace popwin::web {

// Bits of CellView::marks above the character code in its low byte.
inline constexpr std::uint32_t kMarkBlink = 1u << 8;
inline constexpr std::uint32_t kMarkUnderline = 1u << 9;
inline constexpr std::uint32_t kMarkHidden = 1u << 10;  // no part of the glyph shows

struct CellView {
  std::uint32_t glyph;       // the code page 437 glyph as a Unicode code point
  std::uint32_t marks;       // the character code, then the kMark bits
  std::uint32_t foreground;  // 0xRRGGBB
  std::uint32_t background;  // 0xRRGGBB
};

struct ScreenView {
  std::uint32_t mode;
  std::uint32_t columns;
  std::uint32_t rows;
  std::uint32_t cursorRow;  // 0-based, where the console cursor is shown
  std::uint32_t cursorCol;
  // Emulated frames a second of the adapter that the mode's status port
  // belongs to, times 1000: the rate the page blinks at.
  std::uint32_t milliFrameRate;
  std::array<CellView, emu::kScreenRows * emu::kMaxColumns> cells;
};

// A run's results as the page reads them: its status, the place and size of
// its standard output and of its error text, and the line a stop ended it at
// (0 when none).
struct RunView {
  std::int32_t status = 0;
  std::uint32_t outputData = 0;
  std::uint32_t outputSize = 0;
  std::uint32_t errorsData = 0;
  std::uint32_t errorsSize = 0;
  std::int32_t stoppedAtLine = 0;
};

// Where the page finds every field above, in 32-bit words from the start of
// its struct, with the mark bits and the cell's drawing metrics: a JSON
// object the page reads once, so that nothing is kept in step by hand.
[[nodiscard]] const char* LayoutJson();

// Fills `view` from what `display` holds now: cells row by row from the
// top-left corner, only the first rows * columns used.
void FillView(const Display& display, ScreenView& view);

}  // namespace popwin::web
