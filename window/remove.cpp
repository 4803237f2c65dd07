#include "popwin/common/checked.hpp"
#include "popwin/screen/console.hpp"
#include "popwin/screen/rect.hpp"
#include "popwin/window.hpp"
#include "window/geometry.hpp"
#include "window/stack.hpp"

namespace popwin {

void RemoveWindow() {
  const std::int16_t w = Table().windowCount;
  Table().winCursorRow[w] = 1;
  Table().winCursorCol[w] = 1;
  if (Table().windowCount == 0) {
    ConsolePrint("NO WINDOW TO REMOVE");
    ConsoleNewLine();
    return;
  }
  // A hidden window covers nothing: it goes without a cell put back.
  if (ForgetHiddenWindow(w)) {
    Table().windowCount = Sub16(Table().windowCount, 1);
    return;
  }
  const Rect covered = CoveredRect(Table().winRow[w], Table().winCol[w], Table().winHeight[w],
                                   Table().winWidth[w], Table().winShadow[w]);
  RestoreRect(covered.row, covered.col, covered.height, covered.width,
              Table().screenSave.From(Table().winSaveOffset[w]));
  Table().windowCount = Sub16(Table().windowCount, 1);
}

}  // namespace popwin
