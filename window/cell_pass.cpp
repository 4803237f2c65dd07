// A change of the stack on one region of the screen, in memory. Where every
// window lies on an 80 x 25 screen, taking the windows off and putting them
// back touches each cell on its own, so only the cells of the changed
// window's covered rectangle (where it was and where it goes) can change,
// and only the windows that reach them take part. Those cells are read off
// the screen once, go through the same saves and writes as in
// ChangeByReopening, and are written back once.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <optional>
#include <span>

#include "popwin/common/error.hpp"
#include "popwin/screen/display.hpp"
#include "popwin/screen/rect.hpp"
#include "window/stack.hpp"
#include "window/stack_plan.hpp"

namespace popwin {

namespace {

constexpr int kScreenRows = 25;
constexpr int kScreenColumns = 80;
constexpr std::size_t kMaxEntries = kMaxWindows;

// What OpenWindow's shadow makes of a cell: attribute 8, the character kept.
[[nodiscard]] constexpr ScreenCell Shaded(ScreenCell cell) {
  return static_cast<ScreenCell>((cell & 0x00FFu) | 0x0800u);
}

// The columns, first to end, that a window's shadow darkens on one screen
// row, as PaintWindowShadow darkens them: mode 1 two columns left of the
// window from its second row down and the row below it shifted two columns
// left, mode 2 the same to the right. first == end for none.
void ShadeOn(const WindowRow& window, int row, int& first, int& end) {
  first = end = 0;
  if (window.shadow != 1 && window.shadow != 2) return;
  const int top = window.row;
  const int bottom = window.row + window.height - 1;
  const int left = window.col;
  const int right = window.col + window.width;
  if (row > top && row <= bottom) {
    first = window.shadow == 1 ? left - 2 : right;
    end = first + 2;
  } else if (row == bottom + 1) {
    first = window.shadow == 1 ? left - 2 : left + 2;
    end = first + window.width;
  }
}

// One window as a pass sees it: the same window has the same identity (its
// level before the change) on both sides.
struct PassWindow {
  WindowRow row;
  Rect covered;
  std::int16_t identity;
  bool shown;
  // Where its save area lies while the pass runs. A shown window's face
  // lies at the same element of hiddenFaces, which only a hidden window
  // uses otherwise.
  int saveOffset;
};

// The windows of one side by level. Only the levels from lowest to top are
// filled, and only they can be read: the rest is left as it is, since a
// change makes two or three sides and most of them would go unread.
class PassSide {
 public:
  PassSide(std::int16_t first, std::int16_t last) : lowest(first), top(last) {}

  [[nodiscard]] PassWindow& at(int level) { return windows_[Slot(level)]; }
  [[nodiscard]] const PassWindow& at(int level) const { return windows_[Slot(level)]; }

  std::int16_t lowest;
  std::int16_t top;

 private:
  [[nodiscard]] std::size_t Slot(int level) const {
    if (level < lowest || level > top) RunError(ErrorCode::SubscriptOutOfRange);
    return static_cast<std::size_t>(level);
  }

  std::array<PassWindow, kMaxWindows + 1> windows_;
};

// `cells` elements of `buffer` from `first` on; the plan checked that every
// save area and face lies inside its buffer, so this stops only on a fault.
[[nodiscard]] std::span<ScreenCell> Run(SaveBuffer& buffer, int first, int cells) {
  const std::span<ScreenCell> from = buffer.From(first);
  if (cells < 0 || static_cast<std::size_t>(cells) > from.size()) {
    RunError(ErrorCode::SubscriptOutOfRange);
  }
  return from.first(static_cast<std::size_t>(cells));
}

// The columns first to end of a rectangle's row `row`, in a buffer that
// holds the rectangle row by row from element `at` on.
[[nodiscard]] std::span<ScreenCell> RowOf(SaveBuffer& buffer, int at, const Rect& rect, int row,
                                          int first, int end) {
  return Run(buffer, at + (row - rect.row) * rect.width + (first - rect.col), end - first);
}

[[nodiscard]] Rect FaceRect(const WindowRow& window) {
  return Rect{window.row, window.col, window.height, window.width};
}

// The screen region the pass works on, held in liftedFaces row by row.
class Region {
 public:
  explicit Region(const Rect& rect) : rect_(rect) {
    SaveRect(rect_.row, rect_.col, rect_.height, rect_.width, Cells());
  }
  void Write() { RestoreRect(rect_.row, rect_.col, rect_.height, rect_.width, Cells()); }

