#include "desk/desk.hpp"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "popwin/inspect.hpp"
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

// The menu bar's titles, drawn on row 1 while the bar is not in use, and
// its menus. The Window menu's entries for the windows by title come after
// its actions, and Quit after them.
constexpr std::int16_t kBarRow = 1;
constexpr std::int16_t kBarAttr = 0x70;
constexpr std::int16_t kBarHotkeyAttr = 0x78;
constexpr std::int16_t kBarHighlightAttr = 0x1F;
struct BarTitle {
  Text before;  // the letters before the hotkey
  char hotkey;
  Text after;
};
constexpr std::array<BarTitle, 2> kBarTitles = {{{"", 'W', "indow"}, {"", 'H', "elp"}}};
enum WindowItem : std::int16_t {
  RaiseItem = 1,
  LowerItem,
  HideItem,
  ShowItem,
  TitleItem,
  PropertiesItem,
  FirstWindowItem
};
constexpr std::int16_t kQuitItem = FirstWindowItem + kDeskWindows;
enum HelpItem : std::int16_t { KeysItem = 1, AboutItem };

constexpr Text kHelpText =
    "The keys of the desk\n"
    "\n"
    "Tab raises the next window and Shift-Tab lowers the current one. The arrows move it; "
    "held down, they move it while they are held and it stops when they are let go.\n"
    "H hides the current window and S shows the one hidden last. T gives it a title, and P "
    "opens its properties: title, colour, frame and shadow.\n"
    "\n"
    "F10 or M opens the menu bar; Alt+W and Alt+H open its menus. The Window menu also "
    "raises any window by its title, hidden ones too.\n"
    "F1 shows these keys. Q, Escape or Alt+X asks before the desk closes.\n"
    "\n"
    "The mouse: a click raises the window under it, and dragging a window's top frame line "
    "moves it. A click on the menu bar's titles opens them, and the pop-ups take clicks, "
    "the wheel and the scroll bar.";

// The colours of the Properties dialog's list, by background; the
// foreground stays the window's own where it shows on it.
constexpr Text kColourNames = "Black,Blue,Green,Cyan,Red,Magenta,Brown,Grey";
constexpr Text kFrameNames = "Single,Double,Double sides,Double top and bottom";
constexpr std::int16_t kFrameChoices = 4;

struct StatusEntry {
  Text key;
  Text what;
};

constexpr std::array<StatusEntry, 8> kStatusEntries = {{
    {"Tab", "next"},
    {"Arrows", "move"},
    {"H", "hide"},
    {"S", "show"},
    {"T", "title"},
    {"M", "menu"},
    {"Q", "quit"},
    {"F1", "help"},
}};

[[nodiscard]] char Lower(std::uint16_t key) {
  return static_cast<char>(std::tolower(KeyChar(key)));
}

[[nodiscard]] std::int16_t Clamped(int value, int low, int high) {
  return static_cast<std::int16_t>(std::clamp(value, low, std::max(low, high)));
}

// A title typed into the desk, as an entry of a menu's text: the characters
// that mean something there become blanks.
std::string AsEntry(const std::string& title) {
  std::string entry = title;
  for (char& c : entry) {
    if (c == '|' || c == ';' || c == '~' || c == '\t' || c == '!' || c == '=') c = ' ';
  }
  return entry;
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
  FillRect(kBarRow + 1, 1, kLastDeskRow - kBarRow, kScreenColumns, kBackdropChar, kBackdropAttr);
  DrawBar();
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
    case KeyDown:
    case KeyLeft:
    case KeyRight:
      MoveHeld(input.key);
      return true;
    case KeyF10:
      return Menu();
    case KeyF1:
      ShowHelp();
      return true;
    case KeyEscape:
      return !ConfirmQuit();
    default:
      break;
  }
  switch (AltKeyChar(input.key)) {
    case 'w':
    case 'h': {
      // The menu bar opens on that menu, as the key asks.
      std::int16_t stuffed = 0;
      StuffKey(input.key, stuffed);
      return Menu();
    }
    case 'x':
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
    case 'p':
      Properties();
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
  for (;;) {
    Input input;
    if (pendingKey_) {
      input = Input::OfKey(*pendingKey_);
      pendingKey_.reset();
      // A pointer's key read ahead stands for its events, as NextInput
      // reads them.
      if (pointer_.take != nullptr && input.key == pointer_.waitingKey) input = NextInput(pointer_);
    } else {
      input = NextInput(pointer_);
    }
    if (!Handle(input)) return;
  }
}

