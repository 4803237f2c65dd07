// Random stacks of windows, with random raises, lowers, moves, hides and
// shows among writes into them. After every change the session must hold
// what a second session gets from the Parts' own operations alone: the
// windows opened in their new order and places over the first screen, each
// with its face written into it. The faces come from the definition: a
// shown window's face is what its rectangle shows once the windows above it
// are removed; a hidden one's is what it showed when hidden, with what was
// written into it since, as writing into it alone on a screen would leave it.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "popwin/common/error.hpp"
#include "popwin/inspect.hpp"
#include "popwin/window.hpp"
#include "tests/window/window_support.hpp"

namespace popwin {
namespace {

using testing::Screenshot;
using testing::TakeScreen;

constexpr std::uint32_t kSeed = 20250113;
constexpr int kTrials = 250;
constexpr int kStepsPerTrial = 14;
constexpr int kColumns = 80;
constexpr int kScreenCells = 2000;

// The screen cell where the primitives put cell (i, j) of a rectangle whose
// top-left corner is at row, col: rows of a rectangle are 80 cells apart,
// and offsets wrap at 64 KiB; nothing when that cell is off the screen.
std::optional<int> ScreenIndex(int row, int col, int i, int j) {
  const long linear = (long{row} - 1 + i) * kColumns + (long{col} - 1 + j);
  const long wrapped = ((linear % 32768) + 32768) % 32768;
  if (wrapped >= kScreenCells) return std::nullopt;
  return static_cast<int>(wrapped);
}

struct Rect {
  int row, col, height, width;
};

Rect CoveredOf(int row, int col, int height, int width, int shadow) {
  if (shadow == 1) return Rect{row, col - 2, height + 1, width + 2};
  if (shadow == 2) return Rect{row, col, height + 1, width + 2};
  return Rect{row, col, height, width};
}

// The screen cells a rectangle reaches.
std::set<int> IndicesOf(const Rect& rect) {
  std::set<int> cells;
  for (int i = 0; i < rect.height; ++i) {
    for (int j = 0; j < rect.width; ++j) {
      if (const auto index = ScreenIndex(rect.row, rect.col, i, j)) cells.insert(*index);
    }
  }
  return cells;
}

// A face: height x width cells, row by row, and which of them are known
// (lay on the screen when they were read).
struct Face {
  std::vector<ScreenCell> cells;
  std::vector<bool> known;
};

struct ModelWindow {
  std::int16_t row, col, height, width, attr, frame, shadow;
  std::int16_t cursorRow = 1, cursorCol = 1;
  bool hidden = false;
  Face face;  // kept for a hidden window only

  [[nodiscard]] Rect Covered() const { return CoveredOf(row, col, height, width, shadow); }
  [[nodiscard]] Rect Window() const { return Rect{row, col, height, width}; }
  [[nodiscard]] Rect Interior() const { return Rect{row + 1, col + 1, height - 2, width - 2}; }
};

ScreenCell CellOf(const emu::Machine& machine, int index) {
  return machine.CellAt(index / kColumns, index % kColumns);
}

void SetCellOf(emu::Machine& machine, int index, ScreenCell cell) {
  machine.SetCellAt(index / kColumns, index % kColumns, cell);
}

// What OpenWindow draws in every cell of a window of this size, style and
// attribute, drawn where all of it lies on the screen; blanks in the
// attribute for a window too small for a frame.
std::vector<ScreenCell> DrawnFace(const ModelWindow& window) {
  const auto cells = static_cast<std::size_t>(window.height * window.width);
  if (window.height <= 2 || window.width <= 2) {
    return std::vector<ScreenCell>(cells,
                                   MakeCell(' ', static_cast<std::uint8_t>(window.attr & 0xFF)));
  }
  const auto scratch = std::make_unique<Session>();
  const ScopedSession use(*scratch);
  InitWindowTable();
  OpenWindow(1, 1, window.height, window.width, window.attr, window.frame, 0, 0);
  std::vector<ScreenCell> drawn;
  for (int i = 0; i < window.height; ++i) {
    for (int j = 0; j < window.width; ++j) {
      drawn.push_back(scratch->display.machine.CellAt(i, j));
    }
  }
  return drawn;
}

// A face with its unknown cells as OpenWindow draws them.
Face Whole(Face face, const ModelWindow& window) {
  const std::vector<ScreenCell> drawn = DrawnFace(window);
  for (std::size_t k = 0; k < face.cells.size(); ++k) {
    if (!face.known[k]) face.cells[k] = drawn[k];
    face.known[k] = true;
  }
  return face;
}

class World {
 public:
  World(Session& session, std::mt19937& random) : session_(session), random_(random) {}

