// The text primitives: a string written straight into video memory in one
// attribute, from a position or centred between two columns.
#pragma once

#include <cstdint>

#include "popwin/common/text.hpp"
#include "popwin/screen/display.hpp"

namespace popwin {

// Writes the text's bytes into consecutive cells from (row, col) in the low
// byte of attr. Every byte shows as its glyph; a text that runs past the last
// column goes on at column 1 of the next row. An empty text does nothing, not
// even the BIOS query. Cells off the screen are dropped. Neither the console
// cursor nor any argument changes.
void PutText(Display& display, const std::int16_t& row, const std::int16_t& col, const Text& text,
             const std::int16_t& attr);
inline void PutText(const std::int16_t& row, const std::int16_t& col, const Text& text,
                    const std::int16_t& attr) {
  PutText(CurrentDisplay(), row, col, text, attr);
}

// Writes the text on `row` from column centre - n/2, where centre is the sum
// of the low bytes of leftCol and rightCol taken modulo 256 and halved; both
// halvings drop the remainder. Otherwise as PutText.
void PutCentered(Display& display, const std::int16_t& row, const std::int16_t& leftCol,
                 const std::int16_t& rightCol, const Text& text, const std::int16_t& attr);
inline void PutCentered(const std::int16_t& row, const std::int16_t& leftCol,
                        const std::int16_t& rightCol, const Text& text, const std::int16_t& attr) {
  PutCentered(CurrentDisplay(), row, leftCol, rightCol, text, attr);
}

// Whether anything can tell one text from several: a BIOS observer sees
// each query, and a source that paces the status port sees each cell's wait
// and the interrupt flag around each text. While neither is installed, texts
// that follow each other on consecutive cells in one attribute leave exactly
// what one PutText of them all leaves, and may be written so.
[[nodiscard]] inline bool TextsWatched(const Display& display) {
  return display.machine.GetBiosObserver() != nullptr || display.machine.PortPaced();
}

}  // namespace popwin
