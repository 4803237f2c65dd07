#include "popwin/emu/machine.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/fixture.hpp"

namespace popwin {
namespace {

using emu::Registers;
using testing::ExpectRunError;

using MachineTest = testing::FreshScreen;

TEST_F(MachineTest, GetModeReportsModeAndColumns) {
  struct Mode {
    std::uint8_t mode;
    std::uint16_t ax;
  };
  for (const Mode& c : {Mode{1, 0x2801}, Mode{3, 0x5003}, Mode{7, 0x5007}}) {
    SCOPED_TRACE(::testing::Message() << "mode " << int{c.mode});
    machine_.SetMode(c.mode);
    Registers registers{.ax = 0x0F00};
    machine_.Int10(registers);
    EXPECT_EQ(registers.ax, c.ax);
  }
}

TEST_F(MachineTest, ModeSetBlanksTheScreenAndRefusesUnknownModes) {
  PaintPattern();
  machine_.SetMode(7);
  for (const std::uint16_t cell : Cells()) ASSERT_EQ(cell, 0x0720);
  EXPECT_EQ(ExpectRunError([&] { machine_.SetMode(2); }).code, ErrorCode::IllegalFunctionCall);
  EXPECT_EQ(machine_.Mode(), 7);
}

TEST_F(MachineTest, ObserverSeesEachCallAsPassedIn) {
  std::vector<Registers> seen;
  machine_.SetBiosObserver(
      [](void* context, const Registers& registers) {
        static_cast<std::vector<Registers>*>(context)->push_back(registers);
      },
      &seen);
  Registers getMode{.ax = 0x0F00};
  Registers other{.ax = 0x0200, .dx = 0x0505};  // not emulated: observed, otherwise ignored
  machine_.Int10(getMode);
  machine_.Int10(other);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].ax, 0x0F00);
  EXPECT_EQ(seen[1].dx, 0x0505);
  EXPECT_EQ(other.ax, 0x0200);
}

// Scroll up by one line; `top..bottom, left..right` is the rectangle that
// must move after clipping, `moves` false when nothing may change.
struct Scroll {
  const char* name;
  std::uint8_t mode, ch, cl, dh, dl;
  bool moves;
  int top, left, bottom, right;  // 0-based, as the registers count
};

TEST_F(MachineTest, ScrollUpMovesExactlyTheRectangleAndBlanksItsLastRow) {
  for (const Scroll& c : {
           Scroll{"inside", 3, 4, 10, 9, 30, true, 4, 10, 9, 30},
           Scroll{"one row", 3, 7, 0, 7, 79, true, 7, 0, 7, 79},
           Scroll{"one cell", 3, 24, 79, 24, 79, true, 24, 79, 24, 79},
           Scroll{"two cells", 3, 4, 10, 9, 11, true, 4, 10, 9, 11},
           Scroll{"four cells", 3, 4, 10, 9, 13, true, 4, 10, 9, 13},
           Scroll{"seven cells", 3, 4, 10, 9, 16, true, 4, 10, 9, 16},
           Scroll{"ten cells", 3, 4, 10, 9, 19, true, 4, 10, 9, 19},
           Scroll{"sixteen cells", 3, 4, 10, 9, 25, true, 4, 10, 9, 25},
           Scroll{"seventeen cells", 3, 4, 10, 9, 26, true, 4, 10, 9, 26},
           Scroll{"whole screen", 3, 0, 0, 24, 79, true, 0, 0, 24, 79},
           Scroll{"clipped below and right", 3, 20, 70, 255, 255, true, 20, 70, 24, 79},
           Scroll{"clipped at 40 columns", 1, 2, 30, 5, 79, true, 2, 30, 5, 39},
           Scroll{"mono", 7, 1, 1, 3, 3, true, 1, 1, 3, 3},
           Scroll{"rows inverted", 3, 9, 10, 4, 30, false, 0, 0, 0, 0},
           Scroll{"columns inverted", 3, 4, 30, 9, 10, false, 0, 0, 0, 0},
           Scroll{"below the screen", 3, 25, 0, 30, 79, false, 0, 0, 0, 0},
           Scroll{"right of the screen", 3, 0, 80, 24, 90, false, 0, 0, 0, 0},
       }) {
    SCOPED_TRACE(c.name);
    machine_.SetMode(c.mode);
    PaintPattern();
    const std::vector<std::uint16_t> before = Cells();
    Registers registers{
        .ax = 0x0601, .bx = 0x1E00, .cx = emu::Word(c.ch, c.cl), .dx = emu::Word(c.dh, c.dl)};
    machine_.Int10(registers);
    const int columns = machine_.Columns();
    std::vector<std::uint16_t> expected = before;
    if (c.moves) {
      for (int row = c.top; row <= c.bottom; ++row) {
        for (int col = c.left; col <= c.right; ++col) {
          expected[static_cast<std::size_t>(row * columns + col)] =
              row < c.bottom ? before[static_cast<std::size_t>((row + 1) * columns + col)]
                             : std::uint16_t{0x1E20};
        }
      }
    }
    EXPECT_EQ(Cells(), expected);
  }
}

