// The window number of the output operations: a literal or a constant
// selects a window as a variable does, and only a variable is given back the
// level selected.
#include <gtest/gtest.h>

#include <cstdint>

#include "popwin/inspect.hpp"
#include "popwin/window.hpp"
#include "tests/window/window_support.hpp"

namespace popwin {
namespace {

using testing::At;
using testing::Chars;
using testing::ContentsOf;
using testing::Open;
using testing::TakeScreen;

// Whether each output operation takes a `win` of this type, through the
// current session and through a session handed to it. A variable of any
// type but std::int16_t must not compile: the level selected could not be
// written back to it, and before, an int went through the constant's form
// and silently lost it.
template <class Win>
concept PrintTakes = requires(Win& win) {
  WindowPrint(win, 0, "x", 0);
};
template <class Win>
concept PutTextTakes = requires(Win& win) {
  WindowPutText(win, 0, "x");
};
template <class Win>
concept NewLineTakes = requires(Win& win) {
  WindowNewLine(win);
};
template <class Win>
concept PrintInTakes = requires(Win& win, Session& s) {
  WindowPrint(s, win, 0, "x", 0);
};
template <class Win>
concept PutTextInTakes = requires(Win& win, Session& s) {
  WindowPutText(s, win, 0, "x");
};
template <class Win>
concept NewLineInTakes = requires(Win& win, Session& s) {
  WindowNewLine(s, win);
};
template <class Win>
constexpr bool kEveryOneTakes = PrintTakes<Win>&& PutTextTakes<Win>&& NewLineTakes<Win>&&
    PrintInTakes<Win>&& PutTextInTakes<Win>&& NewLineInTakes<Win>;
template <class Win>
constexpr bool kNoneTakes = !PrintTakes<Win> && !PutTextTakes<Win> && !NewLineTakes<Win> &&
                            !PrintInTakes<Win> && !PutTextInTakes<Win> && !NewLineInTakes<Win>;
static_assert(kEveryOneTakes<std::int16_t>, "the variable that gets the level back");
static_assert(kEveryOneTakes<const std::int16_t> && kEveryOneTakes<const int>,
              "constants, as literals");
static_assert(kNoneTakes<int> && kNoneTakes<long> && kNoneTakes<std::uint16_t> &&
                  kNoneTakes<std::int8_t>,
              "a variable that could not get the level back");

class WindowNumberTest : public testing::WindowTest {
 protected:
  // Both sessions as the case starts: the table set up and `open` windows.
  void StartBoth(int open) {
    for (Session* session : {&session_, &viaVariable_}) {
      const ScopedSession current(*session);
      StartOver();
      for (int level = 0; level < open; ++level) Open(testing::kDemoWindows[level]);
    }
  }

  Session viaVariable_;
};

TEST_F(WindowNumberTest, LiteralsWriteAsVariablesDo) {
  StartBoth(2);
  WindowPrint(1, 14, "x", 0);
  WindowPutText(1, 0, "x");
  WindowNewLine(1);
  {
    const ScopedSession current(viaVariable_);
    std::int16_t win = 1;
    WindowPrint(win, 14, "x", 0);
    WindowPutText(win, 0, "x");
    WindowNewLine(win);
  }
  const auto screen = TakeScreen(machine_);
  EXPECT_EQ(Chars(screen, 3, 3, 1), "x");
  EXPECT_EQ(At(screen, 3, 3), MakeCell('x', 0x2E));
  EXPECT_EQ(Chars(screen, 4, 3, 1), "x");
  EXPECT_EQ(Table().winCursorRow[1], 3);
  EXPECT_EQ(ContentsOf(session_), ContentsOf(viaVariable_));
}

TEST_F(WindowNumberTest, OnlyAVariableGetsTheSelectedWindowBack) {
  struct Selection {
    int open;
    std::int16_t win, selected;
  };
  for (const Selection& c :
       {Selection{2, 1, 1}, Selection{2, 2, 2}, Selection{2, 0, 2}, Selection{2, -1, 2},
        Selection{2, 3, 2}, Selection{2, 32767, 2}, Selection{0, 1, 0}}) {
    SCOPED_TRACE(::testing::Message() << c.open << " open, win " << c.win);
    StartBoth(c.open);
    const auto before = TakeScreen(machine_);
    const std::int16_t win = c.win;
    WindowPrint(win, 14, "ab cd", 1);
    WindowPutText(win, 0, "e");
    WindowNewLine(win);
    WindowPrint(win, 0, "f", 0);
    EXPECT_EQ(win, c.win);
    EXPECT_EQ(TakeScreen(machine_) != before, c.open > 0);

    const ScopedSession current(viaVariable_);
    std::int16_t printWin = c.win, putWin = c.win, newLineWin = c.win, lastWin = c.win;
    WindowPrint(printWin, 14, "ab cd", 1);
    WindowPutText(putWin, 0, "e");
    WindowNewLine(newLineWin);
    WindowPrint(lastWin, 0, "f", 0);
    for (const std::int16_t given : {printWin, putWin, newLineWin, lastWin}) {
      EXPECT_EQ(given, c.selected);
    }
    EXPECT_EQ(ContentsOf(session_), ContentsOf(viaVariable_));
  }
}

}  // namespace
}  // namespace popwin
