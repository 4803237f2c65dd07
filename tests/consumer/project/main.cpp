// Opens a titled window, prints a line into it and checks that the screen
// shows the line on the window's first interior row; prints the screen.
#include <cstdint>
#include <iostream>
#include <string>

#include "popwin/emu/machine.hpp"
#include "popwin/screen.hpp"
#include "popwin/window.hpp"

int main() {
  popwin::InitWindowTable();
  popwin::OpenWindow(2, 2, 5, 30, 0x1E, 2, 2, 1);
  popwin::TitleWindow(popwin::TitleTopCenter, " installed ");
  std::int16_t win = 0;
  const std::string line = "printed from outside the tree";
  popwin::WindowPrint(win, 0, line, 0);

  std::cout << popwin::DumpTextRows();
  const popwin::emu::Machine& machine = popwin::CurrentMachine();
  std::string shown;
  for (std::size_t k = 0; k < 28; ++k) {
    shown.push_back(
        static_cast<char>(popwin::CellCode(machine.CellAt(2, 2 + static_cast<int>(k)))));
  }
  // 28 interior columns: the last word moved to the next row.
  if (win != 1 || popwin::Table().windowCount != 1 || shown != "printed from outside the    ") {
    std::cerr << "unexpected window content: \"" << shown << "\"\n";
    return 1;
  }
  return 0;
}
