// The terminal's lifetime: taking it over for a display, and giving it back
// as it was with the final screen printed into it, on every way out.
#include "term/terminal.hpp"

#include <curses.h>
#include <langinfo.h>
#include <termios.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "popwin/common/error.hpp"
#include "term/capability.hpp"
#include "term/colour_terminal.hpp"
#include "term/final_screen.hpp"
#include "term/mouse.hpp"
#include "term/signals.hpp"

namespace popwin::term {

namespace {

// Escape alone must act at once. The curses default waits a second for the
// rest of a key's sequence; a terminal sends those in one piece, so 25 ms
// still tells them apart.
constexpr int kEscapeDelayMs = 25;

// Whether a terminal is taken over: the curses screen, the signals and the
// terminal's modes are the process's, so one at a time.
bool taken = false;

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

}  // namespace

void Terminal::RunErrorOnTerminal(void* context, ErrorCode code, const Place& at) {
  // The report comes after the terminal is back, below the final screen.
  static_cast<void>(static_cast<Terminal*>(context)->Finish());
  ReportAndExit(code, at);
}

std::unique_ptr<Terminal> Terminal::Start(Display& display) {
  if (taken) return nullptr;
  // Not make_unique: the constructor is the class's own.
  std::unique_ptr<Terminal> terminal(new Terminal(display));
  if (!terminal->TakeOver()) return nullptr;
  taken = true;
  return terminal;
}

Terminal::~Terminal() { static_cast<void>(Finish()); }

bool Terminal::TakeOver() {
  HoldSignals();
  // The modes as the user's shell left them, before the curses library
  // changes them, for a crash to put back.
  termios modes{};
  const bool haveModes = tcgetattr(STDIN_FILENO, &modes) == 0;
  ArmCrashRestore(haveModes ? &modes : nullptr);
  ChooseUtf8Output();
  const char* noColour = std::getenv("NO_COLOR");
  const bool monochrome = noColour != nullptr && noColour[0] != '\0';
  if (const std::optional<std::string> direct =
          DirectColourTerminal(std::getenv("TERM"), std::getenv("COLORTERM"));
      direct && !monochrome) {
    screen_ = newterm(direct->c_str(), stdout, stdin);
  }
  if (screen_ == nullptr) screen_ = newterm(nullptr, stdout, stdin);
  if (screen_ == nullptr) {
    DisarmCrashRestore();
    ReleaseSignals();
    return false;
  }
  cbreak();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
  nodelay(stdscr, TRUE);
  // After keypad, which gives the library its key table, so that the
  // mouse's prefix can be taken out of it.
  StartMouse();
  SetCrashRestoreBytes(CrashRestoreBytes());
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
  depth_ = DepthFor(has_colors() ? COLORS : 0, monochrome);
  output_.Load(depth_);
  lastCellScrolls_ = tigetflag("am") > 0 && tigetflag("xenl") <= 0;
  // The cells and the cursor are sent by Present, not by the curses
  // library, which then must not move the cursor on its own.
  leaveok(stdscr, TRUE);
  FollowTerminalSize();
  keySource_.emplace(display_.machine, emu::KeySource{NextKeyOf, this, KeyReadyOf});
  errorHandler_.emplace(RunErrorHandler{RunErrorOnTerminal, this});
  return true;
}

int Terminal::Finish() {
  if (screen_ == nullptr) return status_;
  errorHandler_.reset();
  keySource_.reset();
  pacer_ = nullptr;
  // The notice is for the live screen, not for the one printed after it.
  if (!notice_.empty()) ShowNotice("");
  if (!tooSmall_) Present();
  // The curses library's own bytes must not be read as the rest of a
  // sequence a stop cut short.
  if (cutShort_) static_cast<void>(WriteAll(std::string()));
  endwin();
  DisarmCrashRestore();
  static_cast<void>(WriteAll(FinalScreenBytes(display_.machine, depth_, COLS)));
  delscreen(screen_);
  screen_ = nullptr;
  ReleaseSignals();
  taken = false;
  return status_;
}

}  // namespace popwin::term
