#include "web/view.hpp"

#include <cmath>

#include "popwin/common/text.hpp"
#include "popwin/emu/retrace_clock.hpp"
#include "popwin/screen/attribute.hpp"
#include "popwin/screen/console.hpp"
#include "popwin/screen/cp437.hpp"

namespace popwin::web {

namespace {

std::uint32_t MarksOf(std::uint8_t code, const AttributeMeaning& meaning) {
  std::uint32_t marks = code;
  if (meaning.blink) marks |= kMarkBlink;
  if (meaning.underline) marks |= kMarkUnderline;
  if (meaning.hidden) marks |= kMarkHidden;
  return marks;
}

}  // namespace

void FillView(const Display& display, ScreenView& view) {
  const emu::Machine& machine = display.machine;
  view.mode = machine.Mode();
  view.columns = static_cast<std::uint32_t>(machine.Columns());
  view.rows = static_cast<std::uint32_t>(machine.Rows());
  const ConsolePosition cursor = ConsoleCursor(display);
  view.cursorRow = static_cast<std::uint32_t>(cursor.row - 1);
  view.cursorCol = static_cast<std::uint32_t>(cursor.col - 1);
  const emu::CrtTiming& timing =
      machine.StatusPort() == emu::kMonoStatusPort ? emu::kMonoTiming : emu::kColorTiming;
  view.milliFrameRate = static_cast<std::uint32_t>(std::lround(emu::FrameRate(timing) * 1000.0));

  std::size_t at = 0;
  for (int row = 0; row < machine.Rows(); ++row) {
    for (int col = 0; col < machine.Columns(); ++col) {
      const ScreenCell cell = machine.CellAt(row, col);
      const AttributeMeaning meaning = DecodeAttribute(CellAttr(cell), machine.Mode());
      view.cells[at++] = CellView{static_cast<std::uint32_t>(Cp437Glyph(CellCode(cell))),
                                  MarksOf(CellCode(cell), meaning), PaletteRgb(meaning.foreground),
                                  PaletteRgb(meaning.background)};
    }
  }
}

}  // namespace popwin::web