TEST_F(MachineTest, MemoryAnswersOnlyOnTheVisibleScreenOfItsSegment) {
  struct Access {
    std::uint8_t mode;
    std::uint16_t segment, offset;
    bool lands;
  };
  for (const Access& c : {
           Access{3, 0xB800, 0, true},
           Access{3, 0xB800, 3999, true},
           Access{3, 0xB800, 4000, false},
           Access{3, 0xB800, 65535, false},
           Access{3, 0xB000, 0, false},
           Access{7, 0xB000, 3999, true},
           Access{7, 0xB800, 0, false},
           Access{1, 0xB800, 1999, true},
           Access{1, 0xB800, 2000, false},
       }) {
    SCOPED_TRACE(::testing::Message()
                 << "mode " << int{c.mode} << " " << std::hex << c.segment << ":" << c.offset);
    machine_.SetMode(c.mode);
    machine_.WriteByte(c.segment, c.offset, 0x5A);
    EXPECT_EQ(machine_.ReadByte(c.segment, c.offset), c.lands ? 0x5A : 0);
    EXPECT_TRUE(machine_.GuardsIntact());
  }
}

// The cell operations the screen layer uses: a cell whose two bytes are not
// both on the visible screen of the adapter's segment is dropped, a run
// stops at the screen's end, and nothing past it is touched.
TEST_F(MachineTest, CellOperationsReachOnlyWholeCellsOnTheScreen) {
  struct Run {
    std::uint8_t mode;
    std::uint16_t segment, offset;
    int count;
    int landed;  // cells of the run that reach the screen
  };
  for (const Run& c : {
           Run{3, 0xB800, 0, 3, 3}, Run{3, 0xB800, 3994, 5, 3},      // cut at the screen's end
           Run{3, 0xB800, 3998, 1, 1},                               // the last cell
           Run{3, 0xB800, 3999, 1, 0},                               // half of it past the end
           Run{3, 0xB800, 4000, 2, 0}, Run{3, 0xB800, 65534, 2, 0},  // no wrap inside a run
           Run{3, 0xB000, 0, 2, 0},                                  // another adapter's segment
           Run{7, 0xB000, 3996, 4, 2},
           Run{1, 0xB800, 1996, 4, 2},  // a 40-column screen ends at 2000
       }) {
    SCOPED_TRACE(::testing::Message()
                 << "mode " << int{c.mode} << " " << std::hex << c.segment << ":" << c.offset);
    machine_.SetMode(c.mode);
    const std::vector<std::uint16_t> written(static_cast<std::size_t>(c.count), 0x1E41);
    machine_.WriteCells(c.segment, c.offset, written);
    std::vector<std::uint16_t> read(static_cast<std::size_t>(c.count), 0xBEEF);
    machine_.ReadCells(c.segment, c.offset, read);
    for (int k = 0; k < c.count; ++k) {
      const auto at = static_cast<std::size_t>(k);
      EXPECT_EQ(read[at], k < c.landed ? 0x1E41 : 0xBEEF) << "cell " << k;
    }
    machine_.FillCells(c.segment, c.offset, static_cast<std::size_t>(c.count), 0x2042);
    machine_.PaintCells(c.segment, c.offset, static_cast<std::size_t>(c.count), 0x4F);
    EXPECT_EQ(machine_.ReadCell(c.segment, c.offset), c.landed > 0 ? 0x4F42 : 0);
    machine_.WriteCell(c.segment, c.offset, 0x7043);
    EXPECT_EQ(machine_.ReadCell(c.segment, c.offset), c.landed > 0 ? 0x7043 : 0);
    EXPECT_TRUE(machine_.GuardsIntact());
  }
}

// A text is spread to its cells in blocks whose last one overlaps the one
// before, by length: each length must give its own characters, in order, in
// the attribute, and leave the cells after it and the text's count alone.
TEST_F(MachineTest, WriteTextGivesEachCellItsCharacterAtEveryLength) {
  std::string text;
  for (int k = 0; k < 2000; ++k) text += static_cast<char>(k * 7 % 251 + 1);
  std::vector<std::size_t> lengths = {80, 2000};
  for (std::size_t n = 1; n <= 40; ++n) lengths.push_back(n);
  for (const int start : {0, 162, 3990}) {
    const auto offset = static_cast<std::uint16_t>(start);
    for (const std::size_t length : lengths) {
      SCOPED_TRACE(::testing::Message() << "offset " << offset << ", " << length << " cells");
      machine_.FillCells(emu::kColorSegment, 0, 2000, 0x0720);
      const std::size_t room = (4000u - offset) / 2;
      const std::size_t landed = std::min(length, room);
      const std::string_view chars = std::string_view(text).substr(0, length);
      EXPECT_EQ(machine_.CellsOnScreen(emu::kColorSegment, offset, length), landed);
      EXPECT_EQ(machine_.WriteText(emu::kColorSegment, offset, chars, 0x1E), landed);
      for (std::size_t k = 0; k < room; ++k) {
        const auto at = static_cast<std::uint16_t>(offset + 2 * k);
        const std::uint16_t expected =
            k < landed ? emu::Word(0x1E, static_cast<std::uint8_t>(text[k])) : 0x0720;
        ASSERT_EQ(machine_.ReadCell(emu::kColorSegment, at), expected) << "cell " << k;
      }
      ASSERT_TRUE(machine_.GuardsIntact());
    }
  }
}

