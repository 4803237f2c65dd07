#include <algorithm>
#include <array>

#include "popwin/common/checked.hpp"
#include "popwin/common/error.hpp"
#include "popwin/screen/keyboard.hpp"
#include "popwin/screen/rect.hpp"
#include "popwin/screen/text.hpp"
#include "popwin/window.hpp"
#include "window/popup_parts.hpp"

namespace popwin {

namespace {

constexpr char kMenuSeparator = ';';
constexpr char kTitleEnd = '=';
constexpr char kShortcutMark = '\t';
constexpr char kDisabledMark = '!';
// A title takes its length and a blank on each side; the first one starts
// after a blank in column 1.
constexpr std::int16_t kTitlePadding = 2;
constexpr std::int16_t kFirstTitleCol = 2;
// Titles of one letter and its blanks, 3 cells each, fill the bar with 26.
constexpr std::size_t kMaxMenus = 26;
// A pull-down opens on row 2 and its shadow may be cut at the bottom, so it
// has the rows 2 to 25: its frame and 22 entries.
constexpr std::int16_t kMenuTop = 2;
constexpr std::int16_t kMaxEntries = popup::kScreenRows - kMenuTop - 1;
// The frame and a blank on either side of an entry, and two blanks between
// an entry and its shortcut.
constexpr std::int16_t kMenuSideCells = 4;
constexpr std::int16_t kShortcutGap = 2;
constexpr std::uint8_t kSeparatorLeft = 0xC3;
constexpr std::uint8_t kSeparatorLine = 0xC4;
constexpr std::uint8_t kSeparatorRight = 0xB4;

struct Entry {
  popup::Label label;
  Text shortcut;
  bool separator = false;
  bool disabled = false;

  [[nodiscard]] bool Selectable() const { return !separator && !disabled; }
};

Entry EntryOf(Text raw) {
  Entry entry;
  if (raw == "-") {
    entry.separator = true;
    return entry;
  }
  if (!raw.empty() && raw.front() == kDisabledMark) {
    entry.disabled = true;
    raw.remove_prefix(1);
  }
  const std::size_t tab = raw.find(kShortcutMark);
  if (tab != Text::npos) {
    entry.shortcut = raw.substr(tab + 1);
    raw = raw.substr(0, tab);
  }
  entry.label = popup::LabelOf(raw);
  return entry;
}

struct Menu {
  popup::Label title;
  Text entries;  // '|'-separated; empty for a title chosen by itself
  std::int16_t count = 0;
  std::int16_t col = 0;  // of the blank before the title
  // The pull-down's window, when it has entries.
  std::int16_t left = 0;
  std::int16_t width = 0;
};

struct Bar {
  std::array<Menu, kMaxMenus> menus{};
  std::int16_t count = 0;
  std::int16_t attr = 0;
  std::int16_t barAttr = 0;
  // Indices from 0: the highlighted title, and the entry under the bar in
  // its open pull-down (-1 for none).
  std::int16_t current = 0;
  std::int16_t entry = -1;
  bool pulledDown = false;
  bool open = false;  // a pull-down window is open

