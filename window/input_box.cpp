#include <algorithm>
#include <array>

#include "popwin/common/checked.hpp"
#include "popwin/common/error.hpp"
#include "popwin/screen/keyboard.hpp"
#include "popwin/screen/rect.hpp"
#include "popwin/window.hpp"
#include "window/popup_parts.hpp"

namespace popwin {

namespace {

constexpr std::int16_t kMaxFieldLength = 255;
constexpr std::int16_t kMaxBoxWidth = 60;
// Frame and margin on either side of the prompt and the field.
constexpr std::int16_t kSideCells = 4;
constexpr std::int16_t kMaxContentWidth = kMaxBoxWidth - kSideCells;
// The top frame line, the prompt, the field and the bottom frame line.
constexpr std::int16_t kBoxHeight = 4;
constexpr std::int16_t kPromptRow = 1;
constexpr std::int16_t kFieldRow = 2;
constexpr std::int16_t kContentCol = 2;

// The field's text in a buffer of its own, so that editing allocates nothing;
// positions count from 0.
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
  [[nodiscard]] std::size_t At(std::int16_t position) const {
    return static_cast<std::size_t>(position);
  }
  void Erase(std::int16_t position) {
    std::copy(chars.begin() + At(position) + 1, chars.begin() + At(length),
              chars.begin() + At(position));
    length = Sub16(length, 1);
  }
  void Type(char c) {
    if (overwrite && cursor < length) {
      chars[At(cursor)] = c;
    } else if (length < maxLength) {
      std::copy_backward(chars.begin() + At(cursor), chars.begin() + At(length),
                         chars.begin() + At(length) + 1);
      chars[At(cursor)] = c;
      length = Add16(length, 1);
    } else {
      return;
    }
    cursor = Add16(cursor, 1);
  }
};

// Changes the field for one key other than Enter and Escape; keys without a
// meaning here change nothing.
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

// Shows the part of the field around the cursor, and the console cursor on
// it.
void DrawField(Field& field) {
  if (field.cursor < field.scroll) {
    field.scroll = field.cursor;
  } else if (Sub16(field.cursor, field.scroll) >= field.width) {
    field.scroll = Add16(Sub16(field.cursor, field.width), 1);
  }
  popup::PrintPadded(kFieldRow, kContentCol, field.Shown().substr(field.At(field.scroll)),
                     field.width);
  const std::int16_t w = Table().windowCount;
  PaintRect(Add16(Table().winRow[w], kFieldRow), Add16(Table().winCol[w], kContentCol), 1,
            field.width, PopupFocusAttr);
  popup::PointAt(kFieldRow, Add16(kContentCol, Sub16(field.cursor, field.scroll)));
}

std::int16_t Fitted(std::size_t length) {
  return static_cast<std::int16_t>(std::min<std::size_t>(length, kMaxContentWidth));
}

}  // namespace

void InputBox(const Text& title, const Text& prompt, const std::int16_t& maxLength,
              std::string& text, std::int16_t& accepted) {
  popup::RequireEightyColumns();
  if (maxLength < 0 || maxLength > kMaxFieldLength) RunError(ErrorCode::IllegalFunctionCall);
  Field field;
  field.maxLength = maxLength;
  field.length =
      static_cast<std::int16_t>(std::min(text.size(), static_cast<std::size_t>(maxLength)));
  std::copy_n(text.begin(), field.At(field.length), field.chars.begin());
  field.cursor = field.length;
  // One cell more than the longest text, for the cursor behind it.
  const std::int16_t fieldCells = Add16(maxLength, 1);
  const std::int16_t contentWidth = std::max(
      {Fitted(prompt.size()), Fitted(title.size()), std::min(fieldCells, kMaxContentWidth)});
  field.width = std::min(fieldCells, contentWidth);
  const std::int16_t width = Add16(contentWidth, kSideCells);
  const std::int16_t top = Add16(Div16(Sub16(popup::kScreenRows, kBoxHeight), 2), 1);
  const std::int16_t left = Add16(Div16(Sub16(popup::kScreenColumns, width), 2), 1);

  const popup::Keeper keeper;
  OpenWindow(top, left, kBoxHeight, width, PopupAttr, FrameDouble, ShadowLowerRight, DrawAtOnce);
  TitleWindow(TitleTopCenter, popup::FittedTitle(title, width));
  popup::PrintPadded(kPromptRow, kContentCol, prompt, contentWidth);
  DrawField(field);
  bool accept = false;
  for (;;) {
    std::uint16_t key = NoKey;
    ReadKey(key);
    if (key == NoKey || key == KeyEscape) break;
    if (key == KeyEnter) {
      accept = true;
      break;
    }
    Edit(field, key);
    DrawField(field);
  }
  RemoveWindow();
  keeper.PutBack();
  if (accept) text.assign(field.Shown());
  accepted = accept ? 1 : 0;
}

}  // namespace popwin
