/*
 * Draws popwin-style framed windows and word-wrapped text with ncurses and its panel library, so
 * that the same screens can be timed and compared cell by cell. OpenTerminal comes first, since
 * the other functions work on the one shared state it fills. Windows are then opened and printed
 * into, which changes only curses' copies in memory; Compose merges them into the virtual screen
 * and Send writes the differences to the terminal. CellsDifferingFrom checks that virtual screen
 * against an emulated machine's.
 */
#include "bench/peer.hpp"

#include <curses.h>
#include <panel.h>

#include <array>
#include <clocale>
#include <cstdio>
#include <vector>

#include "bench/terminal_file.hpp"
#include "popwin/common/text.hpp"
#include "popwin/screen/console.hpp"
#include "popwin/screen/cp437.hpp"
#include "term/palette.hpp"

namespace popwin::bench::peer {

namespace {

constexpr char kBlank = ' ';

// Plain handles with no destructor: copying one does not copy the curses windows, and RemoveWindow
// is what frees them. row and col are 1-based screen positions of the frame's corner.
struct PeerWindow {
  WINDOW* frame = nullptr;
  WINDOW* interior = nullptr;
  PANEL* framePanel = nullptr;
  PANEL* interiorPanel = nullptr;
  std::uint8_t attr = 0;
  int row = 0;
  int col = 0;
  int height = 0;
  int width = 0;
  int cursorRow = 1;  // 1-based in the interior, as popwin's window cursor
  int cursorCol = 1;
};

struct PeerState {
  SCREEN* screen = nullptr;
  std::FILE* input = nullptr;
  term::ColourDepth depth = term::ColourDepth::Monochrome;
  std::vector<PeerWindow> windows;
};

// Windows lie in opening order, so window number n is windows[n - 1] and the last one is the
// newest.
PeerState state;

// Per style: top-left, top, top-right, left, right, bottom-left, bottom,
// bottom-right, as code page 437 codes.
constexpr std::array<std::array<std::uint8_t, 8>, 4> kFrameCodes{{
    {0xDA, 0xC4, 0xBF, 0xB3, 0xB3, 0xC0, 0xC4, 0xD9},
    {0xC9, 0xCD, 0xBB, 0xBA, 0xBA, 0xC8, 0xCD, 0xBC},
    {0xD6, 0xC4, 0xB7, 0xBA, 0xBA, 0xD3, 0xC4, 0xBD},
    {0xD5, 0xCD, 0xB8, 0xB3, 0xB3, 0xD4, 0xCD, 0xBE},
}};

// alloc_pair returns the pair already holding these colours if there is one, so repeated calls
// don't use up pairs. On failure the text falls back to pair 0, the terminal's default.
int PairOf(std::uint8_t attr) {
  const term::CellStyle style = term::StyleOf(attr, emu::kMode80Color, state.depth);
  const int pair = alloc_pair(style.foreground, style.background);
  return pair < 0 ? 0 : pair;
}

cchar_t Glyph(std::uint8_t code, std::uint8_t attr) {
  const wchar_t glyph[] = {static_cast<wchar_t>(Cp437Glyph(code)), L'\0'};
  const int pair = PairOf(attr);
  cchar_t cell;
  // The pair goes in through the last argument as an int; the short parameter before it could not
  // hold every pair number.
  setcchar(&cell, glyph, A_NORMAL, 0, &pair);
  return cell;
}

void SetAttr(WINDOW* window, std::uint8_t attr) {
  int pair = PairOf(attr);
  wattr_set(window, A_NORMAL, 0, &pair);
}

// The interior has height - 2 rows. At height 5 the cursor goes from row 1 to 3, then stays on 3
// while the text scrolls.
void NewLine(PeerWindow& w) {
  w.cursorCol = 1;
  if (w.cursorRow < w.height - 2) {
    ++w.cursorRow;
    return;
  }
  // Scrolling only here: with it on, writing the last cell would scroll too.
  scrollok(w.interior, TRUE);
  wscrl(w.interior, 1);
  scrollok(w.interior, FALSE);
}

// Length of the leading run of blanks or of non-blanks: "ab  cd" splits into 2, 2 and 2. The text
// must not be empty, as front() is read first.
std::size_t ChunkLength(std::string_view text) {
  const std::size_t end =
      text.front() == kBlank ? text.find_first_not_of(kBlank) : text.find(kBlank);
  return end == std::string_view::npos ? text.size() : end;
}

}  // namespace

void OpenTerminal(std::FILE* output) {
  UseMeasuredTerminalEnvironment();
  if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr) std::setlocale(LC_CTYPE, "C.utf8");
  state.input = std::fopen("/dev/null", "r");
  state.screen = newterm(kTerminalType, output, state.input);
  set_term(state.screen);
  start_color();
  // COLORS is set by start_color, and PairOf needs the depth, so this stands between them and the
  // first Glyph.
  state.depth = term::DepthFor(COLORS, false);
  state.windows.reserve(8);
  // The screen under the windows as popwin's: blanks in light grey on black.
  const cchar_t background = Glyph(' ', kConsoleAttr);
  wbkgrnd(stdscr, &background);
  wnoutrefresh(stdscr);
}

