// Checked signed 16-bit arithmetic: every sum, difference and product of the
// system's integers goes through these, so an overflow stops with code 6 at
// the line that caused it instead of wrapping silently.
#pragma once

#include <cstdint>
#include <utility>

#include "popwin/common/error.hpp"

namespace popwin {

namespace detail {

// The stop of a failed check, out of line and cold. It takes the place as its
// three parts, which are constants at every call site, so the place is only
// built on the way to the error and costs nothing when the check passes.
[[noreturn, gnu::cold, gnu::noinline]] inline void StopWith(ErrorCode code, const char* file,
                                                            int line, const char* function) {
  RunError(code, Place{file, line, function});
}

}  // namespace detail

[[nodiscard]] constexpr std::int16_t Narrow16(long long v, Place at = Place::Here()) {
  if (!std::in_range<std::int16_t>(v)) [[unlikely]] {
    detail::StopWith(ErrorCode::Overflow, at.file, at.line, at.function);
  }
  return static_cast<std::int16_t>(v);
}

[[nodiscard]] constexpr std::int16_t Add16(std::int16_t a, std::int16_t b,
                                           Place at = Place::Here()) {
  return Narrow16(int{a} + int{b}, at);
}

[[nodiscard]] constexpr std::int16_t Sub16(std::int16_t a, std::int16_t b,
                                           Place at = Place::Here()) {
  return Narrow16(int{a} - int{b}, at);
}

[[nodiscard]] constexpr std::int16_t Mul16(std::int16_t a, std::int16_t b,
                                           Place at = Place::Here()) {
  return Narrow16(int{a} * int{b}, at);
}

// Integer division dropping the remainder (towards zero). The system only
// divides by constants and sizes; a zero divisor is refused as an illegal call
// rather than left undefined.
[[nodiscard]] constexpr std::int16_t Div16(std::int16_t a, std::int16_t b,
                                           Place at = Place::Here()) {
  if (b == 0) [[unlikely]] {
    detail::StopWith(ErrorCode::IllegalFunctionCall, at.file, at.line, at.function);
  }
  return Narrow16(int{a} / int{b}, at);
}

// A length of a counted string as a 16-bit integer; texts are at most 32,767
// bytes, so a longer one is an overflow like any other.
template <class Sized>
[[nodiscard]] constexpr std::int16_t Length16(const Sized& text, Place at = Place::Here()) {
  return Narrow16(static_cast<long long>(text.size()), at);
}

// The low byte of a 16-bit argument, where the system uses only that byte.
[[nodiscard]] constexpr std::uint8_t LowByte(std::int16_t v) {
  return static_cast<std::uint8_t>(static_cast<std::uint16_t>(v) & 0xFFu);
}

}  // namespace popwin
