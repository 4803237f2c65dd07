// The bands and stretches of the owner pass against the cells themselves:
// along every row of a band, every cell of a stretch must have the owner,
// the owner's face and the target's part the stretch gives it.
#include "window/owner_bands.hpp"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace popwin {
namespace {

// What one cell looks like to the owner pass: the index into `above` of the window that covers it,
// whether that window's face does, and the target's own part there. The defaulted comparison lets
// a whole cell be checked in one assertion.
struct CellView {
  std::size_t owner;
  bool ownerFace;
  Part here;
  bool operator==(const CellView&) const = default;
};

// Works the answer out cell by cell, with no use of bands. The first entry of `above` that covers
// the cell wins, so the order of the vector decides between overlapping windows; with none, the
// owner stays `kNoOwner` and the face flag false.
CellView ViewAt(const WindowShape& target, const std::vector<WindowShape>& above, int row,
                int col) {
  CellView view{kNoOwner, false, PartAt(target, row, col)};
  for (std::size_t k = 0; k < above.size(); ++k) {
    if (Contains(above[k].covered, row, col)) {
      view.owner = k;
      view.ownerFace = Contains(above[k].face, row, col);
      break;
    }
  }
  return view;
}

// Stretches are computed once for a band's first row and then compared with all its rows, so a
// band that should have been split fails here. Both rows and columns are half-open ranges that
// must tile the covered area without gaps.
void ExpectBandsMatchCells(const WindowShape& target, const std::vector<WindowShape>& above) {
  std::array<int, kMaxBandRows> rows{};
  const std::size_t rowCount = BandRowsOf(target, above, rows);
  const Rect& area = target.covered;
  ASSERT_GE(rowCount, 2u);
  EXPECT_EQ(rows[0], area.row);
  EXPECT_EQ(rows[rowCount - 1], area.row + area.height);
  std::array<Stretch, kMaxStretches> stretches{};
  // The last entry of `rows` is the end of the area and starts no band, so n entries make n - 1
  // bands.
  for (std::size_t n = 0; n + 1 < rowCount; ++n) {
    ASSERT_LT(rows[n], rows[n + 1]);
    const std::size_t count = StretchesOf(target, above, rows[n], stretches);
    ASSERT_GE(count, 1u);
    EXPECT_EQ(stretches[0].first, area.col);
    EXPECT_EQ(stretches[count - 1].end, area.col + area.width);
    for (std::size_t s = 0; s < count; ++s) {
      const Stretch& stretch = stretches[s];
      if (s > 0) {
        EXPECT_EQ(stretch.first, stretches[s - 1].end);
        const Stretch& before = stretches[s - 1];
        // Two alike neighbours would cover the cells correctly but should have been one stretch.
        EXPECT_FALSE(stretch.owner == before.owner && stretch.ownerFace == before.ownerFace &&
                     stretch.here == before.here)
            << "neighbours alike at column " << stretch.first;
      }
      for (int row = rows[n]; row < rows[n + 1]; ++row) {
        for (int col = stretch.first; col < stretch.end; ++col) {
          ASSERT_EQ(ViewAt(target, above, row, col),
                    (CellView{stretch.owner, stretch.ownerFace, stretch.here}))
              << "row " << row << " column " << col;
        }
      }
    }
  }
}

// The shadow starts one row down and two columns in, which leaves the two see-through corners:
// columns 30 and 31 on row 5, columns 10 and 11 on row 11. Row 12 is only the end mark.
TEST(OwnerBandsTest, AWindowAloneIsItsFaceItsShadowAndTwoCorners) {
  // Rows 5 to 10 of a 6 x 20 window at column 10 with the shadow to the
  // right: its face, the side strip from row 6, the row below from column 12.
  const WindowShape target = ShapeOf(5, 10, 6, 20, kShadowLowerRight);
  std::array<int, kMaxBandRows> rows{};
  const std::size_t rowCount = BandRowsOf(target, {}, rows);
  EXPECT_EQ(std::vector<int>(rows.begin(), rows.begin() + static_cast<long>(rowCount)),
            (std::vector<int>{5, 6, 11, 12}));
  std::array<Stretch, kMaxStretches> stretches{};
  ASSERT_EQ(StretchesOf(target, {}, 5, stretches), 2u);
  EXPECT_EQ(stretches[0], (Stretch{10, 30, kNoOwner, false, Part::Face}));
  EXPECT_EQ(stretches[1], (Stretch{30, 32, kNoOwner, false, Part::Through}));
  ASSERT_EQ(StretchesOf(target, {}, 11, stretches), 2u);
  EXPECT_EQ(stretches[0], (Stretch{10, 12, kNoOwner, false, Part::Through}));
  EXPECT_EQ(stretches[1], (Stretch{12, 32, kNoOwner, false, Part::Shade}));
  ExpectBandsMatchCells(target, {});
}

TEST(OwnerBandsTest, RandomStacksAgreeWithTheirCells) {
  std::mt19937 random(20261225);
  const auto between = [&](int low, int high) {
    return static_cast<std::int16_t>(std::uniform_int_distribution<int>(low, high)(random));
  };
  // The order in which the five arguments are drawn is up to the compiler, so a trial number need
  // not give the same shape everywhere.
  const auto shape = [&] {
    return ShapeOf(between(1, 20), between(3, 60), between(1, 12), between(1, 30), between(0, 2));
  };
  for (int trial = 0; trial < 2000; ++trial) {
    SCOPED_TRACE(::testing::Message() << "trial " << trial);
    const WindowShape target = shape();
    std::vector<WindowShape> above;
    for (int n = between(0, 6); n > 0; --n) above.push_back(shape());
    ExpectBandsMatchCells(target, above);
    // A failed ASSERT leaves only the helper, not this test, so the loop has to stop by itself at
    // the first bad trial.
    if (::testing::Test::HasFailure()) return;
  }
}

}  // namespace
}  // namespace popwin
