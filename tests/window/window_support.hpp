// What the window tests share: a fixture with the table set up, the screen as
// a list of cells, the cells in which two screens differ, all that a session
// holds as values, and a log of the BIOS video calls an operation makes, each
// with the screen at that call.
#pragma once

#include <compare>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "popwin/common/error.hpp"
#include "popwin/common/text.hpp"
#include "popwin/emu/machine.hpp"
#include "tests/support/fixture.hpp"

namespace popwin::testing {

// A fresh machine and console, and the window table set up as a program sets
// it up at its start.
class WindowTest : public FreshWindows {
 protected:
  WindowTest();
  // The session afresh and its table set up, for the next row of a table
  // of cases.
  static void StartOver();
};

struct Pos {
  int row;  // 1-based
  int col;
  auto operator<=>(const Pos&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Pos& pos);

// A rectangle: top row, left column, height and width.
struct Box {
  int row, col, height, width;
  auto operator<=>(const Box&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Box& box);

// The arguments of one OpenWindow call, the usual ones defaulted.
struct WindowArgs {
  std::int16_t row, col, height, width;
  std::int16_t attr = 0x1E;
  std::int16_t frameStyle = 1;
  std::int16_t shadowMode = 0;
  std::int16_t explode = 0;
};
void Open(const WindowArgs& window);
[[nodiscard]] Box BoxOf(const WindowArgs& window);

// The demonstration's four windows, bottom first.
inline constexpr WindowArgs kDemoWindows[] = {
    {.row = 2, .col = 2, .height = 5, .width = 20, .attr = 0x20, .frameStyle = 1},
    {.row = 3, .col = 25, .height = 10, .width = 30, .attr = 0x30, .frameStyle = 2},
    {.row = 8, .col = 60, .height = 14, .width = 12, .attr = 0x40, .frameStyle = 3},
    {.row = 17, .col = 2, .height = 4, .width = 57, .attr = 0x50, .frameStyle = 4},
};

// The visible screen, row by row from the top-left cell.
using Screenshot = std::vector<ScreenCell>;

[[nodiscard]] Screenshot TakeScreen(const emu::Machine& machine);
[[nodiscard]] ScreenCell At(const Screenshot& screen, int row, int col);

// The positions whose cells differ, in reading order.
[[nodiscard]] std::vector<Pos> ChangedCells(const Screenshot& before, const Screenshot& after);

// Fails for each cell outside `box` in which the screens differ.
void ExpectChangesWithin(const Screenshot& before, const Screenshot& after, const Box& box);

// `base` with the cells of `box` taken from `inside`.
[[nodiscard]] Screenshot Overlay(const Screenshot& base, const Screenshot& inside, const Box& box);

// The positions of the rectangles that lie on the 80 x 25 screen, each once,
// in reading order.
[[nodiscard]] std::vector<Pos> CellsOf(std::initializer_list<Box> boxes);

// The characters of `count` cells from (row, col) on, as a string.
[[nodiscard]] std::string Chars(const Screenshot& screen, int row, int col, int count);

// Checks that a stop carries `code` and names a line of the file whose path
// ends in `file`.
void ExpectStop(const RunErrorThrown& error, ErrorCode code, std::string_view file);

// Every screen cell filled from a fixed-seed generator: no two runs differ,
// and hardly any two neighbouring cells are alike.
void FillRandomScreen(emu::Machine& machine, std::uint32_t seed);

// Everything a session holds, as values to compare: the screen and mode, the
// console's cursor, every field of the window table and its save buffer, and
// the frame characters.
struct SessionContents {
  Screenshot screen;
  std::uint8_t mode;
  int consoleCursorCell;
  std::vector<int> table;
  std::vector<std::string> frame;
  bool operator==(const SessionContents&) const = default;
};
[[nodiscard]] SessionContents ContentsOf(const Session& session);
[[nodiscard]] SessionContents CurrentContents();

// Installs itself as the machine's BIOS observer for its lifetime.
class BiosLog {
 public:
  struct Call {
    emu::Registers registers;
    Screenshot screen;  // before the call did anything
  };

  explicit BiosLog(emu::Machine& machine);
  ~BiosLog();
  BiosLog(const BiosLog&) = delete;
  BiosLog& operator=(const BiosLog&) = delete;

  [[nodiscard]] const std::vector<Call>& Calls() const { return calls_; }
  [[nodiscard]] int GetModeCalls() const;
  [[nodiscard]] std::vector<emu::Registers> Scrolls() const;

 private:
  static void Observe(void* context, const emu::Registers& registers);

  emu::Machine& machine_;
  std::vector<Call> calls_;
};

}  // namespace popwin::testing
