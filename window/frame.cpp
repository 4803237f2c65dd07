/*
 * Draws a window's frame and blank interior straight onto the session's display. The style picks
 * eight characters from the constant table, which are first stored in the session's frame
 * characters and then read back from there for each corner and edge. A style without a table row
 * gets a blank fill and leaves those stored characters untouched.
 */
#include "popwin/common/checked.hpp"
#include "popwin/screen/rect.hpp"
#include "popwin/screen/text.hpp"
#include "popwin/window.hpp"
#include "window/frame_codes.hpp"

namespace popwin {

namespace {

// FrameCode returns a reference into the constant table, so the address taken here outlives the
// call.
Text FrameChar(std::int16_t style, FrameRole role) {
  return Text(reinterpret_cast<const char*>(&FrameCode(style, role)), 1);
}

// Going through unsigned char keeps codes above 127 positive: 0xC4 becomes 196, not -60 where char
// is signed.
std::int16_t CodeOf(const Text& frameChar) {
  return static_cast<std::int16_t>(static_cast<unsigned char>(frameChar.front()));
}

void AssignFrameChars(FrameChars& frame, std::int16_t style) {
  frame.frameTopLeft = FrameChar(style, FrameRole::TopLeft);
  frame.frameTopEdge = FrameChar(style, FrameRole::TopEdge);
  frame.frameTopRight = FrameChar(style, FrameRole::TopRight);
  frame.frameLeftEdge = FrameChar(style, FrameRole::LeftEdge);
  frame.frameRightEdge = FrameChar(style, FrameRole::RightEdge);
  frame.frameBottomLeft = FrameChar(style, FrameRole::BottomLeft);
  frame.frameBottomEdge = FrameChar(style, FrameRole::BottomEdge);
  frame.frameBottomRight = FrameChar(style, FrameRole::BottomRight);
}

}  // namespace

void DrawFrame(Session& session, const std::int16_t& row, const std::int16_t& col,
               const std::int16_t& height, const std::int16_t& width, const std::int16_t& attr,
               const std::int16_t& frameStyle) {
  // The smallest framed rectangle is 3 by 3, with one interior cell.
  if (!(height > 2 && width > 2)) return;
  Display& display = session.display;
  if (!IsFrameStyle(frameStyle)) {
    FillRect(display, row, col, height, width, kFrameBlank, attr);
    return;
  }
  FrameChars& frame = session.windows.frame;
  AssignFrameChars(frame, frameStyle);
  // Each cell of the rectangle is written once: corners as one-character
  // texts, edges and interior as fills, in this order. Each position is
  // worked out just before its step, so an overflow stops where that step
  // would have drawn.
  PutText(display, row, col, frame.frameTopLeft, attr);
  // With col 10 and width 20 the corners take columns 10 and 29, and this edge the 18 cells from
  // 11 to 28.
  FillRect(display, row, Add16(col, 1), 1, Sub16(width, 2), CodeOf(frame.frameTopEdge), attr);
  PutText(display, row, Sub16(Add16(col, width), 1), frame.frameTopRight, attr);
  FillRect(display, Add16(row, 1), col, Sub16(height, 2), 1, CodeOf(frame.frameLeftEdge), attr);
  FillRect(display, Add16(row, 1), Sub16(Add16(col, width), 1), Sub16(height, 2), 1,
           CodeOf(frame.frameRightEdge), attr);
  PutText(display, Sub16(Add16(row, height), 1), col, frame.frameBottomLeft, attr);
  FillRect(display, Sub16(Add16(row, height), 1), Add16(col, 1), 1, Sub16(width, 2),
           CodeOf(frame.frameBottomEdge), attr);
  PutText(display, Sub16(Add16(row, height), 1), Sub16(Add16(col, width), 1),
          frame.frameBottomRight, attr);
  FillRect(display, Add16(row, 1), Add16(col, 1), Sub16(height, 2), Sub16(width, 2), kFrameBlank,
           attr);
}

}  // namespace popwin