void Desk::MoveHeld(std::uint16_t key) {
  // A held key repeats faster than a paced display draws a move: the
  // repeats already waiting are one move, so that the window stops when
  // the key is let go instead of running on through the backlog.
  int count = 1;
  for (;;) {
    std::int16_t waiting = 0;
    KeyWaiting(waiting);
    if (waiting == 0) break;
    std::uint16_t next = NoKey;
    ReadKey(next);
    if (next != key) {
      pendingKey_ = next;
      break;
    }
    ++count;
  }
  const int rows = key == KeyUp ? -count : key == KeyDown ? count : 0;
  const int cols = key == KeyLeft ? -count : key == KeyRight ? count : 0;
  MoveCurrentBy(Clamped(rows, -32768, 32767), Clamped(cols, -32768, 32767));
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

std::string Desk::MenuText() const {
  const bool current = Current() != 0;
  const auto entry = [](bool enabled, Text text) {
    return (enabled ? std::string() : std::string("!")) + std::string(text) + "|";
  };
  std::string menus = "~Window=";
  menus += entry(current, "~Raise the next\tTab");
  menus += entry(current, "~Lower this\tShift+Tab");
  menus += entry(current, "~Hide this\tH");
  menus += entry(hiddenCount_ > 0, "~Show the last hidden\tS");
  menus += entry(current, "~Title...\tT");
  menus += entry(current, "~Properties...\tP");
  menus += "-|";
  for (int number = 1; number <= kDeskWindows; ++number) {
    const DeskWindow& window = Window(number);
    menus += "~" + std::to_string(number) + " " + AsEntry(window.title);
    if (window.hidden) menus += " (hidden)";
    menus += "|";
  }
  menus += "-|~Quit\tAlt+X;~Help=~Keys\tF1|~About";
  return menus;
}

bool Desk::Menu() {
  dragging_ = false;
  std::int16_t menu = 0;
  std::int16_t item = 0;
  MenuBar(kBarAttr, kBarHighlightAttr, MenuText(), menu, item);
  AfterPopup();
  if (menu == 2) {
    if (item == KeysItem) ShowHelp();
    if (item == AboutItem) About();
    return true;
  }
  if (menu != 1) return true;
  switch (item) {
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
    case PropertiesItem:
      Properties();
      break;
    case kQuitItem:
      return !ConfirmQuit();
    default:
      if (item >= FirstWindowItem && item < kQuitItem) PickWindow(item - FirstWindowItem + 1);
      break;
  }
  return true;
}

void Desk::PickWindow(int number) {
  DeskWindow& window = windows_[static_cast<std::size_t>(number - 1)];
  if (!window.hidden) {
    Raise(number);
    return;
  }
  // Out of the hidden ones, wherever it was among them, and shown on top.
  const auto end = hiddenOrder_.begin() + hiddenCount_;
  std::remove(hiddenOrder_.begin(), end, number);
  --hiddenCount_;
  Raise(number);
  ShowWindow(kTop);
  window.hidden = false;
  DrawStatus();
}

void Desk::Properties() {
  const int current = Current();
  if (current == 0) return;
  DeskWindow& window = windows_[static_cast<std::size_t>(current - 1)];
  const WindowTable& table = Table();
  const int attr = table.winAttr[kTop];
  const int frame = table.winFrame[kTop];
  std::string values = AsEntry(window.title) + "|" + std::to_string(((attr >> 4) & 7) + 1) + "|" +
                       std::to_string(frame >= 1 && frame <= kFrameChoices ? frame : 1) + "|" +
                       (table.winShadow[kTop] != ShadowNone ? "1" : "0");
  std::int16_t button = 0;
  Dialog(" Properties ",
         "input:~Title:" + std::to_string(kMaxTitleLength) +
             "|list:~Colour:4=" + std::string(kColourNames) +
             "|radio:~Frame=" + std::string(kFrameNames) + "|check:~Shadow|buttons:OK,Cancel",
         values, button);
  AfterPopup();
  if (button != 1) return;
  // The values come back as they went out: the title, then three numbers.
  std::array<std::string, 4> fields;
  std::size_t field = 0;
  for (const char c : values) {
    if (c == '|' && field + 1 < fields.size()) {
      ++field;
    } else {
      fields[field] += c;
    }
  }
  const int background = std::clamp(std::atoi(fields[1].c_str()), 1, 8) - 1;
  int foreground = attr & 0x0F;
  // A foreground the new background would hide becomes one that shows.
  if ((foreground & 7) == background) foreground = background == 7 ? 0x00 : 0x0F;
  window.title = fields[0].substr(0, static_cast<std::size_t>(kMaxTitleLength));
  Reopen(static_cast<std::int16_t>((background << 4) | foreground),
         static_cast<std::int16_t>(std::clamp(std::atoi(fields[2].c_str()), 1, int{kFrameChoices})),
         fields[3] == "1" ? ShadowLowerRight : ShadowNone);
}

void Desk::Reopen(std::int16_t attr, std::int16_t frameStyle, std::int16_t shadow) {
  const int current = Current();
  DeskWindow& window = windows_[static_cast<std::size_t>(current - 1)];
  const WindowTable& table = Table();
  const std::int16_t row = table.winRow[kTop];
  const std::int16_t col = table.winCol[kTop];
  const std::int16_t height = table.winHeight[kTop];
  const std::int16_t width = table.winWidth[kTop];
  // Closed and opened again where it was, on top as it was: what it covers
  // comes back first, and is saved again under the new window.
  RemoveWindow();
  OpenWindow(row, col, height, width, attr, frameStyle, shadow, DrawAtOnce);
  window.topEdge = std::string(Frame().frameTopEdge);
  DrawTitle(window);
  WindowPrint(kTop, 0, kLayouts[static_cast<std::size_t>(current - 1)].text, 0);
  DrawStatus();
}

void Desk::ShowHelp() {
  dragging_ = false;
  ViewText(" Keys ", kHelpText, 3, 11, 14, 60);
  AfterPopup();
}

void Desk::About() {
  std::int16_t choice = 1;
  MessageBox(" About ",
             "popwin-desk: four windows to raise, move, hide, show and dress, by keys and by "
             "the mouse, on an emulated PC text screen.",
             "OK", choice);
  AfterPopup();
}

void Desk::DrawBar() {
  FillRect(kBarRow, 1, 1, kScreenColumns, ' ', kBarAttr);
  std::int16_t col = 2;
  for (const BarTitle& title : kBarTitles) {
    const char hotkey[] = {title.hotkey};
    PutText(kBarRow, static_cast<std::int16_t>(col + 1), Text(hotkey, 1), kBarHotkeyAttr);
    PutText(kBarRow, static_cast<std::int16_t>(col + 2), title.after, kBarAttr);
    col = static_cast<std::int16_t>(col + static_cast<int>(title.after.size()) + 3);
  }
}

std::uint16_t Desk::BarTitleAt(std::int16_t col) {
  std::int16_t first = 2;
  for (const BarTitle& title : kBarTitles) {
    const auto cells = static_cast<std::int16_t>(title.after.size() + 3);
    if (col >= first && col < first + cells) return AltKey(static_cast<std::uint8_t>(title.hotkey));
    first = static_cast<std::int16_t>(first + cells);
  }
  return NoKey;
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
      if (pointer.row == kBarRow) {
        if (const std::uint16_t title = BarTitleAt(pointer.col); title != NoKey) {
          std::int16_t stuffed = 0;
          StuffKey(title, stuffed);
          (void)Menu();
        }
        return;
      }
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
  const std::int16_t placedRow = Clamped(row, kBarRow + 1, kLastDeskRow - table.winHeight[kTop]);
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
  const int endRow = Clamped(row, kBarRow + 1, kLastDeskRow - table.winHeight[kTop]);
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
