#include "term/terminal.hpp"

#include <curses.h>
#include <langinfo.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "popwin/common/error.hpp"
#include "popwin/common/text.hpp"
#include "popwin/screen/console.hpp"
#include "popwin/screen/cp437.hpp"
#include "popwin/screen/display.hpp"
#include "term/final_screen.hpp"
#include "term/palette.hpp"
#include "term/shown.hpp"
#include "term/signals.hpp"

namespace popwin::term {

namespace {

// Escape alone must act at once. The curses default waits a second for the
// rest of a key's sequence; a terminal sends those in one piece, so 25 ms
// still tells them apart.
constexpr int kEscapeDelayMs = 25;
constexpr wint_t kCtrlC = 0x03;

struct TerminalState {
  SCREEN* screen = nullptr;
  ColourDepth depth = ColourDepth::Monochrome;
  ShownScreen shown;
  bool tooSmall = false;
  // Once a stop is seen every further key request gets EndOfInput.
  bool stopped = false;
  int status = 0;
  RunErrorHandler previousErrorHandler = nullptr;
  // The display shown, whose machine's key source is the terminal's.
  Display* display = nullptr;
  // The clock whose frames are presented, if any.
  emu::RetraceClock* frameClock = nullptr;
};

TerminalState terminal;

bool LocaleIsUtf8() {
  const char* codeset = nl_langinfo(CODESET);
  return codeset != nullptr &&
         (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
}

// The glyphs are Unicode. Under the C locale or another 8-bit one the curses
// library would show them as question marks, so the character type alone
// becomes UTF-8; messages and the rest of the user's locale stay.
void ChooseUtf8Output() {
  std::setlocale(LC_ALL, "");
  if (LocaleIsUtf8()) return;
  if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr) std::setlocale(LC_CTYPE, "C.utf8");
}

void DrawCell(int row, int col, std::uint16_t cell, std::uint8_t mode) {
  const CellStyle style = StyleOf(CellAttr(cell), mode, terminal.depth);
  attr_t attrs = A_NORMAL;
  if (style.bold) attrs |= A_BOLD;
  if (style.blink) attrs |= A_BLINK;
  if (style.underline) attrs |= A_UNDERLINE;
  if (style.reverse) attrs |= A_REVERSE;
  int pair = 0;
  if (style.foreground != kDefaultColour) {
    pair = alloc_pair(style.foreground, style.background);
    if (pair < 0) pair = 0;
  }
  const wchar_t glyph[] = {style.hidden ? L' ' : static_cast<wchar_t>(Cp437Glyph(CellCode(cell))),
                           L'\0'};
  cchar_t shown;
  setcchar(&shown, glyph, attrs, 0, &pair);
  // The bottom-right cell reports that the cursor cannot move on; the cell
  // is written all the same.
  mvadd_wch(row, col, &shown);
}

void Present() {
  terminal.shown.Update(terminal.display->machine, DrawCell);
  const ConsolePosition cursor = ConsoleCursor(*terminal.display);
  move(cursor.row - 1, cursor.col - 1);
  refresh();
}

void ShowSizeMessage() {
  const emu::Machine& machine = terminal.display->machine;
  const std::string message =
      "Terminal too small: " + std::to_string(COLS) + "x" + std::to_string(LINES) +
      ", popwin needs " + std::to_string(machine.Columns()) + "x" + std::to_string(machine.Rows());
  erase();
  mvaddnstr(0, 0, message.c_str(), COLS);
  refresh();
}

// Every resize, and the start, lays the whole terminal out anew.
void FollowTerminalSize() {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    // resize_term, not resizeterm: the latter queues a KEY_RESIZE, which
    // would bring us straight back here.
    resize_term(size.ws_row, size.ws_col);
  }
  const emu::Machine& machine = terminal.display->machine;
  terminal.tooSmall = LINES < machine.Rows() || COLS < machine.Columns();
  clearok(curscr, TRUE);
  erase();
  terminal.shown.Forget();
  if (terminal.tooSmall) ShowSizeMessage();
}

void Stop(int status) {
  terminal.stopped = true;
  terminal.status = status;
}

// A frame of a paced run. It falls inside a port read in the middle of a
// primitive's run of cells, so it reads the screen and the console cursor
// and calls no primitive.
void PresentFrame(void* context) {
  if (TerminalStopped()) {
    // The primitive cannot be left from here; unpaced it finishes at once and
    // the program's next key request ends the run.
    emu::SetDisplayPace(terminal.display->machine, *static_cast<emu::RetraceClock*>(context),
                        emu::Pace::Off);
    return;
  }
  if (TakeWindowChange()) FollowTerminalSize();
  if (!terminal.tooSmall) Present();
}

// The key a curses key code stands for; nothing for keys the console has no
// use for.
std::optional<emu::Key> Translate(int kind, wint_t code) {
  using Kind = emu::Key::Kind;
  if (kind == KEY_CODE_YES) {
    switch (code) {
      case KEY_BACKSPACE:
        return emu::Key::Of(Kind::Backspace);
      case KEY_LEFT:
        return emu::Key::Of(Kind::LeftArrow);
      case KEY_ENTER:
        return emu::Key::Of(Kind::Enter);
      default:
        return std::nullopt;
    }
  }
  switch (code) {
    case 0x08:
    case 0x7F:
      return emu::Key::Of(Kind::Backspace);
    case 0x1B:
      return emu::Key::Of(Kind::Escape);
    case L'\n':
    case L'\r':
      return emu::Key::Of(Kind::Enter);
    default:
      if (code >= 32 && code <= 126) return emu::Key::Typed(static_cast<std::uint8_t>(code));
      return std::nullopt;
  }
}

// The console asks for a key: this is when the screen is brought up to date,
// and then the wait for the keyboard begins.
emu::Key NextKey(void* /*context*/) {
  for (;;) {
    if (TerminalStopped()) return emu::Key::Of(emu::Key::Kind::EndOfInput);
    if (TakeWindowChange()) FollowTerminalSize();
    if (terminal.tooSmall) {
      // Keys wait in the terminal until the emulated screen can be seen.
      if (!WaitForInputOrSignal(-1)) Stop(128 + SIGHUP);
      continue;
    }
    Present();
    wint_t code = 0;
    const int kind = get_wch(&code);
    if (kind == ERR) {
      if (!WaitForInputOrSignal(STDIN_FILENO)) Stop(128 + SIGHUP);
      continue;
    }
    if (kind == KEY_CODE_YES && code == KEY_RESIZE) {
      FollowTerminalSize();
      continue;
    }
    if (kind == OK && code == kCtrlC) {
      Stop(128 + SIGINT);
      continue;
    }
    if (const std::optional<emu::Key> key = Translate(kind, code)) return *key;
  }
}

void RunErrorOnTerminal(ErrorCode code, const Place& at) {
  // The report comes after the terminal is back, below the final screen.
  static_cast<void>(FinishTerminal());
  ReportAndExit(code, at);
}

}  // namespace

