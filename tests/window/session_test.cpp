#include "popwin/window/session.hpp"
#include "popwin/inspect.hpp"

#include <gtest/gtest.h>

#include "popwin/screen.hpp"
#include "popwin/window.hpp"
#include "tests/window/window_support.hpp"

namespace popwin {
namespace {

using testing::ContentsOf;
using testing::Open;
using testing::SessionContents;
using testing::TakeScreen;

// The fixture's session is current; `other` is a second one beside it.
class SessionTest : public testing::WindowTest {
 protected:
  static SessionContents Fresh() {
    static const Session fresh;
    return ContentsOf(fresh);
  }

  Session other_;
};

// Each side draws windows, writes on the console and sets the frame
// characters; the other side's screen, table and cursor must not move, and
// windows opened over one session's screen come off it as they went on.
TEST_F(SessionTest, WhatOneSessionDrawsTheOtherNeverSees) {
  ConsolePrint("first session");
  const auto consoleOnly = TakeScreen(machine_);
  Open({.row = 3,
        .col = 5,
        .height = 8,
        .width = 30,
        .attr = 0x1F,
        .frameStyle = FrameDouble,
        .shadowMode = ShadowLowerRight});
  TitleWindow(TitleTopCenter, " one ");
  WindowPrint(1, 0, "written in the first session", 0);
  ConsoleLocate(20, 10);
  EXPECT_EQ(ContentsOf(other_), Fresh());
  const SessionContents first = ContentsOf(session_);

  {
    const ScopedSession inOther(other_);
    // Through the current-session calls too, the second session starts as
    // every session does.
    EXPECT_EQ(Table().windowCount, 0);
    EXPECT_EQ(Frame().frameTopLeft, "");
    EXPECT_EQ(CurrentMachine().Mode(), emu::kMode80Color);
    EXPECT_EQ(ConsoleCursor().row, 1);
    EXPECT_EQ(ConsoleCursor().col, 1);

    CurrentMachine().SetMode(emu::kMode80Mono);
    InitWindowTable();
    Open({.row = 2, .col = 2, .height = 12, .width = 40, .attr = 0x70, .frameStyle = FrameStars});
    Open({.row = 5,
          .col = 20,
          .height = 6,
          .width = 20,
          .attr = 0x07,
          .frameStyle = FrameSingle,
          .shadowMode = ShadowLowerLeft});
    WindowPrint(2, 0, "written in the second session", 0);
    ConsolePrint("second session");
    EXPECT_EQ(ContentsOf(session_), first);
  }

  EXPECT_EQ(ContentsOf(session_), first);
  const SessionContents second = ContentsOf(other_);
  EXPECT_NE(second, Fresh());
  EXPECT_EQ(second.mode, emu::kMode80Mono);
  EXPECT_NE(second.frame, first.frame);
  // The first window's save area was never written by the second session.
  RemoveWindow();
  EXPECT_EQ(TakeScreen(machine_), consoleOnly);
  EXPECT_EQ(ContentsOf(other_), second);

  const ScopedSession inOther(other_);
  EXPECT_EQ(Table().windowCount, 2);
  RemoveWindow();
  RemoveWindow();
  EXPECT_EQ(Table().windowCount, 0);
}

// The same calls, once through the forms handed a session while another is
// current and once through the current-session forms, leave the same
// session behind, and the current one untouched.
TEST_F(SessionTest, ExplicitFormsActOnTheSessionTheyAreGivenAlone) {
  ConsolePrint("the current session");
  const SessionContents current = ContentsOf(session_);
  Session viaCurrent;
  const auto drawn = [](Session& s) {
    InitWindowTable(s);
    OpenWindow(s, 2, 4, 10, 40, 0x1F, FrameDouble, ShadowLowerRight, Explode);
    TitleWindow(s, TitleTopCenter, " given ");
    std::int16_t win = 1;
    WindowPrint(s, win, 14, "words that wrap round inside the window more than once", 0);
    OpenWindow(s, 6, 30, 8, 30, 0x4E, FrameSingle, ShadowLowerLeft, DrawAtOnce);
    HideWindow(s, 1);
    WindowPrint(s, 1, 0, "into the hidden face", 0);
    MoveWindow(s, 2, 12, 40);
    ShowWindow(s, 1);
    RaiseWindow(s, 1);
    PutText(s.display, 25, 1, "a primitive", 0x70);
    ConsoleLocate(s.display, 24, 1);
    ConsolePrint(s.display, "and the console");
  };
  drawn(other_);
  EXPECT_EQ(ContentsOf(session_), current);
  {
    const ScopedSession use(viaCurrent);
    InitWindowTable();
    OpenWindow(2, 4, 10, 40, 0x1F, FrameDouble, ShadowLowerRight, Explode);
    TitleWindow(TitleTopCenter, " given ");
    std::int16_t win = 1;
    WindowPrint(win, 14, "words that wrap round inside the window more than once", 0);
    OpenWindow(6, 30, 8, 30, 0x4E, FrameSingle, ShadowLowerLeft, DrawAtOnce);
    HideWindow(1);
    WindowPrint(1, 0, "into the hidden face", 0);
    MoveWindow(2, 12, 40);
    ShowWindow(1);
    RaiseWindow(1);
    PutText(25, 1, "a primitive", 0x70);
    ConsoleLocate(24, 1);
    ConsolePrint("and the console");
  }
  EXPECT_EQ(ContentsOf(other_), ContentsOf(viaCurrent));
  EXPECT_NE(ContentsOf(other_), Fresh());
  EXPECT_EQ(ContentsOf(session_), current);
}

TEST_F(SessionTest, ScopedSessionsNestAndResetStartsOnlyTheCurrentOneAfresh) {
  DrawFrame(1, 1, 5, 10, 0x1E, FrameDouble);
  const SessionContents first = ContentsOf(session_);
  Session third;
  {
    const ScopedSession inOther(other_);
    PutText(1, 1, "second", 0x2F);
    const SessionContents second = ContentsOf(other_);
    {
      const ScopedSession inThird(third);
      EXPECT_EQ(&CurrentDisplay(), &third.display);
      DrawFrame(10, 10, 5, 10, 0x4F, FrameHashes);
      ConsoleLocate(12, 12);
      ResetSession();
      EXPECT_EQ(ContentsOf(third), Fresh());
    }
    EXPECT_EQ(&CurrentDisplay(), &other_.display);
    EXPECT_EQ(ContentsOf(other_), second);
    ResetSession();
    EXPECT_EQ(ContentsOf(other_), Fresh());
  }
  EXPECT_EQ(&CurrentDisplay(), &session_.display);
  EXPECT_EQ(&Table(), &session_.windows.table);
  EXPECT_EQ(ContentsOf(session_), first);
}

}  // namespace
}  // namespace popwin
