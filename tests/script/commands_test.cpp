// Every library and console command reaches its operation with its arguments
// in order; the inspection commands show the effect.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "popwin/inspect.hpp"
#include "tools/script/interpreter.hpp"

namespace popwin::script {
namespace {

struct Case {
  const char* name;
  std::string script;
  std::string output;
};

// Each case is a run of its own, and the expected outputs count on it starting with a blank
// console, the cursor at row 1, column 1 and no window open.
void ExpectOutputs(std::initializer_list<Case> cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ScriptRun run = RunScript(c.script);
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.output, c.output);
  }
}

// The line of `table` for one level.
std::string TableLine(const std::string& script, int level) {
  const std::string output = RunScript(script + "\ntable").output;
  // The trailing " row" keeps level 1 from also matching level 10 and up.
  const std::string prefix = "level " + std::to_string(level) + " row";
  const std::size_t at = output.find(prefix);
  if (at == std::string::npos) return "";
  // If the line has no newline, find gives npos and the oversized length makes substr take the
  // rest of the output.
  return output.substr(at, output.find('\n', at) - at);
}

// Covers rows 2 to 6 and columns 2 to 21, so with its frame the interior starts at row 3, column
// 3. It ends in a newline so that commands can be appended directly.
const std::string kWindow1 = "OpenWindow 2 2 5 20 0x20 1 0 0\n";

TEST(Commands, PrimitivesTakeTheirArgumentsInOrder) {
  // The arguments are picked so that swapped ones would show. FillRect with height 2 and width 1
  // fills row 3, column 3 but leaves row 2, column 4 blank. RestoreRect reads two cells saved side
  // by side back as a column, A above B. Characters and attributes above 0xff keep their low byte,
  // as 0x21e becomes 1e.
  ExpectOutputs({
      Case{"PutText row col text attr", "PutText 3 5 \"ab\" 0x170\ncell 3 6",
           "cell 3 6 ch=62 attr=70\n"},
      Case{"PutCentered row left right text attr", "PutCentered 2 1 80 \"abcd\" 0x1e\ncell 2 38",
           "cell 2 38 ch=61 attr=1e\n"},
      Case{"FillRect row col height width char attr",
           "FillRect 2 3 2 1 0x1b0 0x21e\ncell 3 3\ncell 2 4",
           "cell 3 3 ch=b0 attr=1e\ncell 2 4 ch=20 attr=07\n"},
      Case{"PaintRect row col height width attr",
           "PutText 1 1 \"x\" 7\nPaintRect 1 1 1 1 8\ncell 1 1", "cell 1 1 ch=78 attr=08\n"},
      Case{"SaveRect into Table().screenSave from the index",
           "PutText 1 1 \"AB\" 0x1f\nSaveRect 1 1 1 2 10\nsave 9 4", "0000 1f41 1f42 0000\n"},
      Case{"RestoreRect from Table().screenSave at the index",
           "PutText 1 1 \"AB\" 0x1f\nSaveRect 1 1 1 2 10\nRestoreRect 20 70 2 1 10\n"
           "cell 20 70\ncell 21 70",
           "cell 20 70 ch=41 attr=1f\ncell 21 70 ch=42 attr=1f\n"},
      Case{"DrawFrame row col height width attr style",
           "DrawFrame 5 10 4 6 0x1f 10\ncell 5 15\ncell 6 10",
           "cell 5 15 ch=2b attr=1f\ncell 6 10 ch=7c attr=1f\n"},
  });
}

TEST(Commands, WindowStackCommandsChangeTheTable) {
  // `table` prints the attribute in decimal, so 0x30 reads 48, while `cell` prints hexadecimal.
  EXPECT_EQ(TableLine("OpenWindow 3 25 10 30 0x30 2 1 1", 1),
            "level 1 row 3 col 25 height 10 width 30 attr 48 frame 2 shadow 1 saveOffset 0 "
            "cursorRow 1 cursorCol 1");
  EXPECT_EQ(TableLine(kWindow1 + "InitWindowTable", 1),
            "level 1 row 0 col 0 height 0 width 0 attr 0 frame 0 shadow 0 saveOffset 0 "
            "cursorRow 0 cursorCol 0");
  // Position 5 puts the title on the bottom edge, row 2 + 5 - 1 = 6. In the last case the
  // complaint takes row 1 of the console, starting with N (4e), and leaves the cursor on row 2.
  ExpectOutputs({
      Case{"TitleWindow position title", kWindow1 + "TitleWindow 5 \"ab\"\ncell 6 10",
           "cell 6 10 ch=61 attr=20\n"},
      Case{"RemoveWindow puts the cells back",
           "PutText 2 2 \"x\" 0x1e\n" + kWindow1 + "RemoveWindow\ncell 2 2\ncell 3 3",
           "cell 2 2 ch=78 attr=1e\ncell 3 3 ch=20 attr=07\n"},
      Case{"RemoveWindow with no window complains on the console", "RemoveWindow\ncursor\ncell 1 1",
           "cursor 2 1\ncell 1 1 ch=4e attr=07\n"},
  });
}

