// PACEPROB: how many times one OpenWindow that grows its window from the
// centre reads the adapter's status port, as a decimal number on standard
// output. On a PC each retrace wait spins on the port until the adapter's
// own timing lets it go.
#include <cstdint>

#include "dos/runtime/output.hpp"
#include "popwin/window.hpp"
#include "tests/dos/pace_window.hpp"

int main(int, char**) {
  using popwin::testing::kPaceWindow;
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
  popwin::dos::StandardOutput().Put(line, static_cast<std::size_t>(length));
  return 0;
}
