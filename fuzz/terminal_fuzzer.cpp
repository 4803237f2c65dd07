// Runs arbitrary bytes as a terminal would send them to the desk: through the
// curses library's decoding of keys and escape sequences and the front-end's
// own reading of mouse reports, then the front-end's turning of them into PC
// key words and mouse events, to the desk's actions on its windows. The
// curses library reads a pipe here instead of a terminal; every key request
// takes what is left in it and its end is the end of input. A crash, a sanitizer report, a runtime
// error of the desk or a broken guard is a finding.
#include <curses.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "desk/desk.hpp"
#include "fuzz/fresh_library.hpp"
#include "popwin/common/error.hpp"
#include "popwin/window/session.hpp"
#include "term/key_words.hpp"
#include "term/mouse.hpp"

namespace popwin::fuzz {

namespace {

constexpr wint_t kCtrlC = 0x03;
// A pipe takes this much without a reader; libFuzzer is given -max_len below it.
constexpr std::size_t kLongestInput = 16384;

constexpr std::array<const char*, 4> kOutcomes = {"desk closed", "keys", "mouse events",
                                                  "keys refused"};

Tally tally(kOutcomes);

int writeEnd = -1;

// As the live terminal reads a key: an Escape that may start an Alt key or
// a mouse report, the rest of a report underway, or a key of the PC
// keyboard; nothing for what it has no word for. Ctrl-C stops the run, as
// it stops a live one, and so does an input that ends inside a report.
emu::Key NextTerminalKey(void* /*context*/) {
  for (;;) {
    std::optional<emu::Key> key;
    if (term::MouseReportUnderway()) {
      key = term::ReadOnInMouseReport();
      if (!key && term::MouseReportUnderway()) return emu::Key::Of(emu::Key::Kind::EndOfInput);
    } else {
      wint_t code = 0;
      const int kind = get_wch(&code);
      if (kind == ERR || (kind == OK && code == kCtrlC)) {
        return emu::Key::Of(emu::Key::Kind::EndOfInput);
      }
      if (kind == KEY_CODE_YES && code == KEY_RESIZE) continue;
      // The library's own reading of mouse reports has overrun its stack;
      // the front-end keeps every report from it.
      if (kind == KEY_CODE_YES && code == KEY_MOUSE)
        Broken("get_wch", "the library read a mouse report");
      key = kind == OK && code == 0x1B ? term::KeyAfterEscape() : term::KeyOfCurses(kind, code);
    }
    if (key) {
      if (key->word == term::kMouseKeyWord) tally.Returned(2);
      tally.Returned(1);
      return *key;
    }
    tally.Returned(3);
  }
}

std::optional<desk::Pointer> TakePointer() {
  const std::optional<term::MouseEvent> event = term::TakeMouseEvent();
  if (!event) return std::nullopt;
  desk::Pointer pointer;
  pointer.action = event->action == term::MouseEvent::Action::Press ? desk::Pointer::Action::Press
                   : event->action == term::MouseEvent::Action::Move
                       ? desk::Pointer::Action::Move
                       : desk::Pointer::Action::Release;
  pointer.row = static_cast<std::int16_t>(std::min(event->row, 32767));
  pointer.col = static_cast<std::int16_t>(std::min(event->col, 32767));
  return pointer;
}

// The curses library on a pipe, as the live desk sets it up on a terminal:
// keypad keys decoded, the mouse asked for, and the reads never waiting.
void StartCursesOnAPipe() {
  int ends[2];
  if (pipe(ends) != 0) Broken("start", "no pipe");
  fcntl(ends[0], F_SETFL, O_NONBLOCK);
  writeEnd = ends[1];
  std::FILE* input = fdopen(ends[0], "r");
  std::FILE* output = std::fopen("/dev/null", "w");
  setenv("TERM", "xterm-256color", 1);
  SCREEN* screen = newterm(nullptr, output, input);
  if (screen == nullptr) Broken("start", "no xterm-256color description");
  set_term(screen);
  noecho();
  keypad(stdscr, TRUE);
  nodelay(stdscr, TRUE);
  // What follows an Escape is all in the pipe already.
  set_escdelay(0);
  term::WantMouse();
  term::StartMouse();
}

}  // namespace

}  // namespace popwin::fuzz

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  popwin::fuzz::ThrowRunErrors();
  popwin::fuzz::tally.PrintAtExit();
  popwin::fuzz::StartCursesOnAPipe();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace popwin;
  using namespace popwin::fuzz;
  size = std::min(size, kLongestInput);
  if (::write(writeEnd, data, size) != static_cast<ssize_t>(size)) Broken("input", "short write");
  emu::Machine& machine = FreshLibrary();
  // No report underway, button held or event queued from the input before.
  term::StartMouse();
  machine.SetKeySource(emu::KeySource{NextTerminalKey, nullptr, nullptr});
  try {
    desk::Desk desk(desk::PointerSource{term::kMouseKeyWord, TakePointer, term::ForgetMouseEvents});
    desk.Open();
    desk.Run();
    if (desk.Current() < 0 || desk.Current() > desk::kDeskWindows) {
      Broken("Desk::Run", "a current window that is none of the desk's");
    }
  } catch (const RunErrorThrown&) {
    Broken("Desk::Run", "the desk stopped with a runtime error");
  }
  tally.Returned(0);
  // What the desk left unread is this input's alone.
  while (getch() != ERR) {
  }
  machine.SetKeySource(emu::KeySource{});
  CheckAfter("Desk::Run");
  return 0;
}
