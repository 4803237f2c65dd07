#include "term/terminal.hpp"

#include <curses.h>
#include <langinfo.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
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
#include "term/capability.hpp"
#include "term/cell_output.hpp"
#include "term/colour_terminal.hpp"
#include "term/final_screen.hpp"
#include "term/frame_write.hpp"
#include "term/key_words.hpp"
#include "term/mouse.hpp"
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
// A cursor movement costs about as many bytes as this many cells.
constexpr int kCellsSentOver = 6;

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
  // Keeps the pace around each wait for a key, in a paced live run.
  FramePacer* pacer = nullptr;
  // Shown outside the emulated screen; see ShowNotice.
  std::string notice;
  // Where the last present put the terminal's cursor.
  ConsolePosition shownCursor{0, 0};
  // The bytes a present sends.
  CellOutput output;
  // Writing the terminal's bottom-right cell would scroll it.
  bool lastCellScrolls = false;
  // A key KeyReady found, for the next key request.
  std::optional<emu::Key> pending;
  // A write found the terminal gone (EIO, EPIPE): nothing more is sent.
  bool gone = false;
  // A write was left off when a stop came while the terminal had no room.
  bool cutShort = false;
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

// The notice goes where it covers no cell of the emulated screen when the
// terminal has room for that; only then is it drawn over the screen.
void DrawNotice() {
  if (terminal.notice.empty()) return;
  const emu::Machine& machine = terminal.display->machine;
  const int length = static_cast<int>(terminal.notice.size());
  if (LINES > machine.Rows()) {
    terminal.output.Text(machine.Rows(), 0,
                         terminal.notice.substr(0, static_cast<std::size_t>(COLS)), false);
  } else if (COLS > machine.Columns() + length) {
    terminal.output.Text(machine.Rows() - 1, machine.Columns() + 1, terminal.notice, false);
  } else {
    const int col = std::max(0, COLS - length);
    terminal.output.Text(machine.Rows() - 1, col,
                         terminal.notice.substr(0, static_cast<std::size_t>(COLS - col)), true);
  }
}

void Stop(int status) {
  terminal.stopped = true;
  terminal.status = status;
}

// False when not all of the bytes went out: then what the terminal shows is
// no longer known, and the next present draws every cell. A terminal that
// is gone ends the run as a hang-up does, and is sent nothing more.
bool WriteAll(const std::string& bytes) {
  if (terminal.gone) return false;
  // A write left off may have cut a sequence short: CAN ends it, so the
  // next bytes are not taken for the rest of it.
  FrameWrite sent = terminal.cutShort ? WriteFrame(STDOUT_FILENO, "\x18") : FrameWrite::Sent;
  if (sent == FrameWrite::Sent) {
    terminal.cutShort = false;
    sent = WriteFrame(STDOUT_FILENO, bytes);
  }
  switch (sent) {
    case FrameWrite::Sent:
      return true;
    case FrameWrite::Stopped:
      terminal.cutShort = true;
      break;
    case FrameWrite::Gone:
      terminal.gone = true;
      if (!terminal.stopped) Stop(128 + SIGHUP);
      break;
  }
  terminal.shown.Forget();
  return false;
}

// Sends the cells that changed since the last present, the notice and the
// console cursor, in one write.
void Present() {
  CellOutput& output = terminal.output;
  output.Begin();
  const emu::Machine& machine = terminal.display->machine;
  int lastRow = -1;
  int nextCol = 0;
  const int drawn =
      terminal.shown.Update(machine, [&](int row, int col, std::uint16_t cell, std::uint8_t mode) {
        if (terminal.lastCellScrolls && row == LINES - 1 && col == COLS - 1) return;
        // A few unchanged cells between two changed ones on a row are sent
        // again rather than moved over: fewer bytes, and a line of text
        // reaches the terminal in one piece.
        if (row == lastRow && col > nextCol && col - nextCol <= kCellsSentOver) {
          for (int between = nextCol; between < col; ++between) {
            const std::uint16_t shown = machine.CellAt(row, between);
            output.Cell(row, between, CellCode(shown), CellAttr(shown), mode);
          }
        }
        output.Cell(row, col, CellCode(cell), CellAttr(cell), mode);
        lastRow = row;
        nextCol = col + 1;
      });
  const ConsolePosition cursor = ConsoleCursor(*terminal.display);
  // Nothing to send: no cell changed and the cursor stayed (a frame in which
  // nothing was written, a key that was not echoed).
  if (drawn == 0 && cursor.row == terminal.shownCursor.row &&
      cursor.col == terminal.shownCursor.col) {
    return;
  }
  DrawNotice();
  output.End(cursor.row - 1, cursor.col - 1);
  if (WriteAll(output.Bytes())) terminal.shownCursor = cursor;
}

