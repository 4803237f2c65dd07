// What every fuzz target does around one input: the library started afresh
// before it, and after each call the checks that no sanitizer can make.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "popwin/emu/machine.hpp"

namespace popwin::fuzz {

// Runtime errors throw RunErrorThrown from now on, so that a target can take
// one as an outcome and return.
void ThrowRunErrors();

// Starts the session afresh, whatever the previous input left behind, with
// its machine in `mode`.
emu::Machine& FreshLibrary(std::uint8_t mode = emu::kMode80Color);

// Aborts with a report naming the operation and the promise it broke: the
// fuzzer takes that as a finding.
[[noreturn]] void Broken(const char* operation, const char* promise);

// Aborts, naming `operation`, when a guard around the video memory or the
// save buffer is broken or interrupts were left disabled.
void CheckAfter(const char* operation);

// Counts, per operation, the calls that returned and the calls that stopped
// with a runtime error; printed at exit when POPWIN_FUZZ_TALLY is set, so a
// replay of the corpus shows that every operation is reached.
class Tally {
 public:
  explicit Tally(std::span<const char* const> names);
  void Returned(std::size_t operation);
  void Stopped(std::size_t operation);
  void PrintAtExit();

 private:
  static constexpr std::size_t kMaxOperations = 64;
  std::span<const char* const> names_;
  std::uint64_t returned_[kMaxOperations] = {};
  std::uint64_t stopped_[kMaxOperations] = {};
};

}  // namespace popwin::fuzz
