#include <algorithm>
#include <array>
#include <charconv>

#include "popwin/common/checked.hpp"
#include "popwin/common/error.hpp"
#include "popwin/screen/keyboard.hpp"
#include "popwin/screen/rect.hpp"
#include "popwin/screen/text.hpp"
#include "popwin/window.hpp"
#include "window/popup_parts.hpp"
#include "window/text_layout.hpp"

namespace popwin {

namespace {

constexpr char kLineEnd = '\n';
// The single frame's bottom line, which the position is drawn over.
constexpr std::int16_t kBottomEdge = 0xC4;
// The frame and a blank column on either side of the text.
constexpr std::int16_t kSideCells = 4;
constexpr std::int16_t kMinWidth = kSideCells + 1;
constexpr std::int16_t kMinHeight = 3;
// Line numbers are the system's integers.
constexpr int kMaxLines = 32767;

// Walks the rows of the text as the viewer shows them: each line (up to a
// line end; a line end at the very end starts no line) laid out as
// WindowPrint lays it out, an empty line one blank row.
class RowWalker {
 public:
  RowWalker(Text text, std::int16_t lineWidth) : rest_(text), lineWidth_(lineWidth) {}

  bool Next(Text& row) {
    for (;;) {
      if (!inLine_) {
        if (rest_.empty()) return false;
        const std::size_t end = rest_.find(kLineEnd);
        line_ = rest_.substr(0, end);
        rest_ = end == Text::npos ? Text{} : rest_.substr(end + 1);
        inLine_ = true;
        first_ = true;
        if (line_.empty()) {
          inLine_ = false;
          row = {};
          return true;
        }
      }
      row = popup::TakeRow(line_, lineWidth_);
      const bool first = first_;
      first_ = false;
      inLine_ = !line_.empty();
      // A last row that holds only a dropped blank is no row WindowPrint
      // writes on, unless it is all the line has.
      if (!row.empty() || first || inLine_) return true;
    }
  }

