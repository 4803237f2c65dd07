// The DOS services the programs use (interrupt 0x21), the program segment
// prefix and the far memory reached through FS: what the DOS runtime, the PC
// machine and the programs share. Real mode: every near pointer is an offset
// in the data segment, which DS, ES and SS all name.
#pragma once

#include <cstddef>
#include <cstdint>

namespace popwin::dos {

inline constexpr std::uint16_t kStandardInput = 0;
inline constexpr std::uint16_t kStandardOutput = 1;
inline constexpr std::uint16_t kStandardError = 2;

struct Result {
  std::uint16_t value;  // what AX held: a count or a handle, or the DOS error
  bool failed;          // the carry flag
};

// Read (0x3F) and write (0x40) on a handle.
[[nodiscard]] inline Result Read(std::uint16_t handle, void* buffer, std::uint16_t bytes) {
  std::uint16_t ax = 0x3F00;
  std::uint8_t carry;
  asm volatile("int $0x21\n\tsetc %1"
               : "+a"(ax), "=qm"(carry)
               : "b"(handle), "c"(bytes), "d"(buffer)
               : "cc", "memory");
  return {ax, carry != 0};
}

[[nodiscard]] inline Result Write(std::uint16_t handle, const void* data, std::uint16_t bytes) {
  std::uint16_t ax = 0x4000;
  std::uint8_t carry;
  asm volatile("int $0x21\n\tsetc %1"
               : "+a"(ax), "=qm"(carry)
               : "b"(handle), "c"(bytes), "d"(data)
               : "cc", "memory");
  return {ax, carry != 0};
}

// Create or truncate (0x3C), open for reading (0x3D), close (0x3E); `name`
// ends with a zero byte.
[[nodiscard]] inline Result Create(const char* name) {
  std::uint16_t ax = 0x3C00;
  std::uint8_t carry;
  asm volatile("int $0x21\n\tsetc %1"
               : "+a"(ax), "=qm"(carry)
               : "c"(std::uint16_t{0}), "d"(name)
               : "cc", "memory");
  return {ax, carry != 0};
}

[[nodiscard]] inline Result OpenToRead(const char* name) {
  std::uint16_t ax = 0x3D00;
  std::uint8_t carry;
  asm volatile("int $0x21\n\tsetc %1" : "+a"(ax), "=qm"(carry) : "d"(name) : "cc", "memory");
  return {ax, carry != 0};
}

inline bool Close(std::uint16_t handle) {
  std::uint16_t ax = 0x3E00;
  std::uint8_t carry;
  asm volatile("int $0x21\n\tsetc %1" : "+a"(ax), "=qm"(carry) : "b"(handle) : "cc", "memory");
  return carry == 0;
}

// Whether the handle is a device (the console) rather than a file: IOCTL
// get device information (0x4400), bit 7.
[[nodiscard]] inline bool IsDevice(std::uint16_t handle) {
  std::uint16_t ax = 0x4400;
  std::uint16_t dx;
  std::uint8_t carry;
  asm volatile("int $0x21\n\tsetc %2"
               : "+a"(ax), "=d"(dx), "=qm"(carry)
               : "b"(handle)
               : "cc", "memory");
  return carry == 0 && (dx & 0x80) != 0;
}

// A byte of standard input without echo (0x07): waits for it. Redirected
// input is read the same way.
[[nodiscard]] inline std::uint8_t ReadInputByte() {
  std::uint16_t ax = 0x0700;
  asm volatile("int $0x21" : "+a"(ax) : : "cc", "memory");
  return static_cast<std::uint8_t>(ax & 0xFF);
}

// Whether a byte of standard input is there to read at once (0x0B).
[[nodiscard]] inline bool InputReady() {
  std::uint16_t ax = 0x0B00;
  asm volatile("int $0x21" : "+a"(ax) : : "cc", "memory");
  return (ax & 0xFF) != 0;
}

// Ends the program with `status` as its errorlevel (0x4C).
[[noreturn]] inline void Terminate(std::uint8_t status) {
  asm volatile("int $0x21" : : "a"(std::uint16_t{0x4C00} | status) : "memory");
  __builtin_unreachable();
}

// The segment of the program segment prefix, kept by the start-up code.
[[nodiscard]] std::uint16_t PspSegment();

// Bytes at segment:offset outside the data segment, through FS, which the
// compiler never uses: DS, ES and SS stay on the data segment.
[[nodiscard]] inline std::uint8_t FarByte(std::uint16_t segment, std::uint16_t offset) {
  std::uint8_t value;
  asm volatile("movw %1, %%fs\n\tmovb %%fs:(%2), %0"
               : "=q"(value)
               : "r"(segment), "r"(std::uint32_t{offset})
               : "memory");
  return value;
}

}  // namespace popwin::dos
