// The cells of a `capture-pane -e` capture: each glyph with the colours and
// attributes its escape sequences gave it, so tests read colours back as a
// user's terminal would show them.
#pragma once

#include <string>
#include <vector>

namespace popwin::testing {

struct PaneCell {
  std::string glyph;  // one UTF-8 character
  // The selecting parameters as sent: "48;5;34", "48;2;0;170;0", "42";
  // empty for the terminal's default colour.
  std::string foreground;
  std::string background;
  bool bold = false;
  bool blink = false;
  bool underline = false;
  bool reverse = false;
};

using PaneRow = std::vector<PaneCell>;

// One row a line; trailing blanks that tmux leaves out are absent.
[[nodiscard]] std::vector<PaneRow> ParsePaneCells(const std::string& capture);

// The cell at a 1-based row and column, or a blank in default colours where
// the capture has none.
[[nodiscard]] PaneCell CellAt(const std::vector<PaneRow>& rows, int row, int col);

}  // namespace popwin::testing
