// What the demo tests share: the screen as text and attribute rows, a window's
// interior row, and keys typed from a string.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "popwin/emu/keys.hpp"
#include "tests/support/fixture.hpp"

namespace popwin::testing {

class DemoTest : public FreshWindows {
 protected:
  // The text and attribute dumps joined, rows `first` to `last` (1-based).
  [[nodiscard]] static std::string Rows(int first, int last);
  // The characters of a window's interior row (window row 1 is the first
  // interior row), as bytes, and their attributes.
  [[nodiscard]] std::string InteriorText(int level, int row) const;
  [[nodiscard]] std::vector<std::uint8_t> InteriorAttrs(int level, int row) const;
  // A fresh screen, console and window table within one test.
  void StartOver();
};

// The keys of a line as typed: '\b' stands for Backspace, '\x1b' for Escape,
// '\n' for Enter.
[[nodiscard]] std::vector<emu::Key> Keys(const std::string& typed);

// Attributes given as runs: {{0x23, 11}, {0x24, 6}} is eleven 0x23, six 0x24.
struct AttrRun {
  std::uint8_t attr;
  int count;
};
[[nodiscard]] std::vector<std::uint8_t> Expand(const std::vector<AttrRun>& runs);

}  // namespace popwin::testing
