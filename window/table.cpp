#include "popwin/window/table.hpp"

#include <algorithm>

namespace popwin {

namespace detail {
WindowState builtInWindows;
}  // namespace detail

void InitWindowTable() {
  WindowTable& table = Table();
  table.maxWindows = kMaxWindows;
  table.saveBufferSize = kSaveBufferSize;
  for (LevelArray* field : {&table.winRow, &table.winHeight, &table.winCol, &table.winWidth,
                            &table.winAttr, &table.winFrame, &table.winShadow}) {
    field->Fill(0);
  }
  table.screenSave.Fill(0);
  for (LevelArray* field : {&table.winSaveOffset, &table.winCursorRow, &table.winCursorCol}) {
    field->Fill(0);
  }
}

bool SaveBufferGuardsIntact() {
  const WindowTable& table = Table();
  const auto armed = [](ScreenCell cell) { return cell == kSaveGuardCell; };
  return std::all_of(table.frontGuard.begin(), table.frontGuard.end(), armed) &&
         std::all_of(table.backGuard.begin(), table.backGuard.end(), armed);
}

}  // namespace popwin
