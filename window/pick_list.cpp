#include "popwin/common/checked.hpp"
#include "popwin/common/error.hpp"
#include "popwin/screen/keyboard.hpp"
#include "popwin/screen/rect.hpp"
#include "popwin/window.hpp"
#include "window/popup_parts.hpp"

namespace popwin {

namespace {

// The list as it stands: the current item and the item on the first
// interior row, both from 1; current is 0 in a list of no items.
struct ListView {
  Text items;
  std::int16_t count = 0;
  std::int16_t rows = 0;   // interior rows
  std::int16_t width = 0;  // interior columns
  std::int16_t attr = 0;
  std::int16_t barAttr = 0;
  std::int16_t current = 0;
  std::int16_t top = 1;
};

// Every interior row, from the item on the first one: a blank, then the item
// cut at the frame; rows past the last item blank.
void DrawItems(Session& session, const ListView& view) {
  popup::ListWalker walker(view.items);
  Text item;
  for (std::int16_t skipped = 1; skipped < view.top; skipped = Add16(skipped, 1)) {
    (void)walker.Next(item);
  }
  for (std::int16_t r = 1; r <= view.rows; r = Add16(r, 1)) {
    const Text shown = walker.Next(item) ? item : Text{};
    popup::PrintPadded(session, r, 1, {}, 1);
    popup::PrintPadded(session, r, 2, shown, Sub16(view.width, 1));
  }
}

// Paints the current item's row across the interior.
void PaintCurrent(Session& session, const ListView& view, std::int16_t attr) {
  if (view.count == 0) return;
  const std::int16_t w = session.windows.table.windowCount;
  const std::int16_t row = Add16(Sub16(view.current, view.top), 1);
  PaintRect(session.display, Add16(session.windows.table.winRow[w], row),
            Add16(session.windows.table.winCol[w], 1), 1, view.width, attr);
  popup::PointAt(session, row, 1);
}

// The first item after the current one that begins with `c`, else the
// first one at all; 0 when none does.
std::int16_t NextBeginningWith(const ListView& view, std::uint8_t c) {
  popup::ListWalker walker(view.items);
  Text item;
  int first = 0;
  // A count of items, at most 32767 of them, kept wider than an item number
  // so that stepping past the last cannot overflow.
  for (int number = 1; walker.Next(item); ++number) {
    if (item.empty() || !popup::SameCharacter(static_cast<std::uint8_t>(item.front()), c)) {
      continue;
    }
    if (number > view.current) return Narrow16(number);
    if (first == 0) first = number;
  }
  return Narrow16(first);
}

// Where the bar goes for `key`; the current item for a key that moves nothing.
std::int16_t Target(const ListView& view, std::uint16_t key) {
  const std::int16_t current = view.current;
  switch (key) {
    case KeyUp:
      return current > 1 ? Sub16(current, 1) : current;
    case KeyDown:
      return current < view.count ? Add16(current, 1) : current;
    case KeyHome:
      return 1;
    case KeyEnd:
      return view.count;
    case KeyPageUp:
      return current > view.rows ? Sub16(current, view.rows) : 1;
    case KeyPageDown:
      // Compared before adding, so that a bar near item 32767 cannot overflow.
      return current < Sub16(view.count, view.rows) ? Add16(current, view.rows) : view.count;
    default:
      break;
  }
  const std::uint8_t c = KeyChar(key);
  if (c < 32 || c == 127) return current;
  const std::int16_t found = NextBeginningWith(view, c);
  return found == 0 ? current : found;
}

void MoveBar(Session& session, ListView& view, std::int16_t next) {
  if (next == view.current) return;
  std::int16_t top = view.top;
  if (next < top) {
    top = next;
  } else if (Sub16(next, top) >= view.rows) {
    top = Add16(Sub16(next, view.rows), 1);
  }
  if (top != view.top) {
    view.top = top;
    view.current = next;
    DrawItems(session, view);
  } else {
    PaintCurrent(session, view, view.attr);
    view.current = next;
  }
  PaintCurrent(session, view, view.barAttr);
}

// Acts on the pointer events that came in: the wheel moves the bar, a press
// on an item's row picks it. True when one was picked, `chosen` set.
bool Pointed(Session& session, ListView& view, std::int16_t& chosen) {
  PointerEvent event;
  while (TakePointer(session.display, event)) {
    if (view.count == 0) continue;
    if (event.action == PointerEvent::Action::WheelUp ||
        event.action == PointerEvent::Action::WheelDown) {
      MoveBar(session, view,
              Target(view, event.action == PointerEvent::Action::WheelUp ? KeyUp : KeyDown));
      continue;
    }
    std::int16_t row = 0;
    std::int16_t col = 0;
    if (event.action != PointerEvent::Action::Press ||
        !popup::CellInTop(session, event.row, event.col, row, col) || row < 1 || row > view.rows ||
        col < 1 || col > view.width) {
      continue;
    }
    const int item = int{view.top} + row - 1;
    if (item > view.count) continue;
    MoveBar(session, view, static_cast<std::int16_t>(item));
    chosen = view.current;
    return true;
  }
  return false;
}

}  // namespace

void PickList(Session& session, const std::int16_t& row, const std::int16_t& col,
              const std::int16_t& height, const std::int16_t& width, const std::int16_t& attr,
              const std::int16_t& barAttr, const std::int16_t& frameStyle, const Text& title,
              const Text& items, std::int16_t& choice) {
  popup::RequireEightyColumns(session);
  if (height < 3 || width < 3) RunError(ErrorCode::IllegalFunctionCall);
  popup::RequireOnScreen(row, col, height, width);
  ListView view;
  view.items = items;
  view.count = popup::CountItems(items);
  view.rows = Sub16(height, 2);
  view.width = Sub16(width, 2);
  view.attr = attr;
  view.barAttr = barAttr;
  if (view.count > 0) view.current = choice >= 1 && choice <= view.count ? choice : 1;
  if (view.current > view.rows) view.top = Add16(Sub16(view.current, view.rows), 1);

  const popup::Keeper keeper(session);
  OpenWindow(session, row, col, height, width, attr, frameStyle, ShadowNone, DrawAtOnce);
  TitleWindow(session, TitleTopCenter, popup::FittedTitle(title, width));
  DrawItems(session, view);
  PaintCurrent(session, view, view.barAttr);
  std::int16_t chosen = 0;
  for (;;) {
    std::uint16_t key = NoKey;
    ReadKey(session.display, key);
    if (key == NoKey || key == KeyEscape) break;
    if (key == KeyEnter) {
      chosen = view.current;
      break;
    }
    if (key == KeyPointer) {
      if (Pointed(session, view, chosen)) break;
      continue;
    }
    if (view.count > 0) MoveBar(session, view, Target(view, key));
  }
  RemoveWindow(session);
  keeper.PutBack();
  choice = chosen;
}

}  // namespace popwin
