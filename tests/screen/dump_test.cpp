/*
 * Checks the two text dumps of the screen, one giving the glyph of each cell and one its attribute
 * in hex. Text is put on the screen with PutText, dumped, split into rows by Lines and compared
 * row by row.
 */
#include "popwin/screen/dump.hpp"

#include <gtest/gtest.h>

#include <string>

#include "popwin/screen/text.hpp"
#include "tests/support/fixture.hpp"

namespace popwin {
namespace {

using DumpTest = testing::FreshScreen;

// The dump's lines, each without its line feed; fails unless every row ends
// in one.
std::vector<std::string> Lines(const std::string& dump) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // After the loop `start` is one past the last line feed, so it equals the dump's size only when
  // nothing follows that line feed. An empty dump passes too, with no lines.
  for (std::size_t end; (end = dump.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(dump.substr(start, end - start));
  }
  EXPECT_EQ(start, dump.size()) << "the last row lacks its line feed";
  return lines;
}

TEST_F(DumpTest, TextRowsShowEachCellAsItsGlyph) {
  // The length of 5 is needed because the text starts with a zero byte, which would otherwise end
  // it.
  PutText(1, 1, std::string("\x00\x01\x7f\xb0\xff", 5), 7);
  PutText(25, 78, "end", 7);
  const std::vector<std::string> lines = Lines(DumpTextRows());
  ASSERT_EQ(lines.size(), 25u);
  EXPECT_EQ(lines[0], " ☺⌂░\u00A0" + std::string(75, ' '));
  EXPECT_EQ(lines[1], std::string(80, ' '));
  EXPECT_EQ(lines[24], std::string(77, ' ') + "end");
}

TEST_F(DumpTest, AttributeRowsAreTwoLowercaseHexDigitsACell) {
  PutText(1, 1, "abc", 0xAB);
  PutText(1, 80, "z", 0x0F);
  PutText(25, 1, "q", 0x00);
  const std::vector<std::string> lines = Lines(DumpAttrRows());
  ASSERT_EQ(lines.size(), 25u);
  std::string first = "ababab";
  // Columns 4 to 79 keep attribute 07: 3 + 76 + 1 cells give 160 digits.
  for (int col = 4; col < 80; ++col) first += "07";
  EXPECT_EQ(lines[0], first + "0f");
  EXPECT_EQ(lines[24].substr(0, 4), "0007");
  EXPECT_EQ(lines[24].size(), 160u);
}

TEST_F(DumpTest, FortyColumnModeDumpsFortyCellsARow) {
  machine_.SetMode(1);
  // "x" takes the last cell of row 2 and "y" wraps to the start of row 3.
  PutText(2, 40, "xy", 0x1E);
  const std::vector<std::string> text = Lines(DumpTextRows());
  const std::vector<std::string> attrs = Lines(DumpAttrRows());
  ASSERT_EQ(text.size(), 25u);
  EXPECT_EQ(text[1], std::string(39, ' ') + "x");
  EXPECT_EQ(text[2], "y" + std::string(39, ' '));
  EXPECT_EQ(attrs[2].size(), 80u);
  EXPECT_EQ(attrs[2].substr(0, 4), "1e07");
}

}  // namespace
}  // namespace popwin
