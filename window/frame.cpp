#include <array>

#include "popwin/common/checked.hpp"
#include "popwin/screen/rect.hpp"
#include "popwin/screen/text.hpp"
#include "popwin/window.hpp"

namespace popwin {

namespace {

constexpr std::int16_t kBlank = 32;
constexpr std::int16_t kFirstStyle = 1;
constexpr std::int16_t kLastStyle = 10;

// Per style: top-left, top edge, top-right, left edge, right edge,
// bottom-left, bottom edge, bottom-right.
constexpr std::array<std::array<unsigned char, 8>, 10> kFrameCodes{{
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

Text FrameChar(std::int16_t style, std::size_t role) {
  const auto& codes = kFrameCodes[static_cast<std::size_t>(style - kFirstStyle)];
  return Text(reinterpret_cast<const char*>(&codes[role]), 1);
}

std::int16_t CodeOf(const Text& frameChar) {
  return static_cast<std::int16_t>(static_cast<unsigned char>(frameChar.front()));
}

void AssignFrameChars(std::int16_t style) {
  Frame().frameTopLeft = FrameChar(style, 0);
  Frame().frameTopEdge = FrameChar(style, 1);
  Frame().frameTopRight = FrameChar(style, 2);
  Frame().frameLeftEdge = FrameChar(style, 3);
  Frame().frameRightEdge = FrameChar(style, 4);
  Frame().frameBottomLeft = FrameChar(style, 5);
  Frame().frameBottomEdge = FrameChar(style, 6);
  Frame().frameBottomRight = FrameChar(style, 7);
}

}  // namespace

void DrawFrame(const std::int16_t& row, const std::int16_t& col, const std::int16_t& height,
               const std::int16_t& width, const std::int16_t& attr,
               const std::int16_t& frameStyle) {
  if (!(height > 2 && width > 2)) return;
  if (frameStyle < kFirstStyle || frameStyle > kLastStyle) {
    FillRect(row, col, height, width, kBlank, attr);
    return;
  }
  AssignFrameChars(frameStyle);
  // Each cell of the rectangle is written once: corners as one-character
  // texts, edges and interior as fills, in this order. Each position is
  // worked out just before its step, so an overflow stops where that step
  // would have drawn.
  PutText(row, col, Frame().frameTopLeft, attr);
  FillRect(row, Add16(col, 1), 1, Sub16(width, 2), CodeOf(Frame().frameTopEdge), attr);
  PutText(row, Sub16(Add16(col, width), 1), Frame().frameTopRight, attr);
  FillRect(Add16(row, 1), col, Sub16(height, 2), 1, CodeOf(Frame().frameLeftEdge), attr);
  FillRect(Add16(row, 1), Sub16(Add16(col, width), 1), Sub16(height, 2), 1,
           CodeOf(Frame().frameRightEdge), attr);
  PutText(Sub16(Add16(row, height), 1), col, Frame().frameBottomLeft, attr);
  FillRect(Sub16(Add16(row, height), 1), Add16(col, 1), 1, Sub16(width, 2),
           CodeOf(Frame().frameBottomEdge), attr);
  PutText(Sub16(Add16(row, height), 1), Sub16(Add16(col, width), 1), Frame().frameBottomRight,
          attr);
  FillRect(Add16(row, 1), Add16(col, 1), Sub16(height, 2), Sub16(width, 2), kBlank, attr);
}

}  // namespace popwin
