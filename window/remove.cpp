/*
 * Takes the top window off the stack, putting back the cells it covered unless it was hidden.
 */
#include "popwin/common/checked.hpp"
#include "popwin/screen/console.hpp"
#include "popwin/screen/rect.hpp"
#include "popwin/window.hpp"
#include "window/geometry.hpp"
#include "window/stack.hpp"

namespace popwin {

void RemoveWindow(Session& session) {
  WindowTable& table = session.windows.table;
  const std::int16_t w = table.windowCount;
  // Done before the check for an empty stack, so with no window open it sets entry 0.
  table.winCursorRow[w] = 1;
  table.winCursorCol[w] = 1;
  if (table.windowCount == 0) {
    ConsolePrint(session.display, "NO WINDOW TO REMOVE");
    ConsoleNewLine(session.display);
    return;
  }
  // A hidden window covers nothing: it goes without a cell put back.
  if (ForgetHiddenWindow(session, w)) {
    table.windowCount = Sub16(table.windowCount, 1);
    return;
  }
  // The shadow setting goes into the rectangle, so the cells put back are not just those of the
  // frame and interior.
  const Rect covered = CoveredRect(table.winRow[w], table.winCol[w], table.winHeight[w],
                                   table.winWidth[w], table.winShadow[w]);
  RestoreRect(session.display, covered.row, covered.col, covered.height, covered.width,
              table.screenSave.From(table.winSaveOffset[w]));
  table.windowCount = Sub16(table.windowCount, 1);
}

}  // namespace popwin
