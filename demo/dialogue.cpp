#include <array>
#include <cstdint>
#include <string>

#include "demo/demo.hpp"
#include "popwin/screen/console.hpp"
#include "popwin/screen/text.hpp"

namespace popwin::demo {

namespace {

constexpr Text kPrompt = "Enter a string to print to the windows [or END] : ";
constexpr Text kEnd = "END";

// Rows 23 and 24 of the 80-column screen, wiped black on black each cycle:
// the echo of the typed line stays in them.
constexpr int kEchoCells = 160;
constexpr std::array<char, kEchoCells> kInputRowsBlank = [] {
  std::array<char, kEchoCells> blanks{};
  blanks.fill(' ');
  return blanks;
}();

}  // namespace

void RunDemo() {
  std::string inputLine;
  std::string lastInputLine;
  std::string upperLine;
  // Room for the longest line up front, so the cycle allocates nothing.
  inputLine.reserve(kMaxLineLength);
  lastInputLine.reserve(kMaxLineLength);
  upperLine.reserve(kMaxLineLength);

  ConsoleClear();
  PrepareWindows();
  for (;;) {
    PutText(23, 1, Text(kInputRowsBlank.data(), kInputRowsBlank.size()), 0);
    inputLine.clear();
    ConsoleLocate(22, 1);
    ConsolePrint(kPrompt);
    ConsoleNewLine();
    // A keyboard never runs dry; a key source that does ends the run as
    // "END" would, rather than waiting for keys that cannot come. A line
    // longer than the two rows scrolls in them, so no part of it is left on
    // row 25, which the cycle does not blank.
    if (ConsoleReadLine(inputLine, kEchoCells) == LineEnd::EndOfInput) return;
    if (inputLine.empty()) inputLine = lastInputLine;
    lastInputLine = inputLine;
    UpperCase(inputLine, upperLine);
    if (upperLine == kEnd) return;
    ShowLine(inputLine);
  }
}

}  // namespace popwin::demo
