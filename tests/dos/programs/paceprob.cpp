// PACEPROB: how many times one OpenWindow that grows its window from the
// centre reads the adapter's status port, as a decimal number on standard
// output. On a PC each retrace wait spins on the port until the adapter's
// own timing lets it go. Built as PACEPROB.EXE in real mode and as
// PACEPM.COM in protected mode, beside the two demos.
#include <cstdint>
#include <cstdio>

#include "popwin/screen/display.hpp"
#include "popwin/window.hpp"
#include "tests/dos/pace_window.hpp"

int main(int, char**) {
  using popwin::testing::kPaceWindow;
  popwin::CurrentMachine().UseAdapter();
  popwin::InitWindowTable();
  const std::uint64_t before = popwin::CurrentMachine().PortReads();
  popwin::OpenWindow(kPaceWindow.row, kPaceWindow.col, kPaceWindow.height, kPaceWindow.width,
                     kPaceWindow.attr, kPaceWindow.frameStyle, kPaceWindow.shadowMode,
                     kPaceWindow.explode);
  auto reads = static_cast<std::uint32_t>(popwin::CurrentMachine().PortReads() - before);
  char digits[12];
  int n = 0;
  do {
    digits[n++] = static_cast<char>('0' + reads % 10);
    reads /= 10;
  } while (reads != 0);
  char line[14];
  int length = 0;
  while (n > 0) line[length++] = digits[--n];
  line[length++] = '\r';
  line[length++] = '\n';
  std::fwrite(line, 1, static_cast<std::size_t>(length), stdout);
  return 0;
}