bool StartTerminal(Display& display) {
  HoldSignals();
  ChooseUtf8Output();
  terminal.screen = newterm(nullptr, stdout, stdin);
  if (terminal.screen == nullptr) {
    ReleaseSignals();
    return false;
  }
  cbreak();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
  nodelay(stdscr, TRUE);
  if (std::getenv("ESCDELAY") == nullptr) set_escdelay(kEscapeDelayMs);
  const char* noColour = std::getenv("NO_COLOR");
  const bool monochrome = noColour != nullptr && noColour[0] != '\0';
  if (!monochrome && has_colors()) start_color();
  terminal.depth = DepthFor(has_colors() ? COLORS : 0, monochrome);
  terminal.stopped = false;
  terminal.status = 0;
  terminal.display = &display;
  FollowTerminalSize();
  display.machine.SetKeySource(emu::KeySource{NextKey, nullptr});
  terminal.previousErrorHandler = SetRunErrorHandler(RunErrorOnTerminal);
  return true;
}

void PresentFrames(emu::RetraceClock& clock) {
  terminal.frameClock = &clock;
  clock.SetFrameObserver(PresentFrame, &clock);
}

bool TerminalStopped() {
  if (!terminal.stopped) {
    if (const int signal = StopSignal(); signal != 0) Stop(128 + signal);
  }
  return terminal.stopped;
}

emu::Key WaitForKey() { return NextKey(nullptr); }

int FinishTerminal() {
  if (terminal.screen == nullptr) return terminal.status;
  SetRunErrorHandler(terminal.previousErrorHandler);
  terminal.display->machine.SetKeySource(emu::KeySource{});
  if (terminal.frameClock != nullptr) terminal.frameClock->SetFrameObserver(nullptr, nullptr);
  terminal.frameClock = nullptr;
  if (!terminal.tooSmall) Present();
  endwin();
  PrintFinalScreen(terminal.display->machine, terminal.depth, COLS);
  terminal.display = nullptr;
  delscreen(terminal.screen);
  terminal.screen = nullptr;
  ReleaseSignals();
  return terminal.status;
}

}  // namespace popwin::term
