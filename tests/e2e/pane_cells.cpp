/*
 * Turns a terminal capture into rows of styled cells and looks cells up by position. One running
 * style is carried through the whole capture: each SGR sequence edits it, and each glyph takes a
 * copy of it. Parsing happens once, and lookups then work on the finished rows.
 */
#include "tests/e2e/pane_cells.hpp"

#include <cstddef>

namespace popwin::testing {

namespace {

// Starts with one empty entry, so the result is never empty: the bare sequence ESC[m yields a
// single empty parameter, which ApplySgr reads as 0, a reset.
std::vector<std::string> SplitParameters(const std::string& parameters) {
  std::vector<std::string> split(1);
  for (const char c : parameters) {
    if (c == ';' || c == ':') {
      split.emplace_back();
    } else {
      split.back() += c;
    }
  }
  return split;
}

// Applies one SGR sequence's parameters to the running style.
void ApplySgr(const std::string& parameters, PaneCell& style) {
  const std::vector<std::string> p = SplitParameters(parameters);
  for (std::size_t i = 0; i < p.size(); ++i) {
    const int n = p[i].empty() ? 0 : std::stoi(p[i]);
    if (n == 38 || n == 48) {
      std::string colour = p[i];
      if (i + 2 < p.size() && p[i + 1] == "5") {
        colour += ";5;" + p[i + 2];
        // Steps over the colour's own parameters; otherwise the 5 in "38;5;34" would be taken for
        // blink and the 34 for a foreground.
        i += 2;
      } else if (i + 1 < p.size() && p[i + 1] == "2") {
        // For "38:2::1:2:3" the split is 38, 2, empty, 1, 2, 3, so red moves from index 2 to 3.
        std::size_t red = i + 2;
        // The colon form "38:2::r:g:b" has an empty colour-space field.
        if (red + 3 < p.size() && p[red].empty()) ++red;
        if (red + 2 < p.size()) {
          colour += ";2;" + p[red] + ";" + p[red + 1] + ";" + p[red + 2];
          i = red + 2;
        }
      }
      (n == 38 ? style.foreground : style.background) = colour;
    } else if (n == 0) {
      style = PaneCell{};
    } else if (n == 1) {
      style.bold = true;
    } else if (n == 4) {
      style.underline = true;
    } else if (n == 5) {
      style.blink = true;
    } else if (n == 7) {
      style.reverse = true;
    } else if (n == 22) {
      style.bold = false;
    } else if (n == 24) {
      style.underline = false;
    } else if (n == 25) {
      style.blink = false;
    } else if (n == 27) {
      style.reverse = false;
    } else if ((n >= 30 && n <= 37) || (n >= 90 && n <= 97)) {
      style.foreground = p[i];
    } else if (n == 39) {
      style.foreground.clear();
    } else if ((n >= 40 && n <= 47) || (n >= 100 && n <= 107)) {
      style.background = p[i];
    } else if (n == 49) {
      style.background.clear();
    }
  }
}

// Judges by the lead byte alone: "┌" starts with 0xE2 and so takes 3 bytes.
std::size_t Utf8Length(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

}  // namespace

std::vector<PaneRow> ParsePaneCells(const std::string& capture) {
  std::vector<PaneRow> rows(1);
  // Lives outside the loop because a style stays in force across line ends until a sequence
  // changes it.
  PaneCell style;
  for (std::size_t at = 0; at < capture.size();) {
    const char c = capture[at];
    if (c == '\n') {
      rows.emplace_back();
      ++at;
    } else if (c == '\x1b' && at + 1 < capture.size() && capture[at + 1] == '[') {
      // A control sequence ends at its first byte from '@' to '~'.
      std::size_t end = at + 2;
      while (end < capture.size() && (capture[end] < '@' || capture[end] > '~')) ++end;
      // A sequence cut off by the end of the capture is dropped.
      if (end == capture.size()) break;
      if (capture[end] == 'm') ApplySgr(capture.substr(at + 2, end - at - 2), style);
      at = end + 1;
    } else {
      PaneCell cell = style;
      const std::size_t length = Utf8Length(static_cast<unsigned char>(c));
      cell.glyph = capture.substr(at, length);
      rows.back().push_back(cell);
      at += length;
    }
  }
  // A final newline opens a row with nothing in it; that one is removed, and an empty capture
  // gives no rows.
  if (rows.back().empty()) rows.pop_back();
  return rows;
}

PaneCell CellAt(const std::vector<PaneRow>& rows, int row, int col) {
  // Row or column 0 wraps to a huge unsigned value, so the one bounds check below also covers it.
  const auto r = static_cast<std::size_t>(row - 1);
  const auto c = static_cast<std::size_t>(col - 1);
  if (r < rows.size() && c < rows[r].size()) return rows[r][c];
  // Appended, not assigned from a literal: g++ 12 with the sanitizers takes
  // that assignment for an overlapping copy (-Wrestrict).
  PaneCell blank;
  blank.glyph.push_back(' ');
  return blank;
}

}  // namespace popwin::testing