  int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
  static std::int16_t Narrow(int v) { return static_cast<std::int16_t>(v); }
  [[nodiscard]] int Count() const { return static_cast<int>(windows_.size()); }
  emu::Machine& Machine() { return session_.display.machine; }

  void Start() {
    testing::FillRandomScreen(Machine(), static_cast<std::uint32_t>(random_()));
    base_ = TakeScreen(Machine());
  }

  // A window that lies on the screen with its shadow, small enough that no
  // move can make it overlap itself, and that fits the save buffer.
  bool OpenOne() {
    std::int16_t shadow = Narrow(Pick(0, 3));
    ModelWindow window{};
    window.height = Narrow(Pick(1, Pick(1, 18)));
    window.width = Narrow(Pick(1, Pick(1, 60)));
    // Now and then the size of the window below, so that a new order can
    // leave every level's save offset where it was.
    if (Count() > 0 && Pick(0, 2) == 0) {
      window.height = windows_.back().height;
      window.width = windows_.back().width;
      shadow = windows_.back().shadow;
    }
    const bool shadowed = shadow == 1 || shadow == 2;
    if (shadowed && window.height < 2) window.height = 2;
    const Rect size = CoveredOf(0, 3, window.height, window.width, shadow);
    window.row = Narrow(Pick(1, 25 - size.height + 1));
    window.col = Narrow(Pick(1, 80 - size.width + 1) + (shadow == 1 ? 2 : 0));
    window.attr = Narrow(Pick(0, 255));
    window.frame = Narrow(Pick(-1, 11));
    window.shadow = shadow;
    const int next = Table().winSaveOffset[Table().windowCount + 1];
    if (Count() == 29 || next + size.height * size.width - 1 > kSaveBufferSize) return false;
    OpenWindow(window.row, window.col, window.height, window.width, window.attr, window.frame,
               window.shadow, Narrow(Pick(0, 1)));
    windows_.push_back(window);
    for (int writes = Pick(0, 3); writes > 0; --writes) WriteInto(Count());
    return true;
  }

