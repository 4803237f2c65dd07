// The command line as DOS gives it, for both runtimes: the tail at offset
// 0x80 of the PSP (a length byte, then the text up to a CR), split at blanks
// and tabs, since DOS has no quoting, and handed to main.
#pragma once

#include <cstdint>

int main(int argc, char** argv);

namespace popwin::dos {

// `pspByte(offset)` reads the PSP's byte at `offset`, as the runtime reaches
// it.
template <typename PspByte>
int RunMainWithCommandLine(PspByte pspByte) {
  constexpr int kMaxArguments = 16;
  static char tail[128];
  static char* argv[kMaxArguments + 2];
  const std::uint8_t length = pspByte(0x80);
  int n = 0;
  for (; n < length && n < 127; ++n) {
    const auto byte = static_cast<char>(pspByte(static_cast<std::uint16_t>(0x81 + n)));
    if (byte == '\r') break;
    tail[n] = byte;
  }
  tail[n] = '\0';
  static char name[] = "";
  int argc = 0;
  argv[argc++] = name;
  for (char* at = tail; *at != '\0' && argc <= kMaxArguments;) {
    while (*at == ' ' || *at == '\t') *at++ = '\0';
    if (*at == '\0') break;
    argv[argc++] = at;
    while (*at != '\0' && *at != ' ' && *at != '\t') ++at;
  }
  argv[argc] = nullptr;
  return main(argc, argv);
}

}  // namespace popwin::dos
