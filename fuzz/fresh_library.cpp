/*
 * Gives the fuzz targets their common ground around one input: run errors thrown as exceptions, a
 * reset session with its machine in a chosen mode, checks of the guards and the interrupt flag
 * after a call, and a tally of outcomes. A check that fails ends in Broken, which writes one line
 * to standard error and aborts, so control never comes back to the target.
 */
#include "fuzz/fresh_library.hpp"

#include <cstdio>
#include <cstdlib>

#include "popwin/common/error.hpp"
#include "popwin/window/session.hpp"

namespace popwin::fuzz {

namespace {

Tally* tallyToPrint = nullptr;

}  // namespace

void Broken(const char* operation, const char* promise) {
  std::fprintf(stderr, "popwin fuzz: after %s: %s\n", operation, promise);
  std::abort();
}

void ThrowRunErrors() { SetRunErrorHandler(ThrowingRunErrors()); }

emu::Machine& FreshLibrary(std::uint8_t mode) {
  ResetSession();
  CurrentMachine().SetMode(mode);
  return CurrentMachine();
}

void CheckAfter(const char* operation) {
  const emu::Machine& active = CurrentMachine();
  if (!active.GuardsIntact()) Broken(operation, "a write landed outside the screen");
  if (!SaveBufferGuardsIntact()) Broken(operation, "a write landed outside screenSave");
  if (!active.InterruptsEnabled()) Broken(operation, "interrupts were left disabled");
}

Tally::Tally(std::span<const char* const> names) : names_(names) {
  if (names.size() > kMaxOperations) Broken("start", "too many operations to tally");
}

void Tally::Returned(std::size_t operation) { ++returned_[operation]; }

void Tally::Stopped(std::size_t operation) { ++stopped_[operation]; }

void Tally::PrintAtExit() {
  if (std::getenv("POPWIN_FUZZ_TALLY") == nullptr) return;
  // std::atexit takes a plain function, so the lambda can capture nothing and finds the tally
  // through this pointer. The tally must therefore still exist when the process exits.
  tallyToPrint = this;
  std::atexit([] {
    std::fprintf(stderr, "%-20s %12s %12s\n", "operation", "returned", "stopped");
    for (std::size_t op = 0; op < tallyToPrint->names_.size(); ++op) {
      std::fprintf(stderr, "%-20s %12llu %12llu\n", tallyToPrint->names_[op],
                   static_cast<unsigned long long>(tallyToPrint->returned_[op]),
                   static_cast<unsigned long long>(tallyToPrint->stopped_[op]));
    }
  });
}

}  // namespace popwin::fuzz