TEST(Commands, WindowPlacementAndOutputCommands) {
  // WindowPrintAt does not clip at the frame: window column 17 is screen column 19, so the d lands
  // on 22, one past the right edge at 21. WindowPrint replaces the low digit of attribute 20 with
  // its colour, giving 24, and WindowPutText carries on from the cursor it left, at columns 5 and
  // 6.
  ExpectOutputs({
      Case{"WindowPrintAt row col text", kWindow1 + "WindowPrintAt 1 17 \"abcd\"\ncell 3 22",
           "cell 3 22 ch=64 attr=20\n"},
      Case{"WindowCenter row text", kWindow1 + "WindowCenter 2 \"abcde\"\ncell 4 10",
           "cell 4 10 ch=61 attr=20\n"},
      Case{"ClearWindow blanks the interior",
           kWindow1 + "WindowPrintAt 1 1 \"x\"\nClearWindow\ncell 3 3", "cell 3 3 ch=20 attr=20\n"},
      Case{"WindowLocate row col moves both cursors", kWindow1 + "WindowLocate 2 3\ncursor",
           "cursor 4 5\n"},
      Case{"WindowPrint win colour text stayOnLine",
           kWindow1 + "WindowPrint 1 4 \"ab\" 1\ncell 3 4\nWindowPutText 0 3 \"cd\"\ncell 3 6",
           "cell 3 4 ch=62 attr=24\ncell 3 6 ch=64 attr=23\n"},
      Case{"WordLength prints the length",
           "WordLength \"   x\"\nWordLength \"ab c\"\nWordLength \"\"",
           "WordLength 3\nWordLength 2\nWordLength 0\n"},
  });
  // Height 5 less two frame rows leaves 3 interior rows; after both calls the cursor stands on the
  // last of them, back at column 1.
  EXPECT_EQ(TableLine(kWindow1 + "WindowNewLine 9\nWindowNewLine -1", 1),
            "level 1 row 2 col 2 height 5 width 20 attr 32 frame 1 shadow 0 saveOffset 0 "
            "cursorRow 3 cursorCol 1");
}

TEST(Commands, ConsoleCommands) {
  // ConsoleRead's text is typed key by key. In the Backspace case ab becomes a, c is added and
  // deleted by the left arrow, and x makes ax. The result is printed without escapes, so typed
  // quotes and backslashes appear bare between the outer quotes. Of 256 x keys the last is
  // refused.
  ExpectOutputs({
      Case{"ConsoleCursor row col, then ConsolePrint",
           "ConsoleCursor 5 10\nConsolePrint \"hi\"\ncursor\ncell 5 11",
           "cursor 5 12\ncell 5 11 ch=69 attr=07\n"},
      Case{"ConsoleNewLine", "ConsolePrint \"hi\"\nConsoleNewLine\ncursor", "cursor 2 1\n"},
      Case{"ConsoleClear",
           "PutText 9 9 \"x\" 0x1e\nConsoleCursor 5 5\nConsoleClear\ncell 9 9\ncursor",
           "cell 9 9 ch=20 attr=07\ncursor 1 1\n"},
      Case{"ConsoleRead types the keys and Enter", "ConsoleRead \"hello\"\ncursor\ncell 1 5",
           "line \"hello\"\ncursor 2 1\ncell 1 5 ch=6f attr=07\n"},
      Case{"Backspace and the left arrow delete", "ConsoleRead \"ab\\bc\\lx\"", "line \"ax\"\n"},
      Case{"Escape erases the line", "ConsoleRead \"abc\\ed\"", "line \"d\"\n"},
      Case{"only codes 32 to 126 enter", "ConsoleRead \"a\\x01\\x7f\\xb3b\"", "line \"ab\"\n"},
      Case{"an empty line", "ConsoleRead \"\"", "line \"\"\n"},
      Case{"quotes and backslashes read back as typed", "ConsoleRead \"say \\\"\\\\\\\"\"",
           "line \"say \"\\\"\"\n"},
      Case{"at most 255 characters", "ConsoleRead \"x\"*256",
           "line \"" + std::string(255, 'x') + "\"\n"},
  });
}

}  // namespace
}  // namespace popwin::script
