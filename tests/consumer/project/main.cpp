// A program outside the tree that checks that it and the installed library
// see one window table: what the library writes into screenSave and into the
// fields behind it, the program reads at the same places, and what the
// program writes there, the library gives back. It also opens a titled window
// with a line in it, prints the screen, and keeps a session of its own.
#include <cstdint>
#include <iostream>
#include <string>

#include "popwin/inspect.hpp"
#include "popwin/screen.hpp"
#include "popwin/window.hpp"

namespace {

int failures = 0;

void Expect(bool holds, const std::string& what) {
  if (!holds) {
    std::cerr << "popwin-consumer: " << what << '\n';
    ++failures;
  }
}

std::string RowText(int row, int firstCol, int count) {
  std::string shown;
  for (int col = firstCol; col < firstCol + count; ++col) {
    shown.push_back(static_cast<char>(popwin::CellCode(popwin::CurrentMachine().CellAt(row, col))));
  }
  return shown;
}

}  // namespace

int main() {
  using namespace popwin;
  InitWindowTable();
  // The window's top-left corner will cover this cell: 'A', yellow on blue.
  PutText(2, 2, "A", 0x1E);
  OpenWindow(2, 2, 5, 30, 0x1E, FrameDouble, ShadowNone, DrawAtOnce);
  TitleWindow(TitleTopCenter, " installed ");
  std::int16_t win = 0;
  WindowPrint(win, 0, "printed from outside the tree", 0);
  std::cout << DumpTextRows();

  // 28 interior columns: the last word went to the next row, and the line
  // advance after it left the cursor on the third.
  Expect(win == 1 && Table().windowCount == 1, "the window is not level 1 of 1");
  Expect(RowText(2, 2, 28) == "printed from outside the    ", "the first interior row is wrong");
  Expect(Table().winCursorRow[1] == 3 && Table().winCursorCol[1] == 1,
         "the cursor behind screenSave is not row 3, column 1");

  const std::int16_t saved = Table().winSaveOffset[1];
  Expect(saved == 0, "level 1 does not save from element 0");
  Expect(Table().screenSave[saved] == MakeCell('A', 0x1E),
         "screenSave does not hold the covered cell 1e41");
  Table().screenSave[saved] = MakeCell('B', 0x1F);
  Expect(SaveBufferGuardsIntact(), "a write into screenSave landed on a guard");
  RemoveWindow();
  Expect(CurrentMachine().CellAt(1, 1) == MakeCell('B', 0x1F),
         "the library did not give back what the program put into screenSave");

  // A session the program owns: the library resets and draws into it, and
  // the built-in session's screen and table never see it.
  static Session own;
  const std::string builtInScreen = DumpTextRows();
  {
    const ScopedSession scoped(own);
    ResetSession();
    InitWindowTable();
    OpenWindow(10, 10, 5, 20, 0x70, FrameSingle, ShadowNone, DrawAtOnce);
    Expect(Table().windowCount == 1 && SaveBufferGuardsIntact(), "the program's session is wrong");
  }
  Expect(Table().windowCount == 0 && DumpTextRows() == builtInScreen,
         "the program's session reached the built-in one");
  return failures == 0 ? 0 : 1;
}
