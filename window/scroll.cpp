#include "popwin/screen/scroll.hpp"

#include <optional>
#include <utility>

#include "popwin/common/checked.hpp"
#include "popwin/window.hpp"
#include "window/hidden_output.hpp"
#include "window/new_line.hpp"
#include "window/select.hpp"

namespace popwin {

namespace {

constexpr std::uint8_t kScrollOneLine = 1;

bool FitsByte(int v) { return v >= 0 && v <= 0xFF; }

// Whether an interior with these 0-based corners is scrolled. The registers
// hold bytes: one whose corners do not fit in bytes, or that is empty, is
// not, which keeps the request from ever reaching rows outside the window.
bool Scrolls(int top, int left, int bottom, int right) {
  return FitsByte(top) && FitsByte(left) && FitsByte(bottom) && FitsByte(right) && bottom >= top &&
         right >= left;
}

// Scrolls the interior up one row through the BIOS; the attribute's low
// byte goes to BH as it is.
void ScrollInterior(Display& target, const WindowTable& table, std::int16_t win) {
  const std::int16_t top = table.winRow[win];
  const std::int16_t left = table.winCol[win];
  const std::int16_t bottom = Sub16(Add16(table.winRow[win], table.winHeight[win]), 3);
  const std::int16_t right = Sub16(Add16(table.winCol[win], table.winWidth[win]), 3);
  if (!Scrolls(top, left, bottom, right)) return;
  ScrollUp(target, kScrollOneLine, LowByte(table.winAttr[win]), LowByte(top), LowByte(left),
           LowByte(bottom), LowByte(right));
}

// The cursor's part of WindowNewLine, under its name so that an error in it
// names the operation: false when the interior has to scroll.
namespace steps {

bool WindowNewLine(WindowTable& table, std::int16_t win) {
  table.winCursorCol[win] = 1;
  // Level 0 stands for no window: its cursor column is reset and nothing
  // else happens, so the screen stays as it is.
  if (table.windowCount == 0) return true;
  if (table.winCursorRow[win] < Sub16(table.winHeight[win], 2)) {
    table.winCursorRow[win] = Add16(table.winCursorRow[win], 1);
    return true;
  }
  return false;
}

}  // namespace steps

}  // namespace

void NewLineOn(Display& target, WindowTable& table, std::int16_t win) {
  if (steps::WindowNewLine(table, win)) return;
  ScrollInterior(target, table, win);
}

std::optional<LineAdvances> LineAdvances::Of(const WindowTable& table, std::int16_t win) {
  const int top = table.winRow[win];
  const int left = table.winCol[win];
  const int lastRow = table.winHeight[win] - 2;
  const int bottom = top + table.winHeight[win] - 3;
  const int right = left + table.winWidth[win] - 3;
  if (table.windowCount == 0 || !std::in_range<std::int16_t>(lastRow) ||
      !std::in_range<std::int16_t>(top + table.winHeight[win]) ||
      !std::in_range<std::int16_t>(bottom) ||
      !std::in_range<std::int16_t>(left + table.winWidth[win]) ||
      !std::in_range<std::int16_t>(right)) {
    return std::nullopt;
  }
  std::optional<ScrollRequest> scroll;
  if (Scrolls(top, left, bottom, right)) {
    scroll.emplace(kScrollOneLine, LowByte(table.winAttr[win]), static_cast<std::uint8_t>(top),
                   static_cast<std::uint8_t>(left), static_cast<std::uint8_t>(bottom),
                   static_cast<std::uint8_t>(right));
  }
  return LineAdvances(static_cast<std::int16_t>(lastRow), scroll);
}

void WindowNewLine(Session& session, std::int16_t& win) {
  WindowTable& table = session.windows.table;
  SelectWindow(table, win);
  if (steps::WindowNewLine(table, win)) return;
  // Only the scroll touches cells: a hidden window's face scrolls.
  const OutputTarget output(session, win);
  ScrollInterior(output.Target(), table, win);
}

void WindowNewLine(Session& session, const std::int16_t& win) {
  std::int16_t selected = win;
  WindowNewLine(session, selected);
}

}  // namespace popwin
