/*
 * Keeps and draws one line of editable text. Edit and PointInto change the text and cursor, and
 * DrawField then slides the visible part to take in the cursor, so scroll may be out of date
 * between an edit and the next draw. The cursor stays between 0 and length, and length does not
 * pass maxLength.
 */
#include "window/edit_field.hpp"

#include <algorithm>

#include "popwin/common/checked.hpp"
#include "popwin/screen/keyboard.hpp"
#include "popwin/screen/rect.hpp"
#include "popwin/window.hpp"
#include "window/popup_parts.hpp"

namespace popwin::popup {

namespace {

std::size_t At(std::int16_t position) { return static_cast<std::size_t>(position); }

}  // namespace

// Text beyond maxLength is cut off, so maxLength has to be set first.
void Field::Start(Text text) {
  length = static_cast<std::int16_t>(std::min(text.size(), At(maxLength)));
  std::copy_n(text.begin(), At(length), chars.begin());
  cursor = length;
  scroll = 0;
}

// Needs a position below length, which Edit makes sure of; erasing 1 from abcd moves cd left and
// leaves acd.
void Field::Erase(std::int16_t position) {
  std::copy(chars.begin() + At(position) + 1, chars.begin() + At(length),
            chars.begin() + At(position));
  length = Sub16(length, 1);
}

void Field::Type(char c) {
  if (overwrite && cursor < length) {
    chars[At(cursor)] = c;
  } else if (length < maxLength) {
    // Source and target overlap, with the target to the right, so the copy runs from the end; a
    // forward one would overwrite characters not yet moved.
    std::copy_backward(chars.begin() + At(cursor), chars.begin() + At(length),
                       chars.begin() + At(length) + 1);
    chars[At(cursor)] = c;
    length = Add16(length, 1);
  } else {
    return;
  }
  cursor = Add16(cursor, 1);
}

void Edit(Field& field, std::uint16_t key) {
  switch (key) {
    case KeyLeft:
      if (field.cursor > 0) field.cursor = Sub16(field.cursor, 1);
      return;
    case KeyRight:
      if (field.cursor < field.length) field.cursor = Add16(field.cursor, 1);
      return;
    case KeyHome:
      field.cursor = 0;
      return;
    case KeyEnd:
      field.cursor = field.length;
      return;
    case KeyBackspace:
      if (field.cursor > 0) {
        field.cursor = Sub16(field.cursor, 1);
        field.Erase(field.cursor);
      }
      return;
    case KeyDelete:
      if (field.cursor < field.length) field.Erase(field.cursor);
      return;
    case KeyInsert:
      field.overwrite = !field.overwrite;
      return;
    default:
      break;
  }
  const std::uint8_t c = KeyChar(key);
  if (c >= 32 && c != 127) field.Type(static_cast<char>(c));
}

void PointInto(Field& field, int offset) {
  const int position = std::clamp(int{field.scroll} + offset, 0, int{field.length});
  field.cursor = static_cast<std::int16_t>(position);
}

void DrawField(Session& session, Field& field, std::int16_t row, std::int16_t col, bool focused) {
  if (field.cursor < field.scroll) {
    field.scroll = field.cursor;
  } else if (Sub16(field.cursor, field.scroll) >= field.width) {
    // Puts the cursor in the last cell: with width 10 and cursor 12, scroll becomes 3 and the
    // cursor shows at offset 9.
    field.scroll = Add16(Sub16(field.cursor, field.width), 1);
  }
  PrintPadded(session, row, col, field.Shown().substr(At(field.scroll)), field.width);
  PaintRect(session.display, ScreenRowOf(session, row), ScreenColOf(session, col), 1, field.width,
            PopupFocusAttr);
  if (focused) PointAt(session, row, Add16(col, Sub16(field.cursor, field.scroll)));
}

}  // namespace popwin::popup