  // One random step: a write, a change of the stack, or a change refused.
  void Step() {
    const int kind = Pick(0, 9);
    if (kind < 3) {
      WriteInto(Pick(1, Count()));
      return;
    }
    if (kind == 9) {
      RefusedChange();
      return;
    }
    const auto level = Narrow(Pick(1, Count()));
    const std::vector<Face> faces = FacesNow();
    const std::size_t at = static_cast<std::size_t>(level - 1);
    std::vector<Face> after = faces;
    std::string what;
    switch (kind) {
      case 3:
      case 4: {
        std::vector<ModelWindow> order = windows_;
        if (kind == 3) {
          what = "RaiseWindow";
          std::rotate(order.begin() + level - 1, order.begin() + level, order.end());
          std::rotate(after.begin() + level - 1, after.begin() + level, after.end());
        } else {
          what = "LowerWindow";
          std::rotate(order.begin(), order.begin() + level - 1, order.begin() + level);
          std::rotate(after.begin(), after.begin() + level - 1, after.begin() + level);
        }
        if (!FitsTheSaveBuffer(order)) {
          ExpectRefused(kind == 3 ? 0 : 1, level, ErrorCode::SubscriptOutOfRange);
          return;
        }
        if (kind == 3) {
          RaiseWindow(level);
        } else {
          LowerWindow(level);
        }
        windows_ = order;
        break;
      }
      case 5:
      case 6: {
        // Mostly where the covered rectangle stays on the screen, now and
        // then part of it off the screen, or all of it.
        ModelWindow& window = windows_[at];
        const bool near = Pick(0, 3) != 0;
        const std::int16_t row =
            Narrow(near ? Pick(1, 26 - window.Covered().height) : Pick(-window.height - 1, 27));
        const std::int16_t col =
            Narrow(near ? Pick(1, 81 - window.Covered().width) + (window.shadow == 1 ? 2 : 0)
                        : Pick(-window.width - 2, 84));
        what = "MoveWindow to " + std::to_string(row) + "," + std::to_string(col);
        if (!window.hidden) after[at] = Whole(faces[at], window);
        MoveWindow(level, row, col);
        window.row = row;
        window.col = col;
        break;
      }
      case 7:
        what = "HideWindow";
        HideWindow(level);
        if (!windows_[at].hidden) windows_[at].face = Whole(faces[at], windows_[at]);
        windows_[at].hidden = true;
        after[at] = windows_[at].face;
        break;
      default:
        what = "ShowWindow";
        ShowWindow(level);
        windows_[at].hidden = false;
        break;
    }
    Check(after, what + " " + std::to_string(level));
  }

  // Every window removed in turn gives back the first screen.
  void RemoveAllAndCheck() {
    while (Table().windowCount > 0) RemoveWindow();
    windows_.clear();
    EXPECT_EQ(testing::ChangedCells(base_, TakeScreen(Machine())), std::vector<testing::Pos>{});
  }

  [[nodiscard]] int Changes() const { return changes_; }
  [[nodiscard]] int HiddenWrites() const { return hiddenWrites_; }
  [[nodiscard]] int Refusals() const { return refusals_; }

 private:
  // The faces of all windows, bottom first, by their definition: a shown
  // window's from a copy of the session with the windows above it removed.
  std::vector<Face> FacesNow() {
    std::vector<Face> faces(windows_.size());
    const auto copy = std::make_unique<Session>(session_);
    const ScopedSession use(*copy);
    for (int level = Count(); level >= 1; --level) {
      const ModelWindow& window = windows_[static_cast<std::size_t>(level - 1)];
      Face& face = faces[static_cast<std::size_t>(level - 1)];
      if (window.hidden) {
        face = window.face;
      } else {
        for (int i = 0; i < window.height; ++i) {
          for (int j = 0; j < window.width; ++j) {
            const auto index = ScreenIndex(window.row, window.col, i, j);
            face.cells.push_back(index ? CellOf(copy->display.machine, *index) : 0);
            face.known.push_back(index.has_value());
          }
        }
      }
      RemoveWindow();
    }
    return faces;
  }

  // Whether a write into the shown window at `level` lands only on faces:
  // none of its interior may lie under the shadow of a shown window above
  // it, where what is written belongs to no face.
  bool WritesOnlyFaces(int level) {
    const std::set<int> interior =
        IndicesOf(windows_[static_cast<std::size_t>(level - 1)].Interior());
    for (int above = level + 1; above <= Count(); ++above) {
      const ModelWindow& window = windows_[static_cast<std::size_t>(above - 1)];
      if (window.hidden) continue;
      const std::set<int> rect = IndicesOf(window.Window());
      for (const int index : IndicesOf(window.Covered())) {
        if (!rect.contains(index) && interior.contains(index)) return false;
      }
    }
    return true;
  }

