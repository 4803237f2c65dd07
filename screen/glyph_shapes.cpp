#include "popwin/screen/glyph_shapes.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <span>
#include <string_view>
#include <utility>

namespace popwin {

namespace {

constexpr std::uint8_t kFirstLine = 0xB3;
constexpr std::uint8_t kLastLine = 0xDA;

// The four arms of each line glyph 0xB3 to 0xDA, as digits up, down, left,
// right: 0 none, 1 a single line, 2 a double line.
constexpr std::array<std::string_view, kLastLine - kFirstLine + 1> kArms = {
    "1100", "1110", "1120", "2210", "0210", "0120", "2220", "2200",  // B3 to BA
    "0220", "2020", "2010", "1020", "0110", "1001", "1011", "0111",  // BB to C2
    "1101", "0011", "1111", "1102", "2201", "2002", "0202", "2022",  // C3 to CA
    "0222", "2202", "0022", "2222", "1022", "2011", "0122", "0211",  // CB to D2
    "2001", "1002", "0102", "0201", "2211", "1122", "1010", "0101",  // D3 to DA
};

// Five stops across a cell on each axis: its edge, the outer line of a
// double pair, the centre, the inner line, the far edge. A single line runs
// on the centre, a double one on stops 1 and 3.
constexpr std::array<int, 5> kAcross = {0, 2, 5, 8, kCellWidth};
constexpr std::array<int, 5> kDown = {0, 7, 10, 13, kCellHeight};
constexpr int kHalfStroke = 1;

// One straight line: it lies on stop `at` of one axis and runs from stop
// `from` to stop `to` of the other.
struct Stroke {
  int at, from, to;
};

// The lines of one direction of a glyph: `before` and `after` are its arms
// along that direction (up and down, or left and right), `sideA` and `sideB`
// the arms across it. The same rule gives the vertical and the horizontal
// lines, with the roles swapped.
// At most four strokes come of one direction.
struct Strokes {
  std::array<Stroke, 4> store{};
  std::size_t count = 0;
  void push_back(const Stroke& stroke) { store.at(count++) = stroke; }
  [[nodiscard]] std::span<const Stroke> All() const { return std::span(store).first(count); }
};

Strokes LinesAlong(int before, int after, int sideA, int sideB) {
  const int along = std::max(before, after);
  const int across = std::max(sideA, sideB);
  Strokes strokes;
  if (along == 1) {
    // A single line ends on the centre of a single crossing line; on a double
    // one it stops at the near line of a tee and the far line of a corner.
    const bool tee = sideA != 0 && sideB != 0;
    const int stopFromStart = across == 2 ? (tee ? 3 : 1) : 2;
    const int stopFromEnd = across == 2 ? (tee ? 1 : 3) : 2;
    strokes.push_back({2, before != 0 ? 0 : stopFromStart, after != 0 ? 4 : stopFromEnd});
  } else if (along == 2 && across < 2) {
    for (const int at : {1, 3}) strokes.push_back({at, before != 0 ? 0 : 2, after != 0 ? 4 : 2});
  } else if (along == 2) {
    // Double meets double: each line is broken where an arm leaves on its
    // side, and otherwise turns the corner on the outer or inner track.
    for (const auto& [at, side] : {std::pair{1, sideA}, std::pair{3, sideB}}) {
      if (side != 0) {
        if (before != 0) strokes.push_back({at, 0, 1});
        if (after != 0) strokes.push_back({at, 3, 4});
      } else {
        strokes.push_back({at, before != 0 ? 0 : 1, after != 0 ? 4 : 3});
      }
    }
  }
  return strokes;
}

// A stroke's rectangle; an end inside the cell reaches half a stroke further
// so that lines meeting there close the corner.
CellRect StrokeRect(const Stroke& stroke, bool vertical) {
  const std::array<int, 5>& alongStops = vertical ? kDown : kAcross;
  const std::array<int, 5>& acrossStops = vertical ? kAcross : kDown;
  const int start =
      alongStops[static_cast<std::size_t>(stroke.from)] - (stroke.from == 0 ? 0 : kHalfStroke);
  const int end =
      alongStops[static_cast<std::size_t>(stroke.to)] + (stroke.to == 4 ? 0 : kHalfStroke);
  const int side = acrossStops[static_cast<std::size_t>(stroke.at)] - kHalfStroke;
  if (vertical) return CellRect{side, start, 2 * kHalfStroke, end - start};
  return CellRect{start, side, end - start, 2 * kHalfStroke};
}

GlyphShape LineGlyph(std::uint8_t code) {
  const std::string_view arms = kArms[static_cast<std::size_t>(code - kFirstLine)];
  const int up = arms[0] - '0';
  const int down = arms[1] - '0';
  const int left = arms[2] - '0';
  const int right = arms[3] - '0';
  GlyphShape shape;
  // Held by name: a range over the strokes of a temporary would outlive them.
  const auto vertical = LinesAlong(up, down, left, right);
  for (const Stroke& stroke : vertical.All()) shape.Add(StrokeRect(stroke, true));
  const auto horizontal = LinesAlong(left, right, up, down);
  for (const Stroke& stroke : horizontal.All()) shape.Add(StrokeRect(stroke, false));
  return shape;
}

GlyphShape Filled(ShapeFill fill, const CellRect& rect) {
  GlyphShape shape;
  shape.fill = fill;
  shape.Add(rect);
  return shape;
}

GlyphShape Solid(const CellRect& rect) { return Filled(ShapeFill::Solid, rect); }

constexpr CellRect kWholeCell{0, 0, kCellWidth, kCellHeight};

}  // namespace

std::optional<GlyphShape> GlyphShapeOf(std::uint8_t code) {
  switch (code) {
    case 0xB0:
      return Filled(ShapeFill::LightShade, kWholeCell);
    case 0xB1:
      return Filled(ShapeFill::MediumShade, kWholeCell);
    case 0xB2:
      return Filled(ShapeFill::DarkShade, kWholeCell);
    case 0xDB:
      return Solid(kWholeCell);
    case 0xDC:
      return Solid({0, kCellHeight / 2, kCellWidth, kCellHeight / 2});
    case 0xDD:
      return Solid({0, 0, kCellWidth / 2, kCellHeight});
    case 0xDE:
      return Solid({kCellWidth / 2, 0, kCellWidth / 2, kCellHeight});
    case 0xDF:
      return Solid({0, 0, kCellWidth, kCellHeight / 2});
    default:
      break;
  }
  if (code >= kFirstLine && code <= kLastLine) return LineGlyph(code);
  return std::nullopt;
}

}  // namespace popwin
