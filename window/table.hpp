// The window table: the stack of open windows, one checked array a field,
// and the shared save buffer in which each window keeps what it covers.
#pragma once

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
inline constinit SaveBuffer screenSave;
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

}  // namespace popwin