  std::string RandomText(int most) {
    std::string text;
    const int length = Pick(0, std::max(0, most));
    while (static_cast<int>(text.size()) < length) {
      if (Pick(0, 2) == 0) {
        text.append(static_cast<std::size_t>(Pick(1, 3)), ' ');
      } else {
        for (int k = Pick(1, 9); k > 0; --k) text.push_back(static_cast<char>(Pick(33, 254)));
      }
    }
    return text.substr(0, static_cast<std::size_t>(length));
  }

  // One write of the operations that address a window, with arguments that
  // keep it inside the window's rectangle.
  void Write(const ModelWindow& window, int level, bool top) {
    const int innerHeight = window.height - 2;
    const int innerWidth = window.width - 2;
    const int choice = top ? Pick(0, 5) : Pick(0, 1);
    if (choice == 0 && innerHeight >= 1 && innerWidth >= 1) {
      WindowPrint(Narrow(level), Narrow(Pick(0, 15)), RandomText(50), Narrow(Pick(0, 1)));
    } else if (choice == 1 && innerHeight >= 1 && innerWidth >= 1) {
      WindowNewLine(Narrow(level));
    } else if (choice == 2) {
      TitleWindow(Narrow(Pick(0, 7)), RandomText(window.width - 4));
    } else if (choice == 3) {
      ClearWindow();
    } else if (choice == 4 && innerHeight >= 1 && innerWidth >= 1) {
      const int col = Pick(1, innerWidth);
      WindowPrintAt(Narrow(Pick(1, innerHeight)), Narrow(col), RandomText(innerWidth - col + 1));
    } else if (choice == 5 && innerHeight >= 1 && innerWidth >= 1) {
      WindowCenter(Narrow(Pick(1, innerHeight)), RandomText(innerWidth));
    }
  }

  // A write into a window, by its level; the top one also by the operations
  // that act on the top window. A hidden window's face must change as
  // writing into the window alone on a screen changes it, and the screen not
  // at all.
  void WriteInto(int level) {
    ModelWindow& window = windows_[static_cast<std::size_t>(level - 1)];
    const bool top = level == Count();
    if (!window.hidden) {
      if (!WritesOnlyFaces(level)) return;
      const std::uint32_t seed = static_cast<std::uint32_t>(random_());
      std::mt19937 saved = random_;
      random_.seed(seed);
      Write(window, level, top);
      random_ = saved;
      window.cursorRow = Table().winCursorRow[level];
      window.cursorCol = Table().winCursorCol[level];
      return;
    }
    ++hiddenWrites_;
    const std::uint32_t seed = static_cast<std::uint32_t>(random_());
    const Screenshot before = TakeScreen(Machine());
    // The same write into the window alone, on a session of its own.
    Face expected = window.face;
    std::int16_t cursorRow = 0;
    std::int16_t cursorCol = 0;
    {
      const auto alone = std::make_unique<Session>();
      const ScopedSession use(*alone);
      InitWindowTable();
      OpenWindow(window.row, window.col, window.height, window.width, window.attr, window.frame, 0,
                 0);
      PutFace(alone->display.machine, window, window.face);
      Table().winCursorRow[1] = window.cursorRow;
      Table().winCursorCol[1] = window.cursorCol;
      std::mt19937 saved = random_;
      random_.seed(seed);
      Write(window, 1, top);
      random_ = saved;
      std::size_t k = 0;
      for (int i = 0; i < window.height; ++i) {
        for (int j = 0; j < window.width; ++j, ++k) {
          if (const auto index = ScreenIndex(window.row, window.col, i, j)) {
            expected.cells[k] = CellOf(alone->display.machine, *index);
          }
        }
      }
      cursorRow = Table().winCursorRow[1];
      cursorCol = Table().winCursorCol[1];
    }
    std::mt19937 saved = random_;
    random_.seed(seed);
    Write(window, level, top);
    random_ = saved;
    EXPECT_EQ(testing::ChangedCells(before, TakeScreen(Machine())), std::vector<testing::Pos>{})
        << "a write into hidden level " << level << " reached the screen";
    EXPECT_EQ(Table().winCursorRow[level], cursorRow);
    EXPECT_EQ(Table().winCursorCol[level], cursorCol);
    window.face = expected;
    window.cursorRow = cursorRow;
    window.cursorCol = cursorCol;
  }

