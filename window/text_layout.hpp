// How WindowPrint lays a text out, worked out without writing it, so that a
// window can be sized to the text it will hold.
#pragma once

#include <cstddef>
#include <cstdint>

#include "popwin/common/text.hpp"

namespace popwin::popup {

struct TextLayout {
  std::int16_t rows = 0;    // the rows written on, from the first
  std::int16_t widest = 0;  // the last column written on any row
  // How much of the text fits on the rows allowed: WindowPrint of this much
  // writes on no row past them.
  std::size_t shown = 0;
};

// The layout of WindowPrint of `text` with stayOnLine 1 into a window of
// `lineWidth` interior columns (at least 1) with its cursor at row 1, column
// 1, on at most `maxRows` rows. It follows WindowPrint's rules step for step:
// chunks by WordLength, a chunk longer than a line cut where the line ends, a
// line advance before a chunk that does not fit and after one that reaches
// the last column, and a single blank at column 1 dropped.
[[nodiscard]] TextLayout LayOutText(Text text, std::int16_t lineWidth, std::int16_t maxRows);

// One row of that layout: what WindowPrint of `rest`, starting at column 1
// of a window of `lineWidth` interior columns (at least 1), writes on its
// first row, with `rest` moved on past the row and past a single blank
// dropped at its start. Rows taken one after another until `rest` is empty
// are the rows of LayOutText, but for a last row that holds only a dropped
// blank, which LayOutText does not count.
[[nodiscard]] Text TakeRow(Text& rest, std::int16_t lineWidth);

}  // namespace popwin::popup
