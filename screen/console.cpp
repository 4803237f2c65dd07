#include "popwin/screen/console.hpp"

#include "popwin/common/error.hpp"
#include "popwin/screen/display.hpp"

namespace popwin {

namespace {

int ScreenCells() {
  const emu::Machine& machine = CurrentMachine();
  return machine.Rows() * machine.Columns();
}

void PutConsoleCell(int cell, std::uint8_t code) {
  if (cell < 0 || cell >= ScreenCells()) return;
  emu::Machine& machine = CurrentMachine();
  machine.SetCellAt(cell / machine.Columns(), cell % machine.Columns(),
                    MakeCell(code, kConsoleAttr));
}

}  // namespace

void ConsoleClear() {
  int& cursorCell = CurrentDisplay().consoleCursorCell;
  for (int cell = 0; cell < ScreenCells(); ++cell) PutConsoleCell(cell, ' ');
  cursorCell = 0;
}

void ConsoleLocate(const std::int16_t& row, const std::int16_t& col, Place at) {
  int& cursorCell = CurrentDisplay().consoleCursorCell;
  const emu::Machine& machine = CurrentMachine();
  if (row < 1 || row > machine.Rows() || col < 1 || col > machine.Columns()) {
    RunError(ErrorCode::IllegalFunctionCall, at);
  }
  cursorCell = (row - 1) * machine.Columns() + (col - 1);
}

ConsolePosition ConsoleCursor() { return ConsoleCursor(CurrentDisplay()); }

ConsolePosition ConsoleCursor(const Display& display) {
  const int columns = display.machine.Columns();
  const int cells = display.machine.Rows() * columns;
  const int cursorCell = display.consoleCursorCell;
  const int shown = cursorCell < cells ? cursorCell : cells - 1;
  return ConsolePosition{static_cast<std::int16_t>(shown / columns + 1),
                         static_cast<std::int16_t>(shown % columns + 1)};
}

void ConsolePrint(const Text& text) {
  int& cursorCell = CurrentDisplay().consoleCursorCell;
  for (const char byte : text) {
    PutConsoleCell(cursorCell, static_cast<std::uint8_t>(byte));
    if (cursorCell < ScreenCells()) ++cursorCell;
  }
}

void ConsoleNewLine() {
  int& cursorCell = CurrentDisplay().consoleCursorCell;
  const int columns = CurrentMachine().Columns();
  const int nextRow = (cursorCell / columns + 1) * columns;
  cursorCell = nextRow < ScreenCells() ? nextRow : ScreenCells();
}

LineEnd ConsoleReadLine(std::string& line) {
  int& cursorCell = CurrentDisplay().consoleCursorCell;
  line.clear();
  // Echo positions are counted from where the line began, so deleting a
  // character that ran off the screen never blanks a cell that shows another.
  const int start = cursorCell;
  const auto endOfLine = [&] { return start + static_cast<int>(line.size()); };
  const auto placeCursor = [&] {
    cursorCell = endOfLine() < ScreenCells() ? endOfLine() : ScreenCells();
  };
  for (;;) {
    const emu::Key key = CurrentMachine().ReadKey();
    switch (key.kind) {
      case emu::Key::Kind::Character:
        if (key.code >= 32 && key.code <= 126 && line.size() < kMaxLineLength) {
          PutConsoleCell(endOfLine(), key.code);
          line.push_back(static_cast<char>(key.code));
          placeCursor();
        }
        break;
      case emu::Key::Kind::Backspace:
      case emu::Key::Kind::LeftArrow:
        if (!line.empty()) {
          line.pop_back();
          PutConsoleCell(endOfLine(), ' ');
          placeCursor();
        }
        break;
      case emu::Key::Kind::Escape:
        while (!line.empty()) {
          line.pop_back();
          PutConsoleCell(endOfLine(), ' ');
        }
        placeCursor();
        break;
      case emu::Key::Kind::Enter:
        ConsoleNewLine();
        return LineEnd::Enter;
      case emu::Key::Kind::EndOfInput:
        return LineEnd::EndOfInput;
    }
  }
}

void UpperCase(const Text& text, std::string& result) {
  result.assign(text);
  for (char& byte : result) {
    if (byte >= 'a' && byte <= 'z') byte = static_cast<char>(byte - 'a' + 'A');
  }
}

}  // namespace popwin
