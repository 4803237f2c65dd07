// STUFFKEY: puts the console keys of tests/dos/console_keys.hpp in the BIOS
// keyboard buffer (interrupt 0x16, AH 0x05), for the next program to read as
// typed; status 1 when the buffer has no room.
#include <cstdint>

#include "tests/dos/console_keys.hpp"

int main(int, char**) {
  for (const std::uint16_t word : popwin::testing::kConsoleKeyWords) {
    std::uint16_t ax = 0x0500;
    const std::uint16_t cx = word;
    asm volatile("int $0x16" : "+a"(ax) : "c"(cx) : "cc", "memory");
    if ((ax & 0xFF) != 0) return 1;
  }
  return 0;
}