  [[nodiscard]] const Rect& Bounds() const { return rect_; }
  [[nodiscard]] std::span<ScreenCell> Row(int row, int first, int end) {
    return RowOf(Stack().liftedFaces, 0, rect_, row, first, end);
  }

 private:
  [[nodiscard]] std::span<ScreenCell> Cells() {
    return Run(Stack().liftedFaces, 0, int{rect_.height} * int{rect_.width});
  }
  Rect rect_;
};

// The runs copied here are a window's width or less and never overlap: four
// cells a fixed-size move, which the compiler does inline, rather than a
// call to the library's general copy for a few dozen bytes.
void Copy(std::span<const ScreenCell> from, std::span<ScreenCell> into) {
  const std::size_t n = from.size();
  const ScreenCell* source = from.data();
  ScreenCell* target = into.data();
  constexpr std::size_t kFour = 4;
  if (n < kFour) {
    for (std::size_t i = 0; i < n; ++i) target[i] = source[i];
    return;
  }
  for (std::size_t i = 0; i + kFour <= n; i += kFour) {
    std::memcpy(target + i, source + i, kFour * sizeof(ScreenCell));
  }
  // The last four once more, over the cells already copied, rather than
  // one cell at a time.
  std::memcpy(target + n - kFour, source + n - kFour, kFour * sizeof(ScreenCell));
}

// The same columns of the rows of a band in one buffer: checked for the
// band's first row and for its last, so every row between lies inside the
// buffer too.
class BandRows {
 public:
  // Left unset, as the stretches of a band are, until a band fills it in.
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

// Takes off, top first, and puts back, bottom first, every window that
// reaches the region, as ChangeByReopening does, but on the region's cells
// alone and in memory: each cell goes through the same saves and writes as
// there. A window shown on `was` and hidden on `becomes` leaves its face in
// hiddenFaces; one hidden on `was` and shown on `becomes` takes it from
// there.
void Pass(const PassSide& was, const PassSide& becomes, const Rect& area) {
  StackState& stack = Stack();
  SaveBuffer& saves = Table().screenSave;
  Region region(area);
  const int regionEnd = area.col + area.width;
  const auto overlap = [&](const Rect& rect, int& top, int& bottom, int& first, int& end) {
    top = std::max<int>(rect.row, area.row);
    bottom = std::min<int>(rect.row + rect.height, area.row + area.height);
    first = std::max<int>(rect.col, area.col);
    end = std::min<int>(rect.col + rect.width, regionEnd);
    return top < bottom && first < end;
  };
  for (std::int16_t level = was.top; level >= was.lowest; --level) {
    const PassWindow& window = was.at(level);
    int top = 0, bottom = 0, first = 0, end = 0;
    if (!window.shown || !overlap(window.covered, top, bottom, first, end)) continue;
    const Rect face = FaceRect(window.row);
    const int faceFirst = std::max<int>(face.col, area.col);
    const int faceEnd = std::min<int>(face.col + face.width, regionEnd);
    for (int row = top; row < bottom; ++row) {
      if (row >= face.row && row < face.row + face.height && faceFirst < faceEnd) {
        Copy(region.Row(row, faceFirst, faceEnd),
             RowOf(stack.hiddenFaces, window.saveOffset, face, row, faceFirst, faceEnd));
      }
      Copy(RowOf(saves, window.saveOffset, window.covered, row, first, end),
           region.Row(row, first, end));
    }
  }
  for (std::int16_t level = becomes.lowest; level <= becomes.top; ++level) {
    const PassWindow& window = becomes.at(level);
    int top = 0, bottom = 0, first = 0, end = 0;
    if (!window.shown || !overlap(window.covered, top, bottom, first, end)) continue;
    const Rect face = FaceRect(window.row);
    const int faceFirst = std::max<int>(face.col, area.col);
    const int faceEnd = std::min<int>(face.col + face.width, regionEnd);
    for (int row = top; row < bottom; ++row) {
      Copy(region.Row(row, first, end),
           RowOf(saves, window.saveOffset, window.covered, row, first, end));
      if (row >= face.row && row < face.row + face.height && faceFirst < faceEnd) {
        Copy(RowOf(stack.hiddenFaces, window.saveOffset, face, row, faceFirst, faceEnd),
             region.Row(row, faceFirst, faceEnd));
      }
      int shadeFirst = 0, shadeEnd = 0;
      ShadeOn(window.row, row, shadeFirst, shadeEnd);
      shadeFirst = std::max(shadeFirst, first);
      shadeEnd = std::min(shadeEnd, end);
      if (shadeFirst < shadeEnd) {
        for (ScreenCell& cell : region.Row(row, shadeFirst, shadeEnd)) cell = Shaded(cell);
      }
    }
  }
  region.Write();
}

[[nodiscard]] bool OnTheScreen(const WindowRow& window, const Rect& covered) {
  return window.height >= 1 && window.width >= 1 && covered.row >= 1 &&
         covered.row + covered.height - 1 <= kScreenRows && covered.col >= 1 &&
         covered.col + covered.width - 1 <= kScreenColumns;
}

// What a window does at a cell of its covered rectangle: leaves its face,
// darkens what lies under it, or lets it show through at a corner that its
// shadow leaves out; or nothing, outside the rectangle.
enum class Part : std::uint8_t { None, Face, Shade, Through };

[[nodiscard]] Part PartAt(const PassWindow& window, int row, int col) {
  const Rect& covered = window.covered;
  if (row < covered.row || row >= covered.row + covered.height || col < covered.col ||
      col >= covered.col + covered.width) {
    return Part::None;
  }
  const WindowRow& w = window.row;
  if (row >= w.row && row < w.row + w.height && col >= w.col && col < w.col + w.width) {
    return Part::Face;
  }
  int first = 0, end = 0;
  ShadeOn(w, row, first, end);
  return col >= first && col < end ? Part::Shade : Part::Through;
}

[[nodiscard]] ScreenCell& SaveCell(const PassWindow& window, int row, int col) {
  return RowOf(Table().screenSave, window.saveOffset, window.covered, row, col, col + 1)[0];
}

[[nodiscard]] ScreenCell& FaceCell(const PassWindow& window, int row, int col) {
  return RowOf(Stack().hiddenFaces, window.saveOffset, FaceRect(window.row), row, col, col + 1)[0];
}

// One cell through the columns of both sides, as Pass takes it: what the
// cell holds over each window before (the save of the next one up, or the
// screen over the top one) gives the faces, and from what lies under the
// lowest window the windows after save and leave their parts in turn.
void OneCell(const PassSide& was, const PassSide& becomes, int row, int col, ScreenCell& screen) {
  std::array<const PassWindow*, kMaxEntries> wasColumn{};
  std::array<Part, kMaxEntries> wasPart{};
  std::array<ScreenCell, kMaxEntries + 1> over{};
  std::size_t depth = 0;
  for (std::int16_t level = was.lowest; level <= was.top; ++level) {
    const PassWindow& window = was.at(level);
    const Part part = window.shown ? PartAt(window, row, col) : Part::None;
    if (part == Part::None) continue;
    wasColumn[depth] = &window;
    wasPart[depth] = part;
    ++depth;
  }
  for (std::size_t k = 0; k < depth; ++k) {
    over[k] = k + 1 < depth ? SaveCell(*wasColumn[k + 1], row, col) : screen;
  }
  ScreenCell value = depth > 0 ? SaveCell(*wasColumn[0], row, col) : screen;
  for (std::size_t k = 0; k < depth; ++k) {
    if (wasPart[k] != Part::Face) continue;
    bool staysShown = false;
    for (std::int16_t level = becomes.lowest; level <= becomes.top; ++level) {
      if (becomes.at(level).identity == wasColumn[k]->identity)
        staysShown = becomes.at(level).shown;
    }
    if (!staysShown) FaceCell(*wasColumn[k], row, col) = over[k];
  }
  for (std::int16_t level = becomes.lowest; level <= becomes.top; ++level) {
    const PassWindow& window = becomes.at(level);
    const Part part = window.shown ? PartAt(window, row, col) : Part::None;
    if (part == Part::None) continue;
    SaveCell(window, row, col) = value;
    if (part == Part::Shade) {
      value = Shaded(value);
    } else if (part == Part::Face) {
      std::size_t from = depth;
      for (std::size_t k = 0; k < depth; ++k) {
        if (wasColumn[k]->identity == window.identity) from = k;
      }
      value = from < depth ? over[from] : FaceCell(window, row, col);
    }
  }
  screen = value;
}

PassSide SideAfter(const Plan& plan, const StackChange& change);

// The side after a change, made only when a cell needs it: most of the
// changes OwnerPass makes never look at it.
class LaterSide {
 public:
  LaterSide(const Plan& plan, const StackChange& change) : plan_(plan), change_(change) {}
  [[nodiscard]] const PassSide& Get() {
    if (!side_) side_.emplace(SideAfter(plan_, change_));
    return *side_;
  }

