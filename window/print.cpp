#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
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

// The same placing while nothing can tell one text from several
// (TextsWatched): the chunks that follow each other on one line are written
// as one text when the line ends, the same cells in the same order. It takes
// chunks while no check of the operation could fail, the cursor inside the
// line, and leaves the rest of `remaining` to PlaceChunks, which then meets
// any failure where the operation meets it, with every chunk before it
// written.
void PlaceLines(Display& target, WindowTable& table, std::int16_t win, const std::int16_t& colour,
                Text& remaining, std::int16_t lineWidth) {
  const int top = table.winRow[win];
  const int left = table.winCol[win];
  const int windowAttr = table.winAttr[win];
  const int attr = colour == 0 ? windowAttr : 16 * (windowAttr / 16) + colour;
  std::int16_t& cursorRow = table.winCursorRow[win];
  std::int16_t& cursorCol = table.winCursorCol[win];
  // A line advance leaves the cursor row where it is or moves it up to the
  // last interior row, so these bounds hold for every chunk of the call.
  const int lastRow = std::max<int>(cursorRow, table.winHeight[win] - 2);
  if (!std::in_range<std::int16_t>(attr) || lineWidth < 1 || remaining.size() > 32767 ||
      !std::in_range<std::int16_t>(top + lastRow) ||
      !std::in_range<std::int16_t>(top + cursorRow) ||
      !std::in_range<std::int16_t>(left + lineWidth + 1)) {
    return;
  }
  // The cursor and the rest of the text are kept here while the chunks are
  // taken, and are the table's and the caller's again at every line advance
  // and at the end.
  int col = cursorCol;
  const char* next = remaining.data();
  const char* const end = next + remaining.size();
  const char* lineStart = nullptr;
  int lineRow = 0;
  int lineCol = 0;
  const auto endLine = [&] {
    if (lineStart == nullptr) return;
    PutText(target, static_cast<std::int16_t>(lineRow), static_cast<std::int16_t>(lineCol),
            Text(lineStart, static_cast<std::size_t>(next - lineStart)),
            static_cast<std::int16_t>(attr));
    lineStart = nullptr;
  };
  const auto newLine = [&] {
    endLine();
    cursorCol = static_cast<std::int16_t>(col);
    NewLineOn(target, table, win);
    col = cursorCol;
  };
  // The cursor inside the line keeps every sum below in range, and a chunk
  // always has room. Each turn leaves it inside: behind a chunk that ends
  // before the line's last column, or at column 1 after an advance.
  if (col < 1 || col > lineWidth) return;
  while (next != end) {
    const bool blank = *next == kBlank;
    int n = ChunkLength(next, end, blank);
    // A word that would take the cursor past the integers stops the
    // operation: PlaceChunks stops there.
    if (col + n > 32767) break;
    // A chunk longer than a line is cut where this one ends and fills it;
    // one that only does not fit goes to the next line.
    if (col + n - 1 > lineWidth) {
      if (n > lineWidth) {
        n = lineWidth - col + 1;
      } else {
        newLine();
      }
    }
    // A blank dropped at column 1 opens a line, so the chunks of a line
    // lie one after the other in the text as on the screen.
    if (n == 1 && blank && col == 1) {
      ++next;
    } else {
      if (lineStart == nullptr) {
        lineStart = next;
        lineRow = top + cursorRow;
        lineCol = left + col;
      }
      next += n;
      col += n;
    }
    if (col >= lineWidth) newLine();
  }
  endLine();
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
