/*
 * Runs a modal box with one line of editable text. The text is edited in a local field, redrawn
 * after each key, until Enter accepts it or Escape or the lack of a key ends the loop. The box is
 * then removed, and only after that are the caller's variables written.
 */
#include <algorithm>

#include "popwin/common/checked.hpp"
#include "popwin/common/error.hpp"
#include "popwin/screen/keyboard.hpp"
#include "popwin/screen/rect.hpp"
#include "popwin/window.hpp"
#include "window/edit_field.hpp"
#include "window/popup_parts.hpp"

namespace popwin {

namespace {

constexpr std::int16_t kMaxBoxWidth = 60;
// Frame and margin on either side of the prompt and the field.
constexpr std::int16_t kSideCells = 4;
constexpr std::int16_t kMaxContentWidth = kMaxBoxWidth - kSideCells;
// The top frame line, the prompt, the field and the bottom frame line.
constexpr std::int16_t kBoxHeight = 4;
constexpr std::int16_t kPromptRow = 1;
constexpr std::int16_t kFieldRow = 2;
constexpr std::int16_t kContentCol = 2;

// The cap is applied before narrowing, so a very long text cannot wrap to a wrong 16-bit length.
std::int16_t Fitted(std::size_t length) {
  return static_cast<std::int16_t>(std::min<std::size_t>(length, kMaxContentWidth));
}

}  // namespace

void InputBox(Session& session, const Text& title, const Text& prompt,
              const std::int16_t& maxLength, std::string& text, std::int16_t& accepted) {
  popup::RequireEightyColumns(session);
  // Checked before the window opens, so a stop here leaves no box behind.
  if (maxLength < 0 || maxLength > popup::kMaxFieldLength) RunError(ErrorCode::IllegalFunctionCall);
  popup::Field field;
  // Must be set before Start, which cuts the text to this length.
  field.maxLength = maxLength;
  field.Start(text);
  // One cell more than the longest text, for the cursor behind it.
  const std::int16_t fieldCells = Add16(maxLength, 1);
  // With maxLength 10, a prompt of 20 characters and a title of 8, the content is 20 cells, the
  // field 11 and the box 24. With maxLength 255 the field is held to 56 cells and scrolls.
  const std::int16_t contentWidth = std::max(
      {Fitted(prompt.size()), Fitted(title.size()), std::min(fieldCells, kMaxContentWidth)});
  field.width = std::min(fieldCells, contentWidth);
  const std::int16_t width = Add16(contentWidth, kSideCells);
  const std::int16_t top = Add16(Div16(Sub16(popup::kScreenRows, kBoxHeight), 2), 1);
  const std::int16_t left = Add16(Div16(Sub16(popup::kScreenColumns, width), 2), 1);

  const popup::Keeper keeper(session);
  OpenWindow(session, top, left, kBoxHeight, width, PopupAttr, FrameDouble, ShadowLowerRight,
             DrawAtOnce);
  TitleWindow(session, TitleTopCenter, popup::FittedTitle(title, width));
  popup::PrintPadded(session, kPromptRow, kContentCol, prompt, contentWidth);
  popup::DrawField(session, field, kFieldRow, kContentCol);
  bool accept = false;
  for (;;) {
    std::uint16_t key = NoKey;
    ReadKey(session.display, key);
    if (key == NoKey || key == KeyEscape) break;
    if (key == KeyEnter) {
      accept = true;
      break;
    }
    if (key == KeyPointer) {
      // A press on the field puts the cursor where it landed.
      PointerEvent event;
      std::int16_t row = 0;
      std::int16_t col = 0;
      // Takes every waiting pointer event, so with several presses on the field the last one
      // decides; presses elsewhere are ignored.
      while (TakePointer(session.display, event)) {
        if (event.action == PointerEvent::Action::Press &&
            popup::CellInTop(session, event.row, event.col, row, col) && row == kFieldRow &&
            col >= kContentCol && col < Add16(kContentCol, field.width)) {
          popup::PointInto(field, col - kContentCol);
        }
      }
    } else {
      popup::Edit(field, key);
    }
    popup::DrawField(session, field, kFieldRow, kContentCol);
  }
  RemoveWindow(session);
  keeper.PutBack();
  // After Escape the edits are dropped with the local field.
  if (accept) text.assign(field.Shown());
  accepted = accept ? 1 : 0;
}

}  // namespace popwin
