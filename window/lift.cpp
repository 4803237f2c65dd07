#include <algorithm>
#include <array>
#include <cstddef>
#include <span>

#include "popwin/common/checked.hpp"
#include "popwin/screen/display.hpp"
#include "popwin/screen/rect.hpp"
#include "popwin/window.hpp"
#include "window/geometry.hpp"
#include "window/shadow.hpp"
#include "window/stack.hpp"
#include "window/stack_plan.hpp"

namespace popwin {

namespace {

// What a face cell holds before it is read. A cell that holds it after one
// read, and the other value after a second read, was off the screen: the
// primitives leave the element of such a cell as it was.
constexpr ScreenCell kUnread = 0x0000;
constexpr ScreenCell kUnreadAgain = 0xFFFF;
constexpr char kBlank = ' ';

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

// Top first, as RemoveWindow would take each off, keeping the faces.
void TakeOff(const Plan& plan) {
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

}  // namespace

void ChangeByReopening(const Plan& plan, const StackChange& change) {
  TakeOff(plan);
  Rearrange(plan);
  PutBack(plan, change);
}

}  // namespace popwin
