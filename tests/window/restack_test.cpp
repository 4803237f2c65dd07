// The edges of raising, lowering, moving, hiding and showing windows, each
// against the same windows built by the Parts' own operations in a second
// session where there is an equivalent.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "popwin/common/error.hpp"
#include "popwin/inspect.hpp"
#include "popwin/screen/console.hpp"
#include "popwin/screen/rect.hpp"
#include "popwin/screen/text.hpp"
#include "popwin/window.hpp"
#include "tests/window/window_support.hpp"

namespace popwin {
namespace {

using testing::ExpectRunError;
using testing::Open;
using testing::Pos;
using testing::Screenshot;
using testing::TakeScreen;
using testing::WindowArgs;

using RestackTest = testing::WindowTest;
using namespace std::string_view_literals;

constexpr WindowArgs kLeft{
    .row = 3, .col = 5, .height = 8, .width = 30, .attr = 0x1E, .frameStyle = 1, .shadowMode = 2};
constexpr WindowArgs kRight{
    .row = 6, .col = 20, .height = 10, .width = 36, .attr = 0x4F, .frameStyle = 2, .shadowMode = 1};
constexpr WindowArgs kSmall{
    .row = 9, .col = 30, .height = 5, .width = 14, .attr = 0x2A, .frameStyle = 4};

void WriteLeft() {
  TitleWindow(TitleTopCenter, " left ");
  WindowPrint(0, 0, "the left window, under the right one at first", 0);
}

void WriteRight() {
  TitleWindow(TitleBottomLeft, " right ");
  WindowPrint(0, 14, "the right window over it", 0);
}

// Everything a session holds that the operations could change.
struct Contents {
  Screenshot screen;
  std::vector<int> table;
  int consoleCursorCell;
  bool operator==(const Contents&) const = default;
};

Contents ContentsNow() {
  Contents contents{TakeScreen(CurrentMachine()), {}, CurrentDisplay().consoleCursorCell};
  const WindowTable& table = Table();
  contents.table.push_back(table.windowCount);
  for (int level = 0; level <= kMaxWindows; ++level) {
    for (const LevelArray* field :
         {&table.winRow, &table.winHeight, &table.winCol, &table.winWidth, &table.winAttr,
          &table.winFrame, &table.winShadow, &table.winSaveOffset, &table.winCursorRow,
          &table.winCursorCol}) {
      contents.table.push_back((*field)[level]);
    }
  }
  for (const ScreenCell cell : table.screenSave.All()) contents.table.push_back(cell);
  return contents;
}

// The screen the Parts' own operations leave in a session of their own,
// started from the same screen as the fixture's.
Screenshot ScreenOf(const Screenshot& start, const std::function<void()>& calls) {
  const auto other = std::make_unique<Session>();
  const ScopedSession use(*other);
  for (int index = 0; index < static_cast<int>(start.size()); ++index) {
    other->display.machine.SetCellAt(index / emu::kMaxColumns, index % emu::kMaxColumns,
                                     start[static_cast<std::size_t>(index)]);
  }
  InitWindowTable();
  calls();
  return TakeScreen(other->display.machine);
}

TEST_F(RestackTest, RaisingAndLoweringGiveTheScreenOfOpeningInTheNewOrder) {
  PaintPattern();
  const Screenshot start = TakeScreen(machine_);
  Open(kLeft);
  WriteLeft();
  Open(kRight);
  WriteRight();
  Open(kSmall);
  WindowPrint(0, 0, "small", 0);

  RaiseWindow(1);
  EXPECT_EQ(TakeScreen(machine_), ScreenOf(start, [] {
              Open(kRight);
              WriteRight();
              Open(kSmall);
              WindowPrint(0, 0, "small", 0);
              Open(kLeft);
              WriteLeft();
            }));
  EXPECT_EQ(Table().winRow[3], kLeft.row);
  EXPECT_EQ(Table().winRow[1], kRight.row);

  LowerWindow(3);
  EXPECT_EQ(TakeScreen(machine_), ScreenOf(start, [] {
              Open(kLeft);
              WriteLeft();
              Open(kRight);
              WriteRight();
              Open(kSmall);
              WindowPrint(0, 0, "small", 0);
            }));
  for (int removed = 0; removed < 3; ++removed) RemoveWindow();
  EXPECT_EQ(TakeScreen(machine_), start);
}

// Windows of one size keep every level's save offset in any order, while
// their save areas go with them.
TEST_F(RestackTest, WindowsOfOneSizeTakeTheirSaveAreasWithThem) {
  PaintPattern();
  const Screenshot start = TakeScreen(machine_);
  const auto openFrom = [](int first, int last) {
    for (int k = first; k <= last; ++k) {
      Open(WindowArgs{.row = static_cast<std::int16_t>(2 + k),
                      .col = static_cast<std::int16_t>(3 + 6 * k),
                      .height = 10,
                      .width = 20,
                      .attr = static_cast<std::int16_t>(0x1F + 0x10 * (k % 4))});
      WindowPrint(0, 0, "text of window " + std::to_string(k), 0);
    }
  };
  openFrom(0, 9);
  RaiseWindow(1);
  EXPECT_EQ(TakeScreen(machine_), ScreenOf(start, [&] {
              openFrom(1, 9);
              openFrom(0, 0);
            }));
  LowerWindow(10);
  EXPECT_EQ(TakeScreen(machine_), ScreenOf(start, [&] { openFrom(0, 9); }));
  for (int removed = 0; removed < 10; ++removed) RemoveWindow();
  EXPECT_EQ(TakeScreen(machine_), start);
}

TEST_F(RestackTest, RequestsThatHoldAlreadyChangeNothing) {
  struct Case {
    const char* what;
    std::function<void()> call;
  };
  const std::vector<Case> cases = {
      {"raise the top", [] { RaiseWindow(3); }},
      {"lower the bottom", [] { LowerWindow(1); }},
      {"show a shown window", [] { ShowWindow(2); }},
      {"hide a hidden window", [] { HideWindow(1); }},
      {"move a window to where it is", [] { MoveWindow(2, kRight.row, kRight.col); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StartOver();
    PaintPattern();
    Open(kLeft);
    WriteLeft();
    Open(kRight);
    WriteRight();
    Open(kSmall);
    HideWindow(1);
    const Contents before = ContentsNow();
    c.call();
    EXPECT_EQ(ContentsNow(), before);
  }
}

TEST_F(RestackTest, LevelsOutsideTheStackStopWithCode9AndChangeNothing) {
  const std::vector<std::pair<const char*, void (*)(std::int16_t)>> operations = {
      {"RaiseWindow", [](std::int16_t level) { RaiseWindow(level); }},
      {"LowerWindow", [](std::int16_t level) { LowerWindow(level); }},
      {"MoveWindow", [](std::int16_t level) { MoveWindow(level, 2, 2); }},
      {"HideWindow", [](std::int16_t level) { HideWindow(level); }},
      {"ShowWindow", [](std::int16_t level) { ShowWindow(level); }},
  };
  for (const int open : {0, 2}) {
    StartOver();
    PaintPattern();
    if (open == 2) {
      Open(kLeft);
      Open(kRight);
      HideWindow(2);
    }
    const Contents before = ContentsNow();
    for (const auto& operation : operations) {
      const char* const name = operation.first;
      void (*const call)(std::int16_t) = operation.second;
      for (const std::int16_t level :
           {std::int16_t{0}, std::int16_t{-1}, static_cast<std::int16_t>(open + 1),
            std::int16_t{30}, std::int16_t{31}, std::int16_t{32767}}) {
        SCOPED_TRACE(::testing::Message() << name << " " << level << " with " << open << " open");
        const RunErrorThrown error = ExpectRunError([&] { call(level); });
        testing::ExpectStop(error, ErrorCode::SubscriptOutOfRange, ".cpp");
        EXPECT_STREQ(error.at.function, name);
        EXPECT_EQ(ContentsNow(), before);
      }
    }
  }
}

// A window of one cell and two full-screen ones: with the small one on top
// its save area would start at element 8002, as opening the three in that
// order would. Raising it from the bottom, or lowering the full-screen one
// above it from the top, makes that order.
TEST_F(RestackTest, ANewOrderWhoseSaveAreasOverrunTheBufferIsRefusedWithCode9) {
  for (const bool raise : {true, false}) {
    SCOPED_TRACE(raise ? "raise" : "lower");
    StartOver();
    if (raise) OpenWindow(1, 1, 1, 1, 0x70, 0, 0, 0);
    OpenWindow(1, 1, 25, 80, 0x1F, 1, 0, 0);
    if (!raise) OpenWindow(1, 1, 1, 1, 0x70, 0, 0, 0);
    OpenWindow(1, 1, 25, 80, 0x2F, 2, 0, 0);
    const Contents before = ContentsNow();
    const RunErrorThrown error = ExpectRunError([&] {
      if (raise) {
        RaiseWindow(1);
      } else {
        LowerWindow(3);
      }
    });
    testing::ExpectStop(error, ErrorCode::SubscriptOutOfRange, "window/restack.cpp");
    EXPECT_EQ(ContentsNow(), before);
    // The same order opened window by window stops the same way.
    const auto other = std::make_unique<Session>();
    const ScopedSession use(*other);
    InitWindowTable();
    OpenWindow(1, 1, 25, 80, 0x1F, 1, 0, 0);
    OpenWindow(1, 1, 25, 80, 0x2F, 2, 0, 0);
    EXPECT_EQ(static_cast<int>(ExpectRunError([] { OpenWindow(1, 1, 1, 1, 0x70, 0, 0, 0); }).code),
              static_cast<int>(ErrorCode::SubscriptOutOfRange));
  }
}

TEST_F(RestackTest, AMoveWhoseSumsOverflowStopsWithCode6AndChangesNothing) {
  struct Case {
    WindowArgs window;
    std::int16_t row, col;
  };
  for (const Case& c :
       {Case{kLeft, 3, 32767 - 20}, Case{kLeft, 32767 - 3, 5}, Case{kRight, 2, -32767},
        Case{kRight, 32767, 20}, Case{kLeft, 2, 32767 - 29}}) {
    SCOPED_TRACE(::testing::Message() << "to " << c.row << "," << c.col);
    StartOver();
    Open(c.window);
    const Contents before = ContentsNow();
    const RunErrorThrown error = ExpectRunError([&] { MoveWindow(1, c.row, c.col); });
    testing::ExpectStop(error, ErrorCode::Overflow, "window/move.cpp");
    EXPECT_EQ(ContentsNow(), before);
  }
}

TEST_F(RestackTest, AMoveGivesTheScreenOfOpeningThereWithTheSameFace) {
  PaintPattern();
  const Screenshot start = TakeScreen(machine_);
  Open(kLeft);
  WriteLeft();
  Open(kRight);
  WriteRight();
  WindowLocate(3, 4);
  MoveWindow(1, 14, 40);
  EXPECT_EQ(TakeScreen(machine_), ScreenOf(start, [] {
              Open(WindowArgs{.row = 14,
                              .col = 40,
                              .height = kLeft.height,
                              .width = kLeft.width,
                              .attr = kLeft.attr,
                              .frameStyle = kLeft.frameStyle,
                              .shadowMode = kLeft.shadowMode});
              WriteLeft();
              Open(kRight);
              WriteRight();
            }));
  // The cursor went with the window; the console's stayed where it was.
  EXPECT_EQ(Table().winCursorRow[2], 3);
  EXPECT_EQ(Table().winCursorCol[2], 4);
  EXPECT_EQ(ConsoleCursor().row, kRight.row + 3);
}

// Rows that a move put off the bottom of the screen, or columns off its
// left, were never drawn there: coming back they show what OpenWindow draws,
// while the rest of the face is kept, cells of code 0 in attribute 0 too.
TEST_F(RestackTest, FaceCellsThatWereOffTheScreenComeBackAsOpenWindowDrawsThem) {
  struct Case {
    std::int16_t row, col;
    int firstLostRow, lastLostRow;  // window rows, 0 the frame's top
  };
  const WindowArgs window{
      .row = 5, .col = 10, .height = 6, .width = 20, .attr = 0x00, .frameStyle = 3};
  for (const Case& c : {Case{22, 10, 4, 5}, Case{24, 10, 2, 5}, Case{-1, 10, 0, 1}}) {
    SCOPED_TRACE(::testing::Message() << "via " << c.row << "," << c.col);
    StartOver();
    PaintPattern();
    const Screenshot start = TakeScreen(machine_);
    Open(window);
    for (int row = 1; row <= 4; ++row) WindowPrintAt(static_cast<std::int16_t>(row), 1, "ab\0cd"sv);
    MoveWindow(1, c.row, c.col);
    MoveWindow(1, window.row, window.col);
    const Screenshot expected = ScreenOf(start, [&] {
      Open(window);
      for (int row = 1; row <= 4; ++row) {
        if (row < c.firstLostRow || row > c.lastLostRow) {
          WindowPrintAt(static_cast<std::int16_t>(row), 1, "ab\0cd"sv);
        }
      }
    });
    EXPECT_EQ(testing::ChangedCells(expected, TakeScreen(machine_)), std::vector<Pos>{});
  }
}

TEST_F(RestackTest, OutputIntoAHiddenWindowGoesToItsFaceAndShowsWhenShown) {
  PaintPattern();
  const Screenshot start = TakeScreen(machine_);
  Open(kLeft);
  Open(kSmall);
  HideWindow(2);
  const Screenshot hidden = TakeScreen(machine_);
  const int biosCalls = BiosCalls();
  // Enough lines to scroll the interior, a title past the frame, text past
  // the right frame line and off into the screen beyond.
  for (int line = 0; line < 6; ++line) WindowPrint(2, 4, "line " + std::to_string(line), 0);
  TitleWindow(TitleTopLeft, "a title longer than the small window");
  WindowPrintAt(1, 10, "past the frame");
  WindowCenter(2, "mid");
  EXPECT_EQ(TakeScreen(machine_), hidden);
  EXPECT_EQ(BiosCalls(), biosCalls) << "the display saw the output";

  ShowWindow(2);
  std::vector<ScreenCell> screenWithLeft(25 * 80);
  const Screenshot expected = ScreenOf(start, [&] {
    Open(kLeft);
    SaveRect(1, 1, 25, 80, screenWithLeft);
    Open(kSmall);
    // What the same output leaves of the window when it is shown; the cells
    // outside it go back to what the window covers.
    for (int line = 0; line < 6; ++line) WindowPrint(2, 4, "line " + std::to_string(line), 0);
    TitleWindow(TitleTopLeft, "a title longer than the small window");
    WindowPrintAt(1, 10, "past the frame");
    WindowCenter(2, "mid");
    std::vector<ScreenCell> face(static_cast<std::size_t>(kSmall.height * kSmall.width));
    SaveRect(kSmall.row, kSmall.col, kSmall.height, kSmall.width, face);
    RemoveWindow();
    RestoreRect(1, 1, 25, 80, screenWithLeft);
    Open(kSmall);
    RestoreRect(kSmall.row, kSmall.col, kSmall.height, kSmall.width, face);
  });
  EXPECT_EQ(testing::ChangedCells(expected, TakeScreen(machine_)), std::vector<Pos>{});
}

// The lower window's interior runs under the upper one's shadow: what is
// written there shows until the upper window is taken off and put back.
TEST_F(RestackTest, TextUnderAShadowBelongsToNoFace) {
  PaintPattern();
  const Screenshot start = TakeScreen(machine_);
  const WindowArgs lower{.row = 3, .col = 5, .height = 8, .width = 40, .attr = 0x1E};
  const WindowArgs upper{
      .row = 2, .col = 10, .height = 4, .width = 20, .attr = 0x4F, .shadowMode = 2};
  Open(lower);
  Open(upper);
  // Window row 1 is screen row 4: columns 10 to 29 of it lie in the upper
  // window, 30 and 31 under its shadow, the rest in the lower window alone.
  WindowPrint(1, 0, "abcdefghijklmnopqrstuvwxyz01", 1);
  EXPECT_EQ(testing::Chars(TakeScreen(machine_), 4, 30, 2), "yz");
  MoveWindow(2, upper.row, upper.col);
  const Screenshot expected = ScreenOf(start, [&] {
    Open(lower);
    PutText(4, 6, "abcd", lower.attr);
    PutText(4, 32, "01", lower.attr);
    Open(upper);
    PutText(4, 10, "efghijklmnopqrstuvwx", lower.attr);
  });
  EXPECT_EQ(testing::ChangedCells(expected, TakeScreen(machine_)), std::vector<Pos>{});
}

TEST_F(RestackTest, TextOutsideEveryFaceStaysUntilAChangeReachesItWhereAllLieOnTheScreen) {
  const WindowArgs left{.row = 3, .col = 2, .height = 6, .width = 20, .attr = 0x1E};
  const WindowArgs shaded{
      .row = 12, .col = 40, .height = 5, .width = 20, .attr = 0x4F, .shadowMode = 2};
  // Row 17 columns 42 to 61 is the shaded window's shadow below it.
  const auto textOnTheShadow = [&] { return testing::Chars(TakeScreen(machine_), 17, 45, 4); };
  for (const bool allOnTheScreen : {true, false}) {
    SCOPED_TRACE(allOnTheScreen ? "all on the screen" : "one partly off it");
    StartOver();
    Open(left);
    Open(shaded);
    if (!allOnTheScreen) Open({.row = 24, .col = 70, .height = 4, .width = 20});
    PutText(17, 45, "text", 0x07);
    RaiseWindow(1);
    // Cell by cell only the raised window's rectangle is worked out again;
    // taking the windows off and putting them back shades the shadow afresh.
    EXPECT_EQ(textOnTheShadow(), allOnTheScreen ? "text" : "    ");
    // A move of the shaded window reaches it either way.
    MoveWindow(1, shaded.row, static_cast<std::int16_t>(shaded.col + 1));
    EXPECT_EQ(textOnTheShadow(), "    ");
  }
}

TEST_F(RestackTest, HidingThenShowingGivesBackTheSameScreen) {
  PaintPattern();
  Open(kLeft);
  WriteLeft();
  Open(kRight);
  WriteRight();
  Open(kSmall);
  for (const std::int16_t level : {std::int16_t{1}, std::int16_t{2}, std::int16_t{3}}) {
    SCOPED_TRACE(::testing::Message() << "level " << level);
    const Contents before = ContentsNow();
    HideWindow(level);
    ShowWindow(level);
    EXPECT_EQ(ContentsNow(), before);
  }
}

TEST_F(RestackTest, AHiddenWindowIsRemovedWithoutAnyCellPutBack) {
  PaintPattern();
  const Screenshot start = TakeScreen(machine_);
  Open(kLeft);
  WriteLeft();
  const Screenshot withLeft = TakeScreen(machine_);
  Open(kRight);
  HideWindow(2);
  RemoveWindow();
  EXPECT_EQ(TakeScreen(machine_), withLeft);
  EXPECT_EQ(Table().windowCount, 1);
  // The level is free: a window opened there is shown.
  Open(kSmall);
  EXPECT_EQ(TakeScreen(machine_), ScreenOf(start, [] {
              Open(kLeft);
              WriteLeft();
              Open(kSmall);
            }));
  HideWindow(1);
  RemoveWindow();
  RemoveWindow();
  EXPECT_EQ(TakeScreen(machine_), start);
}

TEST_F(RestackTest, AHiddenWindowMovedIsShownAtItsNewPlace) {
  PaintPattern();
  const Screenshot start = TakeScreen(machine_);
  Open(kLeft);
  WriteLeft();
  Open(kRight);
  WriteRight();
  HideWindow(1);
  const Screenshot hidden = TakeScreen(machine_);
  MoveWindow(1, 15, 2);
  EXPECT_EQ(TakeScreen(machine_), hidden);
  ShowWindow(1);
  EXPECT_EQ(TakeScreen(machine_), ScreenOf(start, [] {
              Open(WindowArgs{.row = 15,
                              .col = 2,
                              .height = kLeft.height,
                              .width = kLeft.width,
                              .attr = kLeft.attr,
                              .frameStyle = kLeft.frameStyle,
                              .shadowMode = kLeft.shadowMode});
              WriteLeft();
              Open(kRight);
              WriteRight();
            }));
}

// Both 80-column modes. (In 40 columns a rectangle's rows are 160 bytes
// apart, two screen rows, so a frame is not inside its own rectangle and
// even opening and removing a window does not give the screen back.)
TEST_F(RestackTest, BothEightyColumnModesGiveTheScreenOfOpeningInTheNewOrder) {
  for (const std::uint8_t mode : {emu::kMode80Color, emu::kMode80Mono}) {
    SCOPED_TRACE(::testing::Message() << "mode " << int{mode});
    StartOver();
    machine_.SetMode(mode);
    const Screenshot start = TakeScreen(machine_);
    const WindowArgs a{.row = 2, .col = 3, .height = 6, .width = 16, .attr = 0x1E, .shadowMode = 2};
    const WindowArgs b{.row = 4,
                       .col = 8,
                       .height = 5,
                       .width = 20,
                       .attr = 0x70,
                       .frameStyle = 2,
                       .shadowMode = 1};
    Open(a);
    WindowPrint(0, 0, "first window", 0);
    Open(b);
    WindowPrint(0, 0, "second window", 0);
    RaiseWindow(1);
    MoveWindow(2, 6, 12);
    const auto expected = std::make_unique<Session>();
    {
      const ScopedSession use(*expected);
      expected->display.machine.SetMode(mode);
      InitWindowTable();
      Open(b);
      WindowPrint(0, 0, "second window", 0);
      Open(WindowArgs{.row = 6,
                      .col = 12,
                      .height = a.height,
                      .width = a.width,
                      .attr = a.attr,
                      .shadowMode = a.shadowMode});
      WindowPrint(0, 0, "first window", 0);
    }
    EXPECT_EQ(TakeScreen(machine_), TakeScreen(expected->display.machine));
    RemoveWindow();
    RemoveWindow();
    EXPECT_EQ(TakeScreen(machine_), start);
  }
}

TEST_F(RestackTest, TheFrameCharactersStayAsTheyWere) {
  Open(kLeft);
  Open(WindowArgs{.row = 22, .col = 50, .height = 6, .width = 20, .attr = 0x1F, .frameStyle = 7});
  Open(kRight);
  const FrameChars before = Frame();
  // The window at the bottom runs off the screen: moving it draws the frame
  // for its lost cells.
  MoveWindow(2, 12, 3);
  RaiseWindow(1);
  HideWindow(2);
  ShowWindow(2);
  EXPECT_EQ(Frame().frameTopLeft, before.frameTopLeft);
  EXPECT_EQ(Frame().frameLeftEdge, before.frameLeftEdge);
}

TEST_F(RestackTest, AHiddenWindowInOneSessionLeavesAnotherAlone) {
  Open(kLeft);
  HideWindow(1);
  const auto other = std::make_unique<Session>();
  {
    const ScopedSession use(*other);
    InitWindowTable();
    Open(kLeft);
    WindowPrint(1, 0, "shown here", 0);
  }
  EXPECT_EQ(testing::Chars(TakeScreen(other->display.machine), kLeft.row + 1, kLeft.col + 1, 10),
            "shown here");
  EXPECT_EQ(other->windows.stack.hiddenCount, 0);
  EXPECT_EQ(session_.windows.stack.hiddenCount, 1);
}

// A hidden window removed must leave the count of hidden windows as the
// levels marked hidden say: a count that leaked one a round would overflow
// after 32,768 rounds of open, hide and remove.
TEST_F(RestackTest, RemovingAHiddenWindowKeepsTheHiddenCountTrue) {
  const auto levelsHidden = [&] {
    int hidden = 0;
    for (int level = 1; level <= Table().windowCount; ++level) {
      hidden += session_.windows.stack.winHidden[static_cast<std::int16_t>(level)] != 0;
    }
    return hidden;
  };
  Open(kLeft);
  for (int round = 0; round < 3; ++round) {
    Open(kRight);
    Open(kSmall);
    HideWindow(3);
    HideWindow(2);
    RemoveWindow();
    EXPECT_EQ(session_.windows.stack.hiddenCount, levelsHidden());
    RemoveWindow();
    EXPECT_EQ(session_.windows.stack.hiddenCount, 0);
    EXPECT_EQ(levelsHidden(), 0);
  }
  EXPECT_EQ(Table().windowCount, 1);
}

// A window that reaches the screen's last row or column is still on the
// screen: its stack changes take the cell-by-cell path, with the one mode
// query of each operation as in the middle of the screen, not a reopening of
// the windows.
TEST_F(RestackTest, AWindowAtTheScreensEdgeChangesCellByCell) {
  struct Case {
    const char* what;
    WindowArgs window;
  };
  for (const Case& c :
       {Case{"mid-screen", WindowArgs{.row = 8, .col = 20, .height = 6, .width = 20}},
        Case{"shadow on row 25",
             WindowArgs{.row = 20, .col = 20, .height = 5, .width = 20, .shadowMode = 2}},
        Case{"frame on row 25", WindowArgs{.row = 21, .col = 20, .height = 5, .width = 20}},
        Case{"shadow in column 80",
             WindowArgs{.row = 8, .col = 59, .height = 6, .width = 20, .shadowMode = 2}},
        Case{"frame in column 80", WindowArgs{.row = 8, .col = 61, .height = 6, .width = 20}}}) {
    SCOPED_TRACE(c.what);
    StartOver();
    PaintPattern();
    Open(c.window);
    Open(kLeft);
    int biosCalls = 0;
    machine_.SetBiosObserver(
        [](void* calls, const emu::Registers&) { ++*static_cast<int*>(calls); }, &biosCalls);
    RaiseWindow(1);
    EXPECT_EQ(biosCalls, 2);
    machine_.SetBiosObserver(nullptr, nullptr);
  }
}

// A window reserves two elements a cell and one more: after these four
// (4001, 2001, 1981 and 17 elements) a one-cell window's save area starts at
// element 8000, the buffer's last.
TEST_F(RestackTest, AWindowWhoseSaveAreaStartsAtTheLastElementHidesShowsAndRises) {
  PaintPattern();
  const Screenshot start = TakeScreen(machine_);
  const auto openAll = [] {
    OpenWindow(1, 1, 25, 80, 0x1F, 1, 0, 0);
    OpenWindow(1, 20, 25, 40, 0x2F, 2, 0, 0);
    OpenWindow(2, 30, 22, 45, 0x3F, 3, 0, 0);
    OpenWindow(10, 10, 2, 4, 0x4F, 1, 0, 0);
    OpenWindow(12, 40, 1, 1, 0x70, 0, 0, 0);
  };
  openAll();
  ASSERT_EQ(Table().winSaveOffset[5], 8000);
  const Contents before = ContentsNow();
  HideWindow(5);
  ShowWindow(5);
  EXPECT_EQ(ContentsNow(), before);
  LowerWindow(5);
  RaiseWindow(1);
  EXPECT_EQ(Table().winSaveOffset[5], 8000);
  EXPECT_EQ(TakeScreen(machine_), ScreenOf(start, openAll));
}

// Column 32766 plus the width and the shadow's two columns passes 32767.
TEST_F(RestackTest, AOneColumnWindowWithAWideShadowMovedToColumn32766StopsWithCode6) {
  OpenWindow(5, 10, 4, 1, 0x1E, 0, 2, 0);
  const Contents before = ContentsNow();
  const RunErrorThrown error = ExpectRunError([] { MoveWindow(1, 5, 32766); });
  testing::ExpectStop(error, ErrorCode::Overflow, "window/move.cpp");
  EXPECT_EQ(ContentsNow(), before);
}

}  // namespace
}  // namespace popwin