  static void PutFace(emu::Machine& machine, const ModelWindow& window, const Face& face) {
    std::size_t k = 0;
    for (int i = 0; i < window.height; ++i) {
      for (int j = 0; j < window.width; ++j, ++k) {
        const auto index = ScreenIndex(window.row, window.col, i, j);
        if (index && face.known[k]) SetCellOf(machine, *index, face.cells[k]);
      }
    }
  }

  // Whether every save area of the windows opened in this order would lie
  // inside screenSave, as OpenWindow requires.
  static bool FitsTheSaveBuffer(const std::vector<ModelWindow>& order) {
    int offset = 0;
    for (const ModelWindow& window : order) {
      const Rect covered = window.Covered();
      if (offset + covered.height * covered.width - 1 > kSaveBufferSize) return false;
      offset += 2 * covered.height * covered.width + 1;
    }
    return true;
  }

  // A level outside 1 to windowCount stops with code 9 and changes nothing.
  void RefusedChange() {
    const std::vector<std::int16_t> bad = {0, -1, Narrow(Count() + 1), 31, -32768, 32767};
    ExpectRefused(Pick(0, 4), bad[static_cast<std::size_t>(Pick(0, 5))],
                  ErrorCode::SubscriptOutOfRange);
  }

  void ExpectRefused(int op, std::int16_t level, ErrorCode code) {
    ++refusals_;
    const auto before = std::make_unique<Session>(session_);
    const RunErrorThrown error = testing::ExpectRunError([&] {
      switch (op) {
        case 0:
          RaiseWindow(level);
          break;
        case 1:
          LowerWindow(level);
          break;
        case 2:
          MoveWindow(level, 1, 1);
          break;
        case 3:
          HideWindow(level);
          break;
        default:
          ShowWindow(level);
      }
    });
    EXPECT_EQ(static_cast<int>(error.code), static_cast<int>(code));
    EXPECT_EQ(TakeScreen(Machine()), TakeScreen(before->display.machine)) << "level " << level;
    const WindowTable& now = Table();
    const WindowTable& then = before->windows.table;
    EXPECT_EQ(now.windowCount, then.windowCount);
    for (int k = 0; k <= kMaxWindows; ++k) {
      for (const auto field :
           {&WindowTable::winRow, &WindowTable::winCol, &WindowTable::winHeight,
            &WindowTable::winWidth, &WindowTable::winAttr, &WindowTable::winShadow,
            &WindowTable::winSaveOffset, &WindowTable::winCursorRow, &WindowTable::winCursorCol}) {
        EXPECT_EQ((now.*field)[k], (then.*field)[k]) << "level " << k;
      }
    }
    EXPECT_TRUE(std::equal(now.screenSave.All().begin(), now.screenSave.All().end(),
                           then.screenSave.All().begin()));
  }

