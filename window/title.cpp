#include "popwin/common/checked.hpp"
#include "popwin/screen/text.hpp"
#include "popwin/window.hpp"
#include "window/hidden_output.hpp"

namespace popwin {

void TitleWindow(const std::int16_t& position, const Text& title) {
  // With no window open the frame rows would be 0 and -1, off the screen:
  // there is no frame to title, so nothing is written.
  if (Table().windowCount == 0) return;
  const std::int16_t w = Table().windowCount;
  const HiddenWindowOutput toFace(w);
  const std::int16_t R = Table().winRow[w];
  const std::int16_t C = Table().winCol[w];
  const std::int16_t H = Table().winHeight[w];
  const std::int16_t W = Table().winWidth[w];
  const std::int16_t A = Table().winAttr[w];
  const auto bottomRow = [&] { return Sub16(Add16(R, H), 1); };
  const auto leftStart = [&] { return Add16(C, 2); };
  const auto rightStart = [&] { return Sub16(Sub16(Add16(C, W), Length16(title)), 2); };
  const auto rightBound = [&] { return Sub16(Add16(C, W), 1); };
  if (position == TitleTopLeft) {
    PutText(R, leftStart(), title, A);
  } else if (position == TitleTopCenter) {
    PutCentered(R, C, rightBound(), title, A);
  } else if (position == TitleTopRight) {
    PutText(R, rightStart(), title, A);
  } else if (position == TitleBottomLeft) {
    PutText(bottomRow(), leftStart(), title, A);
  } else if (position == TitleBottomCenter) {
    PutCentered(bottomRow(), C, rightBound(), title, A);
  } else if (position == TitleBottomRight) {
    PutText(bottomRow(), rightStart(), title, A);
  }
}

}  // namespace popwin
