#include "common/checked.hpp"
#include "screen/console.hpp"
#include "screen/rect.hpp"
#include "window/covered.hpp"
#include "window/window.hpp"

namespace popwin {

void RemoveWindow() {
  const std::int16_t w = windowCount;
  winCursorRow[w] = 1;
  winCursorCol[w] = 1;
  if (windowCount == 0) {
    ConsolePrint("NO WINDOW TO REMOVE");
    ConsoleNewLine();
    return;
  }
  const Rect covered = CoveredRect(winRow[w], winCol[w], winHeight[w], winWidth[w], winShadow[w]);
  RestoreRect(covered.row, covered.col, covered.height, covered.width,
              screenSave.From(winSaveOffset[w]));
  windowCount = Sub16(windowCount, 1);
}

}  // namespace popwin