  // The session against a second one built by the Parts' own operations:
  // the first screen, then each shown window opened at its place, bottom
  // first, with its face written into it.
  void Check(const std::vector<Face>& faces, const std::string& what) {
    SCOPED_TRACE(what);
    ++changes_;
    const auto expected = std::make_unique<Session>();
    std::vector<int> expectedOffset;
    {
      const ScopedSession use(*expected);
      for (int index = 0; index < kScreenCells; ++index) {
        SetCellOf(expected->display.machine, index, base_[static_cast<std::size_t>(index)]);
      }
      InitWindowTable();
      for (std::size_t k = 0; k < windows_.size(); ++k) {
        const ModelWindow& window = windows_[k];
        if (window.hidden) continue;
        expectedOffset.push_back(Table().winSaveOffset[Table().windowCount + 1]);
        OpenWindow(window.row, window.col, window.height, window.width, window.attr, window.frame,
                   window.shadow, 0);
        PutFace(expected->display.machine, window, faces[k]);
      }
    }
    const std::vector<testing::Pos> differing =
        testing::ChangedCells(TakeScreen(expected->display.machine), TakeScreen(Machine()));
    EXPECT_EQ(differing, std::vector<testing::Pos>{});

    // The rows moved with their windows, the save offsets follow the
    // reservation rule in the new order, and each shown window saved what
    // the second session's saved.
    ASSERT_EQ(Table().windowCount, Count());
    int offset = 0;
    std::size_t shownIndex = 0;
    for (int level = 1; level <= Count(); ++level) {
      const ModelWindow& window = windows_[static_cast<std::size_t>(level - 1)];
      SCOPED_TRACE(::testing::Message() << "level " << level);
      EXPECT_EQ(Table().winRow[level], window.row);
      EXPECT_EQ(Table().winCol[level], window.col);
      EXPECT_EQ(Table().winHeight[level], window.height);
      EXPECT_EQ(Table().winWidth[level], window.width);
      EXPECT_EQ(Table().winAttr[level], window.attr);
      EXPECT_EQ(Table().winFrame[level], window.frame);
      EXPECT_EQ(Table().winShadow[level], window.shadow);
      EXPECT_EQ(Table().winCursorRow[level], window.cursorRow);
      EXPECT_EQ(Table().winCursorCol[level], window.cursorCol);
      EXPECT_EQ(Table().winSaveOffset[level], offset);
      const Rect covered = window.Covered();
      const int mine = Table().winSaveOffset[level];
      const int theirs = window.hidden ? 0 : expectedOffset[shownIndex++];
      if (!window.hidden && mine + covered.height * covered.width - 1 <= kSaveBufferSize) {
        int differ = 0;
        for (int i = 0; i < covered.height; ++i) {
          for (int j = 0; j < covered.width; ++j) {
            if (!ScreenIndex(covered.row, covered.col, i, j)) continue;
            const int k = i * covered.width + j;
            if (Table().screenSave[mine + k] != expected->windows.table.screenSave[theirs + k]) {
              ++differ;
            }
          }
        }
        EXPECT_EQ(differ, 0) << "cells of the save area differ";
      }
      offset += 2 * covered.height * covered.width + 1;
    }
    EXPECT_EQ(Table().winSaveOffset[Count() + 1], offset);
  }

  Session& session_;
  std::mt19937& random_;
  Screenshot base_;
  std::vector<ModelWindow> windows_;
  int changes_ = 0;
  int hiddenWrites_ = 0;
  int refusals_ = 0;
};

using RestackPropertyTest = testing::WindowTest;

TEST_F(RestackPropertyTest, EachChangeLeavesWhatTheEquivalentOpeningsLeave) {
  std::mt19937 random(kSeed);
  int changes = 0;
  int hiddenWrites = 0;
  int refusals = 0;
  for (int trial = 0; trial < kTrials; ++trial) {
    SCOPED_TRACE(::testing::Message() << "trial " << trial << " of seed " << kSeed);
    StartOver();
    World world(session_, random);
    world.Start();
    const int wanted = world.Pick(1, world.Pick(2, 14));
    while (world.Count() < wanted && world.OpenOne()) {
    }
    for (int step = 0; step < kStepsPerTrial && !HasFailure(); ++step) world.Step();
    if (HasFailure()) return;
    world.RemoveAllAndCheck();
    changes += world.Changes();
    hiddenWrites += world.HiddenWrites();
    refusals += world.Refusals();
  }
  // The trials reach what they are about.
  EXPECT_GT(changes, 5 * kTrials);
  EXPECT_GT(hiddenWrites, kTrials / 2);
  EXPECT_GT(refusals, kTrials / 4);
}

}  // namespace
}  // namespace popwin
