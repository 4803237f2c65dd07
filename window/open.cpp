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
void GrowWindow(Session& session, const std::int16_t& row, const std::int16_t& col,
                const std::int16_t& height, const std::int16_t& width, const std::int16_t& attr,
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
    DrawFrame(session, top, left, Sub16(bottom, top), Sub16(right, left), attr, frameStyle);
    if (left == col && right == endCol && top == row && bottom == endRow) return;
  }
}

void Shade(Display& display, const Rect& strip) {
  PaintRect(display, strip.row, strip.col, strip.height, strip.width, kShadowAttr);
}

void PaintShadow(Display& display, const std::int16_t& row, const std::int16_t& col,
                 const std::int16_t& height, const std::int16_t& width,
                 const std::int16_t& shadowMode) {
  if (!HasShadow(shadowMode)) return;
  Shade(display, ShadowSide(row, col, height, width, shadowMode));
  Shade(display, ShadowBelow(row, col, height, width, shadowMode));
}

}  // namespace

void OpenWindow(Session& session, const std::int16_t& row, const std::int16_t& col,
                const std::int16_t& height, const std::int16_t& width, const std::int16_t& attr,
                const std::int16_t& frameStyle, const std::int16_t& shadowMode,
                const std::int16_t& explode) {
  WindowTable& table = session.windows.table;
  // A window needs at least one row and column: a smaller one would reserve
  // a negative save area and let the next window's background overwrite the
  // areas below it.
  if (height < 1 || width < 1) RunError(ErrorCode::IllegalFunctionCall);
  const Rect covered = CoveredRect(row, col, height, width, shadowMode);
  const std::int16_t reservation = Mul16(Mul16(covered.width, covered.height), 2);
  table.windowCount = Add16(table.windowCount, 1);
  const std::int16_t n = table.windowCount;
  table.winCursorRow[n] = 1;
  table.winCursorCol[n] = 1;
  table.winSaveOffset[Add16(n, 1)] = Add16(Add16(reservation, table.winSaveOffset[n]), 1);
  table.winRow[n] = row;
  table.winCol[n] = col;
  table.winHeight[n] = height;
  table.winWidth[n] = width;
  table.winAttr[n] = attr;
  table.winFrame[n] = frameStyle;
  table.winShadow[n] = shadowMode;
  // The first element is checked as any index is; the last one too, so a
  // save area that would run past the buffer is refused before anything of
  // the window is saved or drawn.
  const CellBuffer saveArea = table.screenSave.From(table.winSaveOffset[n]);
  const int cells = int{covered.height} * int{covered.width};
  if (cells > 0) (void)table.screenSave[table.winSaveOffset[n] + cells - 1];
  SaveRect(session.display, row, covered.col, covered.height, covered.width, saveArea);
  if (explode == 1) {
    GrowWindow(session, row, col, height, width, attr, frameStyle);
  } else {
    DrawFrame(session, row, col, height, width, attr, frameStyle);
  }
  PaintShadow(session.display, row, col, height, width, shadowMode);
}

// The shadow for the operations in window/shadow.hpp. It comes last, so that
// no line a stop of OpenWindow names moves.
void PaintWindowShadow(Display& display, const std::int16_t& row, const std::int16_t& col,
                       const std::int16_t& height, const std::int16_t& width,
                       const std::int16_t& shadowMode) {
  PaintShadow(display, row, col, height, width, shadowMode);
}

}  // namespace popwin
