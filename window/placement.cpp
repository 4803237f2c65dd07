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

void ClearWindow(Session& session) {
  WindowTable& table = session.windows.table;
  const std::int16_t w = table.windowCount;
  table.winCursorRow[w] = 1;
  table.winCursorCol[w] = 1;
  const OutputTarget output(session, w);
  // Without an interior (or with no window, whose sizes are 0) the fill has
  // fewer than one row or column and touches nothing.
  FillRect(output.Target(), Add16(table.winRow[w], 1), Add16(table.winCol[w], 1),
           Sub16(table.winHeight[w], 2), Sub16(table.winWidth[w], 2), kBlank, table.winAttr[w]);
}

void WindowPrintAt(Session& session, const std::int16_t& row, const std::int16_t& col,
                   const Text& text) {
  const WindowTable& table = session.windows.table;
  const std::int16_t w = table.windowCount;
  const OutputTarget output(session, w);
  PutText(output.Target(), Add16(table.winRow[w], row), Add16(table.winCol[w], col), text,
          table.winAttr[w]);
}

void WindowCenter(Session& session, const std::int16_t& row, const Text& text) {
  const WindowTable& table = session.windows.table;
  // With no window open both bounds would be 0 and the text would start left
  // of the screen: there is no window to centre on, so nothing is written.
  if (table.windowCount == 0) return;
  const std::int16_t w = table.windowCount;
  const OutputTarget output(session, w);
  PutCentered(output.Target(), Add16(table.winRow[w], row), table.winCol[w],
              Add16(table.winCol[w], table.winWidth[w]), text, table.winAttr[w]);
}

void WindowLocate(Session& session, const std::int16_t& row, const std::int16_t& col) {
  WindowTable& table = session.windows.table;
  const std::int16_t w = table.windowCount;
  table.winCursorRow[w] = row;
  table.winCursorCol[w] = col;
  ConsoleLocate(session.display, Add16(table.winRow[w], row), Add16(table.winCol[w], col));
}

}  // namespace popwin