// The windows go while their screen still exists, and the input stream closes only after the
// screen using it. The output stream stays open for the caller.
void CloseTerminal() {
  while (!state.windows.empty()) RemoveWindow();
  endwin();
  delscreen(state.screen);
  state.screen = nullptr;
  std::fclose(state.input);
  state.input = nullptr;
}

// frameStyle runs from 1 to 4. Height and width must be at least 3, because newwin takes a size of
// 0 as "to the edge of the screen".
void OpenWindow(int row, int col, int height, int width, std::uint8_t attr, int frameStyle,
                std::string_view title) {
  PeerWindow w;
  w.attr = attr;
  w.row = row;
  w.col = col;
  w.height = height;
  w.width = width;
  w.frame = newwin(height, width, row - 1, col - 1);
  const cchar_t blank = Glyph(' ', attr);
  wbkgrnd(w.frame, &blank);
  const auto& codes = kFrameCodes[static_cast<std::size_t>(frameStyle - 1)];
  std::array<cchar_t, 8> frame{};
  for (std::size_t k = 0; k < frame.size(); ++k) frame[k] = Glyph(codes[k], attr);
  // wborder_set wants left, right, top, bottom, then the four corners, hence the reordered
  // indices.
  wborder_set(w.frame, &frame[3], &frame[4], &frame[1], &frame[6], &frame[0], &frame[2], &frame[5],
              &frame[7]);
  // The same column as a title centred between the window's left and right
  // frame columns.
  const int centre = ((col + col + width - 1) & 0xFF) >> 1;
  // Window 1 of the demo: col 2, width 20 and a 12-character title give centre 11 and column 5,
  // which is 3 counted from the frame's own left edge.
  const int titleCol = centre - static_cast<int>(title.size() >> 1);
  SetAttr(w.frame, attr);
  mvwaddnstr(w.frame, 0, titleCol - col, title.data(), static_cast<int>(title.size()));
  // The interior is a window of its own on a panel above the frame, so that
  // it scrolls alone and its changes are tracked without the frame's.
  w.interior = newwin(height - 2, width - 2, row, col);
  wbkgrnd(w.interior, &blank);
  // new_panel puts each panel on top of the stack, so the frame's must be made before the
  // interior's.
  w.framePanel = new_panel(w.frame);
  w.interiorPanel = new_panel(w.interior);
  state.windows.push_back(w);
}

void RemoveWindow() {
  if (state.windows.empty()) return;
  PeerWindow& w = state.windows.back();
  // Panels refer to their windows, so they are deleted first.
  del_panel(w.interiorPanel);
  del_panel(w.framePanel);
  delwin(w.interior);
  delwin(w.frame);
  state.windows.pop_back();
}

