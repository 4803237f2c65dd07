#include "desk/desk.hpp"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "popwin/screen/console.hpp"
#include "popwin/screen/keyboard.hpp"
#include "popwin/screen/rect.hpp"
#include "popwin/screen/text.hpp"
#include "popwin/window.hpp"

namespace popwin::desk {

namespace {

constexpr std::int16_t kTop = kDeskWindows;
constexpr std::int16_t kLastDeskRow = kStatusRow - 1;

constexpr std::int16_t kBackdropChar = 0xB1;
constexpr std::int16_t kBackdropAttr = 0x17;
constexpr std::int16_t kStatusAttr = 0x70;
constexpr std::int16_t kStatusKeyAttr = 0x74;
// A window let go far from where it last was goes there in this many moves
// at most, so that on a paced display it is seen on its way.
constexpr int kGlideSteps = 8;

struct Layout {
  std::int16_t row, col, height, width, attr, frameStyle;
  Text title;
  Text text;
};

// Every window has its shadow to the lower right, so that a move shows the
// shadow following it and putting back what it darkened.
constexpr std::array<Layout, kDeskWindows> kLayouts = {{
    {3, 4, 9, 30, 0x1F, FrameDouble, "Notes",
     "Each window keeps what it covers and gives it back cell for cell when it moves, hides or "
     "goes under another."},
    {5, 28, 10, 32, 0x2F, FrameSingle, "Keys",
     "Tab raises the next window and Shift-Tab lowers this one. The arrows move it. H hides it, "
     "S shows the one hidden last, T gives it a title."},
    {10, 10, 8, 28, 0x4E, FrameDoubleSides, "Mouse",
     "A click raises the window under it. Drag a top frame line to move its window."},
    {12, 44, 9, 30, 0x30, FrameDoubleTopBottom, "Menu",
     "M or F10 opens the menu of every action. Q or Escape asks before the desk closes."},
}};

// Each item begins with a letter of its own, which jumps to it.
constexpr Text kMenuItems =
    "Raise the next window|Lower this window|Hide this window|Show the last hidden|"
    "Title this window|Quit the desk";
enum MenuItem : std::int16_t { RaiseItem = 1, LowerItem, HideItem, ShowItem, TitleItem, QuitItem };

struct StatusEntry {
  Text key;
  Text what;
};

constexpr std::array<StatusEntry, 7> kStatusEntries = {{
    {"Tab", "next"},
    {"Arrows", "move"},
    {"H", "hide"},
    {"S", "show"},
    {"T", "title"},
    {"M", "menu"},
    {"Q", "quit"},
}};

[[nodiscard]] char Lower(std::uint16_t key) {
  return static_cast<char>(std::tolower(KeyChar(key)));
}

[[nodiscard]] std::int16_t Clamped(int value, int low, int high) {
  return static_cast<std::int16_t>(std::clamp(value, low, std::max(low, high)));
}

}  // namespace

Input NextInput(const PointerSource& pointer) {
  for (;;) {
    // One waiting key can stand for several events that came together; they
    // all came before the keys after it.
    if (pointer.take != nullptr) {
      if (const std::optional<Pointer> event = pointer.take()) return Input::OfPointer(*event);
    }
    std::uint16_t key = NoKey;
    ReadKey(key);
    if (key == NoKey) return {};
    // With a pointer, its key only says to look for events; those meant for
    // a pop-up are dropped, and then it says nothing.
    if (pointer.take == nullptr || key != pointer.waitingKey) return Input::OfKey(key);
  }
}

void Desk::Open() {
  InitWindowTable();
  ConsoleClear();
  FillRect(1, 1, kLastDeskRow, kScreenColumns, kBackdropChar, kBackdropAttr);
  for (int number = 1; number <= kDeskWindows; ++number) {
    const Layout& layout = kLayouts[static_cast<std::size_t>(number - 1)];
    OpenWindow(layout.row, layout.col, layout.height, layout.width, layout.attr, layout.frameStyle,
               ShadowLowerRight, DrawAtOnce);
    DeskWindow& window = windows_[static_cast<std::size_t>(number - 1)];
    window = DeskWindow{std::string(layout.title), false, std::string(Frame().frameTopEdge)};
    order_[static_cast<std::size_t>(number - 1)] = number;
    DrawTitle(window);
    WindowPrint(Table().windowCount, 0, layout.text, 0);
  }
  hiddenCount_ = 0;
  dragging_ = false;
  DrawStatus();
}

bool Desk::Handle(const Input& input) {
  if (input.kind == Input::Kind::End) return false;
  if (input.kind == Input::Kind::Pointer) {
    PointerDid(input.pointer);
    return true;
  }
  // A key can change which window is on top: what the pointer picked up is
  // let go where it is, not carried over to another window.
  dragging_ = false;
  switch (input.key) {
    case KeyTab:
      RaiseNext();
      return true;
    case KeyShiftTab:
      LowerCurrent();
      return true;
    case KeyUp:
      MoveCurrentBy(-1, 0);
      return true;
    case KeyDown:
      MoveCurrentBy(1, 0);
      return true;
    case KeyLeft:
      MoveCurrentBy(0, -1);
      return true;
    case KeyRight:
      MoveCurrentBy(0, 1);
      return true;
    case KeyF10:
      return Menu();
    case KeyEscape:
      return !ConfirmQuit();
    default:
      break;
  }
  switch (Lower(input.key)) {
    case 'h':
      HideCurrent();
      break;
    case 's':
      ShowLastHidden();
      break;
    case 't':
      RetitleCurrent();
      break;
    case 'm':
      return Menu();
    case 'q':
      return !ConfirmQuit();
    default:
      break;
  }
  return true;
}

void Desk::Run() {
  while (Handle(NextInput(pointer_))) {
  }
}

void Desk::RaiseNext() {
  for (std::int16_t level = 1; level < kTop; ++level) {
    if (!Window(NumberAt(level)).hidden) {
      Raise(NumberAt(level));
      return;
    }
  }
}

void Desk::LowerCurrent() {
  const int current = Current();
  // Alone on the desk it would come straight back to the top.
  if (current == 0 || hiddenCount_ == kDeskWindows - 1) return;
  LowerWindow(kTop);
  std::rotate(order_.begin(), order_.end() - 1, order_.end());
  Settle();
}

void Desk::MoveCurrentBy(std::int16_t rows, std::int16_t cols) {
  if (Current() == 0) return;
  MoveCurrentTo(Clamped(Table().winRow[kTop] + rows, -32768, 32767),
                Clamped(Table().winCol[kTop] + cols, -32768, 32767));
}

void Desk::HideCurrent() {
  const int current = Current();
  if (current == 0) return;
  dragging_ = false;
  HideWindow(kTop);
  windows_[static_cast<std::size_t>(current - 1)].hidden = true;
  hiddenOrder_[static_cast<std::size_t>(hiddenCount_)] = current;
  ++hiddenCount_;
  Settle();
  DrawStatus();
}

void Desk::ShowLastHidden() {
  if (hiddenCount_ == 0) return;
  --hiddenCount_;
  const int number = hiddenOrder_[static_cast<std::size_t>(hiddenCount_)];
  // Raised while hidden, it is drawn once, on top.
  Raise(number);
  ShowWindow(kTop);
  windows_[static_cast<std::size_t>(number - 1)].hidden = false;
  DrawStatus();
}

void Desk::RetitleCurrent() {
  const int current = Current();
  if (current == 0) return;
  DeskWindow& window = windows_[static_cast<std::size_t>(current - 1)];
  std::string title = window.title;
  std::int16_t accepted = 0;
  InputBox(" Title ", "A title for this window:", kMaxTitleLength, title, accepted);
  AfterPopup();
  if (accepted == 0) return;
  window.title = title;
  DrawTitle(window);
}

bool Desk::Menu() {
  std::int16_t choice = 1;
  PickList(7, 27, 8, 28, 0x70, 0x1F, FrameSingle, " Desk ", kMenuItems, choice);
  AfterPopup();
  switch (choice) {
    case RaiseItem:
      RaiseNext();
      break;
    case LowerItem:
      LowerCurrent();
      break;
    case HideItem:
      HideCurrent();
      break;
    case ShowItem:
      ShowLastHidden();
      break;
    case TitleItem:
      RetitleCurrent();
      break;
    case QuitItem:
      return !ConfirmQuit();
    default:
      break;
  }
  return true;
}

bool Desk::ConfirmQuit() {
  dragging_ = false;
  std::int16_t choice = 1;
  MessageBox(" Quit ", "Quit the desk?", "Yes|No", choice);
  AfterPopup();
  return choice == 1;
}

void Desk::PointerDid(const Pointer& pointer) {
  switch (pointer.action) {
    case Pointer::Action::Press: {
      dragging_ = false;
      const int number = WindowAt(pointer.row, pointer.col);
      if (number == 0) return;
      Raise(number);
      if (pointer.row == Table().winRow[kTop]) {
        dragging_ = true;
        grabCol_ = static_cast<std::int16_t>(pointer.col - Table().winCol[kTop]);
      }
      return;
    }
    case Pointer::Action::Move:
      if (dragging_) MoveCurrentTo(pointer.row, Clamped(pointer.col - grabCol_, -32768, 32767));
      return;
    case Pointer::Action::Release:
      if (!dragging_) return;
      dragging_ = false;
      GlideCurrentTo(pointer.row, Clamped(pointer.col - grabCol_, -32768, 32767));
      return;
  }
}

int Desk::Current() const {
  const int top = NumberAt(kTop);
  return Window(top).hidden ? 0 : top;
}

std::int16_t Desk::LevelOf(int number) const {
  const auto at = std::find(order_.begin(), order_.end(), number);
  return static_cast<std::int16_t>(at - order_.begin() + 1);
}

const DeskWindow& Desk::Window(int number) const {
  return windows_[static_cast<std::size_t>(number - 1)];
}

int Desk::WindowAt(std::int16_t row, std::int16_t col) const {
  for (std::int16_t level = kTop; level >= 1; --level) {
    if (Window(NumberAt(level)).hidden) continue;
    const WindowTable& table = Table();
    if (row >= table.winRow[level] && row < table.winRow[level] + table.winHeight[level] &&
        col >= table.winCol[level] && col < table.winCol[level] + table.winWidth[level]) {
      return NumberAt(level);
    }
  }
  return 0;
}

int Desk::NumberAt(std::int16_t level) const { return order_[static_cast<std::size_t>(level - 1)]; }

void Desk::Raise(int number) {
  const std::int16_t level = LevelOf(number);
  if (level == kTop) return;
  RaiseWindow(level);
  const auto at = order_.begin() + (level - 1);
  std::rotate(at, at + 1, order_.end());
}

void Desk::MoveCurrentTo(std::int16_t row, std::int16_t col) {
  const WindowTable& table = Table();
  // The shadow reaches one row below the window and two columns past its
  // right side; all of it stays on the desk, clear of the status line.
  const std::int16_t placedRow = Clamped(row, 1, kLastDeskRow - table.winHeight[kTop]);
  const std::int16_t placedCol = Clamped(col, 1, kScreenColumns - table.winWidth[kTop] - 1);
  if (placedRow == table.winRow[kTop] && placedCol == table.winCol[kTop]) return;
  MoveWindow(kTop, placedRow, placedCol);
}

void Desk::GlideCurrentTo(std::int16_t row, std::int16_t col) {
  const WindowTable& table = Table();
  const int startRow = table.winRow[kTop];
  const int startCol = table.winCol[kTop];
  // The places on the way lie between two places on the desk, so they are
  // on it too.
  const int endRow = Clamped(row, 1, kLastDeskRow - table.winHeight[kTop]);
  const int endCol = Clamped(col, 1, kScreenColumns - table.winWidth[kTop] - 1);
  const int distance = std::max(std::abs(endRow - startRow), std::abs(endCol - startCol));
  const int steps = std::min(distance, kGlideSteps);
  for (int step = 1; step <= steps; ++step) {
    MoveCurrentTo(static_cast<std::int16_t>(startRow + (endRow - startRow) * step / steps),
                  static_cast<std::int16_t>(startCol + (endCol - startCol) * step / steps));
  }
}

void Desk::Settle() {
  if (!Window(NumberAt(kTop)).hidden) return;
  for (std::int16_t level = kTop - 1; level >= 1; --level) {
    if (!Window(NumberAt(level)).hidden) {
      Raise(NumberAt(level));
      return;
    }
  }
}

void Desk::DrawTitle(const DeskWindow& window) {
  const WindowTable& table = Table();
  // The frame line is drawn afresh first, so that a shorter title leaves
  // nothing of a longer one.
  const std::string edge(static_cast<std::size_t>(table.winWidth[table.windowCount] - 2),
                         window.topEdge.empty() ? ' ' : window.topEdge.front());
  WindowPrintAt(0, 1, edge);
  if (!window.title.empty()) TitleWindow(TitleTopCenter, "[ " + window.title + " ]");
}

void Desk::DrawStatus() {
  FillRect(kStatusRow, 1, 1, kScreenColumns, ' ', kStatusAttr);
  std::int16_t col = 2;
  for (const StatusEntry& entry : kStatusEntries) {
    PutText(kStatusRow, col, entry.key, kStatusKeyAttr);
    col = static_cast<std::int16_t>(col + static_cast<int>(entry.key.size()) + 1);
    PutText(kStatusRow, col, entry.what, kStatusAttr);
    col = static_cast<std::int16_t>(col + static_cast<int>(entry.what.size()) + 2);
  }
  if (hiddenCount_ > 0) {
    const std::string hidden = std::to_string(hiddenCount_) + " hidden";
    PutText(kStatusRow, static_cast<std::int16_t>(kScreenColumns - 1 - hidden.size()), hidden,
            kStatusAttr);
  }
  // Parked where it covers no text: the console cursor shows as the
  // terminal's.
  ConsoleLocate(kStatusRow, kScreenColumns);
}

void Desk::AfterPopup() {
  if (pointer_.forget != nullptr) pointer_.forget();
}

void RunDesk(PointerSource pointer) {
  Desk desk(pointer);
  desk.Open();
  desk.Run();
}

}  // namespace popwin::desk