 private:
  const Plan& plan_;
  const StackChange& change_;
  std::optional<PassSide> side_;
};

enum class Change : std::uint8_t { Show, Hide, Raise };

// Showing, hiding or raising the target over its covered rectangle. At each
// cell only the lowest shown window above the target (its owner there) and
// the target take part where the owner leaves its face there, which stops
// the change from reaching higher; any other cell goes through OneCell.
void OwnerPass(const PassSide& was, LaterSide& becomes, std::int16_t target, Change change) {
  StackState& stack = Stack();
  SaveBuffer& saves = Table().screenSave;
  const PassWindow& window = was.at(target);
  const Rect area = window.covered;
  const Rect face = FaceRect(window.row);
  Region region(area);
  const int first = area.col;
  const int end = area.col + area.width;
  // The shown windows above the target that reach its rectangle, bottom
  // first.
  std::array<const PassWindow*, kMaxEntries> above;
  std::size_t aboveCount = 0;
  for (std::int16_t level = static_cast<std::int16_t>(target + 1); level <= was.top; ++level) {
    const PassWindow& other = was.at(level);
    const Rect& covered = other.covered;
    if (!other.shown || covered.row >= area.row + area.height ||
        covered.row + covered.height <= area.row || covered.col >= end ||
        covered.col + covered.width <= first) {
      continue;
    }
    above[aboveCount++] = &other;
  }
  // Rows between which nothing along a row changes: where a covered
  // rectangle, a face or a shadow strip begins or ends.
  std::array<int, 6 * kMaxEntries + 8> bands;
  std::size_t bandCount = 0;
  const auto band = [&](int row) {
    if (row > area.row && row < area.row + area.height) bands[bandCount++] = row;
  };
  bands[bandCount++] = area.row;
  bands[bandCount++] = area.row + area.height;
  const auto bandsOf = [&](const PassWindow& other) {
    band(other.covered.row);
    band(other.covered.row + other.covered.height);
    // A shadow's strips start a row down and its last row lies below.
    if (other.row.shadow == 1 || other.row.shadow == 2) {
      band(other.row.row + 1);
      band(other.row.row + other.row.height);
    }
  };
  bandsOf(window);
  for (std::size_t k = 0; k < aboveCount; ++k) bandsOf(*above[k]);
  SortFew(std::span(bands).first(bandCount));

  // The stretches of a band's rows, each with its owner and what the target
  // and the owner do there.
  struct Stretch {
    int first, end;
    const PassWindow* owner;
    bool ownerFace;
    Part here;
    BandRows screen, mine, myFace, owners;
  };
  std::array<Stretch, 4 * kMaxEntries + 6> stretches;
  std::array<int, 4 * kMaxEntries + 6> cuts;
  std::array<ScreenCell, kScreenColumns> under;
  for (std::size_t n = 0; n + 1 < bandCount; ++n) {
    const int bandTop = bands[n];
    const int bandEnd = bands[n + 1];
    if (bandTop == bandEnd) continue;
    // The windows above that reach the band's rows, with the columns of
    // their covered rectangles and, on rows of their faces, of the faces.
    struct Reach {
      const PassWindow* window;
      int coveredFirst, coveredEnd, faceFirst, faceEnd;
    };
    std::array<Reach, kMaxEntries> reaching;
    std::size_t reachCount = 0;
    std::size_t cutCount = 0;
    const auto cut = [&](int col) {
      if (col > first && col < end) cuts[cutCount++] = col;
    };
    cuts[cutCount++] = first;
    cuts[cutCount++] = end;
    int shadeFirst = 0, shadeEnd = 0;
    ShadeOn(window.row, bandTop, shadeFirst, shadeEnd);
    const bool onFace = bandTop >= face.row && bandTop < face.row + face.height;
    cut(shadeFirst);
    cut(shadeEnd);
    cut(face.col);
    cut(face.col + face.width);
    for (std::size_t k = 0; k < aboveCount; ++k) {
      const PassWindow& other = *above[k];
      if (bandTop < other.covered.row || bandTop >= other.covered.row + other.covered.height) {
        continue;
      }
      const bool otherFace = bandTop >= other.row.row && bandTop < other.row.row + other.row.height;
      Reach& reach = reaching[reachCount++];
      reach = Reach{&other, other.covered.col, other.covered.col + other.covered.width,
                    otherFace ? other.row.col : 0, otherFace ? other.row.col + other.row.width : 0};
      cut(reach.coveredFirst);
      cut(reach.coveredEnd);
      cut(reach.faceFirst);
      cut(reach.faceEnd);
    }
    SortFew(std::span(cuts).first(cutCount));
    std::size_t stretchCount = 0;
    for (std::size_t c = 0; c + 1 < cutCount; ++c) {
      const int a = cuts[c];
      const int b = cuts[c + 1];
      if (a == b) continue;
      const Reach* lowest = nullptr;
      for (std::size_t k = 0; k < reachCount && lowest == nullptr; ++k) {
        if (a >= reaching[k].coveredFirst && a < reaching[k].coveredEnd) lowest = &reaching[k];
      }
      const PassWindow* owner = lowest != nullptr ? lowest->window : nullptr;
      const bool ownerFace = lowest != nullptr && a >= lowest->faceFirst && a < lowest->faceEnd;
      const Part here = onFace && a >= face.col && a < face.col + face.width ? Part::Face
                        : a >= shadeFirst && a < shadeEnd                    ? Part::Shade
                                                                             : Part::Through;
      // A cut where another window's edge lies changes nothing here.
      if (stretchCount > 0) {
        Stretch& before = stretches[stretchCount - 1];
        if (before.owner == owner && before.ownerFace == ownerFace && before.here == here) {
          before.end = b;
          continue;
        }
      }
      Stretch& stretch = stretches[stretchCount++];
      stretch.first = a;
      stretch.end = b;
      stretch.owner = owner;
      stretch.ownerFace = ownerFace;
      stretch.here = here;
    }
    for (std::size_t at = 0; at < stretchCount; ++at) {
      Stretch& stretch = stretches[at];
      const int a = stretch.first;
      const int b = stretch.end;
      const PassWindow* owner = stretch.owner;
      const int last = bandEnd - 1;
      stretch.screen = RowsOf(stack.liftedFaces, 0, area, bandTop, last, a, b);
      stretch.mine = RowsOf(saves, window.saveOffset, area, bandTop, last, a, b);
      // A stretch that is not the target's face, or has no owner, has no
      // rows there.
      stretch.myFace = BandRows(nullptr, 0, 0);
      stretch.owners = BandRows(nullptr, 0, 0);
      if (stretch.here == Part::Face) {
        stretch.myFace = RowsOf(stack.hiddenFaces, window.saveOffset, face, bandTop, last, a, b);
      }
      if (owner != nullptr) {
        stretch.owners = RowsOf(saves, owner->saveOffset, owner->covered, bandTop, last, a, b);
      }
    }

    for (int row = bandTop; row < bandEnd; ++row) {
      const int k = row - bandTop;
      for (std::size_t at = 0; at < stretchCount; ++at) {
        const Stretch& stretch = stretches[at];
        const std::span<ScreenCell> screen = stretch.screen[k];
        if (stretch.owner != nullptr && !stretch.ownerFace) {
          for (int col = stretch.first; col < stretch.end; ++col) {
            OneCell(was, becomes.Get(), row, col,
                    screen[static_cast<std::size_t>(col - stretch.first)]);
          }
          continue;
        }
        const std::span<ScreenCell> mine = stretch.mine[k];
        const Part here = stretch.here;
        const std::span<ScreenCell> myFace =
            here == Part::Face ? stretch.myFace[k] : std::span<ScreenCell>{};
        const auto partOver = [&](std::span<ScreenCell> cells) {
          if (here == Part::Face) {
            Copy(myFace, cells);
          } else if (here == Part::Shade) {
            for (ScreenCell& cell : cells) cell = Shaded(cell);
          }
        };
        if (stretch.owner == nullptr) {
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
        const std::span<ScreenCell> owners = stretch.owners[k];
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

PassSide SideBefore(const Plan& plan, const StackChange& change) {
  PassSide side(plan.lowest, plan.top);
  for (std::int16_t level = plan.lowest; level <= plan.top; ++level) {
    PassWindow& window = side.at(level);
    window.row = plan.before[level];
    window.covered = plan.coveredBefore[level];
    window.identity = level;
    window.shown = window.row.hidden == 0;
  }
  // The save areas have their new places while the pass runs.
  for (std::int16_t level = plan.lowest; level <= plan.top; ++level) {
    side.at(change.from[level]).saveOffset = plan.offsetAfter[level];
  }
  return side;
}

PassSide SideAfter(const Plan& plan, const StackChange& change) {
  PassSide side(plan.lowest, plan.top);
  for (std::int16_t level = plan.lowest; level <= plan.top; ++level) {
    PassWindow& window = side.at(level);
    window.row = plan.after[level];
    window.covered = plan.coveredAfter[level];
    window.identity = change.from[level];
    window.shown = window.row.hidden == 0;
    window.saveOffset = plan.offsetAfter[level];
  }
  return side;
}

// The save areas of the shown windows, and the faces of the hidden ones,
// to the places of the new order, by way of liftedFaces.
void MoveSaveAreas(const Plan& plan, const StackChange& change) {
  StackState& stack = Stack();
  // A shown window's save area, or a hidden one's face, by its level before
  // the change; only the windows whose offset changes move.
  const auto kept = [&](std::int16_t level, int offset) {
    const WindowRow& window = plan.before[level];
    const Rect& covered = plan.coveredBefore[level];
    const bool hidden = window.hidden != 0;
    const auto cells =
        static_cast<int>(hidden ? FaceCells(window) : CellsOf(covered.height, covered.width));
    return Run(hidden ? stack.hiddenFaces : Table().screenSave, offset, cells);
  };
  // A raise moves every other window down a level and a lower every other
  // one up, each by the target's reservation: they shift in place, in the
  // order that never overwrites a window not yet moved, and only the target
  // goes by way of liftedFaces.
  bool down = true;
  bool up = true;
  bool moving = false;
  for (std::int16_t level = plan.lowest; level <= plan.top; ++level) {
    const std::int16_t from = change.from[level];
    moving = moving || plan.offsetAfter[level] != plan.offsetBefore[from];
    if (from == change.target) continue;
    down = down && plan.offsetAfter[level] <= plan.offsetBefore[from];
    up = up && plan.offsetAfter[level] >= plan.offsetBefore[from];
  }
  if (!moving) return;
  const auto shift = [&](std::int16_t level) {
    const std::int16_t from = change.from[level];
    if (from == change.target || plan.offsetBefore[from] == plan.offsetAfter[level]) return;
    const std::span<ScreenCell> was = kept(from, plan.offsetBefore[from]);
    const std::span<ScreenCell> into = kept(from, plan.offsetAfter[level]);
    if (down) {
      std::copy(was.begin(), was.end(), into.begin());
    } else {
      std::copy_backward(was.begin(), was.end(), into.end());
    }
  };
  if (down || up) {
    std::int16_t targetAfter = plan.lowest;
    for (std::int16_t level = plan.lowest; level <= plan.top; ++level) {
      if (change.from[level] == change.target) targetAfter = level;
    }
    const std::span<ScreenCell> target = kept(change.target, plan.offsetBefore[change.target]);
    const std::span<ScreenCell> lift = Run(stack.liftedFaces, 0, static_cast<int>(target.size()));
    Copy(target, lift);
    if (down) {
      for (std::int16_t level = plan.lowest; level <= plan.top; ++level) shift(level);
    } else {
      for (std::int16_t level = plan.top; level >= plan.lowest; --level) shift(level);
    }
    Copy(lift, kept(change.target, plan.offsetAfter[targetAfter]));
    return;
  }
  CheckedArray<int, 0, kMaxWindows> liftedAt;
  int lifted = 0;
  for (std::int16_t level = plan.lowest; level <= plan.top; ++level) {
    const std::int16_t from = change.from[level];
    if (plan.offsetBefore[from] == plan.offsetAfter[level]) continue;
    const std::span<ScreenCell> cells = kept(from, plan.offsetBefore[from]);
    liftedAt[from] = lifted;
    Copy(cells, Run(stack.liftedFaces, lifted, static_cast<int>(cells.size())));
    lifted += static_cast<int>(cells.size());
  }
  for (std::int16_t level = plan.lowest; level <= plan.top; ++level) {
    const std::int16_t from = change.from[level];
    if (plan.offsetBefore[from] == plan.offsetAfter[level]) continue;
    const std::span<ScreenCell> into = kept(from, plan.offsetAfter[level]);
    Copy(Run(stack.liftedFaces, liftedAt[from], static_cast<int>(into.size())), into);
  }
}

}  // namespace

bool FitsTheScreen(const Plan& plan) {
  const emu::Machine& machine = CurrentMachine();
  if (machine.Columns() != kScreenColumns || machine.Rows() != kScreenRows) return false;
  for (std::int16_t level = plan.lowest; level <= plan.top; ++level) {
    if (plan.before[level].hidden == 0 &&
        !OnTheScreen(plan.before[level], plan.coveredBefore[level])) {
      return false;
    }
    if (plan.after[level].hidden == 0 &&
        !OnTheScreen(plan.after[level], plan.coveredAfter[level])) {
      return false;
    }
  }
  return true;
}

void ChangeCellByCell(const Plan& plan, const StackChange& change) {
  using Kind = StackChange::Kind;
  MoveSaveAreas(plan, change);
  const PassSide before = SideBefore(plan, change);
  // Only the cells of the target's covered rectangle, where it was and
  // where it goes, can change.
  std::int16_t targetAfter = plan.lowest;
  for (std::int16_t level = plan.lowest; level <= plan.top; ++level) {
    if (change.from[level] == change.target) targetAfter = level;
  }
  const WindowRow& was = plan.before[change.target];
  const WindowRow& becomes = plan.after[targetAfter];
  if (was.hidden != 0 && becomes.hidden != 0) {
    // Nothing of it shows, before or after.
  } else if (change.kind == Kind::Hide || change.kind == Kind::Show ||
             (change.kind == Kind::Raise && change.lowest == change.target)) {
    LaterSide after(plan, change);
    OwnerPass(before, after, change.target,
              change.kind == Kind::Hide   ? Change::Hide
              : change.kind == Kind::Show ? Change::Show
                                          : Change::Raise);
  } else {
    const PassSide after = SideAfter(plan, change);
    const Rect there = plan.coveredBefore[change.target];
    const Rect here = plan.coveredAfter[targetAfter];
    const Rect both{
        std::min(there.row, here.row), std::min(there.col, here.col),
        static_cast<std::int16_t>(std::max(there.row + there.height, here.row + here.height) -
                                  std::min(there.row, here.row)),
        static_cast<std::int16_t>(std::max(there.col + there.width, here.col + here.width) -
                                  std::min(there.col, here.col))};
    const int apart = int{there.height} * int{there.width} + int{here.height} * int{here.width};
    if (change.kind != Kind::Move || int{both.height} * int{both.width} <= apart) {
      // One pass over both places, which a short move makes little more
      // than either.
      Pass(before, after, change.kind == Kind::Move ? both : (was.hidden == 0 ? there : here));
    } else {
      // Hidden where it was, then shown where it goes, at its own depth.
      PassSide hidden(plan.lowest, plan.top);
      for (std::int16_t level = plan.lowest; level <= plan.top; ++level) {
        hidden.at(level) = after.at(level);
        if (hidden.at(level).identity == change.target) hidden.at(level).shown = false;
      }
      Pass(before, hidden, there);
      Pass(hidden, after, here);
    }
  }
  Rearrange(plan);
}

}  // namespace popwin
