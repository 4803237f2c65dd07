// The window table: the stack of open windows, one checked array a field,
// and the shared save buffer in which each window keeps what it covers.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "common/checked_array.hpp"
#include "common/text.hpp"

namespace popwin {

inline constexpr std::int16_t kMaxWindows = 30;
inline constexpr std::int16_t kSaveBufferSize = 8000;

using LevelArray = CheckedArray<std::int16_t, 0, kMaxWindows>;
using SaveBuffer = CheckedArray<ScreenCell, 0, kSaveBufferSize>;

// Zero until InitWindowTable gives the bounds their values.
inline constinit std::int16_t maxWindows = 0;
inline constinit std::int16_t saveBufferSize = 0;
// The number of open windows, and the level of the current (top) one.
inline constinit std::int16_t windowCount = 0;

inline constinit LevelArray winRow;
inline constinit LevelArray winHeight;
inline constinit LevelArray winCol;
inline constinit LevelArray winWidth;
inline constinit LevelArray winAttr;
inline constinit LevelArray winFrame;
inline constinit LevelArray winShadow;
#ifdef POPWIN_GUARDS
// In a build with guards (POPWIN_GUARDS, on for test builds) screenSave lies
// between two runs of cells that nothing may write: a write past either end
// of the buffer breaks a guard even where a sanitizer sees only one object.
inline constexpr std::size_t kSaveGuardCells = 64;
inline constexpr ScreenCell kSaveGuardCell = 0xA5A5;
using SaveGuard = std::array<ScreenCell, kSaveGuardCells>;

[[nodiscard]] constexpr SaveGuard ArmedSaveGuard() {
  SaveGuard guard{};
  guard.fill(kSaveGuardCell);
  return guard;
}

struct GuardedSaveBuffer {
  SaveGuard front;
  SaveBuffer buffer;
  SaveGuard back;
};

inline constinit GuardedSaveBuffer guardedScreenSave{ArmedSaveGuard(), {}, ArmedSaveGuard()};
inline constexpr SaveBuffer& screenSave = guardedScreenSave.buffer;
#else
inline constinit SaveBuffer screenSave;
#endif
inline constinit LevelArray winSaveOffset;
inline constinit LevelArray winCursorRow;
inline constinit LevelArray winCursorCol;

// Sets the bounds to 30 and 8000 and fills every field and the save buffer
// with zeros; windowCount keeps its value (0 at program start). Called once,
// before any other window operation.
void InitWindowTable();

// Puts the whole table back as it is before InitWindowTable, bounds and
// windowCount included: for tools and tests that start over in one process.
void ResetWindowTable();

// Whether the guards around screenSave are as armed; always true in a build
// without guards. Nothing re-arms them, so a broken guard stays visible to
// every later check in the process.
[[nodiscard]] bool SaveBufferGuardsIntact();

}  // namespace popwin