// A scoped source, observer or key source puts back what it found, also
// when its scope is left by an exception.
TEST_F(MachineTest, ScopedInstallsPutBackWhatTheyFound) {
  struct Left {};
  const auto source = [](void*, std::uint16_t) -> std::uint8_t { return 0; };
  const auto observer = [](void*, const Registers&) {};
  const auto key = [](void*) { return emu::Key::Typed('x'); };
  const emu::BiosObserver fixtures = machine_.GetBiosObserver();
  try {
    const emu::ScopedStatusPortSource port(machine_, source, nullptr);
    const emu::ScopedBiosObserver bios(machine_, observer, nullptr);
    const emu::ScopedKeySource keys(machine_, emu::KeySource{key, nullptr});
    EXPECT_TRUE(machine_.PortPaced());
    EXPECT_EQ(machine_.ReadKey().code, 'x');
    throw Left{};
  } catch (const Left&) {
  }
  EXPECT_FALSE(machine_.PortPaced());
  EXPECT_EQ(machine_.ReadKey().kind, emu::Key::Kind::EndOfInput);
  EXPECT_EQ(machine_.GetBiosObserver(), fixtures);
}

// The one flag a primitive tests to know it is alone with the machine: up
// while an observer or a source is installed, and through the source's call
// even where the source takes itself away, where a call back into the BIOS
// is still refused.
TEST_F(MachineTest, WatchedWhileAnythingCanSeeACall) {
  const emu::ScopedBiosObserver none(machine_, nullptr, nullptr);
  EXPECT_FALSE(machine_.Watched());
  {
    const emu::ScopedBiosObserver bios(
        machine_, [](void*, const Registers&) {}, nullptr);
    EXPECT_TRUE(machine_.Watched());
  }
  EXPECT_FALSE(machine_.Watched());
  struct Probe {
    emu::Machine* machine;
    bool watchedInside = false;
    ErrorCode stop = ErrorCode::Overflow;
  } probe{&machine_};
  const auto leaving = [](void* context, std::uint16_t) -> std::uint8_t {
    Probe& inside = *static_cast<Probe*>(context);
    inside.machine->SetStatusPortSource(nullptr, nullptr);
    inside.watchedInside = inside.machine->Watched();
    Registers registers;
    registers.ax = emu::Word(emu::kBiosGetMode, 0);
    inside.stop = ExpectRunError([&] { inside.machine->Int10(registers); }).code;
    return 0;
  };
  machine_.SetStatusPortSource(leaving, &probe);
  EXPECT_TRUE(machine_.Watched());
  (void)machine_.ReadPort(machine_.StatusPort());
  EXPECT_TRUE(probe.watchedInside);
  EXPECT_EQ(probe.stop, ErrorCode::IllegalFunctionCall);
  EXPECT_FALSE(machine_.Watched());
}

TEST_F(MachineTest, GuardsCoverThePageANarrowModeDoesNotShow) {
  machine_.SetMode(1);
  machine_.SetCellAt(25, 0, 0x0741);  // the first cell after a 40-column screen
  EXPECT_FALSE(machine_.GuardsIntact());
  machine_.SetMode(1);
  EXPECT_TRUE(machine_.GuardsIntact());
}

TEST_F(MachineTest, OnlyTheActiveStatusPortAnswers) {
  machine_.SetMode(7);
  const std::uint8_t first = machine_.ReadPort(emu::kMonoStatusPort);
  const std::uint8_t second = machine_.ReadPort(emu::kMonoStatusPort);
  EXPECT_NE(first & emu::kRetraceBit, second & emu::kRetraceBit);
  EXPECT_EQ(machine_.ReadPort(emu::kColorStatusPort), 0xFF);
  EXPECT_EQ(machine_.PortReads(), 3u);
}

TEST_F(MachineTest, NoKeySourceMeansEndOfInput) {
  EXPECT_EQ(machine_.ReadKey().kind, emu::Key::Kind::EndOfInput);
}

}  // namespace
}  // namespace popwin
