/*
 * Reads the screen back for the demo tests and builds their input and expected values. Rows works
 * on whole screen rows from the dumps, while the Interior methods take a window's position and
 * width from Table() and read single cells, so they follow a window wherever it was opened.
 */
#include "tests/demo/demo_support.hpp"

#include <sstream>

#include "popwin/common/text.hpp"
#include "popwin/inspect.hpp"
#include "popwin/screen/console.hpp"
#include "popwin/screen/dump.hpp"
#include "popwin/window/table.hpp"

namespace popwin::testing {

namespace {

// Both ends are included, and rows past the end of the dump add nothing. getline strips the
// newline, so it is put back.
std::string Lines(const std::string& dump, int first, int last) {
  std::istringstream in(dump);
  std::string line;
  std::string picked;
  for (int row = 1; std::getline(in, line); ++row) {
    if (row >= first && row <= last) picked += line + '\n';
  }
  return picked;
}

}  // namespace

std::string DemoTest::Rows(int first, int last) {
  // Each dump is cut before joining, so Rows(23, 23) gives the text of row 23 followed by its
  // attributes.
  return Lines(DumpTextRows(), first, last) + Lines(DumpAttrRows(), first, last);
}

std::string DemoTest::InteriorText(int level, int row) const {
  std::string text;
  // The frame takes one column on each side: a window 20 wide has interior columns 1 to 18, and
  // with its left edge at column 2 they are screen columns 3 to 20.
  for (int col = 1; col <= Table().winWidth[level] - 2; ++col) {
    text +=
        static_cast<char>(CellCode(Cell(Table().winRow[level] + row, Table().winCol[level] + col)));
  }
  return text;
}

std::vector<std::uint8_t> DemoTest::InteriorAttrs(int level, int row) const {
  std::vector<std::uint8_t> attrs;
  for (int col = 1; col <= Table().winWidth[level] - 2; ++col) {
    attrs.push_back(CellAttr(Cell(Table().winRow[level] + row, Table().winCol[level] + col)));
  }
  return attrs;
}

void DemoTest::StartOver() { ResetSession(); }

std::vector<emu::Key> Keys(const std::string& typed) {
  std::vector<emu::Key> keys;
  for (const char byte : typed) {
    if (byte == '\b') {
      keys.push_back(emu::Key::Of(emu::Key::Kind::Backspace));
    } else if (byte == '\x1b') {
      keys.push_back(emu::Key::Of(emu::Key::Kind::Escape));
    } else if (byte == '\n') {
      keys.push_back(emu::Key::Of(emu::Key::Kind::Enter));
    } else {
      // The cast keeps bytes from 0x80 up positive where char is signed.
      keys.push_back(emu::Key::Typed(static_cast<std::uint8_t>(byte)));
    }
  }
  return keys;
}

std::vector<std::uint8_t> Expand(const std::vector<AttrRun>& runs) {
  std::vector<std::uint8_t> attrs;
  for (const AttrRun& run : runs)
    attrs.insert(attrs.end(), static_cast<std::size_t>(run.count), run.attr);
  return attrs;
}

}  // namespace popwin::testing
