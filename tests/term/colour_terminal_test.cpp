/*
 * Checks which terminal name, if any, is chosen for direct colour from the terminal's own name and
 * the colour setting beside it. A null or empty name or setting gives no result.
 */
#include "term/colour_terminal.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace popwin::term {
namespace {

TEST(ColourTerminalTest, ColourTermAsksForTheDirectColourFormOfTheTerminal) {
  struct Case {
    const char* term;
    const char* colourTerm;
    std::optional<std::string> direct;
  };
  // An ending of -256color is replaced by -direct, and a name without it has -direct added. The
  // setting matches in any case, as TrueColor shows. With nothing before -256color there is no
  // name to build on.
  for (const Case& c : {
           Case{"xterm-256color", "truecolor", "xterm-direct"},
           Case{"xterm-256color", "24bit", "xterm-direct"},
           Case{"tmux-256color", "TrueColor", "tmux-direct"},
           Case{"alacritty", "truecolor", "alacritty-direct"},
           Case{"xterm-direct", "truecolor", std::nullopt},
           Case{"xterm-256color", "", std::nullopt},
           Case{"xterm-256color", "yes", std::nullopt},
           Case{"xterm-256color", nullptr, std::nullopt},
           Case{nullptr, "truecolor", std::nullopt},
           Case{"", "truecolor", std::nullopt},
           Case{"-256color", "truecolor", std::nullopt},
       }) {
    SCOPED_TRACE(::testing::Message() << (c.term != nullptr ? c.term : "(unset)") << " "
                                      << (c.colourTerm != nullptr ? c.colourTerm : "(unset)"));
    EXPECT_EQ(DirectColourTerminal(c.term, c.colourTerm), c.direct);
  }
}

}  // namespace
}  // namespace popwin::term
