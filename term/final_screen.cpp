#include "term/final_screen.hpp"

#include <curses.h>

#include <cstdio>
#include <optional>

#include "popwin/common/text.hpp"
#include "popwin/emu/machine.hpp"
#include "popwin/screen/cp437.hpp"

namespace popwin::term {

namespace {

// A string capability, or null where the description has none.
const char* Capability(const char* name) {
  char* value = tigetstr(name);
  return value == reinterpret_cast<char*>(-1) ? nullptr : value;
}

void Put(const char* name) {
  if (const char* value = Capability(name)) putp(value);
}

void PutColour(const char* name, int colour) {
  if (colour == kDefaultColour) return;
  if (const char* value = Capability(name)) putp(tiparm(value, colour));
}

void PutStyle(const CellStyle& style) {
  Put("sgr0");
  if (style.bold) Put("bold");
  if (style.blink) Put("blink");
  if (style.underline) Put("smul");
  if (style.reverse) Put("rev");
  PutColour("setaf", style.foreground);
  PutColour("setab", style.background);
}

}  // namespace

void PrintFinalScreen(const emu::Machine& machine, ColourDepth depth, int terminalColumns) {
  // A terminal that wraps at once after its last column has already begun
  // the next line when a full-width row is written.
  const bool rowWraps =
      machine.Columns() == terminalColumns && tigetflag("am") > 0 && tigetflag("xenl") <= 0;
  for (int row = 0; row < machine.Rows(); ++row) {
    std::optional<CellStyle> current;
    for (int col = 0; col < machine.Columns(); ++col) {
      const ScreenCell cell = machine.CellAt(row, col);
      const CellStyle style = StyleOf(CellAttr(cell), machine.Mode(), depth);
      if (current != style) {
        PutStyle(style);
        current = style;
      }
      const auto glyph = style.hidden ? Text(" ") : Cp437Utf8(CellCode(cell));
      std::fwrite(glyph.data(), 1, glyph.size(), stdout);
    }
    Put("sgr0");
    Put("op");
    if (!rowWraps) std::fputc('\n', stdout);
  }
  std::fflush(stdout);
}

}  // namespace popwin::term
