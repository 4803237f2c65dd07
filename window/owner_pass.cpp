#include <array>
#include <cstddef>
#include <span>

#include "window/cell_pass.hpp"
#include "window/owner_bands.hpp"
#include "window/pass_cells.hpp"

namespace popwin {

namespace {

// The same columns of the rows of a band in one buffer: checked for the
// band's first row and for its last, so every row between lies inside the
// buffer too.
class BandRows {
 public:
  // Left unset, as the stretches of a band are, until a band fills it in:
  // the pass keeps room for the most stretches a band can have.
  BandRows() = default;
  BandRows(ScreenCell* first, std::size_t cells, std::size_t stride)
      : data_(first), size_(cells), stride_(stride) {}
  [[nodiscard]] std::span<ScreenCell> operator[](int k) const {
    return {data_ + static_cast<std::size_t>(k) * stride_, size_};
  }

 private:
  ScreenCell* data_;
  std::size_t size_;
  std::size_t stride_;
};

// Rows first to last, columns a to end, of a rectangle held row by row in
// `buffer` from element `at` on: the first row's first cell and the last
// row's last checked against the buffer once, for the rows between too.
BandRows RowsOf(SaveBuffer& buffer, int at, const Rect& rect, int first, int last, int a, int end) {
  const std::span<ScreenCell> cells = buffer.All();
  const long begin = at + long{first - rect.row} * rect.width + (a - rect.col);
  const long stop = at + long{last - rect.row} * rect.width + (end - rect.col);
  if (begin < 0 || end < a || stop > static_cast<long>(cells.size())) {
    RunError(ErrorCode::SubscriptOutOfRange);
  }
  return BandRows(cells.data() + begin, static_cast<std::size_t>(end - a),
                  static_cast<std::size_t>(rect.width));
}

// A stretch of a band with the rows it works on: the screen's, the
// target's save area's, the target's face's where it leaves its face, and
// the owner's save area's where it has an owner.
struct BoundStretch {
  Stretch stretch;
  const PassWindow* owner;
  BandRows screen, mine, myFace, owners;
};

// The widest row a covered rectangle can have on a screen the passes work
// on: as wide as a rectangle's rows.
constexpr auto kWidestRow = static_cast<std::size_t>(kRectRowCells);

}  // namespace

void OwnerPass(Session& session, const PassSide& was, LaterSide& becomes, std::int16_t target,
               Change change) {
  StackState& stack = session.windows.stack;
  SaveBuffer& saves = session.windows.table.screenSave;
  const PassWindow& window = was.at(target);
  const WindowShape shape = ShapeOf(window);
  const Rect& area = shape.covered;
  const Rect& face = shape.face;
  Region region(session, area);
  // The shown windows above the target that reach its rectangle, bottom
  // first.
  std::array<const PassWindow*, kMaxWindows> above;
  std::array<WindowShape, kMaxWindows> aboveShapes;
  std::size_t aboveCount = 0;
  for (std::int16_t level = static_cast<std::int16_t>(target + 1); level <= was.top; ++level) {
    const PassWindow& other = was.at(level);
    const Rect& covered = other.covered;
    if (!other.shown || covered.row >= area.row + area.height ||
        covered.row + covered.height <= area.row || covered.col >= area.col + area.width ||
        covered.col + covered.width <= area.col) {
      continue;
    }
    aboveShapes[aboveCount] = ShapeOf(other);
    above[aboveCount++] = &other;
  }
  const std::span<const WindowShape> reaching = std::span(aboveShapes).first(aboveCount);
  std::array<int, kMaxBandRows> bands;
  const std::size_t bandCount = BandRowsOf(shape, reaching, bands);

  std::array<Stretch, kMaxStretches> stretches;
  std::array<BoundStretch, kMaxStretches> bound;
  std::array<ScreenCell, kWidestRow> under;
  for (std::size_t n = 0; n + 1 < bandCount; ++n) {
    const int bandTop = bands[n];
    const int bandEnd = bands[n + 1];
    const int last = bandEnd - 1;
    const std::size_t stretchCount = StretchesOf(shape, reaching, bandTop, stretches);
    for (std::size_t at = 0; at < stretchCount; ++at) {
      const Stretch& stretch = stretches[at];
      BoundStretch& b = bound[at];
      b.stretch = stretch;
      b.owner = stretch.owner != kNoOwner ? above[stretch.owner] : nullptr;
      b.screen = RowsOf(stack.liftedFaces, 0, area, bandTop, last, stretch.first, stretch.end);
      b.mine = RowsOf(saves, window.saveOffset, area, bandTop, last, stretch.first, stretch.end);
      // A stretch that is not the target's face, or has no owner, has no
      // rows there.
      b.myFace = stretch.here == Part::Face ? RowsOf(stack.hiddenFaces, window.saveOffset, face,
                                                     bandTop, last, stretch.first, stretch.end)
                                            : BandRows(nullptr, 0, 0);
      b.owners = b.owner != nullptr ? RowsOf(saves, b.owner->saveOffset, b.owner->covered, bandTop,
                                             last, stretch.first, stretch.end)
                                    : BandRows(nullptr, 0, 0);
    }

    for (int row = bandTop; row < bandEnd; ++row) {
      const int k = row - bandTop;
      for (std::size_t at = 0; at < stretchCount; ++at) {
        const BoundStretch& b = bound[at];
        const std::span<ScreenCell> screen = b.screen[k];
        if (b.owner != nullptr && !b.stretch.ownerFace) {
          for (int col = b.stretch.first; col < b.stretch.end; ++col) {
            OneCell(session, was, becomes.Get(), row, col,
                    screen[static_cast<std::size_t>(col - b.stretch.first)]);
          }
          continue;
        }
        const std::span<ScreenCell> mine = b.mine[k];
        const Part here = b.stretch.here;
        const std::span<ScreenCell> myFace = b.myFace[k];
        const auto partOver = [&](std::span<ScreenCell> cells) {
          if (here == Part::Face) {
            Copy(myFace, cells);
          } else if (here == Part::Shade) {
            for (ScreenCell& cell : cells) cell = Shaded(cell);
          }
        };
        if (b.owner == nullptr) {
          // Nothing above the target here.
          if (change == Change::Show) {
            Copy(screen, mine);
            partOver(screen);
          } else if (change == Change::Hide) {
            if (here == Part::Face) Copy(screen, myFace);
            Copy(mine, screen);
          }
          continue;
        }
        const std::span<ScreenCell> owners = b.owners[k];
        if (change == Change::Show) {
          Copy(owners, mine);
          partOver(owners);
        } else if (change == Change::Hide) {
          if (here == Part::Face) Copy(owners, myFace);
          Copy(mine, owners);
        } else {
          // Raised over the owner: what the screen shows goes under the
          // target, whose face was what the owner saved, and the owner now
          // saves what lay under the target.
          const std::span<ScreenCell> kept = std::span(under).first(mine.size());
          Copy(mine, kept);
          Copy(screen, mine);
          if (here == Part::Face) {
            Copy(owners, screen);
          } else if (here == Part::Shade) {
            for (ScreenCell& cell : screen) cell = Shaded(cell);
          }
          Copy(kept, owners);
        }
      }
    }
  }
  region.Write();
}

}  // namespace popwin
