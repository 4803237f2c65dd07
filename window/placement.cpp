#include "common/checked.hpp"
#include "screen/console.hpp"
#include "screen/rect.hpp"
#include "screen/text.hpp"
#include "window/window.hpp"

namespace popwin {

namespace {

constexpr std::int16_t kBlank = 32;

}  // namespace

void ClearWindow() {
  const std::int16_t w = windowCount;
  winCursorRow[w] = 1;
  winCursorCol[w] = 1;
  // Without an interior (or with no window, whose sizes are 0) the fill has
  // fewer than one row or column and touches nothing.
  FillRect(Add16(winRow[w], 1), Add16(winCol[w], 1), Sub16(winHeight[w], 2), Sub16(winWidth[w], 2),
           kBlank, winAttr[w]);
}

void WindowPrintAt(const std::int16_t& row, const std::int16_t& col, const Text& text) {
  const std::int16_t w = windowCount;
  PutText(Add16(winRow[w], row), Add16(winCol[w], col), text, winAttr[w]);
}

void WindowCenter(const std::int16_t& row, const Text& text) {
  // With no window open both bounds would be 0 and the text would start left
  // of the screen: there is no window to centre on, so nothing is written.
  if (windowCount == 0) return;
  const std::int16_t w = windowCount;
  PutCentered(Add16(winRow[w], row), winCol[w], Add16(winCol[w], winWidth[w]), text, winAttr[w]);
}

void WindowLocate(const std::int16_t& row, const std::int16_t& col) {
  const std::int16_t w = windowCount;
  winCursorRow[w] = row;
  winCursorCol[w] = col;
  ConsoleLocate(Add16(winRow[w], row), Add16(winCol[w], col));
}

}  // namespace popwin
