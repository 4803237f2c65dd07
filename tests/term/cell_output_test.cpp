#include "term/cell_output.hpp"

#include <curses.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <term.h>
#include <unistd.h>

#include <string>

#include "popwin/emu/machine.hpp"

namespace popwin::term {
namespace {

constexpr std::uint8_t kMode = emu::kMode80Color;
constexpr std::uint8_t kYellowOnBlue = 0x1E;
constexpr std::uint8_t kGreyOnBlue = 0x17;

// The output of a description loaded alone, without a curses screen.
class CellOutputTest : public ::testing::Test {
 protected:
  // The description setupterm loaded is the test's to free.
  ~CellOutputTest() override { Unload(); }
  static void Unload() {
    if (cur_term != nullptr) del_curterm(set_curterm(nullptr));
  }
  void Load(const char* name) {
    Unload();
    const int nowhere = open("/dev/null", O_WRONLY);
    ASSERT_GE(nowhere, 0);
    int status = 0;
    ASSERT_EQ(setupterm(name, nowhere, &status), OK) << name;
    close(nowhere);
    output_.Load(ColourDepth::Xterm256);
  }
  CellOutput output_;
};

// A blank shows only its background: after a glyph in yellow on blue, a
// blank in grey on blue needs nothing sent but itself; a colour change of
// both goes as one sequence.
TEST_F(CellOutputTest, ABlankKeepsTheForegroundInForceAndColoursGoInOneSequence) {
  Load("xterm-256color");
  output_.Begin();
  output_.Cell(0, 0, 'A', kYellowOnBlue, kMode);
  output_.Cell(0, 1, ' ', kGreyOnBlue, kMode);
  output_.Cell(0, 2, 'b', kGreyOnBlue, kMode);
  EXPECT_EQ(output_.Bytes(), "\033[1;1H\033(B\033[m\033[38;5;227;48;5;19mA \033[38;5;248mb");
}

// The cursor and the style a present leaves are where the next one starts,
// until something else writes to the terminal; along a row the cursor moves
// by the distance.
TEST_F(CellOutputTest, TheNextPresentStartsWhereTheLastLeftOffUntilForgotten) {
  Load("xterm-256color");
  output_.Begin();
  output_.Cell(3, 4, 'x', 0x07, kMode);
  output_.End(3, 5);
  output_.Begin();
  output_.Cell(3, 5, 'y', 0x07, kMode);
  output_.Cell(3, 9, 'z', 0x07, kMode);
  EXPECT_EQ(output_.Bytes(), "\033[38;5;248;48;5;16my\033[3Cz");
  output_.Forget();
  output_.Begin();
  output_.Cell(3, 10, 'w', 0x07, kMode);
  EXPECT_EQ(output_.Bytes(), "\033[4;11H\033(B\033[m\033[38;5;248;48;5;16mw");
}

// Blanks of a background are erased only where the terminal erases in the
// current colour; where it erases in its own (screen has no back-colour
// erase), only blanks in the terminal's own colours could be.
TEST_F(CellOutputTest, BlanksAreErasedOnlyWhereTheTerminalErasesInTheirColour) {
  struct Case {
    const char* term;
    bool erases;
  };
  for (const Case& c : {Case{"xterm-256color", true}, Case{"screen", false}}) {
    SCOPED_TRACE(c.term);
    Load(c.term);
    const int background = output_.BackgroundOf(kGreyOnBlue, kMode);
    EXPECT_TRUE(output_.ShowsBackgroundOnly(' ', kGreyOnBlue, kMode));
    EXPECT_FALSE(output_.ShowsBackgroundOnly('a', kGreyOnBlue, kMode));
    const int least = output_.EraseThreshold(false, background);
    EXPECT_EQ(least > 0, c.erases);
    if (!c.erases) continue;
    EXPECT_LE(least, 20);
    output_.Begin();
    output_.Erase(0, 0, 20, false, kGreyOnBlue, kMode);
    output_.Erase(1, 0, 80, true, kGreyOnBlue, kMode);
    EXPECT_EQ(output_.Bytes(), "\033[1;1H\033(B\033[m\033[48;5;19m\033[20X\033[2;1H\033[K");
  }
}

}  // namespace
}  // namespace popwin::term
