// The characters of the ten frame styles: what DrawFrame draws, and what a
// window's face holds where it lies off the screen, known without drawing.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "popwin/common/checked.hpp"
#include "popwin/common/text.hpp"

namespace popwin {

inline constexpr std::int16_t kFirstFrameStyle = 1;
inline constexpr std::int16_t kLastFrameStyle = 10;
inline constexpr std::uint8_t kFrameBlank = 32;

// The roles of a frame's characters, in the order of the table below.
enum class FrameRole : std::uint8_t {
  TopLeft,
  TopEdge,
  TopRight,
  LeftEdge,
  RightEdge,
  BottomLeft,
  BottomEdge,
  BottomRight,
};

// Per style: top-left, top edge, top-right, left edge, right edge,
// bottom-left, bottom edge, bottom-right.
inline constexpr std::array<std::array<unsigned char, 8>, 10> kFrameCodes{{
    {0xDA, 0xC4, 0xBF, 0xB3, 0xB3, 0xC0, 0xC4, 0xD9},  // single line
    {0xC9, 0xCD, 0xBB, 0xBA, 0xBA, 0xC8, 0xCD, 0xBC},  // double line
    {0xD6, 0xC4, 0xB7, 0xBA, 0xBA, 0xD3, 0xC4, 0xBD},  // double sides, single top and bottom
    {0xD5, 0xCD, 0xB8, 0xB3, 0xB3, 0xD4, 0xCD, 0xBE},  // single sides, double top and bottom
    {'*', '*', '*', '*', '*', '*', '*', '*'},
    {'%', '%', '%', '%', '%', '%', '%', '%'},
    {'#', '#', '#', '#', '#', '#', '#', '#'},
    {0xB0, 0xB0, 0xB0, 0xB0, 0xB0, 0xB0, 0xB0, 0xB0},  // light shade
    {'?', '?', '?', 0xA8, 0xA8, '?', '?', '?'},
    {'+', '-', '+', '|', '|', '+', '-', '+'},  // ASCII
}};

[[nodiscard]] constexpr bool IsFrameStyle(std::int16_t style) {
  return style >= kFirstFrameStyle && style <= kLastFrameStyle;
}

// The code of one role in a style of 1 to 10.
[[nodiscard]] constexpr const unsigned char& FrameCode(std::int16_t style, FrameRole role) {
  return kFrameCodes[static_cast<std::size_t>(style - kFirstFrameStyle)]
                    [static_cast<std::size_t>(role)];
}

// The cell that DrawFrame, as OpenWindow draws a window, leaves at 0-based
// `row`, `col` of a height x width rectangle: the frame of a style 1 to 10
// around a blank interior, blanks for any other style, and blanks in the
// attribute for a rectangle of two rows or columns or fewer, which gets no
// frame. A pure function of the style and the attribute, so that a face can
// be completed without drawing anything anywhere.
[[nodiscard]] constexpr ScreenCell DrawnCell(std::int16_t height, std::int16_t width,
                                             std::int16_t attr, std::int16_t style, int row,
                                             int col) {
  const std::uint8_t attrByte = LowByte(attr);
  if (height <= 2 || width <= 2 || !IsFrameStyle(style)) return MakeCell(kFrameBlank, attrByte);
  const bool top = row == 0;
  const bool bottom = row == height - 1;
  const bool left = col == 0;
  const bool right = col == width - 1;
  FrameRole role = FrameRole::TopEdge;
  if (top) {
    role = left ? FrameRole::TopLeft : right ? FrameRole::TopRight : FrameRole::TopEdge;
  } else if (bottom) {
    role = left ? FrameRole::BottomLeft : right ? FrameRole::BottomRight : FrameRole::BottomEdge;
  } else if (left) {
    role = FrameRole::LeftEdge;
  } else if (right) {
    role = FrameRole::RightEdge;
  } else {
    return MakeCell(kFrameBlank, attrByte);
  }
  return MakeCell(FrameCode(style, role), attrByte);
}

}  // namespace popwin
