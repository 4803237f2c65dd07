#include "window/lift.hpp"

#include <algorithm>
#include <cstddef>
#include <span>
#include <utility>

#include "popwin/common/checked.hpp"
#include "popwin/common/error.hpp"
#include "popwin/screen/display.hpp"
#include "popwin/screen/rect.hpp"
#include "popwin/window.hpp"
#include "window/covered.hpp"
#include "window/shadow.hpp"
#include "window/stack.hpp"

namespace popwin {

namespace {

// What a face cell holds before it is read. A cell that holds it after one
// read, and the other value after a second read, was off the screen: the
// primitives leave the element of such a cell as it was.
constexpr ScreenCell kUnread = 0x0000;
constexpr ScreenCell kUnreadAgain = 0xFFFF;
constexpr char kBlank = ' ';

// A window's row of the table, every field but its save offset, which
// belongs to the level.
struct WindowRow {
  std::int16_t row = 0;
  std::int16_t height = 0;
  std::int16_t col = 0;
  std::int16_t width = 0;
  std::int16_t attr = 0;
  std::int16_t frame = 0;
  std::int16_t shadow = 0;
  std::int16_t cursorRow = 0;
  std::int16_t cursorCol = 0;
  std::int16_t hidden = 0;
};

WindowRow ReadRow(std::int16_t level) {
  const WindowTable& table = Table();
  return WindowRow{table.winRow[level],     table.winHeight[level],    table.winCol[level],
                   table.winWidth[level],   table.winAttr[level],      table.winFrame[level],
                   table.winShadow[level],  table.winCursorRow[level], table.winCursorCol[level],
                   Stack().winHidden[level]};
}

void WriteRow(std::int16_t level, const WindowRow& window) {
  WindowTable& table = Table();
  table.winRow[level] = window.row;
  table.winHeight[level] = window.height;
  table.winCol[level] = window.col;
  table.winWidth[level] = window.width;
  table.winAttr[level] = window.attr;
  table.winFrame[level] = window.frame;
  table.winShadow[level] = window.shadow;
  table.winCursorRow[level] = window.cursorRow;
  table.winCursorCol[level] = window.cursorCol;
  Stack().winHidden[level] = window.hidden;
}

[[nodiscard]] std::size_t CellsOf(std::int16_t height, std::int16_t width) {
  if (height < 1 || width < 1) return 0;
  return static_cast<std::size_t>(height) * static_cast<std::size_t>(width);
}

[[nodiscard]] std::size_t FaceCells(const WindowRow& window) {
  return CellsOf(window.height, window.width);
}

[[nodiscard]] Rect CoveredOf(const WindowRow& window) {
  return CoveredRect(window.row, window.col, window.height, window.width, window.shadow);
}

// As OpenWindow checks a save area: its first element, and its last.
void RequireArea(int offset, std::size_t cells, Place at) {
  if (offset < 0 || offset > kSaveBufferSize) RunError(ErrorCode::SubscriptOutOfRange, at);
  if (cells > 0 && static_cast<std::size_t>(offset) + cells - 1 > kSaveBufferSize) {
    RunError(ErrorCode::SubscriptOutOfRange, at);
  }
}

// `cells` elements of a buffer from `offset` on; the caller has checked that
// they lie inside it.
[[nodiscard]] std::span<ScreenCell> Cells(SaveBuffer& buffer, int offset, std::size_t cells) {
  return buffer.From(offset).first(cells);
}

// Makes a display current for the lifetime of the object.
class DisplayInUse {
 public:
  explicit DisplayInUse(Display& display) : previous_(&CurrentDisplay()) { UseDisplay(&display); }
  ~DisplayInUse() { UseDisplay(previous_); }
  DisplayInUse(const DisplayInUse&) = delete;
  DisplayInUse& operator=(const DisplayInUse&) = delete;

 private:
  Display* previous_;
};

// What OpenWindow draws in each cell of the window: the nine cells DrawFrame
// writes into a 3 x 3 rectangle in the window's style and attribute (the
// corners, an edge cell of each side and a blank of the interior, as every
// larger frame has them), drawn on the stack's own display so that neither
// the screen nor the frame characters change. A window of two rows or
// columns or fewer gets no frame; its cells are taken as blanks in its
// attribute.
class DrawnCells {
 public:
  explicit DrawnCells(const WindowRow& window) : height_(window.height), width_(window.width) {
    if (window.height <= 2 || window.width <= 2) {
      nine_.fill(MakeCell(kBlank, LowByte(window.attr)));
      return;
    }
    const FrameChars frameChars = Frame();
    {
      const DisplayInUse own(Stack().faceDisplay);
      DrawFrame(1, 1, 3, 3, window.attr, window.frame);
      SaveRect(1, 1, 3, 3, nine_);
    }
    Frame() = frameChars;
  }

