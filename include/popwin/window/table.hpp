// The window table: the stack of open windows, one checked array a field,
// and the shared save buffer in which each window keeps what it covers; and
// the frame characters of the style last drawn. Both belong to a session.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "popwin/common/checked_array.hpp"
#include "popwin/common/text.hpp"
#include "popwin/screen/display.hpp"

namespace popwin {

inline constexpr std::int16_t kMaxWindows = 30;
inline constexpr std::int16_t kSaveBufferSize = 8000;

using LevelArray = CheckedArray<std::int16_t, 0, kMaxWindows>;
using SaveBuffer = CheckedArray<ScreenCell, 0, kSaveBufferSize>;

// Cells on each side of screenSave that nothing may write: a write past
// either end of the buffer breaks a guard even where a sanitizer sees only
// one object. They are part of every build, so that the table's layout never
// depends on how the library was built.
inline constexpr std::size_t kSaveGuardCells = 64;
inline constexpr ScreenCell kSaveGuardCell = 0xA5A5;
using SaveGuard = std::array<ScreenCell, kSaveGuardCells>;

[[nodiscard]] constexpr SaveGuard ArmedSaveGuard() {
  SaveGuard guard{};
  guard.fill(kSaveGuardCell);
  return guard;
}

struct WindowTable {
  // Zero until InitWindowTable gives the bounds their values.
  std::int16_t maxWindows = 0;
  std::int16_t saveBufferSize = 0;
  // The number of open windows, and the level of the current (top) one.
  std::int16_t windowCount = 0;

  LevelArray winRow;
  LevelArray winHeight;
  LevelArray winCol;
  LevelArray winWidth;
  LevelArray winAttr;
  LevelArray winFrame;
  LevelArray winShadow;
  SaveGuard frontGuard = ArmedSaveGuard();
  SaveBuffer screenSave;
  SaveGuard backGuard = ArmedSaveGuard();
  LevelArray winSaveOffset;
  LevelArray winCursorRow;
  LevelArray winCursorCol;
};

// The frame characters of the style last drawn; empty until the first frame.
struct FrameChars {
  Text frameTopLeft;
  Text frameTopEdge;
  Text frameTopRight;
  Text frameLeftEdge;
  Text frameRightEdge;
  Text frameBottomLeft;
  Text frameBottomEdge;
  Text frameBottomRight;
};

// What raising, lowering, moving, hiding and showing windows keep beside the
// table. A window's face (its frame and interior, height x width cells) is
// never larger than its covered rectangle, and the save areas of the open
// windows lie apart inside screenSave's 8001 elements, so the faces of all of
// them at once fit in 8001 cells: each buffer below is that size, fixed.
struct StackState {
  // 1 while the window at that level is hidden; it moves with the table row.
  LevelArray winHidden;
  std::int16_t hiddenCount = 0;
  // A hidden window's face, from element winSaveOffset of its level on, laid
  // out as SaveRect lays out a rectangle.
  SaveBuffer hiddenFaces;
  // The faces of the windows that one operation takes off the screen and
  // puts back.
  SaveBuffer liftedFaces;
  // Output into a hidden window goes to this display, on which the window's
  // face lies at the window's place; nothing else shows it.
  Display faceDisplay;
};

// What the window layer remembers between calls.
struct WindowState {
  WindowTable table;
  FrameChars frame;
  StackState stack;
};

struct Session;

// The current session's table and frame characters, for inspection, are in
// popwin/inspect.hpp.

// Sets the bounds to 30 and 8000 and fills every field and the save buffer
// with zeros; windowCount keeps its value (0 at program start). Called once,
// before any other window operation.
void InitWindowTable(Session& session);
void InitWindowTable();

// Whether the guards around the session's screenSave are as armed. Only a
// fresh session re-arms them, so a broken guard stays visible to every later
// check.
[[nodiscard]] bool SaveBufferGuardsIntact(const Session& session);
[[nodiscard]] bool SaveBufferGuardsIntact();

}  // namespace popwin
