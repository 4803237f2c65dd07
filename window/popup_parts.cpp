/*
 * Gives the pop-ups their shared groundwork: checks that stop with an error before drawing,
 * walking of separated lists, text cut or padded to a width, labels with hotkeys, a scroll bar,
 * and conversion between screen cells and cells of the top window. The functions keep no state of
 * their own and work on the session passed in. PrintPadded and PointAt take positions in the top
 * window, while PutLabel and DrawScrollBar take screen positions; ScreenRowOf and ScreenColOf turn
 * the first kind into the second.
 */
#include "window/popup_parts.hpp"

#include <algorithm>
#include <array>

#include "popwin/common/checked.hpp"
#include "popwin/common/error.hpp"
#include "popwin/screen/keyboard.hpp"
#include "popwin/screen/rect.hpp"
#include "popwin/screen/text.hpp"
#include "popwin/window.hpp"

namespace popwin::popup {

namespace {

// Item numbers are the system's integers.
constexpr long kMaxItems = 32767;

}  // namespace

// Both values are copied here, so a Keeper must be built before the pop-up changes either. It has
// no destructor that restores them: PutBack has to be called, and the session must outlive the
// Keeper.
Keeper::Keeper(Session& session)
    : session_(session),
      frame_(session.windows.frame),
      consoleCursorCell_(session.display.consoleCursorCell) {}

void Keeper::PutBack() const {
  session_.windows.frame = frame_;
  session_.display.consoleCursorCell = consoleCursorCell_;
}

void RequireEightyColumns(const Session& session) {
  if (ScreenColumns(session.display) != kScreenColumns) RunError(ErrorCode::IllegalFunctionCall);
}

// From row 20 there are 26 - 20 = 6 rows left, so a height of 6 fits and 7 stops.
void RequireOnScreen(std::int16_t row, std::int16_t col, std::int16_t height, std::int16_t width) {
  // Each bound is compared before it is used, so no sum here can overflow.
  const bool fits = row >= 1 && row <= kScreenRows && col >= 1 && col <= kScreenColumns &&
                    height >= 1 && width >= 1 && height <= Sub16(kScreenRows + 1, row) &&
                    width <= Sub16(kScreenColumns + 1, col);
  if (!fits) RunError(ErrorCode::IllegalFunctionCall);
}

bool ListWalker::Next(Text& item) {
  if (done_) return false;
  const std::size_t end = rest_.find(separator_);
  item = rest_.substr(0, end);
  // The end needs its own flag, because an empty rest_ can still be an item: "a|" gives "a", then
  // an item of 0 characters, and only then false.
  if (end == Text::npos) {
    done_ = true;
  } else {
    rest_.remove_prefix(end + 1);
  }
  return true;
}

std::int16_t CountItems(Text list, char separator) {
  if (list.empty()) return 0;
  // One more item than separators: "a|b|" has two separators and three items, the last of 0
  // characters, which agrees with ListWalker.
  const auto count = std::count(list.begin(), list.end(), separator) + 1;
  if (count > kMaxItems) RunError(ErrorCode::IllegalFunctionCall);
  return static_cast<std::int16_t>(count);
}

// A number below 1 gives an empty text. One past the end gives the last item, since Next leaves
// `item` alone when it returns false.
Text ItemOf(Text list, std::int16_t number, char separator) {
  ListWalker walker(list, separator);
  Text item;
  for (std::int16_t k = 0; k < number && walker.Next(item); k = Add16(k, 1)) {
  }
  return item;
}

bool SameCharacter(std::uint8_t a, std::uint8_t b) {
  const auto fold = [](std::uint8_t c) {
    return c >= 'A' && c <= 'Z' ? static_cast<std::uint8_t>(c - 'A' + 'a') : c;
  };
  return fold(a) == fold(b);
}

void PrintPadded(Session& session, std::int16_t row, std::int16_t col, Text text,
                 std::int16_t width) {
  if (width < 1) return;
  std::array<char, kScreenColumns> cells{};
  // Capped at the size of `cells`, so a width above 80 cannot run past the array.
  const auto shown = std::min<std::size_t>(static_cast<std::size_t>(width), cells.size());
  const std::size_t taken = std::min(shown, text.size());
  std::copy_n(text.begin(), taken, cells.begin());
  std::fill(cells.begin() + static_cast<std::ptrdiff_t>(taken),
            cells.begin() + static_cast<std::ptrdiff_t>(shown), ' ');
  WindowPrintAt(session, row, col, Text(cells.data(), shown));
}

Text FittedTitle(Text title, std::int16_t width) {
  // Width 20 leaves 16 characters; a width of 4 or less leaves no title.
  const std::int16_t room = Sub16(width, 4);
  if (room < 1) return {};
  return title.substr(0, static_cast<std::size_t>(room));
}

void PointAt(Session& session, std::int16_t row, std::int16_t col) {
  WindowLocate(session, row, col);
}

std::int16_t Label::Length() const { return Add16(Length16(before), Length16(rest)); }

// Reading the front relies on `rest` not being empty when hasHotkey is set, which LabelOf ensures.
std::uint8_t Label::Hotkey() const {
  if (!hasHotkey) return 0;
  const auto c = static_cast<std::uint8_t>(rest.front());
  return c >= 'A' && c <= 'Z' ? static_cast<std::uint8_t>(c - 'A' + 'a') : c;
}

bool Label::TypedBy(std::uint16_t key) const {
  const std::uint8_t c = KeyChar(key);
  return hasHotkey && c != 0 && SameCharacter(c, Hotkey());
}

// Compared without folding, so it matches only when AltKeyChar gives the letter in lower case, as
// Hotkey does.
bool Label::AltedBy(std::uint16_t key) const {
  const std::uint8_t c = AltKeyChar(key);
  return hasHotkey && c != 0 && c == Hotkey();
}

Label LabelOf(Text marked) {
  const std::size_t at = marked.find('~');
  // A `~` at the very end marks nothing, so the whole text stays in `before` and the `~` is drawn.
  // "Sa~ve" splits into "Sa" and "ve" with hotkey v.
  if (at == Text::npos || at + 1 >= marked.size()) return Label{marked, {}, false};
  return Label{marked.substr(0, at), marked.substr(at + 1), true};
}

std::int16_t HotkeyAttr(std::int16_t attr) { return static_cast<std::int16_t>(attr | 0x08); }

// Keeps the background and blink bits and replaces the foreground: 0x17 becomes 0x18.
std::int16_t DimAttr(std::int16_t attr) { return static_cast<std::int16_t>((attr & 0xF0) | 0x08); }

std::int16_t PutLabel(Session& session, std::int16_t row, std::int16_t col, const Label& label,
                      std::int16_t attr, std::int16_t room, bool showHotkey) {
  // `room` is captured by reference, so the three parts draw on one budget in order. With room 3,
  // "Sa~ve" gives "Sa", then "v", then nothing, and 3 is returned.
  const auto fit = [&room](Text text) {
    const Text shown = text.substr(0, static_cast<std::size_t>(std::max<std::int16_t>(room, 0)));
    room = Sub16(room, Length16(shown));
    return shown;
  };
  const Text before = fit(label.before);
  PutText(session.display, row, col, before, attr);
  std::int16_t written = Length16(before);
  const Text hot = label.hasHotkey ? fit(label.rest.substr(0, 1)) : Text{};
  PutText(session.display, row, Add16(col, written), hot, showHotkey ? HotkeyAttr(attr) : attr);
  written = Add16(written, Length16(hot));
  const Text after = fit(label.hasHotkey ? label.rest.substr(1) : label.rest);
  PutText(session.display, row, Add16(col, written), after, attr);
  return Add16(written, Length16(after));
}

void DrawScrollBar(Session& session, std::int16_t row, std::int16_t col, std::int16_t length,
                   int position, int positions, std::int16_t attr) {
  constexpr std::int16_t kUp = 0x18;
  constexpr std::int16_t kDown = 0x19;
  constexpr std::int16_t kTrack = 0xB0;
  constexpr std::int16_t kThumb = 0xDB;
  if (length < 1) return;
  // Below three cells the arrows would leave no track, so the whole length becomes track.
  const bool arrows = length >= 3;
  const std::int16_t trackRow = arrows ? Add16(row, 1) : row;
  const std::int16_t track = arrows ? Sub16(length, 2) : length;
  if (arrows) {
    FillRect(session.display, row, col, 1, 1, kUp, attr);
    FillRect(session.display, Add16(row, Sub16(length, 1)), col, 1, 1, kDown, attr);
  }
  FillRect(session.display, trackRow, col, track, 1, kTrack, attr);
  // The inner max keeps the upper bound from falling below 0 when there are no positions, as
  // std::clamp requires.
  const int clamped = std::clamp(position, 0, std::max(positions - 1, 0));
  // Scaled so that the first position lies on the first track cell and the last on the last. With
  // a track of 8 and 11 positions, position 5 gives 5 * 7 / 10 = 3. One position or none would
  // divide by zero or less, so the thumb stays at the top.
  const int thumb = positions <= 1 ? 0 : clamped * (track - 1) / (positions - 1);
  FillRect(session.display, Add16(trackRow, Narrow16(thumb)), col, 1, 1, kThumb, attr);
}

// A window at row 5 with height 4 takes screen rows 5 to 8, giving 0 to 3; row 9 is outside. The
// outputs are written only when the result is true.
bool CellInTop(const Session& session, std::int16_t row, std::int16_t col, std::int16_t& windowRow,
               std::int16_t& windowCol) {
  const WindowTable& table = session.windows.table;
  const std::int16_t w = table.windowCount;
  if (w == 0) return false;
  // Pointer cells come from outside and may lie anywhere in 16 bits, so the
  // offsets are worked out wide.
  const int r = int{row} - table.winRow[w];
  const int c = int{col} - table.winCol[w];
  if (r < 0 || c < 0 || r >= table.winHeight[w] || c >= table.winWidth[w]) return false;
  windowRow = static_cast<std::int16_t>(r);
  windowCol = static_cast<std::int16_t>(c);
  return true;
}

std::int16_t ScreenRowOf(const Session& session, std::int16_t row) {
  return Add16(session.windows.table.winRow[session.windows.table.windowCount], row);
}

std::int16_t ScreenColOf(const Session& session, std::int16_t col) {
  return Add16(session.windows.table.winCol[session.windows.table.windowCount], col);
}

}  // namespace popwin::popup
