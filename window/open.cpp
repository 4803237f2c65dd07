#include "popwin/common/checked.hpp"
#include "popwin/screen/rect.hpp"
#include "popwin/window.hpp"
#include "window/geometry.hpp"

namespace popwin {

namespace {

constexpr std::int16_t kShadowAttr = 8;
constexpr std::int16_t kMaxGrowStep = 4;

// Grows the window out of its centre, one frame a pass; edges top and left
// inclusive, bottom and right exclusive. The last pass draws the full window.
void GrowWindow(const std::int16_t& row, const std::int16_t& col, const std::int16_t& height,
                const std::int16_t& width, const std::int16_t& attr,
                const std::int16_t& frameStyle) {
  const std::int16_t halfHeight = Div16(height, 2);
  const std::int16_t halfWidth = Div16(width, 2);
  std::int16_t top = Add16(row, halfHeight);
  std::int16_t bottom = Sub16(Add16(row, height), halfHeight);
  std::int16_t left = Add16(col, halfWidth);
  std::int16_t right = Sub16(Add16(col, width), halfWidth);
  std::int16_t step = Add16(Div16(width, height), 1);
  if (step > kMaxGrowStep) step = kMaxGrowStep;
  const std::int16_t endRow = Add16(row, height);
  const std::int16_t endCol = Add16(col, width);
  for (;;) {
    if (top > row) top = Sub16(top, 1);
    if (bottom < endRow) bottom = Add16(bottom, 1);
    if (left > col) left = Sub16(left, step);
    if (left < col) left = col;
    if (right < endCol) right = Add16(right, step);
    if (right > endCol) right = endCol;
    DrawFrame(top, left, Sub16(bottom, top), Sub16(right, left), attr, frameStyle);
    if (left == col && right == endCol && top == row && bottom == endRow) return;
  }
}

void Shade(const Rect& strip) {
  PaintRect(strip.row, strip.col, strip.height, strip.width, kShadowAttr);
}

void PaintShadow(const std::int16_t& row, const std::int16_t& col, const std::int16_t& height,
                 const std::int16_t& width, const std::int16_t& shadowMode) {
  if (!HasShadow(shadowMode)) return;
  Shade(ShadowSide(row, col, height, width, shadowMode));
  Shade(ShadowBelow(row, col, height, width, shadowMode));
}

}  // namespace

void OpenWindow(const std::int16_t& row, const std::int16_t& col, const std::int16_t& height,
                const std::int16_t& width, const std::int16_t& attr, const std::int16_t& frameStyle,
                const std::int16_t& shadowMode, const std::int16_t& explode) {
  // A window needs at least one row and column: a smaller one would reserve
  // a negative save area and let the next window's background overwrite the
  // areas below it.
  if (height < 1 || width < 1) RunError(ErrorCode::IllegalFunctionCall);
  const Rect covered = CoveredRect(row, col, height, width, shadowMode);
  const std::int16_t reservation = Mul16(Mul16(covered.width, covered.height), 2);
  Table().windowCount = Add16(Table().windowCount, 1);
  const std::int16_t n = Table().windowCount;
  Table().winCursorRow[n] = 1;
  Table().winCursorCol[n] = 1;
  Table().winSaveOffset[Add16(n, 1)] = Add16(Add16(reservation, Table().winSaveOffset[n]), 1);
  Table().winRow[n] = row;
  Table().winCol[n] = col;
  Table().winHeight[n] = height;
  Table().winWidth[n] = width;
  Table().winAttr[n] = attr;
  Table().winFrame[n] = frameStyle;
  Table().winShadow[n] = shadowMode;
  // The first element is checked as any index is; the last one too, so a
  // save area that would run past the buffer is refused before anything of
  // the window is saved or drawn.
  const CellBuffer saveArea = Table().screenSave.From(Table().winSaveOffset[n]);
  const int cells = int{covered.height} * int{covered.width};
  if (cells > 0) (void)Table().screenSave[Table().winSaveOffset[n] + cells - 1];
  SaveRect(row, covered.col, covered.height, covered.width, saveArea);
  if (explode == 1) {
    GrowWindow(row, col, height, width, attr, frameStyle);
  } else {
    DrawFrame(row, col, height, width, attr, frameStyle);
  }
  PaintShadow(row, col, height, width, shadowMode);
}

// The shadow for the operations in window/shadow.hpp. It comes last, so that
// no line a stop of OpenWindow names moves.
void PaintWindowShadow(const std::int16_t& row, const std::int16_t& col, const std::int16_t& height,
                       const std::int16_t& width, const std::int16_t& shadowMode) {
  PaintShadow(row, col, height, width, shadowMode);
}

}  // namespace popwin
