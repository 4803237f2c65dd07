/*
 * Builds one string of escape sequences and UTF-8 glyphs from the machine's screen, row by row,
 * and leaves writing it to the caller. Style sequences are added only where a cell's style differs
 * from that of the cell before it.
 */
#include "term/final_screen.hpp"

#include <curses.h>

#include <optional>

#include "popwin/common/text.hpp"
#include "popwin/emu/machine.hpp"
#include "popwin/screen/cp437.hpp"
#include "term/capability.hpp"

namespace popwin::term {

namespace {

void Put(std::string& bytes, const char* name) {
  AppendCapability(bytes, CapabilityString(name).c_str());
}

void PutColour(std::string& bytes, const char* name, int colour) {
  if (colour == kDefaultColour) return;
  AppendCapability(bytes, CapabilityString(name).c_str(), colour);
}

// Starts from sgr0 because nothing here switches a single rendition off; the colours follow it,
// since it can clear them too.
void PutStyle(std::string& bytes, const CellStyle& style) {
  Put(bytes, "sgr0");
  if (style.bold) Put(bytes, "bold");
  if (style.blink) Put(bytes, "blink");
  if (style.underline) Put(bytes, "smul");
  if (style.reverse) Put(bytes, "rev");
  PutColour(bytes, "setaf", style.foreground);
  PutColour(bytes, "setab", style.background);
}

}  // namespace

std::string FinalScreenBytes(const emu::Machine& machine, ColourDepth depth, int terminalColumns) {
  // A terminal that wraps at once after its last column has already begun
  // the next line when a full-width row is written.
  const bool rowWraps =
      machine.Columns() == terminalColumns && tigetflag("am") > 0 && tigetflag("xenl") <= 0;
  std::string bytes;
  for (int row = 0; row < machine.Rows(); ++row) {
    // Empty at the start of each row, so the first cell sends its style again after the previous
    // row's reset.
    std::optional<CellStyle> current;
    for (int col = 0; col < machine.Columns(); ++col) {
      const ScreenCell cell = machine.CellAt(row, col);
      const CellStyle style = StyleOf(CellAttr(cell), machine.Mode(), depth);
      if (current != style) {
        PutStyle(bytes, style);
        current = style;
      }
      bytes += style.hidden ? Text(" ") : Cp437Utf8(CellCode(cell));
    }
    // Comes before the line feed, so that a new line is not filled with the last cell's
    // background.
    Put(bytes, "sgr0");
    Put(bytes, "op");
    if (!rowWraps) bytes += '\n';
  }
  return bytes;
}

}  // namespace popwin::term
