#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <utility>

#include "popwin/common/checked.hpp"
#include "popwin/screen/text.hpp"
#include "popwin/window.hpp"
#include "window/hidden_output.hpp"
#include "window/new_line.hpp"
#include "window/select.hpp"

namespace popwin {

namespace {

constexpr char kBlank = ' ';

// The one place the attribute of window output is decided: the window's own
// (colour 0), or its background and blink bits with `colour` as the
// foreground added to them.
std::int16_t OutputAttr(std::int16_t windowAttr, std::int16_t colour) {
  if (colour == 0) return windowAttr;
  return Add16(Mul16(16, Div16(windowAttr, 16)), colour);
}

// Whether a chunk of n characters runs past the last interior column.
bool RunsPastLine(std::int16_t cursorCol, std::int16_t n, std::int16_t lineWidth) {
  return Sub16(Add16(cursorCol, n), 1) > lineWidth;
}

// The bodies of WordLength and WindowPutText, which every chunk of
// WindowPrint runs. The public functions can be interposed in a shared
// library, so the compiler never puts them inline; these can be. They carry
// the operations' own names, so an error in them names the operation as
// before.
namespace steps {

void WordLength(std::int16_t& length, const Text& text) {
  if (text.empty()) {
    length = 0;
    return;
  }
  // A plain scan: chunks are a few characters long, too short for a library
  // search to pay for its call.
  const bool blank = text.front() == kBlank;
  std::size_t end = 1;
  while (end < text.size() && (text[end] == kBlank) == blank) ++end;
  length = end == text.size() ? Length16(text) : Narrow16(static_cast<long long>(end));
}

void WindowPutText(Display& target, WindowTable& table, std::int16_t& win,
                   const std::int16_t& colour, const Text& text) {
  SelectWindow(table, win);
  // With no window open there is nowhere to write: output changes nothing.
  if (table.windowCount == 0) return;
  if (text.empty()) RunError(ErrorCode::IllegalFunctionCall);
  // Read once up to the write, which nothing before it can change.
  const std::int16_t cursorCol = table.winCursorCol[win];
  if (text.front() == kBlank && text.size() == 1 && cursorCol == 1) return;
  PutText(target, Add16(table.winRow[win], table.winCursorRow[win]),
          Add16(table.winCol[win], cursorCol), text, OutputAttr(table.winAttr[win], colour));
  table.winCursorCol[win] = Add16(table.winCursorCol[win], Length16(text));
}

}  // namespace steps

}  // namespace

void WordLength(std::int16_t& length, const Text& text) { steps::WordLength(length, text); }

// Output into a hidden window goes to its face for the whole call.
void WindowPutText(Session& session, std::int16_t& win, const std::int16_t& colour,
                   const Text& text) {
  WindowTable& table = session.windows.table;
  SelectWindow(table, win);
  const OutputTarget output(session, win);
  steps::WindowPutText(output.Target(), table, win, colour, text);
}

// The forms for a literal or a constant select the same window on a copy,
// which nobody reads back.
void WindowPutText(Session& session, const std::int16_t& win, const std::int16_t& colour,
                   const Text& text) {
  std::int16_t selected = win;
  WindowPutText(session, selected, colour, text);
}

void WindowPrint(Session& session, const std::int16_t& win, const std::int16_t& colour,
                 const Text& text, const std::int16_t& stayOnLine) {
  std::int16_t selected = win;
  WindowPrint(session, selected, colour, text, stayOnLine);
}

namespace {

// The chunks of WindowPrint as the operation places them, one by one, from
// the front of `remaining` until it is empty.
void PlaceChunks(Display& target, WindowTable& table, std::int16_t& win, const std::int16_t& colour,
                 Text& remaining, std::int16_t lineWidth) {
  while (!remaining.empty()) {
    std::int16_t n = 0;
    steps::WordLength(n, remaining);
    // A chunk longer than a whole line is cut where the current line ends;
    // the rest stays at the front of the remaining text for the next turn.
    if (RunsPastLine(table.winCursorCol[win], n, lineWidth) && n > lineWidth) {
      const std::int16_t room = Add16(Sub16(lineWidth, table.winCursorCol[win]), 1);
      if (room < 0) RunError(ErrorCode::IllegalFunctionCall);
      n = room;
    }
    const Text chunk = remaining.substr(0, static_cast<std::size_t>(n));
    remaining.remove_prefix(static_cast<std::size_t>(n));
    if (RunsPastLine(table.winCursorCol[win], n, lineWidth)) NewLineOn(target, table, win);
    steps::WindowPutText(target, table, win, colour, chunk);
    if (table.winCursorCol[win] >= lineWidth) NewLineOn(target, table, win);
  }
}

// The length of the chunk at `from`, a run of blanks or a word as `blank`
// says, up to `end`. Eight characters are looked at in one word where there
// are that many, so a chunk of fewer ends with no branch that depends on its
// length: the end of a word is otherwise the one branch of the loop that a
// processor cannot foresee.
int ChunkLength(const char* from, const char* end, bool blank) {
  const char* at = from;
  if constexpr (std::endian::native == std::endian::little) {
    constexpr std::uint64_t kOnes = 0x0101010101010101u;
    while (end - at >= 8) {
      std::uint64_t eight = 0;
      std::memcpy(&eight, at, sizeof eight);
      // Bytes that are blanks become 0.
      const std::uint64_t marks = eight ^ (kOnes * static_cast<std::uint8_t>(kBlank));
      // The first byte of the other kind: for a run of blanks the first
      // that is not 0, for a word the first 0 (the borrow of the subtraction
      // can mark bytes above the first 0, never below it).
      const std::uint64_t other = blank ? marks : (marks - kOnes) & ~marks & (kOnes << 7);
      if (other != 0) {
        return static_cast<int>(at - from) + std::countr_zero(other) / 8;
      }
      at += 8;
    }
  }
  while (at != end && (*at == kBlank) == blank) ++at;
  return static_cast<int>(at - from);
}

bool IsBlank(char c) { return c == kBlank; }

// The same placing while nothing can tell one text from several
// (TextsWatched), a line at a time: the chunks a line takes are written as
// one text when it ends, the same cells in the same order. Where a line
// ends follows from the characters about its last columns alone, so the
// chunks before need no look of their own: the chunk that reaches the last
// column but one or the last ends the line behind it; one that runs past the
// last goes to the next line, or is cut there when it is longer than a whole
// line. It takes the text only where no check of the operation could fail
// (attribute in range, every row and column sum of the window in range, the
// cursor inside a line of at least two columns, and no chunk able to take
// the cursor past the integers) and otherwise leaves it all to PlaceChunks,
// which then meets any failure where the operation meets it.
void PlaceLines(Display& target, WindowTable& table, std::int16_t win, const std::int16_t& colour,
                Text& remaining, std::int16_t lineWidth) {
  const int top = table.winRow[win];
  const int left = table.winCol[win];
  const int windowAttr = table.winAttr[win];
  const int attr = colour == 0 ? windowAttr : 16 * (windowAttr / 16) + colour;
  std::int16_t& cursorRow = table.winCursorRow[win];
  std::int16_t& cursorCol = table.winCursorCol[win];
  // A line advance leaves the cursor row where it is or moves it up to the
  // last interior row, so these bounds hold for every line of the call; a
  // chunk is never longer than the text, and the cursor never right of the
  // line, so neither can take it past the integers.
  const int lastRow = std::max<int>(cursorRow, table.winHeight[win] - 2);
  const int width = lineWidth;
  int col = cursorCol;
  const std::optional<LineAdvances> advances = LineAdvances::Of(table, win);
  if (!advances || !std::in_range<std::int16_t>(attr) || width < 2 ||
      remaining.size() > static_cast<std::size_t>(32767 - width) ||
      !std::in_range<std::int16_t>(top + lastRow) ||
      !std::in_range<std::int16_t>(top + cursorRow) ||
      !std::in_range<std::int16_t>(left + width + 1) || col < 1 || col > width) {
    return;
  }
  const char* next = remaining.data();
  const char* const end = next + remaining.size();
  while (next != end) {
    const std::ptrdiff_t rest = end - next;
    // A blank alone at column 1 is dropped.
    if (col == 1 && IsBlank(next[0]) && (rest == 1 || !IsBlank(next[1]))) {
      ++next;
      continue;
    }
    // The columns left on the line; a chunk ending in the last but one or
    // the last advances the line behind it.
    const int room = width - col + 1;
    std::ptrdiff_t taken = 0;
    bool advance = true;
    if (rest < room - 1) {
      taken = rest;
      advance = false;
    } else if (room >= 2 &&
               (rest == room - 1 || IsBlank(next[room - 2]) != IsBlank(next[room - 1]))) {
      taken = room - 1;
    } else if (rest == room || IsBlank(next[room - 1]) != IsBlank(next[room])) {
      taken = room;
    } else {
      // The chunk over the line's end: where it starts, and whether it is
      // longer than a line, so is cut where this one ends.
      const bool blank = IsBlank(next[room]);
      int start = room - 1;
      while (start > 0 && IsBlank(next[start - 1]) == blank) --start;
      const std::ptrdiff_t longer = start + width + 1;
      const bool cut =
          longer <= rest && ChunkLength(next + room + 1, next + longer, blank) == longer - room - 1;
      taken = cut ? room : start;
    }
    if (taken > 0) {
      PutText(target, static_cast<std::int16_t>(top + cursorRow),
              static_cast<std::int16_t>(left + col), Text(next, static_cast<std::size_t>(taken)),
              static_cast<std::int16_t>(attr));
      next += taken;
      col += static_cast<int>(taken);
    }
    if (!advance) break;
    cursorCol = 1;
    advances->Advance(target, cursorRow);
    col = 1;
  }
  cursorCol = static_cast<std::int16_t>(col);
  remaining = Text(next, static_cast<std::size_t>(end - next));
}

}  // namespace

void WindowPrint(Session& session, std::int16_t& win, const std::int16_t& colour, const Text& text,
                 const std::int16_t& stayOnLine) {
  // The table is found once: every chunk reads and moves the cursor.
  WindowTable& table = session.windows.table;
  SelectWindow(table, win);
  if (table.windowCount == 0) return;
  // Into a hidden window every chunk and line advance goes to its face.
  const OutputTarget output(session, win);
  Display& target = output.Target();
  const std::int16_t lineWidth = Sub16(table.winWidth[win], 2);
  Text remaining = text;
  if (!TextsWatched(target)) PlaceLines(target, table, win, colour, remaining, lineWidth);
  PlaceChunks(target, table, win, colour, remaining, lineWidth);
  if (stayOnLine == 0) NewLineOn(target, table, win);
}

}  // namespace popwin
