#include "window/table.hpp"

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

}  // namespace popwin
