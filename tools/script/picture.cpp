/*
 * Draws a captured screen as SVG markup, alone or inside an HTML page. CaptureScreen copies the
 * machine's cells first, and the drawing then works from that copy alone. Drawing collects the
 * foreground before it writes anything, because the shade patterns it must define depend on the
 * colours found there. It then paints in layers: a black base, background runs, shapes, and last
 * the font text.
 */
#include "tools/script/picture.hpp"

#include <optional>
#include <string_view>

#include "popwin/screen/cp437.hpp"
#include "popwin/screen/glyph_shapes.hpp"
#include "tools/script/palette.hpp"

namespace popwin::script {

namespace {

// The picture is this wide whatever the screen's column count; Drawing stretches narrower screens
// to fill it.
constexpr int kPictureColumns = 80;
constexpr std::string_view kBlackColour = "#000000";
constexpr std::string_view kFonts = "'DejaVu Sans Mono','Liberation Mono',Menlo,Consolas,monospace";

bool IsBlankGlyph(std::uint8_t code) { return code == 0x00 || code == 0x20 || code == 0xFF; }

// The foreground drawn in one colour with one fill and one blink state: all
// its rectangles go into one path.
struct ShapeGroup {
  std::string_view colour;
  ShapeFill fill;
  bool blink;
  std::string path;
};

// The glyphs of one row in one colour and blink state: one text element,
// each glyph placed on its own cell's centre.
struct TextGroup {
  std::string_view colour;
  bool blink;
  std::string xs;
  std::string glyphs;
};

// Finds the matching group or appends the fresh one, so groups keep the order of first use. The
// reference holds only until the next group is added to the same vector, so use it before calling
// again.
template <class Group, class Matches>
Group& GroupFor(std::vector<Group>& groups, Matches&& matches, Group fresh) {
  for (Group& group : groups) {
    if (matches(group)) return group;
  }
  groups.push_back(std::move(fresh));
  return groups.back();
}

// x and y are the cell's corner and the rectangle is relative to it. A cell at 8, 16 with a
// rectangle at 0, 0 of 8 by 1 gives M8 16h8v1h-8z.
void AppendRect(std::string& path, int x, int y, const CellRect& rect) {
  path += 'M' + std::to_string(x + rect.x) + ' ' + std::to_string(y + rect.y) + 'h' +
          std::to_string(rect.width) + 'v' + std::to_string(rect.height) + 'h' +
          std::to_string(-rect.width) + 'z';
}

// Quotes are left alone because the result goes between tags, not into an attribute. Going byte by
// byte is sound, since the bytes of a multi-byte UTF-8 character are all above 0x7F.
void AppendEscaped(std::string& out, std::string_view utf8) {
  for (const char c : utf8) {
    if (c == '&') {
      out += "&amp;";
    } else if (c == '<') {
      out += "&lt;";
    } else if (c == '>') {
      out += "&gt;";
    } else {
      out += c;
    }
  }
}

// The leading space lets it follow another attribute directly. Only the HTML page has a style for
// this class, so the plain SVG stays steady.
std::string ClassOf(bool blink) { return blink ? " class=\"blink\"" : ""; }

std::string_view PatternName(ShapeFill fill) {
  switch (fill) {
    case ShapeFill::LightShade:
      return "light";
    case ShapeFill::MediumShade:
      return "medium";
    case ShapeFill::DarkShade:
      return "dark";
    case ShapeFill::Solid:
      break;
  }
  return "";
}

// A shade is a dither of 2-pixel dots in a 4-pixel tile laid from the
// picture's origin, so neighbouring shaded cells continue one pattern.
std::string PatternId(const ShapeGroup& group) {
  // The colour loses its `#`, which gives an id such as light-AA5500 that fits in url(#...).
  return std::string(PatternName(group.fill)) + '-' + std::string(group.colour.substr(1));
}

std::string PatternDefinition(const ShapeGroup& group) {
  std::string dots;
  // Of the tile's 16 pixels the light shade fills 4, the medium 8 and the dark 12. Solid groups
  // must not come here, as they would get the dark pattern; Drawing filters them out.
  switch (group.fill) {
    case ShapeFill::LightShade:
      dots = "M0 0h2v2h-2z";
      break;
    case ShapeFill::MediumShade:
      dots = "M0 0h2v2h-2zM2 2h2v2h-2z";
      break;
    default:
      dots = "M0 0h4v2h-4zM0 2h2v2h-2z";
      break;
  }
  return "<pattern id=\"" + PatternId(group) +
         "\" width=\"4\" height=\"4\" patternUnits=\"userSpaceOnUse\"><path fill=\"" +
         std::string(group.colour) + "\" d=\"" + dots + "\"/></pattern>\n";
}

// Joins neighbouring cells of one background into one rectangle per run: if columns 3 to 7 match,
// col is 3, end is 8 and the width is 5 cells.
std::string BackgroundRuns(const ScreenPicture& picture) {
  std::string out;
  for (int row = 0; row < picture.rows; ++row) {
    int col = 0;
    while (col < picture.columns) {
      const auto cellAt = [&](int c) {
        return picture.cells[static_cast<std::size_t>(row * picture.columns + c)];
      };
      const std::string_view colour = LookOf(CellAttr(cellAt(col)), picture.mode).background;
      int end = col + 1;
      while (end < picture.columns &&
             LookOf(CellAttr(cellAt(end)), picture.mode).background == colour) {
        ++end;
      }
      // Black runs need no rectangle, because Drawing has already painted the whole picture black.
      if (colour != kBlackColour) {
        out += "<rect x=\"" + std::to_string(col * kCellWidth) + "\" y=\"" +
               std::to_string(row * kCellHeight) + "\" width=\"" +
               std::to_string((end - col) * kCellWidth) + "\" height=\"" +
               std::to_string(kCellHeight) + "\" fill=\"" + std::string(colour) + "\"/>\n";
      }
      col = end;
    }
  }
  return out;
}

// Shapes are grouped over the whole screen, while text is finished row by row because each text
// element has a single baseline.
struct Foreground {
  std::vector<ShapeGroup> shapes;
  std::string text;
};

Foreground DrawForeground(const ScreenPicture& picture) {
  Foreground foreground;
  for (int row = 0; row < picture.rows; ++row) {
    std::vector<TextGroup> rowText;
    for (int col = 0; col < picture.columns; ++col) {
      const ScreenCell cell = picture.cells[static_cast<std::size_t>(row * picture.columns + col)];
      const CellLook look = LookOf(CellAttr(cell), picture.mode);
      // Equal colours mean a hidden glyph; the cell's underline is left out with it.
      if (look.foreground == look.background) continue;
      const int x = col * kCellWidth;
      const int y = row * kCellHeight;
      // Gives the path for this cell's colour, blink state and the given fill, adding the group on
      // first use. Only fills that are really drawn get a group, and so a pattern.
      const auto shapesIn = [&](ShapeFill fill) -> std::string& {
        return GroupFor(
                   foreground.shapes,
                   [&](const ShapeGroup& g) {
                     return g.colour == look.foreground && g.fill == fill && g.blink == look.blink;
                   },
                   ShapeGroup{look.foreground, fill, look.blink, {}})
            .path;
      };
      // Comes before the blank test so that an underlined space still shows its line.
      if (look.underline) {
        AppendRect(shapesIn(ShapeFill::Solid), x, y, CellRect{0, kUnderlineTop, kCellWidth, 1});
      }
      const std::uint8_t code = CellCode(cell);
      if (IsBlankGlyph(code)) continue;
      if (const std::optional<GlyphShape> shape = GlyphShapeOf(code)) {
        std::string& path = shapesIn(shape->fill);
        for (const CellRect& rect : shape->Rects()) AppendRect(path, x, y, rect);
        continue;
      }
      TextGroup& group = GroupFor(
          rowText,
          [&](const TextGroup& g) { return g.colour == look.foreground && g.blink == look.blink; },
          TextGroup{look.foreground, look.blink, {}, {}});
      // SVG matches the x values to the characters in order, so each glyph must add exactly one
      // value. It is the cell's middle, to go with the middle text anchor set in Drawing.
      if (!group.xs.empty()) group.xs += ' ';
      group.xs += std::to_string(x + kCellWidth / 2);
      AppendEscaped(group.glyphs, Cp437Utf8(code));
    }
    for (const TextGroup& group : rowText) {
      foreground.text += "<text x=\"" + group.xs + "\" y=\"" +
                         std::to_string(row * kCellHeight + kGlyphBaseline) + "\" fill=\"" +
                         std::string(group.colour) + '"' + ClassOf(group.blink) + '>' +
                         group.glyphs + "</text>\n";
    }
  }
  return foreground;
}

std::string Drawing(const ScreenPicture& picture) {
  const int width = kPictureColumns * kCellWidth;
  const int height = picture.rows * kCellHeight;
  // 40 columns give 80 / 40 = 2 and 80 columns give 1; the test avoids a division by zero for an
  // empty picture.
  const int widen = picture.columns > 0 ? kPictureColumns / picture.columns : 1;
  const Foreground foreground = DrawForeground(picture);

  std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(width) +
                    "\" height=\"" + std::to_string(height) + "\" viewBox=\"0 0 " +
                    std::to_string(width) + ' ' + std::to_string(height) + "\">\n";
  svg += "<title>popwin screen, " + std::to_string(picture.columns) + " x " +
         std::to_string(picture.rows) + "</title>\n";
  std::string patterns;
  for (const ShapeGroup& group : foreground.shapes) {
    if (group.fill != ShapeFill::Solid) patterns += PatternDefinition(group);
  }
  if (!patterns.empty()) svg += "<defs>\n" + patterns + "</defs>\n";
  svg += "<rect width=\"" + std::to_string(width) + "\" height=\"" + std::to_string(height) +
         "\" fill=\"" + std::string(kBlackColour) + "\"/>\n";
  // Only x is scaled, so everything inside is placed in unscaled cells. The black base stays
  // outside because it already has the full width.
  if (widen != 1) svg += "<g transform=\"scale(" + std::to_string(widen) + " 1)\">\n";
  // Later elements cover earlier ones, so backgrounds must come before shapes and text.
  svg += "<g shape-rendering=\"crispEdges\">\n" + BackgroundRuns(picture);
  for (const ShapeGroup& group : foreground.shapes) {
    const std::string fill = group.fill == ShapeFill::Solid ? std::string(group.colour)
                                                            : "url(#" + PatternId(group) + ')';
    svg += "<path fill=\"" + fill + '"' + ClassOf(group.blink) + " d=\"" + group.path + "\"/>\n";
  }
  svg += "</g>\n<g font-family=\"" + std::string(kFonts) +
         "\" font-size=\"16\" text-anchor=\"middle\">\n" + foreground.text + "</g>\n";
  // Must be tested just as the opening tag was, or the groups do not balance.
  if (widen != 1) svg += "</g>\n";
  return svg + "</svg>\n";
}

}  // namespace

ScreenPicture CaptureScreen(const Machine& machine) {
  ScreenPicture picture;
  picture.mode = machine.Mode();
  picture.rows = machine.Rows();
  picture.columns = machine.Columns();
  // The drawing code finds a cell at row * columns + col, so this order must stay.
  for (int row = 0; row < picture.rows; ++row) {
    for (int col = 0; col < picture.columns; ++col)
      picture.cells.push_back(machine.CellAt(row, col));
  }
  return picture;
}

std::string RenderSvg(const ScreenPicture& picture) {
  // The XML declaration is added here and not in Drawing, because the HTML page embeds the same
  // drawing in its body.
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + Drawing(picture);
}

// The blink rate is the adapter's: the glyph is shown for 16 frames at 60 Hz
// and hidden for 16, a cycle of 0.533 s.
std::string RenderHtml(const ScreenPicture& picture) {
  // With step-end the opacity jumps instead of fading: shown up to the 50% mark, hidden from there
  // to the end of the cycle.
  return "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
         "<title>popwin screen</title>\n<style>\n"
         "body { margin: 0; background: #000000; }\n"
         "svg { display: block; }\n"
         ".blink { animation: popwin-blink 0.533s step-end infinite; }\n"
         "@keyframes popwin-blink { 50% { opacity: 0; } }\n"
         "</style>\n</head>\n<body>\n" +
         Drawing(picture) + "</body>\n</html>\n";
}

}  // namespace popwin::script
