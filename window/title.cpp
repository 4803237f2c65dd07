/*
 * Writes a title onto the top or bottom row of the window whose table index equals the current
 * window count, using that window's own attribute. The position selects the row and the alignment;
 * a value matching none of the six writes nothing.
 */
#include "popwin/common/checked.hpp"
#include "popwin/screen/text.hpp"
#include "popwin/window.hpp"
#include "window/hidden_output.hpp"

namespace popwin {

void TitleWindow(Session& session, const std::int16_t& position, const Text& title) {
  const WindowTable& table = session.windows.table;
  // With no window open the frame rows would be 0 and -1, off the screen:
  // there is no frame to title, so nothing is written.
  if (table.windowCount == 0) return;
  // The count doubles as the index, so the last entry is the one titled.
  const std::int16_t w = table.windowCount;
  const OutputTarget output(session, w);
  Display& display = output.Target();
  const std::int16_t R = table.winRow[w];
  const std::int16_t C = table.winCol[w];
  const std::int16_t H = table.winHeight[w];
  const std::int16_t W = table.winWidth[w];
  const std::int16_t A = table.winAttr[w];
  // These are lambdas so that only the arithmetic the chosen position needs is run.
  const auto bottomRow = [&] { return Sub16(Add16(R, H), 1); };
  const auto leftStart = [&] { return Add16(C, 2); };
  // With C = 10, W = 20 and a 5-character title this gives 23: the title fills columns 23 to 27,
  // leaving 28 free before the last column, 29.
  const auto rightStart = [&] { return Sub16(Sub16(Add16(C, W), Length16(title)), 2); };
  const auto rightBound = [&] { return Sub16(Add16(C, W), 1); };
  if (position == TitleTopLeft) {
    PutText(display, R, leftStart(), title, A);
  } else if (position == TitleTopCenter) {
    PutCentered(display, R, C, rightBound(), title, A);
  } else if (position == TitleTopRight) {
    PutText(display, R, rightStart(), title, A);
  } else if (position == TitleBottomLeft) {
    PutText(display, bottomRow(), leftStart(), title, A);
  } else if (position == TitleBottomCenter) {
    PutCentered(display, bottomRow(), C, rightBound(), title, A);
  } else if (position == TitleBottomRight) {
    PutText(display, bottomRow(), rightStart(), title, A);
  }
}

}  // namespace popwin
