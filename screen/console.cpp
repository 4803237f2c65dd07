/*
 * Writes console output straight into the display's cells and reads an edited line from its
 * keyboard. One cell index, consoleCursorCell, carries the position from call to call; it may rest
 * one past the last cell, where further output is dropped, since nothing here scrolls the screen.
 * Both ConsoleReadLine overloads run the same loop, ReadLineEchoing, and differ only in how many
 * cells the echo may fill.
 */
#include "popwin/screen/console.hpp"

#include <algorithm>

#include "popwin/common/error.hpp"

namespace popwin {

namespace {

int ScreenCells(const Display& display) {
  const Machine& machine = display.machine;
  return machine.Rows() * machine.Columns();
}

// The console writes its cells without a BIOS call or a retrace wait, as
// the system's own console output does.
void PutConsoleCell(Display& display, int cell, std::uint8_t code) {
  // Tested before the narrowing below, which would wrap a large index back onto the screen: cell
  // 32768 would become offset 0.
  if (cell < 0 || cell >= ScreenCells(display)) return;
  Machine& machine = display.machine;
  machine.WriteCell(machine.Segment(), static_cast<std::uint16_t>(cell * 2),
                    MakeCell(code, kConsoleAttr));
}

}  // namespace

void ConsoleClear(Display& display) {
  for (int cell = 0; cell < ScreenCells(display); ++cell) PutConsoleCell(display, cell, ' ');
  display.consoleCursorCell = 0;
}

void ConsoleLocate(Display& display, const std::int16_t& row, const std::int16_t& col, Place at) {
  int& cursorCell = display.consoleCursorCell;
  const Machine& machine = display.machine;
  if (row < 1 || row > machine.Rows() || col < 1 || col > machine.Columns()) {
    RunError(ErrorCode::IllegalFunctionCall, at);
  }
  // Rows and columns count from 1, cells from 0: row 2, column 5 on 80 columns is cell 84.
  cursorCell = (row - 1) * machine.Columns() + (col - 1);
}

ConsolePosition ConsoleCursor(const Display& display) {
  const int columns = display.machine.Columns();
  const int cells = display.machine.Rows() * columns;
  const int cursorCell = display.consoleCursorCell;
  // A cursor past the end is reported on the last cell: 2000 on a 25 by 80 screen gives row 25,
  // column 80.
  const int shown = cursorCell < cells ? cursorCell : cells - 1;
  return ConsolePosition{static_cast<std::int16_t>(shown / columns + 1),
                         static_cast<std::int16_t>(shown % columns + 1)};
}

void ConsolePrint(Display& display, const Text& text) {
  int& cursorCell = display.consoleCursorCell;
  const int cells = ScreenCells(display);
  for (const char byte : text) {
    PutConsoleCell(display, cursorCell, static_cast<std::uint8_t>(byte));
    if (cursorCell < cells) ++cursorCell;
  }
}

void ConsoleNewLine(Display& display) {
  int& cursorCell = display.consoleCursorCell;
  const int columns = display.machine.Columns();
  // The division drops the column: from cell 85 on 80 columns the next row starts at 160.
  const int nextRow = (cursorCell / columns + 1) * columns;
  cursorCell = nextRow < ScreenCells(display) ? nextRow : ScreenCells(display);
}

namespace {

// No bound on the echo but the screen's end, past which it is dropped.
constexpr int kEchoToTheScreenEnd = -1;

LineEnd ReadLineEchoing(Display& display, std::string& line, int echoCells) {
  int& cursorCell = display.consoleCursorCell;
  const auto screenCells = [&display] { return ScreenCells(display); };
  const auto put = [&display](int cell, std::uint8_t code) { PutConsoleCell(display, cell, code); };
  line.clear();
  // Echo positions are counted from where the line began, so deleting a
  // character that ran off the screen never blanks a cell that shows another.
  const int start = cursorCell;
  // Without a bound, room stays 0 and is not used; the line then never scrolls and PutConsoleCell
  // drops what passes the screen's end.
  const bool bounded = echoCells != kEchoToTheScreenEnd;
  // The cells the echo may use, never past the screen's last.
  const int room = bounded ? std::clamp(screenCells() - start, 0, echoCells) : 0;
  // These lambdas compute from the line's present length, so their results change with each
  // push_back and pop_back.
  const auto length = [&] { return static_cast<int>(line.size()); };
  // The first character shown: a line longer than its room shows its end.
  const auto firstShown = [&] { return bounded && length() > room ? length() - room : 0; };
  const auto shownLength = [&] { return bounded ? std::min(length(), room) : length(); };
  const auto endOfLine = [&] { return start + shownLength(); };
  const auto placeCursor = [&] {
    cursorCell = endOfLine() < screenCells() ? endOfLine() : screenCells();
  };
  // The whole room afresh, once the line has scrolled in it.
  const auto redrawRoom = [&] {
    const int first = firstShown();
    for (int k = 0; k < room; ++k) {
      const bool shown = k < shownLength();
      put(start + k, shown ? static_cast<std::uint8_t>(line[static_cast<std::size_t>(first + k)])
                           : std::uint8_t{' '});
    }
  };
  for (;;) {
    const emu::Key key = display.machine.ReadKey();
    // Taken before the key changes the line. With room 5, deleting from 6 characters leaves none
    // hidden, yet every shown character has moved and the room must be redrawn.
    const bool scrolled = firstShown() > 0;
    switch (key.kind) {
      case emu::Key::Kind::Character:
        // Other codes, and characters beyond kMaxLineLength, are ignored without an echo.
        if (key.code >= 32 && key.code <= 126 && line.size() < kMaxLineLength) {
          line.push_back(static_cast<char>(key.code));
          if (firstShown() > 0) {
            redrawRoom();
          } else {
            put(endOfLine() - 1, key.code);
          }
          placeCursor();
        }
        break;
      case emu::Key::Kind::Backspace:
      case emu::Key::Kind::LeftArrow:
        if (!line.empty()) {
          line.pop_back();
          if (scrolled) {
            redrawRoom();
          } else {
            // The line is already shorter, so its end is now the cell of the deleted character.
            put(endOfLine(), ' ');
          }
          placeCursor();
        }
        break;
      case emu::Key::Kind::Escape:
        // A scrolled line is cleared at once and its room blanked; the loop below then finds
        // nothing left to erase.
        if (scrolled) {
          line.clear();
          redrawRoom();
        }
        while (!line.empty()) {
          line.pop_back();
          put(endOfLine(), ' ');
        }
        placeCursor();
        break;
      case emu::Key::Kind::Enter:
        ConsoleNewLine(display);
        return LineEnd::Enter;
      // The characters typed so far stay in the line, and the cursor does not move to a new row.
      case emu::Key::Kind::EndOfInput:
        return LineEnd::EndOfInput;
    }
  }
}

}  // namespace

LineEnd ConsoleReadLine(Display& display, std::string& line) {
  return ReadLineEchoing(display, line, kEchoToTheScreenEnd);
}

LineEnd ConsoleReadLine(Display& display, std::string& line, int echoCells) {
  // A negative bound becomes 0, which echoes nothing; left as -1 it would be taken for
  // kEchoToTheScreenEnd.
  return ReadLineEchoing(display, line, std::max(echoCells, 0));
}

// Changes only the letters a to z; other bytes, accented letters among them, are copied as they
// are.
void UpperCase(const Text& text, std::string& result) {
  result.assign(text);
  for (char& byte : result) {
    if (byte >= 'a' && byte <= 'z') byte = static_cast<char>(byte - 'a' + 'A');
  }
}

}  // namespace popwin
