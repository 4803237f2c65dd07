/*
 * Turns the emulated screen and a session's state into plain values that tests can compare and
 * print. TakeScreen copies the cells into one list, in which the other functions find a 1-based
 * position with a stride of emu::kMaxColumns, so the machine must be that wide. ChangedCells and
 * CellsOf list positions in the same order, which lets one be checked against the other.
 */
#include "tests/window/window_support.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

#include "popwin/inspect.hpp"
#include "popwin/window.hpp"

namespace popwin::testing {

WindowTest::WindowTest() { InitWindowTable(); }

void WindowTest::StartOver() {
  ResetSession();
  InitWindowTable();
}

void Open(const WindowArgs& window) {
  OpenWindow(window.row, window.col, window.height, window.width, window.attr, window.frameStyle,
             window.shadowMode, window.explode);
}

Box BoxOf(const WindowArgs& window) {
  return Box{window.row, window.col, window.height, window.width};
}

std::ostream& operator<<(std::ostream& out, const Pos& pos) {
  return out << "(" << pos.row << "," << pos.col << ")";
}

std::ostream& operator<<(std::ostream& out, const Box& box) {
  return out << "(" << box.row << "," << box.col << "," << box.height << "," << box.width << ")";
}

Screenshot TakeScreen(const emu::Machine& machine) {
  Screenshot screen;
  for (int row = 0; row < machine.Rows(); ++row) {
    for (int col = 0; col < machine.Columns(); ++col) screen.push_back(machine.CellAt(row, col));
  }
  return screen;
}

ScreenCell At(const Screenshot& screen, int row, int col) {
  // Row 2, column 3 is index 1 x 80 + 2 = 82. An index outside the list throws std::out_of_range,
  // but a column past the end of a row reads on into the next one: row 1, column 81 is row 2,
  // column 1.
  return screen.at(static_cast<std::size_t>((row - 1) * emu::kMaxColumns + (col - 1)));
}

std::vector<Pos> ChangedCells(const Screenshot& before, const Screenshot& after) {
  std::vector<Pos> changed;
  for (std::size_t i = 0; i < before.size() && i < after.size(); ++i) {
    if (before[i] != after[i]) {
      // The inverse of At's index: 82 gives row 82 / 80 + 1 = 2 and column 82 % 80 + 1 = 3.
      changed.push_back(Pos{static_cast<int>(i) / emu::kMaxColumns + 1,
                            static_cast<int>(i) % emu::kMaxColumns + 1});
    }
  }
  return changed;
}

void ExpectChangesWithin(const Screenshot& before, const Screenshot& after, const Box& box) {
  for (const Pos& pos : ChangedCells(before, after)) {
    EXPECT_TRUE(pos.row >= box.row && pos.row < box.row + box.height && pos.col >= box.col &&
                pos.col < box.col + box.width)
        << pos << " changed, outside " << box;
  }
}

// CellsOf clips the box to the screen, so the unchecked indexes hold as long as both screenshots
// are full ones.
Screenshot Overlay(const Screenshot& base, const Screenshot& inside, const Box& box) {
  Screenshot overlaid = base;
  for (const Pos& pos : CellsOf({box})) {
    const auto index = static_cast<std::size_t>((pos.row - 1) * emu::kMaxColumns + (pos.col - 1));
    overlaid[index] = inside[index];
  }
  return overlaid;
}

std::vector<Pos> CellsOf(std::initializer_list<Box> boxes) {
  // The set drops cells that overlapping boxes share and sorts by row, then column, the order of
  // the fields of Pos.
  std::set<Pos> cells;
  for (const Box& box : boxes) {
    for (int row = box.row; row < box.row + box.height; ++row) {
      for (int col = box.col; col < box.col + box.width; ++col) {
        if (row >= 1 && row <= emu::kScreenRows && col >= 1 && col <= emu::kMaxColumns) {
          cells.insert(Pos{row, col});
        }
      }
    }
  }
  return {cells.begin(), cells.end()};
}

std::string Chars(const Screenshot& screen, int row, int col, int count) {
  std::string chars;
  // The cast keeps the byte, so a code above 127 matches an escape such as \xC4 in a test's
  // literal.
  for (int k = 0; k < count; ++k)
    chars.push_back(static_cast<char>(CellCode(At(screen, row, col + k))));
  return chars;
}

void ExpectStop(const RunErrorThrown& error, ErrorCode code, std::string_view file) {
  EXPECT_EQ(static_cast<int>(error.code), static_cast<int>(code));
  // Only the end of the path is compared, as the part before it depends on where the source tree
  // lies.
  EXPECT_TRUE(std::string_view(error.at.file).ends_with(file))
      << error.at.file << " is not " << file;
}

void FillRandomScreen(emu::Machine& machine, std::uint32_t seed) {
  // std::mt19937 gives the same sequence for a seed on each platform. The low 16 bits of a draw
  // fill a whole cell, so colours vary as well as characters.
  std::mt19937 random(seed);
  for (int row = 0; row < machine.Rows(); ++row) {
    for (int col = 0; col < machine.Columns(); ++col) {
      machine.SetCellAt(row, col, static_cast<std::uint16_t>(random() & 0xFFFFu));
    }
  }
}

namespace {

SessionContents ContentsOf(const Display& display, const WindowTable& table,
                           const FrameChars& frame) {
  SessionContents contents{TakeScreen(display.machine),
                           display.machine.Mode(),
                           display.consoleCursorCell,
                           {table.maxWindows, table.saveBufferSize, table.windowCount},
                           {}};
  // Level 0 and the levels above windowCount are included, so values left there must match too for
  // two sessions to be equal.
  for (int level = 0; level <= kMaxWindows; ++level) {
    for (const LevelArray* field :
         {&table.winRow, &table.winHeight, &table.winCol, &table.winWidth, &table.winAttr,
          &table.winFrame, &table.winShadow, &table.winSaveOffset, &table.winCursorRow,
          &table.winCursorCol}) {
      contents.table.push_back((*field)[level]);
    }
  }
  for (const ScreenCell cell : table.screenSave.All()) contents.table.push_back(cell);
  for (const Text text : {frame.frameTopLeft, frame.frameTopEdge, frame.frameTopRight,
                          frame.frameLeftEdge, frame.frameRightEdge, frame.frameBottomLeft,
                          frame.frameBottomEdge, frame.frameBottomRight}) {
    contents.frame.emplace_back(text);
  }
  return contents;
}

}  // namespace

SessionContents ContentsOf(const Session& session) {
  return ContentsOf(session.display, session.windows.table, session.windows.frame);
}

SessionContents CurrentContents() { return ContentsOf(CurrentDisplay(), Table(), Frame()); }

BiosLog::BiosLog(emu::Machine& machine) : machine_(machine) {
  // The machine is handed a pointer to this object, and the destructor uses the machine again, so
  // the machine must outlive the log. The destructor clears the observer and puts no earlier one
  // back.
  machine_.SetBiosObserver(&BiosLog::Observe, this);
}

BiosLog::~BiosLog() { machine_.SetBiosObserver(nullptr, nullptr); }

void BiosLog::Observe(void* context, const emu::Registers& registers) {
  auto* self = static_cast<BiosLog*>(context);
  // Registers and screen are stored as copies, so what later calls do cannot alter an entry.
  self->calls_.push_back(Call{registers, TakeScreen(self->machine_)});
}

int BiosLog::GetModeCalls() const {
  return static_cast<int>(std::count_if(calls_.begin(), calls_.end(), [](const Call& call) {
    // The high byte of AX selects the BIOS video function.
    return emu::High(call.registers.ax) == emu::kBiosGetMode;
  }));
}

std::vector<emu::Registers> BiosLog::Scrolls() const {
  std::vector<emu::Registers> scrolls;
  for (const Call& call : calls_) {
    if (emu::High(call.registers.ax) == emu::kBiosScrollUp) scrolls.push_back(call.registers);
  }
  return scrolls;
}

}  // namespace popwin::testing
