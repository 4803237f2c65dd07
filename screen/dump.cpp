/*
 * Turns the visible screen into strings, one line a row. DumpRows walks the cells, and its two
 * callers supply what each cell appends: its glyph in UTF-8 or its attribute.
 */
#include "popwin/screen/dump.hpp"

#include "popwin/common/text.hpp"
#include "popwin/screen/cp437.hpp"

namespace popwin {

namespace {

template <class AppendCell>
std::string DumpRows(const Display& display, AppendCell&& appendCell) {
  const Machine& machine = display.machine;
  std::string rows;
  // Runs on across rows without a reset, as they follow each other in memory.
  std::uint16_t offset = 0;
  for (int row = 0; row < machine.Rows(); ++row) {
    for (int col = 0; col < machine.Columns();
         ++col, offset = static_cast<std::uint16_t>(offset + 2)) {
      appendCell(rows, machine.ReadCell(machine.Segment(), offset));
    }
    rows += '\n';
  }
  return rows;
}

}  // namespace

std::string DumpTextRows(const Display& display) {
  return DumpRows(display,
                  [](std::string& out, ScreenCell cell) { out += Cp437Utf8(CellCode(cell)); });
}

std::string DumpAttrRows(const Display& display) {
  return DumpRows(display, [](std::string& out, ScreenCell cell) {
    constexpr char kHex[] = "0123456789abcdef";
    // Two digits a cell, high half first: attribute 0x1F gives "1f".
    out += kHex[CellAttr(cell) >> 4];
    out += kHex[CellAttr(cell) & 0xF];
  });
}

}  // namespace popwin
