// The edit field of the input box and of a dialog's input lines: a line of
// up to 255 characters in a buffer of its own, so that editing allocates
// nothing, shown through a window of cells that scrolls sideways.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "popwin/common/text.hpp"
#include "popwin/window/session.hpp"

namespace popwin::popup {

inline constexpr std::int16_t kMaxFieldLength = 255;

// Positions count from 0.
struct Field {
  std::array<char, kMaxFieldLength> chars{};
  std::int16_t maxLength = 0;
  std::int16_t length = 0;
  std::int16_t cursor = 0;
  // The first character shown, and how many cells show.
  std::int16_t scroll = 0;
  std::int16_t width = 1;
  bool overwrite = false;

  [[nodiscard]] Text Shown() const { return Text(chars.data(), static_cast<std::size_t>(length)); }
  // Starts the field with the first maxLength characters of `text`, the
  // cursor behind them.
  void Start(Text text);
  void Erase(std::int16_t position);
  void Type(char c);
};

// Changes the field for one key other than Enter and Escape: Left, Right,
// Home, End, Backspace, Del, Ins, and a character key (any code but 0 to 31
// and 127) put in or typed over; keys without a meaning here change nothing.
void Edit(Field& field, std::uint16_t key);

// Puts the cursor on the character shown at a cell `offset` cells into the
// field's window (behind the text when past its end).
void PointInto(Field& field, int offset);

// Shows the part of the field around the cursor at (row, col) of the top
// window, in PopupFocusAttr, and puts the console cursor on it when
// `focused`.
void DrawField(Session& session, Field& field, std::int16_t row, std::int16_t col,
               bool focused = true);

}  // namespace popwin::popup
