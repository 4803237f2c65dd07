#include "window/owner_bands.hpp"

#include <bit>
#include <cstdint>

#include "popwin/common/error.hpp"

namespace popwin {

namespace {

// Rows or columns from a rectangle's first one on, each kept once and given
// back in order: a few words of bits, which cost less than sorting a list of
// them for every band.
class Offsets {
 public:
  static constexpr int kMost = 127;

  void Add(int offset) {
    words_[static_cast<std::size_t>(offset) / 64] |= std::uint64_t{1}
                                                     << (static_cast<unsigned>(offset) % 64);
  }

  template <class Visit>
  void ForEach(Visit visit) const {
    for (std::size_t w = 0; w < words_.size(); ++w) {
      for (std::uint64_t bits = words_[w]; bits != 0; bits &= bits - 1) {
        visit(static_cast<int>(64 * w) + std::countr_zero(bits));
      }
    }
  }

 private:
  std::array<std::uint64_t, 2> words_{};
};

// Every rectangle a pass works on lies on a screen, far inside what the
// offsets hold; anything larger is a fault.
void RequireOffsetsHold(int extent) {
  if (extent < 0 || extent > Offsets::kMost) RunError(ErrorCode::SubscriptOutOfRange);
}

[[nodiscard]] bool HasStrips(const WindowShape& shape) { return shape.shadow.below.height > 0; }

}  // namespace

std::size_t BandRowsOf(const WindowShape& target, std::span<const WindowShape> above,
                       std::span<int, kMaxBandRows> rows) {
  const Rect& area = target.covered;
  RequireOffsetsHold(area.height);
  Offsets starts;
  starts.Add(0);
  starts.Add(area.height);
  const auto band = [&](int row) {
    if (row > area.row && row < area.row + area.height) starts.Add(row - area.row);
  };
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
  std::size_t count = 0;
  starts.ForEach([&](int offset) { rows[count++] = area.row + offset; });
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
  RequireOffsetsHold(area.width);
  Offsets cuts;
  cuts.Add(0);
  cuts.Add(area.width);
  const auto cut = [&](int col) {
    if (col > first && col < end) cuts.Add(col - first);
  };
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
  std::size_t count = 0;
  int a = first;
  cuts.ForEach([&](int offset) {
    const int b = first + offset;
    if (b == a) return;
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
        a = b;
        return;
      }
    }
    stretches[count++] = Stretch{a, b, owner, ownerFace, here};
    a = b;
  });
  return count;
}

}  // namespace popwin
