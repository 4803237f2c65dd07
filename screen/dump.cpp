#include "popwin/screen/dump.hpp"

#include "popwin/common/text.hpp"
#include "popwin/screen/cp437.hpp"
#include "popwin/screen/display.hpp"

namespace popwin {

namespace {

template <class AppendCell>
std::string DumpRows(AppendCell&& appendCell) {
  const emu::Machine& machine = CurrentMachine();
  std::string rows;
  for (int row = 0; row < machine.Rows(); ++row) {
    for (int col = 0; col < machine.Columns(); ++col) appendCell(rows, machine.CellAt(row, col));
    rows += '\n';
  }
  return rows;
}

}  // namespace

std::string DumpTextRows() {
  return DumpRows([](std::string& out, ScreenCell cell) { out += Cp437Utf8(CellCode(cell)); });
}

std::string DumpAttrRows() {
  return DumpRows([](std::string& out, ScreenCell cell) {
    constexpr char kHex[] = "0123456789abcdef";
    out += kHex[CellAttr(cell) >> 4];
    out += kHex[CellAttr(cell) & 0xF];
  });
}

}  // namespace popwin
