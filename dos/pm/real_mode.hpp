// What the 32-bit programs reach of real mode: an interrupt made there with
// the registers given (stub.S), the load address of the image, and the
// conversion of an image address to the segment and offset real mode needs.
#pragma once

#include <cstdint>

namespace popwin::pm {

struct RealRegisters {
  std::uint32_t eax = 0, ebx = 0, ecx = 0, edx = 0, esi = 0, edi = 0, ebp = 0;
  std::uint16_t ds = 0, es = 0;
  std::uint16_t flags = 0;  // as the interrupt left them: bit 0 is the carry
  std::uint16_t unused = 0;
};

inline constexpr std::uint16_t kCarryFlag = 0x0001;

}  // namespace popwin::pm

extern "C" {
// The interrupt `vector` in real mode, interrupts enabled for it; on return
// `registers` hold what it left.
void RealInterrupt(int vector, popwin::pm::RealRegisters* registers);
// Where DOS loaded the image: the descriptors' base. Set by the stub.
extern std::uint32_t pm_image_base;
extern std::uint16_t pm_psp_segment;
}

namespace popwin::pm {

// The real-mode address of an image byte: the image lies in conventional
// memory, so every byte of it has one.
struct RealAddress {
  std::uint16_t segment;
  std::uint16_t offset;
};

[[nodiscard]] inline RealAddress RealAddressOf(const void* pointer) {
  const std::uint32_t linear = pm_image_base + reinterpret_cast<std::uint32_t>(pointer);
  return {static_cast<std::uint16_t>(linear >> 4), static_cast<std::uint16_t>(linear & 0xF)};
}

// A byte and a word of memory by its linear address, through FS, which the
// stub keeps on a descriptor for all of memory: video memory, the PSP, the
// BIOS data. The compiler never uses FS.
[[nodiscard]] inline std::uint8_t LinearByte(std::uint32_t linear) {
  std::uint8_t value;
  asm volatile("movb %%fs:(%1), %0" : "=q"(value) : "r"(linear) : "memory");
  return value;
}

}  // namespace popwin::pm