void ShowSizeMessage() {
  const emu::Machine& machine = terminal.display->machine;
  const std::string message = "Terminal too small: " + std::to_string(COLS) + "x" +
                              std::to_string(LINES) + ", popwin needs " +
                              std::to_string(machine.Columns()) + "x" +
                              std::to_string(machine.Rows()) + "; Ctrl-C quits";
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
  terminal.shownCursor = ConsolePosition{0, 0};
  if (terminal.tooSmall) {
    ShowSizeMessage();
  } else {
    // The terminal is cleared now, before the next present draws every cell.
    refresh();
  }
}

// A mouse event comes in among the keys and is read there.
std::optional<emu::Key> KeyOfInput(int kind, wint_t code) {
  if (kind == KEY_CODE_YES && code == KEY_MOUSE) return KeyOfMouse();
  if (kind == OK && code == 0x1B) return KeyAfterEscape();
  return KeyOfCurses(kind, code);
}

// The console asks for a key: this is when the screen is brought up to date,
// and then the wait for the keyboard begins.
emu::Key NextKey(void* /*context*/) {
  if (terminal.pending) {
    const emu::Key key = *terminal.pending;
    terminal.pending.reset();
    return key;
  }
  // What was written before the wait is shown at its pace; the typing then
  // takes real time.
  if (terminal.pacer != nullptr && !TerminalStopped()) terminal.pacer->KeepPace();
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
    if (const std::optional<emu::Key> key = KeyOfInput(kind, code)) {
      if (terminal.pacer != nullptr) terminal.pacer->Resume();
      return *key;
    }
  }
}

// Whether a key is there for the keyboard status, without waiting. A
// program that polls the keyboard expects to be seen meanwhile, so the screen
// is brought up to date first; a stop makes the key request answer at once.
bool KeyReady(void* /*context*/) {
  if (terminal.pending || TerminalStopped()) return true;
  // A program that polls spends real time: the beam runs on in it.
  if (terminal.pacer != nullptr) {
    terminal.pacer->KeepPace();
    terminal.pacer->Resume();
  }
  if (TakeWindowChange()) FollowTerminalSize();
  // Keys wait in the terminal until the emulated screen can be seen.
  if (terminal.tooSmall) return false;
  Present();
  for (;;) {
    wint_t code = 0;
    const int kind = get_wch(&code);
    if (kind == ERR) return false;
    if (kind == KEY_CODE_YES && code == KEY_RESIZE) {
      FollowTerminalSize();
      if (terminal.tooSmall) return false;
      continue;
    }
    if (kind == OK && code == kCtrlC) {
      Stop(128 + SIGINT);
      return true;
    }
    terminal.pending = KeyOfInput(kind, code);
    if (terminal.pending) return true;
  }
}

// What leaves the full-screen mode, shows the cursor and resets the
// attributes, as a crash must send it without the curses library: a CAN
// first ends any sequence the crash cut short.
std::string CrashRestoreBytes() {
  std::string bytes = "\x18" + MouseRestoreBytes();
  for (const char* name : {"sgr0", "rmkx", "cnorm", "rmcup"}) {
    AppendCapability(bytes, CapabilityString(name).c_str());
  }
  return bytes;
}

void RunErrorOnTerminal(ErrorCode code, const Place& at) {
  // The report comes after the terminal is back, below the final screen.
  static_cast<void>(FinishTerminal());
  ReportAndExit(code, at);
}

}  // namespace