  [[nodiscard]] ScreenCell At(std::size_t index) const {
    const auto width = static_cast<std::size_t>(width_);
    const std::size_t row = index / width;
    const std::size_t col = index % width;
    const auto part = [](std::size_t k, std::size_t last) -> std::size_t {
      return k == 0 ? 0 : (k == last ? 2 : 1);
    };
    return nine_[part(row, static_cast<std::size_t>(height_) - 1) * 3 + part(col, width - 1)];
  }

 private:
  std::int16_t height_;
  std::int16_t width_;
  std::array<ScreenCell, 9> nine_{};
};

// The face of a shown window, read off the screen. With `whole`, its cells
// that are off the screen, which the screen cannot give, become what
// OpenWindow draws there; `probe` is room for the second read that finds
// them.
void ReadFace(const WindowRow& window, std::span<ScreenCell> face, bool whole,
              std::span<ScreenCell> probe) {
  if (!whole) {
    SaveRect(window.row, window.col, window.height, window.width, face);
    return;
  }
  std::fill(face.begin(), face.end(), kUnread);
  SaveRect(window.row, window.col, window.height, window.width, face);
  if (std::find(face.begin(), face.end(), kUnread) == face.end()) return;
  std::fill(probe.begin(), probe.end(), kUnreadAgain);
  SaveRect(window.row, window.col, window.height, window.width, probe);
  const DrawnCells drawn(window);
  for (std::size_t k = 0; k < face.size(); ++k) {
    if (face[k] == kUnread && probe[k] == kUnreadAgain) face[k] = drawn.At(k);
  }
}

// Everything the change reads and works out before any of it happens.
struct Plan {
  std::int16_t lowest = 1;
  std::int16_t top = 0;
  // By level before the change.
  std::array<WindowRow, kMaxWindows + 1> before{};
  std::array<std::int16_t, kMaxWindows + 1> offsetBefore{};
  std::array<std::size_t, kMaxWindows + 1> liftedAt{};
  // By level after the change.
  std::array<WindowRow, kMaxWindows + 1> after{};
  std::array<std::int16_t, kMaxWindows + 2> offsetAfter{};
  // The window, by its level before, whose face must be whole: it will be
  // drawn at another place, or kept while hidden.
  std::int16_t wholeFace = 0;
};

Plan MakePlan(const StackChange& change, Place at) {
  Plan plan;
  plan.lowest = change.lowest;
  plan.top = Table().windowCount;
  for (std::int16_t level = plan.lowest; level <= plan.top; ++level) {
    plan.before[level] = ReadRow(level);
    plan.offsetBefore[level] = Table().winSaveOffset[level];
  }
  for (std::int16_t level = plan.lowest; level <= plan.top; ++level) {
    const std::int16_t from = change.from[level];
    if (from < plan.lowest || from > plan.top) RunError(ErrorCode::SubscriptOutOfRange, at);
    WindowRow window = plan.before[from];
    if (from == change.moved) {
      window.row = change.row;
      window.col = change.col;
    }
    if (from == change.hidden) window.hidden = 1;
    if (from == change.shown) window.hidden = 0;
    plan.after[level] = window;
  }

  // What comes off the screen: a shown window's save area, a hidden one's
  // face; and room for every face at once.
  std::size_t lifted = 0;
  for (std::int16_t level = plan.lowest; level <= plan.top; ++level) {
    const WindowRow& window = plan.before[level];
    RequireDrawableAt(window.row, window.col, window.height, window.width, window.shadow, at);
    const Rect covered = CoveredOf(window);
    RequireArea(plan.offsetBefore[level],
                window.hidden != 0 ? FaceCells(window) : CellsOf(covered.height, covered.width),
                at);
    plan.liftedAt[level] = lifted;
    lifted += FaceCells(window);
  }
  if (lifted > SaveBuffer::kLast + 1u) RunError(ErrorCode::SubscriptOutOfRange, at);

  // What goes back: each level's save area by the reservation rule, as
  // opening the windows in the new order would place them. A hidden window
  // keeps its reservation, and its face lies where its save area would.
  int offset = Table().winSaveOffset[plan.lowest];
  for (std::int16_t level = plan.lowest; level <= plan.top; ++level) {
    const WindowRow& window = plan.after[level];
    RequireDrawableAt(window.row, window.col, window.height, window.width, window.shadow, at);
    const Rect covered = CoveredOf(window);
    RequireArea(offset, CellsOf(covered.height, covered.width), at);
    plan.offsetAfter[level] = static_cast<std::int16_t>(offset);
    offset += 2 * int{covered.height} * int{covered.width} + 1;
    if (!std::in_range<std::int16_t>(offset)) RunError(ErrorCode::Overflow, at);
  }
  plan.offsetAfter[plan.top + 1] = static_cast<std::int16_t>(offset);

  if (change.moved != 0 && plan.before[change.moved].hidden == 0) {
    plan.wholeFace = change.moved;
  } else if (change.hidden != 0 && plan.before[change.hidden].hidden == 0) {
    plan.wholeFace = change.hidden;
  }
  return plan;
}

// Top first, as RemoveWindow would take each off, keeping the faces.
void TakeOff(Plan& plan) {
  StackState& stack = Stack();
  for (std::int16_t level = plan.top; level >= plan.lowest; --level) {
    const WindowRow& window = plan.before[level];
    const std::size_t cells = FaceCells(window);
    const std::span<ScreenCell> face =
        stack.liftedFaces.From(static_cast<int>(plan.liftedAt[level])).first(cells);
    if (window.hidden != 0) {
      const std::span<ScreenCell> kept = Cells(stack.hiddenFaces, plan.offsetBefore[level], cells);
      std::copy(kept.begin(), kept.end(), face.begin());
      continue;
    }
    // A shown window's place in hiddenFaces is free: the second read of a
    // whole face goes there.
    ReadFace(window, face, level == plan.wholeFace,
             Cells(stack.hiddenFaces, plan.offsetBefore[level], cells));
    const Rect covered = CoveredOf(window);
    RestoreRect(covered.row, covered.col, covered.height, covered.width,
                Table().screenSave.From(plan.offsetBefore[level]));
  }
}

// The rows and save offsets of the new order; nothing here can stop.
void Rearrange(const Plan& plan) {
  StackState& stack = Stack();
  for (std::int16_t level = plan.lowest; level <= plan.top; ++level) {
    if (plan.before[level].hidden != 0) stack.hiddenCount = Sub16(stack.hiddenCount, 1);
    if (plan.after[level].hidden != 0) stack.hiddenCount = Add16(stack.hiddenCount, 1);
    WriteRow(level, plan.after[level]);
    Table().winSaveOffset[level] = plan.offsetAfter[level];
  }
  // As OpenWindow of the top window writes it; there is no level above 30.
  if (plan.top < kMaxWindows) {
    Table().winSaveOffset[plan.top + 1] = plan.offsetAfter[plan.top + 1];
  }
}

// Bottom first, each shown window as OpenWindow puts it there: its covered
// rectangle saved, then drawn (here its face, which the frame OpenWindow
// draws would lie under), then its shadow.
void PutBack(const Plan& plan, const StackChange& change) {
  StackState& stack = Stack();
  for (std::int16_t level = plan.lowest; level <= plan.top; ++level) {
    const WindowRow& window = plan.after[level];
    const std::int16_t from = change.from[level];
    const std::size_t cells = FaceCells(window);
    const std::span<ScreenCell> face =
        stack.liftedFaces.From(static_cast<int>(plan.liftedAt[from])).first(cells);
    if (window.hidden != 0) {
      std::copy(face.begin(), face.end(),
                Cells(stack.hiddenFaces, plan.offsetAfter[level], cells).begin());
      continue;
    }
    const Rect covered = CoveredOf(window);
    SaveRect(window.row, covered.col, covered.height, covered.width,
             Table().screenSave.From(plan.offsetAfter[level]));
    RestoreRect(window.row, window.col, window.height, window.width, face);
    PaintWindowShadow(window.row, window.col, window.height, window.width, window.shadow);
  }
}

[[nodiscard]] bool Fits(long value) { return std::in_range<std::int16_t>(value); }

}  // namespace

void RequireOpenLevel(std::int16_t level, Place at) {
  if (level < 1 || level > Table().windowCount) RunError(ErrorCode::SubscriptOutOfRange, at);
}

StackChange UnchangedFrom(std::int16_t lowest) {
  StackChange change;
  change.lowest = lowest;
  for (std::int16_t level = lowest; level <= Table().windowCount; ++level) {
    change.from[level] = level;
  }
  return change;
}

void RequireDrawableAt(std::int16_t row, std::int16_t col, std::int16_t height, std::int16_t width,
                       std::int16_t shadowMode, Place at) {
  const long r = row, c = col, h = height, w = width;
  bool fits = true;
  // The frame's far row and column, and the interior's corner.
  if (h > 2 && w > 2) fits = Fits(r + 1) && Fits(c + 1) && Fits(r + h) && Fits(c + w);
  // The covered rectangle, its reservation, and the two strips of shadow.
  if (shadowMode == 1) {
    fits = fits && Fits(c - 2) && Fits(h + 1) && Fits(w + 2) && Fits(r + 1) && Fits(h - 1) &&
           Fits(r + h);
  } else if (shadowMode == 2) {
    fits = fits && Fits(h + 1) && Fits(w + 2) && Fits(r + 1) && Fits(h - 1) && Fits(r + h) &&
           Fits(c + w) && Fits(c + 2);
  }
  if (fits) {
    const Rect covered = CoveredRect(row, col, height, width, shadowMode);
    fits = Fits(2L * covered.height * covered.width);
  }
  if (!fits) RunError(ErrorCode::Overflow, at);
}

void ChangeStack(const StackChange& change, Place at) {
  Plan plan = MakePlan(change, at);
  TakeOff(plan);
  Rearrange(plan);
  PutBack(plan, change);
}

}  // namespace popwin
