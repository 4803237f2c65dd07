/*
 * Sets a session's window table to its bounds and zeros, and checks the guard cells around the
 * save buffer.
 */
#include "popwin/window/table.hpp"

#include <algorithm>

#include "popwin/window/session.hpp"

namespace popwin {

// Leaves windowCount, the stack state and both guards untouched, so a guard broken earlier still
// shows afterwards.
void InitWindowTable(Session& session) {
  WindowTable& table = session.windows.table;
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

// One changed cell in either guard gives false; guards without cells count as intact.
bool SaveBufferGuardsIntact(const Session& session) {
  const WindowTable& table = session.windows.table;
  const auto armed = [](ScreenCell cell) { return cell == kSaveGuardCell; };
  return std::all_of(table.frontGuard.begin(), table.frontGuard.end(), armed) &&
         std::all_of(table.backGuard.begin(), table.backGuard.end(), armed);
}

}  // namespace popwin
