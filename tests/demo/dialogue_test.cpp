#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "demo/demo.hpp"
#include "popwin/emu/registers.hpp"
#include "popwin/inspect.hpp"
#include "popwin/screen/console.hpp"
#include "popwin/window/table.hpp"
#include "tests/demo/demo_support.hpp"

namespace popwin {
namespace {

using testing::Keys;

constexpr Text kPrompt = "Enter a string to print to the windows [or END] : ";

class DemoDialogueTest : public testing::DemoTest {
 protected:
  // Runs the whole demo on these keys; it returns at "END" or when they run
  // out.
  void Run(const std::string& typed) {
    TypeKeys(Keys(typed));
    demo::RunDemo();
  }
  // Rows 1 to 21, where the windows lie, after preparing the windows and
  // showing these lines straight away, without the dialogue.
  std::string WindowsShowing(const std::vector<std::string>& lines) {
    StartOver();
    ConsoleClear();
    demo::PrepareWindows();
    for (const std::string& line : lines) demo::ShowLine(line);
    return Rows(1, 21);
  }
  bool WindowsHold(char code) const {
    for (int row = 1; row <= 21; ++row) {
      for (int col = 1; col <= 80; ++col) {
        if (CellCode(Cell(row, col)) == static_cast<std::uint8_t>(code)) return true;
      }
    }
    return false;
  }
  void ExpectPromptAndBlankInputRows() const {
    for (int col = 1; col <= 80; ++col) {
      SCOPED_TRACE(::testing::Message() << "col " << col);
      const std::size_t at = static_cast<std::size_t>(col - 1);
      const char prompted = at < kPrompt.size() ? kPrompt[at] : ' ';
      ASSERT_EQ(Cell(22, col), MakeCell(static_cast<std::uint8_t>(prompted), 0x07));
      ASSERT_EQ(Cell(23, col), MakeCell(' ', 0x00));
      ASSERT_EQ(Cell(24, col), MakeCell(' ', 0x00));
    }
    EXPECT_EQ(ConsoleCursor().row, 23);
    EXPECT_EQ(ConsoleCursor().col, 1);
  }
};

TEST_F(DemoDialogueTest, PromptsOnRow22AboveBlankInputRows) {
  Run("");
  ExpectPromptAndBlankInputRows();
  const std::string shown = Rows(1, 21);
  EXPECT_EQ(shown, WindowsShowing({}));
}

TEST_F(DemoDialogueTest, OneCycleShowsTheLineAndEndStopsWithItsEchoLeft) {
  Run("hello world\nEND\nzzz\n");
  const std::string shown = Rows(1, 21);
  EXPECT_FALSE(WindowsHold('z'));
  EXPECT_EQ(Rows(23, 23).substr(0, 4), "END ");
  EXPECT_EQ(ConsoleCursor().row, 24);
  EXPECT_EQ(shown, WindowsShowing({"hello world"}));
}

TEST_F(DemoDialogueTest, EveryCycleEndsWithThePromptAndBlankInputRows) {
  Run("first line\nsecond\n");
  ExpectPromptAndBlankInputRows();
}

TEST_F(DemoDialogueTest, OnlyEndInAnyCaseEndsTheRun) {
  struct Case {
    const char* typed;
    bool ends;
  };
  const Case cases[] = {
      {"END", true},
      {"end", true},
      {"eNd", true},
      {"ENDX\b", true},
      {"x\x1b"
       "End",
       true},
      {" END", false},
      {"END ", false},
      {"ENDS", false},
      {"xEND", false},
      {"EN", false},
      {"", false},
      {"E N D", false},
      {"END\b", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << '"' << c.typed << '"');
    StartOver();
    // 'z' appears nowhere else, so it reaches the windows only if the run
    // went on past the line under test.
    Run(std::string(c.typed) + "\nzzz\n");
    EXPECT_EQ(WindowsHold('z'), !c.ends);
  }
}

TEST_F(DemoDialogueTest, EmptyLineRepeatsThePreviousOneAndKeepsIt) {
  Run("abc def\n\n\n");
  const std::string repeated = Rows(1, 21);
  EXPECT_EQ(repeated, WindowsShowing({"abc def", "abc def", "abc def"}));
}

// The windows advance twice a cycle on empty lines; each starts scrolling
// once its cursor reaches its last interior row and then scrolls at every
// advance.
TEST_F(DemoDialogueTest, EmptyLinesScrollEachWindowOnItsSchedule) {
  constexpr int kCycles = 7;
  struct Log {
    int enters = 0;
    // Scrolls per window (by interior top row) and cycle.
    int scrolls[5][kCycles + 1] = {};
  } log;
  machine_.SetKeySource(emu::KeySource{[](void* context) {
                                         auto* l = static_cast<Log*>(context);
                                         if (l->enters == kCycles) {
                                           return emu::Key::Of(emu::Key::Kind::EndOfInput);
                                         }
                                         ++l->enters;
                                         return emu::Key::Of(emu::Key::Kind::Enter);
                                       },
                                       &log});
  machine_.SetBiosObserver(
      [](void* context, const emu::Registers& registers) {
        auto* l = static_cast<Log*>(context);
        if (emu::High(registers.ax) != emu::kBiosScrollUp) return;
        for (int level = 1; level <= 4; ++level) {
          // The interior's top row, 0-based, is the frame's 1-based row.
          if (emu::High(registers.cx) == Table().winRow[level]) ++l->scrolls[level][l->enters];
        }
      },
      &log);
  demo::RunDemo();
  machine_.SetBiosObserver(nullptr, nullptr);

  const int expected[4][kCycles] = {
      {0, 2, 2, 2, 2, 2, 2},
      {0, 0, 0, 1, 2, 2, 2},
      {0, 0, 0, 0, 0, 1, 2},
      {1, 2, 2, 2, 2, 2, 2},
  };
  for (int level = 1; level <= 4; ++level) {
    SCOPED_TRACE(::testing::Message() << "window " << level);
    for (int cycle = 1; cycle <= kCycles; ++cycle) {
      EXPECT_EQ(log.scrolls[level][cycle], expected[level - 1][cycle - 1]) << "cycle " << cycle;
    }
    EXPECT_EQ(Table().winCursorRow[level], Table().winHeight[level] - 2)
        << "stays on the last interior row";
    EXPECT_EQ(Table().winCursorCol[level], 1);
  }
}

// The echo of a 255-character line scrolls in rows 23 and 24, the rows the
// cycle blanks: while it is typed they show its last 160 characters, and once
// the prompt is back, after it and after a short line, rows 23 to 25 hold
// nothing of it. The console never scrolls the screen, so the windows stay
// where they are and receive the line whole.
TEST_F(DemoDialogueTest, LongestLineScrollsInTheInputRowsAndLeavesNothingBehind) {
  std::string line;
  for (int i = 0; i < 255; ++i) line += static_cast<char>('a' + i % 25);
  // The rows 23 to 25 as the line's Enter is typed.
  struct Typing {
    const emu::Machine* machine;
    std::vector<emu::Key> keys;
    std::size_t next = 0;
    std::string atEnter;
  } typing{&machine_, Keys(line + "ZZZZZ\nshort\n"), 0, {}};
  emu::KeySource source;
  source.context = &typing;
  source.next = [](void* context) {
    auto& self = *static_cast<Typing*>(context);
    if (self.next == self.keys.size()) return emu::Key::Of(emu::Key::Kind::EndOfInput);
    const emu::Key key = self.keys[self.next++];
    if (key.kind == emu::Key::Kind::Enter && self.atEnter.empty()) {
      for (int row = 23; row <= 25; ++row) {
        for (int col = 1; col <= 80; ++col) {
          self.atEnter += static_cast<char>(CellCode(self.machine->CellAt(row - 1, col - 1)));
        }
      }
    }
    return key;
  };
  machine_.SetKeySource(source);
  demo::RunDemo();
  EXPECT_EQ(typing.atEnter, line.substr(95) + std::string(80, ' '));
  EXPECT_FALSE(WindowsHold('Z'));
  ExpectPromptAndBlankInputRows();
  EXPECT_EQ(Rows(25, 25).substr(0, 81), std::string(80, ' ') + "\n");
  for (int col = 1; col <= 80; ++col) EXPECT_EQ(Cell(25, col), MakeCell(' ', 0x07)) << col;
  const std::string shown = Rows(1, 21);
  EXPECT_EQ(shown, WindowsShowing({line, "short"}));
}

}  // namespace
}  // namespace popwin
