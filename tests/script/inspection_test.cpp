/*
 * Checks the commands that print the emulated screen, the cursor, the save buffer, the window
 * table and the BIOS trace. Scripts run from start to end through RunScript, and the expected text
 * is compared with what they printed. Most cases go through Output, which also requires the run to
 * end with status 0, while the adapter cases look at the returned screen as well.
 */
#include <gtest/gtest.h>

#include <string>

#include "tools/script/interpreter.hpp"

namespace popwin::script {
namespace {

std::string Output(const std::string& script) {
  const ScriptRun run = RunScript(script);
  EXPECT_EQ(run.status, 0) << run.errors;
  return run.output;
}

std::string Repeat(const std::string& line, int times) {
  std::string all;
  for (int k = 0; k < times; ++k) all += line;
  return all;
}

TEST(Inspection, ShowAndAttrsPrintTheStartScreenRowByRow) {
  EXPECT_EQ(Output("show"), Repeat(std::string(80, ' ') + '\n', 25));
  EXPECT_EQ(Output("attrs"), Repeat(Repeat("07", 80) + '\n', 25));
  // A glyph shows as UTF-8, an attribute as two lowercase hex digits.
  const std::string row1 = Output("PutText 1 1 \"\\xc9\\x01A\" 0xab\nshow\nattrs");
  // The row is cut at its newline and not at 80 bytes, because the two glyphs take three bytes
  // each in UTF-8.
  EXPECT_EQ(row1.substr(0, row1.find('\n')), "╔☺A" + std::string(77, ' '));
  EXPECT_NE(row1.find("\nababab07"), std::string::npos);
  EXPECT_EQ(Output("mode 1\nshow"), Repeat(std::string(40, ' ') + '\n', 25));
}

TEST(Inspection, CellCursorEchoAndSave) {
  EXPECT_EQ(Output("PutText 25 80 \"\\xff\" 0xf0\ncell 25 80"), "cell 25 80 ch=ff attr=f0\n");
  EXPECT_EQ(Output("cursor"), "cursor 1 1\n");
  // Unlike show, echo passes a byte such as b3 through unchanged.
  EXPECT_EQ(Output("echo \"a \\\"b\\\" \\xb3\"\necho \"\""), "a \"b\" \xb3\n\n");
  EXPECT_EQ(Output("save 0 3"), "0000 0000 0000\n");
  EXPECT_EQ(Output("save 0 0"), "\n");
  // Index 8000 is the last word of the save buffer. The saved cell has its attribute in the high
  // byte and its character in the low one, so 0xab with attribute 0xcd reads cdab.
  EXPECT_EQ(Output("FillRect 1 1 1 1 0xab 0xcd\nSaveRect 1 1 1 1 8000\nsave 7999 2"),
            "0000 cdab\n");
}

TEST(Inspection, TableListsTheCountAndEveryLevel) {
  const std::string table = Output("OpenWindow 5 10 6 20 0x1e 2 1 0\ntable");
  EXPECT_EQ(table.rfind("windowCount 1\n"
                        "level 0 row 0 col 0 height 0 width 0 attr 0 frame 0 shadow 0 saveOffset 0 "
                        "cursorRow 0 cursorCol 0\n"
                        "level 1 row 5 col 10 height 6 width 20 attr 30 frame 2 shadow 1 "
                        "saveOffset 0 cursorRow 1 cursorCol 1\n"
                        "level 2 row 0 col 0 height 0 width 0 attr 0 frame 0 shadow 0 "
                        "saveOffset 309 cursorRow 0 cursorCol 0\n",
                        0),
            0u)
      << table;
  // One line for the count and 31 for levels 0 to 30.
  EXPECT_EQ(std::count(table.begin(), table.end(), '\n'), 32);
  EXPECT_NE(table.find("\nlevel 30 row 0 "), std::string::npos);
}

// In the scroll line, ax=0601 asks for one line up and bx=2000 fills with attribute 20. The window
// covers rows 2 to 6 and columns 2 to 21; inside its frame that leaves rows 3 to 5 and columns 3
// to 20, which counted from zero are the corners cx=0202 and dx=0413.
TEST(Inspection, TraceShowsEachBiosCallWhileOn) {
  EXPECT_EQ(Output("trace on\nPutText 1 1 \"a\" 7\nPutText 1 1 \"\" 7\ntrace off\n"
                   "PutText 1 1 \"a\" 7\ntrace on\nFillRect 1 1 2 2 65 7\necho \"end\""),
            "int10 ax=0f00\nint10 ax=0f00\nend\n");
  // Window 1 of the demonstration scrolls on its third line advance.
  EXPECT_EQ(Output("OpenWindow 2 2 5 20 0x20 1 0 0\nWindowNewLine 1\nWindowNewLine 1\n"
                   "trace on\nWindowNewLine 1"),
            "int10 ax=0601 bx=2000 cx=0202 dx=0413\n");
  EXPECT_EQ(Output("trace on\nConsolePrint \"x\"\nConsoleRead \"y\""), "line \"y\"\n");
}

TEST(Inspection, ModeSelectsTheAdapter) {
  const ScriptRun mono = RunScript("mode 7\nPutText 1 1 \"m\" 0x70\ncell 1 1");
  EXPECT_EQ(mono.output, "cell 1 1 ch=6d attr=70\n");
  EXPECT_EQ(mono.screen.mode, 7);
  // With 40 columns, the second character has no room on row 1 and lands at the start of row 2.
  const ScriptRun narrow = RunScript("mode 1\nPutText 1 40 \"ab\" 7\ncell 2 1");
  EXPECT_EQ(narrow.output, "cell 2 1 ch=62 attr=07\n");
  EXPECT_EQ(narrow.screen.columns, 40);
  EXPECT_EQ(RunScript("mode 3\ncell 1 80").status, 0);
}

}  // namespace
}  // namespace popwin::script
