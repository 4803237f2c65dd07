// What each DOS runtime gives the part of the runtime both share
// (dos/shared/support.cpp): its heap, and the end of a run that cannot go on.
#pragma once

#include <cstddef>
#include <cstdint>

// The string functions it defines. The runtimes do not include <cstring>,
// whose declarations would not match the memcpy and memset they define.
extern "C" std::size_t strlen(const char* text);
extern "C" int strncmp(const char* a, const char* b, std::size_t bytes);

namespace popwin::dos {

[[nodiscard]] void* Allocate(std::size_t bytes);
void Release(void* pointer);
// Writes `message` on standard error after what standard output holds, and
// ends the program with `status`.
[[noreturn]] void Fatal(const char* message, std::uint8_t status);

}  // namespace popwin::dos
