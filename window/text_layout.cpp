/*
 * Applies one wrapping rule in two loops: LayOutText measures rows up to a limit, TakeRow cuts off
 * one row. A change to one loop belongs in both, or their rows disagree.
 */
#include "window/text_layout.hpp"

#include <algorithm>

#include "popwin/common/checked.hpp"
#include "popwin/window.hpp"

namespace popwin::popup {

TextLayout LayOutText(Text text, std::int16_t lineWidth, std::int16_t maxRows) {
  TextLayout layout;
  std::int16_t row = 1;
  std::int16_t col = 1;
  Text rest = text;
  while (!rest.empty()) {
    std::int16_t n = 0;
    WordLength(n, rest);
    const auto runsPast = [&] { return Sub16(Add16(col, n), 1) > lineWidth; };
    // With lineWidth 10, col 4 and n 15, n becomes 7 and fills columns 4 to 10, so no line advance
    // follows.
    if (runsPast() && n > lineWidth) n = Add16(Sub16(lineWidth, col), 1);
    if (runsPast()) {
      row = Add16(row, 1);
      col = 1;
    }
    // Leaves before the chunk is counted, so shown covers only what fits.
    if (row > maxRows) break;
    const bool dropped = n == 1 && rest.front() == ' ' && col == 1;
    if (!dropped) {
      layout.rows = row;
      layout.widest = std::max(layout.widest, Sub16(Add16(col, n), 1));
      col = Add16(col, n);
    }
    rest.remove_prefix(static_cast<std::size_t>(n));
    layout.shown += static_cast<std::size_t>(n);
    // With lineWidth 10, a 9-cell chunk from column 1 moves col to 10 and already ends the row.
    if (col >= lineWidth) {
      row = Add16(row, 1);
      col = 1;
    }
  }
  return layout;
}

Text TakeRow(Text& rest, std::int16_t lineWidth) {
  std::int16_t col = 1;
  std::size_t consumed = 0;
  std::size_t begin = 0;
  std::size_t end = 0;
  while (consumed < rest.size()) {
    const Text next = rest.substr(consumed);
    std::int16_t n = 0;
    WordLength(n, next);
    const auto runsPast = [&] { return Sub16(Add16(col, n), 1) > lineWidth; };
    if (runsPast() && n > lineWidth) n = Add16(Sub16(lineWidth, col), 1);
    if (runsPast()) break;
    const bool dropped = n == 1 && next.front() == ' ' && col == 1;
    if (!dropped) {
      if (col == 1) begin = consumed;
      end = consumed + static_cast<std::size_t>(n);
      col = Add16(col, n);
    }
    consumed += static_cast<std::size_t>(n);
    if (col >= lineWidth) break;
  }
  // When only a blank was dropped, begin and end are both 0: the row is empty, yet rest still
  // moves on.
  const Text shown = rest.substr(begin, end - std::min(begin, end));
  rest.remove_prefix(consumed);
  return shown;
}

}  // namespace popwin::popup
