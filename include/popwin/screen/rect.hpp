// The rectangle primitives: fill, repaint, save into a buffer and restore
// from it, straight in video memory.
#pragma once

#include <cstdint>
#include <span>

#include "popwin/common/text.hpp"
#include "popwin/screen/display.hpp"

namespace popwin {

// A save buffer with its bounds: from the element passed to the end of the
// array it lies in.
using CellBuffer = std::span<ScreenCell>;

// The cells from one row of a rectangle to the next, in every mode: a
// rectangle matches the screen's own rows only where the screen is this wide.
inline constexpr std::int16_t kRectRowCells = 80;

// For all four: the first row starts at the offset the BIOS column count
// gives, each further row 160 bytes (80 cells) after the one before. A height
// or width below 1 touches nothing. Cells off the screen are dropped.

// Every cell becomes the low byte of charCode in the low byte of attr.
void FillRect(Display& display, const std::int16_t& row, const std::int16_t& col,
              const std::int16_t& height, const std::int16_t& width, const std::int16_t& charCode,
              const std::int16_t& attr);
inline void FillRect(const std::int16_t& row, const std::int16_t& col, const std::int16_t& height,
                     const std::int16_t& width, const std::int16_t& charCode,
                     const std::int16_t& attr) {
  FillRect(CurrentDisplay(), row, col, height, width, charCode, attr);
}

// Every cell's attribute becomes the low byte of attr; characters stay.
void PaintRect(Display& display, const std::int16_t& row, const std::int16_t& col,
               const std::int16_t& height, const std::int16_t& width, const std::int16_t& attr);
inline void PaintRect(const std::int16_t& row, const std::int16_t& col, const std::int16_t& height,
                      const std::int16_t& width, const std::int16_t& attr) {
  PaintRect(CurrentDisplay(), row, col, height, width, attr);
}

// Copies the rectangle row by row into buffer[0 .. height*width-1]. A buffer
// shorter than that is refused with the index error before anything is read
// or written. The element of a cell off the screen is left as it was.
void SaveRect(Display& display, const std::int16_t& row, const std::int16_t& col,
              const std::int16_t& height, const std::int16_t& width, const CellBuffer& buffer);
inline void SaveRect(const std::int16_t& row, const std::int16_t& col, const std::int16_t& height,
                     const std::int16_t& width, const CellBuffer& buffer) {
  SaveRect(CurrentDisplay(), row, col, height, width, buffer);
}

// Copies buffer[0 .. height*width-1] back onto the rectangle, with the same
// refusal of a buffer that is too short.
void RestoreRect(Display& display, const std::int16_t& row, const std::int16_t& col,
                 const std::int16_t& height, const std::int16_t& width,
                 const std::span<const ScreenCell>& buffer);
inline void RestoreRect(const std::int16_t& row, const std::int16_t& col,
                        const std::int16_t& height, const std::int16_t& width,
                        const std::span<const ScreenCell>& buffer) {
  RestoreRect(CurrentDisplay(), row, col, height, width, buffer);
}

}  // namespace popwin
