#include <algorithm>
#include <array>

#include "popwin/common/checked.hpp"
#include "popwin/common/error.hpp"
#include "popwin/screen/keyboard.hpp"
#include "popwin/screen/rect.hpp"
#include "popwin/window.hpp"
#include "window/popup_parts.hpp"
#include "window/text_layout.hpp"

namespace popwin {

namespace {

constexpr std::int16_t kMaxBoxWidth = 60;
// Frame and margin on either side of the text.
constexpr std::int16_t kSideCells = 4;
constexpr std::int16_t kMaxLineWidth = kMaxBoxWidth - kSideCells;
// Frame rows, the blank rows around the text and the buttons: the box is 5
// rows higher than its text, and its shadow needs one row more.
constexpr std::int16_t kRowsBesideText = 5;
constexpr std::int16_t kMaxTextRows = popup::kScreenRows - kRowsBesideText - 1;
constexpr std::size_t kMaxButtons = 3;
// "[ " and " ]" around a label, and the blanks between two buttons.
constexpr std::int16_t kButtonFrame = 4;
constexpr std::int16_t kButtonGap = 2;

struct Buttons {
  std::array<Text, kMaxButtons> labels{};
  std::int16_t count = 0;
  std::int16_t width = 0;  // of the whole row
  // The window column of each button's "[", in the inner window.
  std::array<std::int16_t, kMaxButtons> cols{};
};

Buttons ReadButtons(Text list) {
  Buttons buttons;
  popup::ListWalker walker(list);
  Text label;
  while (walker.Next(label)) {
    if (static_cast<std::size_t>(buttons.count) == kMaxButtons || label.empty() ||
        label.size() > static_cast<std::size_t>(kMaxLineWidth)) {
      RunError(ErrorCode::IllegalFunctionCall);
    }
    if (buttons.count > 0) buttons.width = Add16(buttons.width, kButtonGap);
    buttons.width = Add16(buttons.width, Add16(Length16(label), kButtonFrame));
    buttons.labels[static_cast<std::size_t>(buttons.count)] = label;
    buttons.count = Add16(buttons.count, 1);
  }
  if (buttons.count == 0 || buttons.width > kMaxLineWidth) {
    RunError(ErrorCode::IllegalFunctionCall);
  }
  return buttons;
}

Text LabelOf(const Buttons& buttons, std::int16_t number) {
  return buttons.labels[static_cast<std::size_t>(number - 1)];
}

// The buttons centred on `row` of the inner window, whose interior is
// `lineWidth` columns wide.
void DrawButtons(Session& session, Buttons& buttons, std::int16_t row, std::int16_t lineWidth) {
  std::int16_t col = Add16(Div16(Sub16(lineWidth, buttons.width), 2), 1);
  for (std::int16_t number = 1; number <= buttons.count; number = Add16(number, 1)) {
    const Text label = LabelOf(buttons, number);
    buttons.cols[static_cast<std::size_t>(number - 1)] = col;
    WindowPrintAt(session, row, col, "[ ");
    WindowPrintAt(session, row, Add16(col, 2), label);
    WindowPrintAt(session, row, Add16(Add16(col, 2), Length16(label)), " ]");
    col = Add16(col, Add16(Add16(Length16(label), kButtonFrame), kButtonGap));
  }
}

void PaintButton(Session& session, const Buttons& buttons, std::int16_t number, std::int16_t row,
                 std::int16_t attr) {
  const WindowTable& table = session.windows.table;
  const std::int16_t w = table.windowCount;
  const std::int16_t col = buttons.cols[static_cast<std::size_t>(number - 1)];
  PaintRect(session.display, Add16(table.winRow[w], row), Add16(table.winCol[w], col), 1,
            Add16(Length16(LabelOf(buttons, number)), kButtonFrame), attr);
  popup::PointAt(session, row, Add16(col, 2));
}

// The first button whose label begins with `c`; 0 when none does.
std::int16_t ButtonBeginningWith(const Buttons& buttons, std::uint8_t c) {
  for (std::int16_t number = 1; number <= buttons.count; number = Add16(number, 1)) {
    if (popup::SameCharacter(static_cast<std::uint8_t>(LabelOf(buttons, number).front()), c)) {
      return number;
    }
  }
  return 0;
}

// The button a pointer press landed on, of the buttons on `row` of the top
// window; 0 for none. Other events change nothing.
std::int16_t PressedButton(Session& session, const Buttons& buttons, std::int16_t row) {
  PointerEvent event;
  std::int16_t pressed = 0;
  while (TakePointer(session.display, event)) {
    std::int16_t r = 0;
    std::int16_t c = 0;
    if (pressed != 0 || event.action != PointerEvent::Action::Press ||
        !popup::CellInTop(session, event.row, event.col, r, c) || r != row) {
      continue;
    }
    for (std::int16_t number = 1; number <= buttons.count; number = Add16(number, 1)) {
      const std::int16_t first = buttons.cols[static_cast<std::size_t>(number - 1)];
      const std::int16_t cells = Add16(Length16(LabelOf(buttons, number)), kButtonFrame);
      if (c >= first && c < Add16(first, cells)) pressed = number;
    }
  }
  return pressed;
}

}  // namespace

void MessageBox(Session& session, const Text& title, const Text& text, const Text& buttons,
                std::int16_t& choice) {
  popup::RequireEightyColumns(session);
  Buttons bar = ReadButtons(buttons);
  // The text decides the width when it is the widest, laid out at the widest
  // line the box allows; at the width chosen it is laid out again, and that
  // layout is the one WindowPrint makes.
  const popup::TextLayout widest = popup::LayOutText(text, kMaxLineWidth, kMaxTextRows);
  const auto titleWidth =
      static_cast<std::int16_t>(std::min<std::size_t>(title.size(), kMaxLineWidth));
  const std::int16_t lineWidth = std::max({widest.widest, bar.width, titleWidth});
  const popup::TextLayout layout = popup::LayOutText(text, lineWidth, kMaxTextRows);
  const std::int16_t width = Add16(lineWidth, kSideCells);
  const std::int16_t height = Add16(layout.rows, kRowsBesideText);
  const std::int16_t top = Add16(Div16(Sub16(popup::kScreenRows, height), 2), 1);
  const std::int16_t left = Add16(Div16(Sub16(popup::kScreenColumns, width), 2), 1);
  std::int16_t focus = choice >= 1 && choice <= bar.count ? choice : 1;

  const popup::Keeper keeper(session);
  OpenWindow(session, top, left, height, width, PopupAttr, FrameDouble, ShadowLowerRight,
             DrawAtOnce);
  TitleWindow(session, TitleTopCenter, popup::FittedTitle(title, width));
  // A window without a frame inside the frame gives the text its margins:
  // its blank edges are the blank rows and columns around the text, and its
  // interior, one row higher than the text, is where WindowPrint wraps it
  // without ever reaching the last row and scrolling. The buttons go on its
  // bottom edge.
  const std::int16_t innerHeight = Add16(layout.rows, 3);
  OpenWindow(session, Add16(top, 1), Add16(left, 1), innerHeight, Sub16(width, 2), PopupAttr,
             FrameNone, ShadowNone, DrawAtOnce);
  std::int16_t inner = session.windows.table.windowCount;
  WindowPrint(session, inner, 0, text.substr(0, layout.shown), 1);
  const std::int16_t buttonRow = Sub16(innerHeight, 1);
  DrawButtons(session, bar, buttonRow, lineWidth);
  PaintButton(session, bar, focus, buttonRow, PopupFocusAttr);

  std::int16_t chosen = 0;
  for (;;) {
    const std::uint16_t key = ReadKey(session.display);
    if (key == NoKey || key == KeyEscape) break;
    if (key == KeyEnter) {
      chosen = focus;
      break;
    }
    if (key == KeyPointer) {
      if (const std::int16_t pressed = PressedButton(session, bar, buttonRow); pressed != 0) {
        chosen = pressed;
        break;
      }
      continue;
    }
    std::int16_t next = focus;
    if (key == KeyLeft || key == KeyShiftTab) {
      next = focus == 1 ? bar.count : Sub16(focus, 1);
    } else if (key == KeyRight || key == KeyTab) {
      next = focus == bar.count ? 1 : Add16(focus, 1);
    } else if (const std::uint8_t c = KeyChar(key); c >= 32 && c != 127) {
      if (const std::int16_t named = ButtonBeginningWith(bar, c); named != 0) {
        chosen = named;
        break;
      }
    }
    if (next != focus) {
      PaintButton(session, bar, focus, buttonRow, PopupAttr);
      focus = next;
      PaintButton(session, bar, focus, buttonRow, PopupFocusAttr);
    }
  }
  RemoveWindow(session);
  RemoveWindow(session);
  keeper.PutBack();
  choice = chosen;
}

}  // namespace popwin
