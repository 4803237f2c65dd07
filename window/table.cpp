#include "window/table.hpp"

#include <algorithm>

namespace popwin {

namespace {

void ZeroFields() {
  for (LevelArray* field :
       {&winRow, &winHeight, &winCol, &winWidth, &winAttr, &winFrame, &winShadow}) {
    field->Fill(0);
  }
  screenSave.Fill(0);
  for (LevelArray* field : {&winSaveOffset, &winCursorRow, &winCursorCol}) field->Fill(0);
}

}  // namespace

void InitWindowTable() {
  maxWindows = kMaxWindows;
  saveBufferSize = kSaveBufferSize;
  ZeroFields();
}

void ResetWindowTable() {
  maxWindows = 0;
  saveBufferSize = 0;
  windowCount = 0;
  ZeroFields();
}

bool SaveBufferGuardsIntact() {
#ifdef POPWIN_GUARDS
  const auto armed = [](ScreenCell cell) { return cell == kSaveGuardCell; };
  return std::all_of(guardedScreenSave.front.begin(), guardedScreenSave.front.end(), armed) &&
         std::all_of(guardedScreenSave.back.begin(), guardedScreenSave.back.end(), armed);
#else
  return true;
#endif
}

}  // namespace popwin