 private:
  Text rest_;
  Text line_;
  std::int16_t lineWidth_;
  bool inLine_ = false;
  bool first_ = false;
};

struct Viewer {
  Text text;
  std::int16_t lineWidth = 0;
  std::int16_t rows = 0;  // interior rows
  std::int16_t lines = 0;
  std::int16_t top = 1;  // the line on the first interior row
  std::int16_t lastTop = 1;
  std::int16_t row = 0;  // the window's place on the screen
  std::int16_t col = 0;
  std::int16_t height = 0;
  std::int16_t width = 0;
};

std::int16_t CountLines(Text text, std::int16_t lineWidth) {
  RowWalker walker(text, lineWidth);
  Text row;
  int lines = 0;
  while (walker.Next(row)) {
    if (++lines > kMaxLines) RunError(ErrorCode::IllegalFunctionCall);
  }
  return static_cast<std::int16_t>(lines);
}

void Draw(Session& session, const Viewer& viewer) {
  RowWalker walker(viewer.text, viewer.lineWidth);
  Text row;
  for (std::int16_t skipped = 1; skipped < viewer.top; skipped = Add16(skipped, 1)) {
    (void)walker.Next(row);
  }
  for (std::int16_t r = 1; r <= viewer.rows; r = Add16(r, 1)) {
    const Text shown = walker.Next(row) ? row : Text{};
    popup::PrintPadded(session, r, 1, {}, 1);
    popup::PrintPadded(session, r, 2, shown, Add16(viewer.lineWidth, 1));
  }
  popup::DrawScrollBar(session, Add16(viewer.row, 1), Add16(viewer.col, Sub16(viewer.width, 1)),
                       viewer.rows, viewer.top - 1, viewer.lastTop, PopupAttr);
  // " top/lines " in the bottom frame, right-aligned; left out where the
  // frame has no room for it.
  std::array<char, 8> topDigits{};
  std::array<char, 8> lineDigits{};
  const char* topEnd =
      std::to_chars(topDigits.data(), topDigits.data() + topDigits.size(), viewer.top).ptr;
  const char* linesEnd =
      std::to_chars(lineDigits.data(), lineDigits.data() + lineDigits.size(), viewer.lines).ptr;
  std::array<char, 20> position{};
  std::size_t length = 0;
  const auto put = [&position, &length](Text part) {
    for (const char c : part) {
      if (length < position.size()) position[length++] = c;
    }
  };
  put(" ");
  put(Text(topDigits.data(), static_cast<std::size_t>(topEnd - topDigits.data())));
  put("/");
  put(Text(lineDigits.data(), static_cast<std::size_t>(linesEnd - lineDigits.data())));
  put(" ");
  const Text shown(position.data(), length);
  const std::int16_t cells = Length16(shown);
  if (cells <= Sub16(viewer.width, 4)) {
    const std::int16_t bottom = Add16(viewer.row, Sub16(viewer.height, 1));
    FillRect(session.display, bottom, Add16(viewer.col, 1), 1, Sub16(viewer.width, 2), kBottomEdge,
             PopupAttr);
    PutText(session.display, bottom, Sub16(Add16(viewer.col, Sub16(viewer.width, 2)), cells), shown,
            PopupAttr);
  }
  popup::PointAt(session, 1, 2);
}

std::int16_t Scrolled(const Viewer& viewer, std::uint16_t key) {
  const int top = viewer.top;
  int next = top;
  switch (key) {
    case KeyUp:
      next = top - 1;
      break;
    case KeyDown:
      next = top + 1;
      break;
    case KeyPageUp:
      next = top - viewer.rows;
      break;
    case KeyPageDown:
      next = top + viewer.rows;
      break;
    case KeyHome:
      next = 1;
      break;
    case KeyEnd:
      next = viewer.lastTop;
      break;
    default:
      break;
  }
  return static_cast<std::int16_t>(std::clamp<int>(next, 1, viewer.lastTop));
}

// The wheel scrolls by this many lines.
constexpr std::int16_t kWheelLines = 3;

// Where a press or a drag on the scroll bar (the right frame's interior
// rows) takes the first line: an arrow a line up or down, the track the
// place along it; -1 for a cell off the bar.
int TopAtScrollBar(const Viewer& viewer, const PointerEvent& event) {
  if (event.col != Add16(viewer.col, Sub16(viewer.width, 1))) return -1;
  const int at = int{event.row} - viewer.row - 1;
  if (at < 0 || at >= viewer.rows) return -1;
  const bool arrows = viewer.rows >= 3;
  if (arrows && at == 0) return viewer.top - 1;
  if (arrows && at == viewer.rows - 1) return viewer.top + 1;
  const int track = arrows ? viewer.rows - 2 : viewer.rows;
  const int along = arrows ? at - 1 : at;
  if (track <= 1) return viewer.top;
  return 1 + (along * (viewer.lastTop - 1) + (track - 1) / 2) / (track - 1);
}

// Acts on the pointer events that came in; `dragging` says that the button
// went down on the track and is held.
void Pointed(Session& session, Viewer& viewer, bool& dragging) {
  PointerEvent event;
  while (TakePointer(session.display, event)) {
    int next = viewer.top;
    switch (event.action) {
      case PointerEvent::Action::WheelUp:
        next -= kWheelLines;
        break;
      case PointerEvent::Action::WheelDown:
        next += kWheelLines;
        break;
      case PointerEvent::Action::Press:
        if (const int top = TopAtScrollBar(viewer, event); top >= 0) {
          next = top;
          dragging = true;
        }
        break;
      case PointerEvent::Action::Move:
        if (const int top = TopAtScrollBar(viewer, event); dragging && top >= 0) next = top;
        break;
      case PointerEvent::Action::Release:
        dragging = false;
        break;
    }
    viewer.top = static_cast<std::int16_t>(std::clamp<int>(next, 1, viewer.lastTop));
  }
}

}  // namespace

void ViewText(Session& session, const Text& title, const Text& text, const std::int16_t& row,
              const std::int16_t& col, const std::int16_t& height, const std::int16_t& width,
              std::int16_t& line) {
  popup::RequireEightyColumns(session);
  if (height < kMinHeight || width < kMinWidth) RunError(ErrorCode::IllegalFunctionCall);
  popup::RequireOnScreen(row, col, height, width);
  Viewer viewer;
  viewer.text = text;
  viewer.row = row;
  viewer.col = col;
  viewer.height = height;
  viewer.width = width;
  viewer.lineWidth = Sub16(width, kSideCells);
  viewer.rows = Sub16(height, 2);
  viewer.lines = CountLines(text, viewer.lineWidth);
  viewer.lastTop = std::max<std::int16_t>(1, Add16(Sub16(viewer.lines, viewer.rows), 1));
  viewer.top = std::clamp<std::int16_t>(line, 1, viewer.lastTop);

  const popup::Keeper keeper(session);
  OpenWindow(session, row, col, height, width, PopupAttr, FrameSingle, ShadowLowerRight,
             DrawAtOnce);
  TitleWindow(session, TitleTopCenter, popup::FittedTitle(title, width));
  bool dragging = false;
  for (;;) {
    Draw(session, viewer);
    std::uint16_t key = NoKey;
    ReadKey(session.display, key);
    if (key == NoKey || key == KeyEscape || key == KeyEnter) break;
    if (key == KeyPointer) {
      Pointed(session, viewer, dragging);
    } else {
      viewer.top = Scrolled(viewer, key);
    }
  }
  RemoveWindow(session);
  keeper.PutBack();
  line = viewer.top;
}

void ViewText(Session& session, const Text& title, const Text& text, const std::int16_t& row,
              const std::int16_t& col, const std::int16_t& height, const std::int16_t& width) {
  std::int16_t line = 1;
  ViewText(session, title, text, row, col, height, width, line);
}

}  // namespace popwin
