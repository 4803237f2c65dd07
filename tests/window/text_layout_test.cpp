// The layout worked out ahead must be the one WindowPrint makes: over random
// texts and widths, the rows written, the widest column and the part that
// fits on fewer rows are compared with WindowPrint's own output.
#include "window/text_layout.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "popwin/screen/rect.hpp"
#include "popwin/window.hpp"
#include "tests/window/window_support.hpp"

namespace popwin {
namespace {

using testing::At;
using testing::TakeScreen;

constexpr std::uint32_t kSeed = 1414;
constexpr int kTrials = 400;
constexpr std::uint8_t kUnwritten = 0xB1;

// Blanks and words of every length up to beyond a line, and single blanks at
// line starts, where WindowPrint drops them.
std::string RandomText(std::mt19937& random) {
  std::string text;
  const int chunks = std::uniform_int_distribution<int>(0, 16)(random);
  for (int k = 0; k < chunks; ++k) {
    const bool blanks = std::uniform_int_distribution<int>(0, 2)(random) == 0;
    const int length = blanks ? std::uniform_int_distribution<int>(1, 3)(random)
                              : std::uniform_int_distribution<int>(1, 60)(random);
    text += std::string(static_cast<std::size_t>(length), blanks ? ' ' : 'w');
    if (!blanks && std::uniform_int_distribution<int>(0, 1)(random) == 0) text += ' ';
  }
  return text;
}

// Where WindowPrint writes in a 25-row window of `lineWidth` interior
// columns over unwritten cells: the last row and the widest column it wrote,
// unless it scrolled.
struct Written {
  int rows = 0;
  int widest = 0;
  bool scrolled = false;
};

class TextLayoutTest : public testing::WindowTest {
 protected:
  Written PrintAndLook(Text text, std::int16_t lineWidth) {
    StartOver();
    OpenWindow(1, 1, 25, Add16(lineWidth, 2), 0x07, 0, 0, 0);
    FillRect(2, 2, 23, lineWidth, kUnwritten, 0x07);
    const testing::BiosLog bios(machine_);
    WindowPrint(1, 0, text, 1);
    const testing::Screenshot screen = TakeScreen(machine_);
    Written written;
    written.scrolled = !bios.Scrolls().empty();
    for (int row = 1; row <= 23; ++row) {
      for (int col = 1; col <= lineWidth; ++col) {
        if (CellCode(At(screen, 1 + row, 1 + col)) == kUnwritten) continue;
        written.rows = row;
        written.widest = std::max(written.widest, col);
      }
    }
    return written;
  }
};

TEST_F(TextLayoutTest, TheLayoutIsTheOneWindowPrintMakes) {
  std::mt19937 random(kSeed);
  for (int trial = 0; trial < kTrials; ++trial) {
    const std::string text = RandomText(random);
    const auto lineWidth =
        static_cast<std::int16_t>(std::uniform_int_distribution<int>(1, 56)(random));
    const auto maxRows =
        static_cast<std::int16_t>(std::uniform_int_distribution<int>(1, 8)(random));
    SCOPED_TRACE(::testing::Message() << "trial " << trial << " width " << lineWidth << " rows "
                                      << maxRows << " text \"" << text << '"');
    const popup::TextLayout all = popup::LayOutText(text, lineWidth, 23);
    const Written whole = PrintAndLook(text, lineWidth);
    if (whole.scrolled) continue;
    EXPECT_EQ(all.rows, whole.rows);
    EXPECT_EQ(all.widest, whole.widest);

    const popup::TextLayout fitted = popup::LayOutText(text, lineWidth, maxRows);
    const Written part = PrintAndLook(Text(text).substr(0, fitted.shown), lineWidth);
    EXPECT_EQ(fitted.rows, part.rows);
    EXPECT_LE(part.rows, maxRows);
    EXPECT_EQ(fitted.rows, std::min(all.rows, maxRows));
  }
}

TEST_F(TextLayoutTest, EdgesOfTheRules) {
  struct Case {
    const char* text;
    std::int16_t lineWidth;
    std::int16_t rows, widest;
  };
  const Case cases[] = {
      {"", 10, 0, 0},
      {" ", 10, 0, 0},              // a blank at column 1 is dropped
      {"abcdefghij", 10, 1, 10},    // exactly a line
      {"abcdefghij x", 10, 2, 10},  // the blank after it is dropped
      {"abcdefghi ab", 10, 2, 9},   // the line advances on the last column
      {"abcdefgh a", 10, 2, 9},     // the blank on column 9
      {"abcdefghijklmnopqrstuvwxyz", 10, 3, 10},
      {"   a", 10, 1, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const popup::TextLayout layout = popup::LayOutText(c.text, c.lineWidth, 23);
    EXPECT_EQ(layout.rows, c.rows);
    EXPECT_EQ(layout.widest, c.widest);
    EXPECT_EQ(layout.shown, std::string(c.text).size());
  }
}

}  // namespace
}  // namespace popwin
