// The processor exceptions of the 32-bit programs. The unwinder and the
// C++ support library come built for later processors and use the
// conditional move (CMOVcc), which a 386 or 486 (and DOSBox) lacks: its
// invalid-opcode exception carries the instruction out and the program goes
// on after it. Any other exception ends the run with its number.
#include <cstdint>

#include "dos/pm/dos.hpp"

namespace {

// What the stub's exception entry leaves on the stack: the registers as
// PUSHAD pushes them, the vector, the error code (0 when the processor
// gives none), then what the processor pushed.
struct ExceptionFrame {
  std::uint32_t edi, esi, ebp, esp, ebx, edx, ecx, eax;
  std::uint32_t vector, error;
  std::uint32_t eip, cs, eflags;
};

// The general register numbered as an instruction numbers it.
std::uint32_t& Register(ExceptionFrame& frame, unsigned number, std::uint32_t& stackPointer) {
  switch (number & 7) {
    case 0:
      return frame.eax;
    case 1:
      return frame.ecx;
    case 2:
      return frame.edx;
    case 3:
      return frame.ebx;
    case 4:
      return stackPointer;
    case 5:
      return frame.ebp;
    case 6:
      return frame.esi;
    default:
      return frame.edi;
  }
}

bool ConditionHolds(unsigned condition, std::uint32_t flags) {
  const bool carry = (flags & 0x001) != 0;
  const bool parity = (flags & 0x004) != 0;
  const bool zero = (flags & 0x040) != 0;
  const bool sign = (flags & 0x080) != 0;
  const bool overflow = (flags & 0x800) != 0;
  bool holds = false;
  switch (condition >> 1) {
    case 0:
      holds = overflow;
      break;
    case 1:
      holds = carry;
      break;
    case 2:
      holds = zero;
      break;
    case 3:
      holds = carry || zero;
      break;
    case 4:
      holds = sign;
      break;
    case 5:
      holds = parity;
      break;
    case 6:
      holds = sign != overflow;
      break;
    default:
      holds = zero || sign != overflow;
      break;
  }
  return (condition & 1) != 0 ? !holds : holds;
}

template <typename T>
T Fetch(const std::uint8_t*& at) {
  T value;
  __builtin_memcpy(&value, at, sizeof value);
  at += sizeof value;
  return value;
}

// Carries out the instruction at the faulting EIP that a later processor
// has and this one lacks, and steps over it; false for any other. They are
// the CMOVcc (the 32-bit form or, after an operand-size prefix, the 16-bit
// one, from a register or from memory through DS), and the hints that a
// processor without shadow stacks takes as no operation: ENDBR32, RDSSPD
// (which leaves its register as it was, so the unwinder sees no shadow
// stack) and the NOPs with an operand (0F 18 to 0F 1F).
bool LaterInstruction(ExceptionFrame& frame) {
  const auto* at = reinterpret_cast<const std::uint8_t*>(frame.eip);
  if (at[0] == 0xF3 && at[1] == 0x0F && at[2] == 0x1E && (at[3] & 0xC0) == 0xC0) {
    frame.eip += 4;
    return true;
  }
  bool word = false;
  if (*at == 0x66) {
    word = true;
    ++at;
  }
  if (at[0] != 0x0F) return false;
  const bool hint = at[1] >= 0x18 && at[1] <= 0x1F;
  if (!hint && (at[1] & 0xF0) != 0x40) return false;
  const unsigned condition = at[1] & 0x0F;
  at += 2;
  const std::uint8_t modrm = *at++;
  const unsigned mod = modrm >> 6;
  const unsigned rm = modrm & 7;
  // The stack pointer before the exception: just past what it pushed.
  std::uint32_t stackPointer = reinterpret_cast<std::uint32_t>(&frame.eflags) + 4;
  std::uint32_t source;
  if (mod == 3) {
    source = Register(frame, rm, stackPointer);
  } else {
    std::uint32_t address = 0;
    if (rm == 4) {
      const std::uint8_t sib = *at++;
      const unsigned index = (sib >> 3) & 7;
      const unsigned base = sib & 7;
      if (index != 4) address = Register(frame, index, stackPointer) << (sib >> 6);
      if (base == 5 && mod == 0) {
        address += Fetch<std::uint32_t>(at);
      } else {
        address += Register(frame, base, stackPointer);
      }
    } else if (rm == 5 && mod == 0) {
      address = Fetch<std::uint32_t>(at);
    } else {
      address = Register(frame, rm, stackPointer);
    }
    if (mod == 1)
      address += static_cast<std::uint32_t>(static_cast<std::int32_t>(Fetch<std::int8_t>(at)));
    if (mod == 2) address += Fetch<std::uint32_t>(at);
    if (hint) {
      frame.eip = reinterpret_cast<std::uint32_t>(at);
      return true;
    }
    const auto* memory = reinterpret_cast<const std::uint8_t*>(address);
    source = word ? std::uint32_t{Fetch<std::uint16_t>(memory)} : Fetch<std::uint32_t>(memory);
  }
  if (!hint && ConditionHolds(condition, frame.eflags)) {
    std::uint32_t& target = Register(frame, (modrm >> 3) & 7, stackPointer);
    target = word ? (target & 0xFFFF0000u) | (source & 0xFFFFu) : source;
  }
  frame.eip = reinterpret_cast<std::uint32_t>(at);
  return true;
}

void PutHex(char* at, std::uint32_t value) {
  for (int k = 7; k >= 0; --k, value >>= 4) at[k] = "0123456789ABCDEF"[value & 0xF];
}

}  // namespace

extern "C" void PmException(ExceptionFrame* frame) {
  if (frame->vector == 6 && LaterInstruction(*frame)) return;
  char message[] = "popwin: processor exception 00 at 00000000\r\n";
  message[28] = static_cast<char>('0' + frame->vector / 10);
  message[29] = static_cast<char>('0' + frame->vector % 10);
  PutHex(message + 34, frame->eip);
  static_cast<void>(popwin::dos::Write(popwin::dos::kStandardError, message, sizeof message - 1));
  popwin::dos::Terminate(3);
}
