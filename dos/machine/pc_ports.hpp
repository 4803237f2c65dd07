// The PC's own hardware as the PC machine reaches it in real mode: video
// memory through a segment register, the I/O ports, the interrupt flag and
// the BIOS video interrupt. Each function is a few instructions, inline, so
// that a run of cells costs what its loop costs.
#pragma once

#include <cstddef>
#include <cstdint>

namespace popwin::pc {

struct RealModePorts {
  // FS holds the segment for single cells: the compiler never uses FS, so
  // nothing else has to be saved around it. The string instructions of a run
  // take ES (and DS to read), which the compiler does use; they are put back
  // before the statement ends.
  [[nodiscard]] static std::uint16_t FarWord(std::uint16_t segment, std::uint16_t offset) {
    std::uint16_t value;
    asm volatile("movw %1, %%fs\n\tmovw %%fs:(%2), %0"
                 : "=r"(value)
                 : "r"(segment), "r"(std::uint32_t{offset})
                 : "memory");
    return value;
  }

  static void SetFarWord(std::uint16_t segment, std::uint16_t offset, std::uint16_t value) {
    asm volatile("movw %0, %%fs\n\tmovw %2, %%fs:(%1)"
                 :
                 : "r"(segment), "r"(std::uint32_t{offset}), "r"(value)
                 : "memory");
  }

  static void SetFarByte(std::uint16_t segment, std::uint16_t offset, std::uint8_t value) {
    asm volatile("movw %0, %%fs\n\tmovb %2, %%fs:(%1)"
                 :
                 : "r"(segment), "r"(std::uint32_t{offset}), "q"(value)
                 : "memory");
  }

  // `words` words from the data segment to segment:offset.
  static void CopyWordsOut(std::uint16_t segment, std::uint16_t offset, const std::uint16_t* source,
                           std::size_t words) {
    std::uint32_t target = offset;
    asm volatile("pushw %%es\n\tmovw %3, %%es\n\trep movsw\n\tpopw %%es"
                 : "+D"(target), "+S"(source), "+c"(words)
                 : "r"(segment)
                 : "memory");
  }

  // `words` words from segment:offset into the data segment.
  static void CopyWordsIn(std::uint16_t segment, std::uint16_t offset, std::uint16_t* target,
                          std::size_t words) {
    std::uint32_t source = offset;
    asm volatile("pushw %%ds\n\tmovw %3, %%ds\n\trep movsw\n\tpopw %%ds"
                 : "+D"(target), "+S"(source), "+c"(words)
                 : "r"(segment)
                 : "memory");
  }

  // `words` copies of one word from segment:offset on.
  static void FillWords(std::uint16_t segment, std::uint16_t offset, std::uint16_t value,
                        std::size_t words) {
    std::uint32_t target = offset;
    asm volatile("pushw %%es\n\tmovw %3, %%es\n\trep stosw\n\tpopw %%es"
                 : "+D"(target), "+c"(words)
                 : "a"(value), "r"(segment)
                 : "memory");
  }

  [[nodiscard]] static std::uint8_t InPort(std::uint16_t port) {
    std::uint8_t value;
    asm volatile("inb %1, %0" : "=a"(value) : "Nd"(port));
    return value;
  }

  static void DisableInterrupts() { asm volatile("cli" ::: "memory"); }
  static void EnableInterrupts() { asm volatile("sti" ::: "memory"); }

  // Interrupt 0x10 with AX, BX, CX and DX as given, and as the BIOS leaves
  // them. Some BIOSes' scroll changes BP, SI and DI too: they are kept.
  static void VideoInterrupt(std::uint16_t& ax, std::uint16_t& bx, std::uint16_t& cx,
                             std::uint16_t& dx) {
    asm volatile("pushl %%ebp\n\tint $0x10\n\tpopl %%ebp"
                 : "+a"(ax), "+b"(bx), "+c"(cx), "+d"(dx)
                 :
                 : "si", "di", "cc", "memory");
  }
};

}  // namespace popwin::pc
