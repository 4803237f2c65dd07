// The part of both DOS runtimes that does not depend on the processor's
// mode: comparing and searching memory and strings, the heap's operators,
// and what libstdc++'s headers call where a hosted program would throw.
#include "dos/shared/support.hpp"

#include <cstddef>
#include <new>

extern "C" int memcmp(const void* a, const void* b, std::size_t bytes) {
  const auto* x = static_cast<const unsigned char*>(a);
  const auto* y = static_cast<const unsigned char*>(b);
  for (std::size_t k = 0; k < bytes; ++k) {
    if (x[k] != y[k]) return x[k] < y[k] ? -1 : 1;
  }
  return 0;
}

extern "C" void* memchr(const void* memory, int value, std::size_t bytes) {
  const auto* p = static_cast<const unsigned char*>(memory);
  for (std::size_t k = 0; k < bytes; ++k) {
    if (p[k] == static_cast<unsigned char>(value)) return const_cast<unsigned char*>(p + k);
  }
  return nullptr;
}

extern "C" std::size_t strlen(const char* text) {
  std::size_t n = 0;
  while (text[n] != '\0') ++n;
  return n;
}

extern "C" int strncmp(const char* a, const char* b, std::size_t bytes) {
  for (std::size_t k = 0; k < bytes; ++k) {
    const auto x = static_cast<unsigned char>(a[k]);
    const auto y = static_cast<unsigned char>(b[k]);
    if (x != y) return x < y ? -1 : 1;
    if (x == 0) break;
  }
  return 0;
}

// The heap. Running out of it ends the program: nothing in popwin can go
// on without the memory it asked for.
void* operator new(std::size_t bytes) {
  void* block = popwin::dos::Allocate(bytes);
  if (block == nullptr) popwin::dos::Fatal("popwin: out of memory\r\n", 1);
  return block;
}
void* operator new[](std::size_t bytes) { return operator new(bytes); }
void operator delete(void* block) noexcept { popwin::dos::Release(block); }
void operator delete[](void* block) noexcept { popwin::dos::Release(block); }
void operator delete(void* block, std::size_t) noexcept { popwin::dos::Release(block); }
void operator delete[](void* block, std::size_t) noexcept { popwin::dos::Release(block); }

// A length past max_size() or an allocation that cannot be: nothing in
// popwin catches these, so the run ends, as an uncaught one would end it.
namespace std {
void __throw_length_error(const char*) { popwin::dos::Fatal("popwin: length error\r\n", 3); }
void __throw_bad_alloc() { popwin::dos::Fatal("popwin: out of memory\r\n", 1); }
void __throw_bad_array_new_length() { popwin::dos::Fatal("popwin: out of memory\r\n", 1); }
void __throw_logic_error(const char*) { popwin::dos::Fatal("popwin: logic error\r\n", 3); }
void __throw_out_of_range_fmt(const char*, ...) {
  popwin::dos::Fatal("popwin: out of range\r\n", 3);
}
}  // namespace std
