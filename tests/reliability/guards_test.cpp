// The guard cells around screenSave: they lie against both ends of the
// buffer, the check sees a broken one, and the fullest use of the buffer
// stays clear of them.
#include <gtest/gtest.h>

#include <cstddef>

#include "popwin/inspect.hpp"
#include "popwin/screen/rect.hpp"
#include "popwin/window/table.hpp"
#include "tests/support/fixture.hpp"

namespace popwin::testing {
namespace {

using SaveBufferGuardsTest = FreshWindows;

const std::byte* Address(const ScreenCell* cell) {
  return reinterpret_cast<const std::byte*>(cell);
}

TEST_F(SaveBufferGuardsTest, LieDirectlyAgainstBothEndsOfTheBuffer) {
  EXPECT_EQ(Address(Table().frontGuard.data() + kSaveGuardCells), Address(&Table().screenSave[0]));
  EXPECT_EQ(Address(&Table().screenSave[kSaveBufferSize] + 1), Address(Table().backGuard.data()));
}

TEST_F(SaveBufferGuardsTest, ABrokenCellNextToEitherEndIsSeen) {
  for (ScreenCell* cell : {&Table().frontGuard.back(), &Table().backGuard.front()}) {
    ASSERT_TRUE(SaveBufferGuardsIntact());
    const ScreenCell armed = *cell;
    *cell = 0x0741;
    EXPECT_FALSE(SaveBufferGuardsIntact());
    *cell = armed;
  }
}

TEST_F(SaveBufferGuardsTest, SavingAndRestoringTheWholeBufferStaysInsideIt) {
  PaintPattern();
  // 8001 cells from element 0: a rectangle of one row, its offsets wrapping
  // round the screen; then the last element alone.
  SaveRect(1, 1, 1, 8001, Table().screenSave.From(0));
  RestoreRect(1, 1, 1, 8001, Table().screenSave.From(0));
  SaveRect(25, 80, 1, 1, Table().screenSave.From(kSaveBufferSize));
  EXPECT_EQ(Table().screenSave[kSaveBufferSize], Cell(25, 80));
  EXPECT_TRUE(SaveBufferGuardsIntact());
}

}  // namespace
}  // namespace popwin::testing
