// The DOS services the 32-bit programs use (interrupt 0x21), each made in
// real mode through RealInterrupt; buffers are the image's own, which real
// mode reaches by segment and offset.
#pragma once

#include <cstddef>
#include <cstdint>

#include "dos/pm/real_mode.hpp"

namespace popwin::dos {

inline constexpr std::uint16_t kStandardInput = 0;
inline constexpr std::uint16_t kStandardOutput = 1;
inline constexpr std::uint16_t kStandardError = 2;

struct Result {
  std::uint16_t value;  // what AX held: a count or a handle, or the DOS error
  bool failed;          // the carry flag
};

[[nodiscard]] inline Result Dos(pm::RealRegisters& registers) {
  RealInterrupt(0x21, &registers);
  return {static_cast<std::uint16_t>(registers.eax), (registers.flags & pm::kCarryFlag) != 0};
}

[[nodiscard]] inline Result DosWithBuffer(std::uint16_t ax, std::uint16_t bx, std::uint16_t cx,
                                          const void* buffer) {
  const pm::RealAddress at = pm::RealAddressOf(buffer);
  pm::RealRegisters registers;
  registers.eax = ax;
  registers.ebx = bx;
  registers.ecx = cx;
  registers.edx = at.offset;
  registers.ds = at.segment;
  return Dos(registers);
}

// Read (0x3F) and write (0x40) on a handle.
[[nodiscard]] inline Result Read(std::uint16_t handle, void* buffer, std::uint16_t bytes) {
  return DosWithBuffer(0x3F00, handle, bytes, buffer);
}

[[nodiscard]] inline Result Write(std::uint16_t handle, const void* data, std::uint16_t bytes) {
  return DosWithBuffer(0x4000, handle, bytes, data);
}

// Open for reading (0x3D) and close (0x3E); `name` ends with a zero byte.
[[nodiscard]] inline Result OpenToRead(const char* name) {
  return DosWithBuffer(0x3D00, 0, 0, name);
}

inline bool Close(std::uint16_t handle) {
  pm::RealRegisters registers;
  registers.eax = 0x3E00;
  registers.ebx = handle;
  return !Dos(registers).failed;
}

// Whether the handle is a device (the console) rather than a file: IOCTL
// get device information (0x4400), bit 7.
[[nodiscard]] inline bool IsDevice(std::uint16_t handle) {
  pm::RealRegisters registers;
  registers.eax = 0x4400;
  registers.ebx = handle;
  return !Dos(registers).failed && (registers.edx & 0x80) != 0;
}

// A byte of standard input without echo (0x07): waits for it. Redirected
// input is read the same way.
[[nodiscard]] inline std::uint8_t ReadInputByte() {
  pm::RealRegisters registers;
  registers.eax = 0x0700;
  static_cast<void>(Dos(registers));
  return static_cast<std::uint8_t>(registers.eax & 0xFF);
}

// Whether a byte of standard input is there to read at once (0x0B).
[[nodiscard]] inline bool InputReady() {
  pm::RealRegisters registers;
  registers.eax = 0x0B00;
  static_cast<void>(Dos(registers));
  return (registers.eax & 0xFF) != 0;
}

// Ends the program with `status` as its errorlevel (0x4C).
[[noreturn]] inline void Terminate(std::uint8_t status) {
  pm::RealRegisters registers;
  registers.eax = 0x4C00u | status;
  RealInterrupt(0x21, &registers);
  __builtin_unreachable();
}

}  // namespace popwin::dos
