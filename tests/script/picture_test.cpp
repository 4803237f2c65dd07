/*
 * Runs short scripts through the interpreter and checks the screen they leave, both as captured
 * cells and as the SVG and HTML drawn from it. Most checks search for exact fragments of markup,
 * so attribute order and number formatting matter. A column is 10 units wide and a row 20, which
 * makes 80 by 25 cells 800 by 500.
 */
#include "tools/script/picture.hpp"

#include <gtest/gtest.h>

#include <string>

#include "tools/script/interpreter.hpp"

namespace popwin::script {
namespace {

// A failed run is recorded with the interpreter's error text, but the screen is still returned and
// the caller's checks go on.
ScreenPicture ScreenOf(const std::string& script) {
  const ScriptRun run = RunScript(script);
  EXPECT_EQ(run.status, 0) << run.errors;
  return run.screen;
}

// The search resumes one byte after the start of a match, so overlapping matches count too.
std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

TEST(Picture, CaptureHoldsEveryCellOfTheMode) {
  const ScreenPicture wide = ScreenOf("PutText 25 80 \"z\" 0x1e");
  EXPECT_EQ(wide.rows, 25);
  EXPECT_EQ(wide.columns, 80);
  ASSERT_EQ(wide.cells.size(), 2000u);
  // The attribute is the high byte and the character the low one: 0x1E and 'z', 0x7A.
  EXPECT_EQ(wide.cells.back(), 0x1e7a);
  EXPECT_EQ(ScreenOf("mode 1").cells.size(), 1000u);
}

TEST(Picture, SvgDrawsBackgroundsAndGlyphsOnFixedCells) {
  // Column 3 starts at x = (3 - 1) * 10 = 20 and row 2 at y = 20. Both attributes have background
  // 1, so one rectangle serves them, while foregrounds 14 and 12 need a text each.
  const std::string svg = RenderSvg(ScreenOf("PutText 2 3 \"A&<\" 0x1e\nPutText 2 6 \"B\" 0x1c"));
  EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
  EXPECT_NE(svg.find("width=\"800\" height=\"500\""), std::string::npos);
  // One run of blue behind the four cells, the glyphs centred on their cells.
  EXPECT_NE(svg.find("<rect x=\"20\" y=\"20\" width=\"40\" height=\"20\" fill=\"#0000AA\"/>"),
            std::string::npos)
      << svg;
  // Each glyph has its own x, the middle of its cell: 20 + 5 = 25 for the first.
  EXPECT_NE(svg.find("<text x=\"25 35 45\" y=\"35\" fill=\"#FFFF55\">A&amp;&lt;</text>"),
            std::string::npos);
  EXPECT_NE(svg.find("<text x=\"55\" y=\"35\" fill=\"#FF5555\">B</text>"), std::string::npos);
  // Blank cells of the start screen draw no glyph at all.
  EXPECT_EQ(Count(svg, "<text"), 2u);
  EXPECT_EQ(Count(svg, "</text>"), 2u);
}

TEST(Picture, LineGlyphsAreShapesAndInvisibleTextIsLeftOut) {
  const std::string svg =
      RenderSvg(ScreenOf("DrawFrame 1 1 3 3 0x1f 2\nPutText 5 1 \"hidden\" 0x33\n"
                         "FillRect 7 1 1 2 0xb0 0x0e"));
  EXPECT_EQ(svg.find("<text"), std::string::npos) << svg;
  EXPECT_EQ(svg.find("╔"), std::string::npos);
  EXPECT_NE(svg.find("<path fill=\"#FFFFFF\" d=\"M1 6h2v14h-2z"), std::string::npos) << svg;
  // One dither pattern for the one shade colour, used by the shade's path.
  EXPECT_EQ(Count(svg, "<pattern id=\"light-FFFF55\""), 1u);
  EXPECT_NE(svg.find("fill=\"url(#light-FFFF55)\""), std::string::npos);
}

TEST(Picture, BlinkIsMarkedAndBlinksOnlyInHtml) {
  // 0x9E is 0x1E with the blink bit set, so only the class tells these cells apart. Byte 0xDB is
  // drawn as a path, which tests the class on both kinds of element.
  const ScreenPicture screen = ScreenOf("PutText 1 1 \"b\\xdb\" 0x9e\nPutText 1 3 \"s\" 0x1e");
  const std::string svg = RenderSvg(screen);
  EXPECT_NE(svg.find("fill=\"#FFFF55\" class=\"blink\">b</text>"), std::string::npos) << svg;
  EXPECT_NE(svg.find("<path fill=\"#FFFF55\" class=\"blink\""), std::string::npos);
  EXPECT_NE(svg.find("fill=\"#FFFF55\">s</text>"), std::string::npos);
  EXPECT_EQ(svg.find("@keyframes"), std::string::npos);
  const std::string html = RenderHtml(screen);
  EXPECT_EQ(html.rfind("<!DOCTYPE html>", 0), 0u);
  EXPECT_NE(html.find(".blink { animation: popwin-blink"), std::string::npos);
  EXPECT_NE(html.find("@keyframes popwin-blink"), std::string::npos);
  EXPECT_NE(html.find(svg.substr(svg.find("<svg"))), std::string::npos);
}

TEST(Picture, MonochromeAndFortyColumnScreens) {
  const std::string mono =
      RenderSvg(ScreenOf("mode 7\nPutText 1 1 \"r\" 0x70\nPutText 1 2 \"u\" 0x01\n"
                         "PutText 1 3 \"n\" 0x08"));
  EXPECT_NE(mono.find("<rect x=\"0\" y=\"0\" width=\"10\" height=\"20\" fill=\"#AAAAAA\"/>"),
            std::string::npos)
      << mono;
  EXPECT_NE(mono.find("fill=\"#000000\">r</text>"), std::string::npos);
  // The underline is a bar one unit high across the second cell, from x = 10.
  EXPECT_NE(mono.find("<path fill=\"#AAAAAA\" d=\"M10 17h10v1h-10z\"/>"), std::string::npos);
  EXPECT_EQ(mono.find(">n</text>"), std::string::npos);
  const std::string narrow = RenderSvg(ScreenOf("mode 1\nPutText 1 40 \"e\" 7"));
  EXPECT_NE(narrow.find("width=\"800\" height=\"500\""), std::string::npos);
  EXPECT_NE(narrow.find("<g transform=\"scale(2 1)\">"), std::string::npos);
  // Column 40 is centred at 39 * 10 + 5 = 395; the scale of 2 takes it to 790 of 800.
  EXPECT_NE(narrow.find("<text x=\"395\" y=\"15\""), std::string::npos);
}

}  // namespace
}  // namespace popwin::script
