// The PC's own hardware as the protected-mode programs reach it: video
// memory by its linear address through a descriptor for all of memory, the
// I/O ports with `in`, and the BIOS video interrupt made in real mode. The
// interrupt flag stays clear in protected mode (there is no handler for a
// hardware interrupt there): interrupts come only during a BIOS or DOS call,
// so a run of cells is never interrupted.
#pragma once

#include <cstddef>
#include <cstdint>

#include "dos/pm/real_mode.hpp"

namespace popwin::pc {

struct ProtectedModePorts {
  // The stub's descriptor for all of memory from address 0.
  static constexpr std::uint16_t kFlatSelector = 0x28;

  [[nodiscard]] static std::uint32_t Linear(std::uint16_t segment, std::uint16_t offset) {
    return (std::uint32_t{segment} << 4) + offset;
  }

  // FS is on all of memory throughout, and the compiler never uses it. The
  // string instructions take ES (and DS to read), which are put back before
  // the statement ends.
  [[nodiscard]] static std::uint16_t FarWord(std::uint16_t segment, std::uint16_t offset) {
    std::uint16_t value;
    asm volatile("movw %%fs:(%1), %0" : "=r"(value) : "r"(Linear(segment, offset)) : "memory");
    return value;
  }

  static void SetFarWord(std::uint16_t segment, std::uint16_t offset, std::uint16_t value) {
    asm volatile("movw %1, %%fs:(%0)" : : "r"(Linear(segment, offset)), "r"(value) : "memory");
  }

  static void SetFarByte(std::uint16_t segment, std::uint16_t offset, std::uint8_t value) {
    asm volatile("movb %1, %%fs:(%0)" : : "r"(Linear(segment, offset)), "q"(value) : "memory");
  }

  static void CopyWordsOut(std::uint16_t segment, std::uint16_t offset, const std::uint16_t* source,
                           std::size_t words) {
    std::uint32_t target = Linear(segment, offset);
    asm volatile("pushw %%es\n\tmovw %3, %%es\n\trep movsw\n\tpopw %%es"
                 : "+D"(target), "+S"(source), "+c"(words)
                 : "r"(kFlatSelector)
                 : "memory");
  }

  static void CopyWordsIn(std::uint16_t segment, std::uint16_t offset, std::uint16_t* target,
                          std::size_t words) {
    std::uint32_t source = Linear(segment, offset);
    asm volatile("pushw %%ds\n\tmovw %3, %%ds\n\trep movsw\n\tpopw %%ds"
                 : "+D"(target), "+S"(source), "+c"(words)
                 : "r"(kFlatSelector)
                 : "memory");
  }

  static void FillWords(std::uint16_t segment, std::uint16_t offset, std::uint16_t value,
                        std::size_t words) {
    std::uint32_t target = Linear(segment, offset);
    asm volatile("pushw %%es\n\tmovw %3, %%es\n\trep stosw\n\tpopw %%es"
                 : "+D"(target), "+c"(words)
                 : "a"(value), "r"(kFlatSelector)
                 : "memory");
  }

  [[nodiscard]] static std::uint8_t InPort(std::uint16_t port) {
    std::uint8_t value;
    asm volatile("inb %1, %0" : "=a"(value) : "Nd"(port));
    return value;
  }

  static void DisableInterrupts() {}
  static void EnableInterrupts() {}

  // Interrupt 0x10 in real mode with AX, BX, CX and DX as given, and as the
  // BIOS leaves them; the other registers are the caller's again afterwards.
  static void VideoInterrupt(std::uint16_t& ax, std::uint16_t& bx, std::uint16_t& cx,
                             std::uint16_t& dx) {
    pm::RealRegisters registers;
    registers.eax = ax;
    registers.ebx = bx;
    registers.ecx = cx;
    registers.edx = dx;
    RealInterrupt(0x10, &registers);
    ax = static_cast<std::uint16_t>(registers.eax);
    bx = static_cast<std::uint16_t>(registers.ebx);
    cx = static_cast<std::uint16_t>(registers.ecx);
    dx = static_cast<std::uint16_t>(registers.edx);
  }
};

}  // namespace popwin::pc
