#include "popwin/common/checked.hpp"
#include "popwin/screen/console.hpp"
#include "popwin/screen/rect.hpp"
#include "popwin/screen/text.hpp"
#include "popwin/window.hpp"
#include "window/hidden_output.hpp"

namespace popwin {

namespace {

constexpr std::int16_t kBlank = 32;

}  // namespace

void ClearWindow() {
  const std::int16_t w = Table().windowCount;
  Table().winCursorRow[w] = 1;
  Table().winCursorCol[w] = 1;
  const HiddenWindowOutput toFace(w);
  // Without an interior (or with no window, whose sizes are 0) the fill has
  // fewer than one row or column and touches nothing.
  FillRect(Add16(Table().winRow[w], 1), Add16(Table().winCol[w], 1), Sub16(Table().winHeight[w], 2),
           Sub16(Table().winWidth[w], 2), kBlank, Table().winAttr[w]);
}

void WindowPrintAt(const std::int16_t& row, const std::int16_t& col, const Text& text) {
  const std::int16_t w = Table().windowCount;
  const HiddenWindowOutput toFace(w);
  PutText(Add16(Table().winRow[w], row), Add16(Table().winCol[w], col), text, Table().winAttr[w]);
}

void WindowCenter(const std::int16_t& row, const Text& text) {
  // With no window open both bounds would be 0 and the text would start left
  // of the screen: there is no window to centre on, so nothing is written.
  if (Table().windowCount == 0) return;
  const std::int16_t w = Table().windowCount;
  const HiddenWindowOutput toFace(w);
  PutCentered(Add16(Table().winRow[w], row), Table().winCol[w],
              Add16(Table().winCol[w], Table().winWidth[w]), text, Table().winAttr[w]);
}

void WindowLocate(const std::int16_t& row, const std::int16_t& col) {
  const std::int16_t w = Table().windowCount;
  Table().winCursorRow[w] = row;
  Table().winCursorCol[w] = col;
  ConsoleLocate(Add16(Table().winRow[w], row), Add16(Table().winCol[w], col));
}

}  // namespace popwin