bool StartTerminal(Display& display) {
  HoldSignals();
  // The modes as the user's shell left them, before the curses library
  // changes them, for a crash to put back.
  termios modes{};
  const bool haveModes = tcgetattr(STDIN_FILENO, &modes) == 0;
  ArmCrashRestore(haveModes ? &modes : nullptr);
  ChooseUtf8Output();
  const char* noColour = std::getenv("NO_COLOR");
  const bool monochrome = noColour != nullptr && noColour[0] != '\0';
  terminal.screen = nullptr;
  if (const std::optional<std::string> direct =
          DirectColourTerminal(std::getenv("TERM"), std::getenv("COLORTERM"));
      direct && !monochrome) {
    terminal.screen = newterm(direct->c_str(), stdout, stdin);
  }
  if (terminal.screen == nullptr) terminal.screen = newterm(nullptr, stdout, stdin);
  if (terminal.screen == nullptr) {
    DisarmCrashRestore();
    ReleaseSignals();
    return false;
  }
  StartMouse();
  SetCrashRestoreBytes(CrashRestoreBytes());
  cbreak();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
  nodelay(stdscr, TRUE);
  // Keys are read when the program asks for them, never in the middle of a
  // present: without this the curses library polls the keyboard before each
  // changed line and sends the line on its own to be able to stop there.
  typeahead(-1);
  // Until its screen has once been left and taken up again, the curses
  // library sends the terminal every cursor movement in a write of its own:
  // a present of a few changed lines took a dozen writes. Left before
  // anything is drawn, the user's screen and cursor are as they were.
  endwin();
  refresh();
  if (std::getenv("ESCDELAY") == nullptr) set_escdelay(kEscapeDelayMs);
  if (!monochrome && has_colors()) start_color();
  terminal.depth = DepthFor(has_colors() ? COLORS : 0, monochrome);
  terminal.output.Load(terminal.depth);
  terminal.lastCellScrolls = tigetflag("am") > 0 && tigetflag("xenl") <= 0;
  // The cells and the cursor are sent by Present, not by the curses
  // library, which then must not move the cursor on its own.
  leaveok(stdscr, TRUE);
  terminal.stopped = false;
  terminal.gone = false;
  terminal.cutShort = false;
  terminal.status = 0;
  terminal.display = &display;
  terminal.pacer = nullptr;
  terminal.notice.clear();
  terminal.shownCursor = ConsolePosition{0, 0};
  FollowTerminalSize();
  terminal.pending.reset();
  display.machine.SetKeySource(emu::KeySource{NextKey, nullptr, KeyReady});
  terminal.previousErrorHandler = SetRunErrorHandler(RunErrorOnTerminal);
  return true;
}

void PresentFrame() {
  if (terminal.screen == nullptr) return;
  if (TakeWindowChange()) FollowTerminalSize();
  if (!terminal.tooSmall) Present();
}

void PaceKeyWaits(FramePacer* pacer) { terminal.pacer = pacer; }

void ShowNotice(std::string_view notice) {
  terminal.notice.assign(notice);
  if (terminal.screen == nullptr) return;
  // Where an earlier notice was, the terminal is cleared and the next
  // present draws afresh.
  FollowTerminalSize();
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
  terminal.pacer = nullptr;
  // The notice is for the live screen, not for the one printed after it.
  if (!terminal.notice.empty()) ShowNotice("");
  if (!terminal.tooSmall) Present();
  // The curses library's own bytes must not be read as the rest of a
  // sequence a stop cut short.
  if (terminal.cutShort) static_cast<void>(WriteAll(std::string()));
  endwin();
  DisarmCrashRestore();
  static_cast<void>(WriteAll(FinalScreenBytes(terminal.display->machine, terminal.depth, COLS)));
  terminal.display = nullptr;
  delscreen(terminal.screen);
  terminal.screen = nullptr;
  ReleaseSignals();
  return terminal.status;
}

}  // namespace popwin::term
