#include "window/owner_bands.hpp"

namespace popwin {

namespace {

// A handful of columns or rows in order; a general sort costs more than its
// work here.
void SortFew(std::span<int> values) {
  for (std::size_t i = 1; i < values.size(); ++i) {
    const int value = values[i];
    std::size_t j = i;
    for (; j > 0 && values[j - 1] > value; --j) values[j] = values[j - 1];
    values[j] = value;
  }
}

[[nodiscard]] bool HasStrips(const WindowShape& shape) { return shape.shadow.below.height > 0; }

}  // namespace

std::size_t BandRowsOf(const WindowShape& target, std::span<const WindowShape> above,
                       std::span<int, kMaxBandRows> rows) {
  const Rect& area = target.covered;
  std::size_t count = 0;
  const auto band = [&](int row) {
    if (row > area.row && row < area.row + area.height) rows[count++] = row;
  };
  rows[count++] = area.row;
  rows[count++] = area.row + area.height;
  const auto bandsOf = [&](const WindowShape& other) {
    band(other.covered.row);
    band(other.covered.row + other.covered.height);
    // A shadow's strips start a row down and its last row lies below.
    if (HasStrips(other)) {
      band(other.shadow.side.row);
      band(other.shadow.below.row);
    }
  };
  bandsOf(target);
  for (const WindowShape& other : above) bandsOf(other);
  SortFew(rows.first(count));
  return count;
}

std::size_t StretchesOf(const WindowShape& target, std::span<const WindowShape> above, int row,
                        std::span<Stretch, kMaxStretches> stretches) {
  const Rect& area = target.covered;
  const Rect& face = target.face;
  const int first = area.col;
  const int end = area.col + area.width;
  // The windows above that reach the row, with the columns of their covered
  // rectangles and, on rows of their faces, of the faces.
  struct Reach {
    std::size_t window;
    int coveredFirst, coveredEnd, faceFirst, faceEnd;
  };
  std::array<Reach, kMaxWindows> reaching;
  std::size_t reachCount = 0;
  std::array<int, kMaxStretches> cuts;
  std::size_t cutCount = 0;
  const auto cut = [&](int col) {
    if (col > first && col < end) cuts[cutCount++] = col;
  };
  cuts[cutCount++] = first;
  cuts[cutCount++] = end;
  const Columns shade = ShadeOn(target.shadow, row);
  const bool onFace = HoldsRow(face, row);
  cut(shade.first);
  cut(shade.end);
  cut(face.col);
  cut(face.col + face.width);
  for (std::size_t k = 0; k < above.size(); ++k) {
    const WindowShape& other = above[k];
    if (!HoldsRow(other.covered, row)) continue;
    const bool otherFace = HoldsRow(other.face, row);
    Reach& reach = reaching[reachCount++];
    reach =
        Reach{k, other.covered.col, other.covered.col + other.covered.width,
              otherFace ? other.face.col : 0, otherFace ? other.face.col + other.face.width : 0};
    cut(reach.coveredFirst);
    cut(reach.coveredEnd);
    cut(reach.faceFirst);
    cut(reach.faceEnd);
  }
  SortFew(std::span(cuts).first(cutCount));
  std::size_t count = 0;
  for (std::size_t c = 0; c + 1 < cutCount; ++c) {
    const int a = cuts[c];
    const int b = cuts[c + 1];
    if (a == b) continue;
    const Reach* lowest = nullptr;
    for (std::size_t k = 0; k < reachCount && lowest == nullptr; ++k) {
      if (a >= reaching[k].coveredFirst && a < reaching[k].coveredEnd) lowest = &reaching[k];
    }
    const std::size_t owner = lowest != nullptr ? lowest->window : kNoOwner;
    const bool ownerFace = lowest != nullptr && a >= lowest->faceFirst && a < lowest->faceEnd;
    const Part here = onFace && a >= face.col && a < face.col + face.width ? Part::Face
                      : a >= shade.first && a < shade.end                  ? Part::Shade
                                                                           : Part::Through;
    // A cut where another window's edge lies changes nothing here.
    if (count > 0) {
      Stretch& before = stretches[count - 1];
      if (before.owner == owner && before.ownerFace == ownerFace && before.here == here) {
        before.end = b;
        continue;
      }
    }
    stretches[count++] = Stretch{a, b, owner, ownerFace, here};
  }
  return count;
}

}  // namespace popwin
