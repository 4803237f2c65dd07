#include "term/key_words.hpp"

#include <curses.h>

#include <array>

#include "popwin/screen/cp437.hpp"
#include "term/mouse.hpp"

namespace popwin::term {

namespace {

struct CursesKey {
  wint_t curses;
  std::uint16_t word;
};

constexpr std::array<CursesKey, 25> kFunctionKeys = {{
    {KEY_BACKSPACE, KeyBackspace},
    {KEY_ENTER, KeyEnter},
    {KEY_BTAB, KeyShiftTab},
    {KEY_UP, KeyUp},
    {KEY_DOWN, KeyDown},
    {KEY_LEFT, KeyLeft},
    {KEY_RIGHT, KeyRight},
    {KEY_HOME, KeyHome},
    {KEY_END, KeyEnd},
    {KEY_PPAGE, KeyPageUp},
    {KEY_NPAGE, KeyPageDown},
    {KEY_IC, KeyInsert},
    {KEY_DC, KeyDelete},
    {KEY_F(1), KeyF1},
    {KEY_F(2), 0x3C00},
    {KEY_F(3), 0x3D00},
    {KEY_F(4), 0x3E00},
    {KEY_F(5), 0x3F00},
    {KEY_F(6), 0x4000},
    {KEY_F(7), 0x4100},
    {KEY_F(8), 0x4200},
    {KEY_F(9), 0x4300},
    {KEY_F(10), KeyF10},
    // Terminals whose keypad sends these for Home and End.
    {KEY_FIND, KeyHome},
    {KEY_SELECT, KeyEnd},
}};

}  // namespace

std::optional<emu::Key> KeyOfCurses(int kind, wint_t code) {
  if (kind == KEY_CODE_YES) {
    for (const CursesKey& key : kFunctionKeys) {
      if (key.curses == code) return emu::Key::Pressed(key.word);
    }
    return std::nullopt;
  }
  switch (code) {
    // Terminals send DEL or BS for the Backspace key, and CR (LF with some
    // settings) for Enter.
    case 0x08:
    case 0x7F:
      return emu::Key::Of(emu::Key::Kind::Backspace);
    case L'\n':
    case L'\r':
      return emu::Key::Of(emu::Key::Kind::Enter);
    case 0x1B:
      return emu::Key::Of(emu::Key::Kind::Escape);
    default:
      break;
  }
  // The other control characters are Ctrl with a letter or Tab, which the
  // console ignores as before; the printable ones are typed.
  if (code >= 1 && code <= 126) return emu::Key::Typed(static_cast<std::uint8_t>(code));
  // A character the PC has above 127 is typed as its code, as with Alt and
  // the numeric keypad: with scan code 0. Input lines take it; the console's
  // line input ignores it, as it ignores every code outside 32 to 126.
  if (const std::uint8_t pc = Cp437CodeOf(static_cast<char32_t>(code)); pc != 0) {
    return emu::Key::Typed(pc);
  }
  return std::nullopt;
}

std::optional<emu::Key> AltKeyOfCurses(int kind, wint_t code) {
  if (kind != OK || code > 127) return std::nullopt;
  const std::uint16_t word = emu::AltKeyWord(static_cast<std::uint8_t>(code));
  if (word == NoKey) return std::nullopt;
  return emu::Key::Pressed(word);
}

namespace {

// Back to the curses library's queue, to be read next; the last put back is
// read first.
void PutBack(int kind, wint_t code) {
  if (kind == KEY_CODE_YES) {
    ungetch(static_cast<int>(code));
  } else {
    unget_wch(static_cast<wchar_t>(code));
  }
}

}  // namespace

std::optional<emu::Key> KeyAfterEscape() {
  wint_t next = 0;
  const int kind = get_wch(&next);
  if (kind == ERR) return emu::Key::Of(emu::Key::Kind::Escape);
  if (const std::optional<emu::Key> alt = AltKeyOfCurses(kind, next)) return *alt;
  if (kind == OK && next == L'[') {
    // The library gave the Escape alone, so no key of its table goes on so
    // (the mouse's prefix is out of it: see StartMouse). The third character
    // tells a mouse report from an Escape and two characters; nothing there
    // yet is no report, since the library has waited for the rest of a key.
    wint_t third = 0;
    const int thirdKind = get_wch(&third);
    if (IntroducesMouseReport(thirdKind, third)) return ReadMouseReport(third);
    if (thirdKind != ERR) PutBack(thirdKind, third);
  }
  PutBack(kind, next);
  return emu::Key::Of(emu::Key::Kind::Escape);
}

}  // namespace popwin::term