void Print(int win, int colour, std::string_view text, bool stayOnLine) {
  PeerWindow& w = state.windows[static_cast<std::size_t>(win - 1)];
  const int lineWidth = w.width - 2;
  // A nonzero colour replaces the low four bits: 0x20 with colour 3 gives 0x23. Above 15 it would
  // carry into the background.
  const auto attr = static_cast<std::uint8_t>(colour == 0 ? w.attr : (w.attr & 0xF0) + colour);
  SetAttr(w.interior, attr);
  while (!text.empty()) {
    auto n = static_cast<int>(ChunkLength(text));
    // Only a chunk longer than a whole line is cut, to what is left of this one: at width 18 and
    // column 5, a 30-letter word gives 14 letters here and 16 on the next line.
    if (w.cursorCol + n - 1 > lineWidth && n > lineWidth) n = lineWidth - w.cursorCol + 1;
    const std::string_view chunk = text.substr(0, static_cast<std::size_t>(n));
    text.remove_prefix(static_cast<std::size_t>(n));
    if (w.cursorCol + n - 1 > lineWidth) NewLine(w);
    // A single blank at the start of a line is dropped; longer runs of blanks are kept.
    if (!(chunk.size() == 1 && chunk.front() == kBlank && w.cursorCol == 1)) {
      mvwaddnstr(w.interior, w.cursorRow - 1, w.cursorCol - 1, chunk.data(), n);
      w.cursorCol += n;
    }
    // Wraps on reaching the last column, not just past it: 17 letters at width 18 already move on.
    // So the cursor starts each chunk with room left, and n stays positive.
    if (w.cursorCol >= lineWidth) NewLine(w);
  }
  // This comes on top of a wrap just made, so a text that filled its line leaves an empty row
  // after it.
  if (!stayOnLine) NewLine(w);
}

void PrepareDemo() {
  OpenWindow(2, 2, 5, 20, 0x20, 1, "[ Window 1 ]");
  OpenWindow(3, 25, 10, 30, 0x30, 2, "[ Window 2 ]");
  OpenWindow(8, 60, 14, 12, 0x40, 3, " Window 3 ");
  OpenWindow(17, 2, 4, 57, 0x50, 4, "[ Window 4 ]");
}

// Needs PrepareDemo's four windows. Each gets the line three times: in its own colour, then twice
// in others, the last continuing on the row where the second stopped.
void ShowLine(std::string_view line) {
  struct Output {
    int win, colour;
    bool stayOnLine;
  };
  constexpr std::array<Output, 12> kOutputs{{{1, 0, false},
                                             {2, 0, false},
                                             {3, 0, false},
                                             {4, 0, false},
                                             {2, 4, true},
                                             {1, 3, true},
                                             {3, 5, true},
                                             {4, 2, true},
                                             {2, 3, false},
                                             {1, 4, false},
                                             {3, 2, false},
                                             {4, 9, false}}};
  for (const Output& output : kOutputs) Print(output.win, output.colour, line, output.stayOnLine);
}

void Compose() { update_panels(); }

void Send() {
  // The cursor where popwin's front-end leaves it: on the console cursor,
  // which the benchmarks never move from the top-left cell.
  setsyx(0, 0);
  doupdate();
}

// Makes the next doupdate clear the terminal and repaint all of it instead of sending differences.
void ForgetShown() { clearok(curscr, TRUE); }

// Reads newscr, so Compose must have run, but Send need not have.
int CellsDifferingFrom(const emu::Machine& machine) {
  int differing = 0;
  for (int row = 0; row < machine.Rows(); ++row) {
    for (int col = 0; col < machine.Columns(); ++col) {
      cchar_t shown;
      mvwin_wch(newscr, row, col, &shown);
      wchar_t glyph[CCHARW_MAX + 1] = {};
      attr_t attrs = 0;
      short shortPair = 0;
      int pair = 0;
      getcchar(&shown, glyph, &attrs, &shortPair, &pair);
      const ScreenCell cell = machine.CellAt(row, col);
      const term::CellStyle style = term::StyleOf(CellAttr(cell), machine.Mode(), state.depth);
      int foreground = 0;
      int background = 0;
      // Pair numbers mean nothing to the machine, so the pair is turned back into its two colours
      // before comparing.
      extended_pair_content(pair, &foreground, &background);
      const bool same = glyph[0] == static_cast<wchar_t>(Cp437Glyph(CellCode(cell))) &&
                        foreground == style.foreground && background == style.background;
      differing += same ? 0 : 1;
    }
  }
  return differing;
}

}  // namespace popwin::bench::peer