  [[nodiscard]] const Menu& Current() const { return menus[static_cast<std::size_t>(current)]; }
};

Entry EntryAt(const Menu& menu, std::int16_t index) {
  return EntryOf(popup::ItemOf(menu.entries, Add16(index, 1)));
}

// Lays out the pull-down of a menu: wide enough for its widest entry and
// shortcut, under its title, moved left where it would pass the right edge.
// Stops with code 5 for one that does not fit on the screen.
void LayOut(Menu& menu) {
  popup::ListWalker walker(menu.entries);
  Text raw;
  std::int16_t widest = 0;
  std::int16_t widestShortcut = 0;
  while (walker.Next(raw)) {
    const Entry entry = EntryOf(raw);
    if (entry.separator) continue;
    if (entry.label.before.size() + entry.label.rest.size() > popup::kScreenColumns ||
        entry.shortcut.size() > popup::kScreenColumns) {
      RunError(ErrorCode::IllegalFunctionCall);
    }
    widest = std::max(widest, entry.label.Length());
    widestShortcut = std::max(widestShortcut, Length16(entry.shortcut));
  }
  if (menu.count > kMaxEntries) RunError(ErrorCode::IllegalFunctionCall);
  int width = kMenuSideCells + widest;
  if (widestShortcut > 0) width += kShortcutGap + widestShortcut;
  if (width > popup::kScreenColumns) RunError(ErrorCode::IllegalFunctionCall);
  menu.width = Narrow16(width);
  menu.left = std::min(menu.col, Narrow16(popup::kScreenColumns + 1 - width));
}

// Reads the menus and places their titles on the bar; stops with code 5 for
// no menus, more than fit, or a pull-down that does not fit.
void ReadMenus(Bar& bar, Text menus) {
  if (menus.empty()) RunError(ErrorCode::IllegalFunctionCall);
  int col = kFirstTitleCol;
  for (;;) {
    const std::size_t end = menus.find(kMenuSeparator);
    const Text part = menus.substr(0, end);
    if (static_cast<std::size_t>(bar.count) == kMaxMenus) RunError(ErrorCode::IllegalFunctionCall);
    Menu& menu = bar.menus[static_cast<std::size_t>(bar.count)];
    const std::size_t equals = part.find(kTitleEnd);
    menu.title = popup::LabelOf(part.substr(0, equals));
    menu.entries = equals == Text::npos ? Text{} : part.substr(equals + 1);
    menu.count = popup::CountItems(menu.entries);
    // Compared before it is narrowed: a title longer than the bar stops here.
    if (menu.title.before.size() + menu.title.rest.size() > popup::kScreenColumns) {
      RunError(ErrorCode::IllegalFunctionCall);
    }
    menu.col = Narrow16(col);
    col += menu.title.Length() + kTitlePadding;
    if (col > popup::kScreenColumns + 1) RunError(ErrorCode::IllegalFunctionCall);
    if (menu.count > 0) LayOut(menu);
    bar.count = Add16(bar.count, 1);
    if (end == Text::npos) break;
    menus.remove_prefix(end + 1);
  }
}

void DrawTitle(Session& session, const Bar& bar, std::int16_t index, std::int16_t attr) {
  const Menu& menu = bar.menus[static_cast<std::size_t>(index)];
  const std::int16_t width = Add16(menu.title.Length(), kTitlePadding);
  FillRect(session.display, 1, menu.col, 1, width, ' ', attr);
  (void)popup::PutLabel(session, 1, Add16(menu.col, 1), menu.title, attr, menu.title.Length());
}

void DrawBar(Session& session, const Bar& bar) {
  FillRect(session.display, 1, 1, 1, popup::kScreenColumns, ' ', bar.attr);
  for (std::int16_t k = 0; k < bar.count; k = Add16(k, 1)) DrawTitle(session, bar, k, bar.attr);
  DrawTitle(session, bar, bar.current, bar.barAttr);
}

// One entry's interior row of the open pull-down, in the bar's colours when
// it is under the bar.
void DrawEntry(Session& session, const Bar& bar, std::int16_t index) {
  const Menu& menu = bar.Current();
  const Entry entry = EntryAt(menu, index);
  const std::int16_t row = popup::ScreenRowOf(session, Add16(index, 1));
  const std::int16_t left = popup::ScreenColOf(session, 0);
  const std::int16_t inner = Sub16(menu.width, 2);
  if (entry.separator) {
    FillRect(session.display, row, left, 1, menu.width, kSeparatorLine, bar.attr);
    FillRect(session.display, row, left, 1, 1, kSeparatorLeft, bar.attr);
    FillRect(session.display, row, Add16(left, Sub16(menu.width, 1)), 1, 1, kSeparatorRight,
             bar.attr);
    return;
  }
  const bool under = index == bar.entry;
  std::int16_t attr = under ? bar.barAttr : bar.attr;
  if (entry.disabled) attr = popup::DimAttr(attr);
  FillRect(session.display, row, Add16(left, 1), 1, inner, ' ', attr);
  (void)popup::PutLabel(session, row, Add16(left, 2), entry.label, attr, Sub16(inner, 2),
                        !entry.disabled);
  const std::int16_t shortcutCol =
      Sub16(Add16(left, Sub16(menu.width, 2)), Length16(entry.shortcut));
  PutText(session.display, row, shortcutCol, entry.shortcut, attr);
  if (under) popup::PointAt(session, Add16(index, 1), 2);
}

// The next entry that can be chosen, `step` on from `from` and round the
// ends; -1 when none can.
std::int16_t NextSelectable(const Menu& menu, std::int16_t from, std::int16_t step) {
  std::int16_t index = from;
  for (std::int16_t tried = 0; tried < menu.count; tried = Add16(tried, 1)) {
    index = Add16(index, step);
    if (index < 0) index = Sub16(menu.count, 1);
    if (index >= menu.count) index = 0;
    if (EntryAt(menu, index).Selectable()) return index;
  }
  return -1;
}

void CloseMenu(Session& session, Bar& bar) {
  if (bar.open) RemoveWindow(session);
  bar.open = false;
  bar.entry = -1;
}

void OpenMenu(Session& session, Bar& bar, std::int16_t index) {
  CloseMenu(session, bar);
  DrawTitle(session, bar, bar.current, bar.attr);
  bar.current = index;
  DrawTitle(session, bar, bar.current, bar.barAttr);
  bar.pulledDown = true;
  const Menu& menu = bar.Current();
  if (menu.count == 0) return;
  OpenWindow(session, kMenuTop, menu.left, Add16(menu.count, 2), menu.width, bar.attr, FrameSingle,
             ShadowLowerRight, DrawAtOnce);
  bar.open = true;
  bar.entry = NextSelectable(menu, -1, 1);
  for (std::int16_t k = 0; k < menu.count; k = Add16(k, 1)) DrawEntry(session, bar, k);
}

void MoveEntry(Session& session, Bar& bar, std::int16_t next) {
  if (next < 0 || next == bar.entry) return;
  const std::int16_t previous = bar.entry;
  bar.entry = next;
  if (previous >= 0) DrawEntry(session, bar, previous);
  DrawEntry(session, bar, next);
}

void Highlight(Session& session, Bar& bar, std::int16_t index) {
  DrawTitle(session, bar, bar.current, bar.attr);
  bar.current = index;
  DrawTitle(session, bar, bar.current, bar.barAttr);
}

std::int16_t Neighbour(const Bar& bar, std::int16_t step) {
  std::int16_t index = Add16(bar.current, step);
  if (index < 0) index = Sub16(bar.count, 1);
  if (index >= bar.count) index = 0;
  return index;
}

// The menu whose title's hotkey `key` is, typed (when `typed`) or with Alt;
// -1 for none.
std::int16_t TitleFor(const Bar& bar, std::uint16_t key, bool typed) {
  for (std::int16_t k = 0; k < bar.count; k = Add16(k, 1)) {
    const popup::Label& title = bar.menus[static_cast<std::size_t>(k)].title;
    if (title.AltedBy(key) || (typed && title.TypedBy(key))) return k;
  }
  return -1;
}

// The entry of the open pull-down whose hotkey `key` types; -1 for none.
std::int16_t EntryFor(const Menu& menu, std::uint16_t key) {
  for (std::int16_t k = 0; k < menu.count; k = Add16(k, 1)) {
    const Entry entry = EntryAt(menu, k);
    if (entry.Selectable() && entry.label.TypedBy(key)) return k;
  }
  return -1;
}

// An entry's number as the caller counts it, every entry but separators.
std::int16_t ItemNumber(const Menu& menu, std::int16_t index) {
  std::int16_t number = 0;
  for (std::int16_t k = 0; k <= index; k = Add16(k, 1)) {
    if (!EntryAt(menu, k).separator) number = Add16(number, 1);
  }
  return number;
}

struct Choice {
  std::int16_t menu = 0;
  std::int16_t item = 0;
};

Choice Chosen(const Bar& bar, std::int16_t index) {
  return Choice{Add16(bar.current, 1),
                index < 0 ? std::int16_t{0} : ItemNumber(bar.Current(), index)};
}

// The title on the bar at a column; -1 for none.
std::int16_t TitleAtColumn(const Bar& bar, std::int16_t col) {
  for (std::int16_t k = 0; k < bar.count; k = Add16(k, 1)) {
    const Menu& menu = bar.menus[static_cast<std::size_t>(k)];
    if (col >= menu.col && col < Add16(menu.col, Add16(menu.title.Length(), kTitlePadding))) {
      return k;
    }
  }
  return -1;
}

// Acts on one press of the pointer: on a title it opens that menu (or
// chooses a title without entries), on an entry that can be chosen it
// chooses it; anywhere else it closes the open menu, or ends the call from
// the bar. True when the call ends, with `choice` set.
bool Pressed(Session& session, Bar& bar, const PointerEvent& event, Choice& choice) {
  if (event.row == 1) {
    if (const std::int16_t title = TitleAtColumn(bar, event.col); title >= 0) {
      OpenMenu(session, bar, title);
      if (bar.Current().count == 0) {
        choice = Chosen(bar, -1);
        return true;
      }
      return false;
    }
  }
  std::int16_t row = 0;
  std::int16_t col = 0;
  if (bar.open && popup::CellInTop(session, event.row, event.col, row, col)) {
    const std::int16_t index = Sub16(row, 1);
    if (index >= 0 && index < bar.Current().count && EntryAt(bar.Current(), index).Selectable()) {
      choice = Chosen(bar, index);
      return true;
    }
    return false;
  }
  if (!bar.pulledDown) return true;
  CloseMenu(session, bar);
  bar.pulledDown = false;
  return false;
}

// Acts on one key; true when it ends the call, with `choice` set.
bool Act(Session& session, Bar& bar, std::uint16_t key, Choice& choice) {
  if (key == NoKey) return true;
  if (key == KeyPointer) {
    PointerEvent event;
    bool ended = false;
    while (TakePointer(session.display, event)) {
      if (!ended && event.action == PointerEvent::Action::Press) {
        ended = Pressed(session, bar, event, choice);
      }
    }
    return ended;
  }
  if (const std::int16_t title = TitleFor(bar, key, !bar.pulledDown); title >= 0) {
    OpenMenu(session, bar, title);
    if (bar.Current().count == 0) {
      choice = Chosen(bar, -1);
      return true;
    }
    return false;
  }
  if (!bar.pulledDown) {
    switch (key) {
      case KeyEscape:
        return true;
      case KeyLeft:
      case KeyRight:
        Highlight(session, bar, Neighbour(bar, key == KeyLeft ? -1 : 1));
        return false;
      case KeyEnter:
      case KeyDown:
        OpenMenu(session, bar, bar.current);
        if (bar.Current().count == 0) {
          choice = Chosen(bar, -1);
          return true;
        }
        return false;
      default:
        return false;
    }
  }
  const Menu& menu = bar.Current();
  switch (key) {
    case KeyEscape:
      CloseMenu(session, bar);
      bar.pulledDown = false;
      return false;
    case KeyLeft:
    case KeyRight:
      OpenMenu(session, bar, Neighbour(bar, key == KeyLeft ? -1 : 1));
      return false;
    case KeyUp:
    case KeyDown:
      if (bar.open) MoveEntry(session, bar, NextSelectable(menu, bar.entry, key == KeyUp ? -1 : 1));
      return false;
    case KeyEnter:
      if (menu.count == 0 || bar.entry >= 0) {
        choice = Chosen(bar, bar.entry);
        return true;
      }
      return false;
    default:
      break;
  }
  if (const std::int16_t entry = EntryFor(menu, key); entry >= 0) {
    choice = Chosen(bar, entry);
    return true;
  }
  return false;
}

// Gives back row 1, the frame characters and the console cursor as the call
// found them when it ends, a stop included: a menu that the save buffer has
// no room for stops the call with its index error, and since a menu is
// opened only after the one before it is closed, no menu is open then.
class BarKeeper {
 public:
  explicit BarKeeper(Session& session) : session_(session), keeper_(session) {
    SaveRect(session_.display, 1, 1, 1, popup::kScreenColumns, under_);
  }
  ~BarKeeper() {
    RestoreRect(session_.display, 1, 1, 1, popup::kScreenColumns, under_);
    keeper_.PutBack();
  }
  BarKeeper(const BarKeeper&) = delete;
  BarKeeper& operator=(const BarKeeper&) = delete;

 private:
  Session& session_;
  popup::Keeper keeper_;
  std::array<ScreenCell, popup::kScreenColumns> under_{};
};

}  // namespace

void MenuBar(Session& session, const std::int16_t& attr, const std::int16_t& barAttr,
             const Text& menus, std::int16_t& menu, std::int16_t& item) {
  popup::RequireEightyColumns(session);
  Bar bar;
  bar.attr = attr;
  bar.barAttr = barAttr;
  ReadMenus(bar, menus);

  Choice choice;
  {
    const BarKeeper kept(session);
    DrawBar(session, bar);
    for (;;) {
      std::uint16_t key = NoKey;
      ReadKey(session.display, key);
      if (Act(session, bar, key, choice)) break;
    }
    CloseMenu(session, bar);
  }
  menu = choice.menu;
  item = choice.item;
}

}  // namespace popwin
